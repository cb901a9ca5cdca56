// The region growing of the clump runs and their kinds.
#include "VHClumps.h"

#include <algorithm>
#include <cmath>

#include "KVRGenerator.h"
#include "VHModOverridables.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

namespace {

// Signature shared by the built-in tree claim and whatever replaces it: the run comes as an
// explicit first argument because the call goes through a plain function pointer.
typedef void (*TreeClaimFunction)(VHTreeClumps*, int64_t, int64_t, bool);
void TreeClaim(VHTreeClumps* clumps, int64_t x, int64_t y, bool mark)
{
    clumps->ClaimBody(x, y, mark);
}
// Registered by name, so VHTreeClumps::Claim can ask this entry for the function to run. TreeClaim
// is the one handed over here, and it leads back to ClaimBody.
VHModOverridable* const sTreeClaim =
    gVHModOverridables.Add("VHTreeClumps::Claim", kVHOverridableSimulation, &TreeClaim);

// The four neighbours in the order the tests take them.
constexpr int64_t kNeighbourX[] = {0, 0, 1, -1};
constexpr int64_t kNeighbourY[] = {1, -1, 0, 0};
// The growth directions: 0 is (x, y+1), 1 (x+1, y), 2 (x, y-1), 3 (x-1, y).
constexpr int64_t kGrowX[] = {0, 1, 0, -1};
constexpr int64_t kGrowY[] = {1, 0, -1, 0};

// Writes without a range test. The casts would turn a negative index into a huge one, so x and y
// must already have passed a map test.
template <typename T>
void Cell(VHRMGrid<T>& grid, int64_t x, int64_t y, T value)
{
    grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = value;
}

} // namespace

// The growth limit is a budget of Grow calls for one clump: a target of 50 tiles with 10
// iterations gives 500 calls. Two generators are kept apart, mRandom for angles and starts,
// mGrowRandom for picking tiles to grow from, so a changed number of draws in one leaves the
// other's sequence alone.
VHClumps::VHClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, float chaos, uint64_t count,
                   uint64_t target, int64_t owner, std::vector<uint64_t>& steps)
    : mOwner(owner), mGrid(grid), mMapMask(map.mData.mInMapGrid), mSteps(steps),
      mRandom(map.mData.mRandom), mGrowRandom(map.mData.mRandom2), mRecord(map), mChaos(chaos),
      mMaxY(static_cast<int64_t>(map.mGridWidth)), mMaxX(static_cast<int64_t>(map.mGridHeight)),
      mSize(map.mGridSize), mTarget(target), mCount(count),
      mGrowthLimit(target * static_cast<uint64_t>(map.mMaxIterationsClumpGrowth))
{}

VHClumps::~VHClumps() = default;

// The range tests come first, so the mask is read only for coordinates inside the grid.
bool VHClumps::IsInMap(int64_t x, int64_t y) const
{
    return KVRInside(x, mSize) && KVRInside(y, mSize) && KVRIsCellSet(mMapMask, x, y);
}

bool VHClumps::IsFree(int64_t x, int64_t y) const
{
    return IsInMap(x, y) && mGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0;
}

// Not the opposite of IsFree: a tile outside the map is neither free nor claimed, so both return
// false for it.
bool VHClumps::IsClaimed(int64_t x, int64_t y) const
{
    return IsInMap(x, y) && mGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0;
}

bool VHClumps::IsValidLocation(int64_t x, int64_t y)
{
    return IsFree(x, y);
}

// Diagonal tiles do not count. Only IsFree is asked, not the full location test, so a tile can
// have a free neighbour that Grow still refuses; Grow drops such a tile from the frontier itself.
bool VHClumps::HasFreeNeighbor(int64_t x, int64_t y) const
{
    for (int i = 0; i < 4; ++i) {
        if (IsFree(x + kNeighbourX[i], y + kNeighbourY[i]))
            return true;
    }
    return false;
}

bool VHClumps::IsFrontierLocation(int64_t x, int64_t y)
{
    return IsValidLocation(x, y) && HasFreeNeighbor(x, y);
}

// Sizes the per-clump lists by the present mCount, which AddClump may have raised. Targets are
// left at 0 until ResetTargets fills them; the frontier, mClaimed and mCurrent are not touched.
void VHClumps::Reset()
{
    mCenters.assign(mCount, GE2DPoint());
    mSizes.assign(mCount, 0);
    mTargets.assign(mCount, 0);
}

void VHClumps::ResetTargets()
{
    for (uint64_t& target : mTargets)
        target = mTarget;
}

void VHClumps::ClearFrontier()
{
    mFrontier.clear();
}

// Rebuilds the list in its old order and drops each entry equal to the tile. The order matters
// because Grow picks by index: a reordered frontier would grow another map from the same random
// numbers.
void VHClumps::RemoveFrontier(int64_t x, int64_t y)
{
    const U2DPoint<long> tile(static_cast<long>(x), static_cast<long>(y));
    std::vector<U2DPoint<long>> kept;
    kept.reserve(mFrontier.size());
    for (const U2DPoint<long>& entry : mFrontier) {
        if (entry != tile)
            kept.push_back(entry);
    }
    mFrontier.swap(kept);
}

// A claim can take the last free neighbour from the tiles around it. Those tiles can no longer
// grow, so they leave the frontier; a neighbour that was not on it is simply not found.
void VHClumps::UpdateFrontier(int64_t x, int64_t y)
{
    for (int i = 0; i < 4; ++i) {
        const int64_t nx = x + kNeighbourX[i];
        const int64_t ny = y + kNeighbourY[i];
        if (IsClaimed(nx, ny) && !HasFreeNeighbor(nx, ny))
            RemoveFrontier(nx, ny);
    }
}

// Prepares a run but claims nothing: Generate or Step places the first clump at the given point.
// The result tells whether PickStart found a start tile around that point; on false with a nonzero
// count the lists are still filled and mBegun is set.
bool VHClumps::Begin(const GE2DPoint& point)
{
    Reset();
    ResetTargets();
    if (mCount == 0)
        return false;
    mCenters[0] = point;
    const bool started = PickStart();
    mBegun = true;
    return started;
}

// Tries random points on a circle of radius steps + 1 around the current centre. With steps 5 the
// radius is 6: an offset of (6, 0) from (10.5, 10.5) tests tile (16, 10). The useful result is
// mDirection, which later calls of PickDirection turn and follow.
bool VHClumps::PickStart()
{
    mDirection = GE2DPoint();
    const GE2DPoint& centre = mCenters[mCurrent];
    for (int64_t attempt = 0; attempt < mRecord.mMaxLoopCount; ++attempt) {
        const float length = static_cast<float>(mSteps[mCurrent] + 1);
        mDirection = KVRRotateLength(length, KVRRandomAngle(mRandom));
        const int64_t x = KVRFloor(centre.x + mDirection.x);
        const int64_t y = KVRFloor(centre.y + mDirection.y);
        if (IsStartTile(x, y)) {
            // Only a hit shortens the direction to length 1. After a failure it keeps the length
            // steps + 1, which MayReachStart relies on.
            mDirection = KVRNormalize(mDirection);
            return true;
        }
    }
    return false;
}

// Looks for the centre of the next clump: turns the current direction by a random angle scaled by
// mChaos, goes that far from the centre, then walks outward to a start tile. A chaos of 0 keeps
// the heading straight. Success writes mCenters[mCurrent + 1], so the caller must make sure that
// clump exists.
bool VHClumps::PickDirection()
{
    const float length = static_cast<float>(mSteps[mCurrent]);
    // Scales in place, so a unit direction becomes steps long. After a failed PickStart the
    // direction is already steps + 1 long: with steps 5 the walks then begin 5 x 6 = 30 tiles out.
    mDirection = GE2DPoint(mDirection.x * length, mDirection.y * length);
    const int64_t tries = mRecord.mMaxLoopCount;
    if (tries == 0)
        return false;
    const GE2DPoint centre = mCenters[mCurrent];
    for (int64_t outer = 0; outer < tries; ++outer) {
        const float angle = KVRRandomAngle(mRandom) * mChaos;
        const GE2DPoint a = KVRRotate(mDirection, angle);
        int64_t l = VHRMRound(centre.x + a.x);
        int64_t m = VHRMRound(centre.y + a.y);
        const GE2DPoint unit = KVRNormalize(a);
        // The factor just under 2 makes the stride 1 or 2 tiles: a larger component of 0.72 gives
        // 1.44 and rounds to 1, one of 0.9 gives 1.8 and rounds to 2.
        const GE2DPoint w(unit.x * 1.99999f, unit.y * 1.99999f);
        int64_t sx = 0;
        int64_t sy = 0;
        // Just one of the two strides is set, that of the longer component, with a tie going to y.
        // WalkToStart depends on this, since its lists cover single rows and columns.
        if (std::fabs(w.x) > std::fabs(w.y))
            sx = VHRMRound(w.x);
        else
            sy = VHRMRound(w.y);
        if (WalkToStart(l, m, sx, sy, tries)) {
            mCenters[mCurrent + 1] = GE2DPoint(static_cast<float>(l), static_cast<float>(m));
            // Stored at length 1 so that the next PickDirection can scale it by the steps of its
            // own clump.
            mDirection = unit;
            return true;
        }
    }
    return false;
}

// Moves l and m to the first start tile on the walk. While no lists exist it steps tile by tile;
// once IsAnyStartLeft has built them it computes the same answer from the lists. Both ways must
// agree, or the map would depend on which one ran.
bool VHClumps::WalkToStart(int64_t& l, int64_t& m, int64_t sx, int64_t sy, int64_t tries)
{
    if (!mStartLines) {
        for (int64_t inner = 0; inner < tries; ++inner) {
            // Gives up only when the walk is outside and heading further out. A walk from -3 with
            // stride 2 goes on through -1 to 1, inside the grid.
            if ((l < 0 && sx < 0) || (m < 0 && sy < 0) || (l > mMaxX && sx > 0) ||
                (m > mMaxY && sy > 0))
                return false;
            if (IsStartTile(l, m))
                return true;
            l += sx;
            m += sy;
        }
        return false;
    }
    // Without a stride each step would test the same tile, so one test is enough. It also keeps a
    // zero step away from the division below.
    if (sx == 0 && sy == 0)
        return tries > 0 && IsStartTile(l, m);
    // The walk runs along one row or column: its first start tile is the nearest listed one on
    // the walk's stride before the walk leaves the grid or runs out of steps.
    const bool alongX = sx != 0;
    const std::vector<std::vector<int64_t>>& lines = alongX ? mStartRows : mStartColumns;
    const int64_t line = alongX ? m : l;
    const int64_t from = alongX ? l : m;
    const int64_t step = alongX ? sx : sy;
    const int64_t last = alongX ? mMaxX : mMaxY;
    if (!KVRInside(line, lines.size()))
        return false;
    int64_t best = -1;
    for (const int64_t at : lines[static_cast<size_t>(line)]) {
        const int64_t d = at - from;
        // Drops tiles the stride jumps over: from 3 with step 2, tile 8 is 5 away and is missed,
        // while tile 9 is reached after 3 steps. The second test matches the stepping walk, which
        // stops past the last tile.
        if (d % step != 0 || (step > 0 && at > last))
            continue;
        // The number of steps to the tile, also for a negative stride: from 9 with step -2, tile 3
        // gives -6 / -2 = 3. A negative result lies behind the walk.
        const int64_t k = d / step;
        if (k >= 0 && k < tries && (best < 0 || k < best))
            best = k;
    }
    if (best < 0)
        return false;
    (alongX ? l : m) = from + best * step;
    return true;
}

// Finds the next clump's centre, seen from the clump mCurrent still names, so it must run before
// mCurrent moves on. Attempts alternate between PickDirection, which can succeed, and PickStart,
// which only supplies a new direction. At most mMaxLoopCount rounds are made.
bool VHClumps::FindNextStart()
{
    const int64_t tries = mRecord.mMaxLoopCount;
    // No try claims a tile, so a tile's answer holds for the whole search: when the location
    // test draws no numbers each tile is tested once.
    const bool memo = !DrawsInLocationTest();
    // One byte per mask cell: 0 not tested yet, 1 a start tile, 2 not one.
    if (memo)
        mStartMemo.assign(mMapMask.empty() ? 0 : mMapMask.size() * mMapMask[0].size(), 0);
    bool found = false;
    for (int64_t attempt = 0; attempt < tries && !found; ++attempt) {
        found = PickDirection();
        if (found)
            break;
        // The order of the tests matters: IsAnyStartLeft fills the rows that MayReachStart reads.
        // If a start may still be reached, the lists stay and speed up the walks of the later
        // attempts.
        if (attempt == 0 && memo && (!IsAnyStartLeft() || !MayReachStart())) {
            // Every try fails as the first did: the rest only draw the angles they would have
            // drawn, in the same order.
            // Each of the other attempts draws the angles of its walks and of its PickStart, and
            // leaves the direction of PickStart's last angle: the generator jumps over all those
            // draws but the last (MaxLoopCount squared of them, minutes with a large
            // MaxLoopCount, when stepped one by one).
            const float length = static_cast<float>(mSteps[mCurrent] + 1);
            SkipStartAngles(tries, length);
            // With 100 tries, SkipStartAngles covers the 100 angles of the first attempt's
            // PickStart, and the other 99 attempts draw 100 for walks and 100 for PickStart each:
            // 99 x 2 x 100 = 19800. Of these 19799 are jumped and the last is drawn for its
            // direction.
            const uint64_t rest =
                static_cast<uint64_t>(tries - 1) * 2u * static_cast<uint64_t>(tries);
            // With a single try nothing remains, and subtracting 1 from the unsigned 0 would wrap.
            // The direction left by SkipStartAngles then stands.
            if (rest > 0) {
                SkipDraws(mRandom, rest - 1);
                mDirection = KVRRotateLength(length, KVRRandomAngle(mRandom));
            }
            break;
        }
        PickStart();
    }
    // The next claim makes these answers stale, so they last for one search only. With the memo
    // empty, IsStartTile tests each tile afresh, and WalkToStart steps again.
    mStartMemo.clear();
    mStartRows.clear();
    mStartColumns.clear();
    mStartLines = false;
    return found;
}

// Errs towards true: a needless true costs time, but a wrong false would make FindNextStart give
// up on a reachable tile.
bool VHClumps::MayReachStart() const
{
    // PickStart tests the tile under a point steps + 1 from the centre. When it fails, the
    // direction it leaves is that long, so every walk of a later PickDirection starts at the tile
    // nearest a point steps x (steps + 1) from the centre (0.71 off it at most) and moves away
    // from the centre along a row or a column. A start tile nearer than the walks whose square
    // the circle of PickStart misses is met by no later try. The margins cover the lengths' error
    // from the rotations' cosine table (a few parts in 10000) and the float sums.
    const GE2DPoint& centre = mCenters[mCurrent];
    const double cx = static_cast<double>(centre.x);
    const double cy = static_cast<double>(centre.y);
    const double steps = static_cast<double>(mSteps[mCurrent]);
    const double ring = steps + 1.0;
    // With steps 5 the ring is 6, walks is 28.97, low 5.984 and high 6.016. A start tile 30 away
    // may be met by a walk; one 12 away is beyond the ring and nearer than the walks, so it does
    // not count.
    const double walks = steps * ring * 0.999 - 1.0;
    const double low = ring * 0.999 - 0.01;
    const double high = ring * 1.001 + 0.01;
    for (size_t y = 0; y < mStartRows.size(); ++y) {
        const double top = static_cast<double>(y) - cy;
        const double bottom = top + 1.0;
        // Distance from the centre to the nearest edge of the tile's row, or 0 when the centre
        // lies within that row.
        const double nearY = top > 0.0 ? top : (bottom < 0.0 ? -bottom : 0.0);
        const double farY = std::max(std::fabs(top), std::fabs(bottom));
        for (const int64_t x : mStartRows[y]) {
            const double left = static_cast<double>(x) - cx;
            const double right = left + 1.0;
            const double nearX = left > 0.0 ? left : (right < 0.0 ? -right : 0.0);
            const double farX = std::max(std::fabs(left), std::fabs(right));
            const double dx = static_cast<double>(x) - cx;
            const double dy = static_cast<double>(y) - cy;
            const double d = dx * dx + dy * dy;
            // With steps 0 the walks begin at the centre itself, so walks is negative and any
            // start tile counts as reachable.
            if (walks <= 0.0 || d >= walks * walks)
                return true;
            // The tile's square [x, x + 1) x [y, y + 1) meets the ring of PickStart's points.
            if (nearX * nearX + nearY * nearY <= high * high &&
                farX * farX + farY * farY >= low * low)
                return true;
        }
    }
    return false;
}

// Leaves the generator in the state it would have after that many single draws, in time that grows
// with the bits of the count when the modulus allows it.
void VHClumps::SkipDraws(URandom& random, uint64_t draws)
{
    if (draws == 0)
        return;
    const uint32_t modulus = random.mModulus;
    // A modulus of 0 stands for the full 32 bits and a power of two divides 2^32, so both can
    // jump. Any other modulus is reduced between steps with effect on the result and has to be
    // stepped.
    if (modulus != 0 && (modulus & (modulus - 1)) != 0) {
        for (; draws > 0; --draws)
            random.NextInSeries();
        return;
    }
    // A step is x -> a x + c modulo 2^32, then modulo the modulus; with a modulus that divides
    // 2^32 the reductions between steps change nothing, so n steps are one such map, built from
    // the maps of 1, 2, 4, ... steps by the bits of n.
    uint32_t a = 1;
    uint32_t c = 0;
    uint32_t stepA = random.mMultiplier;
    uint32_t stepC = random.mIncrement;
    for (; draws > 0; draws >>= 1) {
        if ((draws & 1u) != 0) {
            a = stepA * a;
            c = stepA * c + stepC;
        }
        // Doubles the step map. The increment must be updated first because it needs the old
        // multiplier: for 3x + 1 two steps are 9x + 4, that is 3 x 1 + 1 = 4 and 3 x 3 = 9.
        stepC = stepA * stepC + stepC;
        stepA = stepA * stepA;
    }
    random.mState = a * random.mState + c;
    if (modulus != 0)
        random.mState %= modulus;
}

// Takes the draws of a PickStart in which each try fails. Only the last angle is turned into a
// direction, as the earlier ones would have been overwritten.
void VHClumps::SkipStartAngles(int64_t tries, float length)
{
    float angle = 0.0f;
    for (int64_t attempt = 0; attempt < tries; ++attempt)
        angle = KVRRandomAngle(mRandom);
    if (tries > 0)
        mDirection = KVRRotateLength(length, angle);
}

// Uses the memo when one is active and the tile lies within it; otherwise it tests directly. The
// memo is laid out by x, so with 100 columns tile (3, 7) is entry 307.
bool VHClumps::IsStartTile(int64_t x, int64_t y)
{
    // A valid tile is always set in the map mask, so the memo spans the mask's extent.
    const size_t columns = mMapMask.empty() ? 0 : mMapMask[0].size();
    if (mStartMemo.empty() || !KVRInside(x, mMapMask.size()) || !KVRInside(y, columns))
        return IsValidLocation(x, y) && HasFreeNeighbor(x, y);
    uint8_t& known = mStartMemo[static_cast<size_t>(x) * columns + static_cast<size_t>(y)];
    if (known == 0)
        known = IsValidLocation(x, y) && HasFreeNeighbor(x, y) ? 1 : 2;
    return known == 1;
}

// Lists the start tiles twice, by row with their x and by column with their y, so a walk in either
// direction reads one list. It tests the whole mask, so it is meant for location tests that draw
// no random numbers. Setting mStartLines switches WalkToStart to the lists.
bool VHClumps::IsAnyStartLeft()
{
    const size_t columns = mMapMask.empty() ? 0 : mMapMask[0].size();
    mStartRows.assign(columns, {});
    mStartColumns.assign(mMapMask.size(), {});
    bool any = false;
    for (size_t x = 0; x < mMapMask.size(); ++x) {
        for (size_t y = 0; y < columns; ++y) {
            if (mMapMask[x][y] != 0 &&
                IsStartTile(static_cast<int64_t>(x), static_cast<int64_t>(y))) {
                mStartRows[y].push_back(static_cast<int64_t>(x));
                mStartColumns[x].push_back(static_cast<int64_t>(y));
                any = true;
            }
        }
    }
    mStartLines = true;
    return any;
}

// Places the first tile of the clump mCurrent names. A refused point changes nothing here: the old
// frontier is cleared only after the test, so that growth then starts from this clump's tiles
// alone.
bool VHClumps::AddLocation(const GE2DPoint& point)
{
    const int64_t x = KVRFloor(point.x);
    const int64_t y = KVRFloor(point.y);
    if (!IsValidLocation(x, y))
        return false;
    ClearFrontier();
    mCenters[mCurrent] = point;
    Claim(x, y, true);
    return true;
}

// When mark is set, the cell must be written before the frontier work, since the neighbours decide
// from the grid whether they still have a free tile. With mark false mGrid stays as it is, as for
// land clumps, which record the claim in mLandGrid.
void VHClumps::Claim(int64_t x, int64_t y, bool mark)
{
    if (mark)
        Cell<uint8_t>(mGrid, x, y, 1);
    mClaimed.emplace_back(static_cast<float>(x), static_cast<float>(y));
    ++mSizes[mCurrent];
    if (HasFreeNeighbor(x, y))
        mFrontier.emplace_back(static_cast<long>(x), static_cast<long>(y));
    UpdateFrontier(x, y);
}

void VHClumps::Claim(const GE2DPoint& point, bool mark)
{
    Claim(KVRFloor(point.x), KVRFloor(point.y), mark);
}

// Returns 0 when a tile was claimed, 1 when the chosen frontier tile had no valid neighbour and
// was dropped, and 2 when the frontier is empty. A result of 1 is no failure: the caller can
// simply call again.
int VHClumps::Grow()
{
    if (mFrontier.empty())
        return 2;
    const int64_t i = KVRRandomIndex(mGrowRandom, mFrontier.size());
    int64_t d = VHRMRound(static_cast<float>(mGrowRandom.Generate() * 4.0));
    // Rounding can give 4, which is no direction: a draw of 0.9 makes 3.6, rounds to 4 and becomes
    // 3.
    d = d == 4 ? 3 : d;
    // A copy, because Claim adds to and rebuilds the frontier, which would leave a reference
    // dangling.
    const U2DPoint<long> tile = mFrontier[static_cast<size_t>(i)];
    // Tries all four directions from the drawn one on, so 2 is followed by 3, 0 and 1.
    for (int64_t k = 0; k < 4; ++k) {
        const int64_t direction = (d + k) % 4;
        const int64_t x = tile.mX + kGrowX[direction];
        const int64_t y = tile.mY + kGrowY[direction];
        if (IsValidLocation(x, y)) {
            Claim(x, y, true);
            return 0;
        }
    }
    mFrontier.erase(mFrontier.begin() + static_cast<std::ptrdiff_t>(i));
    return 1;
}

// Hands the missing tiles of a stuck clump to a new one at the end of the run. With target 50 and
// size 30 the new clump gets target 20 and the old target drops to 30, so the sum stays the same.
// The size must be below the target, or the unsigned difference wraps.
void VHClumps::AddClump()
{
    const uint64_t shortfall = mTargets[mCurrent] - mSizes[mCurrent];
    const uint64_t step = mSteps[mCurrent];
    ++mCount;
    mCenters.emplace_back();
    mSizes.push_back(0);
    mTargets.push_back(shortfall);
    mSteps.push_back(step);
    mTargets[mCurrent] = mSizes[mCurrent];
}

uint64_t VHClumps::GetTotalSize() const
{
    uint64_t total = 0;
    for (const uint64_t size : mSizes)
        total += size;
    return total;
}

// Runs all clumps at once, with the first centre set by Begin. A clump that cannot be placed, or a
// failed search for the next start, ends the whole run.
void VHClumps::Generate()
{
    const int64_t tries = mRecord.mMaxLoopCount;
    for (mCurrent = 0; mCurrent < mCount; ++mCurrent) {
        if (!AddLocation(mCenters[mCurrent]))
            break;
        if (mGrowthLimit != 0) {
            uint64_t calls = 0;
            for (;;) {
                // Grow runs before the target is checked, so a clump whose first tile already
                // meets its target still gets one call.
                Grow();
                ++calls;
                // Growth is walled in: the remainder moves to a new clump. When the call limit
                // ends the loop instead, the shortfall is dropped.
                if (mFrontier.empty() && mSizes[mCurrent] < mTargets[mCurrent]) {
                    AddClump();
                    break;
                }
                if (!(calls < mGrowthLimit && mSizes[mCurrent] < mTargets[mCurrent]))
                    break;
            }
        }
        // Reads mCount again, since AddClump may just have raised it and given the last clump a
        // successor.
        if (mCurrent + 1 < mCount) {
            if (tries == 0 || !FindNextStart())
                break;
        }
    }
    mCurrent = mCount;
}

// Does one piece of the run per call: places a clump, claims one growth tile, or moves on. It
// returns false only when the run was already over; the call that ends it still returns true.
bool VHClumps::Step()
{
    if (mCurrent >= mCount)
        return false;
    const uint64_t size = mSizes[mCurrent];
    // Size 0 marks a clump that has a centre but no tile yet.
    if (size == 0) {
        if (!AddLocation(mCenters[mCurrent]))
            mCurrent = mCount;
        return true;
    }
    if (size >= mTargets[mCurrent]) {
        const int64_t tries = mRecord.mMaxLoopCount;
        if (mCurrent + 1 >= mCount || tries == 0) {
            mCurrent = mCount;
            return true;
        }
        if (FindNextStart()) {
            ++mCurrent;
            mSizes[mCurrent] = 0;
            return true;
        }
        mCurrent = mCount;
        return true;
    }
    // AddClump lowers this clump's target to its size, so the next call finds it complete and
    // searches a start for the following one.
    if (mFrontier.empty()) {
        AddClump();
        return true;
    }
    // Here the limit bounds the Grow calls spent on one tile, not on a whole clump as in Generate.
    const int64_t limit = mRecord.mMaxIterationsClumpGrowth;
    if (limit <= 0) {
        mCurrent = mCount;
        return true;
    }
    for (int64_t call = 0; call < limit; ++call) {
        const int result = Grow();
        if (result == 0)
            return true;
        if (result == 2)
            break;
    }
    // Reached when the limit is used up or the frontier ran empty during these calls; either one
    // ends the run.
    mCurrent = mCount;
    return true;
}

VHFlatClumps::VHFlatClumps(VHRandomMap& map, std::vector<uint64_t>& steps, uint64_t count,
                           float chaos, uint64_t target, int64_t owner, bool neutral)
    : VHClumps(map, map.mData.mFlatGrid, chaos, count, target, owner, steps), mNeutral(neutral)
{}

// The base test goes first, so the land grid is asked only about free tiles inside the map.
bool VHFlatClumps::IsValidLocation(int64_t x, int64_t y)
{
    return VHClumps::IsValidLocation(x, y) &&
           IsTileOfType(mRecord.mData.mLandGrid, x, y, mOwner, mNeutral);
}

namespace {

// The first clump of a player area also claims every free in-map tile of the start area.
void ClaimStartArea(VHClumps& clumps, const GE2DPoint& point)
{
    const VHRandomMapData& data = clumps.mRecord.mData;
    // Tiles beyond the grid are in no map: the rectangle is cut to the grid.
    const int64_t last = static_cast<int64_t>(data.mInMapGrid.size()) - 1;
    const auto from = [](int64_t v) { return v < 0 ? 0 : v; };
    const auto to = [last](int64_t v) { return v > last ? last : v; };
    const int64_t x0 = from(KVRFloor(point.x + data.mFeatureMinX));
    // The upper bound is inclusive and one tile wider: from 50.5 with a maximum offset of 4, floor
    // gives 54 and the loop runs to 55.
    const int64_t x1 = to(KVRFloor(point.x + data.mFeatureMaxX) + 1);
    const int64_t y0 = from(KVRFloor(point.y + data.mFeatureMinY));
    const int64_t y1 = to(KVRFloor(point.y + data.mFeatureMaxY) + 1);
    for (int64_t x = x0; x <= x1; ++x) {
        for (int64_t y = y0; y <= y1; ++y) {
            if (KVRIsCellSet(data.mInMapGrid, x, y) && clumps.IsFree(x, y))
                clumps.Claim(x, y, true);
        }
    }
}

} // namespace

// The start area must follow the base call, which clears the frontier and would otherwise lose the
// area's edge tiles. The area can fill the target before any growth.
bool VHFlatClumps::AddLocation(const GE2DPoint& point)
{
    const bool added = VHClumps::AddLocation(point);
    if (added && mCurrent == 0 && !mNeutral)
        ClaimStartArea(*this, point);
    return added;
}

// The owner indexes both mPlayers and mClumpCircles, so it must be a valid area number. The circle
// list gets one entry per clump, which AddClump keeps up.
VHLandClumps::VHLandClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, std::vector<uint64_t>& steps,
                           uint64_t count, float chaos, uint64_t target, int64_t owner,
                           bool neutral)
    : VHClumps(map, grid, chaos, count, target, owner, steps), mLandGrid(map.mData.mLandGrid),
      mAreaNumber(static_cast<int64_t>(map.mData.mPlayers[static_cast<size_t>(owner)].mArea)),
      mNeutral(neutral)
{
    map.mData.mClumpCircles[static_cast<size_t>(owner)].resize(count);
}

// Reads only the owner bits of the land grid, so land of any area blocks a tile while its other
// bits do not.
bool VHLandClumps::IsFree(int64_t x, int64_t y) const
{
    return IsInMap(x, y) &&
           (mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] & kVHRMOwnerMask) == 0;
}

bool VHLandClumps::IsClaimed(int64_t x, int64_t y) const
{
    return IsInMap(x, y) &&
           (mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] & kVHRMOwnerMask) != 0;
}

// The checks form a chain in which the first matching case decides. Only the last one draws from
// mRandom, which also supplies the start angles, so reordering the cases would shift the random
// sequence.
bool VHLandClumps::IsValidLand(int64_t x, int64_t y)
{
    if (!VHClumps::IsValidLocation(x, y))
        return false;
    const VHRandomMap& map = mRecord;
    const GE2DPoint tile(static_cast<float>(x), static_cast<float>(y));
    // Special areas stay within a disc around the current clump's centre: a size of 20 allows 16
    // tiles.
    if (map.mData.mPlayers[static_cast<size_t>(mOwner)].mSpecial != 0)
        return std::sqrt(KVRDistanceSquared(mCenters[mCurrent], tile)) <=
               0.8f * static_cast<float>(map.mSpecialAreaSize);
    if (map.mWaterBorder < 1)
        return true;
    // A disc around the ring's centre replaces the border test here: a half size of 100 and a
    // border of 8 give (100 - 8) x 0.75 = 69.
    if (map.mSpecialMap == 1 && (map.mMapCharacteristics & 0x18) != 0)
        return std::sqrt(KVRDistanceSquared(map.mPlayerRing.mCenter, tile)) <=
               (map.mMapHalfSize - static_cast<float>(map.mWaterBorder)) * 0.75f;
    // Varies the border between three quarters and the full width: with a border of 8, a draw of
    // 0.5 gives 7. The same tile can therefore pass once and fail later.
    const double u = mRandom.Generate();
    const int64_t e =
        VHRMRound(static_cast<float>((u * 0.25 + 0.75) * static_cast<double>(map.mWaterBorder)));
    return !IsSquareOpen(map.mData.mInMapGrid, x, y, e);
}

bool VHLandClumps::IsValidLocation(int64_t x, int64_t y)
{
    return IsValidLand(x, y);
}

// Keeps FindNextStart from remembering answers or skipping attempts, as a repeated test may take
// another number and answer differently.
bool VHLandClumps::DrawsInLocationTest() const
{
    return true;
}

void VHLandClumps::Claim(int64_t x, int64_t y, bool)
{
    VHClumps::Claim(x, y, false);
    const VHRMPlayer& area = mRecord.mData.mPlayers[static_cast<size_t>(mOwner)];
    // Area 3 is written as 4 for a player and as 1027 for a neutral area. The added 1 keeps player
    // area 0 from writing 0, which would read as free land.
    uint64_t code = static_cast<uint64_t>(mAreaNumber) + (mNeutral ? 1024 : 1);
    if (mNeutral && area.mSpecial != 0)
        code |= kVHRMSpecialTile;
    mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] = code;
    VHRMCircle& circle =
        mRecord.mData.mClumpCircles[static_cast<size_t>(mOwner)][static_cast<size_t>(mCurrent)];
    const float d = std::sqrt(KVRDistanceSquared(
        circle.mCenter, GE2DPoint(static_cast<float>(x), static_cast<float>(y))));
    // The circle keeps its centre and widens to the farthest tile claimed since it was set; the
    // spacing tests of other areas measure against it.
    if (d > circle.mRadius)
        circle.mRadius = d;
}

bool VHLandClumps::AddLocation(const GE2DPoint& point)
{
    const bool added = VHClumps::AddLocation(point);
    if (added && mCurrent == 0 && !mNeutral)
        ClaimStartArea(*this, point);
    // Written after the claims, so the circle starts at radius 0 and widens only with later
    // growth. It is set even when the point was refused.
    mRecord.mData.mClumpCircles[static_cast<size_t>(mOwner)][static_cast<size_t>(mCurrent)] = {
        point, 0.0f};
    return added;
}

// Claim and AddLocation index the circles by mCurrent, so each added clump needs a circle of its
// own.
void VHLandClumps::AddClump()
{
    VHClumps::AddClump();
    mRecord.mData.mClumpCircles[static_cast<size_t>(mOwner)].emplace_back();
}

// Compares squares to avoid a root: radius 10 and margin 5 reach 15, and a point exactly 15 away
// still counts as near.
bool VHLandClumps::IsNearOtherClumps(const GE2DPoint& point, float margin) const
{
    const std::vector<std::vector<VHRMCircle>>& circles = mRecord.mData.mClumpCircles;
    for (size_t area = 0; area < circles.size(); ++area) {
        if (static_cast<int64_t>(area) == mOwner)
            continue;
        for (const VHRMCircle& circle : circles[area]) {
            const float reach = circle.mRadius + margin;
            if (KVRDistanceSquared(point, circle.mCenter) <= reach * reach)
                return true;
        }
    }
    return false;
}

VHIslandClumps::VHIslandClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid,
                               std::vector<uint64_t>& steps, uint64_t count, float chaos,
                               uint64_t target, int64_t owner, bool neutral)
    : VHLandClumps(map, grid, steps, count, chaos, target, owner, neutral),
      mIslandSpacing(map.mRiverWidth)
{}

// The spacing test draws from mGrowRandom, so it runs only for tiles that passed the land test.
bool VHIslandClumps::IsValidLocation(int64_t x, int64_t y)
{
    return IsValidLand(x, y) && !IsNearOther(x, y);
}

bool VHIslandClumps::IsNearOther(int64_t x, int64_t y)
{
    const int64_t s = mIslandSpacing;
    // The gap varies between three quarters of the spacing and all of it. For a spacing of 20, low
    // is 15 and a draw of 0.95 gives 20.7, which rounds to 21 and is folded back to 20. For a
    // spacing of 0 the sum is 1, which folds to 0.
    const int64_t low = s > 1 ? 3 * s / 4 : 1;
    const double u = mGrowRandom.Generate();
    int64_t margin = VHRMRound(
        static_cast<float>(u * static_cast<double>(s - low + 1) + static_cast<double>(low)));
    margin = margin == s + 1 ? s : margin;
    const VHRandomMapData& data = mRecord.mData;
    const int64_t team = data.mPlayers[static_cast<size_t>(mOwner)].mTeam;
    const GE2DPoint tile(static_cast<float>(x), static_cast<float>(y));
    for (size_t area = 0; area < data.mClumpCircles.size(); ++area) {
        // With team growth, all areas of the owner's team may touch, its own included; without it,
        // only the owner's own clumps are exempt.
        if (mRecord.mTeamGrowth != 0 ? data.mPlayers[area].mTeam == team
                                     : static_cast<int64_t>(area) == mOwner)
            continue;
        for (const VHRMCircle& circle : data.mClumpCircles[area]) {
            const float reach = circle.mRadius + static_cast<float>(margin);
            if (KVRDistanceSquared(tile, circle.mCenter) <= reach * reach)
                return true;
        }
    }
    return false;
}

// Collects the starts of the non-neutral areas, around which no tree may stand. One forest is
// drawn for the whole run, unless characteristic 4 is set or none is available; mForest then stays
// -1 and ClaimBody chooses by tile. The draw is made only in the first case.
VHTreeClumps::VHTreeClumps(VHRandomMap& map, VHRMGrid<uint8_t>& grid, float chaos, uint64_t count,
                           uint64_t target, std::vector<uint64_t>& steps, int64_t owner, bool)
    : VHClumps(map, grid, chaos, count, target, owner, steps), mObjects(map.mData.mObjects),
      mFreeRadiusSquared(map.mForestFreeRadius * map.mForestFreeRadius), mForest(-1)
{
    for (const VHRMPlayer& area : map.mData.mPlayers) {
        if (area.mNeutral == 0)
            mStarts.push_back(area.mStart);
    }
    const std::vector<int64_t>& forests = map.mData.mAvailableForests;
    if (!KVRHasCharacteristic(map, 4) && !forests.empty())
        mForest = forests[static_cast<size_t>(KVRRandomIndex(map.mData.mRandom2, forests.size()))];
}

// Does not consult mGrid: CanPlaceResource has the last word. The radius test is strict, so with
// radius 10 a tile 6 and 8 away from a start, exactly on the circle, passes.
bool VHTreeClumps::IsValidLocation(int64_t x, int64_t y)
{
    if (!KVRIsCellSet(mMapMask, x, y))
        return false;
    const GE2DPoint tile(static_cast<float>(x), static_cast<float>(y));
    for (const GE2DPoint& start : mStarts) {
        if (KVRDistanceSquared(tile, start) < mFreeRadiusSquared)
            return false;
    }
    return CanPlaceResource(mRecord, kVHRMTree, x, y);
}

// Fetches the function on each call, so a replacement takes effect for growth and first tiles
// alike.
void VHTreeClumps::Claim(int64_t x, int64_t y, bool mark)
{
    sTreeClaim->Get<TreeClaimFunction>()(this, x, y, mark);
}

void VHTreeClumps::ClaimBody(int64_t x, int64_t y, bool mark)
{
    // A run without a forest of its own (forests tied to land) takes the tile's forest; a tile
    // naming no available forest gets no tree.
    int64_t forest = mForest;
    if (forest < 0) {
        const std::vector<int64_t>& forests = mRecord.mData.mAvailableForests;
        const int64_t index = KVRTileForestIndex(mRecord, x, y);
        forest = KVRInside(index, forests.size()) ? forests[static_cast<size_t>(index)] : -1;
    }
    if (forest >= 0)
        mObjects.push_back({static_cast<float>(x), static_cast<float>(y), kVHRMTree, forest});
    // The tile counts towards the clump even when no tree was placed. The base class is named
    // explicitly, as a plain Claim would go through the override again and recurse.
    VHClumps::Claim(x, y, mark);
}

// The centres meant here are the players' starts, not the clump centres. It is the distance rule
// of IsValidLocation for a point that need not be a tile.
bool VHTreeClumps::IsFarFromCenters(const GE2DPoint& point) const
{
    for (const GE2DPoint& start : mStarts) {
        if (KVRDistanceSquared(point, start) < mFreeRadiusSquared)
            return false;
    }
    return true;
}
