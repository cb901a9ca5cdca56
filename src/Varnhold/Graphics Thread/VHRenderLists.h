// The per-frame render records of the units and tree-like objects and the lists, keyed by
// texture, that the terrain, ground-shadow and units layers draw from, with the record pools that
// only grow and the rules of the fill that depend on nothing but their inputs: the music intensity
// of the fighting on screen, a path marker's colour, a tree's jittered place and scale, and the
// opacity of a cloaked enemy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "GEGeometry.h"
#include "UWideString.h"

class GEModel;
class GETexture;
class VHMedia;
class VHUnit;

// A list of (texture, record) pairs; the first read after an addition stable-sorts the pairs by
// texture, so one texture's records are drawn together and keep their fill order.
template <class T>
class VHRenderList
{
public:
    typedef std::pair<GETexture*, T*> Entry;

    void Add(GETexture* texture, T* record)
    {
        mEntries.emplace_back(texture, record);
        mSorted = false;
    }
    void Clear()
    {
        mEntries.clear();
        mSorted = true;
    }
    const std::vector<Entry>& Get()
    {
        if (!mSorted) {
            std::stable_sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
                return std::less<GETexture*>()(a.first, b.first);
            });
            mSorted = true;
        }
        return mEntries;
    }
    size_t Size() const { return mEntries.size(); }
    bool IsSorted() const { return mSorted; }
    // For entries sorted by texture and then by their records' keys (as a fill in the keys' order
    // makes them): drops those whose keys fall in any of the ranges [first, last) (sorted and
    // apart), telling `dropped` of each, and keeps the others' order. Reads the keys of the
    // records at the ranges' edges only.
    template <class Key, class Dropped>
    void RemoveKeyRanges(const std::vector<std::pair<uint64_t, uint64_t>>& ranges, Key key,
                         Dropped dropped)
    {
        const auto begin = mEntries.begin();
        const size_t count = mEntries.size();
        size_t out = 0;
        const auto keep = [&](const size_t from, const size_t to) {
            if (out != from)
                std::copy(begin + static_cast<std::ptrdiff_t>(from),
                          begin + static_cast<std::ptrdiff_t>(to),
                          begin + static_cast<std::ptrdiff_t>(out));
            out += to - from;
        };
        for (size_t run = 0; run < count;) {
            GETexture* const texture = mEntries[run].first;
            const size_t end = static_cast<size_t>(
                std::partition_point(begin + static_cast<std::ptrdiff_t>(run), mEntries.end(),
                                     [texture](const Entry& e) {
                                         return !std::less<GETexture*>()(texture, e.first);
                                     }) -
                begin);
            size_t at = run;
            for (const auto& range : ranges) {
                const size_t first = Gallop(at, end, [&](const Entry& e) {
                    return key(e.second) < range.first;
                });
                const size_t last = Gallop(first, end, [&](const Entry& e) {
                    return key(e.second) < range.second;
                });
                keep(at, first);
                for (size_t i = first; i < last; ++i)
                    dropped(mEntries[i].second);
                at = last;
                if (at == end)
                    break;
            }
            keep(at, end);
            run = end;
        }
        mEntries.resize(out);
    }
    // The entries before `kept` sorted by texture and then by their records' keys, and more added
    // after them: the added ones are sorted so and merged in, each found its place by a binary
    // search. The keys are unique; nothing is allocated once the scratch list has grown.
    template <class Key>
    void MergeAdded(const size_t kept, Key key)
    {
        const auto before = [&key](const Entry& a, const Entry& b) {
            if (a.first != b.first)
                return std::less<GETexture*>()(a.first, b.first);
            return key(a.second) < key(b.second);
        };
        const auto begin = mEntries.begin();
        std::sort(begin + static_cast<std::ptrdiff_t>(kept), mEntries.end(), before);
        mScratch.clear();
        size_t at = 0;
        for (size_t i = kept; i < mEntries.size(); ++i) {
            const Entry& added = mEntries[i];
            const size_t place =
                Gallop(at, kept, [&](const Entry& e) { return before(e, added); });
            mScratch.insert(mScratch.end(), begin + static_cast<std::ptrdiff_t>(at),
                            begin + static_cast<std::ptrdiff_t>(place));
            mScratch.push_back(mEntries[i]);
            at = place;
        }
        mScratch.insert(mScratch.end(), begin + static_cast<std::ptrdiff_t>(at),
                        begin + static_cast<std::ptrdiff_t>(kept));
        mEntries.swap(mScratch);
        mSorted = true;
    }

    // For entries sorted by texture and then by their records' keys, of which some records
    // (`moved` tells, asked of every entry) took new keys: the moved entries are taken out, the
    // others closing up in their order, and merged back at their new keys' places (`key` gives
    // every record's key, the moved ones' new), so that the entries are sorted by the new keys at
    // the end. Each moved entry is placed by steps doubling from the last one's place, so only
    // the keys of the moved records and of a few entries near their places are read. The keys are
    // unique; nothing is allocated once the scratch list has grown.
    template <class Moved, class Key>
    void MoveRekeyed(Moved moved, Key key)
    {
        const size_t count = mEntries.size();
        mScratch.clear();
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (moved(mEntries[i].second))
                mScratch.push_back(mEntries[i]);
            else
                mEntries[kept++] = mEntries[i];
        }
        if (mScratch.empty())
            return;
        std::copy(mScratch.begin(), mScratch.end(),
                  mEntries.begin() + static_cast<std::ptrdiff_t>(kept));
        MergeAdded(kept, key);
    }

private:
    // The first place in [from, to) whose entry `below` no longer holds for (it holds for a
    // start of the places only), found by steps doubling from `from`: the places asked for come
    // in order, each near the last, and every entry asked about reads a record.
    template <class Below>
    size_t Gallop(size_t from, const size_t to, Below below) const
    {
        size_t step = 1;
        while (from < to) {
            const size_t probe = from + std::min(step, to - from) - 1;
            if (!below(mEntries[probe]))
                break;
            from = probe + 1;
            step *= 2;
        }
        const size_t last = std::min(from + step, to);
        return static_cast<size_t>(
            std::partition_point(mEntries.begin() + static_cast<std::ptrdiff_t>(from),
                                 mEntries.begin() + static_cast<std::ptrdiff_t>(last), below) -
            mEntries.begin());
    }

    std::vector<Entry> mEntries;
    std::vector<Entry> mScratch;
    bool mSorted = true;
};

constexpr uint64_t kVHRenderDeadOrder = ~uint64_t{0};
constexpr unsigned kVHRenderOrderShift = 32;
// The fill orders of a tile's records lie this far apart, so that a record filed under the tile
// later (a unit that walked onto it) finds a free key between any two of them.
constexpr uint64_t kVHRenderOrderStep = uint64_t{1} << 16;

// One unit's record for one frame.
struct VHRenderUnit
{
    GETransformation mTransformation;
    GEColor mTeamColor{1.0f, 1.0f, 1.0f};
    GEColor mTintColor{1.0f, 1.0f, 1.0f};
    std::vector<float> mHealthFractions = std::vector<float>(1, 0.0f);
    std::vector<float> mTurretYaws;
    std::vector<GEModel*> mTurretModels;
    std::vector<float> mOrbitalYaws;
    std::vector<GEModel*> mOrbitalModels;
    std::vector<float> mWheelPitches;
    std::vector<GEModel*> mWheelModels;
    UWideString mLabel;
    // The record's place in the fill's walk: the walk's tile number above the low 32 bits, the
    // records made before it on the tile below, kVHRenderOrderStep apart (kVHRenderDeadOrder once
    // a kept frame let it go).
    uint64_t mFillOrder = 0;
    const void* mUnitClass = nullptr;
    VHMedia* mGraphicObject = nullptr;
    VHMedia* mAttachedGraphicObject = nullptr;
    float mModelScale = 1.0f;
    float mSelectionSize = 0.0f;
    float mShadowWidth = 0.0f;
    float mShadowLength = 0.0f;
    float mGroundHeight = 0.0f;
    float mOpacity = 1.0f;
    float mProgress = -1.0f;
    float mFramePosition = 0.0f;
    uint32_t mGateValue = 0;
    float mTintAmount = 0.0f;
    int64_t mCategory = 0;
    int64_t mUnitType = 0;
    int64_t mFamily = 0;
    int64_t mStateKind = 0;
    int64_t mModelVariant = 0;
    int64_t mFootprint = 1;
    int64_t mCurrentFrame = 0;
    int64_t mNextFrame = 0;
    int64_t mUnitID = 0;
    int64_t mOwner = 0;
    int64_t mRingCount = 0;
    bool mDimmed = false;
    bool mTinted = false;
    bool mGateSidePart = false;
};

// One tree-like object's record for one frame.
struct VHRenderShadow
{
    GE3DPoint mPosition;
    uint64_t mFillOrder = 0;
    VHMedia* mGraphicObject = nullptr;
    float mModelScale = 1.0f;
    float mSelectionSize = 0.0f;
    float mShadowWidth = 0.0f;
    float mShadowLength = 0.0f;
    float mHealthFraction = 1.0f;
    float mOpacity = 1.0f;
    float mFramePosition = 0.0f;
    int64_t mModelVariant = 0;
    int64_t mCurrentFrame = 0;
    int64_t mNextFrame = 0;
    bool mDimmed = false;
};

// A placement preview's record: the unit record and the ghost's placement data, copied unchanged:
// the footprint's centre tile, its corner heights and tile flags (0: blocked) and whether the
// placement is valid.
constexpr long kVHRenderGhostGrid = 12;
struct VHRenderUnitRecord : VHRenderUnit
{
    int64_t mGhostTileX = 0;
    int64_t mGhostTileY = 0;
    float mGhostHeights[kVHRenderGhostGrid][kVHRenderGhostGrid] = {};
    uint8_t mGhostSquares[kVHRenderGhostGrid][kVHRenderGhostGrid] = {};
    bool mGhostCanPlace = false;
};

// A textured strip on the ground (a range ring): points with their widths, the texture (one
// reference held) and the scroll value of the frame.
struct VHRenderLine
{
    std::vector<std::pair<GE3DPoint, float>> mPoints;
    GETexture* mTexture = nullptr;
    float mScroll = 0.0f;
};

// What filing one unit's record did besides writing the record, so that a kept frame can tell
// whether the unit's record made again files as it did.
struct VHRenderOutcome
{
    GETexture* mTexture = nullptr;
    GETexture* mShadowTexture = nullptr;
    // The record's place among the picker's entries (when registered).
    unsigned long mPickerIndex = 0;
    bool mShadowFiled = false;
    bool mRegistered = false;
    bool mBars = false;
    bool mHovered = false;
    bool mRing = false;
};

// What one fill carries from unit to unit.
struct VHRenderFrameInfo
{
    // When set, the unit's filing is noted in it.
    VHRenderOutcome* mOutcome = nullptr;
    // Set while a kept frame's record is made again in its place: the record is not filed again,
    // its picker entry takes the new placement, and no range ring is drawn.
    bool mPatching = false;
    // The unit under the mouse (one reference held during the fill), or null.
    VHUnit* mHoveredUnit = nullptr;
    // The camera yaw less a quarter turn, to which camera-facing classes turn.
    float mBillboardYaw = 0.0f;
    uint64_t mFrameStamp = 0;
    bool mAmbientUpdate = false;
    // Set while the units outside the view that cast sun shadows into it are filled: they get no
    // bars, labels, picking or ground-shadow entries.
    bool mShadowCasters = false;
    // The units on screen that are fighting, and the complex units counted.
    float mCombatCount = 0.0f;
    unsigned long mComplexUnits = 0;
};

// One tile's entry of the tree cache: the unit and place it was made for, the ground height there,
// and the view sphere and transformation computed for a yaw, reused while they stay valid.
struct VHTreeRecord
{
    const void* mUnit = nullptr;
    long mX = 0;
    long mY = 0;
    float mHeight = 0.0f;
    bool mSphereValid = false;
    float mSphereYaw = 0.0f;
    const GEModel* mSphereModel = nullptr;
    float mSphereScale = 0.0f;
    float mSphereModelRadius = 0.0f;
    GE3DPoint mSphereCentre;
    float mSphereRadius = 0.0f;
    bool mTransformationValid = false;
    float mTransformationYaw = 0.0f;
    GETransformation mTransformation;
    // The tree's jittered place on the tile, for the unit id and footprint it was worked out for.
    bool mPointValid = false;
    uint64_t mPointUnitID = 0;
    long mPointFootprint = 0;
    GE3DPoint mPoint;
    // The tree's drawn scale, for the unit id and class scale it was worked out for.
    bool mScaleValid = false;
    uint64_t mScaleUnitID = 0;
    float mClassScale = 0.0f;
    float mScale = 0.0f;
};

constexpr unsigned long kVHRenderUnitPool = 512;
constexpr unsigned long kVHRenderObjectPool = 1536;

class VHRenderLists
{
public:
    VHRenderLists();

    // A free record of a pool, null when the pool is used up this frame: one a kept frame let go,
    // else the pool's next. It takes the fill order mFillOrder, which then moves on by
    // kVHRenderOrderStep.
    VHRenderUnit* NewUnit();
    VHRenderShadow* NewObject();
    // Empties every list and gives the pools' records back; a pool that was used up doubles.
    void Recycle();
    // Appends as many records again to each named pool as it holds.
    void GrowFullPools(bool units, bool objects);

    VHRenderList<VHRenderUnit> mOpaqueUnits;
    VHRenderList<VHRenderUnit> mTranslucentUnits;
    VHRenderList<VHRenderUnit> mUnitShadows;
    VHRenderList<VHRenderShadow> mOpaqueObjects;
    VHRenderList<VHRenderShadow> mTranslucentObjects;
    VHRenderList<VHRenderShadow> mObjectShadows;
    std::vector<VHRenderUnit*> mUnitsWithBars;
    std::vector<VHRenderShadow*> mObjectsWithBars;
    // The pools hold their records in blocks that never move, so handed-out records stay valid
    // when a pool grows.
    std::vector<std::vector<VHRenderUnit>> mUnitPool;
    std::vector<std::vector<VHRenderShadow>> mObjectPool;
    std::vector<VHRenderUnit*> mFreeUnits;
    std::vector<VHRenderShadow*> mFreeObjects;
    uint64_t mFillOrder = 0;
    VHRenderUnit* mHoveredUnit = nullptr;
    VHRenderShadow* mHoveredObject = nullptr;
    uint64_t mUsedUnits = 0;
    uint64_t mUsedObjects = 0;
    // Counts the recyclings and growths, so that a fill keeping its records can tell whether
    // anything has let them go since.
    uint64_t mRecycles = 0;
    VHRenderList<VHRenderUnit> mShadowCasterUnits;
    VHRenderList<VHRenderShadow> mShadowCasterObjects;
    // The placement previews of the frame, filled under the world's ghost lock.
    std::vector<VHRenderUnitRecord> mGhostRecords;

    uint64_t UnitCapacity() const;
    uint64_t ObjectCapacity() const;

    static VHRenderLists sInstance;
};

// The music intensity (1 to 3) from the combat count and the complex units counted on screen,
// at the manager's current intensity.
unsigned long VHChooseMusicIntensity(float combat, unsigned long units, unsigned long current);
// Decides at most every 250 ms: true (and the time remembered) when a decision is due at `now`.
bool VHMusicDecisionDue(uint64_t now, uint64_t& last);
// The colour of a path marker of waypoint number n (24 bits).
GEColor VHPathMarkerColor(uint32_t n);
// A tree's place on its tile, jittered by its id, and its scale.
void VHTreePosition(long tileX, long tileY, long footprint, uint64_t id, float& x, float& y);
float VHTreeScale(float classScale, uint64_t id);
// The opacity of an enemy's unit at a cloak level, in [0, 0.6].
constexpr float kCloakedOpacityRange = 0.4f;
float VHCloakedOpacity(float level);

// The frame's range-ring lines (drawn by the terrain layer), and the record of the hovered unit
// when it belongs to another player, with the owner's name shown for it.
extern std::vector<VHRenderLine> gU529050;
extern VHRenderUnit* gU529044;
extern UWideString gU529030;
// The ids of the units inside the current drag-selection rectangle.
extern std::vector<unsigned long> gU4E9230;
// Advances by 2 every time at least 34 ms passed; trees sway by it.
extern uint32_t sSwayClock;
// The renderer's own frame counter, and the time of the last music decision.
extern uint64_t sL52908C;
extern uint64_t sU529090;
// The sway blend of a tree of an id at a sway clock, in [0, 1].
float VHTreeSway(uint32_t clock, uint64_t id);
// Scene release: every record goes back with the media it used, the lists and range rings are
// emptied and the unit picker lets its units go.
void VHUnloadRenderLists();
