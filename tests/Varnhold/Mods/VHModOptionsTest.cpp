/*
 * Checks how a mod's settings go from text to normalised values, then on to the player's files and
 * to a joined game. The plain tests call the value and number functions directly; the fixture
 * tests write mod.ini, config.ini and per-player files under a root, start a manager on them and
 * compare its state, files and log. The manager holds two sets of options: SetOption edits those
 * in mMods, and ApplyLiveOptions carries accepted changes to those in mRunning. Files must
 * therefore be written before Start, and edits applied before the running values are looked at.
 */
#include "VHModOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "VHMod.h"
#include "VHModManager.h"
#include "VHModTestSupport.h"

namespace {

// Leaves mType as VHModOption sets it, so the slider cases rely on a fresh option being a slider.
// The key stays empty, which is enough for the value functions; code that saves the option has to
// set it.
VHModOption Slider(const double low, const double high, const double step,
                   const std::string& fallback = "")
{
    VHModOption option;
    option.mMin = low;
    option.mMax = high;
    option.mStep = step;
    option.mDefault = fallback;
    return option;
}

// mIsDefault says that mText is itself the setting's default. A text that does not convert then
// cannot fall back to mDefault and ends at Min, 0 or the first choice instead.
struct ValueCase
{
    const char* mWhat;
    VHModOption mOption;
    const char* mText;
    bool mIsDefault;
    const char* mValue;
};

TEST(VHModOptionsTest, ValuesNormaliseByTheSettingsType)
{
    VHModOption toggle;
    toggle.mType = kVHModOptionToggle;
    toggle.mDefault = "1";
    VHModOption choice;
    choice.mType = kVHModOptionChoice;
    choice.mChoices = {"Low", "Medium", "High"};
    // Lower case on purpose: falling back to this default has to give "High", the spelling of the
    // declared choice.
    choice.mDefault = "high";
    VHModOption empty = choice;
    empty.mChoices.clear();
    VHModOption header;
    header.mType = kVHModOptionHeader;
    // The default 7 is itself off the grid: 7 / 2.5 = 2.8 rounds to 3 steps, so a fallback to it
    // gives 7.5 and not 7.
    const VHModOption steps = Slider(0, 10, 2.5, "7");
    // Snapping goes to the nearest step: 6 / 2.5 = 2.4 gives 2 steps, so 5, while 6.3 / 2.5 = 2.52
    // gives 3 steps, so 7.5. Blanks around a number are ignored, but the rest of the text must be
    // a number as a whole, so "5x" takes the default instead of 5.
    const ValueCase cases[] = {
        {"snapped down", steps, "6", false, "5"},
        {"snapped up", steps, "6.3", false, "7.5"},
        {"raised to Min", steps, "-3", false, "0"},
        {"lowered to Max", steps, "12", false, "10"},
        {"an exponent converts", steps, " 1e1 ", false, "10"},
        {"not a number: the default, normalised", steps, "abc", false, "7.5"},
        {"a number with more after it", steps, "5x", false, "7.5"},
        {"a decimal comma is no number", steps, "2,5", false, "7.5"},
        {"not a number as the default: Min", steps, "abc", true, "0"},
        {"no step: any value", Slider(0, 1, 0), "0.3333333", false, "0.333333"},
        {"a step below 0 is none", Slider(0, 1, -1), "0.25", false, "0.25"},
        {"minus zero is 0", Slider(-1, 1, 0), "-0.0000001", false, "0"},
        {"a large number keeps its digits", Slider(0, 1e9, 0), "123456789.5", false, "123456789.5"},
        {"infinity does not convert", steps, "inf", false, "7.5"},
        {"NaN does not convert", steps, "nan", true, "0"},
        {"a toggle is 0 or 1", toggle, " 1 ", false, "1"},
        {"true is no toggle value", toggle, "true", false, "1"},
        {"yes as a toggle's default", toggle, "yes", true, "0"},
        {"a choice as declared", choice, "medium", false, "Medium"},
        {"an unknown choice: the default", choice, "huge", false, "High"},
        {"an unknown default: the first choice", choice, "huge", true, "Low"},
        {"no choices", empty, "x", true, ""},
        {"a header has no value", header, "anything", false, ""},
    };
    // The table mixes types and fallbacks, so mWhat is printed to tell which row failed.
    for (const ValueCase& c : cases)
        EXPECT_EQ(VHModOptionValue(c.mOption, c.mText, c.mIsDefault), c.mValue) << c.mWhat;
}

TEST(VHModOptionsTest, NumberTextsHaveSixDecimalsAtMostWithoutTrailingZeros)
{
    EXPECT_EQ(VHModOptionNumber(5), "5");
    EXPECT_EQ(VHModOptionNumber(0.25), "0.25");
    EXPECT_EQ(VHModOptionNumber(1.0 / 3), "0.333333");
    EXPECT_EQ(VHModOptionNumber(100), "100");
    EXPECT_EQ(VHModOptionNumber(-2.5), "-2.5");
    EXPECT_EQ(VHModOptionNumber(-1e-9), "0");
    EXPECT_EQ(VHModOptionLeadingNumber("12.5 units"), 12.5);
    EXPECT_EQ(VHModOptionLeadingNumber("+3"), 3);
    EXPECT_EQ(VHModOptionLeadingNumber("-3"), -3);
    EXPECT_EQ(VHModOptionLeadingNumber("units"), 0);
    EXPECT_EQ(VHModOptionLeadingNumber("1e999"), 0);
    EXPECT_EQ(VHModOptionLeadingNumber("--3"), 0);
}

// The C library's number functions follow the process locale, where 0.25 could print as "0,25" and
// "2.5" could be read as 2. Mod files must mean the same on every machine, so both directions are
// checked, and then a full normalisation.
TEST(VHModOptionsTest, NumbersIgnoreADecimalCommaLocale)
{
    VHDecimalCommaLocale comma;
    // Not every system has such a locale installed; without one the checks below would pass
    // without proving anything.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(VHModOptionNumber(0.25), "0.25");
    EXPECT_EQ(VHModOptionLeadingNumber("2.5"), 2.5);
    EXPECT_EQ(VHModOptionValue(Slider(0, 10, 2.5), "6.3", false), "7.5");
}

// Follows six sections from config.ini through the player's A.ini to the final values. mDefault is
// normalised while loading, just as the stored value is, so both can differ from the text in the
// files.
TEST_F(VHModRoot, ASettingsFileGivesEachTypeItsDefaultsAndThePlayersValues)
{
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nName = Mod A\nDefaultOn = 1\n");
    // Speed has its bounds the wrong way round, Rate has words after its Min, Walls uses words
    // where 1 is expected, Weather has blanks and an empty entry in its list, and Odd has an
    // unknown type.
    Write("Mods/A/config.ini",
          "[Speed]\nLabel = How fast\nHelp = Faster units\nMin = 5\nMax = 2\n"
          "[Rate]\nMin = 0 and more\nMax = 10\nStep = 2.5\nDefault = 6\nStartup = 1\n"
          "[Walls]\nType = Toggle\nDefault = yes\nCosmetic = true\n"
          "[Weather]\nType = CHOICE\nChoices = Low , Medium,, High \nCosmetic = 1\n"
          "[Looks]\nType = header\n"
          "[Odd]\nType = checkbox\nMin = nan\nMax = 1e999\nDefault = 50\n");
    Write("Mods/A.ini", "[Settings]\nRate = 9\nWalls = 1\nWeather = medium\nLooks = x\nOdd = -4\n");
    VHModManager manager;
    Start(manager);
    ASSERT_EQ(manager.mMods.size(), 1u);
    const std::vector<VHModOption>& options = manager.mMods[0].mOptions;
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(options[0].mLabel, "How fast");
    EXPECT_EQ(options[0].mHelp, "Faster units");
    // A Max below Min is raised to Min, so the range 5 to 2 becomes 5 to 5 and the value can only
    // be 5.
    EXPECT_EQ(options[0].mMax, 5);
    EXPECT_EQ(options[0].mDefault, "5");
    EXPECT_EQ(options[0].mValue, "5");
    EXPECT_EQ(options[1].mLabel, "Rate");
    EXPECT_TRUE(options[1].mStartup);
    // With Step 2.5 the default 6 is 2.4 steps and becomes 5; the player's 9 is 3.6 steps and
    // becomes 10.
    EXPECT_EQ(options[1].mDefault, "5");
    EXPECT_EQ(options[1].mValue, "10");
    EXPECT_EQ(options[2].mType, kVHModOptionToggle);
    // "true" does not switch the flag on, whereas the 1 in Weather does.
    EXPECT_FALSE(options[2].mCosmetic);
    EXPECT_EQ(options[2].mDefault, "0");
    EXPECT_EQ(options[2].mValue, "1");
    EXPECT_EQ(options[3].mChoices, (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_TRUE(options[3].mCosmetic);
    EXPECT_EQ(options[3].mDefault, "Low");
    EXPECT_EQ(options[3].mValue, "Medium");
    EXPECT_EQ(options[4].mType, kVHModOptionHeader);
    EXPECT_EQ(options[4].mValue, "");
    // A bound that is not a finite number is 0, so the value stays within [Min, Max].
    EXPECT_EQ(options[5].mType, kVHModOptionSlider);
    EXPECT_EQ(options[5].mMin, 0);
    EXPECT_EQ(options[5].mMax, 0);
    // With both bounds at 0, the default 50 and the stored -4 both end at 0.
    EXPECT_EQ(options[5].mValue, "0");
    // Keys and mod ids are matched without regard to case. FindOption returns a pointer into
    // mOptions itself, so it is good only until that vector changes.
    EXPECT_EQ(manager.mMods[0].FindOption("WALLS"), &options[2]);
    EXPECT_EQ(manager.mMods[0].FindOption("none"), nullptr);
    EXPECT_EQ(manager.GetSetting("A", "weather"), "Medium");
    EXPECT_EQ(manager.GetSetting("b", "weather"), "");
    EXPECT_EQ(manager.GetSetting("a", "none"), "");
}

// Tries both sides of the limit. At 65 characters the long key is left out of mOptions while Short
// stays, giving one option instead of two, and the mod stays listed in mMods but does not enter
// mRunning.
TEST_F(VHModRoot, ASettingKeyOver64CharactersKeepsTheModFromRunning)
{
    for (const size_t length : {64u, 65u}) {
        // The framework has already set the fixture up once, so each pass takes it down, clears
        // the mods and the configuration, and sets it up again. Otherwise the second pass would
        // start from what the first one left behind.
        VHModRoot::TearDown();
        std::filesystem::remove_all(mRoot.mNative + "/Mods");
        std::filesystem::remove(mConfig);
        VHModRoot::SetUp();
        Write("Mods/A/mod.ini", "[Mod]\nDefaultOn = 1\n");
        Write("Mods/A/config.ini", "[" + std::string(length, 'k') + "]\n[Short]\nDefault = 3\n");
        VHModManager manager;
        Start(manager);
        ASSERT_EQ(manager.mMods.size(), 1u);
        EXPECT_EQ(manager.mRunning.size(), length == 64 ? 1u : 0u) << length;
        EXPECT_EQ(manager.mMods[0].mOptions.size(), length == 64 ? 2u : 1u) << length;
        if (length == 65) {
            EXPECT_EQ(LogLines().back(),
                      "  NOT RUNNING  A: a setting's key in its config.ini is longer than 64 "
                      "characters");
        }
    }
}

TEST_F(VHModRoot, SavingWritesTheSettingsSectionAndKeepsWhatScriptsStored)
{
    Write("Mods/A/mod.ini", "[Mod]\nName = Mod A\nDefaultOn = 1\n");
    Write("Mods/A/config.ini",
          "[Speed]\nDefault = 3\nStep = 0.5\n[Looks]\nType = header\n[Walls]\nType = toggle\n");
    // Holds three things a save treats differently: a comment that gets replaced, a section stored
    // by the mod, and a settings key that config.ini no longer declares.
    Write("Mods/A.ini", "; old comment\n[Progress]\nlevel = 4\n[Settings]\nGone = 1\n");
    Write("Mods/B/mod.ini", "[Mod]\n");
    VHModManager manager;
    Start(manager);
    manager.SetOption(0, 0, "42.5");
    // The header at index 1 counts as an option, so Walls is index 2. "maybe" is no toggle value
    // and Walls has no default, so it becomes 0.
    manager.SetOption(0, 2, "maybe");
    // An option or mod index out of range is ignored; neither call may leave a trace in the saved
    // file.
    manager.SetOption(0, 9, "1");
    manager.SetOption(5, 0, "1");
    ASSERT_TRUE(manager.SaveOptions());
    // Progress and the undeclared Gone survive, Looks is not written because a header has no
    // value, and lines end in CR LF.
    const std::string expected =
        "; Mod A: this player's settings and what the mod keeps for this player (the game "
        "writes this file)\r\n[Progress]\r\nlevel = 4\r\n[Settings]\r\nGone = 1\r\n"
        "Speed = 42.5\r\nWalls = 0\r\n";
    EXPECT_EQ(Read("Mods/A.ini"), expected);
    // Saving again must give the same bytes: the heading comment may not pile up and keys may not
    // be repeated.
    ASSERT_TRUE(manager.SaveOptions());
    EXPECT_EQ(Read("Mods/A.ini"), expected);
    EXPECT_FALSE(std::filesystem::exists(mRoot.mNative + "/Mods/B.ini")) << "B has no settings";
    // Resetting changes memory only. The file keeps 42.5, which is what the reload below brings
    // back.
    manager.ResetOptions(0);
    EXPECT_EQ(manager.mMods[0].mOptions[0].mValue, "3");
    // Re-reading the mods drops unsaved changes.
    manager.SetOption(0, 0, "7");
    manager.ReloadLoadOrder();
    EXPECT_EQ(manager.mMods[0].mOptions[0].mValue, "42.5");
}

TEST_F(VHModRoot, StoredValuesGoToThePerPlayerFileButNeverItsSettingsOrPermissions)
{
    Write("Mods/A/mod.ini", "[Mod]\nId = a\nName = Mod A\nDefaultOn = 1\n");
    VHModManager manager;
    Start(manager);
    const VHMod& mod = manager.mMods[0];
    EXPECT_TRUE(manager.SetStored(mod, "Progress", "level", "4"));
    // Section and key are found in another case than they were stored in.
    EXPECT_EQ(manager.GetStored(mod, "progress", "LEVEL"), "4");
    EXPECT_EQ(manager.GetStored(mod, "Progress", "none"), "");
    struct Refused
    {
        const char* mSection;
        const char* mKey;
        const char* mValue;
    };
    // Names that would not read back as written are refused: surrounding blanks, comment signs,
    // "=", "]", line breaks or nothing at all. The two reserved sections are refused in whatever
    // case they are spelled.
    const Refused refused[] = {
        {"settings", "Speed", "1"}, {"PERMISSIONS", "Allowed", "1"}, {" Progress", "k", "1"},
        {"Progress\t", "k", "1"},   {"Progress", " k", "1"},         {"Progress", "k ", "1"},
        {"Progress", "#k", "1"},    {"Progress", ";k", "1"},         {"Progress", "k=v", "1"},
        {"Pro]gress", "k", "1"},    {"Progress", "k", "a\nb"},       {"", "k", "1"},
        {"Progress", "", "1"},
    };
    // Taken after the one accepted write, so the comparison shows that the refused calls left the
    // file untouched.
    const std::string before = Read("Mods/A.ini");
    for (const Refused& r : refused)
        EXPECT_FALSE(manager.SetStored(mod, r.mSection, r.mKey, r.mValue))
            << r.mSection << "/" << r.mKey;
    EXPECT_EQ(Read("Mods/A.ini"), before);
    EXPECT_EQ(manager.GetStored(mod, "Progress", " level"), "");
    // The permission answer lives in the player's configuration, by Id, not in the mod's file.
    Write("Mods/A.ini", "[Permissions]\nAllowed = 1\n");
    EXPECT_EQ(VHModManager::GetPermission(mod), "");
    EXPECT_TRUE(VHModManager::SetPermission(mod, "0"));
    EXPECT_EQ(VHModManager::GetPermission(mod), "0");
    EXPECT_NE(Read("config.ini").find("[Mod Permissions]"), std::string::npos);
}

// Two running mods for the host's settings: a (simulation) and c (cosmetic), each with a
// start-up, a cosmetic, a header and two plain settings.
class VHModHostSettings : public VHModRoot
{
protected:
    // The two mods share one settings text, so differing results come from the mod's Kind. Mod a
    // is index 0 and c is index 1; the options are Boot 0, Colour 1, Part 2, Speed 3 and Walls 4.
    void SetUp() override
    {
        VHModRoot::SetUp();
        const char* const settings = "[Boot]\nType = toggle\nStartup = 1\n"
                                     "[Colour]\nType = choice\nChoices = Red, Blue\nCosmetic = 1\n"
                                     "[Part]\nType = header\n"
                                     "[Speed]\nMax = 10\nDefault = 2\n"
                                     "[Walls]\nType = toggle\n";
        Write("Mods/A/mod.ini", "[Mod]\nId = a\nDefaultOn = 1\n");
        Write("Mods/A/config.ini", settings);
        Write("Mods/C/mod.ini", "[Mod]\nId = c\nKind = cosmetic\nDefaultOn = 1\n");
        Write("Mods/C/config.ini", settings);
        Start(mManager);
    }
    // Reads mRunning, the values in force, and not the edited ones in mMods. An edit shows up here
    // only once it has been applied.
    std::string Values(const size_t running) const
    {
        std::string text;
        for (const VHModOption& option : mManager.mRunning[running].mOptions)
            text += option.mKey + "=" + option.mValue + ";";
        return text;
    }
    // The count must come from LogLines() before the action under test; the result is what was
    // logged since.
    std::vector<std::string> NewLines(const size_t from) const
    {
        const std::vector<std::string> log = LogLines();
        return std::vector<std::string>(log.begin() + static_cast<long>(from), log.end());
    }

    VHModManager mManager;
};

// Boot is left out as a start-up setting, Colour as cosmetic and Part as a header. Mod c
// contributes nothing, since the mod as a whole is cosmetic.
TEST_F(VHModHostSettings, TheHostSendsOnlyItsPlainSimulationSettings)
{
    const std::vector<VHModManager::HostSetting> sent = mManager.GetHostSettings();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mModID + sent[0].mKey + sent[0].mValue, "aSpeed2");
    EXPECT_EQ(sent[1].mModID + sent[1].mKey + sent[1].mValue, "aWalls0");
}

TEST_F(VHModHostSettings, AJoinerTakesTheHostsValuesAndGetsItsOwnBack)
{
    const size_t lines = LogLines().size();
    // Of nine entries, the two for Speed and the one for Walls count as taken. "lots" counts too:
    // the setting is acceptable, and its text falls back to the default 2, replacing the earlier
    // 7.25.
    const size_t taken = mManager.SetHostSettings({{"A", "SPEED", "7.25"},
                                                   {"a", "Walls", "1"},
                                                   {"a", "Boot", "1"},
                                                   {"a", "Colour", "Blue"},
                                                   {"a", "Part", "x"},
                                                   {"c", "Speed", "9"},
                                                   {"z", "Speed", "9"},
                                                   {"a", "none", "9"},
                                                   {"a", "Speed", "lots"}});
    EXPECT_EQ(taken, 3u);
    EXPECT_TRUE(mManager.mHostSettings);
    EXPECT_EQ(Values(0), "Boot=0;Colour=Red;Part=;Speed=2;Walls=1;")
        << "the last Speed did not fit and took the default";
    EXPECT_EQ(NewLines(lines),
              (std::vector<std::string>{
                  "the host's Boot of a is not a setting this game can take: left out",
                  "the host's Colour of a is not a setting this game can take: left out",
                  "the host's Part of a is not a setting this game can take: left out",
                  "the host's Speed of c is not a setting this game can take: left out",
                  "the host's Speed of z is not a setting this game can take: left out",
                  "the host's none of a is not a setting this game can take: left out",
                  "the host's settings for this game: 3 value(s) taken (your own are kept)"}));
    // The page's changes of simulation settings wait for the game's end; cosmetic ones apply.
    mManager.SetOption(0, 3, "4");
    mManager.SetOption(0, 1, "Blue");
    const size_t before = LogLines().size();
    // Returns true because Colour took effect at once. Speed = 4 is only noted, and the running
    // value stays at the host's 2.
    EXPECT_TRUE(mManager.ApplyLiveOptions());
    EXPECT_EQ(NewLines(before),
              (std::vector<std::string>{"A: Colour is now Blue",
                                        "A: Speed is now 4 (once the host's game is over)"}));
    EXPECT_EQ(Values(0), "Boot=0;Colour=Blue;Part=;Speed=2;Walls=1;");
    // A second host message keeps the own values taken by the first.
    mManager.SetHostSettings({{"a", "Walls", "0"}});
    mManager.EndHostSettings();
    EXPECT_FALSE(mManager.mHostSettings);
    // Speed comes back as 4, the change made during the game, and not as the 2 it had before
    // joining.
    EXPECT_EQ(Values(0), "Boot=0;Colour=Blue;Part=;Speed=4;Walls=0;");
    EXPECT_EQ(LogLines().back(), "the host's settings dropped: your own apply again");
    const size_t ended = LogLines().size();
    mManager.EndHostSettings();
    EXPECT_EQ(LogLines().size(), ended);
}

// The result of ApplyLiveOptions tells whether some running value changed, not whether edits are
// still waiting.
TEST_F(VHModHostSettings, LiveChangesSkipStartupSettingsAndChangedSettingsFiles)
{
    mManager.SetOption(0, 0, "1");
    EXPECT_FALSE(mManager.ApplyLiveOptions()) << "a start-up setting waits for the restart";
    mManager.SetOption(1, 3, "5");
    // Boot's edit in mod a is still waiting; c's Speed alone makes this true.
    EXPECT_TRUE(mManager.ApplyLiveOptions());
    EXPECT_EQ(Values(1), "Boot=0;Colour=Red;Part=;Speed=5;Walls=0;");
    EXPECT_FALSE(mManager.ApplyLiveOptions()) << "nothing changed since";
    // Leaves four options in mMods against five in mRunning. Options of differing lists cannot be
    // paired by position, so the mod is skipped.
    mManager.mMods[1].mOptions.pop_back();
    mManager.SetOption(1, 3, "6");
    EXPECT_FALSE(mManager.ApplyLiveOptions()) << "the mod's settings changed in number";
}

} // namespace

// The mod is built by hand because there is no root to read one from. It has a setting with a
// value other than its default, so the false result cannot come from having nothing to save.
TEST(VHModOptionsTest, SavingWithoutADataRootWritesNothingBesideTheWorkingFolder)
{
    VHModManager manager;
    manager.StartupIn("");
    VHMod mod;
    mod.mFolder = "VHModOptionsTestNoRoot";
    VHModOption option = Slider(0, 10, 1, "3");
    option.mKey = "Speed";
    option.mValue = "4";
    mod.mOptions.push_back(option);
    manager.mMods.push_back(mod);
    EXPECT_FALSE(manager.SaveOptions());
    // A path joined to a missing root would turn into this relative one and land in the working
    // folder.
    EXPECT_FALSE(std::filesystem::exists(mod.mFolder + ".ini"));
}
