// The unit picker: which drawn unit is under the mouse and which units lie inside a screen
// rectangle, answered from exactly what the renderer drew in the last frame. The render-list fill
// registers every drawn unit with its model, frame, transformation and scale under the picker's
// lock; every query takes the same (recursive) lock, so it sees one whole frame's registrations.
// Each registration holds a reference on its unit and on the units carrying it until the next
// Reset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "GEPhysicalModel.h"
#include "GEViewport.h"
#include "TSCriticalSection.h"
#include "UPrefetch.h"

class GEModel;
class VHComplexUnit;
class VHPlayer;
class VHUnit;
struct VHUnitRenderState;

struct VHUnitPickerEntry
{
    GETransformation mTransformation;
    GEModel* mModel = nullptr;
    float mScale = 1.0f;
    uint64_t mFrame = 0;
    VHUnit* mUnit = nullptr;
};

// One candidate of a pick: its distance along the pick ray, its priority with and without the
// command rule, the entry it stands for, and whether the fine test hit it or dropped it.
struct VHUnitPickerHit
{
    float mDistance = 0.0f;
    int64_t mPriority = 0;
    int64_t mBasePriority = 0;
    uint64_t mEntry = 0;
    bool mExact = false;
    bool mDropped = false;
    // The unit is hidden behind another (its hidden state, kVHUnitHidden): the hidden-units modes
    // let it win by its priority however far behind the nearer hit it lies.
    bool mHidden = false;
};

// A new order of some of a list's places: the values at some places are taken out, the others
// closing up in their order, and put back each before the value that was at a place named for it
// (the list's size: after the last), those put back before the same place in the order given. The
// places kept in order move in runs, each by the number of values put back before it less those
// taken out before it, so that the values that keep their places are never read or written.
class VHPlaceShifts
{
public:
    // Plans the moves of the values at the places `taken` (each once) to before the places
    // `before` (the same count, ascending). False when a place is taken twice.
    bool Plan(const std::vector<uint64_t>& taken, const std::vector<uint64_t>& before)
    {
        mTaken.assign(taken.begin(), taken.end());
        mSorted.assign(taken.begin(), taken.end());
        std::sort(mSorted.begin(), mSorted.end());
        mTo.clear();
        mRuns.clear();
        mEnd = 0;
        const size_t count = mSorted.size();
        for (size_t i = 0; i + 1 < count; ++i)
            if (mSorted[i] == mSorted[i + 1])
                return false;
        // The events in place order (a value put back before a place ahead of the one taken out
        // there): each ends a run of places that all move by the same amount.
        size_t out = 0;
        size_t in = 0;
        uint64_t first = 0;
        int64_t by = 0;
        while (out < count || in < count) {
            const bool putBack = in < count && (out >= count || before[in] <= mSorted[out]);
            const uint64_t at = putBack ? before[in] : mSorted[out];
            if (by != 0 && first < at)
                mRuns.push_back(Run{first, at, by});
            if (putBack) {
                mTo.push_back(before[in] - out + in);
                mEnd = std::max(mEnd, before[in]);
                ++by;
                ++in;
                first = at;
            } else {
                mEnd = std::max(mEnd, at + 1);
                --by;
                ++out;
                first = at + 1;
            }
        }
        return true;
    }
    // Applies the plan to a list of values (at least End() of them); `scratch` holds the values
    // taken out meanwhile.
    template <class T>
    void Apply(std::vector<T>& values, std::vector<T>& scratch) const
    {
        const auto at = [&values](const uint64_t place) {
            return values.begin() + static_cast<std::ptrdiff_t>(place);
        };
        scratch.clear();
        for (const uint64_t place : mTaken)
            scratch.push_back(values[static_cast<size_t>(place)]);
        // The runs moving towards the end go first, the last first, and then those moving towards
        // the start, the first first, so that no run writes over a value not yet moved.
        for (auto run = mRuns.rbegin(); run != mRuns.rend(); ++run)
            if (run->mBy > 0)
                std::move_backward(at(run->mFirst), at(run->mLast),
                                   at(run->mLast + static_cast<uint64_t>(run->mBy)));
        for (const Run& run : mRuns)
            if (run.mBy < 0)
                std::move(at(run.mFirst), at(run.mLast),
                          at(run.mFirst - static_cast<uint64_t>(-run.mBy)));
        for (size_t i = 0; i < mTo.size(); ++i)
            values[static_cast<size_t>(mTo[i])] = scratch[i];
    }
    // One past the last place the plan reads or writes.
    uint64_t End() const { return mEnd; }
    // The places the values taken out go to, in the order they were given.
    const std::vector<uint64_t>& To() const { return mTo; }
    const std::vector<uint64_t>& Taken() const { return mTaken; }
    // A run of places [mFirst, mLast) whose values move by mBy places.
    struct Run
    {
        uint64_t mFirst = 0;
        uint64_t mLast = 0;
        int64_t mBy = 0;
    };
    const std::vector<Run>& Runs() const { return mRuns; }

private:
    std::vector<uint64_t> mTaken;
    std::vector<uint64_t> mSorted;
    std::vector<uint64_t> mTo;
    std::vector<Run> mRuns;
    uint64_t mEnd = 0;
};

// Units drawn fainter than this are not pickable.
constexpr float kVHPickOpacityFloor = 0.35f;

class VHUnitPicker
{
public:
    explicit VHUnitPicker(unsigned long capacity);
    virtual ~VHUnitPicker();
    VHUnitPicker(const VHUnitPicker&) = delete;
    VHUnitPicker& operator=(const VHUnitPicker&) = delete;

    // Releases every registration.
    void Clear();
    // A new frame's registrations (the caller holds the lock): a full array doubles, and the
    // frame's prepared viewport and view settings are copied.
    void Reset();
    // Reset, the last registrations' units still held: a unit registered again at the same place
    // of the array takes over its reference, and FinishRegistrations lets the others go. A walk
    // that registers the same units in the same order then touches no reference count.
    void ResetKeepingUnits();
    void FinishRegistrations();
    // Registers a drawn unit (the caller holds the lock). A complex unit's model, frame, scale and
    // carriers come from its current render state when one is given, else from the unit.
    void AddUnit(VHUnit* unit, const GETransformation& transformation, float opacity,
                 const VHUnitRenderState* state = nullptr);
    // Whether AddUnit registers the unit at an opacity.
    bool Registers(VHUnit* unit, float opacity) const;
    // Gives the unit registered at an index of the array its new placement, model, frame and scale
    // (the caller holds the lock; its carriers stay): false, changing nothing, when the unit
    // would not be registered at the opacity or another unit is registered there.
    bool UpdateUnit(unsigned long index, VHUnit* unit, const GETransformation& transformation,
                    float opacity, const VHUnitRenderState* state);
    // Gives the complex unit registered at an index of the array the placement, model, frame and
    // scale of its render state, for a caller that knows the unit still registers as it did (its
    // class and opacity the same): false, changing nothing, when another unit is registered there.
    bool UpdatePlacement(unsigned long index, const VHUnit* unit, const VHUnitRenderState& state);
    // Puts the registrations in a new order (the caller holds the lock): `from` names, for each
    // new place, the place its registration comes from, each at most once; the registrations it
    // does not name let their units go (the caller leaves out no carried unit's registration,
    // whose carriers' references stay until the next Reset). Allocates nothing once grown.
    void Rearrange(const std::vector<uint64_t>& from);
    // Moves registrations to new places as planned (the caller holds the lock): false, changing
    // nothing, when the plan reaches beyond the registrations.
    bool ShiftRegistrations(const VHPlaceShifts& shifts);
    bool Contains(VHUnit* unit) const;
    // Asks for the line of the unit's slot in the table Contains and AddUnit look into, for a
    // walk that knows its units a few steps ahead.
    void PrefetchUnit(const VHUnit* unit) const;
    // Asks for the lines of an entry of the array, or for the line of its unit alone.
    void PrefetchEntry(unsigned long index) const;
    void PrefetchUnitOf(const unsigned long index) const
    {
        if (index < mEntries.size())
            UPrefetch(&mEntries[index].mUnit);
    }
    // The unit under a window point, with one reference for the caller; null when none.
    VHUnit* PickUnit(const GE2DPoint& point, long forCommand);
    // The ids of the player's (any player's with null) units of a type (0: any) inside a screen
    // rectangle for drag selection: units, else one building.
    void PickUnits(const GERectangle& rectangle, VHPlayer* player, long type,
                   std::vector<unsigned long>& ids);

    // The ids of the units of a type (0: any; 32 and 480 match each other) inside a screen
    // rectangle for the scenario editor, whoever owns them and however hurt.
    void PickUnitsInRectangle(const GERectangle& rectangle, long type,
                              std::vector<unsigned long>& ids);

    void Lock() { mLock.Enter(); }
    void Unlock() { mLock.Leave(); }
    unsigned long GetCount() const { return static_cast<unsigned long>(mCount); }
    unsigned long GetCapacity() const { return static_cast<unsigned long>(mEntries.size()); }
    const VHUnitPickerEntry& GetEntry(unsigned long index) const { return mEntries[index]; }
    GEViewport& GetViewport() { return mViewport; }
    // Counts the releases of the registrations (every Clear and Reset), so that whoever keeps a
    // frame's registrations can tell whether they are still there.
    uint64_t GetGeneration() const { return mGeneration; }

private:
    void PickUnitsOfType(const GERectangle& rectangle, VHPlayer* player, long type,
                         std::vector<unsigned long>& ids);
    bool IsEntryInView(const VHUnitPickerEntry& entry, const std::vector<GE3DPlane>& planes) const;
    // An entry's placement, model, frame and scale for its unit.
    void PlaceEntry(VHUnitPickerEntry& entry, const GETransformation& transformation,
                    const VHUnitRenderState* state) const;

    std::vector<VHComplexUnit*> mCarriers;
    GEViewport mViewport;
    TSCriticalSection mLock;
    std::vector<VHUnitPickerEntry> mEntries;
    uint64_t mCount = 0;
    uint64_t mHiddenUnitsMode = 0;
    uint64_t mGeneration = 0;
    bool mOrthographic = false;
    // For Contains only, never walked: an open-addressed table of the registered units (a power of
    // two of at least twice the capacity), with the slots used this frame, so that a frame's
    // registrations allocate nothing once the array has reached its size.
    void InsertUnit(const VHUnit* unit);
    std::vector<const VHUnit*> mUnitSlots;
    std::vector<size_t> mUsedSlots;
    // One bit per slot of a small table, set for every registered unit's hash, so that most units
    // that are not registered are told so without a look into the larger table.
    static constexpr size_t kUnitBits = size_t{1} << 16;
    std::vector<uint64_t> mUnitBits = std::vector<uint64_t>(kUnitBits / 64, 0);
    // The units of the registrations before ResetKeepingUnits that still hold their reference, by
    // their place in the array (null once taken over).
    std::vector<VHUnit*> mHeldUnits;
    std::vector<VHUnitPickerEntry> mScratch;
    std::vector<uint8_t> mNamed;
    std::vector<VHUnit*> mReleased;
    // How many registrations each slot's unit has.
    std::vector<uint32_t> mSlotCounts;
    // One registration of a unit fewer in the table of the registered units: with its last, the
    // unit leaves it.
    void RemoveUnitSlot(const VHUnit* unit);
    void ReleaseHeldUnits();
    // Empties the unit tables and lets the carriers go.
    void ForgetUnits();
    // The new frame's array (doubled when the last one filled it) and view.
    void Prepare(bool full);
};

extern VHUnitPicker* gUnitPicker;

// The pick priority of a unit (higher is preferred); with the command flag a resource with an
// amount left ranks 5.
int64_t GetUnitPickPriority(VHUnit* unit, bool forCommand);
// The chosen candidate of a pick: the best exact and the best inexact candidate (later candidates
// first), nearer within the depth tolerance only when of higher or equal priority (with the hidden
// units shown, a unit hidden behind another wins by priority at any depth); the exact one unless
// the local player has a selection and the inexact one ranks higher and lies in front of it,
// within the depth tolerance of it or hidden. A unit merely farther along the ray never takes the
// pick from the one in front. -1 when every candidate was dropped.
long VHChoosePickedHit(const std::vector<VHUnitPickerHit>& hits, float tolerance,
                       bool hiddenUnitsShown, bool localHasSelection);
// The fog weight of a point from the current screen's fog range; with the fog on (flag 1) the
// rasterizer's fog is switched off, as effects fade themselves by it.
void GetFogFactor(const GE3DPoint& point, unsigned long fogOn, float& factor);
