// Mod texts: the Strings file's lines (a byte-order mark, comments, "key = text" with its one
// space and escapes, "key #number" lines and their refusals), new strings counting up after the
// built-in table for simulation mods and down from 65534 for cosmetic mods and interface texts,
// the game's text lookup answering through the hook, and "?" for what the game's encoding cannot
// hold.
#include "VHModManager.h"

#include "VHModStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "UResourceFile.h"
#include "UResourceStrings.h"
#include "UWideString.h"
#include "VHModLanguage.h"
#include "VHModTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Gives each test a Mods folder under the fixture's root and points the global gModManager at it,
// so that a test can write a mod with Mod() and hand the result to VHModReadStrings.
class VHModStringsTest : public VHModRoot
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the folder and the manager's root below are built on
        // its root.
        VHModRoot::SetUp();
        mRoot.MakeFolder("Mods");
        // The path ends in a backslash because Mod() appends the folder name to it directly.
        gModManager.mRoot = GameRoot() + "Mods\\";
    }
    // The mods' strings, the text hook and the manager are global and would carry over into the
    // next test, so each is put back here. The base goes last, the reverse of SetUp.
    void TearDown() override
    {
        VHModClearStrings();
        VHModRemoveTextHook();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }
    // Writes the Strings file and returns a mod that describes it; nothing is read until the test
    // passes the mod to VHModReadStrings. The folder name also heads the mod's log lines. Two mods
    // of one test need different folders, or the second would overwrite the first one's file.
    VHMod Mod(const std::string& folder, const bool simulation, const std::string& strings)
    {
        Write("Mods/" + folder + "/Strings/0409.txt", strings);
        VHMod mod;
        mod.mFolder = folder;
        mod.mPath = gModManager.mRoot + folder + "\\";
        mod.mSimulation = simulation;
        return mod;
    }
};

TEST_F(VHModStringsTest, TheLinesOfAStringsFileAndTheirRefusals)
{
    const std::string file = "\xEF\xBB\xBF"
                             "; a comment\r\n"
                             "   \t \r\n"
                             "plain=no spaces\r\n"
                             "Spaced =  two spaces keep one\n"
                             "escapes = a\\nb \\\\ c\\t\n"
                             "=starts with equals\n"
                             "no equals at all\n"
                             "top #65534 = highest\n"
                             "over #65535 = too high\n"
                             "minus #-1 = below\n"
                             "letter #12a = not a number\n"
                             " #5 = no key\n"
                             "twice = first\n"
                             "twice = second\n";
    std::map<std::string, std::string> texts;
    std::map<std::string, long> numbers;
    VHModParseStrings(file.data(), file.size(), "X\\Strings\\0409.txt", texts, numbers);
    // Keys come out in lower case, and a repeated key keeps its last text. The backslash pairs for
    // a new line and for a backslash are resolved, while the unknown pair "\t" stays as two
    // characters.
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"plain", "no spaces"},
                                                         {"spaced", " two spaces keep one"},
                                                         {"escapes", "a\nb \\ c\\t"},
                                                         {"top", "highest"},
                                                         {"twice", "second"}}));
    // 65534 is the highest number taken. A line refused for its number leaves no text behind
    // either: "over" is in neither map.
    EXPECT_EQ(numbers, (std::map<std::string, long>{{"top", 65534}}));
    const std::string numbered = "\"key #number = text\" (a number 0 to 65534), left out";
    // The whole log is compared, so this also shows that the repeated "twice" and the unknown
    // escape are taken without a message.
    EXPECT_EQ(LogLines(), (Lines{"X\\Strings\\0409.txt:6: not a line \"key = text\", left out",
                                 "X\\Strings\\0409.txt:7: not a line \"key = text\", left out",
                                 "X\\Strings\\0409.txt:9: not a line " + numbered,
                                 "X\\Strings\\0409.txt:10: not a line " + numbered,
                                 "X\\Strings\\0409.txt:11: not a line " + numbered,
                                 "X\\Strings\\0409.txt:12: not a line " + numbered}));
}

TEST_F(VHModStringsTest, NewStringsCountUpForSimulationModsAndDownForCosmeticOnes)
{
    // New ids of simulation mods are expected to start one above the last entry of the built-in
    // table.
    const long first = gResourceStrings[gResourceStringCount - 1].mID + 1;
    VHModReadStrings(Mod("A", true, "alpha = A\n"));
    // The keys get their ids in sorted order, not in file order: looks 65534, num 65533, shared
    // 65532. That is why "num" is expected at the last id minus one although it stands third in
    // the file.
    VHModReadStrings(Mod("C", false, "looks = L\nshared = cosmetic\nnum #40001 = by key\n"));
    VHModReadStrings(Mod("B", true, "beta = B\nshared = simulation\nown #40000 = mine\n"));
    EXPECT_EQ(VHModFindString("alpha"), first);
    EXPECT_EQ(VHModFindString("Looks"), kVHModLastStringID);
    EXPECT_EQ(VHModFindString("num"), kVHModLastStringID - 1)
        << "a cosmetic mod's number is not taken";
    EXPECT_EQ(VHModFindString("beta"), first + 1);
    // "beta" took first + 1, so "shared" moves from 65532 to first + 2; "own" has its own number
    // and uses up none of the count.
    EXPECT_EQ(VHModFindString("shared"), first + 2) << "a simulation mod takes a cosmetic key over";
    EXPECT_EQ(VHModFindString("own"), 40000);
    // The id 65532 that "shared" gave up is not handed out again, so the interface text gets
    // 65531.
    EXPECT_EQ(VHModSetInterfaceText("label", "Label"), kVHModLastStringID - 3);
    EXPECT_TRUE(VHModIsNewString(40000));
    EXPECT_FALSE(VHModIsNewString(gResourceStrings[0].mID));
    // The messages are searched for and not compared by position, because lines of several mods
    // stand in the log; the summary of the mod read last is its last line.
    const Lines log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "C\\Strings\\0409.txt: a cosmetic mod gives no string a number: its 1 "
                        "line(s) \"key #number\" are taken by key"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "B\\Strings\\0409.txt: \"shared\" is a new string (" +
                            std::to_string(first + 2) + "): a cosmetic mod's string had it"),
              log.end());
    EXPECT_EQ(log.back(), "B\\Strings\\0409.txt: 3 text(s) by key, 2 of them new strings, 1 new "
                          "by their own numbers");

    // A number the game's table holds, or one an earlier mod took, is left out.
    const long builtIn = gResourceStrings[0].mID;
    VHModReadStrings(
        Mod("D", true, "mine #" + std::to_string(builtIn) + " = x\ntheirs #40000 = y\n"));
    // A line whose number is refused gives no string at all: its key is not found and does not
    // fall back to a counted id.
    EXPECT_EQ(VHModFindString("mine"), -1);
    EXPECT_EQ(VHModFindString("theirs"), -1);
    const Lines after = LogLines();
    // Just the last three lines belong to mod D. Its summary still counts both texts by key, with
    // none of them new.
    EXPECT_EQ(Lines(after.end() - 3, after.end()),
              (Lines{"D\\Strings\\0409.txt: \"mine\" #" + std::to_string(builtIn) +
                         ": the game has a string of that number; left out",
                     "D\\Strings\\0409.txt: \"theirs\" #40000: a mod earlier in the load order "
                     "gave that number to \"own\"; left out",
                     "D\\Strings\\0409.txt: 2 text(s) by key, 0 of them new strings, 0 new by "
                     "their own numbers"}));
}

TEST_F(VHModStringsTest, TheGamesLookupAnswersWithTheModsTextsThroughTheHook)
{
    VHModReadStrings(Mod("A", true, "greeting = Hello\n"));
    const long id = VHModFindString("greeting");
    UResourceFile resource;
    UWideString text;
    // The id is known to the mod strings already, but the game's own lookup fails on it until the
    // hook is in place.
    EXPECT_NE(resource.GetString(id, text), keseOK) << "no hook yet";
    VHModInstallTextHook();
    ASSERT_EQ(resource.GetString(id, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Hello");
    const long builtIn = gResourceStrings[0].mID;
    ASSERT_EQ(resource.GetString(builtIn, text), keseOK);
    // With the hook installed, an id that no mod has given a text still gets the table's text.
    EXPECT_STREQ(static_cast<const char*>(text), gResourceStrings[0].mText) << "the table answers";
    VHModClearStrings();
    // The hook is still installed here, so the failure comes from the cleared strings alone.
    EXPECT_NE(resource.GetString(id, text), keseOK) << "cleared";
}

TEST_F(VHModStringsTest, ABuiltInTextIsReplacedByItsKey)
{
    ASSERT_EQ(VHModFindString("Prehistoric_AGE"), 30145) << "built-in keys are found in any case";
    EXPECT_EQ(VHModGetStringKey(30145), "prehistoric_age");
    EXPECT_EQ(VHModGetStringKey(30146), "") << "a text without a key";
    // "random_epoch" is already a built-in key with id 30159, so 40000 is dropped but the text
    // "Any" is kept and answers under 30159.
    VHModReadStrings(Mod("A", true, "prehistoric_age = Dawn of A\nrandom_epoch #40000 = Any\n"));
    EXPECT_EQ(LogLines(), (Lines{"A\\Strings\\0409.txt: \"random_epoch\" is a string already "
                                 "(30159): the number 40000 is not taken",
                                 "A\\Strings\\0409.txt: 2 text(s) by key, 0 of them new strings, 0 "
                                 "new by their own numbers"}));
    // Replacing a text does not make its id a new string.
    EXPECT_FALSE(VHModIsNewString(30145));
    EXPECT_EQ(VHModFindString("prehistoric_age"), 30145) << "the key keeps the built-in id";
    VHModInstallTextHook();
    UResourceFile resource;
    UWideString text;
    ASSERT_EQ(resource.GetString(30145, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Dawn of A");
    ASSERT_EQ(resource.GetString(30159, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Any");
    // A cosmetic mod's text of a built-in key replaces it too, with no new id.
    VHModReadStrings(Mod("C", false, "Cancel = Back\n"));
    // Mod C was read after the hook was installed and its text still shows, so the order of
    // reading and hooking does not matter to the lookup.
    EXPECT_EQ(VHModFindString("cancel"), 30225);
    ASSERT_EQ(resource.GetString(30225, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Back");
}

TEST_F(VHModStringsTest, TheLanguageFileReplacesBuiltInTextsByKey)
{
    Write("Language/0407.txt", "cancel = Abbrechen\nno_such_key = left alone\n");
    // 1031 is 0x0407, the Windows language id of German, which is also the file's name. The test
    // installs no hook itself: reading the language has to be enough for the lookup below to
    // answer.
    VHModReadGameLanguage(1031, mRoot.mGame + "\\Language\\0407.txt");
    UResourceFile resource;
    UWideString text;
    ASSERT_EQ(resource.GetString(30225, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Abbrechen");
    // A mod's text comes before the language's; clearing the mods' texts keeps the language's.
    VHModReadStrings(Mod("A", true, "cancel = Cancel of A\n"));
    ASSERT_EQ(resource.GetString(30225, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Cancel of A");
    VHModClearStrings();
    ASSERT_EQ(resource.GetString(30225, text), keseOK);
    EXPECT_STREQ(static_cast<const char*>(text), "Abbrechen");
    // VHModClearStrings keeps the language's texts, as shown above, so the test goes back to 1033
    // (0x0409, English) itself.
    VHModReadGameLanguage(1033, "");
}

TEST_F(VHModStringsTest, TheModSystemsOwnMessagesAreTheDataRootsTexts)
{
    // English first, the game's language over it; a key the files lack answers as written.
    Write("Strings/0409.txt", "refused = The host runs other mods\nhello = Hello\n");
    // "hello" stands in both files and "refused" just in the English one, which tells replacing
    // apart from falling back.
    Write("Strings/0407.txt", "hello = Hallo \xC3\xA9\n");
    ::setenv("VH_DATA_ROOT", mRoot.mNative.c_str(), 1);
    VHModReadGameLanguage(1031, "");
    // The key is found in any case, and the German file, which lacks it, does not hide the English
    // text.
    EXPECT_EQ(VHModGameString("REFUSED"), "The host runs other mods");
    EXPECT_EQ(VHModGameString("hello"), "Hallo \xE9") << "in the game's text encoding";
    EXPECT_EQ(VHModGameString("Not_There"), "Not_There");
    // The way back: the single byte 0xE9 of the game's encoding becomes the two UTF-8 bytes 0xC3
    // 0xA9 again.
    EXPECT_EQ(VHModScriptText("Hallo \xE9"), "Hallo \xC3\xA9");
    VHModReadGameLanguage(1033, "");
    ::unsetenv("VH_DATA_ROOT");
}

// A plain TEST without the fixture, since the conversion works on a string alone and needs no mod
// folder.
TEST(VHModGameTextTest, CharactersTheGameCannotHoldBecomeQuestionMarks)
{
    // The number of question marks shows how many bytes are skipped. A sequence of full length
    // with a refused value gives one, as for the three bytes E0 80 80; bytes that start nothing
    // give one each, as for C0 80. Some literals are split before "b" because b is a hex digit and
    // would be read as part of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},  // in the game's code page
        {"\xF0\x9F\x98\x80!", "?!"}, // above 0xFFFF
        {"a\xFF"
         "b",
         "a?b"}, // a byte that starts nothing
        {"a\xC3"
         "b",
         "a?b"},                  // cut short: the next character stays
        {"\xC0\x80", "??"},       // 0xC0 starts nothing
        {"\xE0\x80\x80", "?"},    // below the least value of its length
        {"\xED\xA0\x80", "?"},    // a surrogate
        {"\xE2\x82\xAC", "\x80"}, // the euro sign of code page 1252
    };
    for (const auto& [utf8, game] : cases)
        EXPECT_EQ(VHModGameText(utf8), game) << utf8;
}

} // namespace
