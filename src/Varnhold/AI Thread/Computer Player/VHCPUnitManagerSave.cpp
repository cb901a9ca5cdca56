// The unit manager's block of a computer player's saved game: its orders epoch by epoch with
// their towns and continents, the ordered counts by class, the total and the production switch.
#include <algorithm>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"

namespace {

// The unit manager's loading is overridable: the member forwards through its slot.
VHModOverridable* const sLoadSlot = VHModMemberSlot<&VHCPUnitManager::LoadBase>::Add(
    "VHCPUnitManager::Load", kVHOverridableComputerPlayer);

// Stores the low byte first, so the file's byte order doesn't depend on the machine: 0x1234 goes
// out as 0x34, 0x12.
void PutU16At(unsigned char* at, uint16_t value)
{
    at[0] = static_cast<unsigned char>(value & 0xFFu);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// The inverse of PutU16At: bytes 0x34, 0x12 give 0x1234. Both bytes widen to int before the shift,
// so the high byte isn't lost.
uint16_t U16At(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// The game's epoch a saved position names, -1 when it names none.
long SavedEpoch(long position)
{
    const long epoch = VHTechTree::GetSavedEpochNumber(position);
    return epoch >= 0 && epoch < gEpochCount ? epoch : -1;
}

// The orders saved at position i: those of the epoch the game's numbering gives it.
const std::deque<VHCPUMRequest>* SavedOrders(const std::vector<std::deque<VHCPUMRequest>>& lists,
                                             long position)
{
    // A negative epoch, or one past the end of the lists, gives null. Saving treats that as an
    // epoch without orders, so a short or empty vector needs no padding first.
    const long epoch = VHEpochNumber(position);
    return epoch >= 0 && static_cast<size_t>(epoch) < lists.size()
               ? &lists[static_cast<size_t>(epoch)]
               : nullptr;
}

} // namespace

ESResult VHCPUnitManager::Save(FSFile& file) const
{
    return VHCPSaveBlock(*this, 0, 0, file);
}

ESResult VHCPUnitManager::Load(FSFile& file)
{
    return VHModMemberSlot<&VHCPUnitManager::LoadBase>::Call(sLoadSlot, this, file);
}

// The default body behind Load. Code that should honour an override has to call Load, as a direct
// call here goes past the slot.
ESResult VHCPUnitManager::LoadBase(FSFile& file)
{
    return VHCPLoadBlock(*this, 0, 0, file);
}

// Has to match SaveAt field for field: Save reserves exactly this many bytes, and SaveAt writes
// without checking for room. A field added to one must be added to the other. Two epochs holding 3
// and 0 orders, for instance, take 2 * 4 bytes of counts plus 3 * kOrderBytes.
size_t VHCPUnitManager::SavedBytes() const
{
    size_t bytes = static_cast<size_t>(std::max<long>(gEpochCount, 0)) * sizeof(uint32_t);
    for (long i = 0; i < gEpochCount; ++i) {
        if (const std::deque<VHCPUMRequest>* const orders = SavedOrders(mRequests, i))
            bytes += orders->size() * kOrderBytes;
    }
    bytes += sizeof(uint32_t) + mRequestedCounts.size() * kCountBytes + kTailBytes;
    bytes += sizeof(int32_t) + sizeof(uint32_t);
    // The same choice between the loaded ids and the live units as in SaveAt; if the two tests
    // differed, the size would not fit what is written.
    if (!mSavedRegistry.empty()) {
        for (const auto& [unitType, ids] : mSavedRegistry)
            bytes += 2 * sizeof(uint32_t) + ids.size() * sizeof(uint32_t);
    } else {
        for (const auto& [unitType, units] : mUnits)
            bytes += 2 * sizeof(uint32_t) + units.size() * sizeof(uint32_t);
    }
    return bytes;
}

// Writes the block from the given position and returns the position just past its last byte. The
// caller must have reserved SavedBytes() bytes there.
unsigned char* VHCPUnitManager::SaveAt(unsigned char* at) const
{
    for (long i = 0; i < gEpochCount; ++i) {
        const std::deque<VHCPUMRequest>* const orders = SavedOrders(mRequests, i);
        // A count goes out even for an epoch without a list, as the block has no epoch labels: the
        // reader knows an epoch by its position alone.
        VHCPPutU32At(at, orders != nullptr ? static_cast<int64_t>(orders->size()) : 0);
        at += sizeof(uint32_t);
        if (orders == nullptr)
            continue;
        for (const VHCPUMRequest& request : *orders) {
            // An order is laid out as type at 0, count at 4, a two-byte continent at 8 and the
            // town id at 10. ReadAt uses the same offsets, so a change here breaks loading unless
            // it is made there too.
            VHCPPutU32At(at, request.mUnitType);
            VHCPPutU32At(at + 4, request.mCount);
            PutU16At(at + 8, request.mContinent);
            VHCPPutU32At(at + 10, request.mTownID);
            at += kOrderBytes;
        }
    }
    VHCPPutU32At(at, static_cast<int64_t>(mRequestedCounts.size()));
    at += sizeof(uint32_t);
    for (const auto& [unitType, count] : mRequestedCounts) {
        VHCPPutU32At(at, static_cast<int64_t>(unitType));
        VHCPPutU32At(at + 4, static_cast<int64_t>(count));
        at += kCountBytes;
    }
    VHCPPutU32At(at, mTotalRequested);
    VHCPPutFlagAt(at + 4, mProductionEnabled);
    at += kTailBytes;
    VHCPPutU32At(at, mInProduction);
    at += sizeof(int32_t);
    // A block loaded and not yet restored saves the ids it was given.
    const auto putClass = [&at](int64_t unitType, size_t count) {
        VHCPPutU32At(at, unitType);
        VHCPPutU32At(at + 4, static_cast<int64_t>(count));
        at += 2 * sizeof(uint32_t);
    };
    if (!mSavedRegistry.empty()) {
        VHCPPutU32At(at, static_cast<int64_t>(mSavedRegistry.size()));
        at += sizeof(uint32_t);
        for (const auto& [unitType, ids] : mSavedRegistry) {
            putClass(unitType, ids.size());
            for (const uint32_t id : ids) {
                VHCPPutU32At(at, id);
                at += sizeof(uint32_t);
            }
        }
        return at;
    }
    VHCPPutU32At(at, static_cast<int64_t>(mUnits.size()));
    at += sizeof(uint32_t);
    for (const auto& [unitType, units] : mUnits) {
        putClass(unitType, units.size());
        for (const VHComplexUnit* const unit : units) {
            // Units are saved by id, since a pointer means nothing in the next session. The id
            // takes 32 bits in the block.
            VHCPPutU32At(at, static_cast<int64_t>(static_cast<uint32_t>(unit->mUnitID)));
            at += sizeof(uint32_t);
        }
    }
    return at;
}

void VHCPUnitManager::Save(VHCPBlockWriter& out) const
{
    SaveAt(out.Room(SavedBytes()));
}

// Walks the block without storing anything and follows the same layout as ReadAt. The counts are
// read against upper limits here, while ReadAt takes them as they come.
void VHCPUnitManager::Check(VHCPBlockReader& in)
{
    const long positions = VHTechTree::GetSavedEpochCount();
    for (long i = 0; i < positions && in.mResult == keseOK; ++i) {
        // An empty list under an unknown epoch is accepted; one holding even a single order makes
        // the block bad data.
        const uint32_t count = in.Count(kMostRequests, kOrderBytes);
        // Orders saved under an epoch the game does not have cannot be filed anywhere.
        if (in.mResult == keseOK && count > 0 && SavedEpoch(i) < 0) {
            in.mResult = keseBadData;
            return;
        }
        in.Skip(static_cast<uint64_t>(count) * kOrderBytes);
    }
    const uint32_t classes = in.Count(kMostRequests, kCountBytes);
    // The count is widened to 64 bits before the multiplication, so a large one can't wrap round
    // to a small skip.
    in.Skip(static_cast<uint64_t>(classes) * kCountBytes + kTailBytes + sizeof(int32_t));
    const uint32_t registered = in.Count(kMostUnits, 2 * sizeof(uint32_t));
    for (uint32_t k = 0; k < registered && in.mResult == keseOK; ++k) {
        in.Skip(sizeof(uint32_t));
        const uint32_t units = in.Count(kMostUnits, sizeof(uint32_t));
        in.Skip(static_cast<uint64_t>(units) * sizeof(uint32_t));
    }
}

// With apply false the block is checked and the manager left as it was; with apply true it is
// loaded. ReadAt does no bounds checks, so a checking pass has to come before the loading one.
void VHCPUnitManager::Read(VHCPBlockReader& in, bool apply)
{
    if (!apply) {
        Check(in);
        return;
    }
    if (in.mResult != keseOK)
        return;
    // ReadAt works on a bare pointer and doesn't move the reader, so the bytes it used are skipped
    // here for whatever follows.
    in.Skip(static_cast<uint64_t>(ReadAt(in.Here()) - in.Here()));
}

const unsigned char* VHCPUnitManager::ReadAt(const unsigned char* at)
{
    // One empty list per epoch of the game. SavedEpoch returns less than gEpochCount, so its
    // result can index this vector directly once it is known not to be negative.
    mRequests.assign(static_cast<size_t>(std::max<long>(gEpochCount, 0)), {});
    const long positions = VHTechTree::GetSavedEpochCount();
    for (long i = 0; i < positions; ++i) {
        const uint32_t count = VHCPU32At(at);
        at += sizeof(uint32_t);
        const long epoch = SavedEpoch(i);
        // The position moves on for a dropped order too; otherwise everything after it would be
        // read from the wrong place.
        for (uint32_t k = 0; k < count; ++k, at += kOrderBytes) {
            // The initialiser puts the town before the continent, the reverse of their order in
            // the block, hence offset 10 before offset 8.
            const VHCPUMRequest request{VHCPU32At(at), VHCPU32At(at + 4), VHCPS32At(at + 10),
                                        U16At(at + 8)};
            if (epoch >= 0 && IsLoadableRequest(request))
                mRequests[static_cast<size_t>(epoch)].push_back(request);
        }
    }
    const uint32_t classes = VHCPU32At(at);
    at += sizeof(uint32_t);
    mRequestedCounts.clear();
    // If a type occurs twice, its later count replaces the earlier one.
    for (uint32_t k = 0; k < classes; ++k, at += kCountBytes)
        mRequestedCounts[VHCPU32At(at)] = VHCPU32At(at + 4);
    mTotalRequested = VHCPS32At(at);
    mProductionEnabled = VHCPFlagAt(at + 4);
    at += kTailBytes;
    mInProduction = VHCPS32At(at);
    at += sizeof(int32_t);
    const uint32_t registered = VHCPU32At(at);
    at += sizeof(uint32_t);
    // The ids are kept as read and mUnits isn't touched: the registry holds numbers here, not
    // units.
    mSavedRegistry.clear();
    for (uint32_t k = 0; k < registered; ++k) {
        const int64_t unitType = VHCPU32At(at);
        const uint32_t units = VHCPU32At(at + 4);
        at += 2 * sizeof(uint32_t);
        std::vector<uint32_t> ids(units);
        for (uint32_t& id : ids) {
            id = VHCPU32At(at);
            at += sizeof(uint32_t);
        }
        mSavedRegistry.emplace_back(unitType, std::move(ids));
    }
    return at;
}

// The type must be above 0 and inside the class table, and its class must exist and have a
// technology. The count may run from 0 to kLoadedCountLimit - 1. The range test comes first
// because the type then indexes the table.
bool VHCPUnitManager::IsLoadableRequest(const VHCPUMRequest& request)
{
    if (request.mUnitType <= 0 ||
        static_cast<uint64_t>(request.mUnitType) >= static_cast<uint64_t>(gUnitClassTableSize))
        return false;
    const VHUnitClass* const unitClass = gUnitClassTable[request.mUnitType];
    return unitClass != nullptr && static_cast<long>(unitClass->mTechnology) != kVHNoTechnology &&
           request.mCount >= 0 && request.mCount < kLoadedCountLimit;
}
