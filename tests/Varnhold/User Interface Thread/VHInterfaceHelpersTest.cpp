// The interface helpers: text references, the screenshot F9 takes by screen and modifiers, and
// the scenario test of a file name.
#include "VHInterfaceHelpers.h"

#include <gtest/gtest.h>

namespace {

// Runs three free functions over tables of inputs, with no form, manager or fixture behind them.
// The parser reports through both its result and an output number, the screenshot choice returns a
// small record, and the scenario test gives a plain yes or no.
TEST(VHInterfaceHelpersTest, OnlyANumberTheSeparatorAndAWordAreATextReference)
{
    struct Case
    {
        const char* mText;
        bool mReference;
        uint64_t mID;
    };
    const Case cases[] = {
        {"17::Attack", true, 17}, {"31842::Please wait", true, 31842},
        {"17", false, 0},         {"::Attack", false, 0},
        {"17::a::b", false, 0},   {"a17::Attack", false, 0},
        {"17:Attack", false, 0},  {"", false, 0},
    };
    for (const Case& c : cases) {
        // The 99 is a marker: a refused text must leave the caller's number untouched, so a 0
        // written on failure would be caught.
        uint64_t id = 99;
        EXPECT_EQ(VHGetLanguageStringReference(UWideString(c.mText), id), c.mReference) << c.mText;
        EXPECT_EQ(id, c.mReference ? c.mID : 99u) << c.mText;
        UWideString translated;
        // With a null last argument even a well-formed reference such as 17::Attack comes back as
        // its whole text, number and separator included.
        VHTranslateString(UWideString(c.mText), translated, nullptr);
        EXPECT_STREQ(translated.GetText(), c.mText);
    }
}

TEST(VHInterfaceHelpersTest, FNineTakesTheScreenshotOfItsModifiers)
{
    struct Case
    {
        bool mGameScreen;
        unsigned long mModifiers;
        long mSize;
        bool mWithInterface;
    };
    // On the game screen just the single values 4, 2 and 1 leave the interface out. Combinations
    // such as 6 or 7, and no modifier, fall back to size -1 with the interface, as does every case
    // away from the game screen.
    const Case cases[] = {
        {true, 4, 4096, false}, {true, 2, 1024, false}, {true, 1, -1, false},
        {true, 6, -1, true},    {true, 0, -1, true},    {true, 7, -1, true},
        {false, 4, -1, true},   {false, 2, -1, true},   {false, 0, -1, true},
    };
    for (const Case& c : cases) {
        const VHScreenshotKind kind = VHChooseF9Screenshot(c.mGameScreen, c.mModifiers);
        EXPECT_EQ(kind.mSize, c.mSize) << c.mGameScreen << " " << c.mModifiers;
        EXPECT_EQ(kind.mWithInterface, c.mWithInterface) << c.mGameScreen << " " << c.mModifiers;
        EXPECT_FALSE(kind.mPostGame);
    }
}

TEST(VHInterfaceHelpersTest, AScenarioIsAFileEndingWithItsExtensionInAnyCase)
{
    struct Case
    {
        const char* mName;
        bool mScenario;
    };
    // Only the end of the name counts, and the dot belongs to it: "scn" fails while ".scn" alone
    // passes.
    const Case cases[] = {
        {"Scenarios\\Bay.scn", true},
        {"BAY.SCN", true},
        {"bay.Scn", true},
        {"a.scn.vhs", false},
        {"scn", false},
        {"Saved Games\\game.vhs", false},
        {".scn", true},
        {"", false},
        {"bay.scnx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHIsScenarioFileName(c.mName), c.mScenario) << c.mName;
    EXPECT_FALSE(VHIsScenarioFileName(nullptr));
}

} // namespace
