/*
 * Writes values under a section and a key through UConfig's static calls, reads them back, and
 * checks the result code together with the out value. The fixture's store lives as long as the
 * suite and isn't emptied between tests. A key that one test expects to be missing must therefore
 * not be written by another.
 */
#include "UConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "UConfigTestStore.h"

namespace {

// Each test suite gets a store of its own in a temporary folder.
class UConfigTest : public UConfigTestStore
{};

} // namespace

TEST_F(UConfigTest, IntegersRoundTripAndSignExtend)
{
    EXPECT_EQ(UConfig::SetValue("Game", "Speed", 7L), keseOK);
    long value = 0;
    // Section and key are found whatever their case.
    EXPECT_EQ(UConfig::GetValue("game", "SPEED", value), keseOK);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(UConfig::SetValue("Game", "Low", 0x1FFFFFFFFL),
              keseOK); // only the low 32 bits are kept
    EXPECT_EQ(UConfig::GetValue("Game", "Low", value), keseOK);
    // The kept bits are 0xFFFFFFFF, which read back as a signed 32-bit number and widened to long
    // give -1.
    EXPECT_EQ(value, -1);
}

TEST_F(UConfigTest, MissingOrWrongValuesLeaveTheOutValue)
{
    long value = 42;
    EXPECT_EQ(UConfig::GetValue("Game", "Nothing", value), keseNotFound);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(UConfig::SetValue("Game", "Name", UWideString("not a number")), keseOK);
    EXPECT_EQ(UConfig::GetValue("Game", "Name", value), keseNotFound);
    EXPECT_EQ(value, 42);
    UWideString text("kept");
    EXPECT_EQ(UConfig::GetValue("Game", "Nothing", text), keseNotFound);
    EXPECT_STREQ(text.GetText(), "kept");
}

TEST_F(UConfigTest, TextsUpTo1023BytesAreReturned)
{
    const std::string longest(1023, 'a');
    const std::string tooLong(1024, 'b');
    EXPECT_EQ(UConfig::SetValue("Texts", "Longest", UWideString(longest.c_str())), keseOK);
    // Storing an overlong text succeeds; only reading it back reports it as not found, and the out
    // text keeps its old content.
    EXPECT_EQ(UConfig::SetValue("Texts", "TooLong", UWideString(tooLong.c_str())), keseOK);
    UWideString text("kept");
    EXPECT_EQ(UConfig::GetValue("Texts", "Longest", text), keseOK);
    EXPECT_EQ(std::string(text.GetText()), longest);
    UWideString other("kept");
    EXPECT_EQ(UConfig::GetValue("Texts", "TooLong", other), keseNotFound);
    EXPECT_STREQ(other.GetText(), "kept");
}

TEST_F(UConfigTest, DeleteAnswersWhetherSomethingWentAway)
{
    EXPECT_EQ(UConfig::SetValue("Game", "Gone", 1L), keseOK);
    EXPECT_EQ(UConfig::DeleteValue("Game", "Gone"), keseOK);
    EXPECT_EQ(UConfig::DeleteValue("Game", "Gone"), keseNotFound);
    long value = 5;
    EXPECT_EQ(UConfig::GetValue("Game", "Gone", value), keseNotFound);
}
