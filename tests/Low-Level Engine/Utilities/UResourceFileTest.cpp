/*
 * Checks the generated string table and its lookup by numeric ID. The first two tests examine the
 * raw tables for order, content and unique keys; the rest go through UResourceFile, whose
 * GetString asks the override function, if one is set, before it searches the table. The override
 * and the language are class statics, so the tests share them and the fixture resets both.
 */
#include "UResourceFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ESVerify.h"
#include "UResourceStrings.h"

namespace {

// Restores the class statics after each test.
class UResourceFileTest : public ::testing::Test
{
protected:
    // Runs even when an assertion has ended the test early, so an override can't leak into the
    // next test.
    void TearDown() override
    {
        UResourceFile::sStringOverride = nullptr;
        UResourceFile::sLanguage = 0;
    }
};

long gOverrideCalls = 0;

bool OverrideOneHundred(long id, UWideString& text)
{
    ++gOverrideCalls;
    // Returning false passes the request on to the table.
    if (id != 100) {
        return false;
    }
    text = "Echap";
    return true;
}

} // namespace

TEST_F(UResourceFileTest, TheGeneratedTableHasItsRowsInOrder)
{
    // Count and checksum of scripts/gen/resource_strings.txt as generated; update both when rows are added.
    EXPECT_EQ(gResourceStringCount, 1193u);
    std::uint32_t hash = 2166136261u;
    for (unsigned long i = 0; i < gResourceStringCount; ++i) {
        if (i > 0) {
            // Strictly rising IDs also rule out duplicates.
            ASSERT_LT(gResourceStrings[i - 1].mID, gResourceStrings[i].mID);
        }
        ASSERT_LE(std::strlen(gResourceStrings[i].mText), 449u);
        const std::uint16_t id = gResourceStrings[i].mID;
        // The ID is split by value, low byte first, so the checksum is the same on hosts of either
        // byte order.
        const unsigned char idBytes[2] = {static_cast<unsigned char>(id & 0xFF),
                                          static_cast<unsigned char>(id >> 8)};
        for (const unsigned char byte : idBytes) {
            hash = (hash ^ byte) * 16777619u;
        }
        // The end test comes after the hashing so that the terminating zero is included; it marks
        // where one text stops and the next row's ID begins.
        for (const char* c = gResourceStrings[i].mText;; ++c) {
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
            if (*c == '\0') {
                break;
            }
        }
    }
    EXPECT_EQ(hash, 0x82830625u);
    EXPECT_EQ(gResourceStringsLanguage, 1033);
}

TEST_F(UResourceFileTest, TheKeysAreSortedUniqueAndNameTextsOfTheTable)
{
    ASSERT_GT(gResourceStringKeyCount, 0u);
    for (unsigned long i = 0; i < gResourceStringKeyCount; ++i) {
        const UResourceStringKey& entry = gResourceStringKeys[i];
        if (i > 0) {
            // A strict comparison proves both the sorting and the uniqueness of the keys.
            EXPECT_LT(std::strcmp(gResourceStringKeys[i - 1].mKey, entry.mKey), 0) << entry.mKey;
        }
        // strspn counts the leading characters found in the set, so it equals the full length only
        // if no other character occurs.
        EXPECT_EQ(std::strspn(entry.mKey, "abcdefghijklmnopqrstuvwxyz0123456789_"),
                  std::strlen(entry.mKey))
            << entry.mKey;
        UResourceFile table;
        UWideString text;
        EXPECT_EQ(table.GetString(entry.mID, text), keseOK) << entry.mKey;
        // Sorting covers the keys but not their IDs, so each ID is compared with all the earlier
        // ones.
        for (unsigned long k = 0; k < i; ++k) {
            EXPECT_NE(gResourceStringKeys[k].mID, entry.mID) << "two keys of one text";
        }
    }
}

TEST_F(UResourceFileTest, FindsTextsByTheirIds)
{
    const UResourceFile table;
    struct Case
    {
        long id;
        const char* text;
    } const cases[] = {
        {0, "FONTS"}, // the first entry: the heading
        {1, "Arial"},
        {100, "Escape"},
        {30228, "OK"},
        {31814, "Player '%s' has been defeated!"},
        {10001, "Player name already exist in game.  \nPlease choose a unique name."},
        // the names of the civilization upgrades' levels 1 and 37 (29716 + level)
        {29717, "Attack"},
        {29753, "Placeholder10"},
        {65536 + 100, "Escape"}, // only the low 16 bits count
        {-65536 + 30228, "OK"},
        // the last entry
        {32817, "Unable to launch the update utility.  Please exit Varnhold and run \"Update "
                "Varnhold\" from the "
                "Start menu."},
    };
    for (const Case& c : cases) {
        UWideString text;
        EXPECT_EQ(table.GetString(c.id, text), keseOK) << c.id;
        EXPECT_STREQ(text.GetText(), c.text) << c.id;
    }
}

TEST_F(UResourceFileTest, AMissingIdFailsAndLeavesTheText)
{
    const UResourceFile table;
    // The last value has 7 in its low 16 bits, so it must fail just as 7 does.
    for (const long id : {7L, 56L, 99L, 221L, 65535L, 65536L * 3 + 7}) {
        UWideString text("kept");
        // Plants a different error code first, so the 1814 read below must have been set by the
        // failed lookup.
        ESRecordNativeError(5);
        EXPECT_EQ(table.GetString(id, text), keseFailed) << id;
        EXPECT_STREQ(text.GetText(), "kept");
        EXPECT_EQ(ESGetNativeError(), 1814u);
    }
}

TEST_F(UResourceFileTest, TheOverrideIsAskedFirst)
{
    const UResourceFile table;
    UResourceFile::sStringOverride = OverrideOneHundred;
    // The fixture doesn't reset this counter, so the test does so itself.
    gOverrideCalls = 0;
    UWideString text;
    EXPECT_EQ(table.GetString(100, text), keseOK);
    EXPECT_STREQ(text.GetText(), "Echap");
    EXPECT_EQ(table.GetString(101, text), keseOK); // refused by the override: from the table
    EXPECT_STREQ(text.GetText(), "1");
    EXPECT_EQ(gOverrideCalls, 2);
    UWideString missing("kept");
    // The override refuses 7 and the table lacks it, so the call fails as it would without an
    // override.
    EXPECT_EQ(table.GetString(7, missing), keseFailed);
    EXPECT_STREQ(missing.GetText(), "kept");
}

TEST_F(UResourceFileTest, LanguageComesFromTheLanguageModuleOrTheTable)
{
    // With sLanguage at 0 the table's own language is reported; a nonzero value takes precedence.
    EXPECT_EQ(UResourceFile().GetLanguage(), 1033);
    UResourceFile::sLanguage = 1031;
    EXPECT_EQ(UResourceFile().GetLanguage(), 1031);
}
