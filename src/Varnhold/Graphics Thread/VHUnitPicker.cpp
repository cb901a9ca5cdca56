/*
 * Finds the units under a window point or inside a window rectangle by testing a list of
 * registrations, each a unit with the transformation, model, frame and scale it was placed with.
 * Reset or ResetKeepingUnits empties the list and copies the current view, AddUnit fills it, and
 * FinishRegistrations drops the references that were not taken over. The picks then test the
 * entries against a ray or a frustum built from the copied view, holding mLock while they read.
 * Each registration owns one reference to its unit, so the unit stays valid until the list lets it
 * go. A hash table beside the list counts the registrations of each unit and answers Contains.
 */
#include "VHUnitPicker.h"

#include <algorithm>
#include <cmath>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GERasterizer.h"
#include "GEWindow.h"
#include "UPrefetch.h"
#include "VHComplexUnit.h"
#include "VHGraphicObject.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHSelectedGroup.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

VHUnitPicker* gUnitPicker = nullptr;

namespace {

constexpr int64_t kNeverDrawnType = 223;
constexpr int64_t kCreatureFamily = 46;
constexpr unsigned long kBuildingUnitSet = 9;
// Factors on the model's scale in PickUnit: units of base priority 2 are tested a little smaller
// than drawn, the others larger in the first, coarse test.
constexpr float kResourceScale = 0.9f;
constexpr float kUnitScale = 1.2f;
// A share of the window's width: in a window of 800 pixels it is 136 pixels.
constexpr float kLargeOnScreen = 0.17f;
constexpr float kFreeCameraWindowWidth = 800.0f;
constexpr int64_t kOffMap = -10000;
// Types 32 and 480 are picked together: a rectangle pick for either one answers units of both.
constexpr long kTogetherType = 32;
constexpr long kTogetherOtherType = 480;

// A unit's release goes through the unit's own: the picker may hold the last reference of a unit
// the world removed, and a pooled unit goes back to its pool, never to the heap.
void ReleaseUnit(VHUnit* const unit)
{
    if (unit != nullptr)
        unit->Release();
}

// The categories that are selectable only with the class's option.
bool NeedsOption(const int64_t category, const bool withTwelve)
{
    // Registers passes true and admits these categories when the class has the option.
    // PickUnitsOfType passes false, refuses 9, 11 and 20 outright and tests 12 against the option
    // itself.
    return category == 9 || category == 11 || category == 20 || (withTwelve && category == 12);
}

// Climbs the holders to the unit that nothing holds, so a unit held by a second one that is held
// by a third answers the third. A unit that is not complex comes back as it is, and null gives
// null.
VHUnit* Outermost(VHUnit* const unit)
{
    VHComplexUnit* complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (complex == nullptr)
        return unit;
    while (complex->mHolder != nullptr)
        complex = complex->mHolder;
    return complex;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

int64_t OwnerIndex(const VHUnit* const unit)
{
    // A unit without a player counts as owned by player 0, which BasePriority does not rank as an
    // owned unit.
    return unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0;
}

// Ranks a unit from 0 to 6, higher being preferred. A complex unit with hit points and an owner
// other than 0 is ranked by its class and owner; anything else falls through to its resource type,
// so a complex unit at 0 hit points with resource type 4 ranks 3.
int64_t BasePriority(VHUnit* const unit)
{
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unit->GetComplexUnit() != nullptr && unit->GetHitPoints() >= 1 && OwnerIndex(unit) != 0 &&
        unitClass != nullptr) {
        // Tested before the building and owner rules, so a creature ranks 6 even when the local
        // player owns it.
        if (unitClass->mFamily == kCreatureFamily)
            return 6;
        if (unitClass->IsLandBuilding() ||
            gUnitSetManager.Contains(static_cast<long>(unitClass->mUnitType), kBuildingUnitSet))
            return 1;
        VHPlayer* const local = LocalPlayer();
        if (OwnerIndex(unit) ==
            (gWorld != nullptr ? static_cast<int64_t>(gWorld->mLocalPlayer) : 0))
            return 4;
        // Enemies rank above own and other players' units; without a local player nobody counts as
        // an enemy.
        return local != nullptr && local->IsEnemyOf(unit->mPlayer) ? 6 : 4;
    }
    switch (unit->mResourceType) {
    // PickUnit also reads this 2 as a mark: such a unit is tested smaller and must be hit exactly.
    // Giving 2 to another kind of unit would put it under the same rules.
    case 3: return 2;
    case 4:
    case 5:
    case 6: return 3;
    default: return 0;
    }
}

// The ray through a window point from the front to the rear clipping plane, in world space.
GE3DLine PickRay(const GEViewport& view, const GE2DPoint& point, const bool orthographic)
{
    // A viewport without a size would divide by zero here, so 1 stands in for the half size.
    const float halfWidth = view.mHalfWidth != 0.0f ? view.mHalfWidth : 1.0f;
    const float halfHeight = view.mHalfHeight != 0.0f ? view.mHalfHeight : 1.0f;
    // Brings the point to -1 to 1 across the view: with the centre and half width both 400, a
    // point at 600 gives 0.5. Window y grows downwards, hence the swapped subtraction, and the
    // height ratio puts y on the same scale as x.
    const float x = (point.x - view.mCenterX) / halfWidth;
    const float y = (view.mCenterY - point.y) / halfHeight * view.mHeightToWidth;
    GE3DPoint nearPoint;
    GE3DPoint farPoint;
    if (orthographic) {
        // Both ends get the same sideways offset, which makes the rays of an orthographic view
        // parallel. The camera looks along its y axis, so y carries the depth.
        const float half = view.mOrthographicRectangle.GetWidth() * 0.5f;
        nearPoint = GE3DPoint(x * half, view.mNear, y * half);
        farPoint = GE3DPoint(x * half, view.mFar, y * half);
    } else {
        // In perspective the offset grows with the depth: for x = 0.5 and t = 1, a near plane at 1
        // and a far one at 100 give offsets of 0.5 and 50.
        const float t = view.mTanHalfFieldOfView;
        nearPoint = GE3DPoint(x * t * view.mNear, view.mNear, y * t * view.mNear);
        farPoint = GE3DPoint(x * t * view.mFar, view.mFar, y * t * view.mFar);
    }
    GE3DPoint from;
    GE3DPoint to;
    view.mCamera.Apply(nearPoint, from);
    view.mCamera.Apply(farPoint, to);
    return GE3DLine(from, to);
}

} // namespace

// Raises a unit that still has a resource amount to 5 when the pick is for a command. A unit of
// resource type 4 with 100 left goes from 3 to 5, above an own unit at 4 but below an enemy at 6.
// Categories 6 and 22 keep their base rank.
int64_t GetUnitPickPriority(VHUnit* const unit, const bool forCommand)
{
    if (unit == nullptr)
        return 0;
    const int64_t base = BasePriority(unit);
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (forCommand && unitClass != nullptr && unitClass->mCategory != 6 &&
        unitClass->mCategory != 22 && unit->mResourceType >= 2 && unit->mResourceType <= 6 &&
        unit->mResourceAmount > 0)
        return 5;
    return base;
}

// Finds the best exact hit and the best coarse hit in one pass, then weighs the two against each
// other. The answer is an index into hits, or -1 when there are none or all were dropped.
long VHChoosePickedHit(const std::vector<VHUnitPickerHit>& hits, const float tolerance,
                       const bool hiddenUnitsShown, const bool localHasSelection)
{
    long exact = -1;
    long inexact = -1;
    // Going from the back, a full tie in priority and distance stays with the hit seen first.
    // PickUnit lists its hits from the last registration to the first, so that is the earliest
    // registration.
    for (long i = static_cast<long>(hits.size()) - 1; i >= 0; --i) {
        const VHUnitPickerHit& c = hits[static_cast<size_t>(i)];
        if (c.mDropped)
            continue;
        long& winner = c.mExact ? exact : inexact;
        if (winner < 0) {
            winner = i;
            continue;
        }
        const VHUnitPickerHit& w = hits[static_cast<size_t>(winner)];
        const float d = c.mDistance - w.mDistance;
        bool wins = false;
        // Beyond the depth tolerance the priority decides only in the hidden-units modes and
        // only for a unit hidden behind another: a unit merely farther along the ray (behind a
        // building that is not drawn through) never takes the pick from the one in front.
        const bool hidden = d > 0.0f ? c.mHidden : w.mHidden;
        // With a tolerance of 0.01 and a winner of priority 4 at 0.50, a hit of priority 6 at
        // 0.505 wins by rank. At 0.60 it loses, unless hidden units are shown and it is flagged as
        // hidden.
        if (std::fabs(d) <= tolerance || (hiddenUnitsShown && hidden))
            wins = c.mPriority > w.mPriority || (c.mPriority == w.mPriority && d < 0.0f);
        else
            wins = d < 0.0f;
        if (wins)
            winner = i;
    }
    if (exact < 0 || inexact < 0)
        return exact >= 0 ? exact : inexact;
    // Without a selection the unit hit exactly stands, whatever the rank of a coarse hit.
    if (!localHasSelection)
        return exact;
    // A coarse hit of higher priority takes the pick from the exact one only where it could be
    // the one the player points at: within the depth tolerance of it, or hidden behind another.
    const VHUnitPickerHit& e = hits[static_cast<size_t>(exact)];
    const VHUnitPickerHit& c = hits[static_cast<size_t>(inexact)];
    const bool near = std::fabs(c.mDistance - e.mDistance) <= tolerance ||
                      c.mDistance < e.mDistance || (hiddenUnitsShown && c.mHidden);
    // The coarse hit needs a strictly higher priority; at equal priority the exact one stays even
    // when it is farther away.
    return c.mPriority > e.mPriority && near ? inexact : exact;
}

// Gives the share of a point's own colour that the fog leaves: 1 before the fog starts, 0 beyond
// its end, and 1 when fog is off or there is no rasterizer or screen state.
void GetFogFactor(const GE3DPoint& point, const unsigned long fogOn, float& factor)
{
    factor = 1.0f;
    if (fogOn != 1 || gRasterizer == nullptr)
        return;
    GERScreenState* const state = gRasterizer->GetScreenState(gScreenIndex);
    if (state == nullptr)
        return;
    // Called before the fog range is read from the state, so the values used below are those in
    // force after it.
    gRasterizer->SetFog(0, gScreenIndex);
    const auto& m = gU4E8F08.mWorldToCamera.m;
    // The matrix's second row gives the depth along the viewing axis, not the straight distance to
    // the camera.
    const float d = m[1][0] * point.x + m[1][1] * point.y + m[1][2] * point.z + m[1][3];
    // With a start of 100, an end of 200 and a scale of 0.01, a depth of 150 gives 0.5.
    if (d <= state->mFogStart)
        factor = 1.0f;
    else if (d <= state->mFogEnd)
        factor = 1.0f - (d - state->mFogStart) * state->mFogScale;
    else
        factor = 0.0f;
}

VHUnitPicker::VHUnitPicker(const unsigned long capacity) : mEntries(capacity) {}

VHUnitPicker::~VHUnitPicker()
{
    Clear();
}

// Places that AddUnit took over are null here and are skipped, so the units released are those not
// registered again at their old place.
void VHUnitPicker::ReleaseHeldUnits()
{
    for (VHUnit* const unit : mHeldUnits)
        ReleaseUnit(unit);
    mHeldUnits.clear();
}

void VHUnitPicker::Clear()
{
    ReleaseHeldUnits();
    // The units lie scattered in memory: each one's count is asked for a few entries ahead.
    constexpr uint64_t kAhead = 8;
    for (uint64_t i = 0; i < mCount; ++i) {
        // The bound keeps the prefetch within the registered entries for the last eight of them.
        if (i + kAhead < mCount)
            UPrefetch(mEntries[i + kAhead].mUnit);
        VHUnitPickerEntry& entry = mEntries[i];
        entry.mModel = nullptr;
        ReleaseUnit(entry.mUnit);
        entry.mUnit = nullptr;
    }
    mCount = 0;
    // Raised each time the list is emptied, here and in ResetKeepingUnits.
    ++mGeneration;
    ForgetUnits();
}

void VHUnitPicker::ForgetUnits()
{
    // Clears just the slots written since the last time, so the cost follows the number of units
    // and not the size of the table.
    for (const size_t slot : mUsedSlots) {
        mUnitSlots[slot] = nullptr;
        mSlotCounts[slot] = 0;
    }
    mUsedSlots.clear();
    // Several units can share a bit, so removing one unit leaves its bit set; the bits are cleared
    // together, here.
    std::fill(mUnitBits.begin(), mUnitBits.end(), 0);
    for (VHComplexUnit* const carrier : mCarriers)
        ReleaseUnit(carrier);
    mCarriers.clear();
}

void VHUnitPicker::Reset()
{
    // Read before Clear sets the count to 0. A full list means AddUnit may have turned units away,
    // so Prepare doubles it for the next round.
    const bool full = mCount >= mEntries.size();
    Clear();
    Prepare(full);
}

// Empties the list without touching the units' reference counts: the references move to mHeldUnits
// by place. When AddUnit registers the same unit at the same place it takes the reference back,
// which saves a release and a new reference; FinishRegistrations or the next reset releases the
// rest.
void VHUnitPicker::ResetKeepingUnits()
{
    const bool full = mCount >= mEntries.size();
    // References left from an earlier round go first, since the loop below writes over their
    // places.
    ReleaseHeldUnits();
    mHeldUnits.resize(static_cast<size_t>(mCount));
    for (uint64_t i = 0; i < mCount; ++i) {
        VHUnitPickerEntry& entry = mEntries[i];
        mHeldUnits[static_cast<size_t>(i)] = entry.mUnit;
        entry.mModel = nullptr;
        entry.mUnit = nullptr;
    }
    mCount = 0;
    ++mGeneration;
    ForgetUnits();
    Prepare(full);
}

void VHUnitPicker::FinishRegistrations()
{
    ReleaseHeldUnits();
}

void VHUnitPicker::Prepare(const bool full)
{
    // The entries are replaced, not carried over, which is right only because both callers have
    // already emptied the list and passed its references on. A capacity of 0 grows to 1.
    if (full)
        mEntries.assign(mEntries.size() * 2 > 0 ? mEntries.size() * 2 : 1, VHUnitPickerEntry());
    // The picks use this copy, so they match the view of this round even after the global one has
    // changed.
    mViewport = gU4E8F08;
    mOrthographic = gOrthographicView;
    mHiddenUnitsMode = gHiddenUnitsMode != nullptr ? static_cast<uint64_t>(*gHiddenUnitsMode) : 0;
}

namespace {

uint64_t HashOf(const VHUnit* const unit)
{
    // The low address bits differ little between aligned objects, so they are dropped before the
    // multiplication spreads the rest.
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit)) >> 4;
    return key * 0x9E3779B97F4A7C15ull;
}

size_t SlotOf(const VHUnit* const unit, const size_t mask)
{
    // The mask works as a remainder because the table's size is a power of two.
    return static_cast<size_t>(HashOf(unit) >> 20) & mask;
}

// The unit's bit of the small table: the hash's top bits, which the slot of the larger one does
// not use while that table stays below 2^28 slots.
size_t BitOf(const VHUnit* const unit, const size_t bits)
{
    return static_cast<size_t>(HashOf(unit) >> 48) & (bits - 1);
}

} // namespace

void VHUnitPicker::PrefetchUnit(const VHUnit* const unit) const
{
    if (unit != nullptr && !mUnitSlots.empty())
        UPrefetch(&mUnitSlots[SlotOf(unit, mUnitSlots.size() - 1)]);
}

bool VHUnitPicker::Contains(VHUnit* const unit) const
{
    if (unit == nullptr || mUnitSlots.empty())
        return false;
    // A clear bit proves that the unit is not registered and saves the probe. A set bit may belong
    // to another unit, so the table decides.
    const size_t bit = BitOf(unit, kUnitBits);
    if ((mUnitBits[bit / 64] & (uint64_t{1} << (bit % 64))) == 0)
        return false;
    const size_t mask = mUnitSlots.size() - 1;
    // The probe ends because the table has at least twice as many slots as there are entries,
    // which leaves empty ones to stop at.
    for (size_t slot = SlotOf(unit, mask);; slot = (slot + 1) & mask) {
        if (mUnitSlots[slot] == unit)
            return true;
        if (mUnitSlots[slot] == nullptr)
            return false;
    }
}

void VHUnitPicker::InsertUnit(const VHUnit* const unit)
{
    // The table is a power of two of at least 16 slots and twice the entries.
    if (mUnitSlots.size() < 16 || mUnitSlots.size() < 2 * mEntries.size()) {
        size_t wanted = 16;
        while (wanted < 2 * mEntries.size())
            wanted *= 2;
        // A larger table: the registrations so far move into it.
        std::vector<const VHUnit*> old(wanted, nullptr);
        // After the swap the empty larger table is the member, and the former one is freed with
        // the local vector.
        old.swap(mUnitSlots);
        mSlotCounts.assign(wanted, 0);
        mUsedSlots.clear();
        mUsedSlots.reserve(mEntries.size());
        // Every registration so far, the one being made the last of them, counts in the new one.
        for (uint64_t i = 0; i < mCount; ++i)
            InsertUnit(mEntries[i].mUnit);
        return;
    }
    const size_t mask = mUnitSlots.size() - 1;
    size_t slot = SlotOf(unit, mask);
    while (mUnitSlots[slot] != nullptr) {
        if (mUnitSlots[slot] == unit) {
            // A unit registered more than once keeps one slot; the count tells RemoveUnitSlot when
            // its last registration goes.
            ++mSlotCounts[slot];
            return;
        }
        slot = (slot + 1) & mask;
    }
    mUnitSlots[slot] = unit;
    mSlotCounts[slot] = 1;
    mUsedSlots.push_back(slot);
    const size_t bit = BitOf(unit, kUnitBits);
    mUnitBits[bit / 64] |= uint64_t{1} << (bit % 64);
}

// Appends one registration and takes a reference to the unit. When the list is full or the unit
// does not qualify, nothing happens and the caller is not told.
void VHUnitPicker::AddUnit(VHUnit* const unit, const GETransformation& transformation,
                           const float opacity, const VHUnitRenderState* const state)
{
    if (mCount >= mEntries.size() || !Registers(unit, opacity))
        return;
    // The unit registered at this place before ResetKeepingUnits hands its reference over.
    const size_t place = static_cast<size_t>(mCount);
    if (place < mHeldUnits.size() && mHeldUnits[place] == unit)
        mHeldUnits[place] = nullptr;
    else
        unit->Reference();
    VHUnitPickerEntry& entry = mEntries[mCount];
    entry.mUnit = unit;
    PlaceEntry(entry, transformation, state);
    // The holder comes from the render state when one is given, else from the unit itself. Each
    // carrier up the chain is referenced until ForgetUnits, since a pick climbs the holders in
    // Outermost.
    if (VHComplexUnit* const complex = unit->GetComplexUnit())
        for (VHComplexUnit* carrier = state != nullptr ? state->mHolder : complex->mHolder;
             carrier != nullptr; carrier = carrier->mHolder) {
            carrier->Reference();
            mCarriers.push_back(carrier);
        }
    // Raised before InsertUnit, because a rebuild of the table there walks mCount entries and must
    // include this one.
    ++mCount;
    InsertUnit(unit);
}

void VHUnitPicker::PrefetchEntry(const unsigned long index) const
{
    // Checked against the capacity and not the count, so that an entry can be fetched before it is
    // filled.
    if (index >= mEntries.size())
        return;
    const char* const entry = reinterpret_cast<const char*>(&mEntries[index]);
    UPrefetch(entry);
    // The last byte is asked for as well, as an entry may reach into another cache line.
    UPrefetch(entry + sizeof(VHUnitPickerEntry) - 1);
}

bool VHUnitPicker::Registers(VHUnit* const unit, const float opacity) const
{
    if (unit == nullptr || opacity < kVHPickOpacityFloor)
        return false;
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass == nullptr || unitClass->mUnitType == kNeverDrawnType)
        return false;
    // The free camera takes units of every category. Otherwise category 0 is refused, and 9, 11,
    // 12 and 20 need the class's option.
    return gFreeCamera || (unitClass->mCategory != 0 && (!NeedsOption(unitClass->mCategory, true) ||
                                                         unitClass->mIsScenarioSelectable));
}

// Refreshes a registration in place and leaves reference counts and the table alone. False means
// that the index holds another unit or the unit no longer qualifies, and the entry is then
// unchanged.
bool VHUnitPicker::UpdateUnit(const unsigned long index, VHUnit* const unit,
                              const GETransformation& transformation, const float opacity,
                              const VHUnitRenderState* const state)
{
    if (index >= mCount || mEntries[index].mUnit != unit || !Registers(unit, opacity))
        return false;
    PlaceEntry(mEntries[index], transformation, state);
    return true;
}

// Puts the registrations in a new order, from[i] naming the old place of the one that comes next.
// With A, B, C, D and from = 0, 3, 1, A stays, D and B follow it, C is released and the count
// becomes 3.
void VHUnitPicker::Rearrange(const std::vector<uint64_t>& from)
{
    const size_t count = static_cast<size_t>(mCount);
    mNamed.assign(count, 0);
    // The places before the first that changes keep their registrations where they are.
    size_t first = 0;
    while (first < from.size() && from[first] == first && first < count) {
        mNamed[first] = 1;
        ++first;
    }
    // The registrations that move are read out before any is written over.
    mScratch.clear();
    size_t placed = first;
    for (size_t i = first; i < from.size(); ++i) {
        const size_t place = static_cast<size_t>(from[i]);
        if (place >= count || mNamed[place] != 0)
            continue;
        mNamed[place] = 1;
        if (place != placed)
            mScratch.push_back(mEntries[place]);
        ++placed;
    }
    // Noted before the entries are written over, or the references of the units left out would be
    // lost.
    mReleased.clear();
    for (size_t i = first; i < count; ++i)
        if (mNamed[i] == 0)
            mReleased.push_back(mEntries[i].mUnit);
    std::fill(mNamed.begin(), mNamed.end(), 0);
    size_t moved = 0;
    size_t at = first;
    for (size_t i = first; i < from.size(); ++i) {
        const size_t place = static_cast<size_t>(from[i]);
        if (place >= count || mNamed[place] != 0)
            continue;
        mNamed[place] = 1;
        if (place != at)
            mEntries[at] = mScratch[moved++];
        ++at;
    }
    for (size_t i = placed; i < count; ++i) {
        // The references of these places have moved or are in mReleased, so the pointers are
        // cleared without a release.
        mEntries[i].mUnit = nullptr;
        mEntries[i].mModel = nullptr;
    }
    mCount = placed;
    // A unit let go leaves the table of the registered units with its last registration.
    for (VHUnit* const unit : mReleased) {
        RemoveUnitSlot(unit);
        ReleaseUnit(unit);
    }
}

bool VHUnitPicker::ShiftRegistrations(const VHPlaceShifts& shifts)
{
    // Shifts that reach past the registrations are refused before anything has moved.
    if (shifts.End() > mCount)
        return false;
    shifts.Apply(mEntries, mScratch);
    return true;
}

// Takes one registration of the unit off its count and frees the slot at zero. Simply emptying the
// slot would cut the run of occupied slots, and Contains would stop at the gap before reaching
// units behind it.
void VHUnitPicker::RemoveUnitSlot(const VHUnit* const unit)
{
    if (unit == nullptr || mUnitSlots.empty())
        return;
    const size_t mask = mUnitSlots.size() - 1;
    size_t hole = SlotOf(unit, mask);
    while (mUnitSlots[hole] != unit) {
        if (mUnitSlots[hole] == nullptr)
            return;
        hole = (hole + 1) & mask;
    }
    if (--mSlotCounts[hole] > 0)
        return;
    // The units after it in its run move back into the hole when their own slot does not lie
    // between the hole and where they are, so that every probe still finds them (the slots they
    // leave are among the used ones already).
    mUnitSlots[hole] = nullptr;
    for (size_t next = (hole + 1) & mask; mUnitSlots[next] != nullptr; next = (next + 1) & mask) {
        const size_t home = SlotOf(mUnitSlots[next], mask);
        // The run may wrap past the end of the table, hence the two cases. With the hole at 5 and
        // a unit at 7, a home of 6 lets it stay, while a home of 4 moves it into the hole.
        const bool reachable =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (reachable)
            continue;
        mUnitSlots[hole] = mUnitSlots[next];
        mSlotCounts[hole] = mSlotCounts[next];
        mUnitSlots[next] = nullptr;
        mSlotCounts[next] = 0;
        hole = next;
    }
}

// Copies the placement from the render state alone, without asking Registers again as UpdateUnit
// does, so the opacity and the class play no part.
bool VHUnitPicker::UpdatePlacement(const unsigned long index, const VHUnit* const unit,
                                   const VHUnitRenderState& state)
{
    if (index >= mCount || mEntries[index].mUnit != unit)
        return false;
    VHUnitPickerEntry& entry = mEntries[index];
    entry.mTransformation = state.mTransformation;
    entry.mModel = state.mModel;
    entry.mFrame = static_cast<unsigned long>(state.mFrame);
    entry.mScale = state.mScale;
    return true;
}

void VHUnitPicker::PlaceEntry(VHUnitPickerEntry& entry, const GETransformation& transformation,
                              const VHUnitRenderState* const state) const
{
    VHUnit* const unit = entry.mUnit;
    entry.mTransformation = transformation;
    if (VHComplexUnit* const complex = unit->GetComplexUnit()) {
        const GEPhysicalModel& placement = complex->mPhysicalModel;
        // The render state's values are preferred to the unit's own, so that the entry matches the
        // state it was registered with.
        entry.mModel = state != nullptr ? state->mModel : placement.mModel;
        entry.mFrame =
            state != nullptr ? static_cast<unsigned long>(state->mFrame) : placement.mFrame;
        entry.mScale = state != nullptr ? state->mScale : placement.mScale;
    } else {
        VHUnitClass* const unitClass = unit->GetUnitClass();
        // The class is not null here: AddUnit and UpdateUnit have both asked Registers, which
        // refuses a unit without one. Such a unit uses its class's first model at frame 0, even
        // when a state is given.
        VHGraphicObject* const graphic = unitClass->mGraphic;
        entry.mModel = graphic != nullptr ? graphic->mModels[0] : nullptr;
        entry.mFrame = 0;
        entry.mScale = unitClass->mScale;
    }
}

// Picks in two passes: a coarse test with mostly enlarged models gathers candidates, then a finer
// test at drawn size marks the exact ones. The unit returned carries a reference that the caller
// has to release; null means nothing was hit.
VHUnit* VHUnitPicker::PickUnit(const GE2DPoint& point, const long forCommand)
{
    TSCriticalSectionLock lock(mLock);
    if (mCount == 0)
        return nullptr;
    const GE3DLine ray = PickRay(mViewport, point, mOrthographic);
    std::vector<VHUnitPickerHit> hits;
    GEPhysicalModel physical;
    for (uint64_t i = mCount; i-- > 0;) {
        const VHUnitPickerEntry& entry = mEntries[i];
        if (entry.mModel == nullptr || entry.mUnit->mTileX == kOffMap)
            continue;
        VHUnitPickerHit hit;
        hit.mBasePriority = BasePriority(entry.mUnit);
        const float factor = hit.mBasePriority == 2 ? kResourceScale : kUnitScale;
        physical.mScale = entry.mScale * factor;
        float t = 0.0f;
        if (!physical.Intersects(entry.mTransformation, entry.mModel, entry.mFrame, ray, 1, t,
                                 true))
            continue;
        hit.mDistance = t;
        hit.mPriority = GetUnitPickPriority(entry.mUnit, forCommand != 0);
        hit.mHidden = (entry.mUnit->mUnitFlags & kVHUnitHidden) != 0;
        hit.mEntry = i;
        hits.push_back(hit);
    }
    const float windowWidth = gFreeCamera || gGameWindow == nullptr
                                  ? kFreeCameraWindowWidth
                                  : static_cast<float>(gGameWindow->GetWidth());
    for (size_t k = hits.size(); k-- > 0;) {
        VHUnitPickerHit& hit = hits[k];
        const VHUnitPickerEntry& entry = mEntries[hit.mEntry];
        // Base priority 2 keeps its smaller scale in this pass too; the others go back to the size
        // they are drawn at.
        physical.mScale = entry.mScale * (hit.mBasePriority == 2 ? kResourceScale : 1.0f);
        float t = 0.0f;
        if (physical.Intersects(entry.mTransformation, entry.mModel, entry.mFrame, ray, 2, t,
                                true)) {
            hit.mExact = true;
            hit.mDistance = t;
            continue;
        }
        const float pixels = GERasterizer::GetPixelSize(
            entry.mModel, &mViewport, entry.mTransformation, entry.mScale, mOrthographic);
        // A near miss counts only for small units. In a window 800 pixels wide, one of 40 pixels
        // covers 0.05 and keeps its coarse hit, while one of 200 covers 0.25 and is dropped.
        if (pixels / windowWidth > kLargeOnScreen || hit.mBasePriority == 2)
            hit.mDropped = true;
    }
    const float depth = mViewport.mFar - mViewport.mNear;
    // Three units of depth as a share of the distance between the clipping planes, the scale on
    // which hits are compared: planes at 10 and 310 give 0.01.
    const float tolerance = depth != 0.0f ? 3.0f / depth : 0.0f;
    VHPlayer* const local = LocalPlayer();
    const bool selection = local != nullptr && local->mSyncedSelection != nullptr &&
                           local->mSyncedSelection->GetNumUnits() != 0;
    const long chosen = VHChoosePickedHit(hits, tolerance, mHiddenUnitsMode != 0, selection);
    if (chosen < 0)
        return nullptr;
    // A hit on a held unit answers its outermost holder.
    VHUnit* const unit = Outermost(mEntries[hits[static_cast<size_t>(chosen)].mEntry].mUnit);
    if (unit != nullptr)
        unit->Reference();
    return unit;
}

namespace {

// On or above the four side planes (the third to the sixth) of a rectangle's frustum.
bool IsInsideSidePlanes(const GE3DPoint& point, const std::vector<GE3DPlane>& planes)
{
    // The first two planes are left out, so depth does not exclude a unit from a rectangle.
    for (size_t p = 2; p < 6; ++p)
        if (!planes[p].IsPointOnOrAbovePlane(point))
            return false;
    return true;
}

// Whether a vertex of a triangle of the model at the level of detail, or of one of its children
// placed through their frame transformations, lies inside the side planes.
bool IsModelInView(const GEModel& model, const GETransformation& placed, const uint64_t frame,
                   const unsigned long level, const std::vector<GE3DPlane>& planes)
{
    const GEModelVertexList* const vertices = model.GetVertexList(frame);
    const GEModelPolygonList* const polygons = model.GetPolygonList(level);
    if (vertices != nullptr && polygons != nullptr) {
        for (unsigned long m = 0; m < model.GetMaterialCount(); ++m) {
            const GEMaterial* const material = model.GetMaterial(m);
            // A material may have fewer levels than the one asked for; it then adds no triangles.
            if (material == nullptr || level >= material->mPolygonCounts.size())
                continue;
            for (unsigned long p = 0; p < material->mPolygonCounts[level]; ++p) {
                const unsigned long polygon = material->mFirstPolygons[level] + p;
                if (polygon >= polygons->GetSize())
                    break;
                for (const uint16_t index : (*polygons)[polygon].mIndices) {
                    // The indices of a triangle count from the first vertex of its material.
                    const unsigned long vertex = material->mFirstVertex + index;
                    if (vertex >= vertices->GetSize())
                        continue;
                    GE3DPoint point;
                    placed.Apply((*vertices)[vertex].mPoint, point);
                    if (IsInsideSidePlanes(point, planes))
                        return true;
                }
            }
        }
    }
    for (unsigned long c = 0; c < model.GetSubModelCount(); ++c) {
        const GEModel* const child = model.GetSubModel(c);
        if (child == nullptr)
            continue;
        GETransformation childPlaced;
        // A child's transformation is relative to its parent, so it is combined with the parent's
        // placement before the child is searched.
        placed.Apply(child->GetTransformation(frame), childPlaced);
        if (IsModelInView(*child, childPlaced, frame, level, planes))
            return true;
    }
    return false;
}

// The level of detail of the vertex test: three quarters of the way down the levels.
unsigned long InViewLevel(const GEModel& model)
{
    const unsigned long levels = model.GetLevelCount();
    // Four levels give 3 and eight give 6. One level rounds to 1 and two levels to 2, which the
    // clamp below brings back to 0 and 1.
    unsigned long level =
        static_cast<unsigned long>(std::lround(static_cast<double>(levels) * 0.75));
    if (level >= levels && level > 0)
        level = levels - 1;
    return level;
}

} // namespace

// Decides most cheaply by the bounding sphere and turns to the vertices of the model only when the
// sphere leaves it open.
bool VHUnitPicker::IsEntryInView(const VHUnitPickerEntry& entry,
                                 const std::vector<GE3DPlane>& planes) const
{
    if (entry.mModel == nullptr || planes.size() < 6)
        return false;
    GETransformation placed;
    entry.mTransformation.Apply(entry.mModel->GetTransformation(entry.mFrame), placed);
    if (entry.mScale != 1.0f) {
        placed.Scale(entry.mScale, entry.mScale, entry.mScale);
        placed.SetPosition(entry.mTransformation.GetPosition());
    }
    const GEBoundingBox& box = entry.mModel->GetBoundingBox(entry.mFrame);
    const GE3DPoint middle((box.mMinimum.x + box.mMaximum.x) * 0.5f,
                           (box.mMinimum.y + box.mMaximum.y) * 0.5f,
                           (box.mMinimum.z + box.mMaximum.z) * 0.5f);
    GE3DPoint centre;
    placed.Apply(middle, centre);
    // The bounding sphere first: wholly inside, or wholly outside one plane, decides.
    const double radius = static_cast<double>(entry.mModel->GetRadius(entry.mFrame)) * entry.mScale;
    bool inside = true;
    for (size_t p = 2; p < 6; ++p) {
        const double distance = planes[p].SignedDistance(centre);
        if (distance < -radius)
            return false;
        // The flag follows the centre and not the whole sphere. With a radius of 5, a distance of
        // -6 rejects the unit, -3 leaves it to the vertex test, and 2 passes this plane.
        if (distance < 0.0)
            inside = false;
    }
    if (inside)
        return true;
    return IsModelInView(*entry.mModel, placed, entry.mFrame, InViewLevel(*entry.mModel), planes);
}

// Appends to ids without clearing it, so that PickUnits can join two types in one list. A null
// player takes every owner and type 0 every type.
void VHUnitPicker::PickUnitsOfType(const GERectangle& rectangle, VHPlayer* const player,
                                   const long type, std::vector<unsigned long>& ids)
{
    TSCriticalSectionLock lock(mLock);
    std::vector<GE3DPlane> planes;
    mViewport.GetFrustrumWorldPlanes(rectangle, planes, mOrthographic);
    std::vector<unsigned long> units;
    std::vector<unsigned long> buildings;
    for (uint64_t i = mCount; i-- > 0;) {
        const VHUnitPickerEntry& entry = mEntries[i];
        VHUnit* const unit = entry.mUnit;
        VHUnitClass* const unitClass = unit->GetUnitClass();
        if (unit->GetComplexUnit() == nullptr || unitClass == nullptr || !unitClass->IsPickable() ||
            unit->GetHitPoints() <= 0)
            continue;
        if (NeedsOption(unitClass->mCategory, false) ||
            (unitClass->mCategory == 12 && !unitClass->mIsScenarioSelectable))
            continue;
        if ((player != nullptr && unit->mPlayer != player) ||
            (type != 0 && unitClass->mUnitType != type) || !IsEntryInView(entry, planes))
            continue;
        // The filters above look at the registered unit itself, while the id and the sorting into
        // units or buildings come from its outermost holder.
        VHUnit* const outer = Outermost(unit);
        VHUnitClass* const outerClass = outer->GetUnitClass();
        const unsigned long id = static_cast<unsigned long>(outer->mUnitID);
        if (outerClass != nullptr && outerClass->IsLandBuilding())
            buildings.push_back(id);
        else
            units.push_back(id);
    }
    // A given type answers all matches, units before buildings. Without a type, buildings are left
    // out as soon as there is one unit.
    if (type != 0) {
        ids.insert(ids.end(), units.begin(), units.end());
        ids.insert(ids.end(), buildings.begin(), buildings.end());
    } else if (!units.empty()) {
        ids.insert(ids.end(), units.begin(), units.end());
    } else if (!buildings.empty()) {
        // With nothing but buildings one is answered: the last registered, as the walk runs
        // backwards.
        ids.push_back(buildings.front());
    }
}

void VHUnitPicker::PickUnits(const GERectangle& rectangle, VHPlayer* const player, const long type,
                             std::vector<unsigned long>& ids)
{
    // PickUnitsOfType locks again on the same thread, so the lock has to allow that. Holding it
    // here keeps the list unchanged between the two passes.
    TSCriticalSectionLock lock(mLock);
    ids.clear();
    if (type == kTogetherType || type == kTogetherOtherType) {
        PickUnitsOfType(rectangle, player, kTogetherType, ids);
        PickUnitsOfType(rectangle, player, kTogetherOtherType, ids);
        return;
    }
    PickUnitsOfType(rectangle, player, type, ids);
}

// Unlike PickUnits it asks for no owner or hit points, and answers units and buildings mixed, from
// the last registration to the first.
void VHUnitPicker::PickUnitsInRectangle(const GERectangle& rectangle, const long type,
                                        std::vector<unsigned long>& ids)
{
    TSCriticalSectionLock lock(mLock);
    ids.clear();
    std::vector<GE3DPlane> planes;
    mViewport.GetFrustrumWorldPlanes(rectangle, planes, mOrthographic);
    const auto matches = [type](const int64_t unitType) {
        if (type == 0)
            return true;
        const bool together = type == kTogetherType || type == kTogetherOtherType;
        // Asked for 32 or 480, both types match; any other type matches itself alone.
        return together ? unitType == kTogetherType || unitType == kTogetherOtherType
                        : unitType == type;
    };
    for (uint64_t i = mCount; i-- > 0;) {
        const VHUnitPickerEntry& entry = mEntries[i];
        VHUnit* const unit = entry.mUnit;
        VHUnitClass* const unitClass = unit->GetUnitClass();
        if (unitClass == nullptr || !unitClass->IsPickable())
            continue;
        const int64_t category = unitClass->mCategory;
        if (category == 9 || category == 11 ||
            (category == 12 && !unitClass->mIsScenarioSelectable))
            continue;
        if (!matches(unitClass->mUnitType) || !IsEntryInView(entry, planes))
            continue;
        ids.push_back(static_cast<unsigned long>(Outermost(unit)->mUnitID));
    }
}
