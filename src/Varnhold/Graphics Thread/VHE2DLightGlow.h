// Light glows: small coloured glow sprites on the lights of a unit's model (its tag points of the
// light kind), each blinking on its own timetable written into its tag point's name. The glows
// follow the model, blink only while the unit is near the visible part of the map (the blink
// clock stands still away from it), stay dark on an unfinished land building and end when the
// unit has no hit points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;
class VHTagPointList;

// One light: its colour and timetable, and where it shone last.
struct VHE2DLightGlowSpot
{
    GE3DPoint mPosition;
    GE3DPoint mDrawnPosition;
    GEColor mColor{1.0f, 1.0f, 1.0f};
    uint64_t mOnTime = 500;
    uint64_t mCycleTime = 500;
    uint64_t mDelay = 0;
    bool mLit = false;
    bool mDrawn = false;

    // The settings of a light's name, split at its underscores: a name, then red, green and blue
    // (0 to 255), on time, cycle time and delay in ms. A component is read only when the
    // underscore after it exists; missing or unreadable fields keep their defaults (colour
    // components 1 of 255, on time 500, cycle time the on time, delay 0).
    static VHE2DLightGlowSpot Parse(const std::string& name);
    // Whether the light is on after `elapsed` ms of blinking.
    bool IsOn(float elapsed) const;
};

class VHE2DLightGlow : public VHEffect2D
{
public:
    static constexpr long kEffectType = 13;
    // The tag-point kind of the lights.
    static constexpr long kLightTagPointKind = 13;
    // A unit this many tiles outside the visible tiles still blinks.
    static constexpr long kViewMargin = 2;

    VHE2DLightGlow(VHUnit* unit, VHGraphicEffect* graphicEffect, bool keepUnit);
    VHE2DLightGlow();
    ~VHE2DLightGlow() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    // kVHEffectNotQueued while the unit is away from the view.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // Reads the spots from the lights of the unit's current model.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // The base's repair, then the spots rebuilt from the model.
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // Moves the spots with the model and times them.
    virtual ESResult PlaceGlows();

    std::vector<VHE2DLightGlowSpot> mSpots;
    VHGraphicObject* mGraphicObject = nullptr;
    float mElapsed = 0.0f;
    bool mHidden = false;

private:
    struct Frame
    {
        const VHTagPointList* mTags = nullptr;
        GETransformation mTransformation;
        GE3DPoint mAnchor;
        float mScale = 1.0f;
        unsigned long mRow = 0;
    };
    // The lights and the place they hang from.
    Frame ReferenceFrame() const;
    bool NearTheView() const;
    bool MayLight() const;
};

void VHRegisterLightGlowClasses();
