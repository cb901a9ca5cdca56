// The game settings sub-page: the diplomacy grid's pair numbering and button ids, the larger of two
// stances loaded and both directions saved alike, the unit limit's share per player, and the
// options written to the world and the game options.
#include <gtest/gtest.h>

#include "UICheckBox.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHGameState.h"
#include "VHSEGamePage.h"
#include "VHSEPlayerScreenTestSupport.h"

namespace {

using VHSETest::PlayerPageTest;

// Drives the game settings sub-page through its controls and compares the result with the world,
// the players and the global game options. Each page test first builds a world with MakeWorld;
// Load then fills the controls from it and Store writes them back, so a change made to a control
// reaches the world only after Store. The label helper reads a null text as an empty string, which
// keeps the comparisons free of null pointers.
std::string LabelText(const UITextLabel* label)
{
    const UWideString text = label->GetText();
    return text.GetText() != nullptr ? text.GetText() : "";
}

TEST(VHSEGamePage, PairsAreNumberedRowByRow)
{
    struct Case
    {
        unsigned long mI;
        unsigned long mJ;
        unsigned long mIndex;
    };
    // Row i pairs with the columns i + 1 to 16, so row 1 holds 15 pairs (0 to 14) and row 2 holds
    // 14 (15 to 28). Pair (3, 4) therefore gets 15 + 14 = 29, and the last of the 120 pairs gets
    // 119.
    const Case cases[] = {{1, 2, 0},  {1, 16, 14},   {2, 3, 15},   {2, 16, 28},
                          {3, 4, 29}, {14, 16, 118}, {15, 16, 119}};
    for (const Case& c : cases)
        EXPECT_EQ(VHSEPairIndex(c.mI, c.mJ), c.mIndex) << c.mI << " " << c.mJ;
}

TEST_F(PlayerPageTest, TheGridsButtonsTakeTheirIdsInPairOrder)
{
    MakeWorld(2, 3);
    VHSEGamePage& game = mPage->GetGamePage();
    // Columns start at 2, because player 1 is never the second of a pair: column 16 has id 1200 +
    // 14.
    EXPECT_EQ(game.GetColumnNumber(2)->GetID(), 1200u);
    EXPECT_EQ(game.GetColumnNumber(16)->GetID(), 1214u);
    EXPECT_EQ(game.GetRowName(1)->GetID(), 1216u);
    // A grid button's id is 1245 plus its pair index, so (15, 16) gives 1245 + 119 = 1364.
    EXPECT_EQ(game.GetDiplomacy(1, 2)->GetID(), 1245u);
    EXPECT_EQ(game.GetDiplomacy(15, 16)->GetID(), 1364u);
    EXPECT_EQ(mEditor->GetControlById(1245), game.GetDiplomacy(1, 2));
}

TEST_F(PlayerPageTest, TheLargerStanceIsLoadedAndSavingMakesBothDirectionsAlike)
{
    MakeWorld(5, 6);
    // Players 3 and 5 disagree, so loading must pick the 1; players 1 and 2 agree on 0, which
    // shows that a 0 is kept when neither side is larger.
    Player(3)->mDiplomaticStance[5] = 0;
    Player(5)->mDiplomaticStance[3] = 1;
    Player(1)->mDiplomaticStance[2] = 0;
    Player(2)->mDiplomaticStance[1] = 0;
    mPage->Load();
    VHSEGamePage& game = mPage->GetGamePage();
    EXPECT_EQ(game.GetDiplomacy(3, 5)->GetState(), 1);
    EXPECT_EQ(game.GetDiplomacy(1, 2)->GetState(), 0);
    EXPECT_EQ(LabelText(game.GetRowName(2)), "Player 2");
    // A click switches the button and its help; a second one switches it back.
    VHSEUIBDiplomacy* const button = game.GetDiplomacy(1, 2);
    button->Toggle();
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(button->GetHelpTextID(), 8601u);
    button->Toggle();
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_EQ(button->GetHelpTextID(), 8600u);
    // Only this one button is set, yet both directions between players 2 and 4 are expected to be
    // 0 after Store.
    game.GetDiplomacy(2, 4)->SetState(0);
    mPage->Store();
    EXPECT_EQ(Player(3)->mDiplomaticStance[5], 1);
    EXPECT_EQ(Player(5)->mDiplomaticStance[3], 1);
    EXPECT_EQ(Player(2)->mDiplomaticStance[4], 0);
    EXPECT_EQ(Player(4)->mDiplomaticStance[2], 0);
    EXPECT_EQ(Player(1)->mDiplomaticStance[2], 0);
}

TEST_F(PlayerPageTest, TheUnitLimitShowsItsSharePerPlayer)
{
    MakeWorld(4, 5);
    mWorld->mPopulationLimit = 1000;
    mPage->Load();
    VHSEGamePage& game = mPage->GetGamePage();
    EXPECT_EQ(mPage->GetPlayerCount(), 4u);
    EXPECT_EQ(LabelText(game.GetPerPlayerValue()), "250");
    // 999 shared by 4 players is 249.75, and the label shows the whole part, 249.
    game.GetUnitLimit()->SetCurrentRangeValue(999);
    VHSEEGameUnitLimit moved;
    moved.mLabel = game.GetUnitLimitValue();
    // The event is called directly, as setting the slider's value is not relied on to refresh the
    // labels.
    moved.ProcessEvent(mEditor.get(), game.GetUnitLimit());
    EXPECT_EQ(LabelText(game.GetPerPlayerValue()), "249");
    EXPECT_EQ(LabelText(game.GetUnitLimitValue()), "999");
}

TEST_F(PlayerPageTest, TheOptionsGoToTheWorldAndTheGameOptions)
{
    MakeWorld(2, 3);
    mPage->Load();
    VHSEGamePage& game = mPage->GetGamePage();
    game.GetUnitLimit()->SetCurrentRangeValue(600);
    game.GetWonders()->SetCurrentRangeValue(5);
    // Only switch 1 is on, which must turn up as mTeamsLocked while the other three flags are
    // false.
    const bool switches[4] = {false, true, false, false};
    for (unsigned long k = 0; k < 4; ++k)
        game.GetSwitch(k)->SetChecked(switches[k]);
    // Store overwrites these global options, so they are copied first and put back below to keep
    // later tests unaffected.
    const VHGameOptions before = gGameState.mGameOptions;
    mPage->Store();
    EXPECT_EQ(mWorld->mPopulationLimit, 600u);
    EXPECT_EQ(mWorld->mGameOptions.mGameUnitLimit, 600);
    EXPECT_EQ(gGameState.mGameOptions.mUnitLimit, 600u);
    EXPECT_EQ(mWorld->mNumberOfWondersToWin, 5u);
    EXPECT_EQ(gGameState.mGameOptions.mWondersForVictory, 5u);
    EXPECT_FALSE(mWorld->mVictoryEnabled);
    EXPECT_TRUE(mWorld->mTeamsLocked);
    EXPECT_TRUE(gGameState.mGameOptions.mLockTeams);
    EXPECT_FALSE(mWorld->mCheatCodesAllowed);
    EXPECT_FALSE(mWorld->mUnitImprovementsAllowed);
    gGameState.mGameOptions = before;
    // Loaded back from the world.
    game.GetWonders()->SetCurrentRangeValue(0);
    // The slider was set to 0 just before, so the 5 expected next has to come from this Load.
    mPage->Load();
    EXPECT_EQ(game.GetWonders()->GetCurrentValue(), 5u);
    EXPECT_TRUE(game.GetSwitch(1)->GetChecked());
}

} // namespace
