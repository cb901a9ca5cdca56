/*
 * Checks how one line of chat input becomes a command with a target, a message and a time, or an
 * error. A table of lines runs against one fixed room list, and the single tests after it cover
 * the settings that change the parse. HandleInput tells whether the line is usable, and the
 * getters then describe that line. Names resolve against the client list, so it has to be set
 * before a line that names a user; a reply uses its own stored target instead.
 */
#include "ChatCommandParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QORAPI;

namespace {

// bob, bonnie and bob smith share their first letters, which gives exact, partial and ambiguous
// matches to try. Carl alone has the flag set, which makes him the moderator in the help test.
const std::vector<ChatParserClient> kRoom = {
    {L"bob", 1, false},       {L"bonnie", 2, false}, {L"Carl", 3, true},
    {L"bob smith", 4, false}, {L"dave", 5, false},
};

struct Case
{
    const wchar_t* mLine;
    bool mOk;
    int mCommand;
    int mError;
    uint16_t mTarget;
    const wchar_t* mMessage;
    uint32_t mSeconds;
};

// The test library finds this by its argument type and prints the line instead of raw bytes. Each
// wide character is narrowed to one char, which is enough for the ASCII lines in the table.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << std::string(c.mLine, c.mLine + std::wcslen(c.mLine)).c_str();
}

class ChatCommandParserCases : public testing::TestWithParam<Case>
{};

TEST_P(ChatCommandParserCases, ParsesTheLine)
{
    const Case& c = GetParam();
    ChatCommandParser parser;
    parser.SetClientList(&kRoom);
    EXPECT_EQ(c.mOk, parser.HandleInput(c.mLine));
    EXPECT_EQ(c.mCommand, parser.GetCommand());
    EXPECT_EQ(c.mError, parser.GetError());
    // A failed line is checked for its command and error alone, so the last three values of such a
    // row are fillers. The command can be known despite the failure: /w zed hi gives Whisper
    // together with ClientNotFound.
    if (c.mOk) {
        EXPECT_EQ(c.mTarget, parser.GetTargetClientId());
        EXPECT_EQ(std::wstring(c.mMessage), parser.GetMessage());
        EXPECT_EQ(c.mSeconds, parser.GetSeconds());
    }
}

constexpr uint16_t kNone = 0xFFFF;

// Times become seconds: 10m is 10 * 60 = 600, 2d is 2 * 86400 = 172800, and a mute without a time
// gets 3600. A number needs a unit and must be above zero, and 99999999999d is refused, as its
// seconds do not fit in 32 bits. /smute takes infinite and reports it as 0, while /mute refuses
// it. /w ends the name at a space unless it is quoted, but /ignore takes the whole rest as the
// name, so bob smith needs no quotes there.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatCommandParserCases,
    testing::Values(
        Case{L"hello", true, ChatCommand_Chat, 0, kNone, L"hello", 0},
        Case{L"   ", false, ChatCommand_Chat, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L"", false, ChatCommand_Chat, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L":waves", true, ChatCommand_Emote, 0, kNone, L"waves", 0},
        Case{L":  ", false, ChatCommand_Emote, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L"/me waves", true, ChatCommand_Emote, 0, kNone, L" waves", 0},
        Case{L"/me", false, ChatCommand_Emote, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L"/w bob hi there", true, ChatCommand_Whisper, 0, 1, L"hi there", 0},
        Case{L"/W BOB hi", true, ChatCommand_Whisper, 0, 1, L"hi", 0},
        Case{L"/whisper bob", false, ChatCommand_Whisper, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L"/w", false, ChatCommand_Whisper, ChatParse_NameRequired, kNone, L"", 0},
        Case{L"/w bo hi", false, ChatCommand_Whisper, ChatParse_ClientAmbiguous, kNone, L"", 0},
        Case{L"/w bon hi", true, ChatCommand_Whisper, 0, 2, L"hi", 0},
        Case{L"/w zed hi", false, ChatCommand_Whisper, ChatParse_ClientNotFound, kNone, L"", 0},
        Case{L"/w \"bob smith\" hi", true, ChatCommand_Whisper, 0, 4, L"hi", 0},
        Case{L"/w \"bob hi", false, ChatCommand_Whisper, ChatParse_ClientNotFound, kNone, L"", 0},
        Case{L"/ignore bob smith  ", true, ChatCommand_Ignore, 0, 4, L"", 0},
        Case{L"/ignore", true, ChatCommand_Ignore, 0, kNone, L"", 0},
        Case{L"/block dave", true, ChatCommand_Block, 0, 5, L"", 0},
        Case{L"/block", false, ChatCommand_Block, ChatParse_NameRequired, kNone, L"", 0},
        Case{L"/mute bob 10m spamming", true, ChatCommand_Mute, 0, 1, L"spamming", 600},
        Case{L"/mute bob", true, ChatCommand_Mute, 0, 1, L"", 3600},
        Case{L"/mute bob 2d", true, ChatCommand_Mute, 0, 1, L"", 172800},
        Case{L"/mute bob 10", false, ChatCommand_Mute, ChatParse_BadTime, kNone, L"", 0},
        Case{L"/mute bob 0m", false, ChatCommand_Mute, ChatParse_BadTime, kNone, L"", 0},
        Case{L"/mute bob -5m", false, ChatCommand_Mute, ChatParse_BadTime, kNone, L"", 0},
        Case{L"/mute bob 99999999999d", false, ChatCommand_Mute, ChatParse_BadTime, kNone, L"", 0},
        Case{L"/mute bob infinite", false, ChatCommand_Mute, ChatParse_BadTime, kNone, L"", 0},
        Case{L"/smute bob infinite", true, ChatCommand_ServerMute, 0, 1, L"", 0},
        Case{L"/sban dave 1h cheating again", true, ChatCommand_ServerBan, 0, 5, L"cheating again",
             3600},
        Case{L"/ban carl 30s", true, ChatCommand_Ban, 0, 3, L"", 30},
        Case{L"/unmute bob", true, ChatCommand_Unmute, 0, 1, L"", 0},
        Case{L"/sunban dave", true, ChatCommand_ServerUnban, 0, 5, L"", 0},
        Case{L"/invite dave come play", true, ChatCommand_Invite, 0, 5, L"come play", 0},
        Case{L"/uninvite dave", true, ChatCommand_Uninvite, 0, 5, L"", 0},
        Case{L"/warn dave stop that", true, ChatCommand_Warn, 0, 5, L"stop that", 0},
        Case{L"/away gone fishing", true, ChatCommand_Away, 0, kNone, L"gone fishing", 0},
        Case{L"/mod", true, ChatCommand_Moderator, 0, kNone, L"", 0},
        Case{L"/clear", true, ChatCommand_Clear, 0, kNone, L"", 0},
        Case{L"/help", true, ChatCommand_Help, 0, kNone, L"", 0},
        Case{L"/team", true, ChatCommand_ShowTeam, 0, kNone, L"", 0},
        Case{L"/alert the server restarts", true, ChatCommand_Alert, 0, kNone,
             L"the server restarts", 0},
        Case{L"/alert", false, ChatCommand_Alert, ChatParse_EmptyInput, kNone, L"", 0},
        Case{L"/shutdown 5m going down", true, ChatCommand_Shutdown, 0, kNone, L"going down", 300},
        Case{L"/abortshutdown", true, ChatCommand_AbortShutdown, 0, kNone, L"", 0},
        Case{L"/r", false, ChatCommand_Reply, ChatParse_NameRequired, kNone, L"", 0},
        Case{L"/xyz", false, ChatCommand_None, ChatParse_InvalidCommand, kNone, L"", 0},
        Case{L"/", false, ChatCommand_None, ChatParse_InvalidCommand, kNone, L"", 0}));

TEST(ChatCommandParser, AnExactNameWinsAndTwoExactNamesAreAmbiguous)
{
    // bob is exact although bonnie and "bob smith" start with it.
    ChatCommandParser parser;
    parser.SetClientList(&kRoom);
    ASSERT_TRUE(parser.HandleInput(L"/w bob hi"));
    EXPECT_EQ(1, parser.GetTargetClientId());
    EXPECT_EQ(L"bob", parser.GetTargetFoundName());

    // Ann and ann are equal when case is ignored, so both match exactly and neither can be chosen;
    // anna only starts with the name.
    const std::vector<ChatParserClient> twins = {{L"Ann", 7}, {L"ann", 8}, {L"anna", 9}};
    parser.SetClientList(&twins);
    EXPECT_FALSE(parser.HandleInput(L"/w ann hi"));
    EXPECT_EQ(ChatParse_ClientAmbiguous, parser.GetError());
}

TEST(ChatCommandParser, PartialNamesCanBeSwitchedOff)
{
    ChatCommandParser parser;
    parser.SetClientList(&kRoom);
    parser.SetAllowPartialNameMatch(false);
    // bon is just the start of bonnie: the table above resolves it to client 2, but here it counts
    // as not found.
    EXPECT_FALSE(parser.HandleInput(L"/w bon hi"));
    EXPECT_EQ(ChatParse_ClientNotFound, parser.GetError());
    EXPECT_TRUE(parser.HandleInput(L"/w bonnie hi"));
}

TEST(ChatCommandParser, NamingAUserWithoutARoomListFails)
{
    ChatCommandParser parser;
    EXPECT_FALSE(parser.HandleInput(L"/w bob hi"));
    EXPECT_EQ(ChatParse_NoClientList, parser.GetError());
    // Lines that name nobody need no list.
    EXPECT_TRUE(parser.HandleInput(L"hello"));
    EXPECT_TRUE(parser.HandleInput(L"/away"));
}

TEST(ChatCommandParser, ColonEmoteAndCommandCharacterAreSettings)
{
    ChatCommandParser parser;
    parser.SetDoColonEmote(false);
    ASSERT_TRUE(parser.HandleInput(L":waves"));
    EXPECT_EQ(ChatCommand_Chat, parser.GetCommand());
    EXPECT_EQ(L":waves", parser.GetMessage());

    parser.SetCommandChar(L'!');
    ASSERT_TRUE(parser.HandleInput(L"!clear"));
    EXPECT_EQ(ChatCommand_Clear, parser.GetCommand());
    // The new character replaces the slash, so this line is plain text and still succeeds, as
    // chat.
    ASSERT_TRUE(parser.HandleInput(L"/clear"));
    EXPECT_EQ(ChatCommand_Chat, parser.GetCommand());
}

TEST(ChatCommandParser, ReplyAnswersTheLastWhisperer)
{
    ChatCommandParser parser;
    parser.SetReplyTarget(L"dave");
    // No client list is set: the reply takes its name from SetReplyTarget and needs no room to
    // look it up in.
    ASSERT_TRUE(parser.HandleInput(L"/r see you"));
    EXPECT_EQ(ChatCommand_Reply, parser.GetCommand());
    EXPECT_EQ(L"dave", parser.GetTargetName());
    EXPECT_EQ(L"see you", parser.GetMessage());
    // Without text the chat control prefills a whisper to him.
    ASSERT_TRUE(parser.HandleInput(L"/r"));
    // The same /r fails with NameRequired in the table, where no reply target was set.
    EXPECT_EQ(L"", parser.GetMessage());
}

TEST(ChatCommandParser, CommandWordsAreReplacedAndCleared)
{
    ChatCommandParser parser;
    // Whisper answers to both w and whisper; this gives the short word in upper case. Chat has no
    // word, so its text is empty.
    EXPECT_EQ(L"W", parser.GetCommandString(ChatCommand_Whisper));
    EXPECT_EQ(L"", parser.GetCommandString(ChatCommand_Chat));
    parser.AddCommandString(L"tell", ChatCommand_Whisper);
    // w already means whisper, so this moves the word to another command.
    parser.AddCommandString(L"w", ChatCommand_Emote);
    parser.SetClientList(&kRoom);
    ASSERT_TRUE(parser.HandleInput(L"/TELL dave hi"));
    EXPECT_EQ(ChatCommand_Whisper, parser.GetCommand());
    ASSERT_TRUE(parser.HandleInput(L"/w waves"));
    EXPECT_EQ(ChatCommand_Emote, parser.GetCommand());
    // Clearing removes the built-in words too, so even /me is unknown afterwards.
    parser.ClearCommandStrings();
    EXPECT_FALSE(parser.HandleInput(L"/me waves"));
    EXPECT_EQ(ChatParse_InvalidCommand, parser.GetError());
}

TEST(ChatCommandParser, HelpShowsModeratorCommandsToModeratorsOnly)
{
    ChatCommandParser parser;
    parser.SetClientList(&kRoom);
    parser.SetHelpHeader(L"Commands:");
    parser.SetHelpString(ChatCommand_Whisper, L"name text");
    // The argument is a client id from the room list: 1 is bob, and 3 is Carl, whose flag brings
    // in the moderator commands.
    const std::wstring user = parser.GetHelp(1);
    const std::wstring moderator = parser.GetHelp(3);
    EXPECT_EQ(0u, user.find(L"Commands:<br>/W name text"));
    EXPECT_EQ(std::wstring::npos, user.find(L"/SBAN"));
    EXPECT_NE(std::wstring::npos, moderator.find(L"/SBAN"));
}

} // namespace
