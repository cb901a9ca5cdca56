// The chat line interpreter of a room: one typed line becomes plain chat, an emote or a command
// with its target user, message text and duration. It only parses; whoever owns the room carries
// the command out (sends the chat, mutes, bans, invites). The target is found by name among the
// room's clients (a unique prefix is enough unless partial names are switched off, an exact name
// wins over prefixes, two exact names are ambiguous). The outcome of the last line stays in the
// parser until the next one.
#pragma once

#include "RefCount.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

enum ChatCommandId : int32_t
{
    ChatCommand_None = 0,
    ChatCommand_Chat = 1,
    ChatCommand_Whisper = 2,
    ChatCommand_Emote = 3,
    ChatCommand_Block = 4,
    ChatCommand_Ignore = 5,
    ChatCommand_Away = 6,
    ChatCommand_Moderator = 7,
    ChatCommand_ServerMute = 8,
    ChatCommand_ServerBan = 9,
    ChatCommand_Mute = 10,
    ChatCommand_Ban = 11,
    ChatCommand_Unmute = 12,
    ChatCommand_ServerUnmute = 13,
    ChatCommand_Unban = 14,
    ChatCommand_ServerUnban = 15,
    ChatCommand_Invite = 16,
    ChatCommand_Uninvite = 17,
    ChatCommand_Reply = 18,
    ChatCommand_Clear = 19,
    ChatCommand_Help = 20,
    ChatCommand_ShowTeam = 21,
    // A server alert, the start of a server shut-down (its seconds), its abort, a warning to one
    // user.
    ChatCommand_Alert = 22,
    ChatCommand_Shutdown = 23,
    ChatCommand_AbortShutdown = 24,
    ChatCommand_Warn = 25,
    ChatCommand_Last = ChatCommand_Warn,
};

enum ChatParseError : int32_t
{
    ChatParse_Ok = 0,
    ChatParse_InvalidCommand = 1,
    ChatParse_NameRequired = 2,
    ChatParse_ClientNotFound = 3,
    ChatParse_ClientAmbiguous = 4,
    ChatParse_EmptyInput = 5,
    ChatParse_NoClientList = 6,
    ChatParse_BadTime = 7,
};

// A user of the room as the parser sees him.
struct ChatParserClient
{
    std::wstring mName;
    uint16_t mClientId = 0xFFFF;
    bool mModerator = false;
};

class ChatCommandParser : public RefCount
{
public:
    // Name match results, as the routing connection's FindClient gives them.
    enum NameMatch : int32_t
    {
        Match_None = 0,
        Match_Ambiguous = 1,
        Match_Prefix = 2,
        Match_Exact = 3,
    };

    // Fills the command words with the defaults.
    ChatCommandParser();

    // Words are kept upper-cased, so a command word matches in any case; a word given again
    // replaces its earlier command.
    void AddCommandString(const std::wstring& word, int command);
    void ClearCommandStrings();
    // The first word of a command (what a prefilled input writes), empty when it has none.
    std::wstring GetCommandString(int command) const;
    // The help text (formatted text): the header and a line per command the user may use; the
    // moderator's commands only when the client of that id in the room is a moderator.
    std::wstring GetHelp(uint16_t myClientId) const;
    void SetHelpHeader(const std::wstring& text) { mHelpHeader = text; }
    void SetHelpString(int command, const std::wstring& text) { mHelp[command] = text; }

    // The room's clients; without a list, commands that name a user fail with error 6.
    void SetClientList(const std::vector<ChatParserClient>* clients) { mClients = clients; }
    const std::vector<ChatParserClient>* GetClientList() const { return mClients; }
    void SetCommandChar(int character) { mCommandChar = character; }
    int GetCommandChar() const { return mCommandChar; }
    void SetAllowPartialNameMatch(bool allow) { mThreshold = allow ? Match_Prefix : Match_Exact; }
    void SetDoColonEmote(bool on) { mColonEmote = on; }
    // The user the reply command answers (the last one who whispered to the local user).
    void SetReplyTarget(const std::wstring& name) { mReplyTarget = name; }

    // Parses one line; false with an error code when it is not a valid input.
    bool HandleInput(const std::wstring& text);

    int GetCommand() const { return mCommand; }
    int GetError() const { return mError; }
    // The name as typed, and the client it named (0xFFFF when none was found).
    const std::wstring& GetTargetName() const { return mTargetName; }
    const std::wstring& GetTargetFoundName() const { return mTargetFound; }
    uint16_t GetTargetClientId() const { return mTargetId; }
    const std::wstring& GetMessage() const { return mMessage; }
    // Seconds of a mute, ban or shut-down; 0 means no end.
    uint32_t GetSeconds() const { return mSeconds; }
    // Lines parsed so far (whoever carries the commands out tells its parsers apart by it).
    uint32_t GetInputCount() const { return mInputs; }

    // One step of the name match: the result after comparing the searched name with a candidate.
    static int MatchStep(const std::wstring& searched, const std::wstring& candidate, int result,
                         bool& chosen);

private:
    bool HandleCommand(const std::wstring& text);
    bool FindTarget();
    bool ReadSeconds(const std::wstring& text, size_t& position, bool infiniteAllowed);

    std::map<std::wstring, int> mCommands;
    std::map<int, std::wstring> mHelp;
    std::wstring mHelpHeader;
    const std::vector<ChatParserClient>* mClients = nullptr;
    int mCommandChar = L'/';
    int mThreshold = Match_Prefix;
    bool mColonEmote = true;
    std::wstring mReplyTarget;

    int mCommand = ChatCommand_None;
    int mError = ChatParse_Ok;
    std::wstring mTargetName;
    std::wstring mTargetFound;
    uint16_t mTargetId = 0xFFFF;
    std::wstring mMessage;
    uint32_t mSeconds = 0;
    uint32_t mInputs = 0;
};

} // namespace QORAPI
