// Cheat words: the table built from the language's texts, the parse of a typed text into a code
// and a value (a number after a blank, capitals, goto and find moving only the camera), and the
// cheats applied in the turn: only where the world allows them, never the single-player ones in a
// game of several player machines, and the world-visible message only from the player's machine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UResourceFile.h"
#include "VHCheatCodes.h"
#include "VHMPlayerStateMessages.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHMessageTestSupport.h"
#include "VHPresentationHost.h"
#include "VHWorldTestSupport.h"

namespace {

// Keys are language text ids, and their order is not the order of the cheat codes: "feast" has id
// 30635 yet gives code 6, ahead of "timber" with 30627 and code 7. Ids 30630, 30634 and 30641 are
// left out on purpose of the lookup below, which then reports a missing text; 30671 is the prefix
// of the list lines, not a cheat word.
const std::map<long, std::string> kWords = {
    {30622, "Zap"},        {30623, "winme"},   {30624, "seeall"},     {30625, "lookout"},
    {30626, "Gold Rush"},  {30635, "feast"},   {30627, "timber"},     {30628, "quarry"},
    {30629, "ore"},        {30631, "bounty"},  {30632, "epoch"},      {30633, "quickbuild"},
    {30636, "nogold"},     {30637, "nowood"},  {30638, "nofood"},     {30639, "nostone"},
    {30640, "noiron"},     {30642, "broke"},   {30643, "everything"}, {30644, "research"},
    {30645, "listcheats"}, {30667, "power"},   {30668, "heal"},       {30669, "loseme"},
    {30670, "refuel"},     {30671, "Cheat: "},
};

// Stands in for the language's text lookup. For an unknown id it returns false and leaves the
// caller's text untouched.
bool WordText(long id, UWideString& text)
{
    const auto found = kWords.find(id);
    if (found == kWords.end())
        return false;
    text = UWideString(found->second.c_str());
    return true;
}

// Presentation host that records instead of showing. It registers itself for its own lifetime, and
// on destruction it sets the host to null rather than back to an earlier one, so two of these must
// not overlap.
class CheatInterface : public VHPresentationHost
{
public:
    CheatInterface() { VHSetPresentationHost(this); }
    ~CheatInterface() override { VHSetPresentationHost(nullptr); }
    // Fixed location, unaffected by MoveCamera. The height of 30 lets a test see that goto keeps
    // the camera's z.
    GE3DPoint GetCameraLocation() override { return GE3DPoint(1.0f, 2.0f, 30.0f); }
    void MoveCamera(const GE3DPoint& location) override { mCamera.push_back(location); }
    void AddChatLogText(const UWideString& text, long) override { mChat.push_back(text.GetText()); }
    std::vector<GE3DPoint> mCamera;
    std::vector<std::string> mChat;
};

class VHCheatCodesTest : public ::testing::Test
{
protected:
    // The old resource pointer is captured in the initializer list, before the body redirects the
    // global to the fixture's own table.
    VHCheatCodesTest() : mPrevious(gResource)
    {
        gResource = &mTable;
        UResourceFile::sStringOverride = WordText;
        // Created only after the table and the override are in place, so the words it looks up
        // come from kWords.
        mCheats = new VHCheatCodes();
        // Player 1 is the one at this machine; player 2 plays the remote side in the tests below.
        mGame.mWorld.mLocalPlayer = 1;
        mGame.mWorld.mCheatCodesAllowed = true;
        mGame.mWorld.SetMap(VHMapTest::MakeMap(16, 16, 3).release());
    }
    // The body runs before the members are destroyed, so the cheats go while the world and the
    // override still exist, and gResource stops pointing at mTable before mTable dies.
    ~VHCheatCodesTest() override
    {
        delete mCheats;
        UResourceFile::sStringOverride = nullptr;
        gResource = mPrevious;
    }

    UResourceFile mTable{nullptr};
    UResourceFile* mPrevious;
    VHWorldTest::GameWorld mGame{2};
    CheatInterface mInterface;
    VHCheatCodes* mCheats = nullptr;
};

TEST_F(VHCheatCodesTest, TypedTextsParseIntoCodesAndValues)
{
    struct Case
    {
        const char* mText;
        int64_t mCode;
        int64_t mValue;
    };
    // The number is at most two characters long, sign included: "epoch -3" gives -3, while "epoch
    // 123" gives 23 and leaves a rest that matches no word. The value is reported even when the
    // code is 0.
    const Case cases[] = {
        {"Gold Rush", 5, 0},
        {"GOLD RUSH", 5, 0},
        {"gold rush 7", 5, 7},
        {"epoch 4", 12, 4},
        {"epoch 12", 12, 12},
        {"EPOCH 0", 12, 0},
        // Without the blank the number takes a letter of the word with it.
        {"epoch12", 0, 12},
        {"epoch 123", 0, 23},
        {"epoch -3", 12, -3},
        {"bounty", 11, 0},
        {"Zap 3", 1, 3},
        {"unknown", 0, 0},
        {"x", 0, 0},
        {"", 0, 0},
        // A bare number names no cheat, not even where the language lacks a word.
        {"12", 0, 12},
        {" 5", 0, 5},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a parse that leaves either output unwritten fails, also for the
        // empty text.
        int64_t code = -1;
        int64_t value = -1;
        mCheats->ParseCheatCode(c.mText, code, value);
        EXPECT_EQ(code, c.mCode) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
    }
    EXPECT_TRUE(mInterface.mCamera.empty());
}

TEST_F(VHCheatCodesTest, SinglePlayerWordsNameNoCheatInAGameOfSeveralMachines)
{
    VHFakeCommunications communications(true);
    communications.mMultiplayer = 1;
    int64_t code = -1;
    int64_t value = 0;
    for (const char* const text : {"zap 3", "winme"}) {
        mCheats->ParseCheatCode(text, code, value);
        EXPECT_EQ(code, 0) << text;
    }
    mCheats->ParseCheatCode("gold rush", code, value);
    EXPECT_EQ(code, 5);
    // The same VHCheatCodes object now accepts "winme", which shows that the kind of game is
    // checked at each parse and not once when the words are loaded.
    communications.mMultiplayer = 0;
    mCheats->ParseCheatCode("winme", code, value);
    EXPECT_EQ(code, 2);
}

TEST_F(VHCheatCodesTest, GotoAndFindMoveOnlyTheLocalCamera)
{
    int64_t code = -1;
    int64_t value = -1;
    mCheats->ParseCheatCode("goto 10 12", code, value);
    // Code 0 means there is no cheat to apply in the turn; the camera move has already happened
    // during the parse.
    EXPECT_EQ(code, 0);
    ASSERT_EQ(mInterface.mCamera.size(), 1u);
    EXPECT_FLOAT_EQ(mInterface.mCamera[0].x, 10.0f);
    EXPECT_FLOAT_EQ(mInterface.mCamera[0].y, 12.0f);
    EXPECT_FLOAT_EQ(mInterface.mCamera[0].z, 30.0f);
    // Wrong counts, and units that do not exist, move nothing.
    for (const char* const text : {"goto 10", "goto 1 2 3", "find 2 15", "find 7", "find 1 2 3"}) {
        mCheats->ParseCheatCode(text, code, value);
        EXPECT_EQ(code, 0) << text;
    }
    // Still the single move of the valid goto above.
    EXPECT_EQ(mInterface.mCamera.size(), 1u);
}

TEST_F(VHCheatCodesTest, ResourceCheatsChangeOnlyTheNamedPlayer)
{
    struct Case
    {
        int64_t mCode;
        std::vector<int64_t> mResources; // food, wood, stone, gold, iron of player 1
    };
    // Gifts add to the 10 each player starts with: code 5 gives 10 + 1000 = 1010 gold, code 11
    // adds 100000 of every kind. Codes 14 to 18 empty one kind and 20 empties all five. Codes 10
    // and 19, whose words are missing, and the unknown 99 change nothing.
    const Case cases[] = {
        {5, {10, 10, 10, 1010, 10}}, {6, {1010, 10, 10, 10, 10}},
        {7, {10, 1010, 10, 10, 10}}, {8, {10, 10, 1010, 10, 10}},
        {9, {10, 10, 10, 10, 1010}}, {11, {100010, 100010, 100010, 100010, 100010}},
        {14, {10, 10, 10, 0, 10}},   {15, {10, 0, 10, 10, 10}},
        {16, {0, 10, 10, 10, 10}},   {17, {10, 10, 0, 10, 10}},
        {18, {10, 10, 10, 10, 0}},   {20, {0, 0, 0, 0, 0}},
        {10, {10, 10, 10, 10, 10}},  {19, {10, 10, 10, 10, 10}},
        {99, {10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        // Both players are reset for each case, otherwise the gifts of earlier codes would add up.
        for (long p = 1; p <= 2; ++p)
            mGame.Player(p)->SetAllResources(10);
        mCheats->ApplyCheatCode(c.mCode, 1, 0);
        std::vector<int64_t> seen;
        // Kinds 2 to 6 are food, wood, stone, gold and iron, the order of mResources in the cases.
        for (long kind = 2; kind <= 6; ++kind) {
            seen.push_back(mGame.Player(1)->mResources[kind]);
            EXPECT_EQ(mGame.Player(2)->mResources[kind], 10) << c.mCode;
        }
        EXPECT_EQ(seen, c.mResources) << c.mCode;
    }
}

TEST_F(VHCheatCodesTest, NothingHappensWithoutCheatsOrForAPlayerOutsideTheWorld)
{
    mGame.Player(1)->SetAllResources(10);
    mGame.mWorld.mCheatCodesAllowed = false;
    mCheats->ApplyCheatCode(5, 1, 0);
    mCheats->ApplyCheatCode(13, 1, 0);
    EXPECT_EQ(mGame.Player(1)->mResources[5], 10);
    EXPECT_FALSE(mGame.Player(1)->mInstantBuild);
    mGame.mWorld.mCheatCodesAllowed = true;
    // The world has two players, so 3 lies just above the range and -1 below it; both calls must
    // return without touching a player.
    mCheats->ApplyCheatCode(13, 3, 0);
    mCheats->ApplyCheatCode(5, -1, 0);
    mCheats->ApplyCheatCode(13, 1, 0);
    EXPECT_TRUE(mGame.Player(1)->mInstantBuild);
    // Code 13 is a switch: a second use turns instant building off again.
    mCheats->ApplyCheatCode(13, 1, 0);
    EXPECT_FALSE(mGame.Player(1)->mInstantBuild);
}

// The single-player cheats are refused on every machine of a multiplayer game, whatever the
// sender's chat box let through.
TEST_F(VHCheatCodesTest, APeerCannotEndAMultiplayerGameByCheating)
{
    VHFakeCommunications communications(true);
    communications.mMultiplayer = 1;
    mCheats->ApplyCheatCode(2, 2, 0);
    EXPECT_EQ(mGame.Player(1)->mGameResult, 0);
    EXPECT_EQ(mGame.Player(2)->mGameResult, 0);
    communications.mMultiplayer = 0;
    // The same call as before with only the multiplayer flag changed, so the refusal above can
    // come from nothing else. The cheating player gets result 1, the other one 2.
    mCheats->ApplyCheatCode(2, 2, 0);
    EXPECT_EQ(mGame.Player(2)->mGameResult, 1);
    EXPECT_EQ(mGame.Player(1)->mGameResult, 2);
}

TEST_F(VHCheatCodesTest, OnlyThePlayersOwnMachineSendsTheWorldVisibleMessage)
{
    VHFakeCommunications communications(true);
    mCheats->ApplyCheatCode(4, 2, 0);
    // Code 21 still changes player 2 here, because each machine must apply the cheat to its own
    // world; only the message is left to the player's machine.
    mCheats->ApplyCheatCode(21, 2, 0);
    EXPECT_TRUE(communications.mInputs.empty());
    EXPECT_TRUE(mGame.Player(2)->mInstantBuild);
    EXPECT_EQ(mGame.Player(2)->mResources[5], 100000);
    mCheats->ApplyCheatCode(4, 1, 0);
    EXPECT_EQ(communications.mInputs, (std::vector<std::string>{"85/255:00"}));
}

TEST_F(VHCheatCodesTest, TheListShowsSixLinesOfFiveWords)
{
    // Player 9 does not exist in this world, yet the list appears: code 23 does not depend on a
    // valid player.
    mCheats->ApplyCheatCode(23, 9, 0);
    // Words are joined by five blanks. A missing word keeps its place as an empty text, hence the
    // wide gap before "bounty" and the trailing blanks of the last three lines.
    const std::vector<std::string> expected = {
        "Cheat: Zap     winme     seeall     lookout     Gold Rush",
        "Cheat: feast     timber     Gold Rush     quarry     ore",
        "Cheat:      bounty     epoch     quickbuild     nogold",
        "Cheat: nowood     nofood     nostone     noiron     ",
        "Cheat: broke     everything     research     listcheats     ",
        "Cheat: power     heal     loseme     refuel     ",
    };
    EXPECT_EQ(mInterface.mChat, expected);
}

// The message carries the code and the value after the sequence byte; it applies the cheat to
// its sender.
TEST_F(VHCheatCodesTest, TheCheatMessageReachesTheCheatOfItsSender)
{
    const VHMCheatCode message(7, 300);
    EXPECT_EQ(message.ExportSize(), 13u);
    const std::vector<unsigned char> bytes = VHExportBytes(message);
    // Skips the first four bytes, leaving 13 - 4 = 9: the sequence byte, then code and value with
    // four bytes each, lowest byte first. 300 is 0x012C and so appears as 2C 01 00 00.
    const std::vector<unsigned char> body(bytes.begin() + 4, bytes.end());
    EXPECT_EQ(body, (std::vector<unsigned char>{0, 7, 0, 0, 0, 0x2C, 1, 0, 0}));
    EXPECT_EQ(VHMMakeWorldVisible().ExportSize(), 5u);

    // Execute reaches the cheats through this global. It is cleared right afterwards, as the
    // fixture deletes the object it points to.
    gCheatCodes = mCheats;
    VHMCheatCode gift(7, 0);
    // The sender is given as a network slot, not as a player number; Execute has to find the
    // player from it.
    gift.mSenderSlot = mGame.Player(2)->mNetworkSlot;
    gift.Execute();
    gCheatCodes = nullptr;
    EXPECT_EQ(mGame.Player(2)->mResources[3], 1000);
    EXPECT_EQ(mGame.Player(1)->mResources[3], 0);

    VHMMakeWorldVisible visible;
    visible.mSenderSlot = mGame.Player(2)->mNetworkSlot;
    visible.Execute();
    EXPECT_TRUE(mGame.Player(2)->mWorldVisible);
    // Executing the message again switches the visibility back off.
    visible.Execute();
    EXPECT_FALSE(mGame.Player(2)->mWorldVisible);
}

} // namespace
