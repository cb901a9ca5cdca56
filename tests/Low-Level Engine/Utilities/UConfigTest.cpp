#include "UConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "PlatConfig.h"

namespace {

// Points the configuration store at a file in a fresh temporary folder before its first use. When
// something in this process already opened another store, the tests skip rather than write there.
class UConfigTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/uconfig-XXXXXX";
        const char* const folder = mkdtemp(pattern);
        ASSERT_NE(folder, nullptr);
        sFolder = folder;
        sPath = sFolder + "/config.ini";
        setenv("VH_CONFIG", sPath.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        unlink(sPath.c_str());
        unlink((sPath + ".tmp").c_str());
        rmdir(sFolder.c_str());
    }
    void SetUp() override
    {
        char path[4096];
        if (PlatConfigGetPath(path, sizeof path) == 0 || sPath != path) {
            GTEST_SKIP() << "the configuration store was opened elsewhere first";
        }
    }

    static inline std::string sFolder;
    static inline std::string sPath;
};

} // namespace

TEST_F(UConfigTest, IntegersRoundTripAndSignExtend)
{
    EXPECT_EQ(UConfig::SetValue("Game", "Speed", 7L), keseOK);
    long value = 0;
    EXPECT_EQ(UConfig::GetValue("game", "SPEED", value), keseOK);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(UConfig::SetValue("Game", "Low", 0x1FFFFFFFFL),
              keseOK); // only the low 32 bits are kept
    EXPECT_EQ(UConfig::GetValue("Game", "Low", value), keseOK);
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
