// A wheel of a unit's model: a sub-model whose name begins with "wheel" (any letter case). The
// graphic object makes one for each wheel part it finds, each complex unit owns copies, and the
// unit's land movement turns them as it moves (Update, with the unit in VHWheel.cpp of the units).
#pragma once

#include "GEModel.h"
#include "PlatText.h"

class VHComplexUnit;

// The name prefix of wheel parts.
extern const char* const kWheelName;

// True when the model's name begins with the five letters of kWheelName in any letter case.
inline bool VHIsWheelModel(const GEModel* model)
{
    return model != nullptr && model->GetName().GetText() != nullptr &&
           PlatStrNICmp(model->GetName().GetText(), "wheel", 5) == 0;
}

class VHWheel
{
public:
    // Radius: half the y dimension of the model's frame-0 bounding box; the angle starts at 0.
    explicit VHWheel(GEModel* model) : mModel(model)
    {
        if (model != nullptr) {
            const GEBoundingBox& box = model->GetBoundingBox(0);
            mRadius = (box.mMaximum.y - box.mMinimum.y) * 0.5f;
        }
    }
    VHWheel(const VHWheel& other) = default;
    VHWheel& operator=(const VHWheel& other) = default;
    virtual ~VHWheel() = default;

    // Turns the wheel for one simulation step of the unit: only while the unit drives (physics
    // action 0, 4 or 5) at a tenth of its top speed or turn rate or more; the angle only falls,
    // and is raised by a full turn whenever it drops below -pi.
    void Update(VHComplexUnit* unit);

    GEModel* mModel;
    float mRadius = 0.0f;
    float mAngle = 0.0f;
};
