#include "ToolsAuthSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "PlatConfigStore.h"
#include "QORAPICore.h"
#include "QORCommon/QORTestFolder.h"
#include "RegKey.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A configuration file and a library file folder of the test's own.
class ToolsAuthSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("VH_CONFIG", mFolder.Native("config.ini").c_str(), 1);
        PlatConfigInternal::Unload();
        mCore.SetDoSocketAndTimerThreads(false);
        mCore.SetDefaultFileDirectory(mFolder.Game(""));
        mCore.Startup();
    }
    void TearDown() override
    {
        PlatConfigInternal::Unload();
        ::unsetenv("VH_CONFIG");
    }
    std::string PasswordFile() const { return mFolder.Native(kToolsPasswordFile); }

    TestFolder mFolder;
    QORAPICoreEx mCore;
};

TEST_F(ToolsAuthSettingsTest, NothingStoredReadsAsEmptyWithTheDefaultPort)
{
    std::string address = "a", user = "u", community = "c", password = "keep";
    unsigned short port = 1;
    EXPECT_FALSE(ReadAuthSettings(address, port, user, community, password));
    EXPECT_EQ(address, "");
    EXPECT_EQ(port, 15200);
    EXPECT_EQ(user, "");
    EXPECT_EQ(community, "");
    EXPECT_EQ(password, "keep");
    // A port that is not a number reads as 0.
    RegKey(1, KEY_TOOLS_AUTH).SetValue(VALUE_AUTHSERVERPORT, "abc");
    EXPECT_FALSE(ReadAuthSettings(address, port, user, community, password));
    EXPECT_EQ(port, 0);
}

TEST_F(ToolsAuthSettingsTest, AWrittenPasswordReadsBackAndNeverReachesTheConfigurationFile)
{
    for (const std::string secret : {"p", "8bytes!!", "a longer pass phrase, 9 > 8"}) {
        SCOPED_TRACE(secret);
        ASSERT_TRUE(WriteAuthSettings("127.0.0.1", 15201, "tool", "Varnhold", secret));
        std::string address, user, community, password;
        unsigned short port = 0;
        ASSERT_TRUE(ReadAuthSettings(address, port, user, community, password));
        EXPECT_EQ(address, "127.0.0.1");
        EXPECT_EQ(port, 15201);
        EXPECT_EQ(user, "tool");
        EXPECT_EQ(community, "Varnhold");
        EXPECT_EQ(password, secret);
        std::string shortUser, shortCommunity, shortPassword;
        ASSERT_TRUE(ReadAuthSettings(shortUser, shortCommunity, shortPassword));
        EXPECT_EQ(shortPassword, secret);
        // Only the user may read the enciphered file; the shared file holds no password.
        struct stat info = {};
        ASSERT_EQ(::stat(PasswordFile().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadText(PasswordFile()).find(secret), std::string::npos);
        const std::string config = ReadText(mFolder.Native("config.ini"));
        EXPECT_NE(config.find("tool"), std::string::npos);
        EXPECT_EQ(config.find(secret), std::string::npos);
        EXPECT_EQ(config.find("Password ="), std::string::npos);
        EXPECT_EQ(config.find("Password="), std::string::npos);
    }
}

TEST_F(ToolsAuthSettingsTest, AnEmptyPasswordKeepsTheUsersOwnAndForgetsAnotherUsers)
{
    ASSERT_TRUE(WriteAuthSettings("tool", "Varnhold", "secret"));
    // The same user without a password: the stored one stays.
    EXPECT_FALSE(WriteAuthSettings("tool", "Other", ""));
    std::string user, community, password;
    EXPECT_TRUE(ReadAuthSettings(user, community, password));
    EXPECT_EQ(community, "Other");
    EXPECT_EQ(password, "secret");
    // Another user: the old user's password is gone.
    EXPECT_FALSE(WriteAuthSettings("newcomer", "Varnhold", ""));
    password = "unchanged";
    EXPECT_FALSE(ReadAuthSettings(user, community, password));
    EXPECT_EQ(user, "newcomer");
    EXPECT_EQ(password, "unchanged");
}

TEST_F(ToolsAuthSettingsTest, AnotherKeyOrADamagedFileNeverGivesThePassword)
{
    ASSERT_TRUE(WriteAuthSettings("tool", "Varnhold", "secret"));
    std::string user, community, password;
    // A password value an older build left in the shared file goes on the next write.
    RegKey(1, KEY_TOOLS_AUTH).SetValue(VALUE_PASSWORD, "00112233", 4);
    ASSERT_TRUE(WriteAuthSettings("tool", "Varnhold", "secret"));
    ConstSmartPtr<ByteBuffer> left;
    EXPECT_EQ(RegKey(1, KEY_TOOLS_AUTH).QueryBinary(VALUE_PASSWORD, left), RegKey::kRegMissing);
    // Another key deciphers to other bytes, or to nothing.
    RegKey(1, KEY_TOOLS_AUTH).SetValue(VALUE_PASSWORDKEY, "87654321", 8);
    password = "unchanged";
    if (ReadAuthSettings(user, community, password)) {
        EXPECT_NE(password, "secret");
    } else {
        EXPECT_EQ(password, "unchanged");
    }
    // A file that is not whole cipher blocks reads as no password.
    std::ofstream(PasswordFile(), std::ios::binary | std::ios::trunc) << "12345";
    password = "unchanged";
    EXPECT_FALSE(ReadAuthSettings(user, community, password));
    EXPECT_EQ(password, "unchanged");
}

} // namespace
