// The personnel office and its requests in the saved game, and their repair once every unit is
// loaded.
#include <cstring>
#include <set>

#include "VHCPBlockIO.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"

namespace {

// The versions whose requests carry no expiry time: each expires ten minutes after it was made.
bool HasNoExpiry(unsigned long major, unsigned long minor)
{
    // Version 0.221 still counts as having none, while 0.222 and every 1.x version carry one.
    return major == 0 && minor <= 221;
}

} // namespace

// The slots go first as records of kSlotBytes each, then the request's own fields in the order in
// which Read takes them. A field added or moved here needs the same change in Read, under a
// version test, or older saves are read out of step.
void VHCPPersonnelRequest::Save(unsigned long major, unsigned long minor,
                                VHCPBlockWriter& out) const
{
    out.Put(static_cast<uint32_t>(mUnits.size()));
    for (const Unit& slot : mUnits) {
        unsigned char* const at = out.Room(kSlotBytes);
        VHCPPutU32At(at, slot.mUnit != nullptr ? static_cast<int64_t>(slot.mUnit->mUnitID)
                                               : static_cast<int64_t>(Unit::kNone));
        VHCPPutU32At(at + 4, slot.mClassID);
        VHCPPutU32At(at + 8, static_cast<int64_t>(slot.mUnitID));
        VHCPPutFlagAt(at + 12, slot.mRequested);
    }
    out.Put(mFill);
    out.Value(mID);
    out.Put(mContinent);
    out.Value(mTownID);
    out.Value(mPosition.mX);
    out.Value(mPosition.mY);
    out.Put(static_cast<uint32_t>(mCreatedTime));
    // Read decides by the same test whether to take this field. If the two differed, every value
    // behind it would be read from the wrong place.
    if (!HasNoExpiry(major, minor))
        out.Put(static_cast<uint32_t>(mExpireTime));
}

// Takes every field into locals first and touches the request only when all of them were read
// without error. With apply false it merely moves the reader past the request.
void VHCPPersonnelRequest::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                bool apply)
{
    const uint32_t count = in.Count(kMostSlots, kSlotBytes);
    const unsigned char* const slots = in.Bytes(static_cast<uint64_t>(count) * kSlotBytes);
    const float fill = in.Take<float>();
    const int64_t id = in.Value();
    const uint16_t continent = in.Take<uint16_t>();
    const int64_t town = in.Value();
    const int64_t x = in.Value();
    const int64_t y = in.Value();
    const uint32_t created = in.U32();
    const bool expires = !HasNoExpiry(major, minor);
    // An old request holds the largest time until Restore works out its expiry from the creation
    // time.
    const uint32_t expiry = expires ? in.U32() : 0xFFFFFFFFu;
    if (!apply || in.mResult != keseOK)
        return;
    Clear();
    for (uint32_t k = 0; k < count; ++k) {
        const unsigned char* const at = slots + static_cast<size_t>(k) * kSlotBytes;
        Unit slot;
        // Only the id is taken here; Restore looks the unit up and sets mUnit.
        slot.mSavedUnit = VHCPU32At(at);
        slot.mClassID = VHCPS32At(at + 4);
        const uint32_t wanted = VHCPU32At(at + 8);
        slot.mUnitID = wanted != 0 ? wanted : kVHCPAnyUnit;
        slot.mRequested = VHCPFlagAt(at + 12);
        mUnits.push_back(slot);
    }
    mFill = fill;
    mID = id;
    mContinent = continent;
    mTownID = town;
    mPosition = U2DPoint<long>(static_cast<long>(x), static_cast<long>(y));
    mCreatedTime = created;
    mExpireTime = expiry;
}

// Turns the saved ids into referenced units and rebuilds the slot list from the slots that are
// still usable. mFilled is counted afresh on the way, so it must run before anything relies on
// that count or on mUnit.
long VHCPPersonnelRequest::Restore(unsigned long major, unsigned long minor)
{
    mFilled = 0;
    std::vector<Unit> kept;
    for (Unit& slot : mUnits) {
        const uint32_t saved = slot.mSavedUnit;
        slot.mSavedUnit = Unit::kNone;
        if (saved != Unit::kNone) {
            VHComplexUnit* const unit = VHCPComplexUnitByID(saved);
            // A saved unit that is not found or is not military loses its whole slot. No reference
            // has been taken yet, so there is none to give back.
            if (unit == nullptr || !VHCPCombatManager::IsMilitaryTypeUnit(unit))
                continue;
            // This reference belongs to the slot; VHCPPersonnel::Restore releases it when it drops
            // the slot as a duplicate.
            unit->Reference();
            slot.mUnit = unit;
            slot.mRequested = true;
            ++mFilled;
            VHCPSetUnitState(unit, kVHCPStateDraftDeferred);
        } else if (!VHCPCombatManager::IsMilitaryType(slot.mClassID)) {
            // A slot without a saved unit is kept only while it asks for a military class.
            continue;
        }
        kept.push_back(slot);
    }
    mUnits = std::move(kept);
    SetFill(1.0f);
    TakeNearestTown();
    if (HasNoExpiry(major, minor))
        mExpireTime = mCreatedTime + kVHCPRequestLifetime;
    return 0;
}

void VHCPPersonnel::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    out.Put(static_cast<uint32_t>(mPool.size()));
    for (const auto& entry : mPool) {
        out.Value(entry.first);
        // An entry not yet restored has no unit, so its saved id is written again and is not lost.
        out.Put(entry.second.mUnit != nullptr ? static_cast<uint32_t>(entry.second.mUnit->mUnitID)
                                              : entry.second.mSavedUnit);
    }
    out.Put(static_cast<uint32_t>(mRequests.size()));
    for (const auto& entry : mRequests) {
        out.Value(entry.first);
        entry.second->Save(major, minor, out);
    }
    out.Value(mNextRequestID);
    out.Put(static_cast<uint32_t>(mDeferredDrafts.size()));
    for (const uint64_t id : mDeferredDrafts)
        out.Value(static_cast<int64_t>(id));
}

// Walks the sections in Save's order. The pool and each request are applied as soon as they are
// read, the next id and the deferred drafts only when the whole read succeeded. With apply false
// the office is left unchanged.
void VHCPPersonnel::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply)
{
    // The least bytes of a request: its slot count and the fields behind the slots.
    constexpr size_t kLeastRequest =
        sizeof(int32_t) + sizeof(uint32_t) + VHCPPersonnelRequest::kFieldBytes - sizeof(uint32_t);
    const uint32_t pooled = in.Count(kMostEntries, 2 * sizeof(uint32_t));
    const unsigned char* const pool =
        in.Bytes(static_cast<uint64_t>(pooled) * 2 * sizeof(uint32_t));
    if (apply && in.mResult == keseOK) {
        ClearAll();
        mDeferredDrafts.clear();
        for (uint32_t k = 0; k < pooled; ++k) {
            PoolEntry entry;
            // Each entry takes eight bytes, the class id and then the unit id: entry 3 has its
            // class at byte 24 and its unit at byte 28.
            entry.mSavedUnit = VHCPU32At(pool + 8 * static_cast<size_t>(k) + 4);
            mPool.emplace_hint(mPool.end(), VHCPS32At(pool + 8 * static_cast<size_t>(k)), entry);
        }
    }
    const uint32_t requests = in.Count(kMostEntries, kLeastRequest);
    for (uint32_t k = 0; k < requests && in.mResult == keseOK; ++k) {
        const int64_t id = in.Value();
        if (!apply) {
            // Requests differ in length with their slots, so even a mere check has to read each
            // one to find where the next begins.
            VHCPPersonnelRequest probe(this);
            probe.Read(major, minor, in, false);
            continue;
        }
        auto* const request = new VHCPPersonnelRequest(this);
        request->Read(major, minor, in, true);
        // The id written ahead of the request replaces the one read inside it, before the request
        // is registered.
        request->mID = id;
        RegisterRequest(request);
    }
    const int64_t next = in.Value();
    const uint32_t deferred = in.Count(kMostEntries, sizeof(uint32_t));
    const unsigned char* const ids = in.Bytes(static_cast<uint64_t>(deferred) * sizeof(uint32_t));
    if (!apply || in.mResult != keseOK)
        return;
    mNextRequestID = next;
    for (uint32_t k = 0; k < deferred; ++k)
        mDeferredDrafts.insert(VHCPU32At(ids + sizeof(uint32_t) * k));
}

// The order of the passes matters: the pool's ids become units, then each request binds its own
// slots, and only after that can a unit held by two slots be found.
long VHCPPersonnel::Restore(unsigned long major, unsigned long minor)
{
    std::set<const VHComplexUnit*> seen;
    for (auto entry = mPool.begin(); entry != mPool.end();) {
        const uint32_t saved = entry->second.mSavedUnit;
        entry->second.mSavedUnit = VHCPPersonnelRequest::Unit::kNone;
        VHComplexUnit* const unit =
            entry->second.mUnit != nullptr
                ? entry->second.mUnit
                : (saved != VHCPPersonnelRequest::Unit::kNone ? VHCPComplexUnitByID(saved)
                                                              : nullptr);
        // The insertion fails for a unit already met: of the saved ids 7, 7 and 9 the second 7 is
        // dropped.
        if (unit == nullptr || !seen.insert(unit).second) {
            // Only an entry that already had its unit holds a reference; one with just an id has
            // none to release.
            if (entry->second.mUnit != nullptr)
                entry->second.mUnit->Release();
            entry = mPool.erase(entry);
            continue;
        }
        if (entry->second.mUnit == nullptr) {
            unit->Reference();
            entry->second.mUnit = unit;
        }
        ++entry;
    }
    long result = 0;
    for (auto& entry : mRequests) {
        const long restored = entry.second->Restore(major, minor);
        // The first result other than 0 is the one returned, but the remaining requests are still
        // restored.
        if (result == 0)
            result = restored;
    }
    // A unit in more than one slot stays in the first met: requests in id order, slots last
    // first.
    std::set<const VHComplexUnit*> held;
    for (auto& entry : mRequests) {
        VHCPPersonnelRequest* const request = entry.second;
        // Counting down keeps the slots still to be visited in place when slot k is erased.
        for (size_t k = request->mUnits.size(); k-- > 0;) {
            VHComplexUnit* const unit = request->mUnits[k].mUnit;
            if (unit == nullptr || held.insert(unit).second)
                continue;
            unit->Release();
            --request->mFilled;
            request->mUnits.erase(request->mUnits.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // Three filled slots of four give 0.75. A request with no slots left counts as full, which
        // also avoids a division by zero.
        request->mFill = request->mUnits.empty() ? 1.0f
                                                 : static_cast<float>(request->mFilled) /
                                                       static_cast<float>(request->mUnits.size());
    }
    return result;
}

// Files the entry by its id alone; Restore binds the unit later, or drops the entry when there is
// none.
void VHCPPersonnel::TakeSavedEntry(int64_t classID, uint32_t unit)
{
    PoolEntry entry;
    entry.mSavedUnit = unit;
    mPool.emplace(classID, entry);
}

// Builds a request of two slots, one with the class and the saved unit, the other with only the
// wanted unit's id set. The units are bound in Restore.
VHCPPersonnelRequest* VHCPPersonnel::TakeSavedRequest(int64_t classID, uint32_t unit,
                                                      uint64_t wanted)
{
    VHCPPersonnelRequest* const request = NewRequest();
    VHCPPersonnelRequest::Unit slot;
    slot.mClassID = classID;
    slot.mRequested = true;
    slot.mSavedUnit = unit;
    request->mUnits.push_back(slot);
    slot = VHCPPersonnelRequest::Unit();
    slot.mUnitID = wanted;
    request->mUnits.push_back(slot);
    RegisterRequest(request);
    // This comes after the registration, on which the returned pointer relies from here on.
    request->Dereference();
    return request;
}
