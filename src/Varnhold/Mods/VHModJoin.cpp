// The mod records first: the seam's installed-host function VHMod() hides the record's name in the
// declarations that follow it.
#include "VHModManager.h"
#include "VHModStrings.h"

#include "VHModJoin.h"
#include "VHModCivilizationTags.h"

#include <cstring>
#include <mutex>
#include <set>

#include "NESynchronousCommunications.h"
#include "PlatText.h"
#include "VHClient.h"
#include "VHJoinIdentity.h"

namespace {

// The sender slot a settings message must carry; Take drops one from another slot.
constexpr unsigned long kHostSlot = 254;
// The most bytes a host's setting is reassembled to on a joiner.
constexpr size_t kMostSettingBytes = 65536;
// Keeps the list within the two-byte length field of a refusal.
constexpr size_t kMostListBytes = 1000;
// A kept list of a refusing host: its 1000 bytes and the "..." of a cut one.
constexpr size_t kMostKeptListBytes = 1003;

// The setting being reassembled on a joiner (program-wide: a setting cut across messages goes on
// in the next one).
VHModManager::HostSetting sJoining;
// True while sJoining waits for further pieces of its setting; sJoining means nothing to Take
// while this is false.
bool sIsJoining = false;
// True once the open setting has outgrown kMostSettingBytes: its remaining pieces are swallowed up
// to the last one.
bool sIsCutOff = false;

// Guards both name sets below; each function that reads or changes them holds it.
std::mutex sOurPlayersLock;
// The players whose latest join request carried the marker; a later request without it takes the
// name out again.
std::set<std::string> sOurPlayers;
// The players whose lobby join request the host read, marked or not.
std::set<std::string> sReadPlayers;

// What the last refusal told about its host. VHModReadJoinRefusal resets all three values before
// it reads, so nothing of an earlier host is left for VHModJoinRefusalText.
std::string sRefusingHostMods;
uint32_t sRefusingHostSum = 0;
bool sIsRefusingHostOurs = false;

bool SimulationModRuns()
{
    for (const VHMod& mod : gModManager.mRunning)
        if (mod.mSimulation)
            return true;
    return false;
}

// The low 32 bits of the checksum, the width that join requests and refusals carry, so both sides
// compare equal widths.
uint32_t OwnModsChecksum()
{
    return static_cast<uint32_t>(gModManager.GetModsChecksum() & 0xFFFFFFFFu);
}

// A piece's text in the wire form: u32 byte length + 2, the bytes, two zero bytes.
void WritePieceText(NEWireCoder& coder, std::string& text)
{
    // The count covers the two zero bytes: "ab" is written as the count 4, the two letters and two
    // zeros, 8 bytes in all. An empty text still takes 6.
    uint32_t count = static_cast<uint32_t>(text.size() + 2);
    coder.U32(count);
    coder.Bytes(reinterpret_cast<unsigned char*>(text.data()),
                static_cast<unsigned long>(text.size()));
    uint8_t zero = 0;
    coder.U8(zero);
    coder.U8(zero);
}

// Reads a piece's text at message offset `at` within the message's 512 bytes and the bytes that
// arrived; false (nothing consumed) when its count or terminator is out of bounds.
bool ReadPieceText(NEWireCoder& coder, unsigned long& at, std::string& text)
{
    NEWireReader& reader = coder.Reader();
    // This test comes first because the subtraction of `at` below would wrap around for an offset
    // past the end.
    if (at + 4 > VHMModSettings::kMostBytes || reader.Left() < 4)
        return false;
    const unsigned char* const bytes = reader.Position();
    const uint32_t count =
        static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // With `at` 9 the largest count is 512 - 4 - 9 = 499. The bound on count is tested before 4 +
    // count is used, so that sum cannot overflow. The text starts at byte 4 and has count - 2
    // bytes, which puts the first zero byte at 2 + count.
    if (count < 2 || count > VHMModSettings::kMostBytes - 4 - at || reader.Left() < 4 + count ||
        bytes[2 + count] != 0)
        return false;
    const char* const start = reinterpret_cast<const char*>(bytes + 4);
    // A zero byte inside the text ends it early, yet the whole counted length is consumed, so the
    // next field is read from its proper place.
    text.assign(start, strnlen(start, count - 2));
    coder.Advance(4 + count);
    at += 4 + count;
    return true;
}

// Judges by the lead bytes and their continuation bytes: a lead of C3 needs one byte from 80 to BF
// behind it. Plain ASCII and empty text pass.
bool IsUTF8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t size = lead < 0x80         ? 1
                      : (lead >> 5) == 6  ? 2
                      : (lead >> 4) == 14 ? 3
                      : (lead >> 3) == 30 ? 4
                                          : 0;
        if (size == 0 || i + size > text.size())
            return false;
        for (size_t k = 1; k < size; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += size;
    }
    return true;
}

// The bytes of the longest run of whole characters of value[offset...] within `room` bytes: whole
// characters of the game's code page, and of UTF-8 when the value is UTF-8 (as mods write it).
size_t WholeCharacters(const std::string& value, const size_t offset, const size_t room)
{
    const size_t rest = value.size() - offset;
    const size_t limit = rest < room ? rest : room;
    const char* const start = value.c_str() + offset;
    const size_t characters = PlatMbsNCCnt(start, limit);
    size_t take = PlatMbsNBCnt(start, characters);
    // A double-byte character across the limit is counted whole; it does not fit.
    if (take > limit)
        take = characters > 0 ? PlatMbsNBCnt(start, characters - 1) : 0;
    // start[take] is the first byte left for the next piece. If it is a continuation byte the cut
    // lies inside a character, so it moves back to the lead byte: a cut after the first byte of C3
    // A9 becomes 0. The test take < rest keeps the read inside the value.
    if (take < rest && IsUTF8(value))
        while (take > 0 && (static_cast<unsigned char>(start[take]) & 0xC0) == 0x80)
            --take;
    return take;
}

// Looks up a text by its key and puts the value in for its first "%s"; a text without one ignores
// the value, which is why some callers pass "".
std::string Filled(const char* const key, const char* const fallback, const std::string& value)
{
    std::string text = VHModGameString(key);
    // A data root without the key has the game's own English text.
    if (text == key)
        text = fallback;
    return VHModFilledText(text, value);
}

// Lowest byte first: 0x01020304 is appended as 04 03 02 01, the order ReadU32 expects.
void AppendU32(std::vector<uint8_t>& bytes, const uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The caller must have checked that four bytes are left at `at`; nothing is checked here.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, const size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

// The 19 bytes are the count and two zeros of three texts, 3 * 6, and the byte that tells whether
// the value continues. An id of 3 bytes, a key of 5 and a value of 10 take 37.
unsigned long VHMModSettings::GetPieceSize(const std::string& modID, const std::string& key,
                                           const unsigned long valueBytes)
{
    return static_cast<unsigned long>(19 + modID.size() + key.size()) + valueBytes;
}

// Serves both directions, so the order of the fields in the writing loop and the reading loop must
// stay the same.
void VHMModSettings::CodeFields(NEWireCoder& coder)
{
    uint32_t count = static_cast<uint32_t>(mPieces.size());
    coder.U32(count);
    if (!coder.IsReading()) {
        for (VHModSettingPiece& piece : mPieces) {
            WritePieceText(coder, piece.mModID);
            WritePieceText(coder, piece.mKey);
            WritePieceText(coder, piece.mValue);
            uint8_t continues = piece.mContinues ? 1 : 0;
            coder.U8(continues);
        }
        return;
    }
    mPieces.clear();
    // A count above kMostPieces marks the message as not whole before any piece is read.
    mWhole = coder.IsGood() && count <= kMostPieces;
    // The header, the selection sequence and the count are behind.
    unsigned long at = 9;
    for (uint32_t i = 0; i < count && mWhole; ++i) {
        VHModSettingPiece piece;
        // The calls run from left to right and stop at the first failure; each one moves `at` on
        // for the next. The last two tests keep room for the continues byte.
        mWhole = ReadPieceText(coder, at, piece.mModID) && ReadPieceText(coder, at, piece.mKey) &&
                 ReadPieceText(coder, at, piece.mValue) && at + 1 <= kMostBytes &&
                 coder.Reader().Left() >= 1;
        if (!mWhole)
            break;
        uint8_t continues = 0;
        coder.U8(continues);
        piece.mContinues = continues != 0;
        ++at;
        mPieces.push_back(piece);
    }
    // What a message that is not whole still holds is not read: it is dropped when it runs.
    if (!mWhole)
        coder.Advance(coder.Reader().Left());
}

// Acts on a joiner only: without communications, or where they are not a client's, the message
// does nothing.
void VHMModSettings::Execute()
{
    VHClient* const client = gCommunications != nullptr && gCommunications->IsClient()
                                 ? dynamic_cast<VHClient*>(gCommunications)
                                 : nullptr;
    if (client != nullptr)
        Take(client->mGameLoaded);
}

// Joins the pieces into settings and hands the finished ones to the manager in one call. A setting
// whose last piece is still to come stays in sJoining for the next message.
void VHMModSettings::Take(const bool gameLoaded)
{
    const char* reason = nullptr;
    if (!mWhole)
        reason = "not whole";
    else if (mSenderSlot != kHostSlot)
        reason = "not the host's";
    else if (gameLoaded)
        reason = "the game has loaded";
    if (reason != nullptr) {
        gModManager.Log("a settings message from slot %u dropped: %s",
                        static_cast<unsigned>(mSenderSlot), reason);
        return;
    }
    std::vector<VHModManager::HostSetting> complete;
    for (const VHModSettingPiece& piece : mPieces) {
        // Pieces carry their id and key each time, so a change of either while a setting is open
        // shows that its end never came.
        if (sIsJoining && (piece.mModID != sJoining.mModID || piece.mKey != sJoining.mKey)) {
            gModManager.Log("the host's %s of %s ended before its last piece: left out",
                            sJoining.mKey.c_str(), sJoining.mModID.c_str());
            sIsJoining = false;
        }
        if (!sIsJoining) {
            sJoining = VHModManager::HostSetting{piece.mModID, piece.mKey, piece.mValue};
            sIsJoining = true;
            sIsCutOff = false;
        } else if (!sIsCutOff) {
            sJoining.mValue += piece.mValue;
        }
        // A value of exactly 65536 bytes is kept. Beyond that the text is released, but the
        // setting stays open, so that its later pieces are not taken for the start of a new one.
        if (!sIsCutOff && sJoining.mValue.size() > kMostSettingBytes) {
            gModManager.Log("the host's %s of %s is longer than %lu bytes: left out",
                            sJoining.mKey.c_str(), sJoining.mModID.c_str(),
                            static_cast<unsigned long>(kMostSettingBytes));
            sIsCutOff = true;
            sJoining.mValue.clear();
        }
        if (!piece.mContinues) {
            if (!sIsCutOff)
                complete.push_back(sJoining);
            sIsJoining = false;
        }
    }
    if (!complete.empty())
        gModManager.SetHostSettings(complete);
}

NEMessage* VHModBuildSettingsMessage(const unsigned char* const bytes, const unsigned long length)
{
    // No bytes or fewer than a header: nothing a peer sent can be read from them.
    if (bytes == nullptr || length < kNEMessageHeaderSize)
        return nullptr;
    // With no simulation mod running, the bytes go to the game's own message builder instead.
    if (!SimulationModRuns())
        return VHMessage::BuildVHMessage(bytes, length);
    return VHImportMessage<VHMModSettings>(bytes, length);
}

NEMessage* VHModBuildTagsMessage(const unsigned char* const bytes, const unsigned long length)
{
    return VHModBuildCivilizationTagsMessage(bytes, length);
}

// Without a simulation mod neither class is registered, and the game's message classes stay as
// they are.
void VHRegisterMessageClasses()
{
    if (!SimulationModRuns())
        return;
    gMessageClasses.RegisterOwn(kVHMModSettings, &VHModBuildSettingsMessage);
    gMessageClasses.RegisterOwn(kVHMModCivilizationTags, &VHModBuildTagsMessage);
}

// Packs the settings into messages one after another, cutting a value where a message is full. The
// caller owns a reference to each returned message and has to give it up.
std::vector<VHMModSettings*> VHModMakeHostSettingsMessages()
{
    std::vector<VHMModSettings*> messages;
    VHMModSettings* message = new VHMModSettings();
    for (const VHModManager::HostSetting& setting : gModManager.GetHostSettings()) {
        size_t offset = 0;
        for (;;) {
            const unsigned long size = message->ExportSize();
            const unsigned long overhead =
                VHMModSettings::GetPieceSize(setting.mModID, setting.mKey, 0);
            // Signed, because the names alone may need more than is left. With 9 bytes used, an id
            // of 3 and a key of 5, the overhead is 27 and the room 512 - 27 - 9 = 476, so an ASCII
            // value of 1000 bytes travels as 476, 476 and 48.
            const long room = static_cast<long>(VHMModSettings::kMostBytes) -
                              static_cast<long>(overhead) - static_cast<long>(size);
            const size_t take =
                room < 0 ? 0 : WholeCharacters(setting.mValue, offset, static_cast<size_t>(room));
            // An empty value fits with nothing taken, and so is sent as one empty piece. Nothing
            // taken while bytes remain means that not even one character fits, and an empty piece
            // then would repeat without end.
            const bool fits = size + overhead <= VHMModSettings::kMostBytes &&
                              (take > 0 || offset >= setting.mValue.size());
            if (fits) {
                VHModSettingPiece piece;
                piece.mModID = setting.mModID;
                piece.mKey = setting.mKey;
                piece.mValue = setting.mValue.substr(offset, take);
                offset += take;
                piece.mContinues = offset < setting.mValue.size();
                message->mPieces.push_back(piece);
                if (!piece.mContinues)
                    break;
                continue;
            }
            // The full message is put away and the same offset is tried again in an empty one.
            if (!message->mPieces.empty()) {
                messages.push_back(message);
                message = new VHMModSettings();
                continue;
            }
            // A piece of its own would not fit an empty message: the names are too long.
            gModManager.Log("%s of %s cannot be sent to a joining player: left out",
                            setting.mKey.c_str(), setting.mModID.c_str());
            break;
        }
    }
    // The message in hand may have stayed empty; nobody receives it then, so its reference is
    // released here.
    if (!message->mPieces.empty())
        messages.push_back(message);
    else
        message->Dereference();
    return messages;
}

long VHModSendHostSettings(const uint8_t slot)
{
    std::vector<VHMModSettings*> messages = VHModMakeHostSettingsMessages();
    long sent = 0;
    for (VHMModSettings* const message : messages) {
        // Without communications the messages still have to be released, and they are not counted
        // as sent.
        if (gCommunications == nullptr) {
            message->Dereference();
            continue;
        }
        // The communications object takes the reference over.
        gCommunications->ProcessLocalUserInput(message, slot);
        ++sent;
    }
    return sent;
}

// Clears a half-received setting too, so that pieces of a later host are not joined to it.
void VHModEndHostSettings()
{
    sIsJoining = false;
    sIsCutOff = false;
    sJoining = VHModManager::HostSetting();
    gModManager.EndHostSettings();
}

// Appends 8 bytes, the marker and then the checksum, which VHModReadJoinRequest reads in this
// order.
void VHModWriteJoinRequest(std::vector<uint8_t>& request)
{
    AppendU32(request, kVHModJoinMarker);
    AppendU32(request, OwnModsChecksum());
}

// Answers 0 for an unmarked request as well as for a matching checksum; VHModIsOurPlayer tells the
// two apart afterwards.
short VHModReadJoinRequest(const std::vector<uint8_t>& request, size_t& at,
                           const char* const playerName)
{
    bool marked = false;
    // The position is compared before the subtraction, which would wrap around if `at` lay past
    // the end. The 8 bytes cover both the marker and the checksum read further down.
    if (at <= request.size() && request.size() - at >= 8) {
        marked = ReadU32(request, at) == kVHModJoinMarker;
        at += 4;
    }
    {
        const std::string name = playerName != nullptr ? playerName : "";
        const std::lock_guard<std::mutex> hold(sOurPlayersLock);
        sReadPlayers.insert(name);
        if (marked)
            sOurPlayers.insert(name);
        else
            sOurPlayers.erase(name);
    }
    if (!marked)
        return 0;
    const uint32_t checksum = ReadU32(request, at);
    at += 4;
    return checksum != OwnModsChecksum() ? kVHModRefusedChecksum : 0;
}

bool VHModIsOurPlayer(const char* const playerName)
{
    const std::lock_guard<std::mutex> hold(sOurPlayersLock);
    return sOurPlayers.count(playerName != nullptr ? playerName : "") != 0;
}

void VHModWriteJoinRefusal(std::vector<uint8_t>& refusal, const short code)
{
    // A refusal for another reason gets nothing appended.
    if (code != kVHModRefusedVersion && code != kVHModRefusedChecksum)
        return;
    const std::string list = VHModSimulationList();
    // The length goes low byte first; the longest list, 1003 bytes, is written as EB 03.
    refusal.push_back(static_cast<uint8_t>(list.size()));
    refusal.push_back(static_cast<uint8_t>(list.size() >> 8));
    refusal.insert(refusal.end(), list.begin(), list.end());
    AppendU32(refusal, OwnModsChecksum());
}

void VHModReadJoinRefusal(const std::vector<uint8_t>& refusal, size_t at)
{
    sRefusingHostMods.clear();
    sRefusingHostSum = 0;
    const size_t left = at <= refusal.size() ? refusal.size() - at : 0;
    // Any byte behind `at` marks the host as one that runs mods this way, even if the list that
    // follows turns out to be cut short.
    sIsRefusingHostOurs = left > 0;
    if (left < 2)
        return;
    const size_t count =
        static_cast<size_t>(refusal[at]) | (static_cast<size_t>(refusal[at + 1]) << 8);
    at += 2;
    // A list shorter than its count is not used: the host's mods stay empty and its checksum 0.
    if (refusal.size() - at < count)
        return;
    // At most 1003 bytes are kept, but the position moves by the full count, because the checksum
    // stands behind the whole list.
    sRefusingHostMods.assign(reinterpret_cast<const char*>(refusal.data() + at),
                             count < kMostKeptListBytes ? count : kMostKeptListBytes);
    at += count;
    if (refusal.size() - at >= 4)
        sRefusingHostSum = ReadU32(refusal, at);
}

bool VHModIsReadPlayer(const char* const playerName)
{
    const std::lock_guard<std::mutex> hold(sOurPlayersLock);
    return sReadPlayers.count(playerName != nullptr ? playerName : "") != 0;
}

// Speaks of the last refusal read; before the first one it answers true.
bool VHModJoinRefusedByRetailHost()
{
    return !sIsRefusingHostOurs;
}

std::string VHModFilledText(const std::string& format, const std::string& value)
{
    // Only the first "%s" is replaced, and the value is not searched, so percent signs in a mod's
    // name stay as they are. The bound i + 1 also covers an empty format.
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == '%' && format[i + 1] == 's')
            return format.substr(0, i) + value + format.substr(i + 2);
    }
    return format;
}

// Joins names and versions in the order of mRunning, as in "Alpha 1.2, Beta" where the second has
// no version. Host and joiner build it alike, which lets VHModJoinRefusalText compare the two
// lists as text.
std::string VHModSimulationList()
{
    std::string list;
    for (const VHMod& mod : gModManager.mRunning) {
        if (!mod.mSimulation)
            continue;
        if (!list.empty())
            list += ", ";
        list += mod.mName;
        if (!mod.mVersion.empty())
            list += " " + mod.mVersion;
    }
    if (list.size() > kMostListBytes)
        list = list.substr(0, kMostListBytes) + "...";
    return list;
}

std::string VHModJoinRefusalText()
{
    const std::string own = VHModSimulationList();
    const std::string& host = sRefusingHostMods;
    if (!sIsRefusingHostOurs)
        return "\n\n" + Filled("mod_join_retail_host",
                               "The host runs the game without mods. It runs the version(s): %s.",
                               VHJoinIdentityVersions());
    // Equal checksums mean the mods were not the cause, so the player is told that they match, or
    // nothing when none run.
    if (sRefusingHostSum == OwnModsChecksum()) {
        if (own.empty())
            return std::string();
        return "\n\n" +
               Filled("mod_join_mods_match", "You and the host run the same mods: %s.", own);
    }
    if (own.empty() && host.empty())
        return std::string();
    std::string text = "\n\n";
    text += host.empty() ? Filled("mod_join_host_runs_none", "The host runs no mods.", "")
                         : Filled("mod_join_host_runs", "The host runs the mods: %s.", host);
    text += "\n";
    text += own.empty() ? Filled("mod_join_you_run_none", "You run no mods.", "")
                        : Filled("mod_join_you_run", "You run the mods: %s.", own);
    text += "\n";
    // Reached only with different checksums: equal lists then leave settings or content as the
    // difference, while unequal lists call for other mods or versions.
    text +=
        own == host
            ? Filled("mod_join_same_mods_differ",
                     "The mods have the same names and versions but differ in their settings "
                     "or their content.",
                     "")
            : Filled("mod_join_needs_same_mods",
                     "To join, turn on the host's mods, in the same versions, and no others.", "");
    return text;
}

UWideString VHModLobbyCommunity(const UWideString& defaultName)
{
    // The test asks whether a community is set, not whether it has text: one set to an empty
    // string still replaces the default name.
    const std::optional<std::string> community = gModManager.GetCommunity();
    if (!community)
        return defaultName;
    return UWideString(community->c_str());
}
