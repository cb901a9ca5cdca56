/*
 * Runs the configuration store against a scratch folder and checks both what its calls return and
 * the exact text that lands on disk. The store keeps its contents and its path in memory for the
 * whole process, and the first call after an unload loads them from the environment of that
 * moment. The fixture therefore points VH_CONFIG at a scratch file and unloads before each test. A
 * test that wants another location changes the environment first, and unloads again if the store
 * has already been used.
 */
#include "PlatConfig.h"

#include "PlatConfigStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a match with non-empty text also
// proves that the file exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream closes when the function returns, so the text is in the file before the next store
// call looks at it.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Each test gets its own folder, a clean environment and an unloaded store.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vhconfigXXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        mFolder = pattern;
        // The old values are taken before VH_CONFIG is replaced below; afterwards TearDown could
        // no longer restore them.
        SaveEnvironment("VH_CONFIG");
        SaveEnvironment("VH_DATA_ROOT");
        SaveEnvironment("HOME");
        mPath = mFolder + "/config.ini";
        ::setenv("VH_CONFIG", mPath.c_str(), 1);
        // Without this, the first call would answer from the contents and path an earlier test
        // left in memory.
        PlatConfigInternal::Unload();
    }

    void TearDown() override
    {
        PlatConfigInternal::Unload();
        // The flag tells a variable that was unset from one that was set but empty, and the unset
        // one is removed again.
        for (const auto& [name, value] : mSaved) {
            if (value.first) {
                ::setenv(name.c_str(), value.second.c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        // The overload with an error code does not throw on a file system error, so a failed
        // cleanup cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    void SaveEnvironment(const char* name)
    {
        const char* const value = std::getenv(name);
        mSaved.push_back({name, {value != nullptr, value != nullptr ? value : ""}});
    }

    std::string StorePath()
    {
        char buffer[1024];
        const size_t length = PlatConfigGetPath(buffer, sizeof(buffer));
        return length != 0 ? std::string(buffer, length) : std::string();
    }

    std::string mFolder;
    std::string mPath;
    // Variable name, then whether it was set, then its value.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> mSaved;
};

} // namespace

TEST_F(ConfigTest, SavedFileHasTheExactLayoutAndReadsBackIgnoringCase)
{
    EXPECT_EQ(1, PlatConfigSetInt("Game", "Sound Channels", 32));
    EXPECT_EQ(1, PlatConfigSetInt("Game", "UI Scale Test", 1));
    EXPECT_EQ(1, PlatConfigSetInt("Mods", "Example", 1));
    // Sections and keys keep the order in which they were set; a blank line separates sections and
    // none follows the last.
    EXPECT_EQ("[Game]\nSound Channels = 32\nUI Scale Test = 1\n\n[Mods]\nExample = 1\n",
              ReadAll(mPath));

    // Makes the reads below parse the file instead of answering from memory.
    PlatConfigInternal::Unload();
    int32_t value = 0;
    EXPECT_EQ(1, PlatConfigGetInt("game", "SOUND CHANNELS", &value));
    EXPECT_EQ(32, value);
    char text[16];
    EXPECT_EQ(1, PlatConfigGetString("MODS", "example", text, sizeof(text)));
    EXPECT_STREQ("1", text);
}

TEST_F(ConfigTest, SavedFileIsReadableByTheOwnerOnlyAndLeavesNoTemporaryFile)
{
    // The file starts out readable by everyone, so the mode 0600 found later must come from the
    // save.
    WriteAll(mPath, "[Online]\nUser = me\n");
    ::chmod(mPath.c_str(), 0644);
    EXPECT_EQ(1, PlatConfigSetString("Online", "Password", "secret"));
    struct stat status = {};
    ASSERT_EQ(0, ::stat(mPath.c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777);
    EXPECT_FALSE(std::filesystem::exists(mPath + ".new"));
    EXPECT_EQ("[Online]\nUser = me\nPassword = secret\n", ReadAll(mPath));
}

TEST_F(ConfigTest, GetStringNeedsRoomForTheValueAndItsNul)
{
    WriteAll(mPath, "[S]\nKey = abc\n");
    // The filler shows that a refused call leaves the buffer alone. "abc" takes 4 bytes with its
    // NUL, so a size of 3 is refused and 4 is enough.
    char buffer[8] = "#######";
    EXPECT_EQ(0, PlatConfigGetString("S", "Key", buffer, 3));
    EXPECT_STREQ("#######", buffer);
    EXPECT_EQ(1, PlatConfigGetString("S", "Key", buffer, 4));
    EXPECT_STREQ("abc", buffer);
    EXPECT_EQ(0, PlatConfigGetString("S", "Missing", buffer, sizeof(buffer)));
    EXPECT_EQ(0, PlatConfigGetString(nullptr, "Key", buffer, sizeof(buffer)));
    EXPECT_EQ(0, PlatConfigGetString("S", nullptr, buffer, sizeof(buffer)));
    EXPECT_EQ(0, PlatConfigGetString("S", "Key", nullptr, sizeof(buffer)));
    EXPECT_EQ(0, PlatConfigGetString("S", "Key", buffer, 0));
}

TEST_F(ConfigTest, GetIntRejectsLongAndInvalidValues)
{
    WriteAll(mPath, "[S]\nHex = 0x10\nBad = 12abc\nLong = " + std::string(64, '1') +
                        "\nWrap = 4294967295\n");
    int32_t value = 7;
    EXPECT_EQ(1, PlatConfigGetInt("S", "Hex", &value));
    EXPECT_EQ(16, value);
    // 4294967295 is 2^32 - 1; its low 32 bits are all set, which reads back as -1.
    EXPECT_EQ(1, PlatConfigGetInt("S", "Wrap", &value));
    EXPECT_EQ(-1, value);
    // Set again so that the last check proves the three refused reads left the output untouched.
    value = 7;
    EXPECT_EQ(0, PlatConfigGetInt("S", "Bad", &value));
    EXPECT_EQ(0, PlatConfigGetInt("S", "Long", &value));
    EXPECT_EQ(0, PlatConfigGetInt("S", "Missing", &value));
    EXPECT_EQ(7, value);
}

TEST_F(ConfigTest, SettingAnEqualValueDoesNotRewriteTheFile)
{
    EXPECT_EQ(1, PlatConfigSetString("S", "Key", "v"));
    // This text marks the file: a save would replace it, so finding it intact proves that the
    // equal value, named in another case, caused none.
    WriteAll(mPath, "changed by someone else\n");
    EXPECT_EQ(1, PlatConfigSetString("s", "KEY", "v"));
    EXPECT_EQ("changed by someone else\n", ReadAll(mPath));
    // A null value is stored as an empty one. That differs from "v", so the store saves, and the
    // whole file is rewritten from memory.
    EXPECT_EQ(1, PlatConfigSetString("S", "Key", nullptr));
    EXPECT_EQ("[S]\nKey = \n", ReadAll(mPath));
}

TEST_F(ConfigTest, RefusedSettingsChangeNothing)
{
    // In the saved layout an = ends the key and a ] ends the section header, so names holding them
    // could not be read back.
    EXPECT_EQ(0, PlatConfigSetString("S", "a=b", "v"));
    EXPECT_EQ(0, PlatConfigSetString("S]", "Key", "v"));
    EXPECT_EQ(0, PlatConfigSetString("S", "", "v"));
    EXPECT_EQ(0, PlatConfigSetString(nullptr, "Key", "v"));
    EXPECT_EQ(0, PlatConfigSetString("S", nullptr, "v"));
    EXPECT_FALSE(std::filesystem::exists(mPath));
    char buffer[8];
    EXPECT_EQ(0, PlatConfigGetString("S", "a=b", buffer, sizeof(buffer)));
}

TEST_F(ConfigTest, DeleteRemovesKeysAndSections)
{
    WriteAll(mPath, "[A]\nx = 1\n[B]\ny = 2\n");
    EXPECT_EQ(0, PlatConfigDelete("A", "missing"));
    EXPECT_EQ(0, PlatConfigDelete("Missing", nullptr));
    EXPECT_EQ(1, PlatConfigDelete("a", "X"));
    // Removing the last key leaves its section header behind; a null key, as below, removes the
    // section as a whole.
    EXPECT_EQ("[A]\n\n[B]\ny = 2\n", ReadAll(mPath));
    EXPECT_EQ(1, PlatConfigDelete("b", nullptr));
    EXPECT_EQ("[A]\n", ReadAll(mPath));
    EXPECT_EQ(0, PlatConfigDelete(nullptr, nullptr));
}

TEST_F(ConfigTest, FailedSaveKeepsTheChangeInMemory)
{
    // The parent folder does not exist and the store does not create it for a VH_CONFIG path, so
    // the save fails. The 0 reports that failure, while the value stays readable.
    const std::string missing = mFolder + "/missing/config.ini";
    ::setenv("VH_CONFIG", missing.c_str(), 1);
    PlatConfigInternal::Unload();
    EXPECT_EQ(0, PlatConfigSetString("S", "Key", "v"));
    char buffer[8];
    EXPECT_EQ(1, PlatConfigGetString("S", "Key", buffer, sizeof(buffer)));
    EXPECT_STREQ("v", buffer);
    EXPECT_EQ(missing, StorePath());
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/missing"));
}

TEST_F(ConfigTest, TheFileIsReadOnlyOnce)
{
    WriteAll(mPath, "[S]\nKey = first\n");
    char buffer[16];
    EXPECT_EQ(1, PlatConfigGetString("S", "Key", buffer, sizeof(buffer)));
    WriteAll(mPath, "[S]\nKey = second\n");
    EXPECT_EQ(1, PlatConfigGetString("S", "Key", buffer, sizeof(buffer)));
    EXPECT_STREQ("first", buffer);
}

TEST_F(ConfigTest, GetPathNeedsRoomForThePathAndItsNul)
{
    char buffer[1024];
    EXPECT_EQ(0, PlatConfigGetPath(nullptr, 0));
    EXPECT_EQ(mPath.size(), PlatConfigGetPath(buffer, sizeof(buffer)));
    EXPECT_EQ(mPath, buffer);
    // The returned length excludes the NUL, so a buffer of exactly that length is one byte short.
    EXPECT_EQ(0u, PlatConfigGetPath(buffer, mPath.size()));
    EXPECT_EQ(mPath.size(), PlatConfigGetPath(buffer, mPath.size() + 1));
}

TEST_F(ConfigTest, ConcurrentChangesAllReachTheFile)
{
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([thread] {
            for (int index = 0; index < 20; ++index) {
                const std::string key =
                    "Key " + std::to_string(thread) + "-" + std::to_string(index);
                PlatConfigSetInt("Threads", key.c_str(), index);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The 80 values must now come from the file, so a change lost between two threads' saves would
    // show up as a missing key.
    PlatConfigInternal::Unload();
    for (int thread = 0; thread < 4; ++thread) {
        for (int index = 0; index < 20; ++index) {
            const std::string key = "key " + std::to_string(thread) + "-" + std::to_string(index);
            // No thread stores -1, so a failed read cannot pass for a stored index.
            int32_t value = -1;
            EXPECT_EQ(1, PlatConfigGetInt("threads", key.c_str(), &value)) << key;
            EXPECT_EQ(index, value);
        }
    }
}

TEST_F(ConfigTest, WithoutVHConfigTheDataRootFileComesFirst)
{
    ::unsetenv("VH_CONFIG");
    const std::string dataRoot = mFolder + "/root";
    const std::string home = mFolder + "/home";
    const std::string userFolder = home + "/Library/Application Support/Varnhold Quillon";
    std::filesystem::create_directories(dataRoot);
    std::filesystem::create_directories(userFolder);
    ::setenv("VH_DATA_ROOT", dataRoot.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    // Both folders exist but only this one holds a file, so the store passes over the data root
    // until a file appears there.
    WriteAll(userFolder + "/config.ini", "[S]\nFrom = user\n");

    char buffer[16];
    EXPECT_EQ(1, PlatConfigGetString("S", "From", buffer, sizeof(buffer)));
    EXPECT_STREQ("user", buffer);
    EXPECT_EQ(userFolder + "/config.ini", StorePath());

    WriteAll(dataRoot + "/config.ini", "[S]\nFrom = root\n");
    PlatConfigInternal::Unload();
    EXPECT_EQ(1, PlatConfigGetString("S", "From", buffer, sizeof(buffer)));
    EXPECT_STREQ("root", buffer);
    EXPECT_EQ(dataRoot + "/config.ini", StorePath());
}

TEST_F(ConfigTest, WithoutAnyFileANewOneIsMadeInTheDataRoot)
{
    ::unsetenv("VH_CONFIG");
    const std::string dataRoot = mFolder + "/root";
    std::filesystem::create_directories(dataRoot);
    ::setenv("VH_DATA_ROOT", dataRoot.c_str(), 1);
    ::setenv("HOME", (mFolder + "/home").c_str(), 1);
    // Neither folder holds a file, and the first save creates one in the data root.
    EXPECT_EQ(1, PlatConfigSetInt("S", "Key", 5));
    EXPECT_EQ(dataRoot + "/config.ini", StorePath());
    EXPECT_EQ("[S]\nKey = 5\n", ReadAll(dataRoot + "/config.ini"));
}

TEST_F(ConfigTest, AFailedSaveMovesTheStoreToTheUserFolder)
{
    ::unsetenv("VH_CONFIG");
    const std::string home = mFolder + "/home";
    ::setenv("VH_DATA_ROOT", (mFolder + "/no such root").c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    // The data root does not exist, so saving there fails; the store then creates the user folder
    // with its missing parents, saves there and reports success.
    EXPECT_EQ(1, PlatConfigSetInt("S", "Key", 5));
    const std::string userFolder = home + "/Library/Application Support/Varnhold Quillon";
    EXPECT_EQ(userFolder + "/config.ini", StorePath());
    EXPECT_EQ("[S]\nKey = 5\n", ReadAll(userFolder + "/config.ini"));
    struct stat status = {};
    ASSERT_EQ(0, ::stat(userFolder.c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777);
    // The move lasts: a later change is saved in the user folder too.
    EXPECT_EQ(1, PlatConfigSetInt("S", "Key", 6));
    EXPECT_EQ("[S]\nKey = 6\n", ReadAll(userFolder + "/config.ini"));
}

TEST_F(ConfigTest, WithoutHomeAFailedSaveFails)
{
    ::unsetenv("VH_CONFIG");
    ::unsetenv("HOME");
    ::setenv("VH_DATA_ROOT", (mFolder + "/no such root").c_str(), 1);
    // With HOME unset there is no user folder to move to, so the failure reaches the caller.
    EXPECT_EQ(0, PlatConfigSetInt("S", "Key", 5));
}
