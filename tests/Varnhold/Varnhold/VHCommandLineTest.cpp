// The command line's two passes: which pieces clear the intro movies, and what the second pass
// starts (the idle client and the main screen, a host or a join through the main screen's
// multiplayer event and the join-or-host action, a saved game or a random map for the main
// screen's opening event), with the malformed keywords that start only the default; and how the
// program's arguments become the line, a value with a dash kept whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NESynchronousCommunications.h"
#include "VHClient.h"
#include "VHCommandLine.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHRandomMap.h"
#include "VHSessionTestSupport.h"

namespace {

// Records what the command line asks of the user interface.
class CommandLineInterface : public VHPresentationHost
{
public:
    CommandLineInterface() { VHSetPresentationHost(this); }
    ~CommandLineInterface() override { VHSetPresentationHost(nullptr); }
    void PushForm(long formId) override { mCalls.push_back("push " + std::to_string(formId)); }
    void RunMainScreenMultiPlayer() override { mCalls.push_back("multiplayer"); }
    void PostJoinOrHostAction(long kind, const UWideString& player,
                              const UWideString& gameOrAddress) override
    {
        mCalls.push_back("action " + std::to_string(kind) + " " + player.GetText() + " / " +
                         gameOrAddress.GetText());
    }

    std::vector<std::string> mCalls;
};

class VHCommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VHSessionTest::StartEngine());
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        NESynchronousCommunications* const old = gCommunications;
        gCommunications = nullptr;
        delete old;
        gCommandLineSavedGame = UString("");
        gCommandLineRandomMap = -1;
        gCommandLineRandomSeed = -1;
        gCommandLineRandomMapType = UString();
        gCommandLineRandomMapRevealed = true;
        gCommandLineExitCode = 0;
        gGamePreferences.mSettings.mPlayerName = UWideString("Before");
        gGamePreferences.mSettings.mHostGameName = UWideString("Before");
    }
};

TEST(VHCommandLineFirstPassTest, HostingOrJoiningPiecesStopTheIntroMovies)
{
    struct Case
    {
        const char* mLine;
        bool mPlayMovies;
    };
    const Case cases[] = {
        {"", true},
        {"-hostgame \"My game\"", false},
        {"-HostGame", false},
        {"-joinbyip 10.0.0.2", false},
        {"-loadgame a -JOINBYIPX", false},
        // Every dash starts a piece, and so does the start of the line.
        {"hostgame", false},
        {"x-hostgame", false},
        {"-host", true},
        {"-loadgame hostgame", true},
        {"-update_saved_games", true},
    };
    for (const Case& c : cases) {
        bool playMovies = !c.mPlayMovies;
        EXPECT_EQ(VHParseCommandLineFirstPass(c.mLine, playMovies), 1) << c.mLine;
        EXPECT_EQ(playMovies, c.mPlayMovies) << c.mLine;
    }
}

TEST(VHCommandLineValuesTest, QuotedTextsOrTheWordsAfterTheKeyword)
{
    struct Case
    {
        const char* mPiece;
        bool mJoin;
        std::vector<std::string> mValues;
    };
    const Case cases[] = {
        {"loadgame My Campaign  Save ", true, {"My Campaign Save"}},
        {"randommap 3\t42", false, {"3", "42"}},
        {"loadgame \"a b\" \"c\" ", true, {"a b", "c"}},
        {"loadgame", true, {}},
        {"loadgame   ", true, {}},
        {"loadgamex y", true, {"x y"}},
        // An empty pair is an empty value, not the two quote characters as a word.
        {"loadgame \"\"", true, {""}},
        {"loadgame \"\" \"x\"", true, {"", "x"}},
        {"loadgame \"a-b c\"", true, {"a-b c"}},
        // A quote never closed runs to the end of the piece.
        {"loadgame \"a b", true, {"a b"}},
    };
    for (const Case& c : cases) {
        std::vector<UString> values;
        VHCommandValues(UString(c.mPiece), c.mPiece[0] == 'l' ? "loadgame" : "randommap", c.mJoin,
                        values);
        std::vector<std::string> texts;
        for (const UString& value : values)
            texts.push_back(value.GetText());
        EXPECT_EQ(texts, c.mValues) << c.mPiece;
    }
}

TEST_F(VHCommandLineTest, KeywordsStartTheClientTheMainScreenAndTheirActions)
{
    struct Case
    {
        const char* mLine;
        std::vector<std::string> mCalls;
        bool mClient;
        std::string mSavedGame;
        int64_t mRandomMap;
        int64_t mRandomSeed;
    };
    const std::vector<std::string> mainScreen = {"push 12"};
    const std::vector<std::string> host = {"push 12", "multiplayer", "action 0 Bob / Fun"};
    const Case cases[] = {
        {"", mainScreen, true, "", -1, -1},
        {"-unknown", mainScreen, true, "", -1, -1},
        {"-loadgame My Campaign Save", mainScreen, true, "My Campaign Save.vhs", -1, -1},
        {"-LoadGame \"a.VHS\"", mainScreen, true, "a.VHS", -1, -1},
        {"-loadgame \"a\" \"b\"", mainScreen, true, "", -1, -1},
        {"-loadgame", mainScreen, true, "", -1, -1},
        // A quoted name keeps its dashes and blanks; unquoted, a dash starts the next piece.
        {"-loadgame \"name-with-dash\"", mainScreen, true, "name-with-dash.vhs", -1, -1},
        {"-loadgame \"my saved-game 2\" -randommap 1",
         {"push 12", "push 12"},
         true,
         "my saved-game 2.vhs",
         1,
         -1},
        {"-loadgame name-with-dash", mainScreen, true, "name.vhs", -1, -1},
        // An empty name names no saved game; a quote never closed takes the rest of the line.
        {"-loadgame \"\"", mainScreen, true, "", -1, -1},
        {"-loadgame \"name-with-dash -randommap 1", mainScreen, true, "", -1, -1},
        {"-randommap 9", mainScreen, true, "", 5, -1},
        {"-randommap 2 77", mainScreen, true, "", 2, 77},
        {"-randommap abc", mainScreen, true, "", 0, -1},
        {"-randommap 99999999999999999999 1", mainScreen, true, "", 5, 1},
        // The second dash ends the piece: the keyword has no value.
        {"-randommap -3", mainScreen, true, "", -1, -1},
        {"-hostgame \"Bob\" \"Fun\"", host, true, "", -1, -1},
        // Followed by another keyword the piece ends in a blank and splits into five tokens.
        {"-hostgame \"Bob\" \"Fun\" -loadgame x", mainScreen, true, "x.vhs", -1, -1},
        {"-hostgame \"Bob\"", mainScreen, true, "", -1, -1},
        {"-joinbyip \"Ann\" \"10.0.0.2\" \"3\"",
         {"push 12", "multiplayer", "action 2 Ann / 10.0.0.2"},
         true,
         "",
         -1,
         -1},
        // A quoted address keeps its dash.
        {"-joinbyip \"Ann\" \"host-one.lan\" \"2\"",
         {"push 12", "multiplayer", "action 2 Ann / host-one.lan"},
         true,
         "",
         -1,
         -1},
        {"-balancer \"units.txt\"", {}, false, "", -1, -1},
        {"-BALANCER \"units.txt\"", {}, false, "", -1, -1},
        {"-balancer", mainScreen, true, "", -1, -1},
    };
    for (const Case& c : cases) {
        Reset();
        CommandLineInterface ui;
        EXPECT_TRUE(VHParseCommandLine(c.mLine)) << c.mLine;
        EXPECT_EQ(ui.mCalls, c.mCalls) << c.mLine;
        EXPECT_EQ(gCommunications != nullptr, c.mClient) << c.mLine;
        if (gCommunications != nullptr) {
            EXPECT_TRUE(gCommunications->IsClient()) << c.mLine;
        }
        EXPECT_STREQ(gCommandLineSavedGame.GetText(), c.mSavedGame.c_str()) << c.mLine;
        EXPECT_EQ(gCommandLineRandomMap, c.mRandomMap) << c.mLine;
        EXPECT_EQ(gCommandLineRandomSeed, c.mRandomSeed) << c.mLine;
    }
}

// -newgame starts the game -randommap starts, with the map left unexplored: the same size, seed
// and map, only the reveal differs; the last of the two keywords decides.
TEST_F(VHCommandLineTest, NewGameStartsTheRandomMapOfRandomMapWithItsMapUnexplored)
{
    struct Case
    {
        const char* mLine;
        int64_t mRandomMap;
        int64_t mRandomSeed;
        bool mRevealed;
    };
    const Case cases[] = {
        {"-randommap 2 77", 2, 77, true},
        {"-newgame 2 77", 2, 77, false},
        {"-NewGame 9", 5, -1, false},
        {"-newgame -3", -1, -1, true},
        {"-newgame 1 5 -randommap 3 6", 3, 6, true},
        {"-randommap 3 6 -newgame 1 5", 1, 5, false},
    };
    for (const Case& c : cases) {
        Reset();
        CommandLineInterface ui;
        EXPECT_TRUE(VHParseCommandLine(c.mLine)) << c.mLine;
        EXPECT_EQ(gCommandLineRandomMap, c.mRandomMap) << c.mLine;
        EXPECT_EQ(gCommandLineRandomSeed, c.mRandomSeed) << c.mLine;
        EXPECT_EQ(gCommandLineRandomMapRevealed, c.mRevealed) << c.mLine;
    }
}

TEST_F(VHCommandLineTest, ArgumentsJoinWithBlanksAndAValueWithADashIsQuoted)
{
    struct Case
    {
        std::vector<const char*> mArguments; // after the program's name
        std::string mLine;
        bool mSmokeTest;
        std::string mSavedGame; // what the second pass leaves for the main screen
    };
    const Case cases[] = {
        // The shell took the quotes of -loadgame "name-with-dash" away.
        {{"-loadgame", "name-with-dash"},
         "-loadgame \"name-with-dash\"",
         false,
         "name-with-dash.vhs"},
        {{"-loadgame", "My", "Save"}, "-loadgame My Save", false, "My Save.vhs"},
        {{"-loadgame", "my save-2"}, "-loadgame \"my save-2\"", false, "my save-2.vhs"},
        // Quotes that reached the program as characters stay as they are.
        {{"-loadgame", "\"a-b\""}, "-loadgame \"a-b\"", false, "a-b.vhs"},
        // A dash at an argument's start begins a keyword, as -randommap -3 shows.
        {{"-randommap", "-3"}, "-randommap -3", false, ""},
        {{"-loadgame", "x", "--smoke-test", "-randommap"}, "-loadgame x", true, "x.vhs"},
        {{}, "", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"Varnhold"};
        argv.insert(argv.end(), c.mArguments.begin(), c.mArguments.end());
        argv.push_back(nullptr);
        bool smokeTest = !c.mSmokeTest;
        const std::string line =
            VHJoinCommandLine(static_cast<int>(argv.size() - 1), argv.data(), smokeTest);
        EXPECT_EQ(line, c.mLine);
        EXPECT_EQ(smokeTest, c.mSmokeTest) << c.mLine;

        Reset();
        CommandLineInterface ui;
        EXPECT_TRUE(VHParseCommandLine(line.c_str())) << c.mLine;
        EXPECT_STREQ(gCommandLineSavedGame.GetText(), c.mSavedGame.c_str()) << c.mLine;
    }
}

TEST_F(VHCommandLineTest, HostingAndJoiningSetTheirPreferencesAndTheClientsAttempts)
{
    CommandLineInterface ui;
    ASSERT_TRUE(VHParseCommandLine("-hostgame \"Bob\" \"Fun\""));
    EXPECT_STREQ(gGamePreferences.mSettings.mPlayerName.GetText(), "Bob");
    EXPECT_STREQ(gGamePreferences.mSettings.mHostGameName.GetText(), "Fun");

    Reset();
    ASSERT_TRUE(VHParseCommandLine("-joinbyip \"Ann\" \"10.0.0.2\" \"4\""));
    EXPECT_STREQ(gGamePreferences.mSettings.mPlayerName.GetText(), "Ann");
    EXPECT_STREQ(gGamePreferences.mSettings.mHostGameName.GetText(), "Before");
    VHClient* const client = dynamic_cast<VHClient*>(gCommunications);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetConnectAttemptLimit(), 4u);

    // A count that is no number would never try; the client tries once.
    Reset();
    ASSERT_TRUE(VHParseCommandLine("-joinbyip \"Ann\" \"10.0.0.2\" \"x\""));
    ASSERT_NE(dynamic_cast<VHClient*>(gCommunications), nullptr);
    EXPECT_EQ(dynamic_cast<VHClient*>(gCommunications)->GetConnectAttemptLimit(), 1u);
}

} // namespace

// The map of a random map: a listed name in any letter case, or a number in the list; any other
// ends the program with 1 before the main screen.
TEST_F(VHCommandLineTest, ARandomMapsMapIsAListedNameOrNumber)
{
    VHClearRandomMapGenerators();
    for (const char* const name : {"map0", "Demo Lands"})
        VHRMAddGenerator(UWideString(name));
    const struct
    {
        const char* mLine;
        bool mGoesOn;
        const char* mMap;
    } cases[] = {
        {"-randommap 0 7", true, ""},
        {"-randommap 0 7 demo lands", true, "Demo Lands"},
        {"-randommap 0 7 1", true, "Demo Lands"},
        {"-randommap 0 7 Atlantis", false, ""},
        {"-randommap 0 7 2", false, ""},
        {"-randommap 0 7 99999999999", false, ""},
    };
    for (const auto& c : cases) {
        Reset();
        CommandLineInterface ui;
        testing::internal::CaptureStderr();
        EXPECT_EQ(VHParseCommandLine(c.mLine), c.mGoesOn) << c.mLine;
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(gCommandLineRandomMapType.GetText(), c.mMap) << c.mLine;
        EXPECT_EQ(gCommandLineExitCode, c.mGoesOn ? 0 : 1) << c.mLine;
        EXPECT_EQ(gCommandLineRandomMap, c.mGoesOn ? 0 : -1) << c.mLine;
        EXPECT_EQ(error.find("is no random map; the 2 maps are numbered from 0.") !=
                      std::string::npos,
                  !c.mGoesOn)
            << c.mLine << error;
    }
    Reset();
    VHClearRandomMapGenerators();
}
