// The Mods page apart from its form: the list with switched-off mods marked, the selected mod's
// buttons and texts, the twelve setting rows with their scroll bar and wheel, sliders, toggles and
// choices stored through the manager, settings a running game locks, and the OK caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHModManager.h"
#include "VHModSettingsPage.h"

namespace {

// The label repeats the key so that a shown row can be recognised, and the default repeats the
// value so that a reset returns to what the test gave.
VHModOption Slider(const std::string& key, double min, double max, double step,
                   const std::string& value)
{
    VHModOption option;
    option.mKey = key;
    option.mLabel = key;
    option.mType = kVHModOptionSlider;
    option.mMin = min;
    option.mMax = max;
    option.mStep = step;
    option.mValue = value;
    option.mDefault = value;
    return option;
}

// Borrows the slider's fields, so the default is again the given value; the range 0 to 1 is only
// filler for the types that have none.
VHModOption Typed(const std::string& key, long type, const std::string& value)
{
    VHModOption option = Slider(key, 0, 1, 1, value);
    option.mType = type;
    return option;
}

// One name serves as folder, ID and shown name. The settings are called s0, s1 and so on, which
// lets the scrolling test tell from a label which setting a row holds.
VHMod Mod(const std::string& name, bool on, size_t settings = 0)
{
    VHMod mod;
    mod.mFolder = name;
    mod.mID = name;
    mod.mName = name;
    mod.mOn = on;
    for (size_t i = 0; i < settings; ++i)
        mod.mOptions.push_back(Slider("s" + std::to_string(i), 0, 10, 1, "0"));
    return mod;
}

class VHModSettingsPageTest : public testing::Test
{
protected:
    VHModManager mManager;
    // The page works on the manager it is given, so the manager is declared first and outlives it.
    // The tests change the manager's list directly and then look at the page.
    VHModSettingsPage mPage{mManager};
};

TEST_F(VHModSettingsPageTest, TheListMarksSwitchedOffModsAndTheButtonsMoveTheSelected)
{
    mManager.mMods = {Mod("Alpha", true), Mod("Beta", false), Mod("Gamma", true)};
    mPage.Open();
    // The mark stands in a literal of its own because a hex escape takes in every hex digit after
    // it: written together, the B and e of Beta would become part of the escape.
    EXPECT_EQ(mPage.ListEntries(), (std::vector<std::string>{"Alpha",
                                                             "\x01"
                                                             "Beta",
                                                             "Gamma"}));
    VHModPageView view = mPage.View();
    EXPECT_FALSE(view.mUpShown);
    EXPECT_TRUE(view.mDownShown);
    EXPECT_TRUE(view.mSwitchChecked);
    EXPECT_EQ(view.mName, "Alpha  (simulation)");
    EXPECT_EQ(view.mHelp, "This mod has no settings.");
    // Up on the first mod does nothing; down moves it and keeps it selected.
    mPage.MoveUp();
    // Alpha goes from place 0 to 1 to 2, and the selection goes with it. The third move finds no
    // place below and changes nothing.
    mPage.MoveDown();
    mPage.MoveDown();
    EXPECT_EQ(mPage.GetSelected(), 2u);
    mPage.MoveDown();
    EXPECT_EQ(mPage.GetSelected(), 2u);
    view = mPage.View();
    EXPECT_TRUE(view.mUpShown);
    EXPECT_FALSE(view.mDownShown);
    // The switch acts on the selected mod, which is now the last one, so the mark appears on Alpha
    // and the order stays.
    mPage.SwitchSelected(false);
    EXPECT_EQ(mPage.ListEntries(), (std::vector<std::string>{"\x01"
                                                             "Beta",
                                                             "Gamma",
                                                             "\x01"
                                                             "Alpha"}));
    // No mods: nothing is shown and nothing moves.
    mManager.mMods.clear();
    // The list was emptied without opening the page again, while the last mod of three was
    // selected. View, MoveUp and SwitchSelected must all cope with a selection that has no mod.
    view = mPage.View();
    EXPECT_FALSE(view.mSwitchShown || view.mUpShown || view.mDownShown);
    mPage.MoveUp();
    mPage.SwitchSelected(true);
}

TEST_F(VHModSettingsPageTest, TheScrollBarAndWheelFollowTheNumberOfSettings)
{
    struct Case
    {
        size_t mSettings;
        bool mShown;
        long mLast;
        long mPage;
        size_t mMostDown;
    };
    // Twelve rows fit, so 30 settings can start at 30 - 12 = 18 at the furthest, and a page step
    // of 11 keeps one row in sight. With 13 settings both numbers are 1, and a hidden bar reports
    // 1 for both as well.
    const Case cases[] = {{12, false, 1, 1, 0}, {13, true, 1, 1, 1}, {30, true, 18, 11, 18}};
    for (const Case& c : cases) {
        mManager.mMods = {Mod("A", true, c.mSettings), Mod("B", true, 1)};
        mPage.Open();
        VHModPageView view = mPage.View();
        EXPECT_EQ(view.mScrollShown, c.mShown) << c.mSettings;
        EXPECT_EQ(view.mScrollLast, c.mLast) << c.mSettings;
        EXPECT_EQ(view.mScrollPage, c.mPage) << c.mSettings;
        // Forty turns are more than the longest list needs, so the end position shows where the
        // wheel is held.
        for (int i = 0; i < 40; ++i)
            mPage.Wheel(1);
        EXPECT_EQ(mPage.GetFirst(), c.mMostDown) << c.mSettings;
        view = mPage.View();
        // The last row shows the setting eleven after the first: with 30 settings 18 + 11 gives
        // s29, the last one.
        EXPECT_EQ(view.mRows[kVHModPageRows - 1].mLabel, "s" + std::to_string(c.mMostDown + 11));
        mPage.Wheel(-1);
        // The position is unsigned, so a turn up at 0 has to stay at 0 and not wrap around.
        EXPECT_EQ(mPage.GetFirst(), c.mMostDown > 0 ? c.mMostDown - 1 : 0) << c.mSettings;
        // Another mod starts at its first setting with the help line cleared.
        mPage.Choose(1);
        EXPECT_EQ(mPage.GetFirst(), 0u);
        // The second mod has one setting, so the line is empty and does not say that there are
        // none.
        EXPECT_EQ(mPage.View().mHelp, "");
    }
}

TEST_F(VHModSettingsPageTest, SlidersTogglesAndChoicesAreShownAndStoredThroughTheManager)
{
    // The steps are the range divided by the step, here 1 / 0.1 = 10. A step of 0 gives 100, a
    // very long range is held at 1000, and an empty range still gives 1.
    EXPECT_EQ(VHModSettingsPage::SliderSteps(Slider("a", 0, 1, 0.1, "0")), 10);
    EXPECT_EQ(VHModSettingsPage::SliderSteps(Slider("a", 0, 1, 0, "0")), 100);
    EXPECT_EQ(VHModSettingsPage::SliderSteps(Slider("a", 0, 100000, 1, "0")), 1000);
    EXPECT_EQ(VHModSettingsPage::SliderSteps(Slider("a", 5, 5, 1, "0")), 1);
    VHMod mod = Mod("A", true);
    mod.mOptions = {Slider("Speed", 0, 1, 0.1, "0.5"), Typed("Fog", kVHModOptionToggle, "1"),
                    Typed("Mode", kVHModOptionChoice, "Other"),
                    Typed("Title", kVHModOptionHeader, "")};
    mod.mOptions[2].mChoices = {"Easy", "Hard"};
    // A startup setting gets the sentence about starting again added to its help text in the tip.
    mod.mOptions[1].mStartup = true;
    mod.mOptions[1].mHelp = "Hides the map.";
    mManager.mMods = {mod};
    mPage.Open();
    VHModPageView view = mPage.View();
    using Kind = VHModPageRow::Kind;
    EXPECT_EQ(view.mRows[0].mKind, Kind::Slider);
    EXPECT_EQ(view.mRows[0].mSteps, 10);
    // The position counts steps from the minimum: 0.5 lies five steps of 0.1 above 0.
    EXPECT_EQ(view.mRows[0].mPosition, 5);
    EXPECT_EQ(view.mRows[1].mKind, Kind::Toggle);
    EXPECT_TRUE(view.mRows[1].mChecked);
    EXPECT_EQ(view.mRows[1].mTip, "Hides the map. (Takes effect when the game starts again.)");
    // A value that is none of the choices shows the first.
    EXPECT_EQ(view.mRows[2].mKind, Kind::Choice);
    EXPECT_EQ(view.mRows[2].mChoice, 0);
    EXPECT_EQ(view.mRows[3].mKind, Kind::Header);
    EXPECT_EQ(view.mRows[4].mKind, Kind::None);
    // Position 3 stands for 0 + 3 * 0.1. In doubles that product is not quite 0.3, so the exact
    // comparison below needs the stored text to be the short decimal.
    mPage.SetSlider(0, 3);
    mPage.SetToggle(1, false);
    mPage.SetChoice(2, 1);
    // There are only two choices, so 7 is ignored, as is the toggle call below on a slider's row;
    // the stored values still come from the calls before.
    mPage.SetChoice(2, 7);
    mPage.SetToggle(0, true);
    const std::vector<VHModOption>& stored = mManager.mMods[0].mOptions;
    EXPECT_EQ(std::stod(stored[0].mValue), 0.3);
    EXPECT_EQ(stored[1].mValue, "0");
    EXPECT_EQ(stored[2].mValue, "Hard");
    mPage.Reset();
    EXPECT_EQ(stored[1].mValue, "1");
}

TEST_F(VHModSettingsPageTest, AGameLocksASimulationModsSettingsAndNeverAsksToRestart)
{
    VHMod mod = Mod("A", true);
    mod.mOptions = {Typed("Fog", kVHModOptionToggle, "1"), Slider("Zoom", 0, 10, 1, "4")};
    // A cosmetic setting is free of the lock, so the slider stays usable beside the locked toggle.
    mod.mOptions[1].mCosmetic = true;
    mManager.mMods = {mod};
    mPage.Open();
    // Nothing runs yet: a switched-on mod needs a start again, outside a game only.
    EXPECT_EQ(mPage.OKCaption("OK"), "Restart");
    mPage.SetInGame(true);
    EXPECT_EQ(mPage.OKCaption("OK"), "OK");
    const VHModPageView view = mPage.View();
    EXPECT_EQ(view.mRows[0].mKind, VHModPageRow::Kind::ReadOnly);
    // A locked toggle is shown as text, so its stored "1" reads "On".
    EXPECT_EQ(view.mRows[0].mNumber, "On");
    EXPECT_EQ(view.mRows[1].mKind, VHModPageRow::Kind::Slider);
    EXPECT_EQ(view.mHelp, "Settings that change the game cannot be changed while one is in play.");
    // The lock also holds in the storing call, not only in how the row is drawn.
    mPage.SetToggle(0, false);
    EXPECT_EQ(mManager.mMods[0].mOptions[0].mValue, "1");
    mManager.mMods[0].mOptions.clear();
    // Apply agrees with the caption: the switched-on mod that is not running asks for a restart
    // outside a game and never during one.
    EXPECT_FALSE(mPage.Apply());
    mPage.SetInGame(false);
    EXPECT_TRUE(mPage.Apply());
    // This flag alone is enough: the caption asks for a restart even with no mods in the list.
    mPage.SetOtherRestart(true);
    mManager.mMods.clear();
    EXPECT_EQ(mPage.OKCaption("OK"), "Restart");
}

} // namespace
