/*
 * Turns a line between two points into wall units that fit the ground and the player's existing
 * wall, and spreads builders over them. Planning lays out the tiles, joins them to wall pieces
 * beyond the ends, picks a kind for each tile, creates or reshapes the pieces and last turns
 * crowded old pieces into posts. The tile line and its kinds are parallel vectors, so tiles have
 * to be added or dropped before the kinds are picked. Handing the pieces to builders is a separate
 * step, and the preview uses the same picker to draw ghosts.
 */
#include "VHWalls.h"

#include <cmath>

#include "RTSTile.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHDoppelgangerManager.h"
#include "VHGhostUnit.h"
#include "VHGroup.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// The type VHPlanWall calls through; it has to match VHPlanWallBody, the function registered
// below.
typedef void (*PlanWallFunction)(const GE2DPoint&, const GE2DPoint&, VHUnitClass*, VHPlayer*, bool,
                                 bool, std::vector<VHComplexUnit*>&);
VHModOverridable* const sPlanWall =
    gVHModOverridables.Add("VHPlanWall", kVHOverridableSimulation, &VHPlanWallBody);

constexpr long kProducerWallPlan = 32;
constexpr long kHeroKindAny = 3;
// Serves twice: as the height difference from which a step counts as sloped, and as the largest
// difference at which two tiles' corners still count as equal.
constexpr float kSlopeStep = 0.4f;
constexpr float kPi = 3.14159265f;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHTile* TileAt(const VHMap* map, long x, long y)
{
    return map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

// Step classes of consecutive wall tiles.
enum StepClass
{
    kStepNone,
    kStepY,
    kStepX,
    kStepSame,
    kStepOpposite
};

// Only a step to one of the eight neighbours has a class; a repeated tile or a longer jump gives
// kStepNone. From (4,4), a step to (5,5) is kStepSame and one to (5,3) is kStepOpposite.
StepClass ClassifyStep(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const long dx = b.mX - a.mX;
    const long dy = b.mY - a.mY;
    if (dx == 0 && (dy == 1 || dy == -1))
        return kStepY;
    if (dy == 0 && (dx == 1 || dx == -1))
        return kStepX;
    if ((dx == 1 || dx == -1) && (dy == 1 || dy == -1))
        return dx == dy ? kStepSame : kStepOpposite;
    return kStepNone;
}

float TileHeight(const VHMap* map, const U2DPoint<long>& tile)
{
    GE3DPoint point;
    // A tile without a location reads as height 0, so two of them in a row count as level.
    if (map == nullptr || !map->GetTileLocation(tile.mX, tile.mY, point))
        return 0.0f;
    return point.z;
}

long RaisedCorners(const VHMap* map, const U2DPoint<long>& tile)
{
    // Negative coordinates are refused before the casts below, which would turn -1 into a huge
    // unsigned index.
    if (map == nullptr || tile.mX < 0 || tile.mY < 0)
        return 0;
    return map->GetNumRaisedCorners(static_cast<unsigned long>(tile.mX),
                                    static_cast<unsigned long>(tile.mY));
}

void Corners(const VHMap* map, const U2DPoint<long>& tile, float corners[4])
{
    corners[0] = corners[1] = corners[2] = corners[3] = 0.0f;
    if (map != nullptr && map->GetTile(tile.mX, tile.mY) != nullptr &&
        map->HasMeshTile(tile.mX, tile.mY))
        map->GetCornerHeights(tile.mX, tile.mY, corners);
}

// The kind of tile a whose step to b has the class; see VHPickWallPieces.
long PieceKind(const VHMap* map, StepClass step, const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const float hi = TileHeight(map, a);
    const float hn = TileHeight(map, b);
    const long raised = RaisedCorners(map, a);
    float c[4];
    Corners(map, a, c); // h00, h10, h01, h11
    // Measures the step between the two tiles in either direction, whereas `raised` describes only
    // the shape of tile a. The kinds below depend on both.
    const bool sloped = hi - hn >= kSlopeStep || hn - hi >= kSlopeStep;
    const bool falling = hi - hn >= kSlopeStep;
    const bool grows = step == kStepY ? b.mY > a.mY : b.mX > a.mX;
    switch (step) {
    case kStepY:
    case kStepX: {
        const bool alongY = step == kStepY;
        const long straight = alongY ? 2 : 1;
        if (sloped) {
            // A sloped step gets a slope piece only on a tile with exactly two raised corners;
            // other shapes fall back to kind 0.
            if (raised != 2)
                return 0;
            // Makes the kind independent of the drawing direction. Going from y 5 to 6 while
            // dropping from 2.0 to 1.0 is falling and growing, so 7; going from y 6 to 5 while
            // climbing from 1.0 to 2.0 is neither, so again 7.
            const bool first = falling == grows; // falling and growing, or rising and shrinking
            if (alongY)
                return first ? 7 : 5;
            return first ? 6 : 8;
        }
        // From here on the step is level, so the tile's own corners decide.
        if (raised == 1)
            return 0;
        if (raised != 2)
            return straight;
        float n[4];
        Corners(map, b, n);
        bool close = true;
        // Corners are compared pairwise. When all four agree within kSlopeStep, both tiles have
        // the same shape and the wall keeps its straight piece although the tile itself is tilted.
        for (long k = 0; k < 4; ++k)
            close = close && std::fabs(c[k] - n[k]) <= kSlopeStep;
        if (close)
            return straight;
        // With one raised corner on the next tile, the piece stays straight if h00 differs from
        // h10 for a wall along y, or from h01 for a wall along x.
        if (RaisedCorners(map, b) == 1 && c[0] != (alongY ? c[1] : c[2]))
            return straight;
        // The opposite corners h00 and h11 tell which way the tile rises; equal heights take the
        // first kind.
        if (alongY)
            return c[0] <= c[3] ? 5 : 7;
        return c[0] <= c[3] ? 8 : 6;
    }
    case kStepSame:
        // On a diagonal step the two raised corners are tested before the slope, so such a tile
        // gets its slope piece even when the step is level. Other tiles get kind 0 when sloped and
        // the plain diagonal piece when level.
        if (raised == 2)
            return c[0] <= c[3] ? 10 : 12;
        return sloped ? 0 : 4;
    case kStepOpposite:
        if (raised == 2)
            return c[0] <= c[3] ? 11 : 9;
        return sloped ? 0 : 3;
    case kStepNone: break;
    }
    return 0;
}

// Applies the kind to a placed unit; the animation it took.
long ShapeWall(VHComplexUnit* unit, long kind)
{
    // Works on a copy, which reaches the unit only through SetTransformation. The animation is
    // returned so that the planner can tell whether the piece became a post.
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const long animation = VHOrientWallPiece(transformation, kind);
    unit->SetAnimation(animation, -1, false);
    unit->SetTransformation(transformation, false);
    return animation;
}

bool IsLiveWallSetUnit(const VHUnit* unit, const VHPlayer* player)
{
    return unit != nullptr && unit->mPlayer == player && unit->mHitPoints > 0 &&
           unit->mUnitClass != nullptr && unit->mUnitClass->mInSet9;
}

long PositiveModulo(long value, long n)
{
    // The remainder takes the sign of the value in C++: -1 % 5 is -1, which becomes 4. Needs n
    // above 0.
    const long r = value % n;
    return r < 0 ? r + n : r;
}

} // namespace

void VHGetWallLine(const U2DPoint<long>& start, const U2DPoint<long>& end, VHTileList& line)
{
    line.clear();
    if (start == end) {
        line.push_back(start);
        return;
    }
    VHGetTileLine(start.mX, start.mY, end.mX, end.mY, line, true, true);
}

void VHGetWallLineXY(const GE2DPoint& start, const GE2DPoint& end, VHTileList& line)
{
    // The casts cut the fraction off, so a point at 3.9 belongs to tile 3.
    VHGetWallLine(U2DPoint<long>(static_cast<long>(start.x), static_cast<long>(start.y)),
                  U2DPoint<long>(static_cast<long>(end.x), static_cast<long>(end.y)), line);
}

void VHExtendWall(const U2DPoint<long>& from, const U2DPoint<long>& to, VHPlayer* player,
                  long unitType, VHTileList& out)
{
    const long sx = to.mX - from.mX;
    const long sy = to.mY - from.mY;
    // A zero step would probe the same tile for ever once a matching wall stood on it.
    if (sx == 0 && sy == 0)
        return;
    U2DPoint<long> probe(to.mX + sx, to.mY + sy);
    while (VHGetWallAt(probe, player, unitType) != nullptr) {
        // Inserting at the front leaves the farthest tile first. From (2,5) to (3,5) with walls on
        // (4,5) and (5,5), an empty `out` becomes (5,5), (4,5); `from` and `to` themselves are not
        // added.
        out.insert(out.begin(), probe);
        probe = U2DPoint<long>(probe.mX + sx, probe.mY + sy);
    }
}

long VHExtendWallLine(const VHTileList& line, VHPlayer* player, const VHUnitClass* wallClass,
                      VHTileList& out)
{
    const long unitType = wallClass != nullptr ? static_cast<long>(wallClass->mUnitType) : -1;
    if (line.size() >= 2) {
        VHTileList ahead;
        // Each end is extended in the direction of its own last step, so a bent line grows along
        // the segment at that end.
        VHExtendWall(line[1], line[0], player, unitType, ahead);
        VHTileList behind;
        VHExtendWall(line[line.size() - 2], line.back(), player, unitType, behind);
        out.insert(out.end(), ahead.begin(), ahead.end());
        out.insert(out.end(), line.begin(), line.end());
        // `behind` comes farthest first and has to be reversed to run on from the line. With line
        // (3,5), (4,5) and walls on x 1, 2, 5 and 6, the result runs from x 1 to 6 and the return
        // value is 2, the number of tiles put before the line.
        out.insert(out.end(), behind.rbegin(), behind.rend());
        return static_cast<long>(ahead.size());
    }
    if (line.empty())
        return 0;
    // A single tile has no direction, so one is taken from matching wall pieces of the player on
    // the tiles around it.
    const U2DPoint<long> tile = line[0];
    VHTileList neighbours;
    VHGetRingCorners(false, tile.mX, tile.mY, 1, 1, neighbours);
    VHTileList sides;
    VHGetSquareRing(tile.mX, tile.mY, 1, 1, sides);
    neighbours.insert(neighbours.end(), sides.begin(), sides.end());
    const VHMap* const map = WorldMap();
    VHTileList found;
    for (const U2DPoint<long>& near : neighbours) {
        const VHTile* const t = TileAt(map, near.mX, near.mY);
        for (const RTSTUnitList* node = t != nullptr ? t->mUnitList : nullptr; node != nullptr;
             node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            // An entry is added per matching unit, not per tile, and hit points are not checked
            // here, unlike in VHGetWallAt.
            if (unit != nullptr && unit->mUnitClass != nullptr &&
                static_cast<long>(unit->mUnitClass->mUnitType) == unitType &&
                unit->mPlayer == player)
                found.push_back(near);
        }
    }
    // One neighbour makes the tile the end of that wall. For tile (5,5) with walls on (6,5) and
    // (7,5), `out` receives (7,5), (6,5), (5,5).
    if (found.size() == 1) {
        VHExtendWall(tile, found[0], player, unitType, out);
        out.push_back(found[0]);
        out.push_back(tile);
    } else if (found.size() == 2) {
        // Two neighbours put the tile in the middle: the first arm runs inwards from its far end,
        // then come the tile and the second arm, which is reversed so that it runs outwards.
        VHExtendWall(tile, found[0], player, unitType, out);
        out.push_back(found[0]);
        out.push_back(tile);
        out.push_back(found[1]);
        VHTileList beyond;
        VHExtendWall(tile, found[1], player, unitType, beyond);
        out.insert(out.end(), beyond.rbegin(), beyond.rend());
    } else {
        // With no neighbour, or three and more, no single line through the tile can be chosen, so
        // it stands alone.
        out.push_back(tile);
    }
    return 0;
}

void VHPickWallPieces(const VHTileList& line, std::vector<long>& kinds, const VHMap* map)
{
    // Each tile starts as a post, and the loop overwrites only those in the middle of a straight
    // run. The last tile has no step of its own and therefore stays a post.
    kinds.assign(line.size(), kVHWallPost);
    if (line.size() < 2)
        return;
    StepClass remembered = kStepNone;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const StepClass step = ClassifyStep(line[i], line[i + 1]);
        if (step == kStepNone)
            continue;
        // The first step after a change of class only records the new class, which leaves a post
        // at the start and at each bend. On flat ground (0,0), (1,0), (2,0), (2,1), (2,2) gives
        // post, 1, post, 2, post.
        if (step != remembered) {
            remembered = step;
            continue;
        }
        kinds[i] = PieceKind(map, step, line[i], line[i + 1]);
    }
}

long VHOrientWallPiece(GETransformation& transformation, long kind)
{
    struct Look
    {
        long animation;
        float yaw; // negative: the yaw is left alone
    };
    // Indexed by kind, so the order of entries must follow the numbers PieceKind returns. Kind 4,
    // for instance, uses animation 10 turned by 135 degrees, and kinds 5 to 8 share animation 6.
    static const Look kLooks[13] = {
        {11, -1.0f},      {9, kPi / 2}, {9, -1.0f},       {10, kPi / 4},    {10, 3 * kPi / 4},
        {6, -1.0f},       {6, kPi / 2}, {6, kPi},         {6, 3 * kPi / 2}, {3, 5 * kPi / 4},
        {3, 7 * kPi / 4}, {3, kPi / 4}, {3, 3 * kPi / 4},
    };
    // A kind outside 0 to 12 takes the look of kind 0.
    const Look& look = kLooks[kind >= 0 && kind < 13 ? kind : 0];
    if (look.yaw >= 0.0f) {
        // The position is saved and put back around the turn, so the piece stays where it stands.
        const GE3DPoint position = transformation.GetPosition();
        transformation.SetOrientationYPR(look.yaw, 0.0f, 0.0f);
        transformation.SetPosition(position);
    }
    return look.animation;
}

void VHShapeWall(VHComplexUnit* unit, long kind)
{
    if (unit != nullptr)
        ShapeWall(unit, kind);
}

void VHMakeWallJunctions(const std::vector<VHComplexUnit*>& pieces, const VHTileList& placed,
                         VHPlayer* player, const VHMap* map)
{
    for (VHComplexUnit* const piece : pieces) {
        const long x = static_cast<long>(piece->mTileX);
        const long y = static_cast<long>(piece->mTileY);
        // Counts the player's live wall units on the eight surrounding tiles, then adds the
        // freshly placed tiles within one tile of the piece.
        long count = 0;
        for (long dx = -1; dx <= 1; ++dx) {
            for (long dy = -1; dy <= 1; ++dy) {
                const VHTile* const tile =
                    dx == 0 && dy == 0 ? nullptr : TileAt(map, x + dx, y + dy);
                for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
                     node != nullptr; node = node->mNext) {
                    if (IsLiveWallSetUnit(node->mUnit, player))
                        ++count;
                }
            }
        }
        for (const U2DPoint<long>& tile : placed) {
            if (tile.mX >= x - 1 && tile.mX <= x + 1 && tile.mY >= y - 1 && tile.mY <= y + 1)
                ++count;
        }
        // Up to two neighbours is an ordinary end, run or bend. A piece on (5,5) with walls on
        // (4,5), (6,5) and (5,6) counts 3 and becomes a post.
        if (count <= 2)
            continue;
        piece->SetAnimation(kVHWallPostAnimation, -1, false);
        GETransformation transformation = piece->mPhysicalModel.mTransformation;
        const GE3DPoint position = transformation.GetPosition();
        transformation.SetOrientationYPR(0.0f, 0.0f, 0.0f);
        transformation.SetPosition(position);
        piece->SetTransformation(transformation, false);
    }
}

VHComplexUnit* VHGetWallAt(const U2DPoint<long>& tile, VHPlayer* player, long unitType)
{
    const VHTile* const t = TileAt(WorldMap(), tile.mX, tile.mY);
    for (const RTSTUnitList* node = t != nullptr ? t->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (unit == nullptr || unit->mUnitClass == nullptr || unit->mPlayer != player ||
            static_cast<long>(unit->mUnitClass->mUnitType) != unitType)
            continue;
        // A unit without hit points still counts when its class is a farm resource. The first
        // match in the tile's list is returned.
        if (unit->mHitPoints > 0 || unit->mUnitClass->mIsFarmResource)
            return unit->mComplexUnit;
    }
    return nullptr;
}

long VHGetWallUnitsOfTypeOnTiles(const VHTileList& tiles, long unitType,
                                 std::vector<VHUnit*>& units)
{
    const VHMap* const map = WorldMap();
    long count = 0;
    for (const U2DPoint<long>& tile : tiles) {
        const VHTile* const t = TileAt(map, tile.mX, tile.mY);
        for (const RTSTUnitList* node = t != nullptr ? t->mUnitList : nullptr; node != nullptr;
             node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            if (unit != nullptr && unit->mUnitClass != nullptr &&
                static_cast<long>(unit->mUnitClass->mUnitType) == unitType) {
                // Units are appended without regard to owner or hit points, and `units` is not
                // cleared first; the return value counts only what this call added.
                units.push_back(unit);
                ++count;
            }
        }
    }
    return count;
}

void VHPlanWall(const GE2DPoint& start, const GE2DPoint& end, VHUnitClass* wallClass,
                VHPlayer* player, bool construction, bool ignoreContinentAndSight,
                std::vector<VHComplexUnit*>& out)
{
    // Goes through the registered entry and not straight to VHPlanWallBody, so that a replacement
    // set on the entry takes effect.
    sPlanWall->Get<PlanWallFunction>()(start, end, wallClass, player, construction,
                                       ignoreContinentAndSight, out);
}

void VHPlanWallBody(const GE2DPoint& start, const GE2DPoint& end, VHUnitClass* wallClass,
                    VHPlayer* player, bool construction, bool ignoreContinentAndSight,
                    std::vector<VHComplexUnit*>& out)
{
    VHMap* const map = WorldMap();
    if (wallClass == nullptr || player == nullptr || map == nullptr)
        return;
    const long unitType = static_cast<long>(wallClass->mUnitType);
    VHTileList line;
    VHGetWallLineXY(start, end, line);
    VHTileList extended;
    // Joining the existing wall before picking kinds moves the end posts to the ends of the whole
    // wall; the tile where new meets old can then get a running piece.
    VHExtendWallLine(line, player, wallClass, extended);
    std::vector<long> kinds;
    VHPickWallPieces(extended, kinds, map);
    VHTechTree* const tree = player->GetTechTree();
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(wallClass->mTechnology)) : nullptr;
    std::vector<VHComplexUnit*> existing;
    VHTileList placed;
    for (size_t i = 0; i < extended.size(); ++i) {
        const U2DPoint<long> tile = extended[i];
        // Asked again for each tile, after Pay has been called for the tiles before it, so the
        // answer may change partway along the line.
        const bool allowed =
            !construction || player->CanProduce(static_cast<long>(wallClass->mTechnology),
                                                kProducerWallPlan, 1, true, kHeroKindAny, nullptr);
        if (allowed && VHCanPlaceUnitOnTile(player, nullptr, unitType, tile.mX, tile.mY,
                                            ignoreContinentAndSight, 0, nullptr)) {
            VHUnit* const made = wallClass->CreateUnit(
                tile.mX, tile.mY, static_cast<unsigned long>(player->mPlayerNumber), construction,
                nullptr);
            VHComplexUnit* const piece = made != nullptr ? made->mComplexUnit : nullptr;
            // A tile whose unit could not be made is left out of both `placed` and `out`.
            if (piece == nullptr)
                continue;
            placed.push_back(tile);
            // Uses the index into `extended`, not the number of pieces placed, since tiles may be
            // skipped.
            ShapeWall(piece, kinds[i]);
            if (construction) {
                // A piece under construction starts with a single hit point; otherwise it gets its
                // maximum and is marked built at once.
                piece->SetHitPoints(1);
                const VHTile* const t = TileAt(map, tile.mX, tile.mY);
                if (t != nullptr && t->IsVisibleTo(player) && !t->IsSeenBy(player) &&
                    gDoppelgangerManager != nullptr)
                    gDoppelgangerManager->AddForUnseenUnit(piece);
                if (node != nullptr)
                    player->Pay(node, kProducerWallPlan, 1.0f);
                if (wallClass->mInSet9 && !wallClass->mIsWallPiece)
                    player->AddConstructionSite(piece);
            } else {
                piece->SetHitPoints(static_cast<long>(piece->GetMaxHitPoints()));
                piece->SetBuilt(1, 1, 0);
            }
            piece->mPaidFor = true;
            out.push_back(piece);
            continue;
        }
        // Reached when nothing may be placed here. An existing wall piece is reshaped to fit the
        // new line but not added to `out`, so the caller receives only newly created pieces;
        // without one the tile is passed over.
        VHComplexUnit* const piece = VHGetWallAt(tile, player, unitType);
        if (piece == nullptr)
            continue;
        const long animation = ShapeWall(piece, kinds[i]);
        // Only live pieces that are neither gates nor posts already are candidates for becoming a
        // junction.
        if (piece->mHitPoints > 0 && piece->mUnitClass->mInSet9 &&
            piece->mUnitClass->mCategory != kVHCategoryGate && animation != kVHWallPostAnimation)
            existing.push_back(piece);
    }
    // Has to wait until the loop is done, because an old piece early in the line may border a tile
    // placed later.
    VHMakeWallJunctions(existing, placed, player, map);
}

void VHBuildWall(VHGroup* builders, const std::vector<VHComplexUnit*>& pieces)
{
    // Without builders or pieces there is nothing to hand out (and no piece to wrap around).
    const long k = builders != nullptr ? builders->GetNumUnits() : 0;
    const long n = static_cast<long>(pieces.size());
    if (k <= 0 || n <= 0)
        return;
    // Spaces the builders so that the first starts at piece 0, the last at n - 1 and the others in
    // between. Ten pieces and four builders give ceil(8 / 3) = 3 and starts 0, 3, 6, 9. A single
    // builder needs no step, which also avoids dividing by zero.
    const long step =
        k < 2 ? 0
              : static_cast<long>(std::ceil(static_cast<float>(n - 2) / static_cast<float>(k - 1)));
    std::vector<long> positions(static_cast<size_t>(k), 0);
    long previous = 0;
    for (long j = 1; j < k - 1; ++j) {
        previous += step;
        // With more builders than pieces the starts run past the end and begin again at piece 0.
        if (previous >= n)
            previous = 0;
        positions[static_cast<size_t>(j)] = previous;
    }
    if (k >= 2)
        positions[static_cast<size_t>(k - 1)] = n - 1;
    std::vector<long> targets(static_cast<size_t>(k), 0);
    std::vector<long> counts(static_cast<size_t>(n), 0);
    std::vector<VHComplexUnit*> restarted;
    auto hand = [&](long j) {
        VHComplexUnit* const builder = builders->GetUnit(j);
        const size_t piece = static_cast<size_t>(positions[static_cast<size_t>(j)]);
        // A null builder gets no target, yet both counters below still rise, so its piece counts
        // as handed out.
        if (builder != nullptr)
            builder->AddBuildTarget(pieces[piece]);
        ++targets[static_cast<size_t>(j)];
        ++counts[piece];
    };
    for (long j = 0; j < k; ++j) {
        VHComplexUnit* const builder = builders->GetUnit(j);
        // Builders busy with something other than building or repairing are noted before they
        // receive a target, and are restarted at the end.
        if (builder != nullptr && builder->mCurrentGoal != nullptr &&
            builder->mCurrentGoal->GetKind() != kVHGoalBuildRepair)
            restarted.push_back(builder);
        hand(j);
    }
    // Runs whole rounds until each piece has been handed out at least once. It ends because
    // builder 0 moves on by one piece per round and so visits them all within n - 1 rounds.
    // Builders can meet on the same piece, and it is then handed out twice.
    while (VHHasZeroCount(counts)) {
        for (long j = 0; j < k; ++j) {
            long& position = positions[static_cast<size_t>(j)];
            const long t = targets[static_cast<size_t>(j)];
            // The first builder walks forwards and the last one backwards. Those between swing
            // around their start with growing moves: from 6 with t = 1, 2, 3, 4 the moves -1, +2,
            // -3, +4 lead to 5, 7, 4, 8.
            long move = 1;
            if (j == k - 1 && k >= 2)
                move = -1;
            else if (j > 0)
                move = t % 2 == 1 ? -t : t;
            position = PositiveModulo(position + move, n);
            hand(j);
        }
    }
    // Sorting by unit id makes the restart order independent of the builders' order in the group.
    USort(restarted.begin(), restarted.end(),
          [](const VHComplexUnit* a, const VHComplexUnit* b) { return a->mUnitID < b->mUnitID; });
    for (VHComplexUnit* const builder : restarted) {
        builder->ClearAllGoalQueues();
        builder->StartAction(kVHActionIdle);
        builder->mUnitClass->ActionChanged(builder);
    }
}

void VHPreviewWall(VHTileList& line, long technology, long playerNumber)
{
    // Repeats go first, because a doubled tile would keep VHDropDiagonalCorners from finding the
    // corner: in (0,0), (1,0), (1,0), (1,1) no window of three spans the diagonal. The caller's
    // line is changed by both calls.
    VHDropRepeatedTiles(line);
    VHDropDiagonalCorners(line);
    std::vector<long> kinds;
    VHPickWallPieces(line, kinds, WorldMap());
    VHPlayer* const player = gWorld != nullptr ? gWorld->GetPlayer(playerNumber) : nullptr;
    VHBuildWallGhosts(line, kinds, technology, player, 0.0f);
}

void VHGetWallSideTiles(VHComplexUnit* viewer, VHComplexUnit* piece, VHTileList& tiles)
{
    // On each early return `tiles` keeps its contents, so no side is filtered out.
    if (viewer == nullptr || piece == nullptr || piece->mUnitClass == nullptr)
        return;
    GE3DPoint first;
    GE3DPoint last;
    if (piece->mUnitClass->mCategory == kVHCategoryGate) {
        VHComplexUnit* const carrier = VHUnitClass::GetLastLinkedCarrier(piece);
        VHComplexUnit* const head = VHUnitClass::GetLastLinked(piece);
        if (carrier == nullptr || head == nullptr)
            return;
        carrier->GetPosition(first);
        head->GetPosition(last);
    } else if (piece->mUnitClass->mInSet9) {
        VHTileList own(
            1, U2DPoint<long>(static_cast<long>(piece->mTileX), static_cast<long>(piece->mTileY)));
        VHTileList wall;
        // A line of one tile makes VHExtendWallLine look for the wall around the piece; the front
        // and back of its result are the wall's two ends.
        VHExtendWallLine(own, piece->mPlayer, piece->mUnitClass, wall);
        // Fewer than four tiles are not treated as a wall that divides anything.
        if (wall.size() < 4)
            return;
        first = GE3DPoint(static_cast<float>(wall.front().mX), static_cast<float>(wall.front().mY),
                          0.0f);
        last =
            GE3DPoint(static_cast<float>(wall.back().mX), static_cast<float>(wall.back().mY), 0.0f);
    } else {
        return;
    }
    // The vertical plane through both ends: a point's side is the sign of its horizontal cross
    // product with the wall's direction.
    const float dx = last.x - first.x;
    const float dy = last.y - first.y;
    // For a wall from (0,0) to (10,0) the value is -10 * y: a viewer at (3,4) gets -40 and keeps
    // tile (5,2) with -20, while (5,-1) with 10 is dropped. Tiles exactly on the line give 0 and
    // belong to the non-negative side.
    auto side = [&](float x, float y) { return dy * (x - first.x) - dx * (y - first.y) >= 0.0f; };
    GE3DPoint at;
    viewer->GetPosition(at);
    const bool own = side(at.x, at.y);
    VHTileList kept;
    for (const U2DPoint<long>& tile : tiles) {
        if (side(static_cast<float>(tile.mX), static_cast<float>(tile.mY)) == own)
            kept.push_back(tile);
    }
    tiles.swap(kept);
}

void VHDropRepeatedTiles(VHTileList& line)
{
    VHTileList kept;
    U2DPoint<long> last(1000, 1000);
    for (const U2DPoint<long>& tile : line) {
        // Only neighbouring repeats go: A, A, B, A becomes A, B, A.
        if (tile == last)
            continue;
        kept.push_back(tile);
        last = tile;
    }
    line.swap(kept);
}

void VHDropDiagonalCorners(VHTileList& line)
{
    if (line.size() < 3)
        return;
    // Windows (A, B, C) from the back: a corner B of a step rising in both x and y goes, and the
    // window keeps C as its far end.
    size_t c = line.size() - 1;
    while (c >= 2) {
        // Both references are used only before the erase, which invalidates them.
        const U2DPoint<long>& a = line[c - 2];
        const U2DPoint<long>& far = line[c];
        // Only windows rising by one in both x and y match; corners on other diagonals stay. For
        // example (0,0), (1,0), (1,1), (2,1), (2,2) becomes (0,0), (1,1), (2,2).
        if (far.mX - a.mX == 1 && far.mY - a.mY == 1) {
            line.erase(line.begin() + static_cast<long>(c - 1));
            --c;
        } else {
            --c;
        }
        if (c >= line.size())
            c = line.size() - 1;
    }
}

bool VHHasZeroCount(const std::vector<long>& counts)
{
    // An empty vector holds no zero, so the answer is then false.
    for (const long count : counts) {
        if (count == 0)
            return true;
    }
    return false;
}
