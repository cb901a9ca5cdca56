/*
 * Hands out per-frame records from block pools and takes them all back at once in Recycle, which
 * also enlarges a pool that ran full. Units and objects take their fill orders from one shared
 * counter, so the order holds across both kinds. The free functions after the pools work from
 * their arguments alone, so equal inputs give equal results.
 */
#include "VHRenderLists.h"

#include <cmath>

VHRenderLists VHRenderLists::sInstance;

namespace {

constexpr uint64_t kMusicDecisionInterval = 250;
constexpr float kNoCombat = 0.0001f;

template <class T>
uint64_t Capacity(const std::vector<std::vector<T>>& pool)
{
    uint64_t count = 0;
    for (const std::vector<T>& block : pool)
        count += block.size();
    return count;
}

// The record at an index of the pool's blocks.
template <class T>
T* At(std::vector<std::vector<T>>& pool, uint64_t index)
{
    // Each block passed takes its size off the index: with blocks of 512 and 512, index 600
    // becomes 88 in the second. An index past the last block ends in null, which is how NewUnit
    // and NewObject notice a full pool.
    for (std::vector<T>& block : pool) {
        if (index < block.size())
            return &block[index];
        index -= block.size();
    }
    return nullptr;
}

// A record as it goes back to its pool: its lists emptied (their storage kept) and its media let
// go of.
void ResetUnitRecord(VHRenderUnit& record)
{
    // One health entry always remains, with its old value. Scalars, colours and the label are not
    // reset either, so a fill must write every field that is read later.
    record.mHealthFractions.resize(1);
    record.mTurretYaws.clear();
    record.mTurretModels.clear();
    record.mOrbitalYaws.clear();
    record.mOrbitalModels.clear();
    record.mWheelPitches.clear();
    record.mWheelModels.clear();
    record.mGraphicObject = nullptr;
    record.mAttachedGraphicObject = nullptr;
}

template <class T>
void Grow(std::vector<std::vector<T>>& pool)
{
    // The new block equals all the earlier ones together: 512 grows to 1024, then to 2048. If the
    // outer vector reallocates, it moves the inner vectors without moving their records.
    pool.emplace_back(Capacity(pool));
}

} // namespace

VHRenderLists::VHRenderLists()
{
    mUnitPool.emplace_back(kVHRenderUnitPool);
    mObjectPool.emplace_back(kVHRenderObjectPool);
}

uint64_t VHRenderLists::UnitCapacity() const
{
    return Capacity(mUnitPool);
}

uint64_t VHRenderLists::ObjectCapacity() const
{
    return Capacity(mObjectPool);
}

VHRenderUnit* VHRenderLists::NewUnit()
{
    VHRenderUnit* record = nullptr;
    if (!mFreeUnits.empty()) {
        record = mFreeUnits.back();
        mFreeUnits.pop_back();
        // A record from the free list has not been through Recycle since its last use, so it is
        // reset here.
        ResetUnitRecord(*record);
    } else {
        record = At(mUnitPool, mUsedUnits);
        if (record != nullptr)
            ++mUsedUnits;
    }
    if (record != nullptr) {
        record->mFillOrder = mFillOrder;
        mFillOrder += kVHRenderOrderStep;
    }
    return record;
}

VHRenderShadow* VHRenderLists::NewObject()
{
    VHRenderShadow* record = nullptr;
    if (!mFreeObjects.empty()) {
        record = mFreeObjects.back();
        mFreeObjects.pop_back();
        record->mGraphicObject = nullptr;
    } else {
        record = At(mObjectPool, mUsedObjects);
        if (record != nullptr)
            ++mUsedObjects;
    }
    if (record != nullptr) {
        record->mFillOrder = mFillOrder;
        mFillOrder += kVHRenderOrderStep;
    }
    return record;
}

void VHRenderLists::GrowFullPools(const bool units, const bool objects)
{
    // Recycle counts once itself and once more through this call, so compare the counter for
    // change, not as a number of frames.
    ++mRecycles;
    if (units)
        Grow(mUnitPool);
    if (objects)
        Grow(mObjectPool);
}

void VHRenderLists::Recycle()
{
    ++mRecycles;
    // Reusing a freed record does not raise mUsedUnits, so this range covers every record handed
    // out, and the free lists can simply be emptied.
    for (uint64_t i = 0; i < mUsedUnits; ++i)
        ResetUnitRecord(*At(mUnitPool, i));
    mFreeUnits.clear();
    mFreeObjects.clear();
    for (uint64_t i = 0; i < mUsedObjects; ++i)
        At(mObjectPool, i)->mGraphicObject = nullptr;
    for (VHRenderList<VHRenderUnit>* list :
         {&mOpaqueUnits, &mTranslucentUnits, &mUnitShadows, &mShadowCasterUnits})
        list->Clear();
    for (VHRenderList<VHRenderShadow>* list :
         {&mOpaqueObjects, &mTranslucentObjects, &mObjectShadows, &mShadowCasterObjects})
        list->Clear();
    mUnitsWithBars.clear();
    mObjectsWithBars.clear();
    mHoveredUnit = nullptr;
    mHoveredObject = nullptr;
    // Taken before the counts return to zero. Using exactly the last record already counts as
    // full, even if no request was refused.
    const bool unitsFull = mUsedUnits >= UnitCapacity();
    const bool objectsFull = mUsedObjects >= ObjectCapacity();
    mUsedUnits = 0;
    mUsedObjects = 0;
    GrowFullPools(unitsFull, objectsFull);
}

unsigned long VHChooseMusicIntensity(const float combat, const unsigned long units,
                                     const unsigned long current)
{
    // No counted units gives 0, which leads to intensity 1. The thresholds depend on the current
    // level: 6 fighting of 10 is 0.6, which takes level 1 straight to 3 but leaves level 2 at 2.
    // Level 3 holds until the fighting stops.
    const float w = units > 0 ? combat / static_cast<float>(units) : 0.0f;
    const bool none = std::fabs(w) <= kNoCombat;
    if (current < 2)
        return none ? 1 : (w < 0.5f ? 2 : 3);
    if (current == 2)
        return none ? 1 : (w >= 0.65f ? 3 : 2);
    if (current == 3)
        return none ? 1 : 3;
    return 1;
}

bool VHMusicDecisionDue(const uint64_t now, uint64_t& last)
{
    // The subtraction is unsigned, so a clock that went backwards wraps to a huge difference and a
    // decision falls due at once.
    if (now - last < kMusicDecisionInterval)
        return false;
    last = now;
    return true;
}

GEColor VHPathMarkerColor(const uint32_t waypoint)
{
    // Every channel cycles through 0 to 1 in fifths; the two later channels lead the first one by
    // one and two steps of the same cycle of six, so none leaves [0, 1].
    const uint32_t n = waypoint & 0xFFFFFFu;
    const float first = static_cast<float>(n % 6) / 5.0f;
    const float second = static_cast<float>((n + 1) % 6) / 5.0f;
    const float third = static_cast<float>((n + 2) % 6) / 5.0f;
    // The order of the channels also varies, giving six colours that repeat. Waypoint 4 has steps
    // 0.8, 1 and 0, and case 1 makes them (1, 0.8, 0).
    switch (n % 3) {
    case 0: return GEColor{first, second, third};
    case 1: return GEColor{second, first, third};
    default: return GEColor{third, second, first};
    }
}

void VHTreePosition(const long tileX, const long tileY, const long footprint, const uint64_t id,
                    float& x, float& y)
{
    const float f = static_cast<float>(footprint);
    // The cast to a signed type comes before the subtraction, as 0 - 1 would wrap in uint64_t. For
    // id 5, tile (10, 20) and footprint 2, the jitters are 0.125 and 0, giving (11.25, 21).
    const float jitterX = static_cast<float>(static_cast<long>(id % 3) - 1) * 0.125f;
    const float jitterY = static_cast<float>(static_cast<long>((id / 3) % 3) - 1) * 0.125f;
    x = static_cast<float>(tileX) + f / 2.0f + f * jitterX;
    y = static_cast<float>(tileY) + f / 2.0f + f * jitterY;
}

float VHTreeScale(const float classScale, const uint64_t id)
{
    // The id picks one of eleven sizes, from the class scale itself up to 1.25 times it.
    return classScale * (1.0f + static_cast<float>(id % 11) * 0.025f);
}

float VHCloakedOpacity(const float level)
{
    // Levels up to 0.6 give 0, level 0.8 gives 0.3, and from level 1 on the result stays at 0.6.
    const float opacity = (level - 0.6f) / kCloakedOpacityRange * 0.6f;
    return std::min(0.6f, std::max(0.0f, opacity));
}
