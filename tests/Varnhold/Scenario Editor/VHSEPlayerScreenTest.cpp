// The player page and its rows: the number of players, the rows shown for the players the world
// holds, every row control stored into its player or game option and read back, the civilization
// box with its custom files and an unknown civilization, the start epoch's end list, "Set All
// Players", the reloads a store hands to the load thread, in order, and the minimap recoloured
// for a colour change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "GEPixelFormat.h"
#include "GETransformation.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UISlider.h"
#include "UITestInput.h"
#include "UITextLabel.h"
#include "VHCPComputerPlayerHost.h"
#include "VHComputerPlayerHost.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHGameState.h"
#include "VHMapTestTerrain.h"
#include "VHMiniMap.h"
#include "VHSEGamePage.h"
#include "VHSELoadThread.h"
#include "VHSEPlayerControls.h"
#include "VHSmallTables.h"
#include "VHSEPlayerScreenTestSupport.h"
#include "VHUIBColor.h"

namespace {

using VHSETest::Entries;
using VHSETest::PlayerPageTest;
using VHSETest::Shown;

std::string Text(const UIEditBox* box)
{
    const UWideString text = box->GetText();
    return text.GetText() != nullptr ? text.GetText() : "";
}

bool Visible(const UIControl* control)
{
    return control != nullptr && control->GetDisplayMode() == 1;
}

TEST_F(PlayerPageTest, TheMaximumPlayersBoxListsTwoToSixteenAndSetsTheWorldsCount)
{
    MakeWorld(16, 3);
    mPage->Load();
    const std::vector<std::string> counts = Entries(mPage->GetMaxPlayersBox());
    ASSERT_EQ(counts.size(), 15u);
    EXPECT_EQ(counts.front(), "2 Players");
    EXPECT_EQ(counts.back(), "16 Players");
    EXPECT_EQ(mPage->GetPlayerCount(), 2u);
    EXPECT_EQ(Entries(mEditor->GetPlayerBox()), (std::vector<std::string>{"Human", "Player 2"}));
    for (unsigned long row = 1; row <= 3; ++row)
        EXPECT_EQ(Visible(Row(row).GetLabel()), row <= 2) << row;

    mPage->GetMaxPlayersBox()->SetCurrentSelection(2);
    mPage->SetPlayerCount(mPage->GetPlayerCount());
    EXPECT_EQ(mPage->GetPlayerCount(), 4u);
    EXPECT_EQ(Entries(mEditor->GetPlayerBox()),
              (std::vector<std::string>{"Human", "Player 2", "Player 3", "Player 4"}));
    for (unsigned long row = 1; row < kVHSEPlayerRows; ++row)
        EXPECT_EQ(Visible(Row(row).GetLabel()), row <= 4) << row;
    // The options page shows the grid of four players: column 4 and pair (3, 4), not player 5.
    VHSEGamePage& game = mPage->GetGamePage();
    EXPECT_TRUE(Visible(game.GetColumnNumber(4)));
    EXPECT_FALSE(Visible(game.GetColumnNumber(5)));
    EXPECT_TRUE(Visible(game.GetDiplomacy(3, 4)));
    EXPECT_FALSE(Visible(game.GetDiplomacy(4, 5)));
    EXPECT_TRUE(Visible(game.GetRowName(3)));
    EXPECT_FALSE(Visible(game.GetRowName(4)));
    // The count reaches the world through the posted action only.
    EXPECT_EQ(mWorld->mMaxPlayers, 3u);
    mServices.RunActions();
    EXPECT_EQ(mWorld->mMaxPlayers, 5u);
}

// The digit keys choose a player of the form's player box while it is shown: 1 to 8, the highest
// of several pressed, Alt adding 8; a player above the count (or a hidden box) changes nothing.
TEST_F(PlayerPageTest, TheDigitKeysChooseAPlayerOfTheShownPlayerBox)
{
    // The left Alt key's code (the editor reads either Alt key).
    constexpr unsigned long kAlt = 56;
    MakeWorld(16, 11);
    mPage->Load();
    ASSERT_EQ(mPage->GetPlayerCount(), 10u);
    UIComboBox* const box = mEditor->GetPlayerBox();
    struct Case
    {
        std::vector<unsigned long> mDigits;
        bool mAlt;
        bool mShown;
        int64_t mSelected;
    };
    const Case cases[] = {{{3}, false, true, 2},       {{2, 7}, false, true, 6},
                          {{1}, true, true, 8},        {{3}, true, true, 8},
                          {{8}, false, false, 8},      {{8}, false, true, 7},
                          {{}, true, true, 7},         {{2}, true, true, 9}};
    UITestInput input;
    // The case's keys (a digit d is code d + 1) pressed or released, and a pass of the editor.
    const auto keys = [&](const Case& c, const bool down) {
        std::vector<unsigned long> codes{c.mDigits};
        for (unsigned long& code : codes)
            code += 1;
        if (c.mAlt)
            codes.push_back(kAlt);
        for (const unsigned long code : codes)
            down ? input.Press(code) : input.Release(code);
        input.Refresh();
        mEditor->UpdateKeyboard();
    };
    for (const Case& c : cases) {
        VHSEShow(box, c.mShown);
        keys(c, true);
        EXPECT_EQ(box->GetCurrentSelection(), c.mSelected)
            << c.mDigits.size() << " digits, alt " << c.mAlt << ", shown " << c.mShown;
        keys(c, false);
    }
}

// An editor entered from a game of fewer players than the scenario's count: the empty slots keep
// their rows hidden, and neither loading nor storing reads a player there.
TEST_F(PlayerPageTest, SlotsTheWorldLeavesEmptyKeepTheirRowsHidden)
{
    MakeWorld(2, 5);
    mPage->Load();
    EXPECT_EQ(mPage->GetPlayerCount(), 4u);
    EXPECT_TRUE(Visible(Row(2).GetLabel()));
    EXPECT_FALSE(Visible(Row(3).GetLabel()));
    EXPECT_FALSE(Visible(Row(4).GetLabel()));
    for (const unsigned long page : {1UL, 2UL, 0UL}) {
        mPage->SelectPage(page);
        EXPECT_FALSE(Visible(Row(3).GetLabel())) << page;
    }
    mPage->Store();
    EXPECT_EQ(Player(3), nullptr);
}

TEST_F(PlayerPageTest, EveryRowControlIsStoredIntoItsPlayerAndLoadedBack)
{
    MakeWorld(3, 4);
    VHPlayer* const player = Player(2);
    player->mResources[2] = 300;
    player->mResources[6] = 7;
    player->mSharedLOS = false;
    mWorld->mGameOptions.mPlayers[1].mColorIndex = 5;
    gGameState.mGameOptions.mPlayers[1].mComputerOnly = false;
    mPage->Load();
    VHSEPlayerRow& row = Row(2);
    EXPECT_EQ(Text(row.GetResource(0)), "300");
    EXPECT_EQ(Text(row.GetResource(4)), "7");
    EXPECT_EQ(row.GetColor()->GetColor(), 5);
    EXPECT_FALSE(row.GetSharedSight()->GetChecked());
    EXPECT_FALSE(row.GetComputerOnly()->GetChecked());
    EXPECT_EQ(Text(row.GetName()), "Player 2");

    struct Case
    {
        unsigned long mBox;
        const char* mTyped;
        int64_t mStored;
    };
    const Case cases[] = {{0, "000150", 150}, {1, "", 0}, {2, "999999", 999999}, {4, "42", 42}};
    for (const Case& c : cases)
        row.GetResource(c.mBox)->SetText(UWideString(c.mTyped));
    row.GetColor()->SetColor(9);
    row.GetName()->SetText(UWideString("Varn"));
    row.GetSharedSight()->SetChecked(true);
    row.GetComputerOnly()->SetChecked(true);
    mPage->Store();
    for (const Case& c : cases)
        EXPECT_EQ(player->mResources[2 + c.mBox], c.mStored) << c.mTyped;
    EXPECT_EQ(mWorld->mGameOptions.mPlayers[1].mColorIndex, 9);
    EXPECT_EQ(gGameState.mGameOptions.mPlayers[1].mColor, 9u);
    EXPECT_TRUE(gGameState.mGameOptions.mPlayers[1].mComputerOnly);
    EXPECT_STREQ(player->GetName().GetText(), "Varn");
    EXPECT_TRUE(player->mSharedLOS);
    // The other rows kept their players as they were.
    EXPECT_STREQ(Player(1)->GetName().GetText(), "Player 1");

    row.GetName()->SetText(UWideString("typed over"));
    mPage->Load();
    EXPECT_EQ(Text(row.GetName()), "Varn");
    EXPECT_EQ(Text(row.GetResource(0)), "150");
    EXPECT_EQ(row.GetColor()->GetColor(), 9);
    gGameState.mGameOptions.mPlayers[1] = VHGameOptionsPlayer();
}

// The standard player colours, each its own shade of red, for a test's time.
class PlayerColours
{
public:
    PlayerColours()
    {
        mSaved.swap(VHColorTable::sTable);
        for (int i = 0; i < 16; ++i) {
            VHColorTable* const entry = new VHColorTable;
            entry->mColor1 = GEColor{static_cast<float>(i) / 16.0f, 0.5f, 0.25f};
            VHColorTable::sTable.push_back(entry);
        }
    }
    ~PlayerColours()
    {
        for (VHColorTable* const entry : VHColorTable::sTable)
            delete entry;
        VHColorTable::sTable.swap(mSaved);
    }
    PlayerColours(const PlayerColours&) = delete;
    PlayerColours& operator=(const PlayerColours&) = delete;

private:
    std::vector<VHColorTable*> mSaved;
};

// A colour chosen in a row reaches the minimap when the page is left: the dots of that player
// take the new colour, those of the other player keep theirs, and the change is spent.
TEST_F(PlayerPageTest, AColourChangeRecoloursTheMiniMapsDotsWhenThePageIsLeft)
{
    const PlayerColours colours;
    VHUnitTest::FixtureClasses classes;
    VHUnitTest::RecordingPresentation presentation;
    presentation.mFreeCamera = true;
    MakeWorld(2, 3);
    mWorld->SetMap(VHMapTest::MakeMap(64, 64, 3).release());
    VHMiniMap miniMap(nullptr, mWorld->GetMap(), Player(1));
    gMiniMap = &miniMap;
    Player(1)->mColor = VHGetPlayerColor(1);
    Player(2)->mColor = VHGetPlayerColor(2);
    mWorld->mGameOptions.mPlayers[0].mColorIndex = 1;
    mWorld->mGameOptions.mPlayers[1].mColorIndex = 2;
    mPage->Load();
    const auto packed = [](const GEColor& colour) {
        return static_cast<uint16_t>(GEPackColor(kgePixelFormatARGB4444, colour, 1.0f));
    };
    struct Dot
    {
        long mPlayer;
        long mTile;
        long mCellX = 0;
        long mCellY = 0;
        VHComplexUnit* mUnit = nullptr;
    };
    Dot dots[] = {{1, 70}, {2, 80}};
    for (Dot& dot : dots) {
        GETransformation placement;
        const float centre = static_cast<float>(dot.mTile) + 0.5f;
        placement.SetPosition(GE3DPoint(centre, centre, 0.0f));
        dot.mUnit = VHComplexUnit::Create(
            VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureSwordsman), placement,
            Player(dot.mPlayer), 1);
        ASSERT_NE(dot.mUnit, nullptr);
        Player(dot.mPlayer)->AddUnit(dot.mUnit, false);
        dot.mUnit->Release(); // the player's reference keeps it
        mWorld->AddUnitEntry(dot.mUnit, nullptr);
        mWorld->FlushQueuedPlacements();
        ASSERT_TRUE(miniMap.GetCell(centre, centre, dot.mCellX, dot.mCellY));
        EXPECT_EQ(miniMap.GetCellColor(dot.mCellX, dot.mCellY),
                  packed(VHGetPlayerColor(static_cast<unsigned long>(dot.mPlayer))));
    }

    Row(2).GetColor()->SetColor(9);
    mPage->Store();
    EXPECT_FALSE(mPage->GetColorsChanged());
    EXPECT_EQ(miniMap.GetCellColor(dots[1].mCellX, dots[1].mCellY), packed(VHGetPlayerColor(9)));
    EXPECT_EQ(miniMap.GetCellColor(dots[0].mCellX, dots[0].mCellY), packed(VHGetPlayerColor(1)));

    // The units go with the world, before their classes.
    mWorld->RemoveAllUnits();
    mWorld->UpdateActiveUnits();
    gMiniMap = nullptr;
    mEditor.reset();
    gWorld = nullptr;
    mWorld.reset();
}

TEST_F(PlayerPageTest, EpochsAreStoredAsARangeAndTheEndFollowsTheStart)
{
    MakeWorld(2, 3);
    mPage->Load();
    VHSEPlayerRow& row = Row(1);
    EXPECT_EQ(row.GetStartEpoch()->GetCurrentSelection(), 0);
    EXPECT_EQ(VHSEComboCount(row.GetEndEpoch()), 14u);
    EXPECT_EQ(row.GetEndEpoch()->GetCurrentSelection(), 13) << "the tree ends at epoch 13";
    // The end epoch 6 (offset 6 from 0); a start of 8 moves it up to 8, a start of 2 then keeps 8.
    VHSESelectQuietly(row.GetEndEpoch(), 6);
    const auto start = [&row](long epoch) {
        VHSESelectQuietly(row.GetStartEpoch(), epoch);
        VHSEEChangeStartEpoch(row.GetStartEpoch(), row.GetEndEpoch())
            .ProcessEvent(nullptr, nullptr);
    };
    start(8);
    EXPECT_EQ(VHSEComboCount(row.GetEndEpoch()), 6u);
    EXPECT_EQ(row.GetEndEpoch()->GetCurrentSelection(), 0);
    start(2);
    EXPECT_EQ(VHSEComboCount(row.GetEndEpoch()), 12u);
    EXPECT_EQ(row.GetEndEpoch()->GetCurrentSelection(), 6) << "epoch 8 from 2";
    mPage->Store();
    const VHTechTree* const tree = Player(1)->GetTechTree();
    EXPECT_EQ(tree->GetStartEpoch(), 2);
    EXPECT_EQ(tree->GetCurrentEpoch(), 2);
    EXPECT_EQ(tree->GetEndEpoch(), 8);
    mPage->Load();
    EXPECT_EQ(row.GetStartEpoch()->GetCurrentSelection(), 2);
    EXPECT_EQ(row.GetEndEpoch()->GetCurrentSelection(), 6);
}

TEST_F(PlayerPageTest, SetAllPlayersCopiesOnlyTheShownSubPagesValues)
{
    MakeWorld(3, 4);
    mPage->Load();
    VHSEPlayerRow& all = Row(0);
    all.GetResource(0)->SetText(UWideString("500"));
    VHSESelectQuietly(all.GetStartEpoch(), 1);
    VHSEEChangeStartEpoch(all.GetStartEpoch(), all.GetEndEpoch()).ProcessEvent(nullptr, nullptr);
    VHSESelectQuietly(all.GetEndEpoch(), 2);
    const int64_t colour = Row(2).GetColor()->GetColor();
    mPage->CopyFirstPlayerToAll();
    for (unsigned long row = 1; row <= 3; ++row) {
        EXPECT_EQ(Text(Row(row).GetResource(0)), "500") << row;
        EXPECT_EQ(Row(row).GetStartEpoch()->GetCurrentSelection(), 1) << row;
        EXPECT_EQ(Row(row).GetEndEpoch()->GetCurrentSelection(), 2) << row << ": epoch 3 from 1";
    }
    EXPECT_EQ(Row(2).GetColor()->GetColor(), colour) << "colours are never copied";
    // On the second sub-page the resources are hidden and stay as they are.
    mPage->SelectPage(1);
    all.GetResource(0)->SetText(UWideString("1"));
    mPage->CopyFirstPlayerToAll();
    EXPECT_EQ(Text(Row(2).GetResource(0)), "500");
}

class CivilizationTest : public PlayerPageTest
{
protected:
    CivilizationTest()
    {
        FSInitialize(mFolder.GameFolder());
        mFolder.MakeFolder("Users/default/Civilizations");
        for (const char* name : {"Norse.civ", "Celts.civ", "notes.txt"})
            mFolder.WriteNative(std::string("Users/default/Civilizations/") + name, {0, 0, 0, 0});
    }
    ~CivilizationTest() override
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }

    const UString mVolume = gStartupVolume;
    const UString mDirectory = gStartupDirectory;
    FSTestFolder mFolder;
};

TEST_F(CivilizationTest, TheBoxListsTheCustomFilesAndKeepsAnUnknownCivilization)
{
    MakeWorld(3, 4);
    Player(2)->mCivilizationFile = UString("Celts");
    Player(3)->mCivilizationFile = UString("Lost");
    mPage->Load();
    EXPECT_EQ(Entries(Row(1).GetCivilization()),
              (std::vector<std::string>{"<NONE>", "Celts", "Norse"}));
    EXPECT_EQ(Row(2).GetCivilization()->GetCurrentSelection(), 1);
    EXPECT_EQ(Row(3).GetCivilization()->GetCurrentSelection(), 0);
    EXPECT_EQ(Shown(Row(3).GetCivilization()), "Unknown Civilization");
    // Storing keeps the unknown civilization; choosing another file marks its player.
    VHSESelectQuietly(Row(1).GetCivilization(), 2);
    mPage->Store();
    EXPECT_STREQ(Player(3)->mCivilizationFile.GetText(), "Lost");
    EXPECT_STREQ(Player(1)->mCivilizationFile.GetText(), "Norse");
    // "<NONE>" chosen on purpose clears it.
    Row(3).GetCivilization()->SetCurrentSelection(0);
    mPage->Store();
    EXPECT_STREQ(Player(3)->mCivilizationFile.GetText(), "");
}

// Player 3's start epoch and player 5's civilization change: the load thread gets the media loads,
// then the tech tree reloads (3 resets its research, 5 keeps it), then the unloads, each in
// ascending player order.
TEST_F(CivilizationTest, AStoreHandsTheReloadsToTheLoadThreadInOrder)
{
    MakeWorld(5, 6);
    mServices.mPlayers = {3, 5};
    mServices.mTexts[kVHSEEpochText] = "Loading";
    mEditor->Open();
    mPage->Load();
    VHSESelectQuietly(Row(3).GetStartEpoch(), 2);
    VHSESelectQuietly(Row(5).GetCivilization(), 1);
    mPage->Store();
    EXPECT_FALSE(mPage->IsMarked(3));
    mEditor->GetLoadThread()->WaitUntilIdle();
    std::vector<std::string> reloads;
    for (const std::string& line : mServices.Log())
        if (line.rfind("load player", 0) == 0 || line.rfind("unload player", 0) == 0 ||
            line.rfind("tech tree", 0) == 0)
            reloads.push_back(line);
    EXPECT_EQ(reloads,
              (std::vector<std::string>{"load player 3", "load player 5", "tech tree 3 reload",
                                        "tech tree 5", "unload player 3", "unload player 5"}));
    // The load text shows while the media load and is emptied after.
    const std::vector<std::string> all = mServices.Log();
    const auto loading = std::find(all.begin(), all.end(), "load player 3");
    ASSERT_NE(loading, all.end());
    EXPECT_TRUE(std::any_of(all.begin(), loading, [](const std::string& line) {
        return line.rfind("text:", 0) == 0 && line.size() > 5;
    }));
    const auto last = std::find_if(all.rbegin(), all.rend(), [](const std::string& line) {
        return line.rfind("text:", 0) == 0;
    });
    ASSERT_NE(last, all.rend());
    EXPECT_EQ(*last, "text:");
    // Nothing is posted again by the next store.
    mPage->Store();
    mEditor->GetLoadThread()->WaitUntilIdle();
    const std::vector<std::string> log = mServices.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "load player 3"), 1);
    mEditor->Close();
}

} // namespace

namespace {

// A computer player's eight switches and citizen share go through the computer player's seam:
// 0.3 loads as 30 and is stored back as 0.3; a human player's row shows none of them.
TEST_F(PlayerPageTest, TheComputerPlayersSwitchesAndCitizenShareRoundTrip)
{
    VHInstallComputerPlayers();
    AddPlayer(1);
    VHPlayer* const computer = VHComputerPlayers().CreateComputerPlayer(UWideString("Cpu"), 2);
    computer->ResetTechTree();
    computer->GetTechTree()->ResetEpochRange(0, 13);
    mWorld->SetPlayer(2, computer);
    MakeWorld(0, 3);
    VHCPSwitches switches;
    ASSERT_TRUE(VHComputerPlayers().GetSwitches(computer, switches));
    switches = VHCPSwitches{true, false, true, false, true, false, true, false, 0.3f};
    ASSERT_TRUE(VHComputerPlayers().SetSwitches(computer, switches));
    mPage->Load();
    VHSEPlayerRow& row = Row(2);
    const bool expected[kVHSESwitchCount] = {true, false, true, false, true, false, true, false};
    for (unsigned long k = 0; k < kVHSESwitchCount; ++k)
        EXPECT_EQ(row.GetSwitch(k)->GetChecked(), expected[k]) << k;
    EXPECT_EQ(row.GetCitizenSlider()->GetCurrentValue(), 30u);
    mPage->SelectPage(2);
    EXPECT_TRUE(Visible(row.GetSwitch(0)));
    EXPECT_FALSE(Visible(Row(1).GetSwitch(0))) << "player 1 has no computer player";
    row.GetSwitch(1)->SetChecked(true);
    row.GetSwitch(0)->SetChecked(false);
    mPage->Store();
    ASSERT_TRUE(VHComputerPlayers().GetSwitches(computer, switches));
    EXPECT_FALSE(switches.mActive);
    EXPECT_TRUE(switches.mCheat);
    EXPECT_TRUE(switches.mBuildRepair);
    EXPECT_FLOAT_EQ(switches.mCitizenPercentage, 0.3f);
    mEditor.reset();
    gWorld = nullptr;
    mWorld.reset();
    VHRemoveComputerPlayers();
}

} // namespace
