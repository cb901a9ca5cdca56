// A prophet's calamity cast as a game message: the main game form keeps one calamity action for
// the whole game; Check answers whether the local player's casters may cast at the pointer, Cast
// builds the cast for the target or tile under it, shows the order marker and posts the action.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHAction.h"

class VHCalamityClass;
class VHMessage;

class VHACalamity : public VHAction
{
public:
    VHACalamity() = default;
    ~VHACalamity() override;

    void Virtual4() override;
    void Virtual8() override {}

    void SetCasterID(long id) { mCasterID = id; }
    // Overridable (simulation): called through its slot of gVHModOverridables.
    void Cast(const GE2DPoint& point);
    static void CastBody(VHACalamity* action, const GE2DPoint& point);
    // 1 when every caster of the technology in the local player's simulated selection may cast at
    // the window point (also when it holds none, or the caster is gone); else 0.
    uint8_t Check(const GE2DPoint& point);

    const VHMessage* GetMessage() const { return mMessage; }

    VHCalamityClass* mCalamityClass = nullptr;
    int64_t mTechnology = 100000;
    int64_t mTargetID = 0;
    int64_t mCasterID = 0;
    int64_t mTileX = 0;
    int64_t mTileY = 0;
    uint8_t mCanCast = 1;

private:
    // The tile under the window point (into mTileX and mTileY) and the world point under it;
    // whether the map was hit.
    bool AimPoint(const GE2DPoint& point, GE3DPoint& aim);

    VHMessage* mMessage = nullptr;
};
