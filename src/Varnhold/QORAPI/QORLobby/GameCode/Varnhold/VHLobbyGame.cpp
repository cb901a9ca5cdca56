/*
 * Keeps the record of one staged game (options, seats and game file), turns it into wire messages
 * and applies those that come in. Local changes go out through ChangeOption and
 * ChangePlayerOption; an incoming message passes VHLobbyReadMessage and the sender checks of
 * HandleGameMessageHook before the record takes it. The captain's copy decides: other players send
 * seat requests, which the captain answers with seat options. A join starts in the request hook,
 * which reserves mPendingSeat, and ends in HandlePlayerJoinedHook, which fills that seat. Sending,
 * events and message boxes go through mChannel, which wraps either the running lobby or one
 * session.
 */
#include "VHLobbyGame.h"

#include "LobbyLanLogic.h"
#include "LobbyStaging.h"
#include "LobbyWire.h"
#include "QORLobby.h"
#include "VHJoinIdentity.h"
#include "VHLobbyConnect.h"
#include "VHLobbyHosting.h"
#include "VHModJoin.h"
#include "VHRandomMap.h"
#include "VHTechTree.h"

#include <cstdio>

namespace QORAPI {

namespace {

constexpr long kDefaultEpochChoices = 14;

// The value an option has in a fresh record. kInitial is indexed by option number, so a new option
// needs its value at the matching place. The ending epoch is worked out instead, as it follows the
// number of epoch choices: with the default 14 it starts at 13.
uint64_t Initial(const int option)
{
    const long epochs = VHLobbyEpochChoices();
    static const uint64_t kInitial[VHOpt_Count] = {0, 1,   0, 0, 0, 0, 1, 1,
                                                   1, 500, 3, 0, 1, 0, 0, 1};
    return option == VHOpt_EndingEpoch ? static_cast<uint64_t>(epochs - 1) : kInitial[option];
}

size_t WireSize(const int option)
{
    return VHLobbyOptionWireType(option) == VHLobbyWireType::Word ? 2 : 1;
}

// Low byte first, with a second byte just for options of the Word type: a unit limit of 500 goes
// out as F4 01. ReadValue must take the same width, or each later option in the message shifts.
void WriteValue(std::vector<uint8_t>& out, const int option, const uint64_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    if (WireSize(option) == 2)
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Advances at by the option's width; on a short buffer both value and at stay untouched. at must
// not exceed size, since size - at is unsigned and would wrap to a huge count.
bool ReadValue(const uint8_t* bytes, const size_t size, size_t& at, const int option,
               uint64_t& value)
{
    const size_t n = WireSize(option);
    if (size - at < n)
        return false;
    value = bytes[at];
    if (n == 2)
        value |= static_cast<uint64_t>(bytes[at + 1]) << 8;
    at += n;
    return true;
}

void PutU16(std::vector<uint8_t>& out, const uint16_t v)
{
    WireWriter(out).U16(v);
}

void PutU32(std::vector<uint8_t>& out, const uint32_t v)
{
    WireWriter(out).U32(v);
}

// The lobby wire's readers from an offset that moves on only past what was read.
bool GetU16(const uint8_t* bytes, const size_t size, size_t& at, uint16_t& v)
{
    WireReader r(bytes + at, size - at);
    if (!r.U16(v))
        return false;
    at += 2;
    return true;
}

bool GetU32(const uint8_t* bytes, const size_t size, size_t& at, uint32_t& v)
{
    WireReader r(bytes + at, size - at);
    if (!r.U32(v))
        return false;
    at += 4;
    return true;
}

void WriteFileBlock(std::vector<uint8_t>& out, const VHLobbyGameFile& file)
{
    VHLobbyWriteWide(out, file.mName);
    PutU32(out, file.mSize);
    PutU32(out, file.mIdentity);
    PutU16(out, file.mPort);
}

// Reads the fields in the order WriteFileBlock puts them. An empty name fails the block. at may
// already have moved when a later field is short, so callers must reject the whole message on
// false.
bool ReadFileBlock(const uint8_t* bytes, const size_t size, size_t& at, VHLobbyGameFile& file)
{
    return VHLobbyReadWide(bytes, size, at, file.mName) && !file.mName.empty() &&
           GetU32(bytes, size, at, file.mSize) && GetU32(bytes, size, at, file.mIdentity) &&
           GetU16(bytes, size, at, file.mPort);
}

// Whether a seat's option bytes can be shown: a known state, a colour of the table, a team.
bool SeatInRange(const std::array<uint8_t, VHSeatOpt_Count>& o, std::string& error)
{
    if (o[VHSeatOpt_State] > VHSeat_LastState)
        error = "seat state " + std::to_string(o[VHSeatOpt_State]) + " out of range";
    else if (o[VHSeatOpt_Color] >= kVHLobbyColors)
        error = "colour " + std::to_string(o[VHSeatOpt_Color]) + " out of range";
    else if (o[VHSeatOpt_Team] > kVHLobbyMaxTeam)
        error = "team " + std::to_string(o[VHSeatOpt_Team]) + " out of range";
    else
        return true;
    return false;
}

// A single seat option value that a seat could not show.
bool SeatValueInRange(const int option, const uint64_t value)
{
    // The state and team limits are inclusive; the colour limit is exclusive because colours index
    // arrays of kVHLobbyColors entries. Other options accept any value as long as the option
    // number itself is known.
    switch (option) {
    case VHSeatOpt_State: return value <= VHSeat_LastState;
    case VHSeatOpt_Team: return value <= kVHLobbyMaxTeam;
    case VHSeatOpt_Color: return value < kVHLobbyColors;
    default: return option >= 0 && option < VHSeatOpt_Count;
    }
}

// Reads VHSeatOpt_Count bytes for each seat. withIds is true for a game state, where a two-byte
// client id follows the options of a Player seat and of no other; a join reply has no ids. A seat
// without an id gets kLobbyNoClientId. On failure the seats may be partly filled.
bool ReadSeats(const uint8_t* bytes, const size_t size, size_t& at, const bool withIds,
               std::array<VHLobbyMessage::Seat, kVHLobbySeats>& seats, std::string& error)
{
    for (VHLobbyMessage::Seat& seat : seats) {
        if (size - at < VHSeatOpt_Count) {
            error = "short seats";
            return false;
        }
        for (int i = 0; i < VHSeatOpt_Count; ++i)
            seat.mOptions[static_cast<size_t>(i)] = bytes[at++];
        if (!SeatInRange(seat.mOptions, error))
            return false;
        seat.mClientId = kLobbyNoClientId;
        if (withIds && seat.mOptions[VHSeatOpt_State] == VHSeat_Player &&
            !GetU16(bytes, size, at, seat.mClientId)) {
            error = "short client id";
            return false;
        }
    }
    return true;
}

// Checks lengths only: a value past its limit is still read, and SetOption drops it when the set
// is applied.
bool ReadOptionsInto(const uint8_t* bytes, const size_t size, size_t& at,
                     std::array<uint64_t, VHOpt_Count>& options)
{
    for (int i = 0; i < VHOpt_Count; ++i)
        if (!ReadValue(bytes, size, at, i, options[static_cast<size_t>(i)]))
            return false;
    return true;
}

// The game type a read set of options leaves: the read one under its limit, else the current.
uint64_t EffectiveGameType(const uint64_t read, const uint64_t current)
{
    // Mirrors SetOption, which keeps the current type when the new one is out of range. The limit
    // is 3, so a read 2 gives 2, while a read 7 with a current type of 1 gives 1. Readers need the
    // result before they apply the options, because it decides whether a file block follows the
    // seats.
    return read < VHLobbyOptionLimit(VHOpt_GameType) ? read : current;
}

GUIString BuiltInText(const char* group, const char* name)
{
    struct Entry
    {
        const char* mGroup;
        const char* mName;
        const char* mText;
    };
    static const Entry kTexts[] = {
        {"VHLobbyGameStatus", "NotInSavedGame", "You are not a player of this saved game."},
        {"VHLobbyGameStatus", "InvalidVersion",
         "Your version of the game differs from the host's."},
        {"VHLobbyGameStatus", "CorruptBinaries",
         "Your game's program files differ from the host's."},
        {"VHLobbyGame", "StartGameError", "The game cannot start"},
        {"VHLobbyGame", "EveryoneOnSameTeam", "Every player is on the same team."},
        {"VHLobbyConnectDialog", "AbortLaunch", "Abort launch"},
        {"VHLobbyConnectDialog", "LeaveGame", "Leave game"},
        {"VHLobby", "GameDissolvedTitle", "Game dissolved"},
        {"VHLobby", "GameDissolvedDetails", "The host has left the game."},
    };
    for (const Entry& e : kTexts)
        if (std::string(e.mGroup) == group && std::string(e.mName) == name)
            return GUIString(e.mText);
    return GUIString();
}

// Optional source that VHLobbyText asks before the built-in texts; null leaves just those.
VHLobbyTextLookup sTextLookup = nullptr;

GUIString ModRefusal()
{
    const std::string text = VHModJoinRefusalText();
    return text.empty() ? GUIString() : GUIString(text);
}

} // namespace

// When unset, TryStartGameHook calls VHLobbyHostGame instead.
std::function<bool()> VHLobbyGame::sHostGame;
// Tells whether a game file is already on this machine. Unset counts as no, so StartTransfer then
// marks a transfer as running.
std::function<bool(const VHLobbyGameFile&)> VHLobbyGame::sFileHere;

// Compares just the fields that the message type carries, so leftovers in the others don't make
// two messages differ. The seat is left out for a SeatRequest, which has none on the wire, and the
// file counts only when both messages have one. CancelConnect has no fields and is equal by type
// alone.
bool VHLobbyMessage::operator==(const VHLobbyMessage& o) const
{
    if (mType != o.mType)
        return false;
    switch (mType) {
    case VHLobbyMsg_Option: return mIndex == o.mIndex && mValue == o.mValue;
    case VHLobbyMsg_SeatOption: return mSeat == o.mSeat && mIndex == o.mIndex && mValue == o.mValue;
    case VHLobbyMsg_SeatRequest: return mIndex == o.mIndex && mValue == o.mValue;
    case VHLobbyMsg_GameState:
        return mOptions == o.mOptions && mSeats == o.mSeats && mHasFile == o.mHasFile &&
               (!mHasFile || mFile == o.mFile);
    case VHLobbyMsg_ConnectStatus:
    case VHLobbyMsg_SlotConnected: return mSeat == o.mSeat && mConnected == o.mConnected;
    default: return true;
    }
}

long VHLobbyEpochChoices()
{
    return gEpochChoiceCount > 0 ? gEpochChoiceCount : kDefaultEpochChoices;
}

// Both ends must agree on this, as the messages hold no marks for type or width. The unit limit
// goes up to 1200 and would not fit into one byte.
VHLobbyWireType VHLobbyOptionWireType(const int option)
{
    if (option == VHOpt_UnitLimit)
        return VHLobbyWireType::Word;
    return option >= VHOpt_RevealMap ? VHLobbyWireType::Bool : VHLobbyWireType::Byte;
}

// The first value that is not allowed, so a limit of 3 admits 0, 1 and 2. An option number out of
// range gives 0, which makes every value fail.
uint64_t VHLobbyOptionLimit(const int option)
{
    switch (option) {
    case VHOpt_GameType: return 3;
    case VHOpt_MapSize: return 6;
    case VHOpt_MapType: {
        // With no generator known the first map type still stands.
        const unsigned long n = VHRMGetNumberOfGenerators();
        return n > 0 ? n : 1;
    }
    case VHOpt_Resources: return 5;
    case VHOpt_StartingEpoch:
    // The epoch count itself is a legal value: with 14 choices, 0 to 14 pass. ChangeOption treats
    // a starting epoch at that top value apart.
    case VHOpt_EndingEpoch: return static_cast<uint64_t>(VHLobbyEpochChoices() + 1);
    case VHOpt_GameVariant: return 2;
    case VHOpt_Difficulty: return 3;
    case VHOpt_GameSpeed: return 4;
    case VHOpt_UnitLimit: return 1201;
    case VHOpt_Wonders: return 7;
    default: return option > VHOpt_Wonders && option < VHOpt_Count ? 2 : 0;
    }
}

// Writes a two-byte count of UTF-16 units, then the units. Where wchar_t holds whole code points,
// one above FFFF becomes a surrogate pair: 1F600 minus 10000 is F600, whose upper bits give D83D
// and whose lower ten bits give DE00. Values beyond 10FFFF are left out.
void VHLobbyWriteWide(std::vector<uint8_t>& out, const GUIString& text)
{
    std::vector<uint16_t> units;
    for (const wchar_t c : text.GetWString()) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else if (code <= 0xFFFF) {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    // The count has to fit its two bytes, so a longer text is cut to 65535 units.
    if (units.size() > 0xFFFF)
        units.resize(0xFFFF);
    PutU16(out, static_cast<uint16_t>(units.size()));
    for (const uint16_t u : units)
        PutU16(out, u);
}

// Works on a copy of the offset and sets at and out only at the end, so a failure leaves both as
// they were. limit is the largest count of units the caller accepts.
bool VHLobbyReadWide(const uint8_t* bytes, const size_t size, size_t& at, GUIString& out,
                     const size_t limit)
{
    size_t p = at;
    uint16_t count = 0;
    // Once this check has passed, two bytes per unit are known to remain, so the reads in the loop
    // can't run short and their results go unchecked.
    if (!GetU16(bytes, size, p, count) || count > limit || (size - p) / 2 < count)
        return false;
    std::wstring text;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t u = 0;
        GetU16(bytes, size, p, u);
        // A high surrogate is joined with the next unit only when that one is a low surrogate; q
        // looks ahead without moving p. Otherwise the high half is kept alone and the next unit is
        // read in its own turn.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
            uint16_t low = 0;
            size_t q = p;
            GetU16(bytes, size, q, low);
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                p = q;
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(u));
    }
    at = p;
    out = GUIString(text);
    return true;
}

// Builds the type byte and then the fields in the order VHLobbyReadMessage expects. An unknown
// type or option index gives an empty vector. Seat values are cut to one byte and not checked
// against their ranges here.
std::vector<uint8_t> VHLobbyWriteMessage(const VHLobbyMessage& m)
{
    std::vector<uint8_t> out{m.mType};
    switch (m.mType) {
    case VHLobbyMsg_Option:
        if (m.mIndex >= VHOpt_Count)
            return {};
        out.push_back(m.mIndex);
        WriteValue(out, m.mIndex, m.mValue);
        break;
    case VHLobbyMsg_SeatOption:
        out.push_back(m.mSeat);
        out.push_back(m.mIndex);
        out.push_back(static_cast<uint8_t>(m.mValue));
        break;
    case VHLobbyMsg_SeatRequest:
        out.push_back(m.mIndex);
        out.push_back(static_cast<uint8_t>(m.mValue));
        break;
    case VHLobbyMsg_GameState:
        for (int i = 0; i < VHOpt_Count; ++i)
            WriteValue(out, i, m.mOptions[static_cast<size_t>(i)]);
        for (const VHLobbyMessage::Seat& seat : m.mSeats) {
            out.insert(out.end(), seat.mOptions.begin(), seat.mOptions.end());
            // ReadSeats tests the same condition to know whether an id follows, so the two must
            // change together.
            if (seat.mOptions[VHSeatOpt_State] == VHSeat_Player)
                PutU16(out, seat.mClientId);
        }
        if (m.mHasFile)
            WriteFileBlock(out, m.mFile);
        break;
    case VHLobbyMsg_ConnectStatus:
    case VHLobbyMsg_SlotConnected:
        out.push_back(m.mSeat);
        out.push_back(m.mConnected ? 1 : 0);
        break;
    case VHLobbyMsg_CancelConnect: break;
    default: return {};
    }
    return out;
}

// Parses and checks one message in full. On false, error holds the reason and m may be partly
// filled, so it must not be used. A case clears ok when bytes run out, which leads to the shared
// error for short messages, while a value out of range returns at once with its own text.
// currentGameType is the receiver's, needed when a game state brings a type past the limit.
bool VHLobbyReadMessage(const uint8_t* const bytes, const size_t size,
                        const uint64_t currentGameType, VHLobbyMessage& m, std::string& error)
{
    error.clear();
    if (size == 0) {
        error = "empty message";
        return false;
    }
    m = VHLobbyMessage();
    m.mType = bytes[0];
    size_t at = 1;
    bool ok = true;
    switch (m.mType) {
    case VHLobbyMsg_Option:
        ok = size >= 2;
        if (ok && bytes[1] >= VHOpt_Count) {
            error = "option index " + std::to_string(bytes[1]) + " out of range";
            return false;
        }
        if (ok) {
            m.mIndex = bytes[at++];
            ok = ReadValue(bytes, size, at, m.mIndex, m.mValue);
        }
        break;
    case VHLobbyMsg_SeatOption:
        ok = size >= 4;
        if (ok) {
            m.mSeat = bytes[1];
            m.mIndex = bytes[2];
            m.mValue = bytes[3];
            at = 4;
            if (m.mSeat >= kVHLobbySeats || !SeatValueInRange(m.mIndex, m.mValue)) {
                error = "seat option out of range";
                return false;
            }
        }
        break;
    case VHLobbyMsg_SeatRequest:
        ok = size >= 3;
        if (ok) {
            m.mIndex = bytes[1];
            m.mValue = bytes[2];
            at = 3;
            // Just the option number is checked here; whether the value is granted is decided in
            // TakeSeatRequest.
            if (m.mIndex >= VHSeatOpt_Count) {
                error = "seat option out of range";
                return false;
            }
        }
        break;
    case VHLobbyMsg_GameState:
        ok = ReadOptionsInto(bytes, size, at, m.mOptions);
        if (ok && !ReadSeats(bytes, size, at, true, m.mSeats, error))
            return false;
        // The message has no flag for a file. An effective game type of 0 means that none follows,
        // and any other makes the file block compulsory.
        m.mHasFile = ok && EffectiveGameType(m.mOptions[VHOpt_GameType], currentGameType) != 0;
        if (ok && m.mHasFile)
            ok = ReadFileBlock(bytes, size, at, m.mFile);
        break;
    case VHLobbyMsg_ConnectStatus:
    case VHLobbyMsg_SlotConnected:
        ok = size >= 3;
        if (ok) {
            m.mSeat = bytes[1];
            at = 3;
            // A client without a seat may still report its connection, which SendConnectStatus
            // marks with kVHLobbyNoSeat. SlotConnected has to name a real seat.
            const bool seatOk = m.mSeat < kVHLobbySeats ||
                                (m.mType == VHLobbyMsg_ConnectStatus && m.mSeat == kVHLobbyNoSeat);
            if (!seatOk || bytes[2] > 1) {
                error = "connect status out of range";
                return false;
            }
            m.mConnected = bytes[2] != 0;
        }
        break;
    case VHLobbyMsg_CancelConnect: break;
    default: error = "unknown message type " + std::to_string(m.mType); return false;
    }
    if (!ok) {
        error = "short message " + std::to_string(m.mType);
        return false;
    }
    // Leftover bytes fail the message, as they show that sender and reader disagree about its
    // layout.
    if (at != size) {
        error = "overlong message " + std::to_string(m.mType);
        return false;
    }
    return true;
}

void VHLobbySetTextLookup(const VHLobbyTextLookup lookup)
{
    sTextLookup = lookup;
}

// An empty answer from the lookup falls back to the built-in text, so a missing entry still shows
// words. The result is empty when neither knows the name.
GUIString VHLobbyText(const char* const group, const char* const name)
{
    if (sTextLookup != nullptr) {
        const GUIString text = sTextLookup(group, name);
        if (!text.empty())
            return text;
    }
    return BuiltInText(group, name);
}

// The running lobby's channel.
bool VHLobbyChannel::BroadcastToGame(const std::vector<uint8_t>& bytes)
{
    return LobbyBroadcastToGame(bytes);
}

bool VHLobbyChannel::SendToCaptain(const std::vector<uint8_t>& bytes)
{
    return LobbySendToCaptain(bytes);
}

bool VHLobbyChannel::SendToClient(const LobbyClient* const client,
                                  const std::vector<uint8_t>& bytes)
{
    return LobbySendToClient(client, bytes);
}

void VHLobbyChannel::KickClient(LobbyClient* const client)
{
    LobbyKickClient(client, false);
}

void VHLobbyChannel::ResetReadyFlags()
{
    LobbyResetReadyFlags();
}

void VHLobbyChannel::NotifyStagingChange()
{
    LobbyNotifyStagingChange();
}

LobbyClient* VHLobbyChannel::Me()
{
    return GetMyLobbyClient();
}

void VHLobbyChannel::BroadcastEvent(ComponentEvent* const event)
{
    LobbyBroadcastEvent(event);
}

void VHLobbyChannel::ShowMessage(const GUIString& title, const GUIString& text)
{
    // With no lobby running, the message is dropped.
    if (LobbyIsRunning())
        LobbyMessageBox(title, text);
}

void VHLobbyChannel::Log(const std::string& line)
{
    std::fprintf(stderr, "lobby game: %s\n", line.c_str());
}

void VHLobbyChannel::SetSlotConnected(const int seat, const bool connected)
{
    VHLobbySetSlotConnected(seat, connected);
}

void VHLobbyChannel::CancelConnectDialog()
{
    VHLobbyCancelConnectDialog();
}

bool VHLobbyChannel::IsConnectDialogRunning()
{
    return VHLobbyIsConnectDialogRunning();
}

// This channel works on one session instead of the running lobby. Events, message boxes, log lines
// and connection reports are not shown or passed on but collected in its member lists.
bool VHLobbySessionChannel::BroadcastToGame(const std::vector<uint8_t>& bytes)
{
    return mSession->BroadcastToGame(bytes);
}

bool VHLobbySessionChannel::SendToCaptain(const std::vector<uint8_t>& bytes)
{
    return mSession->SendToCaptain(bytes);
}

bool VHLobbySessionChannel::SendToClient(const LobbyClient* const client,
                                         const std::vector<uint8_t>& bytes)
{
    return mSession->SendToClient(client, bytes);
}

void VHLobbySessionChannel::KickClient(LobbyClient* const client)
{
    mSession->Kick(client, false);
}

void VHLobbySessionChannel::ResetReadyFlags()
{
    mSession->NotifyStagingChange();
}

void VHLobbySessionChannel::NotifyStagingChange()
{
    mSession->NotifyStagingChange();
}

LobbyClient* VHLobbySessionChannel::Me()
{
    return mSession->GetMe();
}

// Records the event's type with its option or seat number; -1 stands for an event that has
// neither. Callers pass a freshly made event, and hold keeps it until the type and number have
// been read.
void VHLobbySessionChannel::BroadcastEvent(ComponentEvent* const event)
{
    const SmartPtr<ComponentEvent> hold(event);
    int index = -1;
    if (const auto* o = dynamic_cast<const VHLobbySyncOptionEvent*>(event))
        index = o->mOption;
    else if (const auto* s = dynamic_cast<const VHLobbySyncPlayerEvent*>(event))
        index = s->mSeat;
    mEvents.emplace_back(event->mEventType, index);
}

void VHLobbySessionChannel::ShowMessage(const GUIString& title, const GUIString& text)
{
    mMessages.emplace_back(title, text);
}

void VHLobbySessionChannel::Log(const std::string& line)
{
    mLogs.push_back(line);
}

void VHLobbySessionChannel::SetSlotConnected(const int seat, const bool connected)
{
    mConnected.emplace_back(seat, connected);
}

void VHLobbySessionChannel::CancelConnectDialog()
{
    ++mCancels;
}

VHLobbyGame::VHLobbyGame() : mChannel(new VHLobbyChannel())
{
    for (int i = 0; i < kVHLobbySeats; ++i)
        mSlots[i].mIndex = static_cast<uint8_t>(i);
    for (int i = 0; i < VHOpt_Count; ++i)
        mOptions[static_cast<size_t>(i)] = Initial(i);
}

VHLobbyGame::~VHLobbyGame() = default;

LobbyGame* VHLobbyGame::Create()
{
    return new VHLobbyGame();
}

// The hooks reach a client's seat by casting its mPlayer to VHLobbyPlayer. A player made by
// another factory fails that cast and gets no seat, so both factories have to be set together.
void VHLobbyGame::Register()
{
    LobbyGame::mGameFactory = &VHLobbyGame::Create;
    LobbyPlayer::mPlayerFactory = &VHLobbyPlayer::Create;
}

uint64_t VHLobbyGame::GetOption(const int option) const
{
    return option >= 0 && option < VHOpt_Count ? mOptions[static_cast<size_t>(option)] : 0;
}

// Stores a value without sending it or raising an event. An option or value out of range leaves
// the record as it was, which lets callers apply a whole read set and keep the current value
// wherever one is bad.
bool VHLobbyGame::SetOption(const int option, const uint64_t value)
{
    if (option < 0 || option >= VHOpt_Count || value >= VHLobbyOptionLimit(option))
        return false;
    mOptions[static_cast<size_t>(option)] = value;
    return true;
}

void VHLobbyGame::SyncOption(const int option)
{
    mChannel->BroadcastEvent(new VHLobbySyncOptionEvent(option));
}

void VHLobbyGame::SyncSeat(const int seat)
{
    mChannel->BroadcastEvent(new VHLobbySyncPlayerEvent(seat));
}

void VHLobbyGame::Advertise()
{
    // The LAN announcement and details answers read the record as they are written; nothing is
    // cached to refresh here.
}

// Makes a local change and, with send, broadcasts it. An equal value returns early, so nothing is
// sent twice.
void VHLobbyGame::ChangeOption(const int option, const uint64_t value, const bool send)
{
    if (option < 0 || option >= VHOpt_Count)
        return;
    if (value >= VHLobbyOptionLimit(option)) {
        // The record is unchanged, but the event lets listeners read the stored value again in
        // place of the refused one.
        SyncOption(option);
        return;
    }
    if (mOptions[static_cast<size_t>(option)] == value)
        return;
    mOptions[static_cast<size_t>(option)] = value;
    if (send)
        SendOption(option);
    const uint64_t last = static_cast<uint64_t>(VHLobbyEpochChoices());
    const uint64_t start = mOptions[VHOpt_StartingEpoch];
    const uint64_t end = mOptions[VHOpt_EndingEpoch];
    switch (option) {
    // The two epochs pull each other along so that the end does not lie before the start. From
    // start 5 and end 8, a new start of 9 moves the end to 9, while a new end of 3 moves the start
    // to 3. The inner call finds them equal and goes no further. A start equal to the epoch count
    // is exempt and moves nothing.
    case VHOpt_StartingEpoch:
        if (end < start && start != last)
            ChangeOption(VHOpt_EndingEpoch, start, send);
        Advertise();
        return;
    case VHOpt_EndingEpoch:
        if (end < start && start != last)
            ChangeOption(VHOpt_StartingEpoch, end, send);
        return;
    case VHOpt_MapType: Advertise(); return;
    default: return;
    }
}

void VHLobbyGame::SendOption(const int option)
{
    if (option < 0 || option >= VHOpt_Count)
        return;
    VHLobbyMessage m;
    m.mType = VHLobbyMsg_Option;
    m.mIndex = static_cast<uint8_t>(option);
    m.mValue = mOptions[static_cast<size_t>(option)];
    mChannel->BroadcastToGame(VHLobbyWriteMessage(m));
}

// Broadcasts a full snapshot, with client ids so that receivers can link seats to clients. One id
// that a receiver can't find makes it drop the whole state in TakeGameState.
void VHLobbyGame::SendGameState()
{
    VHLobbyMessage m;
    m.mType = VHLobbyMsg_GameState;
    m.mOptions = mOptions;
    for (int i = 0; i < kVHLobbySeats; ++i) {
        VHLobbyMessage::Seat& seat = m.mSeats[static_cast<size_t>(i)];
        for (int o = 0; o < VHSeatOpt_Count; ++o)
            seat.mOptions[static_cast<size_t>(o)] = mSlots[i].GetOption(o);
        if (mSlots[i].GetState() == VHSeat_Player)
            seat.mClientId = mSlots[i].GetClient() != nullptr ? mSlots[i].GetClient()->mClientId
                                                              : kLobbyNoClientId;
    }
    m.mHasFile = HasGameFile();
    m.mFile = mGameFile;
    mChannel->BroadcastToGame(VHLobbyWriteMessage(m));
}

// Checks a local seat change and sends it; the slot is not written here but in TakeSeatOption,
// when the captain's seat option is handled. Players may change team, colour, observer and percent
// of their own seat, and the captain also those of seats without a person. State and the remaining
// options are the captain's, and the state of seat 0 is fixed. A refused change just raises the
// sync event.
void VHLobbyGame::ChangePlayerOption(const int seat, const int option, const uint8_t value)
{
    if (seat < 0 || seat >= kVHLobbySeats || mSlots[seat].GetOption(option) == value)
        return;
    VHLobbyPlayerSlot& slot = mSlots[seat];
    const bool captain = IAmCaptain();
    const bool mine = seat == GetMySlot();
    bool allowed = false;
    switch (option) {
    case VHSeatOpt_Team:
    case VHSeatOpt_Color:
    case VHSeatOpt_Observer:
    case VHSeatOpt_Percent: allowed = mine || (captain && slot.GetState() != VHSeat_Player); break;
    case VHSeatOpt_State: allowed = captain && seat >= 1; break;
    default: allowed = captain; break;
    }
    if (allowed && !SeatValueInRange(option, value))
        allowed = false;
    if (allowed && option == VHSeatOpt_Color) {
        bool taken[kVHLobbyColors];
        // The seat itself is excepted, so only other seats can block the choice.
        GetTakenColors(taken, seat);
        allowed = value < kVHLobbyColors && !taken[value];
    }
    if (!allowed) {
        SyncSeat(seat);
        return;
    }
    VHLobbyMessage m;
    // A player who is not the captain gets this far only with one of these four options on their
    // own seat, and so asks instead of announcing. mSeat stays unset, because the captain finds
    // the seat from the sender.
    const bool ask = !captain && (option == VHSeatOpt_Team || option == VHSeatOpt_Color ||
                                  option == VHSeatOpt_Observer || option == VHSeatOpt_Percent);
    m.mIndex = static_cast<uint8_t>(option);
    m.mValue = value;
    if (ask) {
        m.mType = VHLobbyMsg_SeatRequest;
        mChannel->SendToCaptain(VHLobbyWriteMessage(m));
        return;
    }
    // A client sitting in the seat is kicked before the new state is broadcast.
    if (option == VHSeatOpt_State && slot.GetClient() != nullptr)
        mChannel->KickClient(slot.GetClient());
    m.mType = VHLobbyMsg_SeatOption;
    m.mSeat = static_cast<uint8_t>(seat);
    mChannel->BroadcastToGame(VHLobbyWriteMessage(m));
}

VHLobbyPlayerSlot* VHLobbyGame::GetPlayerSlot(const int seat)
{
    return seat >= 0 && seat < kVHLobbySeats ? &mSlots[seat] : nullptr;
}

const VHLobbyPlayerSlot* VHLobbyGame::GetPlayerSlot(const int seat) const
{
    return seat >= 0 && seat < kVHLobbySeats ? &mSlots[seat] : nullptr;
}

// Finds the local client by pointer. The result is -1 when there is no local client or it has no
// seat, so callers must test it before using it as an index.
int VHLobbyGame::GetMySlot() const
{
    const LobbyClient* const me = mChannel->Me();
    if (me == nullptr)
        return -1;
    for (int i = 0; i < kVHLobbySeats; ++i)
        if (mSlots[i].GetClient() == me)
            return i;
    return -1;
}

int VHLobbyGame::GetMyTeam() const
{
    const int seat = GetMySlot();
    return seat < 0 ? -1 : mSlots[seat].GetOption(VHSeatOpt_Team);
}

bool VHLobbyGame::IAmCaptain() const
{
    const LobbyClient* const me = mChannel->Me();
    return mIAmHost && me != nullptr && me->mClientId == mCaptainId;
}

bool VHLobbyGame::FromCaptain(const LobbyClient* const sender) const
{
    return sender != nullptr && sender->mClientId == mCaptainId;
}

// Recounts on the captain's machine what CanStartGameHook tests. Observers count neither as humans
// nor as missing. Computer and closed seats lower the maximum: two computers and one closed seat
// leave kVHLobbySeats minus 3. It has to run after a change of state or observer flag, or the
// start check works on old counts.
void VHLobbyGame::CountPlayers(const bool advertise)
{
    if (!IAmCaptain())
        return;
    uint8_t humans = 0;
    uint8_t computers = 0;
    uint8_t missing = 0;
    int unavailable = 0;
    for (const VHLobbyPlayerSlot& slot : mSlots) {
        const uint8_t state = slot.GetState();
        if (state == VHSeat_Player && !slot.IsObserver())
            ++humans;
        if (state == VHSeat_Computer)
            ++computers;
        if (state == VHSeat_Named && !slot.IsObserver())
            ++missing;
        if (state == VHSeat_Computer || state == VHSeat_Closed)
            ++unavailable;
    }
    mHumans = humans;
    mComputers = computers;
    mMissing = missing;
    const int maximum = kVHLobbySeats - unavailable;
    if (maximum != mMaxPlayers) {
        mMaxPlayers = maximum;
        if (advertise)
            Advertise();
    }
    mChannel->NotifyStagingChange();
}

// Marks the colours of seats for which HoldsColor is true. exceptSeat keeps a seat from blocking
// itself; -1 excepts none. A colour past the table is skipped, as it would index outside taken.
void VHLobbyGame::GetTakenColors(bool taken[kVHLobbyColors], const int exceptSeat) const
{
    for (int c = 0; c < kVHLobbyColors; ++c)
        taken[c] = false;
    for (int i = 0; i < kVHLobbySeats; ++i) {
        const uint8_t color = mSlots[i].GetOption(VHSeatOpt_Color);
        if (i != exceptSeat && mSlots[i].HoldsColor() && color < kVHLobbyColors)
            taken[color] = true;
    }
}

bool VHLobbyGame::IsColorFree(const int color) const
{
    if (color < 0 || color >= kVHLobbyColors)
        return false;
    bool taken[kVHLobbyColors];
    GetTakenColors(taken, -1);
    return !taken[color];
}

// Gives the preferred colour if no other seat holds it, else the lowest free one; a preferred of
// -1 goes straight to the search. When all colours are taken it returns 0.
int VHLobbyGame::GetFreeColor(const int seat, const int preferred) const
{
    bool taken[kVHLobbyColors];
    GetTakenColors(taken, seat);
    if (preferred >= 0 && preferred < kVHLobbyColors && !taken[preferred])
        return preferred;
    for (int c = 0; c < kVHLobbyColors; ++c)
        if (!taken[c])
            return c;
    return 0;
}

int VHLobbyGame::FirstFreeColorFor(const int seat) const
{
    return GetFreeColor(seat, mSlots[seat].GetOption(VHSeatOpt_Color));
}

// Seats settle in order, so the lower seat keeps a shared colour. If three seats hold 2, 2 and 0,
// the second moves to 0, the lowest not yet settled, and the third then finds 0 taken and moves to
// 1.
void VHLobbyGame::MakeColorsDistinct()
{
    for (int i = 0; i < kVHLobbySeats; ++i) {
        if (!mSlots[i].HoldsColor())
            continue;
        // Only the seats before this one have settled; the later ones move if they clash.
        bool taken[kVHLobbyColors] = {};
        for (int j = 0; j < i; ++j)
            if (mSlots[j].HoldsColor())
                taken[mSlots[j].GetOption(VHSeatOpt_Color) % kVHLobbyColors] = true;
        const uint8_t color = mSlots[i].GetOption(VHSeatOpt_Color);
        if (color < kVHLobbyColors && !taken[color])
            continue;
        uint8_t free = 0;
        // Counting down leaves the lowest free colour in free after the last round.
        for (int c = kVHLobbyColors - 1; c >= 0; --c)
            if (!taken[c])
                free = static_cast<uint8_t>(c);
        mSlots[i].SetOption(VHSeatOpt_Color, free);
    }
}

// The port is not a parameter: callers that have read a file block set mGameFile.mPort right after
// the call.
void VHLobbyGame::SetGameFile(const GUIString& name, const uint32_t size, const uint32_t identity,
                              const bool /*serve*/)
{
    // Serving and fetching the file belong to the game-file transfer; the record keeps what the
    // file is.
    mGameFile.mName = name;
    mGameFile.mSize = size;
    mGameFile.mIdentity = identity;
}

// Settles on a joiner's machine whether the file is already here. mHaveGameFile is what
// CanReadyHook asks for, the player's own seat shows 100 or 0, and mTransferring is set only while
// the file is missing.
void VHLobbyGame::StartTransfer()
{
    if (IAmCaptain())
        return;
    mHaveGameFile = sFileHere && sFileHere(mGameFile);
    mChannel->NotifyStagingChange();
    SetTransferPercent(mHaveGameFile ? 100 : 0);
    mTransferring = !mHaveGameFile;
}

void VHLobbyGame::StopTransfer()
{
    mTransferring = false;
}

void VHLobbyGame::UpdateTransferProgress(const uint32_t done, const uint32_t total)
{
    // Equal counts mean done, 0 of 0 included, so an empty file completes as well.
    if (done == total) {
        mHaveGameFile = true;
        mTransferring = false;
        SetTransferPercent(100);
        mChannel->NotifyStagingChange();
        return;
    }
    // Widened to 64 bits before the multiplication, as 50,000,000 times 100 would overflow 32
    // bits; 50,000,000 of 200,000,000 gives 25. The test for 0 guards the division.
    SetTransferPercent(static_cast<uint8_t>(total == 0 ? 0 : uint64_t{done} * 100 / total));
}

void VHLobbyGame::SetTransferPercent(const uint8_t percent)
{
    const int seat = GetMySlot();
    if (seat >= 0)
        mSlots[seat].SetOption(VHSeatOpt_Percent, percent);
}

void VHLobbyGame::SendConnectStatus(const bool connected)
{
    VHLobbyMessage m;
    m.mType = VHLobbyMsg_ConnectStatus;
    const int seat = GetMySlot();
    m.mSeat = seat < 0 ? kVHLobbyNoSeat : static_cast<uint8_t>(seat);
    m.mConnected = connected;
    mChannel->SendToCaptain(VHLobbyWriteMessage(m));
}

void VHLobbyGame::SendCancelConnect()
{
    mChannel->BroadcastToGame(std::vector<uint8_t>{VHLobbyMsg_CancelConnect});
}

// Relays one seat's connection to the game as SlotConnected. Outside the time the connect dialog
// runs here, nothing is sent.
void VHLobbyGame::BroadcastConnectStatus(const int seat, const bool connected)
{
    if (seat < 0 || seat >= kVHLobbySeats || !mChannel->IsConnectDialogRunning())
        return;
    VHLobbyMessage m;
    m.mType = VHLobbyMsg_SlotConnected;
    m.mSeat = static_cast<uint8_t>(seat);
    m.mConnected = connected;
    mChannel->BroadcastToGame(VHLobbyWriteMessage(m));
}

void VHLobbyGame::ResetSlots()
{
    mMissing = 0;
    mMaxPlayers = kVHLobbySeats;
    // Counts the host in advance, whom HandleHostGameHook puts into seat 0 right after this.
    mHumans = 1;
    mComputers = 0;
    for (VHLobbyPlayerSlot& slot : mSlots) {
        slot.SetOpen();
        slot.Reset();
    }
}

// Puts the client into the seat that its player record already names and returns that seat. The
// result is -1 when there is no VHLobbyPlayer or its number lies past the last seat.
int VHLobbyGame::SeatClient(LobbyClient* const client)
{
    if (client == nullptr)
        return -1;
    auto* const player = dynamic_cast<VHLobbyPlayer*>(client->mPlayer.get());
    if (player == nullptr || player->mSlotNumber >= kVHLobbySeats)
        return -1;
    mSlots[player->mSlotNumber].SetPlayer(client, player);
    return player->mSlotNumber;
}

VHLobbyPlayerSlot* VHLobbyGame::SeatOfClient(const LobbyClient* const client)
{
    if (client == nullptr)
        return nullptr;
    for (VHLobbyPlayerSlot& slot : mSlots)
        if (slot.GetClient() == client)
            return &slot;
    return nullptr;
}

// Returns options, file and slots to their starting state. The host is seated last, since
// ResetSlots opens every seat.
void VHLobbyGame::HandleHostGameHook(LobbyClient* const me)
{
    mGameFile = VHLobbyGameFile();
    mHaveGameFile = false;
    for (int i = 0; i < VHOpt_Count; ++i)
        mOptions[static_cast<size_t>(i)] = Initial(i);
    ResetSlots();
    auto* const player = me != nullptr ? dynamic_cast<VHLobbyPlayer*>(me->mPlayer.get()) : nullptr;
    mSlots[0].SetPlayer(me, player);
}

// Needs a playing person, two participants in all and no named seat still waiting: one human with
// one computer will do, two computers alone will not. The counts are those that CountPlayers left.
bool VHLobbyGame::CanStartGameHook() const
{
    return mHumans >= 1 && mHumans + mComputers >= 2 && mMissing == 0;
}

bool VHLobbyGame::CanReadyHook() const
{
    return !HasGameFile() || mHaveGameFile;
}

bool VHLobbyGame::TryStartGameHook()
{
    mStartError = GUIString();
    int team = -1;
    bool oneTeam = true;
    for (const VHLobbyPlayerSlot& slot : mSlots) {
        const uint8_t state = slot.GetState();
        // Only computers and persons who play are compared, so an observer's team can't make one
        // team look like two.
        if (state != VHSeat_Computer && !(state == VHSeat_Player && !slot.IsObserver()))
            continue;
        const int t = slot.GetOption(VHSeatOpt_Team);
        if (team >= 0 && t != team)
            oneTeam = false;
        team = t;
    }
    // Team 0 is exempt: players who are all on 0 may start, as may a mix of teams 1 and 2, while
    // all on team 1 is refused.
    if (oneTeam && team != 0) {
        mStartError = VHLobbyText("VHLobbyGame", "EveryoneOnSameTeam");
        mChannel->ShowMessage(VHLobbyText("VHLobbyGame", "StartGameError"), mStartError);
        return false;
    }
    StopTransfer();
    return sHostGame ? sHostGame() : VHLobbyHostGame();
}

void VHLobbyGame::NotifyStartGameHook()
{
    StopTransfer();
}

// Version text, checksum and mod part go out in the order in which HandleJoinGameRequestHook reads
// them.
void VHLobbyGame::GetJoinGameRequestHook(std::vector<uint8_t>& out) const
{
    VHLobbyWriteWide(out, GUIString(gGameVersion != nullptr ? gGameVersion : ""));
    PutU32(out, gJoinChecksum);
    VHModWriteJoinRequest(out);
}

// Judges a join request: 0 accepts, any other value is the reason for refusal. The seat is looked
// for last, so one is reserved only for a joiner who passed the version, checksum and mod checks.
// mPendingSeat is cleared first, which keeps a refused request from leaving an older reservation
// behind.
int VHLobbyGame::HandleJoinGameRequestHook(LobbyClient* const joiner, const uint8_t* const bytes,
                                           const size_t size)
{
    mPendingSeat = -1;
    size_t at = 0;
    GUIString version;
    uint32_t checksum = 0;
    if (joiner == nullptr || !VHLobbyReadWide(bytes, size, at, version, 64) ||
        !GetU32(bytes, size, at, checksum)) {
        mChannel->Log("join request without a version");
        return VHLobbyJoin_InvalidVersion;
    }
    const long identity = VHJoinIdentityMatch(version.GetString().c_str(), checksum);
    if (identity == 1)
        return VHLobbyJoin_InvalidVersion;
    if (identity == 2)
        return VHLobbyJoin_CorruptBinaries;
    const std::vector<uint8_t> request(bytes, bytes + size);
    const short mods = VHModReadJoinRequest(request, at, joiner->mName.GetString().c_str());
    if (mods != 0)
        return mods;
    for (int i = 0; i < kVHLobbySeats; ++i) {
        const VHLobbyPlayerSlot& slot = mSlots[i];
        // A game with a file admits only a joiner whose name one of its waiting seats bears;
        // otherwise the first open seat will do.
        const bool fits = HasGameFile()
                              ? slot.GetState() == VHSeat_Named && slot.GetName() == joiner->mName
                              : slot.GetState() == VHSeat_Open;
        if (fits) {
            mPendingSeat = i;
            return 0;
        }
    }
    return HasGameFile() ? static_cast<int>(VHLobbyJoin_NotInSavedGame)
                         : static_cast<int>(StagingJoin_Full);
}

void VHLobbyGame::WriteOptions(std::vector<uint8_t>& out) const
{
    for (int i = 0; i < VHOpt_Count; ++i)
        WriteValue(out, i, mOptions[static_cast<size_t>(i)]);
}

// Reads the whole set before it stores any of it, so a short buffer changes nothing.
bool VHLobbyGame::ReadOptions(const uint8_t* const bytes, const size_t size, size_t& at)
{
    std::array<uint64_t, VHOpt_Count> read{};
    if (!ReadOptionsInto(bytes, size, at, read))
        return false;
    for (int i = 0; i < VHOpt_Count; ++i)
        SetOption(i, read[static_cast<size_t>(i)]);
    return true;
}

void VHLobbyGame::GetJoinGameReplyHook(std::vector<uint8_t>& out) const
{
    WriteOptions(out);
    for (const VHLobbyPlayerSlot& slot : mSlots)
        slot.WriteData(out);
    if (HasGameFile())
        WriteFileBlock(out, mGameFile);
}

// Reads everything into locals and applies it only after the last byte is accounted for, so a bad
// reply leaves the record as it was.
bool VHLobbyGame::HandleJoinGameReplyHook(const uint8_t* const bytes, const size_t size)
{
    size_t at = 0;
    std::array<uint64_t, VHOpt_Count> options{};
    std::array<VHLobbyMessage::Seat, kVHLobbySeats> seats{};
    std::string error;
    VHLobbyGameFile file;
    if (!ReadOptionsInto(bytes, size, at, options) ||
        !ReadSeats(bytes, size, at, false, seats, error)) {
        mChannel->Log("bad join reply: " + (error.empty() ? std::string("short") : error));
        return false;
    }
    const bool hasFile = EffectiveGameType(options[VHOpt_GameType], mOptions[VHOpt_GameType]) != 0;
    if ((hasFile && !ReadFileBlock(bytes, size, at, file)) || at != size) {
        mChannel->Log("bad join reply: file block");
        return false;
    }
    for (int i = 0; i < VHOpt_Count; ++i)
        SetOption(i, options[static_cast<size_t>(i)]);
    for (int i = 0; i < kVHLobbySeats; ++i)
        mSlots[i].ReadData(seats[static_cast<size_t>(i)].mOptions.data(), VHSeatOpt_Count);
    // The staging channel carries no player records, so who sits where arrives with the game
    // state the captain sends after every join.
    if (hasFile) {
        SetGameFile(file.mName, file.mSize, file.mIdentity, false);
        mGameFile.mPort = file.mPort;
    }
    return true;
}

// Completes a join on the captain's machine. The reservation is cleared as it is taken, so it
// serves one join only; without one nothing happens. The state goes out last, when the seat and
// its colour are settled.
void VHLobbyGame::HandlePlayerJoinedHook(LobbyClient* const client)
{
    if (!IAmCaptain()) {
        return;
    }
    const int seat = mPendingSeat;
    mPendingSeat = -1;
    auto* const player =
        client != nullptr ? dynamic_cast<VHLobbyPlayer*>(client->mPlayer.get()) : nullptr;
    if (seat < 0 || player == nullptr)
        return;
    VHLobbyPlayerSlot& slot = mSlots[seat];
    slot.SetPlayer(client, player);
    // With a game file the seat keeps the options it has. Otherwise they are reset, and the seat
    // gets colour 0 or, if another seat holds that, the lowest free one.
    if (!HasGameFile()) {
        slot.Reset();
        slot.SetOption(VHSeatOpt_Color, static_cast<uint8_t>(GetFreeColor(seat, 0)));
    }
    CountPlayers(false);
    SyncSeat(seat);
    SendGameState();
}

void VHLobbyGame::HandlePlayerLeftHook(LobbyClient* const client)
{
    VHLobbyPlayerSlot* const slot = SeatOfClient(client);
    if (slot == nullptr)
        return;
    // With a game file the leaver's name goes on the seat, because HandleJoinGameRequestHook
    // matches joiners by that name; otherwise the seat opens to anyone.
    if (HasGameFile()) {
        slot->SetName(client->mName);
    } else {
        slot->SetOpen();
        slot->Reset();
    }
    CountPlayers(false);
    SyncSeat(slot->mIndex);
    if (IAmCaptain())
        BroadcastConnectStatus(slot->mIndex, false);
}

void VHLobbyGame::WriteSummaryHook(std::vector<uint8_t>& out) const
{
    out.push_back(static_cast<uint8_t>(mOptions[VHOpt_StartingEpoch]));
    out.push_back(static_cast<uint8_t>(mOptions[VHOpt_GameType]));
    out.push_back(static_cast<uint8_t>(mOptions[VHOpt_MapType]));
}

// Takes the bytes in the order WriteSummaryHook puts them. A shorter summary sets just the options
// it reaches, and a value out of range keeps the old one.
bool VHLobbyGame::ReadSummaryHook(const uint8_t* const bytes, const size_t size)
{
    static const int kOrder[] = {VHOpt_StartingEpoch, VHOpt_GameType, VHOpt_MapType};
    for (size_t i = 0; i < 3 && i < size; ++i)
        SetOption(kOrder[i], bytes[i]);
    return true;
}

void VHLobbyGame::WriteDetailsHook(std::vector<uint8_t>& out) const
{
    WriteOptions(out);
    // The count is unknown until the seats have been walked, so a 0 holds its place. The place is
    // kept as an index because the vector may move its storage as it grows.
    const size_t countAt = out.size();
    out.push_back(0);
    uint8_t count = 0;
    for (const VHLobbyPlayerSlot& slot : mSlots) {
        const LobbyClient* const client = slot.GetClient();
        if (client == nullptr)
            continue;
        // In an internet game the reader looks names up by id at its server; elsewhere the names
        // themselves are sent. ReadDetailsHook must run with the same mGameType, or it misreads
        // the list.
        if (mGameType == LobbyGameType_Internet)
            PutU16(out, client->mClientId);
        else
            VHLobbyWriteWide(out, client->mName);
        ++count;
    }
    out[countAt] = count;
}

// Details that stop early still count as read: what was there is kept and true is returned. The
// list ends at the first entry that can't be read, an id the server does not know is passed over,
// and at most kVHLobbySeats entries are taken.
bool VHLobbyGame::ReadDetailsHook(const uint8_t* const bytes, const size_t size)
{
    mPlayerNames.clear();
    size_t at = 0;
    if (!ReadOptions(bytes, size, at) || at >= size)
        return true;
    const uint8_t count = bytes[at++];
    LobbyServer* const server = LobbyGetCurrentServer();
    for (uint8_t i = 0; i < count && i < kVHLobbySeats; ++i) {
        if (mGameType == LobbyGameType_Internet) {
            uint16_t id = 0;
            if (server == nullptr || !GetU16(bytes, size, at, id))
                break;
            if (const LobbyClient* const client = server->FindClient(id))
                mPlayerNames.push_back(client->mName);
        } else {
            GUIString name;
            if (!VHLobbyReadWide(bytes, size, at, name, 64))
                break;
            mPlayerNames.push_back(name);
        }
    }
    return true;
}

// Returns a player name from the last details read, or an empty text when the index is out of
// range.
GUIString VHLobbyGame::GetFile(const int i) const
{
    return i >= 0 && i < GetNumFiles() ? mPlayerNames[static_cast<size_t>(i)] : GUIString();
}

GUIString VHLobbyGame::GetStatusStringHook(const int status) const
{
    GUIString text;
    switch (status) {
    case VHLobbyJoin_NotInSavedGame: return VHLobbyText("VHLobbyGameStatus", "NotInSavedGame");
    case VHLobbyJoin_InvalidVersion:
        text = VHLobbyText("VHLobbyGameStatus", "InvalidVersion");
        break;
    case VHLobbyJoin_CorruptBinaries:
        text = VHLobbyText("VHLobbyGameStatus", "CorruptBinaries");
        break;
    default: return GUIString();
    }
    // Only the version and binaries refusals get here, so the text about mods, if there is one,
    // follows just those two.
    text.append(ModRefusal());
    return text;
}

// Parses a message, then admits it by its sender: options, game states, slot reports and cancels
// must come from the captain, while seat requests and connect reports count only on the captain's
// machine. A case that returns has handled its message; a break leads to the log line at the end.
void VHLobbyGame::HandleGameMessageHook(LobbyClient* const sender, const uint8_t* const bytes,
                                        const size_t size)
{
    if (size == 0 || bytes[0] < VHLobbyMsg_Option || bytes[0] > VHLobbyMsg_CancelConnect)
        return;
    VHLobbyMessage m;
    std::string error;
    if (!VHLobbyReadMessage(bytes, size, mOptions[VHOpt_GameType], m, error)) {
        mChannel->Log("dropped a staging message: " + error);
        return;
    }
    const bool captainSent = FromCaptain(sender);
    switch (m.mType) {
    case VHLobbyMsg_Option:
        if (!captainSent)
            break;
        SetOption(m.mIndex, m.mValue);
        SyncOption(m.mIndex);
        mChannel->ResetReadyFlags();
        return;
    case VHLobbyMsg_SeatOption:
        if (!captainSent)
            break;
        TakeSeatOption(m);
        return;
    case VHLobbyMsg_SeatRequest:
        if (!IAmCaptain())
            break;
        TakeSeatRequest(sender, m);
        return;
    case VHLobbyMsg_GameState:
        if (!captainSent)
            break;
        TakeGameState(m);
        return;
    case VHLobbyMsg_ConnectStatus:
        // Clients may report on their own seat only. The range test comes before the index because
        // the reader lets kVHLobbyNoSeat through. The null test matters because an empty seat has
        // a null client too, which would equal a missing sender.
        if (!IAmCaptain() || m.mSeat >= kVHLobbySeats || mSlots[m.mSeat].GetClient() != sender ||
            sender == nullptr)
            break;
        BroadcastConnectStatus(m.mSeat, m.mConnected);
        return;
    case VHLobbyMsg_SlotConnected:
        if (!captainSent)
            break;
        mChannel->SetSlotConnected(m.mSeat, m.mConnected);
        return;
    case VHLobbyMsg_CancelConnect:
        if (!captainSent)
            break;
        mChannel->CancelConnectDialog();
        return;
    default: break;
    }
    mChannel->Log("ignored staging message " + std::to_string(m.mType) + " from client " +
                  std::to_string(sender != nullptr ? sender->mClientId : kLobbyNoClientId));
}

void VHLobbyGame::TakeSeatOption(const VHLobbyMessage& m)
{
    VHLobbyPlayerSlot& slot = mSlots[m.mSeat];
    const int option = m.mIndex;
    const uint8_t value = static_cast<uint8_t>(m.mValue);
    LobbyClient* const client = slot.GetClient();
    const int myTeam = GetMyTeam();
    // Has to run before the slot takes the value, as it compares old with new. With the local
    // player on team 2, another going from 2 to 3 raises the event with 1, and one going from 3 to
    // 2 raises it with 0.
    if (option == VHSeatOpt_Team && client != nullptr && m.mSeat != GetMySlot() && myTeam > 0 &&
        slot.GetOption(VHSeatOpt_Team) != value) {
        if (slot.GetOption(VHSeatOpt_Team) == myTeam)
            mChannel->BroadcastEvent(new PlayerTeamChangedEvent(client, 1));
        if (value == myTeam)
            mChannel->BroadcastEvent(new PlayerTeamChangedEvent(client, 0));
    }
    // Another seat may have taken the colour while this one observed, so it then moves to the
    // lowest free one. Each machine works this out from its own slots; no message is sent for it
    // here.
    if (option == VHSeatOpt_Observer && value == 0) {
        bool taken[kVHLobbyColors];
        GetTakenColors(taken, m.mSeat);
        const uint8_t color = slot.GetOption(VHSeatOpt_Color);
        if (color >= kVHLobbyColors || taken[color])
            slot.SetOption(VHSeatOpt_Color, static_cast<uint8_t>(GetFreeColor(m.mSeat, -1)));
    }
    slot.SetOption(option, value);
    if (option == VHSeatOpt_State || option == VHSeatOpt_Observer)
        CountPlayers(true);
    SyncSeat(m.mSeat);
    // Of the seat options, only this one resets the ready flags.
    if (option == VHSeatOpt_CitizenBonus)
        mChannel->ResetReadyFlags();
}

// The seat comes from the sender and not from the message, so clients can ask only for their own.
// Slot and player must also point to each other before anything is granted.
void VHLobbyGame::TakeSeatRequest(LobbyClient* const sender, const VHLobbyMessage& m)
{
    VHLobbyPlayerSlot* const slot = SeatOfClient(sender);
    auto* const player =
        sender != nullptr ? dynamic_cast<VHLobbyPlayer*>(sender->mPlayer.get()) : nullptr;
    if (slot == nullptr || player == nullptr || player->mSlot != slot) {
        mChannel->Log("seat request from a client without its seat");
        return;
    }
    const int option = m.mIndex;
    bool granted = false;
    switch (option) {
    case VHSeatOpt_Observer:
    case VHSeatOpt_Percent: granted = true; break;
    case VHSeatOpt_Color: {
        bool taken[kVHLobbyColors];
        GetTakenColors(taken, slot->mIndex);
        granted = m.mValue < kVHLobbyColors && !taken[m.mValue];
        break;
    }
    case VHSeatOpt_Team: granted = m.mValue <= kVHLobbyMaxTeam; break;
    default: break;
    }
    VHLobbyMessage answer;
    answer.mType = VHLobbyMsg_SeatOption;
    answer.mSeat = slot->mIndex;
    answer.mIndex = static_cast<uint8_t>(option);
    answer.mValue = granted ? m.mValue : slot->GetOption(option);
    // A grant goes to the whole game; a refusal goes to the asker alone with the present value,
    // which TakeSeatOption there applies and shows again. The slot is not written here in either
    // case.
    if (granted)
        mChannel->BroadcastToGame(VHLobbyWriteMessage(answer));
    else
        mChannel->SendToClient(sender, VHLobbyWriteMessage(answer));
}

// Applies a snapshot in two passes. The first only resolves the clients and may drop the message,
// and the second writes, so a bad id does not leave the record half changed. Seats without a
// person keep a null in clients and take just their options.
void VHLobbyGame::TakeGameState(const VHLobbyMessage& m)
{
    // Every seated client must be one of the game's, each in one seat only.
    LobbyClient* clients[kVHLobbySeats] = {};
    for (int i = 0; i < kVHLobbySeats; ++i) {
        const VHLobbyMessage::Seat& seat = m.mSeats[static_cast<size_t>(i)];
        if (seat.mOptions[VHSeatOpt_State] != VHSeat_Player)
            continue;
        clients[i] = mClientList ? mClientList->FindById(seat.mClientId) : nullptr;
        bool twice = false;
        for (int j = 0; j < i; ++j)
            twice = twice || (clients[j] != nullptr && clients[j] == clients[i]);
        if (clients[i] == nullptr || twice) {
            mChannel->Log("dropped a game state: client id " + std::to_string(seat.mClientId) +
                          " out of range");
            return;
        }
    }
    for (int i = 0; i < VHOpt_Count; ++i)
        SetOption(i, m.mOptions[static_cast<size_t>(i)]);
    for (int i = 0; i < kVHLobbySeats; ++i) {
        VHLobbyPlayerSlot& slot = mSlots[i];
        slot.ReadData(m.mSeats[static_cast<size_t>(i)].mOptions.data(), VHSeatOpt_Count);
        if (clients[i] == nullptr)
            continue;
        auto* const player = dynamic_cast<VHLobbyPlayer*>(clients[i]->mPlayer.get());
        if (player != nullptr)
            slot.SetPlayer(clients[i], player);
        else
            slot.SetOpen();
    }
    if (m.mHasFile) {
        SetGameFile(m.mFile.mName, m.mFile.mSize, m.mFile.mIdentity, false);
        mGameFile.mPort = m.mFile.mPort;
        StartTransfer();
        // The result depends only on the slots and their order, so machines that hold the same
        // state end with the same colours.
        MakeColorsDistinct();
    }
    mChannel->BroadcastEvent(new ComponentEvent(nullptr, LobbyEvent_FullGameState));
    mChannel->ResetReadyFlags();
    if (IAmCaptain()) {
        CountPlayers(false);
        Advertise();
    }
}

} // namespace QORAPI
