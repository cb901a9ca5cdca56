/*
 * Replaces five wall pieces by a chain of linked gate parts, runs the gate, and marks the walls
 * where a gate would fit. Building checks the pieces, swaps and turns each one, then links the
 * parts before starting their actions, since later code finds parts by walking the links. From
 * then on the tail leads: its action is handed to the two door parts before it, and its openness
 * is stepped in Update and copied to the two posts. Highlighting leaves an orientation on a wall
 * piece, which VHFindGateWall reads back.
 */
#include "VHUCGate.h"

#include <cmath>

#include "RTSTile.h"
#include "USort.h"
#include "VHGhostUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHUnitSoundParameters.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUGBuildRepair.h"
#include "VHUUConversion.h"
#include "VHUUUnitSearch.h"
#include "VHUnitAction.h"
#include "VHUnitClassTable.h"
#include "VHUnitGoal.h"
#include "VHUnitSetManager.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

typedef bool (*BuildGateFunction)(const U2DPoint<long>&, long, long, long);
// VHBuildGate fetches its function from this entry, so BuildGateFunction must keep the same
// signature as VHBuildGateBody.
VHModOverridable* const sBuildGate =
    gVHModOverridables.Add("VHBuildGate", kVHOverridableSimulation, &VHBuildGateBody);

// Longer chains than any gate's are cut short, so that a damaged link cannot loop.
constexpr long kChainLimit = 64;
// Conditions answered by EvaluateCondition. Open and closed are not opposites: at an openness of
// 0.4 both are false. The passer, lock and enemy pairs are opposites.
constexpr unsigned long kTriggerIsOpen = 17000;
constexpr unsigned long kTriggerIsClosed = 17001;
constexpr unsigned long kTriggerPasserNear = 17002;
constexpr unsigned long kTriggerNoPasserNear = 17003;
constexpr unsigned long kTriggerLocked = 17004;
constexpr unsigned long kTriggerNotLocked = 17005;
constexpr unsigned long kTriggerEnemyNear = 17006;
constexpr unsigned long kTriggerNoEnemyNear = 17007;
constexpr size_t kGateSound = 481;
constexpr unsigned long kGatePasserSet = 98;
// Radius of the first search around a part; InOpeningRange then decides which of the units found
// really count.
constexpr float kOpeningRadius = 2.5f;
constexpr float kLevelSpread = 0.6f;
constexpr float kSnap = 1.0e-4f;

// Steps towards the head. The link is held in mNextPart, despite that name. A null unit gives
// null, so calls can be nested without checks between them.
VHComplexUnit* Previous(const VHComplexUnit* unit)
{
    return unit != nullptr ? unit->mNextPart : nullptr;
}

// Steps towards the tail. The tail is the part for which this is null, which is how Update and
// UnitCreated recognise it.
VHComplexUnit* Next(const VHComplexUnit* unit)
{
    return unit != nullptr ? unit->mLinkedPart : nullptr;
}

// A unit without links is its own tail, and null stays null.
VHComplexUnit* Tail(VHComplexUnit* unit)
{
    for (long k = 0; unit != nullptr && Next(unit) != nullptr && k < kChainLimit; ++k)
        unit = Next(unit);
    return unit;
}

long CurrentAction(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mAction != nullptr ? static_cast<long>(unit->mAction->mID) : 0;
}

void StartActionWithChange(VHComplexUnit* unit, long action)
{
    if (unit == nullptr)
        return;
    unit->StartAction(action);
}

// The two previous parts take the action (the door parts share the tail's).
void PropagateAction(VHComplexUnit* unit, long action)
{
    // Called with the tail (2), this reaches part 1 and then part 3. In a shorter chain the
    // missing part is null and is passed over.
    VHComplexUnit* const previous = Previous(unit);
    StartActionWithChange(previous, action);
    StartActionWithChange(Previous(previous), action);
}

// Measured in the ground plane: a difference in height between the part and the unit does not
// count.
float SquaredDistance(const VHComplexUnit* part, const GE3DPoint& at)
{
    GE3DPoint position;
    part->GetPosition(position);
    const float dx = position.x - at.x;
    const float dy = position.y - at.y;
    return dx * dx + dy * dy;
}

// Whether the other unit stands within the opening range of the part or its two previous parts.
bool InOpeningRange(const VHComplexUnit* part, const VHUnit* other)
{
    GE3DPoint at;
    other->GetPosition(at);
    const float reach = other->mUnitClass->mInnerCollisionSphere * 0.5f + 1.0f;
    // For the tail these are the parts 1 and 3, so the whole doorway counts and not just the
    // tail's own spot.
    const VHComplexUnit* previous = Previous(part);
    if (SquaredDistance(part, at) <= reach)
        return true;
    if (previous != nullptr && SquaredDistance(previous, at) <= reach)
        return true;
    previous = Previous(previous);
    return previous != nullptr && SquaredDistance(previous, at) <= reach;
}

bool InPasserSet(const VHUnit* unit)
{
    return gUnitSetManager.Contains(static_cast<long>(unit->mUnitClass->mUnitType), kGatePasserSet);
}

// Goes through the units around the part from last to first and stops at the first that passes
// both tests. The predicate runs before the range test and only gets units that have a class, so
// it may read mUnitClass without a check.
template <typename Qualifies>
bool AnyNear(VHComplexUnit* unit, Qualifies qualifies)
{
    if (unit == nullptr)
        return false;
    GE3DPoint position;
    unit->GetPosition(position);
    VHUnitList units;
    VHGetUnitsNear(position, kOpeningRadius, units);
    for (size_t k = units.size(); k-- > 0;) {
        const VHUnit* const other = units[k];
        if (other == nullptr || other->mUnitClass == nullptr || !qualifies(other))
            continue;
        if (InOpeningRange(unit, other))
            return true;
    }
    return false;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Turns a new part for the orientation and stores it.
void TurnPart(VHComplexUnit* part, long orientation, long index)
{
    // The turn is applied to a copy that starts from the part's present placement, so the part
    // must already stand in its place when this is called.
    GETransformation transformation = part->mPhysicalModel.mTransformation;
    const long animation = VHTurnGatePart(transformation, orientation, index);
    part->SetTransformation(transformation, false);
    part->SetAnimation(animation, -1, false);
    part->mGateOrientation = orientation;
    part->mPartIndex = index;
}

// Links the parts (indexed by part index) 4 -> 0 -> 3 -> 1 -> 2.
void LinkChain(VHComplexUnit* const (&parts)[kVHGateParts])
{
    parts[4]->LinkPart(parts[0]);
    parts[0]->LinkPart(parts[3]);
    parts[3]->LinkPart(parts[1]);
    parts[1]->LinkPart(parts[2]);
}

} // namespace

// Walks to the head of the chain. From the tail the way is 2, 1, 3, 0, 4; a unit without links is
// its own head.
VHComplexUnit* VHUnitClass::GetLastLinked(VHComplexUnit* unit)
{
    for (long k = 0; unit != nullptr && Previous(unit) != nullptr && k < kChainLimit; ++k)
        unit = Previous(unit);
    return unit;
}

// The part just after the head, which is part 0 in a full gate; null for a unit without links.
VHComplexUnit* VHUnitClass::GetLastLinkedCarrier(VHComplexUnit* unit)
{
    return Next(GetLastLinked(unit));
}

// The unit must be the tail, because index 2 hands back the unit itself. The other parts are
// counted from the head: for index 3 the walk goes to 4, then 0, then 3.
VHComplexUnit* VHUCGate::GetPart(VHComplexUnit* unit, long index)
{
    VHComplexUnit* const head = GetLastLinked(unit);
    switch (index) {
    case 4: return head;
    case 0: return Next(head);
    case 3: return Next(Next(head));
    case 1: return Next(Next(Next(head)));
    case 2: return unit;
    default: return nullptr;
    }
}

VHComplexUnit* VHUCGate::GetFourthPart(VHComplexUnit* unit)
{
    return GetPart(unit, 3);
}

VHComplexUnit* VHUCGate::GetSecondPart(VHComplexUnit* unit)
{
    return GetPart(unit, 1);
}

// True for the posts: part 4 has no part before it and part 0 has one. The tail and a unit without
// links fail for want of a next part.
bool VHUCGate::IsSidePart(const VHComplexUnit* unit)
{
    if (unit == nullptr || Previous(Previous(unit)) != nullptr)
        return false;
    return Next(unit) != nullptr;
}

// True for the doors 3 and 1, which have two parts before them and one after. The tail is a door
// as well but is not counted here, having no next part.
bool VHUCGate::IsMiddlePart(const VHComplexUnit* unit)
{
    return unit != nullptr && Previous(Previous(unit)) != nullptr && Next(unit) != nullptr;
}

// Counts living units of the passer set whose player is an enemy of the gate's owner; units
// without a player are left out.
bool VHUCGate::AreEnemiesNear(VHComplexUnit* unit)
{
    VHPlayer* const owner = unit != nullptr ? unit->mPlayer : nullptr;
    return AnyNear(unit, [owner](const VHUnit* other) {
        return InPasserSet(other) && other->mHitPoints >= 1 && other->mPlayer != owner &&
               other->mPlayer != nullptr && other->mPlayer->IsEnemyOf(owner);
    });
}

bool VHUCGate::IsPasserNear(VHComplexUnit* unit)
{
    VHPlayer* const owner = unit != nullptr ? unit->mPlayer : nullptr;
    return AnyNear(unit, [owner](const VHUnit* other) {
        if (other->mHitPoints < 1)
            return false;
        // Units of the owner and of players the owner does not hold as enemies are friendly. They
        // count if they can move and have path flag 2; an enemy is judged by its type alone, so it
        // can satisfy this test and AreEnemiesNear at once.
        const bool friendly =
            other->mPlayer == owner || (owner != nullptr && !owner->IsEnemyOf(other->mPlayer));
        if (!friendly)
            return InPasserSet(other);
        const VHComplexUnit* const complex = other->mComplexUnit;
        return complex != nullptr && complex->GetMaxVelocity() > 0.0f &&
               (other->mUnitClass->mPathFlags & 2) != 0;
    });
}

void VHUCGate::GateReplaced(VHUnit* oldGate, VHUnit* newGate)
{
    VHComplexUnit* const oldUnit = oldGate != nullptr ? oldGate->mComplexUnit : nullptr;
    VHComplexUnit* const newUnit = newGate != nullptr ? newGate->mComplexUnit : nullptr;
    if (oldUnit == nullptr || newUnit == nullptr || newUnit->mPlayer == nullptr)
        return;
    // The old parts are collected before the first one is replaced, because GetPart needs the old
    // chain's links to find them.
    VHComplexUnit* parts[kVHGateParts] = {};
    for (const long index : {0L, 1L, 3L, 4L})
        parts[index] = GetPart(oldUnit, index);
    // The new gate unit becomes the tail. Its orientation, owner and class are the pattern for the
    // four other parts.
    newUnit->mPartIndex = 2;
    const long orientation = static_cast<long>(newUnit->mGateOrientation);
    const unsigned long owner = static_cast<unsigned long>(newUnit->mPlayer->mPlayerNumber);
    for (const long index : {0L, 1L, 3L, 4L}) {
        VHComplexUnit* const replaced =
            parts[index] != nullptr ? VHReplaceUnit(parts[index], owner, newUnit->mUnitClass)
                                    : nullptr;
        if (replaced == nullptr)
            return;
        parts[index] = replaced;
        TurnPart(replaced, orientation, index);
    }
    parts[2] = newUnit;
    LinkChain(parts);
    // The posts stay idle whatever the gate does, while the doors take up the new tail's action,
    // so a gate replaced while open stays open.
    const long action = CurrentAction(newUnit);
    parts[4]->StartAction(kVHActionIdle);
    parts[0]->StartAction(kVHActionIdle);
    parts[3]->StartAction(action);
    parts[1]->StartAction(action);
}

void VHUCGate::GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles,
                                   long ring, bool append)
{
    if (!append)
        tiles.clear();
    // Starts at the tail whichever part was given, so each part of the gate is visited once on the
    // way to the head.
    VHComplexUnit* part = Tail(unit);
    for (long k = 0; part != nullptr && k < kChainLimit; ++k, part = Previous(part)) {
        // Appending is forced here, since otherwise each part would wipe out the tiles of the one
        // before it.
        if (!IsPartLeftOut(part))
            VHUnitClass::GetSurroundingTiles(part, tiles, ring, true);
    }
    // Neighbouring parts share surrounding tiles. Sorting by x and then y puts equal tiles side by
    // side, so comparing with the last one kept is enough to drop repeats. With append, the
    // caller's earlier tiles are sorted and thinned out too.
    USort(tiles.begin(), tiles.end(), [](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        return a.mX != b.mX ? a.mX < b.mX : a.mY < b.mY;
    });
    VHTileList unique;
    for (const U2DPoint<long>& tile : tiles) {
        if (unique.empty() || !(unique.back() == tile))
            unique.push_back(tile);
    }
    tiles.swap(unique);
}

// Posts always count. The doors and the tail count only while the tail's action is closed, so a
// gate that is open, opening or closing is reduced to its two posts.
bool VHUCGate::IsPartLeftOut(VHComplexUnit* unit)
{
    if (IsSidePart(unit))
        return false;
    return CurrentAction(Tail(unit)) != kVHActionGateClosed;
}

void VHUCGate::ActionChanged(VHComplexUnit* unit)
{
    const long action = CurrentAction(unit);
    switch (action) {
    case kVHActionGateOpen:
    case kVHActionGateClosed: PropagateAction(unit, action); break;
    case kVHActionGateOpening:
    case kVHActionGateClosing: {
        // The sound belongs to the movement, so the settled open and closed states above pass
        // without one. A sound table too short for the index gives null instead of reading past
        // its end.
        VHPlayUnitSound(*this, unit,
                        kGateSound < gSoundObjects.size() ? gSoundObjects[kGateSound] : nullptr);
        PropagateAction(unit, action);
        break;
    }
    default: VHUCBuilding::ActionChanged(unit); break;
    }
}

void VHUCGate::UnitCreated(VHComplexUnit* unit)
{
    VHUCBuilding::UnitCreated(unit);
    // Only a tail that is already linked is closed here. Parts that get their links later, as in
    // VHBuildGateBody, have their actions started there after linking.
    if (unit != nullptr && Next(unit) == nullptr && Previous(unit) != nullptr) {
        unit->StartAction(kVHActionGateClosed);
        ActionChanged(unit);
    }
}

long VHUCGate::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    // Exact comparison works because Update sets the openness to precisely 1 or 0 once it comes
    // near enough.
    case kTriggerIsOpen: return unit->mGateTimer == 1.0f ? 1 : 0;
    case kTriggerIsClosed: return unit->mGateTimer == 0.0f ? 1 : 0;
    case kTriggerPasserNear: return IsPasserNear(unit) ? 1 : 0;
    case kTriggerNoPasserNear: return IsPasserNear(unit) ? 0 : 1;
    case kTriggerLocked: return unit->mIsLocked ? 1 : 0;
    case kTriggerNotLocked: return unit->mIsLocked ? 0 : 1;
    case kTriggerEnemyNear: return AreEnemiesNear(unit) ? 1 : 0;
    case kTriggerNoEnemyNear: return AreEnemiesNear(unit) ? 0 : 1;
    default: return VHUCBuilding::EvaluateCondition(unit, condition);
    }
}

void VHUCGate::Update(VHComplexUnit* unit)
{
    // Only the tail steps the openness; if every part did, the gate would move several times in
    // one tick.
    if (unit != nullptr && Next(unit) == nullptr) {
        const long action = CurrentAction(unit);
        // Five steps of 0.2 in single precision end a hair beside 0 and 1; the bounds are taken
        // when the value comes that close, so that the gate is shut or open after five ticks
        // either way.
        if (action == kVHActionGateOpening) {
            const float value = unit->mGateTimer + kVHGateOpeningStep;
            unit->mGateTimer = value >= 1.0f - kSnap ? 1.0f : value;
        } else if (action == kVHActionGateClosing) {
            const float value = unit->mGateTimer - kVHGateOpeningStep;
            unit->mGateTimer = value <= kSnap ? 0.0f : value;
        }
        // The posts 4 and 0 get a copy of the openness. The doors 3 and 1 do not, so ask the tail
        // or a post for it.
        VHComplexUnit* const head = GetLastLinked(unit);
        if (head != unit) {
            head->mGateTimer = unit->mGateTimer;
            if (Next(head) != nullptr)
                Next(head)->mGateTimer = unit->mGateTimer;
        }
    }
    VHUCBuilding::Update(unit);
}

bool VHAreTilesLevel(const VHTileList& tiles)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr)
        return false;
    float highest = -100.0f;
    float lowest = 100.0f;
    for (const U2DPoint<long>& tile : tiles) {
        if (map->GetTileAtLocation(tile.mX, tile.mY) == nullptr || tile.mX < 0 || tile.mY < 0)
            return false;
        // Flat tiles and tiles with two raised corners, which slope evenly, are accepted; one or
        // three raised corners refuse the whole place.
        const long raised = map->GetNumRaisedCorners(static_cast<unsigned long>(tile.mX),
                                                     static_cast<unsigned long>(tile.mY));
        if (raised != 0 && raised != 2)
            return false;
        // A tile without mesh counts as height 0.
        float low = 0.0f;
        float high = 0.0f;
        if (map->HasMeshTile(tile.mX, tile.mY))
            map->GetCornerRange(tile.mX, tile.mY, low, high);
        highest = std::fmax(highest, high);
        lowest = std::fmin(lowest, low);
    }
    // The spread is taken over all tiles together: corners from 2.0 to 2.5 pass, from 2.0 to 2.7
    // they do not, even if each single tile is nearly flat.
    return highest - lowest <= kLevelSpread;
}

bool VHDoesWallGateFit(const U2DPoint<long>& centre, long orientation, long wallType,
                       std::vector<VHUnit*>& walls)
{
    VHTileList tiles;
    VHGetWallGateTiles(centre, orientation, tiles);
    VHGetWallUnitsOfTypeOnTiles(tiles, wallType, walls);
    // One unfinished or destroyed piece refuses the whole place, and the list is emptied so that
    // the caller cannot use part of it.
    for (VHUnit* const wall : walls) {
        const VHComplexUnit* const complex = wall->mComplexUnit;
        if (complex == nullptr || !complex->mIsComplete || wall->mHitPoints <= 0) {
            walls.clear();
            return false;
        }
    }
    if (walls.size() != static_cast<size_t>(kVHGateParts)) {
        walls.clear();
        return false;
    }
    return VHAreTilesLevel(tiles);
}

bool VHDoesWallGateFitOnUnit(VHUnit* wall, long orientation, long wallType,
                             std::vector<VHUnit*>& walls)
{
    if (wall == nullptr)
        return false;
    return VHDoesWallGateFit(
        U2DPoint<long>(static_cast<long>(wall->mTileX), static_cast<long>(wall->mTileY)),
        orientation, wallType, walls);
}

bool VHBuildGate(const U2DPoint<long>& centre, long playerIndex, long technology, long orientation)
{
    return sBuildGate->Get<BuildGateFunction>()(centre, playerIndex, technology, orientation);
}

bool VHBuildGateBody(const U2DPoint<long>& centre, long playerIndex, long technology,
                     long orientation)
{
    VHPlayer* const player = gWorld != nullptr ? gWorld->GetPlayer(playerIndex) : nullptr;
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    const VHTechTreeNode* const node = tree != nullptr ? tree->Get(technology) : nullptr;
    // A missing player, tech tree, node or node data all end up as type -1, so one check on the
    // class covers them.
    const long gateType =
        node != nullptr && node->mData != nullptr ? static_cast<long>(node->mData->mUnitClass) : -1;
    VHUnitClass* const gateClass = VHGetUnitClass(gateType);
    if (gateClass == nullptr)
        return false;
    VHTileList tiles;
    VHGetWallGateTiles(centre, orientation, tiles);
    VHUnitList units;
    VHGetUnitsOn(tiles, units);
    std::vector<VHComplexUnit*> pieces;
    // Other units on the tiles are passed over here and do not prevent the gate.
    for (VHUnit* const unit : units) {
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mInSet9 &&
            unit->mComplexUnit != nullptr)
            pieces.push_back(unit->mComplexUnit);
    }
    // The command runs turns after it was given, on every machine, and may be forged: the wall
    // must still be five intact pieces of one type on level ground.
    if (pieces.size() != static_cast<size_t>(kVHGateParts))
        return false;
    std::vector<VHUnit*> walls;
    // The first piece sets the wall type, so a run of mixed types yields fewer than five matches
    // and is refused before anything is replaced.
    if (!VHDoesWallGateFit(centre, orientation, static_cast<long>(pieces[0]->mUnitClass->mUnitType),
                           walls))
        return false;
    // The weakest piece decides the gate's strength: with pieces at 100, 80 and 50 percent the
    // fraction ends at 0.5.
    float fraction = 1.0f;
    VHComplexUnit* parts[kVHGateParts] = {};
    // The piece at place i of the list becomes part i, so the order of the list decides which
    // piece turns into a post, a door or the tail.
    for (long i = 0; i < kVHGateParts; ++i) {
        VHComplexUnit* const piece = pieces[static_cast<size_t>(i)];
        const int64_t maximum = piece->GetMaxHitPoints();
        if (maximum > 0)
            fraction = std::fmin(fraction, static_cast<float>(piece->mHitPoints) /
                                               static_cast<float>(maximum));
        // Copied before the replacement, so that the new part can be put exactly where the piece
        // stood.
        const GETransformation placement = piece->mPhysicalModel.mTransformation;
        VHComplexUnit* const part =
            VHReplaceUnit(piece, static_cast<unsigned long>(playerIndex), gateClass);
        if (part == nullptr)
            return false;
        part->SetTransformation(placement, false);
        TurnPart(part, orientation, i);
        parts[i] = part;
    }
    VHMap* const map = WorldMap();
    if (map != nullptr) {
        GE3DPoint a = parts[4]->mPhysicalModel.mTransformation.GetPosition();
        GE3DPoint b = parts[0]->mPhysicalModel.mTransformation.GetPosition();
        // Both posts take the lower of their two ground heights, so they stand level: with 3.2 and
        // 3.5 both go to 3.2.
        const float z =
            std::fmin(map->mTerrainMesh.GetMeshZ(a.x, a.y), map->mTerrainMesh.GetMeshZ(b.x, b.y));
        a.z = z;
        b.z = z;
        parts[4]->SetLocation(a, false);
        parts[0]->SetLocation(b, false);
    }
    LinkChain(parts);
    parts[4]->StartAction(kVHActionIdle);
    parts[0]->StartAction(kVHActionIdle);
    for (const long index : {3L, 1L, 2L})
        parts[index]->StartAction(kVHActionGateClosed);
    // Only the tail gets the walls' damage, since it carries the hit points for the whole gate. At
    // a fraction of 0.5 and a maximum of 3000 it starts with 1500.
    parts[2]->SetHitPoints(static_cast<long>(
        std::lround(static_cast<double>(parts[2]->GetMaxHitPoints()) * fraction)));
    // Here the placements and the added and removed units are worked through before the call
    // returns.
    if (VHPresentation().IsFreeCamera() && !gWorld->mGameScreenActive) {
        gWorld->FlushQueuedPlacements();
        player->AddPendingUnits(false, true);
        player->RemoveKilledUnits();
    }
    return true;
}

// Relies on an earlier VHHighlightGateWalls for the mark and the orientation. The orientation is
// left untouched when false is returned.
bool VHFindGateWall(const U2DPoint<long>& tile, long& orientation)
{
    const VHMap* const map = WorldMap();
    const VHTile* const t = map != nullptr ? map->GetTileAtLocation(tile.mX, tile.mY) : nullptr;
    for (const RTSTUnitList* node = t != nullptr ? t->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit == nullptr || unit->mUnitClass == nullptr || !unit->mUnitClass->mInSet9 ||
            unit->mHitPoints < 1 || unit->mComplexUnit == nullptr ||
            !unit->mComplexUnit->mHighlighted)
            continue;
        orientation = static_cast<long>(unit->mComplexUnit->mGateOrientation);
        return true;
    }
    return false;
}

void VHClearGateHighlights(long playerIndex, long wallType)
{
    VHUnitList units;
    VHGetPlayerUnitsOfType(wallType, playerIndex, units);
    for (VHUnit* const unit : units) {
        VHComplexUnit* const complex = unit->mComplexUnit;
        if (complex == nullptr)
            continue;
        complex->mColor = GEColor{1.0f, 1.0f, 1.0f};
        complex->mHighlighted = false;
        // 0 means no orientation; the real ones run from 1 to 4.
        complex->mGateOrientation = 0;
    }
}

void VHHighlightGateWalls(long playerIndex, long wallType)
{
    // Old marks go first, because a piece that is still marked would keep its old orientation
    // below.
    VHClearGateHighlights(playerIndex, wallType);
    VHUnitList units;
    VHGetPlayerUnitsOfType(wallType, playerIndex, units);
    std::vector<VHUnit*> walls[4];
    for (VHUnit* const unit : units) {
        bool fits[4] = {};
        long count = 0;
        for (long k = 0; k < 4; ++k) {
            fits[k] = VHDoesWallGateFitOnUnit(unit, k + 1, wallType, walls[k]);
            count += fits[k] ? 1 : 0;
        }
        // With two or four fitting orientations the direction is ambiguous and nothing is marked.
        // An odd count also guarantees that the search for the first fit ends.
        if (count % 2 == 1) {
            long first = 0;
            while (!fits[first])
                ++first;
            // A fit means exactly five pieces in the list, so index 2 exists. If only the second
            // orientation fits, first is 1 and the stored orientation is 2.
            VHComplexUnit* const middle = walls[first][2]->mComplexUnit;
            if (middle != nullptr && !middle->mHighlighted) {
                middle->mColor = GEColor{0.0f, 1.0f, 0.0f};
                middle->mHighlighted = true;
                middle->mGateOrientation = first + 1;
            }
        }
        // A place that is not level leaves its pieces listed, so the lists are emptied before the
        // next wall is tried.
        for (std::vector<VHUnit*>& list : walls)
            list.clear();
    }
}
