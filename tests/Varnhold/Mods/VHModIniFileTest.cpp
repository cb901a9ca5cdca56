#include "VHModIniFile.h"

#include <gtest/gtest.h>

#include "VHModTestSupport.h"

namespace {

// The sections as one text: "[name]key=value;..." per section.
std::string Sections(const VHModIniFile& ini)
{
    std::string text;
    for (const VHModIniFile::Section& section : ini.mSections) {
        text += "[" + section.mName + "]";
        for (const auto& pair : section.mPairs)
            text += pair.first + "=" + pair.second + ";";
    }
    return text;
}

struct DialectCase
{
    const char* mText;
    const char* mSections;
};

TEST(VHModIniFileTest, TheDialectTrimsSkipsCommentsKeepsDuplicatesAndTakesCrLf)
{
    const DialectCase cases[] = {
        // Blanks, tabs and CR are trimmed from lines, names, keys and values.
        {" \t[ Mod ]\t\r\n  Id \t=\t a b \r\n", "[Mod]Id=a b;"},
        // "#" and ";" open comment lines only at a line's start.
        {"[Mod]\n# Id = x\n; Id = y\nId = z ; not a comment\n", "[Mod]Id=z ; not a comment;"},
        // A "[x" line without its bracket is a pair line, dropped without "=".
        {"[Mod]\n[x\n[y = 1\n", "[Mod][y=1;"},
        // The value keeps further equals signs; an empty value stays empty.
        {"[Mod]\nkey=a=b\nId =\n", "[Mod]key=a=b;Id=;"},
        // Pairs before the first section, and lines without "=", are dropped.
        {"Id = early\n[Mod]\njust words\nId = late\n", "[Mod]Id=late;"},
        // Duplicate sections and keys stay, in file order.
        {"[A]\nk=1\nk=2\n[a]\nk=3\n", "[A]k=1;k=2;[a]k=3;"},
        // Empty lines and a last line without a line feed.
        {"\n\n[S]\n\n\nk = v", "[S]k=v;"},
        // "[]" is a section with an empty name.
        {"[]\nk=v\n", "[]k=v;"},
    };
    for (const DialectCase& c : cases) {
        VHModIniFile ini;
        ini.Parse(c.mText);
        EXPECT_EQ(Sections(ini), c.mSections) << c.mText;
    }
}

TEST(VHModIniFileTest, LookupsFoldOnlyAToZAndFindTheFirst)
{
    VHModIniFile ini;
    ini.Parse("[Mod]\nId = first\nID = second\n[MOD]\nName = other\n[\xC4]\nk = umlaut\n");
    EXPECT_EQ(ini.Get("mod", "id", "none"), "first");
    // Only the first section of a name is searched.
    EXPECT_EQ(ini.Get("Mod", "Name", "none"), "none");
    // Bytes above 127 are not folded.
    EXPECT_EQ(ini.Get("\xE4", "k", "none"), "none");
    EXPECT_EQ(ini.Get("\xC4", "K", "none"), "umlaut");
    EXPECT_EQ(ini.Get("Missing", "k", "fallback"), "fallback");
}

TEST(VHModIniFileTest, SetReplacesTheFirstKeyOrAppendsAndWriteGivesTheFileForm)
{
    VHModIniFile ini;
    ini.Parse("[Settings]\nSpeed = 1\nspeed = 2\n");
    ini.Set("settings", "SPEED", "3");
    ini.Set("Settings", "Walls", "1");
    ini.Set("Progress", "level", "4");
    EXPECT_EQ(ini.Format("Mod A: a comment"),
              "; Mod A: a comment\r\n[Settings]\r\nSpeed = 3\r\n"
              "speed = 2\r\nWalls = 1\r\n[Progress]\r\nlevel = 4\r\n");
    EXPECT_EQ(ini.Format(nullptr), "[Settings]\r\nSpeed = 3\r\nspeed = 2\r\nWalls = 1\r\n"
                                   "[Progress]\r\nlevel = 4\r\n");
}

TEST_F(VHModRoot, AnIniFileReadsBackWhatItWroteAndAMissingOneReadsEmpty)
{
    VHModIniFile ini;
    // A file longer than one 4096-byte piece of the reader.
    for (int k = 0; k < 500; ++k)
        ini.Set("Many", "key" + std::to_string(k), std::string(10, 'v'));
    const std::string path = GameRoot() + "many.ini";
    ASSERT_TRUE(ini.Write(path, "many keys"));
    VHModIniFile back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(Sections(back), Sections(ini));
    EXPECT_GT(Read("many.ini").size(), 4096u);
    EXPECT_FALSE(back.Read(GameRoot() + "missing.ini"));
    EXPECT_TRUE(back.mSections.empty());
    EXPECT_FALSE(ini.Write(GameRoot() + "no folder\\x.ini", nullptr));
}

} // namespace
