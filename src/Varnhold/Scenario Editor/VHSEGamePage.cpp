/*
 * Builds the controls for diplomacy and game rules, fills them from gWorld and writes them back.
 * Between Load and Save the controls themselves hold the edits, so a click or a slider move
 * changes nothing in the world until Save runs. The pair index ties the grid together: the
 * constructor, SetPlayerCount, Load and Save use it to find the button of two players.
 * SetPlayerCount should run before Load, because Load works out the share per player from the
 * stored count. Mod announcements come after the page's own work at each stage, so a handler meets
 * controls or world values that are already filled in.
 */
#include "VHSEGamePage.h"

#include "UICheckBox.h"
#include "UIForm.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHGameState.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kPlayers = 16;
constexpr long kAlliesHelp = 8600;
constexpr long kEnemiesHelp = 8601;
constexpr long kDefaultUnitLimit = 800;

// The unit limit's range and start from the world table (rows 26 and 27).
void UnitLimitRange(unsigned long& minimum, unsigned long& maximum, long& start)
{
    minimum = 0;
    maximum = 2000;
    start = kDefaultUnitLimit;
    // A missing row keeps the defaults set above, so the slider has a usable range without the
    // table. A negative minimum becomes 0 before the conversion to unsigned, which would otherwise
    // turn it into a huge number.
    if (const VHDTRecords::VHWorldTableEntry* const range = gWorldTable.GetEntry(26)) {
        minimum = static_cast<unsigned long>(range->mLongValue < 0 ? 0 : range->mLongValue);
        maximum = range->mLongValue2;
    }
    if (const VHDTRecords::VHWorldTableEntry* const initial = gWorldTable.GetEntry(27))
        start = initial->mLongValue;
    // Keeps minimum <= maximum for the slider: a row with 500 and 200 gives the single value 500.
    if (maximum < minimum)
        maximum = minimum;
}

// The division drops the remainder, so 800 units among 3 players show as 266. A count of zero or
// less gives 0 instead of dividing by zero.
long Share(const long limit, const long players)
{
    return players > 0 ? limit / players : 0;
}

} // namespace

// Counts back from the end of the table: the rows from i on hold (17 - i) * (16 - i) / 2 pairs.
// Row 1 starts at 120 - 120 = 0, row 2 at 120 - 105 = 15 and row 15 at 120 - 1 = 119.
unsigned long VHSEPairIndex(const unsigned long i)
{
    return kVHSEDiplomacyPairs - (17 - i) * (16 - i) / 2;
}

// Row i begins with the pair (i, i + 1), hence the - 1: pair (2, 5) is 15 + 2 = 17 and the last
// pair, (15, 16), is 119. The arguments must be in order, as j <= i would wrap the unsigned
// difference or land in another row.
unsigned long VHSEPairIndex(const unsigned long i, const unsigned long j)
{
    return VHSEPairIndex(i) + (j - i - 1);
}

VHSEUIBDiplomacy::VHSEUIBDiplomacy(const unsigned long id, const GERectangle& rectangle,
                                   UIForm* const form, const unsigned long slot)
    : UIButton(id, nullptr, nullptr, nullptr, rectangle, form, slot, 1)
{
    // mState already holds its initial 1 here, so a new button comes up in the enemies' colour and
    // help text before Load has run.
    UpdateBitmaps();
    VHSEBindClick(this, [this] { Toggle(); });
}

void VHSEUIBDiplomacy::UpdateBitmaps()
{
    // Allied buttons show green, enemies red (a stance above 1 shows as enemies).
    SetBgColor(mState == 0 ? GEColor{0.0f, 0.6f, 0.0f} : GEColor{0.7f, 0.0f, 0.0f});
    SetBgOpacity(1.0f);
    SetHelpTextID(static_cast<uint64_t>(mState == 0 ? kAlliesHelp : kEnemiesHelp));
}

void VHSEUIBDiplomacy::SetState(const long state)
{
    mState = state;
    UpdateBitmaps();
}

void VHSEUIBDiplomacy::Toggle()
{
    SetState(mState == 1 ? 0 : mState + 1);
}

// Adds the share per player to what the base class does with the slider's value. The share label
// is looked up by its id in the form, as the event holds no pointer to the page. The base call
// runs even when the form, slider or label isn't found.
ESResult VHSEEGameUnitLimit::ProcessEvent(UIForm* const form, UIEntity* const slider)
{
    const auto* const control = dynamic_cast<const UISlider*>(slider);
    if (form != nullptr && control != nullptr) {
        if (auto* const share =
                dynamic_cast<UITextLabel*>(form->GetControlById(kVHSEPerPlayerID))) {
            // One is taken off the world's player count, so mMaxPlayers = 5 with the slider at 800
            // shows 200. Without a world the count is 0 and so is the share.
            const long players = gWorld != nullptr ? static_cast<long>(gWorld->mMaxPlayers) - 1 : 0;
            share->SetText(
                VHSENumber(Share(static_cast<long>(control->GetCurrentValue()), players)), true);
        }
    }
    return UIESliderChange::ProcessEvent(form, slider);
}

VHSEGamePage::VHSEGamePage(VHSEControlMaker& maker, unsigned long& id)
{
    constexpr unsigned long group = kVHSEGamePageGroup;
    // Columns stand for players 2 to 16 and rows for 1 to 15, since a pair needs i < j. The
    // running id is the caller's own and is advanced by 165 here: 15 column numbers, 30 row labels
    // and 120 buttons. Changing the order of these loops changes the ids of the controls.
    for (unsigned long j = 2; j <= kPlayers; ++j)
        mColumnNumbers[j - 2] = maker.Label(
            id++, VHSENumber(static_cast<long>(j)),
            VHSEBox(162.0f + 25.0f * static_cast<float>(j - 1), 100.0f, 23.0f, 23.0f), group);
    for (unsigned long r = 1; r < kPlayers; ++r) {
        const float y = 125.0f + 25.0f * static_cast<float>(r - 1);
        mRowNumbers[r - 1] = maker.Label(id++, VHSENumber(static_cast<long>(r)),
                                         VHSEBox(137.0f, y, 23.0f, 23.0f), group);
        mRowNames[r - 1] = maker.Label(id++, UWideString(), VHSEBox(7.0f, y, 125.0f, 23.0f), group);
    }
    // The button's place follows its pair: (2, 5) sits at x = 162 + 25 * 4 = 262, under column
    // number 5, and at y = 125 + 25 = 150, level with row 2.
    for (unsigned long i = 1; i < kPlayers; ++i)
        for (unsigned long j = i + 1; j <= kPlayers; ++j)
            mDiplomacy[VHSEPairIndex(i, j)] =
                maker.Add(new VHSEUIBDiplomacy(id++,
                                               VHSEBox(162.0f + 25.0f * static_cast<float>(j - 1),
                                                       125.0f + 25.0f * static_cast<float>(i - 1),
                                                       23.0f, 23.0f),
                                               maker.GetForm(), maker.NextSlot()),
                          group);
    maker.Label(378, VHSEText(30480), VHSEBox(7.0f, 50.0f, 555.0f, 25.0f), group);
    maker.Label(379, VHSEText(30237), VHSEBox(600.0f, 50.0f, 175.0f, 25.0f), group);
    maker.Label(351, VHSEText(30448), VHSEBox(600.0f, 100.0f, 175.0f, 20.0f), group);
    unsigned long minimum = 0;
    unsigned long maximum = 0;
    long start = 0;
    UnitLimitRange(minimum, maximum, start);
    mUnitLimit = maker.Slider(352, VHSEBox(600.0f, 121.0f, 125.0f, 20.0f), minimum, maximum, group);
    mUnitLimit->SetCurrentRangeValue(start);
    mUnitLimitValue =
        maker.Label(362, VHSENumber(start), VHSEBox(726.0f, 121.0f, 50.0f, 20.0f), group);
    // The creating reference is dropped only after the trigger has been given the event and its
    // label is set; the page doesn't touch the event afterwards.
    auto* const limitChanged = new VHSEEGameUnitLimit();
    limitChanged->mLabel = mUnitLimitValue;
    mUnitLimit->SetTriggerEvent(kUITriggerValueChanged, limitChanged);
    limitChanged->Dereference();
    maker.Label(353, VHSEText(30449), VHSEBox(600.0f, 142.0f, 125.0f, 20.0f), group);
    // Halved because mPlayerCount starts at 2: a start of 800 shows 400 until SetPlayerCount or
    // Load recalculates it.
    mPerPlayerValue = maker.Label(kVHSEPerPlayerID, VHSENumber(start / 2),
                                  VHSEBox(726.0f, 142.0f, 50.0f, 20.0f), group);
    maker.Label(355, VHSEText(30450), VHSEBox(600.0f, 167.0f, 175.0f, 20.0f), group);
    mWonders = maker.Slider(356, VHSEBox(600.0f, 188.0f, 125.0f, 20.0f), 0, 6, group);
    mWonders->SetCurrentRangeValue(3);
    mWondersValue =
        maker.Label(357, UWideString("3"), VHSEBox(726.0f, 188.0f, 50.0f, 20.0f), group);
    auto* const wondersChanged = new UIESliderChange();
    wondersChanged->mLabel = mWondersValue;
    mWonders->SetTriggerEvent(kUITriggerValueChanged, wondersChanged);
    wondersChanged->Dereference();
    // The four switches take ids 358 to 361, just short of the limit's value label at 362, and
    // texts 30451 to 30454. A fifth switch would collide with that id. After the loop y is 313,
    // the first free height, which is handed to the mods below.
    float y = 213.0f;
    for (unsigned long k = 0; k < mSwitches.size(); ++k, y += 25.0f)
        mSwitches[k] = maker.Check(358 + k, VHSEText(30451 + static_cast<long>(k)),
                                   VHSEBox(600.0f, y, 175.0f, 20.0f), group);
    if (VHModHandles(kVHModEventEditorGamePageMade)) {
        uint64_t counter = maker.NextSlot();
        float below = y;
        VHMod().AnnounceEditorGamePage(kVHModEventEditorGamePageMade, this, maker.GetForm(),
                                       &counter, &below);
    }
}

// Tells the mods that the page is going; the controls are not deleted here.
VHSEGamePage::~VHSEGamePage()
{
    if (VHModHandles(kVHModEventEditorGamePageClosed))
        VHMod().AnnounceEditorGamePage(kVHModEventEditorGamePageClosed, this, nullptr, nullptr,
                                       nullptr);
}

// Hides the part of the grid beyond the given count. Hidden buttons keep their state, and Save
// still writes them if both players exist in the world.
void VHSEGamePage::SetPlayerCount(const unsigned long count)
{
    mPlayerCount = count;
    for (unsigned long j = 2; j <= kPlayers; ++j)
        VHSEShow(mColumnNumbers[j - 2], j <= count);
    // Row r opens with the pair (r, r + 1), so it's needed only when player r + 1 takes part: 4
    // players show rows 1 to 3.
    for (unsigned long r = 1; r < kPlayers; ++r) {
        VHSEShow(mRowNumbers[r - 1], r + 1 <= count);
        VHSEShow(mRowNames[r - 1], r + 1 <= count);
    }
    // Testing j is enough because i is smaller: with 4 players the pairs with j up to 4 stay,
    // which makes 6 buttons.
    for (unsigned long i = 1; i < kPlayers; ++i)
        for (unsigned long j = i + 1; j <= kPlayers; ++j)
            VHSEShow(mDiplomacy[VHSEPairIndex(i, j)], j <= count);
    mPerPlayerValue->SetText(VHSENumber(Share(static_cast<long>(mUnitLimit->GetCurrentValue()),
                                              static_cast<long>(count))),
                             true);
}

// Without a world the controls stay as they are and the mods hear nothing.
void VHSEGamePage::Load()
{
    if (gWorld == nullptr)
        return;
    for (unsigned long i = 1; i < kPlayers; ++i) {
        const VHPlayer* const first = gWorld->GetPlayer(static_cast<long>(i));
        mRowNames[i - 1]->SetText(first != nullptr ? first->GetName() : UWideString(), true);
        for (unsigned long j = i + 1; j <= kPlayers; ++j) {
            const VHPlayer* const second = gWorld->GetPlayer(static_cast<long>(j));
            // A pair with a missing player keeps the button's earlier state; Save skips such a
            // pair too.
            if (first == nullptr || second == nullptr)
                continue;
            // The world holds a stance in both directions, but the grid has one button, so the
            // higher value is shown. If player 1 has 0 towards 2 and 2 has 1 towards 1, the button
            // shows enemies, and a later Save writes 1 both ways.
            const int64_t stance = first->mDiplomaticStance[j] > second->mDiplomaticStance[i]
                                       ? first->mDiplomaticStance[j]
                                       : second->mDiplomaticStance[i];
            mDiplomacy[VHSEPairIndex(i, j)]->SetState(static_cast<long>(stance));
        }
    }
    mUnitLimit->SetCurrentRangeValue(static_cast<long>(gWorld->mPopulationLimit));
    // Read back from the slider, not from the world, so that the label agrees with what the slider
    // holds and Save will write.
    mUnitLimitValue->SetText(VHSENumber(static_cast<long>(mUnitLimit->GetCurrentValue())), true);
    // The share follows the loaded limit (the player count was set before it was read).
    mPerPlayerValue->SetText(VHSENumber(Share(static_cast<long>(mUnitLimit->GetCurrentValue()),
                                              static_cast<long>(mPlayerCount))),
                             true);
    mWonders->SetCurrentRangeValue(static_cast<long>(gWorld->mNumberOfWondersToWin));
    mWondersValue->SetText(VHSENumber(static_cast<long>(mWonders->GetCurrentValue())), true);
    mSwitches[0]->SetChecked(gWorld->mVictoryEnabled);
    mSwitches[1]->SetChecked(gWorld->mTeamsLocked);
    mSwitches[2]->SetChecked(gWorld->mCheatCodesAllowed);
    mSwitches[3]->SetChecked(gWorld->mUnitImprovementsAllowed);
    if (VHModHandles(kVHModEventEditorGamePageLoaded))
        VHMod().AnnounceEditorGamePage(kVHModEventEditorGamePageLoaded, this, nullptr, nullptr,
                                       nullptr);
}

void VHSEGamePage::Save()
{
    if (gWorld == nullptr)
        return;
    for (unsigned long i = 1; i < kPlayers; ++i)
        for (unsigned long j = i + 1; j <= kPlayers; ++j) {
            if (gWorld->GetPlayer(static_cast<long>(i)) == nullptr ||
                gWorld->GetPlayer(static_cast<long>(j)) == nullptr)
                continue;
            // The one button's state goes to both directions, which makes the stance mutual.
            const long stance = mDiplomacy[VHSEPairIndex(i, j)]->GetState();
            gWorld->SetDiplomaticStance(i, static_cast<long>(j), stance);
            gWorld->SetDiplomaticStance(j, static_cast<long>(i), stance);
        }
    // The rules are written only when player 0 exists; the diplomacy above and the announcement
    // below don't depend on that player.
    if (gWorld->GetPlayer(0) != nullptr) {
        const auto limit = static_cast<unsigned long>(mUnitLimit->GetCurrentValue());
        // The limit is kept in three places: the world, the world's game options and the game
        // state's options. They are written together so that their readers agree; the wonders and
        // the first three switches follow the same pattern.
        gWorld->SetPopulationLimit(limit);
        gWorld->mGameOptions.mGameUnitLimit = static_cast<int64_t>(limit);
        gGameState.mGameOptions.mUnitLimit = limit;
        const uint64_t wonders = mWonders->GetCurrentValue();
        gWorld->mNumberOfWondersToWin = wonders;
        gWorld->mGameOptions.mWondersForVictory = static_cast<int64_t>(wonders);
        gGameState.mGameOptions.mWondersForVictory = wonders;
        gWorld->mVictoryEnabled = gWorld->mGameOptions.mVictoryAllowed =
            gGameState.mGameOptions.mVictoryAllowed = mSwitches[0]->GetChecked();
        gWorld->mTeamsLocked = gWorld->mGameOptions.mLockTeams =
            gGameState.mGameOptions.mLockTeams = mSwitches[1]->GetChecked();
        gWorld->mCheatCodesAllowed = gWorld->mGameOptions.mCheatCodes =
            gGameState.mGameOptions.mCheatCodes = mSwitches[2]->GetChecked();
        // Unlike the other three switches, this one is written to the world alone.
        gWorld->mUnitImprovementsAllowed = mSwitches[3]->GetChecked();
    }
    if (VHModHandles(kVHModEventEditorGamePageSaved))
        VHMod().AnnounceEditorGamePage(kVHModEventEditorGamePageSaved, this, nullptr, nullptr,
                                       nullptr);
}
