/*
 * Aims a calamity at a window point and turns it into a cast message. AimPoint is the first step
 * of both Check and CastBody: it overwrites mTileX and mTileY and yields the world point. Check
 * only answers and builds no message; Cast goes through an overridable slot, by default to
 * CastBody, which fills the message and posts the action, whose Virtual4 run sends it. Units are
 * held as ids and looked up at each use. mCalamityClass, mTechnology and mCasterID must be set
 * before either call.
 */
#include "VHACalamity.h"

#include "VHALocalInput.h"
#include "NESynchronousCommunications.h"
#include "VHCalamityClass.h"
#include "VHComplexUnit.h"
#include "VHMResearchOrders.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

typedef void (*CastFunction)(VHACalamity*, const GE2DPoint&);
// The slot stores an untyped function that Cast reads back as CastFunction, so the signature of
// CastBody and this typedef have to change together.
VHModOverridable* const sCast =
    gVHModOverridables.Add("VHACalamity::Cast", kVHOverridableSimulation, &VHACalamity::CastBody);

// The marker that shows where an order was given.
constexpr long kCastMarker = 209;

VHUnit* WorldUnit(int64_t id)
{
    // Negative ids stand for no unit and are caught before the conversion, since -1 as an unsigned
    // long would become a huge id.
    if (gWorld == nullptr || id < 0)
        return nullptr;
    return static_cast<VHUnit*>(gWorld->GetUnit(static_cast<unsigned long>(id)));
}

} // namespace

VHACalamity::~VHACalamity()
{
    if (mMessage != nullptr)
        mMessage->Dereference();
}

void VHACalamity::Virtual4()
{
    if (mMessage == nullptr)
        return;
    VHMessage* const message = mMessage;
    // Emptied because the hand-over takes the reference; a second run then finds nothing to send.
    mMessage = nullptr;
    VHSendLocalInput(message);
}

bool VHACalamity::AimPoint(const GE2DPoint& point, GE3DPoint& aim)
{
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    const bool hit = VHPointUnitOrTileXY(point, tile, x, y, true);
    mTileX = x;
    mTileY = y;
    VHMapViewServices().PointUnitOrTile(point, true, aim);
    return hit;
}

void VHACalamity::Cast(const GE2DPoint& point)
{
    sCast->Get<CastFunction>()(this, point);
}

void VHACalamity::CastBody(VHACalamity* action, const GE2DPoint& point)
{
    if (action->mCalamityClass == nullptr)
        return;
    GE3DPoint aim;
    const bool hit = action->AimPoint(point, aim);
    action->mTargetID = action->mCalamityClass->GetDefaultTarget(
        aim, static_cast<uint64_t>(action->mTileX), static_cast<uint64_t>(action->mTileY), hit);
    VHUnit* const target = WorldUnit(action->mTargetID);
    VHMCastCalamity* const cast = VHLocalInput(new VHMCastCalamity());
    cast->mCasterID = static_cast<uint32_t>(action->mCasterID);
    cast->mTargetID = static_cast<int32_t>(action->mTargetID);
    // A target unit's own tile wins over the tile under the pointer, which may differ when the
    // pointer is on another part of the unit.
    cast->mTileX = static_cast<int32_t>(target != nullptr ? target->mTileX : action->mTileX);
    cast->mTileY = static_cast<int32_t>(target != nullptr ? target->mTileY : action->mTileY);
    cast->mTechnology = static_cast<int32_t>(action->mTechnology);
    // A cast still waiting for its run is replaced, and its reference is released here.
    if (action->mMessage != nullptr)
        action->mMessage->Dereference();
    action->mMessage = cast;
    VHPlayer* const local = VHLocalPlayer();
    VHMapViewServices().CreateClickMarker(
        kCastMarker, aim, target,
        local != nullptr ? static_cast<unsigned long>(local->mPlayerNumber) : 0);
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(action);
}

uint8_t VHACalamity::Check(const GE2DPoint& point)
{
    // Starting from 1 means that the early return below, and a selection without a matching
    // caster, both answer that the cast is allowed.
    mCanCast = 1;
    VHUnit* const caster = WorldUnit(mCasterID);
    VHPlayer* const local = VHLocalPlayer();
    if (caster == nullptr || caster->GetComplexUnit() == nullptr || mCalamityClass == nullptr ||
        local == nullptr)
        return mCanCast;
    GE3DPoint aim;
    const bool hit = AimPoint(point, aim);
    const long defaultTarget = mCalamityClass->GetDefaultTarget(aim, static_cast<uint64_t>(mTileX),
                                                                static_cast<uint64_t>(mTileY), hit);
    VHUnit* target = WorldUnit(defaultTarget);
    VHUnit* picked = nullptr;
    // The picked unit is kept in its own variable because its reference must be released at the
    // end, while a unit found through the world is not released here.
    if (target == nullptr) {
        VHMapView& view = VHMapViewServices();
        picked = view.PickUnit(view.GetPointer(), false);
        target = picked;
    }
    const int64_t tileX = target != nullptr ? target->mTileX : mTileX;
    const int64_t tileY = target != nullptr ? target->mTileY : mTileY;
    VHTechTree* const tree = local->GetTechTree();
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(mTechnology)) : nullptr;
    VHSelectedGroup* const selection = local->mSelectedGroup;
    if (node != nullptr && selection != nullptr) {
        // The loop ends at the first refusal: if the second of three casters is refused, the third
        // is not asked and the answer stays 0.
        for (long i = 0; i < selection->GetNumUnits() && mCanCast == 1; ++i) {
            VHComplexUnit* const unit = selection->GetUnit(i);
            if (unit->GetUnitClass() == nullptr ||
                !node->Contains(static_cast<long>(unit->GetUnitClass()->mUnitType)))
                continue;
            mCanCast = mCalamityClass->CanCastAt(unit, aim, static_cast<uint64_t>(tileX),
                                                 static_cast<uint64_t>(tileY), hit,
                                                 target) == kVHCastAllowed
                           ? 1
                           : 0;
        }
    }
    if (picked != nullptr)
        picked->Release();
    return mCanCast;
}
