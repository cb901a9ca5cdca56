// A shield on a unit: a translucent shell at the unit's shield tag point whose texture slides up
// and down between two heights. It flares up to a brighter opacity whenever the unit loses hit
// points and settles back tick by tick, fades out over the last tenth of its duration and ends
// with the duration or when the unit has no hit points left. Drawn in pass 5.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;

class VHE3DShield : public VHEffect3D
{
public:
    static constexpr long kEffectType = 69;
    // The kind of tag point the shield sits at.
    static constexpr long kTagPointKind = 18;
    // Saved records from this minor version on hold the scroll's direction.
    static constexpr unsigned long kDirectionSavedFrom = 180;

    VHE3DShield(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare shield of a saved game.
    VHE3DShield();
    // Gives back the graphic object's media.
    ~VHE3DShield() override;

    ESResult DrawPass5() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object with its media (the load's result), the resting opacity, the unit's hit
    // points and place.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Ends with the unit's hit points or the duration; slides the texture, follows the unit and
    // flares on a hit.
    ESResult Step() override;

    // The transformation of the unit's model, moved to its first shield tag point.
    void FollowUnit();

    GE3DPoint mDrawnPosition;
    float mScroll = 0.0f;
    float mDrawnScroll = 0.0f;
    float mProgress = 0.0f;
    float mDrawnProgress = 0.0f;
    float mOpacity = 0.0f;
    float mDrawnOpacity = 0.0f;
    int64_t mLastHitPoints = 0;
    VHGraphicObject* mGraphicObject = nullptr;
    uint8_t mScrollFalling = 0;
};

void VHRegisterShieldClasses();
