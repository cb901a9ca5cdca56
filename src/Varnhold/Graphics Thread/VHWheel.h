// A wheel of a unit's model: a sub-model whose name begins with "wheel" (any letter case), turned
// by the renderer as the unit moves.
#pragma once

#include <strings.h>

#include "GEModel.h"

inline bool VHIsWheelModel(const GEModel* model)
{
    return model != nullptr && model->GetName().GetText() != nullptr &&
           strncasecmp(model->GetName().GetText(), "wheel", 5) == 0;
}

class VHWheel
{
public:
    // Radius: half the height of the model's frame-0 bounding box.
    explicit VHWheel(GEModel* model) : mModel(model)
    {
        if (model != nullptr) {
            const GEBoundingBox& box = model->GetBoundingBox(0);
            mRadius = (box.mMaximum.z - box.mMinimum.z) * 0.5f;
        }
    }

    GEModel* mModel;
    float mRadius = 0.0f;
    float mAngle = 0.0f;
};
