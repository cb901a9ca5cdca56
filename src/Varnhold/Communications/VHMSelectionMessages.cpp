/*
 * Applies selection changes to a player and packs unit lists into a short wire form. A picked
 * rectangle becomes a list of ids, which is compressed and at once decompressed again, so that the
 * sender works from the same list a receiver will decode. Ids that do not fit stay in the message
 * as overflow, and CreateContinuation turns them into the next message of the chain. Every Execute
 * finds its player through VHSelectionMessagePlayer. The toggling messages also look at the
 * fast-selection state, under which they toggle twice and so cancel themselves out.
 */
#include "VHMSelectionMessages.h"

#include <map>

#include "VHComplexUnit.h"
#include "VHFastSelection.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// Run headers of a compressed list: the top two bits give the page bytes that follow (none, one,
// two), the low six bits the count of ids; 0xFF is the empty marker.
constexpr uint8_t kPageOneByte = 0x40;
constexpr uint8_t kPageTwoBytes = 0x80;
constexpr uint8_t kEmptyMarker = 0xFF;
// Six bits count up to 63, which is also the limit of ids per message, so a full page cannot spill
// into the flag bits. Header 0x45 means one page byte followed by five ids.
constexpr uint8_t kCountMask = 0x3F;

bool FastSelecting()
{
    const VHFastSelection* const selection = VHGetFastSelection();
    return selection != nullptr && selection->mFastSelecting;
}

VHUnit* WorldUnit(uint32_t id)
{
    // The cast gives null for a world object that is not a VHUnit, so callers treat it like an
    // unknown id.
    return gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
}

// Removes the unit from the player's selection when it is in it, adds it otherwise.
void Toggle(VHPlayer& player, uint32_t id)
{
    VHUnit* const unit = WorldUnit(id);
    if (unit == nullptr)
        return;
    // A unit without a complex unit cannot be found in the group, so it takes the adding path.
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex != nullptr && player.mSelectedGroup != nullptr &&
        player.mSelectedGroup->Contains(complex))
        player.RemoveUnitFromSelectedGroup(static_cast<long>(id));
    else
        player.AddUnitToSelectedGroup(id, true);
}

} // namespace

// Running inside RunOnLocalSelection is what lets VHSelectionMessagePlayer find a local selection
// player instead of the sender.
void VHPlayer::ExecuteSelectionMessage(NEMessage* message)
{
    if (message != nullptr)
        RunOnLocalSelection([message] { message->Execute(); });
}

VHPlayer* VHSelectionMessagePlayer(const VHMessage& message)
{
    VHPlayer* const local = VHPlayer::GetLocalSelectionPlayer();
    // The sender may be null as well, so callers test the result.
    return local != nullptr ? local : message.GetSender();
}

void VHMSelectUnit::Execute()
{
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->SelectUnit(mUnitID, true, true);
}

void VHMAddUnitToSelectedGroup::Execute()
{
    VHPlayer* const player = VHSelectionMessagePlayer(*this);
    if (player == nullptr)
        return;
    Toggle(*player, mUnitID);
    // The second toggle undoes the first: a selected unit is removed and then added back.
    if (FastSelecting())
        Toggle(*player, mUnitID);
}

void VHMAlwaysAddUnitToSelectedGroup::Execute()
{
    VHPlayer* const player = VHSelectionMessagePlayer(*this);
    if (player != nullptr && WorldUnit(mUnitID) != nullptr)
        player->AddUnitToSelectedGroup(mUnitID, true);
}

void VHMRemoveUnitFromSelectedGroup::Execute()
{
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->RemoveUnitFromSelectedGroup(static_cast<long>(mUnitID));
}

void VHMUnselectAllUnits::Execute()
{
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->UnselectAllUnits();
}

uint8_t VHCompressUnits(const std::vector<long>& ids, uint8_t player, unsigned char* out,
                        std::vector<long>& overflow)
{
    // The ids must not be the overflow vector itself, or this would empty them before they are
    // read.
    overflow.clear();
    out[0] = player;
    if (ids.empty()) {
        // An empty list still takes two bytes, the player and the marker.
        out[1] = kEmptyMarker;
        return 2;
    }
    // Pages in ascending order (the map's order), ids of a page in the order given.
    std::map<uint32_t, std::vector<long>> pages;
    // The page is the middle 16 bits of the id. Id 0x02012C05 has player 0x02, page 0x012C and low
    // byte 0x05. The top byte is dropped here, which is why one list can serve only one player.
    for (const long id : ids)
        pages[(static_cast<uint32_t>(id) >> 8) & 0xFFFF].push_back(id);
    unsigned long at = 1;
    unsigned long budget = kVHMCompressedIDs;
    for (const auto& [page, pageIDs] : pages) {
        // The budget runs across pages. With 40 ids on the first page and 30 on the second, 40 and
        // then 23 are written and 7 overflow; later pages overflow whole.
        const unsigned long count = pageIDs.size() < budget ? pageIDs.size() : budget;
        for (size_t i = count; i < pageIDs.size(); ++i)
            overflow.push_back(pageIDs[i]);
        if (count == 0)
            continue;
        // The shortest header that can hold the page is used. One id 0x05 on page 0x012C is
        // written as 81 01 2C 05, while on page 0 it is just 01 05.
        if (page == 0) {
            out[at++] = static_cast<uint8_t>(count);
        } else if (page < 256) {
            out[at++] = static_cast<uint8_t>(kPageOneByte | count);
            out[at++] = static_cast<uint8_t>(page);
        } else {
            out[at++] = static_cast<uint8_t>(kPageTwoBytes | count);
            out[at++] = static_cast<uint8_t>(page >> 8);
            out[at++] = static_cast<uint8_t>(page);
        }
        for (size_t i = 0; i < count; ++i)
            out[at++] = static_cast<uint8_t>(pageIDs[i]);
        budget -= count;
    }
    // The worst case is 63 ids each on its own two-byte page: 1 + 63 * 4 = 253 bytes, which still
    // fits the returned byte.
    return static_cast<uint8_t>(at);
}

void VHDecompressUnits(const unsigned char* list, unsigned long length, std::vector<long>& ids)
{
    ids.clear();
    if (length == 0)
        return;
    // The player byte goes back to the top of each id, where compression took it off.
    const uint32_t player = static_cast<uint32_t>(list[0]) << 24;
    unsigned long at = 1;
    while (at < length) {
        const uint8_t header = list[at++];
        // Headers with both page bits set are not produced by the compressor; they are skipped as
        // single bytes, as is the empty marker.
        if (header == kEmptyMarker || header >= 0xC0)
            continue;
        uint32_t page = 0;
        if ((header & kPageTwoBytes) != 0) {
            // A list cut off inside a page number ends the decoding, and the ids read so far are
            // kept.
            if (at + 2 > length)
                return;
            page = (static_cast<uint32_t>(list[at]) << 8) | list[at + 1];
            at += 2;
        } else if ((header & kPageOneByte) != 0) {
            if (at + 1 > length)
                return;
            page = list[at++];
        }
        const unsigned long count = header & kCountMask;
        // The count comes from the list itself, so the length is tested for each id as well.
        for (unsigned long i = 0; i < count && at < length; ++i)
            ids.push_back(static_cast<long>(player | (page << 8) | list[at++]));
    }
}

VHMSelectUnits::VHMSelectUnits(uint8_t inType) : VHMessage(inType, true) {}

VHMSelectUnits::VHMSelectUnits(const GERectangle& inRectangle, int64_t inPickMode, uint8_t inType)
    : VHMessage(inType, true), mRectangle(inRectangle), mPickMode(inPickMode)
{
    mRouting = 255;
    mSenderSlot = 255;
    std::vector<uint32_t> picked;
    VHPresentation().PickUnits(inRectangle, inPickMode, picked);
    const std::vector<long> ids(picked.begin(), picked.end());
    // Without a world the list is written for player 0.
    const uint8_t local = gWorld != nullptr ? static_cast<uint8_t>(gWorld->mLocalPlayer) : 0;
    SetUnits(ids, local);
}

VHMSelectUnits::VHMSelectUnits(const VHMSelectUnits& inPrevious, uint8_t inType)
    : VHMessage(inType, true), mRectangle(inPrevious.mRectangle), mPickMode(inPrevious.mPickMode),
      mIsContinuation(true)
{
    mRouting = 255;
    mSenderSlot = 255;
    // The overflow becomes the new list, under the player byte of the previous message. A pick of
    // 150 ids thus travels as 63, 63 and 24.
    SetUnits(inPrevious.mOverflowUnits, inPrevious.mCompressedUnits[0]);
}

void VHMSelectUnits::SetUnits(const std::vector<long>& inIDs, uint8_t inPlayer)
{
    mCompressedLength = VHCompressUnits(inIDs, inPlayer, mCompressedUnits, mOverflowUnits);
    // Reading the list back puts mUnits in page order and leaves out the overflow, exactly as on
    // the receiving side.
    VHDecompressUnits(mCompressedUnits, mCompressedLength, mUnits);
}

void VHMSelectUnits::CodeFields(NEWireCoder& coder)
{
    coder.U8(mCompressedLength);
    // The length is refused before any list byte is read, and mUnits is left as it was.
    if (coder.IsReading() && mCompressedLength > kVHMMaxCompressedUnits) {
        coder.Reader().Fail();
        return;
    }
    coder.Bytes(mCompressedUnits, mCompressedLength);
    if (coder.IsReading() && coder.IsGood())
        VHDecompressUnits(mCompressedUnits, mCompressedLength, mUnits);
}

VHMSelectUnits* VHMSelectUnits::CreateContinuation() const
{
    if (mOverflowUnits.empty())
        return nullptr;
    // The continuation adds; another selecting message would replace the units this one had just
    // selected.
    return new VHMAddUnitsToSelectedGroup(*this, kVHMAddUnitsToSelectedGroup);
}

void VHMSelectUnits::Execute()
{
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->SelectUnits(mUnits);
}

void VHMAddUnitsToSelectedGroup::Execute()
{
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->AddUnitsToSelectedGroup(mUnits);
}

void VHMAddAndRemoveUnitsFromSelectedGroup::Execute()
{
    VHPlayer* const player = VHSelectionMessagePlayer(*this);
    if (player == nullptr)
        return;
    player->AddAndRemoveUnitsFromSelectedGroup(mUnits);
    // As with a single unit, the second pass reverses the first.
    if (FastSelecting())
        player->AddAndRemoveUnitsFromSelectedGroup(mUnits);
}

VHMSelectUnits* VHMAddAndRemoveUnitsFromSelectedGroup::CreateContinuation() const
{
    if (mOverflowUnits.empty())
        return nullptr;
    // Continues with the same toggling type, since the inherited continuation would only add and
    // never remove a selected unit.
    return new VHMAddAndRemoveUnitsFromSelectedGroup(*this, mMessageType);
}

void VHMSelectTheseUnits::CodeFields(NEWireCoder& coder)
{
    uint32_t count = static_cast<uint32_t>(mUnits.size());
    coder.U32(count);
    if (coder.IsReading()) {
        mUnits.clear();
        // Each id takes four bytes: a count the bytes cannot hold is refused before any is read.
        if (!coder.IsGood() || count > coder.Reader().Left() / 4) {
            coder.Reader().Fail();
            return;
        }
        mUnits.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            coder.U32(id);
            mUnits.push_back(static_cast<long>(id));
        }
        return;
    }
    for (long& id : mUnits) {
        // Each id goes through a 32-bit copy, because long may be wider than the four bytes the
        // reader expects.
        uint32_t value = static_cast<uint32_t>(id);
        coder.U32(value);
    }
}

void VHMSelectTheseUnits::Execute()
{
    // Only the sender's own units that it may select are taken, as for a picked list.
    if (VHPlayer* const player = VHSelectionMessagePlayer(*this))
        player->SelectUnits(mUnits);
}
