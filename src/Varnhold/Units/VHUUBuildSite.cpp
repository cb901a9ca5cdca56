// Building sites: making a paid construction site, clearing decorations under a new building and
// asking the units on a site to step aside.
#include "VHUUBuildSite.h"

#include <vector>

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHDoppelgangerManager.h"
#include "VHGameLayerHost.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUCAmbient.h"
#include "VHUGGather.h"
#include "VHUUFootprints.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

constexpr long kProducerSite = 32;
constexpr long kAirportType = 66;
constexpr long kReplantingTypes[2] = {698, 52};
constexpr long kKeptAmbientType = 223;
constexpr long kFamilyHarmless = 17;
// Longer chains of linked parts than any building has are cut short.
constexpr long kChainLimit = 64;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Null when there is no world or map, so callers have to test the result.
VHTile* TileOf(const U2DPoint<long>& point)
{
    VHMap* const map = WorldMap();
    return map != nullptr ? map->GetTileAtLocation(point) : nullptr;
}

long FarmRole()
{
    static const long sRole = VHUnitRoleFind("farm");
    return sRole;
}

// Whether a unit on the site moves out of the way of the player's placement.
bool Moves(const VHComplexUnit* unit, const VHPlayer* player, bool letUnitsMove)
{
    // The flag overrides all the tests below: units of other players and units busy with an order
    // move as well.
    if (letUnitsMove)
        return true;
    const VHUnitClass* const c = unit->mUnitClass;
    // A unit of this family whose attack is exactly 0 moves whoever owns it and whatever it is
    // doing.
    if (c != nullptr && c->mFamily == kFamilyHarmless && unit->mPlayerUnitClass != nullptr &&
        unit->mPlayerUnitClass->mAttack == 0.0f)
        return true;
    const VHPlayer* const owner = unit->mPlayer;
    // Friendly means the player's own unit, or one whose owner the player holds at stance 0. The
    // owner's number is checked against both bounds before it is used as an index into the
    // stances.
    const bool friendly =
        owner == player || (player != nullptr && owner != nullptr && owner->mPlayerNumber >= 0 &&
                            owner->mPlayerNumber < static_cast<long>(kVHPlayerNumbers) &&
                            player->mDiplomaticStance[owner->mPlayerNumber] == 0);
    // Even a friendly unit moves only while gathering, waiting for a position or idle, so a
    // placement does not break into its other orders.
    const int64_t action = unit->GetActionID();
    return friendly && (action == kVHActionGatherResource ||
                        action == kVHActionWaitForOpenPosition || action == kVHActionIdle);
}

bool InTheAir(const VHComplexUnit* unit)
{
    if (unit->mUnitClass == nullptr || !unit->mUnitClass->mCanFly)
        return false;
    const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
    // Starts as the unit's own position, so without a map the heights are equal and the unit
    // counts as on the ground. The same holds for a flying unit that has landed.
    GE3DPoint ground = position;
    if (VHMap* const map = WorldMap())
        map->GetGroundPoint(position, ground);
    return position.z > ground.z;
}

} // namespace

VHComplexUnit* VHMakeBuilding(VHPlayer* player, long unitType, long x, long y)
{
    VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    // Each failure, here and after the creation below, returns before Pay is reached, so no player
    // is charged for a site that was not made.
    if (player == nullptr || unitClass == nullptr)
        return nullptr;
    VHUnit* const made = unitClass->CreateUnit(
        x, y, static_cast<unsigned long>(player->mPlayerNumber), true, nullptr);
    VHComplexUnit* const site = made != nullptr ? made->mComplexUnit : nullptr;
    if (site == nullptr)
        return nullptr;
    site->SetHitPoints(1);
    const VHTile* const tile =
        WorldMap() != nullptr ? WorldMap()->GetTileAtLocation(x, y) : nullptr;
    if (tile != nullptr && tile->IsVisibleTo(player) && !tile->IsSeenBy(player) &&
        gDoppelgangerManager != nullptr)
        gDoppelgangerManager->AddForUnseenUnit(site);
    if (unitType == kAirportType) {
        VHComplexUnit* part = site->mLinkedPart;
        // The linked parts get the same single hit point as the site. The limit also ends a chain
        // that leads back to itself, which would otherwise never stop.
        for (long k = 0; part != nullptr && k < kChainLimit; ++k, part = part->mLinkedPart)
            part->SetHitPoints(1);
    }
    VHTechTree* const tree = player->GetTechTree();
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    // Farms are neither charged nor marked as paid here. Other sites are marked as paid even when
    // no technology node was found to charge for.
    if (!unitClass->HasRole(FarmRole())) {
        if (node != nullptr)
            player->Pay(node, kProducerSite, 1.0f);
        site->mPaidFor = true;
    }
    player->AddPendingUnits(false, true);
    if (gWorld != nullptr)
        gWorld->FlushQueuedPlacements();
    // The listed types differ, so a site matches at most one of them and is posted no more than
    // once.
    for (const long replanting : kReplantingTypes) {
        if (unitType == replanting)
            VHGameLayer().PostReplantFarms(static_cast<unsigned long>(site->mUnitID));
    }
    return site;
}

void VHClearUnderBuilding(long x, long y, long size)
{
    // Here x and y name the low corner of the square, not its centre: size 3 at (10, 20) covers 10
    // to 12 by 20 to 22. A size of 0 clears nothing.
    for (long tx = x; tx < x + size; ++tx) {
        for (long ty = y; ty < y + size; ++ty) {
            const VHTile* const tile = TileOf(U2DPoint<long>(tx, ty));
            if (tile == nullptr)
                continue;
            std::vector<VHUnit*> cleared;
            for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                VHUnit* const unit = node->mUnit;
                VHUnitClass* const c = unit != nullptr ? unit->mUnitClass : nullptr;
                // Only deletable ambient units go, and the kept type stays even if it is
                // deletable. Everything else on the tile is left alone.
                if (c != nullptr && dynamic_cast<VHUCAmbient*>(c) != nullptr &&
                    static_cast<long>(c->mUnitType) != kKeptAmbientType && c->mIsDeletable)
                    cleared.push_back(unit);
            }
            // Killed after the walk: removing a unit changes the tile's list.
            for (VHUnit* const unit : cleared) {
                // Emptied before the kill, so that Kill finds no resource left in the unit.
                if (unit->mResourceAmount != 0)
                    unit->mResourceAmount = 0;
                unit->Kill(false, false, false);
                if (unit->mPlayer != nullptr)
                    unit->mPlayer->KillUnit(unit, false);
            }
        }
    }
}

void VHStepAsideFromSite(VHUnit* site, VHUnitClass* siteClass, VHPlayer* player,
                         U2DPoint<long>& tile, bool force)
{
    VHTileList tiles;
    // An existing site gives its real footprint, and the class's square around the tile is used
    // only without one. With neither, the list stays empty and nobody is asked to move.
    if (site != nullptr) {
        VHGetFootprintTiles(site, tiles);
    } else if (siteClass != nullptr) {
        const long size = static_cast<long>(siteClass->mTileSize);
        // The division rounds down, so even sizes reach one tile further to the low side: around
        // 10, size 5 covers 8 to 12 and size 4 covers 8 to 11.
        const long x0 = tile.mX - size / 2;
        const long y0 = tile.mY - size / 2;
        for (long x = x0; x < x0 + size; ++x)
            for (long y = y0; y < y0 + size; ++y)
                tiles.push_back(U2DPoint<long>(x, y));
    }
    std::vector<VHComplexUnit*> movers;
    for (const U2DPoint<long>& point : tiles) {
        const VHTile* const t = TileOf(point);
        // One vector serves every tile, so it has to be emptied for each; otherwise units from
        // earlier tiles would be asked again.
        movers.clear();
        for (const RTSTUnitList* node = t != nullptr ? t->mUnitList : nullptr; node != nullptr;
             node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
            // The site stands in the lists of its own tiles, so it is passed over, as are other
            // foundations.
            if (complex == nullptr || unit == site || complex->IsFoundation())
                continue;
            if (Moves(complex, player, force) && !InTheAir(complex))
                movers.push_back(complex);
        }
        // Asked after the walk: a unit that steps aside leaves the tile's list.
        for (VHComplexUnit* const mover : movers)
            mover->StepAside(player, siteClass, tile.mX, tile.mY, force);
    }
}

// Places nothing itself: it only asks the units in the way to step aside. The tile is copied
// because VHStepAsideFromSite takes a reference it could write to, and the caller's tile is const.
void VHPlaceUnit(VHUnit* unit, VHUnitClass* unitClass, VHPlayer* player, const U2DPoint<long>& tile,
                 bool letUnitsMove)
{
    U2DPoint<long> copy = tile;
    VHStepAsideFromSite(unit, unitClass, player, copy, letUnitsMove);
}
