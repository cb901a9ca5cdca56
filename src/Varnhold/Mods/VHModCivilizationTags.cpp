/*
 * Carries a player's civilization tags between machines and in and out of files. Tags that fit go
 * into a message that is either handed to gCommunications or executed at once. On receipt,
 * CodeFields marks a broken message rather than failing, and Execute drops it or stores the tags,
 * applying the traits if the player's civilization is already noted as applied. The file functions
 * write a block and parse it back in the same layout, so both must change together. Named upgrades
 * are stored as category and level and turned back into ids by lookup.
 */
#include "VHModManager.h"

#include "VHModCivilizationTags.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "NESynchronousCommunications.h"
#include "VHModCivilizationCategories.h"
#include "VHModCivilizations.h"
#include "VHPlayer.h"
#include "VHWorld.h"

namespace {

constexpr uint8_t kHostSlot = 254;
constexpr uint8_t kLocalSlot = 255;
// The most a single length byte can state. PutShortText cuts longer text to this, while
// VHModSendCivilizationTagTexts leaves the whole tag out.
constexpr size_t kMostTextBytes = 255;

std::vector<std::string> sBuilderTags;

void PutShortText(std::vector<uint8_t>& bytes, const std::string& text)
{
    const size_t size = text.size() < kMostTextBytes ? text.size() : kMostTextBytes;
    bytes.push_back(static_cast<uint8_t>(size));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<long>(size));
}

// Writes the low byte first whatever the machine's own order, as ByteReader::U32 expects: 258
// becomes 2, 1, 0, 0.
void PutU32(std::vector<uint8_t>& bytes, const uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A reader over a block's bytes that stops for good at the first shortage.
struct ByteReader
{
    const uint8_t* mBytes;
    size_t mSize;
    // Never passes mSize, because each read checks before it advances; the subtractions from mSize
    // therefore cannot wrap. A failed read leaves it where it was.
    size_t mAt = 0;

    bool U32(uint32_t& value)
    {
        if (mSize - mAt < 4)
            return false;
        value = static_cast<uint32_t>(mBytes[mAt]) | (static_cast<uint32_t>(mBytes[mAt + 1]) << 8) |
                (static_cast<uint32_t>(mBytes[mAt + 2]) << 16) |
                (static_cast<uint32_t>(mBytes[mAt + 3]) << 24);
        mAt += 4;
        return true;
    }
    bool ShortText(std::string& text)
    {
        if (mAt >= mSize)
            return false;
        const size_t size = mBytes[mAt];
        // The 1 is the length byte itself. With mSize 10 and mAt 7, two bytes follow the length,
        // so a stated size of 3 is refused.
        if (mSize - mAt - 1 < size)
            return false;
        text.assign(reinterpret_cast<const char*>(mBytes + mAt + 1), size);
        mAt += 1 + size;
        return true;
    }
};

// Whether the sender may set the player's tags: the player's own machine, the host for a
// computer player, or this machine running the message itself outside a network game.
bool IsSendersPlayer(const uint8_t sender, VHPlayer* const player)
{
    if (sender == kLocalSlot)
        return true;
    if (sender == kHostSlot && !player->IsHuman())
        return true;
    return gWorld != nullptr && gWorld->GetPlayerBySlot(sender) == player;
}

} // namespace

// One body serves both directions, so the player byte, the count and the tags keep the same order
// when written and read. Each tag is a length byte followed by its text without a terminator.
void VHMCivilizationTags::CodeFields(NEWireCoder& coder)
{
    coder.U8(mPlayer);
    uint32_t count = static_cast<uint32_t>(mTags.size());
    coder.U32(count);
    if (!coder.IsReading()) {
        for (std::string& tag : mTags) {
            // The cast keeps the length only because VHModSendCivilizationTagTexts admits no tag
            // over 255 bytes; 256 would become 0.
            uint8_t size = static_cast<uint8_t>(tag.size());
            coder.U8(size);
            coder.Bytes(reinterpret_cast<unsigned char*>(tag.data()), size);
        }
        return;
    }
    mTags.clear();
    // Every tag takes at least its length byte within the message's 512 bytes.
    mWhole = coder.IsGood() && count <= kMostBytes - kTagsAt;
    // Counts from the start of the message, header included, so that it can be compared with
    // kMostBytes directly.
    unsigned long at = kTagsAt;
    for (uint32_t k = 0; k < count && mWhole; ++k) {
        NEWireReader& reader = coder.Reader();
        if (at >= kMostBytes || reader.Left() < 1) {
            mWhole = false;
            break;
        }
        const unsigned long size = reader.Position()[0];
        // The last byte of the text lies at offset at + size, which must be 511 or less. At 500, a
        // tag of 11 bytes just fits and one of 12 does not. The second test covers a message that
        // arrived shorter than the limit.
        if (at + size >= kMostBytes || reader.Left() < 1 + size) {
            mWhole = false;
            break;
        }
        mTags.emplace_back(reinterpret_cast<const char*>(reader.Position() + 1), size);
        coder.Advance(1 + size);
        at += 1 + size;
    }
    // What a message that is not whole still holds is not read: it is dropped when it runs.
    if (!mWhole)
        coder.Advance(coder.Reader().Left());
}

void VHMCivilizationTags::Execute()
{
    const unsigned player = mPlayer;
    if (!mWhole) {
        gModManager.Log("a civilization tags message for player %u dropped: not whole", player);
        return;
    }
    VHPlayer* const target = VHModFindPlayer(mPlayer);
    if (target == nullptr) {
        gModManager.Log("a civilization tags message for player %u dropped: no such player",
                        player);
        return;
    }
    // Must follow the null test, since IsSendersPlayer calls IsHuman on the player.
    if (!IsSendersPlayer(mSenderSlot, target)) {
        gModManager.Log("a civilization tags message for player %u dropped: slot %u sent it",
                        player, static_cast<unsigned>(mSenderSlot));
        return;
    }
    VHModSetPlayerFileTags(mPlayer, mTags);
    // Tags that come before the civilization is applied are only stored, and
    // VHModApplyCivilizationTraits finds them in the store later. Afterwards they have to take
    // effect here, which is why storing comes first.
    if (VHModIsCivilizationApplied(mPlayer))
        VHModApplyCivilizationTraits(target);
}

NEMessage* VHModBuildCivilizationTagsMessage(const unsigned char* const bytes,
                                             const unsigned long length)
{
    if (bytes == nullptr || length < kNEMessageHeaderSize)
        return nullptr;
    if (!VHModKeepsCivilizations())
        return VHMessage::BuildVHMessage(bytes, length);
    return VHImportMessage<VHMCivilizationTags>(bytes, length);
}

void VHModSendCivilizationTagTexts(const unsigned char player, const std::vector<std::string>& tags)
{
    VHMCivilizationTags* const message = new VHMCivilizationTags();
    message->mRouting = 255;
    message->mSenderSlot = kLocalSlot;
    message->mPlayer = player;
    // The size is asked again for each tag because the message grows with each one taken. A tag
    // that does not fit is skipped without ending the loop, so a shorter one after it may still
    // go.
    for (const std::string& tag : tags) {
        if (tag.size() <= kMostTextBytes &&
            message->ExportSize() + tag.size() + 1 <= VHMCivilizationTags::kMostBytes) {
            message->mTags.push_back(tag);
            continue;
        }
        gModManager.Log("the tag \"%s\" of player %u's civilization is not sent: too long, or too "
                        "many tags",
                        tag.c_str(), static_cast<unsigned>(player));
    }
    if (gCommunications != nullptr && gCommunications->mMultiplayer != 0) {
        gCommunications->ProcessLocalUserInput(message, 255);
        return;
    }
    message->Execute();
    // Gives up the reference held since the message was made; on the network path the message is
    // left to gCommunications instead.
    message->Dereference();
}

void VHModSendCivilizationTags(const unsigned char player, const std::vector<UWideString>& tags)
{
    std::vector<std::string> texts;
    for (const UWideString& tag : tags)
        texts.emplace_back(tag.GetText() != nullptr ? tag.GetText() : "");
    VHModSendCivilizationTagTexts(player, texts);
}

std::vector<uint8_t> VHModCivilizationBlock(const std::vector<std::string>& tags,
                                            const std::vector<VHModNamedUpgrade>& named)
{
    // With nothing to say there is not even a magic, so the file gets no extra bytes. Otherwise
    // both counts are written, even a zero one: the single tag "abc" gives 8 + 4 + 4 + 4 = 20
    // bytes.
    if (tags.empty() && named.empty())
        return {};
    std::vector<uint8_t> bytes(kVHModCivilizationMagic,
                               kVHModCivilizationMagic + sizeof kVHModCivilizationMagic);
    PutU32(bytes, static_cast<uint32_t>(tags.size()));
    for (const std::string& tag : tags)
        PutShortText(bytes, tag);
    PutU32(bytes, static_cast<uint32_t>(named.size()));
    for (const VHModNamedUpgrade& upgrade : named) {
        PutShortText(bytes, upgrade.mCategory);
        PutShortText(bytes, upgrade.mLevel);
    }
    return bytes;
}

void VHModParseCivilizationBlock(const uint8_t* const bytes, const size_t size,
                                 std::vector<std::string>& tags,
                                 std::vector<VHModNamedUpgrade>& named)
{
    tags.clear();
    named.clear();
    if (bytes == nullptr || size < sizeof kVHModCivilizationMagic ||
        std::memcmp(bytes, kVHModCivilizationMagic, sizeof kVHModCivilizationMagic) != 0)
        return;
    ByteReader reader{bytes, size, sizeof kVHModCivilizationMagic};
    uint32_t count = 0;
    if (!reader.U32(count))
        return;
    // The count is not trusted for reserving memory. Each text takes at least one byte, so an
    // overlarge count ends at the first shortage, with the earlier tags kept.
    for (uint32_t k = 0; k < count; ++k) {
        std::string tag;
        if (!reader.ShortText(tag))
            return;
        tags.push_back(tag);
    }
    if (!reader.U32(count))
        return;
    for (uint32_t k = 0; k < count; ++k) {
        VHModNamedUpgrade upgrade;
        // Both texts must be read before the upgrade is added, so a block that ends between them
        // leaves no half-filled entry.
        if (!reader.ShortText(upgrade.mCategory) || !reader.ShortText(upgrade.mLevel))
            return;
        named.push_back(upgrade);
    }
}

ESResult VHModWriteCivilizationFileBlock(FSFile& file, const std::vector<std::string>& tags,
                                         const std::vector<VHModNamedUpgrade>& named)
{
    const std::vector<uint8_t> bytes = VHModCivilizationBlock(tags, named);
    if (bytes.empty())
        return keseOK;
    unsigned long written = 0;
    const ESResult result =
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    // A write can report success and still be short; that would leave a damaged block, so it
    // counts as a failure.
    if (result == keseOK && written != bytes.size())
        return keseBadData;
    return result;
}

void VHModReadCivilizationFileBlock(FSFile& file, std::vector<std::string>& tags,
                                    std::vector<VHModNamedUpgrade>& named)
{
    // Byte by byte: a file reads nothing of a request longer than what is left. A block of sense
    // is far below the bound (tags and names are at most 255 bytes each).
    constexpr size_t kMostBlockBytes = size_t{1} << 18;
    std::vector<uint8_t> bytes;
    unsigned char byte = 0;
    unsigned long count = 1;
    // A read that succeeds with no byte marks the end of the file. Whatever ends the loop, the
    // bytes read so far are still parsed.
    while (bytes.size() < kMostBlockBytes && file.Read(&byte, 1, count) == keseOK && count == 1)
        bytes.push_back(byte);
    VHModParseCivilizationBlock(bytes.data(), bytes.size(), tags, named);
}

void VHModSplitNamedUpgrades(std::vector<unsigned short>& upgrades,
                             std::vector<unsigned short>& named)
{
    // Kept apart because the loop is still walking upgrades. If only 900 has a name, {5, 900, 7}
    // leaves {5, 7} and appends 900 to named, which is not cleared first.
    std::vector<unsigned short> numbered;
    for (const unsigned short id : upgrades) {
        std::string category;
        std::string level;
        (VHModGetUpgradeName(id, category, level) ? named : numbered).push_back(id);
    }
    upgrades = numbered;
}

std::vector<VHModNamedUpgrade> VHModNameUpgrades(const std::vector<unsigned short>& named)
{
    std::vector<VHModNamedUpgrade> names;
    for (const unsigned short id : named) {
        VHModNamedUpgrade upgrade;
        if (VHModGetUpgradeName(id, upgrade.mCategory, upgrade.mLevel))
            names.push_back(upgrade);
    }
    return names;
}

void VHModFindNamedUpgrades(const std::vector<VHModNamedUpgrade>& named,
                            std::vector<unsigned short>& upgrades)
{
    // Counts only ids new to the list: unknown upgrades and repeats are skipped before it rises.
    // The limit is 35 * 63 = 2205, so the 2206th new id ends the search.
    size_t found = 0;
    for (const VHModNamedUpgrade& upgrade : named) {
        unsigned short id = 0;
        if (!VHModFindUpgrade(upgrade.mCategory, upgrade.mLevel, id)) {
            gModManager.Log("a civilization file's upgrade %s of the category \"%s\" left out: no "
                            "running mod has it",
                            upgrade.mLevel.c_str(), upgrade.mCategory.c_str());
            continue;
        }
        if (std::find(upgrades.begin(), upgrades.end(), id) != upgrades.end())
            continue;
        // A file of sense names each level once; a damaged one names no more than the table has.
        if (++found > kVHModMostNamedUpgrades) {
            gModManager.Log("a civilization file names more than %lu upgrades: the rest are left "
                            "out",
                            static_cast<unsigned long>(kVHModMostNamedUpgrades));
            return;
        }
        upgrades.push_back(id);
    }
}

void VHModSetBuilderTags(const std::vector<std::string>& tags)
{
    sBuilderTags = tags;
}

// The reference shows whatever VHModSetBuilderTags stores next, so a caller that needs the present
// list must copy it.
const std::vector<std::string>& VHModGetBuilderTags()
{
    return sBuilderTags;
}
