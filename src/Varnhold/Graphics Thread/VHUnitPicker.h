// The unit picker: which drawn unit is under the mouse and which units lie inside a screen
// rectangle, answered from exactly what the renderer drew in the last frame. The render-list fill
// registers every drawn unit with its model, frame, transformation and scale under the picker's
// lock; every query takes the same (recursive) lock, so it sees one whole frame's registrations.
// Each registration holds a reference on its unit and on the units carrying it until the next
// Reset.
#pragma once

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
    bool UpdatePlacement(unsigned long index, const VHUnit* unit,
                         const VHUnitRenderState& state);
    // Puts the registrations in a new order (the caller holds the lock): `from` names, for each
    // new place, the place its registration comes from, each at most once; the registrations it
    // does not name let their units go (the caller leaves out no carried unit's registration,
    // whose carriers' references stay until the next Reset). Allocates nothing once grown.
    void Rearrange(const std::vector<uint64_t>& from);
    // Moves the registration at `from` to the place `to` (the caller holds the lock), those in
    // between shifting by one place towards `from`: false, changing nothing, when either place is
    // outside the registrations.
    bool MoveRegistration(unsigned long from, unsigned long to);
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
// first), nearer within the depth tolerance only when of higher or equal priority unless the hidden
// units are shown; the exact one unless the local player has a selection and the inexact one
// ranks higher. -1 when every candidate was dropped.
long VHChoosePickedHit(const std::vector<VHUnitPickerHit>& hits, float tolerance,
                       bool hiddenUnitsShown, bool localHasSelection);
// The fog weight of a point from the current screen's fog range; with the fog on (flag 1) the
// rasterizer's fog is switched off, as effects fade themselves by it.
void GetFogFactor(const GE3DPoint& point, unsigned long fogOn, float& factor);
