// The Create effect: new units for a scenario object. An object whose list was picked in the
// editor (or a fixed, non-empty list) is copied unit for unit; any other object generates a drawn
// number of units of its class for each of its owners, and names them afterwards.
#include <cmath>
#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "GETransformation.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMUnitAttributes.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHGameUtilities.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

// The tech-tree node kind of walls, which are laid as a wall of one piece.
constexpr long kWallNodeKind = 6;
// The change mode that sets an attribute exactly (drawn inside, or for an "outside" filter
// outside, the filter's bounds).
constexpr long kSetExactly = 2;
// A direction shorter than this gives an aircraft no turn.
constexpr float kLeastDirection = 0.0001f;

VHPlayer* PlayerOf(long slot)
{
    return gWorld != nullptr && slot >= 0 && static_cast<uint64_t>(slot) < gWorld->mNumPlayers
               ? gWorld->GetPlayer(slot)
               : nullptr;
}

bool IsWallClass(VHPlayer& player, const VHUnitClass& unitClass)
{
    VHTechTree* const tree = player.GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass.mTechnology)) : nullptr;
    return node != nullptr && node->GetKind() == kWallNodeKind;
}

// An aircraft takes off with a full tank and full racks, facing the map's centre.
void PrepareAircraft(VHComplexUnit& unit, const VHUnitClassUpgrade* upgrade)
{
    if (upgrade != nullptr)
        unit.mFlightTime = upgrade->mFlightTime;
    unit.mAmmunition = unit.mUnitClass->mAmmunition;
    const VHMap* const map = gWorld->GetMap();
    if (map == nullptr)
        return;
    const GE3DPoint position = unit.mPhysicalModel.mTransformation.GetPosition();
    const float half = static_cast<float>(map->mMapWidth) * 0.5f;
    float dx = half - position.x;
    float dy = half - position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < kLeastDirection)
        return;
    dx /= length;
    dy /= length;
    GETransformation turned = unit.mPhysicalModel.mTransformation;
    turned.SetOrientationYPR(static_cast<float>(UMArcTan2(-dx, dy)), 0.0f, 0.0f);
    turned.SetPosition(position);
    unit.SetTransformation(turned, true);
}

// One new unit of a class for an owner at the object's place; null when none is made.
VHUnit* CreateOne(VHSMObject& object, VHPlayer& owner, long slot, long classID)
{
    VHUnitClass* const unitClass = VHGetUnitClass(classID);
    if (unitClass == nullptr)
        return nullptr;
    GE2DPoint where;
    if (!object.FindPlacement(static_cast<unsigned long>(classID), where, true))
        return nullptr;
    VHUnit* unit = nullptr;
    if (IsWallClass(owner, *unitClass)) {
        const GE2DPoint middle(where.x + 0.5f, where.y + 0.5f);
        std::vector<VHComplexUnit*> pieces;
        VHPlanWall(middle, middle, unitClass, &owner, false, true, pieces);
        unit = pieces.empty() ? nullptr : pieces.front();
    } else {
        unit = unitClass->CreateUnit(static_cast<long>(where.x), static_cast<long>(where.y),
                                     static_cast<unsigned long>(slot), false, nullptr);
    }
    if (unit == nullptr)
        return nullptr;
    VHComplexUnit* const complex = unit->mComplexUnit;
    const VHUnitClassUpgrade* const upgrade = owner.GetUnitClassUpgrade(classID);
    if (complex != nullptr) {
        complex->SetBuilt(1, 0, 1);
        if (unitClass->HasRole(kVHRoleAirplane))
            PrepareAircraft(*complex, upgrade);
        if (upgrade != nullptr && upgrade->mPower > 0)
            complex->mPower = upgrade->mPower;
    }
    owner.AddPendingUnits(false, true);
    gWorld->FlushQueuedPlacements();
    if (VHMap* const map = gWorld->GetMap())
        map->PlaceUnitOnGround(unit);
    // The new unit passes the object's attribute test.
    if (object.mAttributeMode != kVHSMModeOff)
        VHChangeUnit(static_cast<unsigned long>(object.mTestAttribute), object.mAttributeIsPercent,
                     unit, static_cast<long>(object.mAttributeMin),
                     static_cast<unsigned long>(object.mAttributeMax),
                     object.mAttributeMode == kVHSMModeOut, kSetExactly);
    if (upgrade != nullptr && upgrade->mCreationSound != nullptr)
        VHPlayForLocalPlayer(&owner, upgrade->mCreationSound);
    return unit;
}

} // namespace

void VHSMEffect::CreateUnits()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    VHSMObject* const object = mObject != 0 ? VHSMResolveObject(mObject) : nullptr;
    if (manager == nullptr || object == nullptr || gWorld == nullptr)
        return;
    const bool copying = object->mIsFixed || (!object->mUnits.empty() && !object->mIsDynamic);
    // The copied list: units made below must not join it.
    const std::vector<uint64_t> listed = object->mUnits;
    const long passes =
        copying ? static_cast<long>(listed.size())
                : VHSimulation().GetRandom(static_cast<long>(object->mMinCount),
                                           static_cast<long>(object->mMaxCount));
    std::vector<uint64_t> created;
    for (long pass = 0; pass < passes; ++pass) {
        std::vector<long> owners;
        if (copying) {
            for (const uint64_t id : listed)
                if (const VHUnit* const unit = VHSMFindUnit(id)) {
                    if (unit->mPlayer != nullptr)
                        owners.push_back(gWorld->GetPlayerIndex(unit->mPlayer));
                    break;
                }
        } else {
            manager->ChoosePlayer(object->mOwner, &owners, false);
        }
        for (const long slot : owners) {
            VHPlayer* const owner = PlayerOf(slot);
            if (owner == nullptr)
                continue;
            long classID = -1;
            if (copying) {
                const VHUnit* const model = VHSMFindUnit(listed[static_cast<size_t>(pass)]);
                if (model == nullptr || model->mHitPoints <= 0 || model->mUnitClass == nullptr)
                    continue;
                classID = static_cast<long>(model->mUnitClass->mUnitType);
            } else {
                classID = object->PickUnitType();
            }
            if (classID < 0)
                continue;
            const VHUnit* const unit = CreateOne(*object, *owner, slot, classID);
            if (unit != nullptr && !copying)
                created.push_back(unit->mUnitID);
        }
    }
    if (!copying && !created.empty())
        object->SetUnits(created);
}
