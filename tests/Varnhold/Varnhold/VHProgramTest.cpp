// The game program as its launcher sees it, started as a child process on the synthetic data root
// with the window system's offscreen driver: it brings the game up, announces its loop on
// standard output, and ends with 0 and a written config.ini when asked to end (SIGTERM); a second
// copy exits with 0 at once and says nothing; the saved-game update run ends before the loop.
// Every wait is on the child (its output or its end), never on the clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VHDataRootLanguage.h"
#include "VHDbDataRoot.h"
#include "VHUserInterface.h"
#include "VHTestProgramPath.h"

extern char** environ;

namespace {

struct Child
{
    pid_t mPid = -1;
    int mOutput = -1; // the read end of the child's standard output and standard error
};

class VHProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot.WriteUnitClassTables();
        mRoot.WriteCivilizationTables();
        mEnvironment = {"VH_DATA_ROOT=" + mRoot.mNative,
                        // config.ini, the single-instance lock and any user folder stay inside.
                        "HOME=" + mRoot.mNative, "TMPDIR=" + mRoot.mNative,
                        "SDL_VIDEO_DRIVER=offscreen",
                        // The window libraries keep allocations to the end of the process.
                        "ASAN_OPTIONS=detect_leaks=0"};
    }

    Child Start(const std::vector<std::string>& arguments) const
    {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> argumentTexts = {VH_PROGRAM_PATH};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> environmentTexts = mEnvironment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const std::string& own : mEnvironment)
                replaced = replaced ||
                           text.substr(0, own.find('=') + 1) == own.substr(0, own.find('=') + 1);
            if (!replaced && text.rfind("VH_CONFIG=", 0) != 0)
                environmentTexts.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& text : environmentTexts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        Child child;
        EXPECT_EQ(::posix_spawn(&child.mPid, VH_PROGRAM_PATH, &actions, nullptr, argv.data(),
                                envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        child.mOutput = pipeEnds[0];
        return child;
    }

    // Reads the child's output until the line appears (true) or the output ends (false).
    static bool WaitForLine(const Child& child, const std::string& line, std::string& output)
    {
        char buffer[512];
        for (;;) {
            if (output.find(line + "\n") != std::string::npos)
                return true;
            const ssize_t count = ::read(child.mOutput, buffer, sizeof buffer);
            if (count <= 0)
                return false;
            output.append(buffer, static_cast<size_t>(count));
        }
    }

    // Everything the child still writes, then its exit status (-1 when it did not exit).
    static int Finish(Child& child, std::string& output)
    {
        char buffer[512];
        ssize_t count = 0;
        while ((count = ::read(child.mOutput, buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(count));
        ::close(child.mOutput);
        int status = 0;
        EXPECT_EQ(::waitpid(child.mPid, &status, 0), child.mPid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    VHDbDataRoot::DataRoot mRoot;
    std::vector<std::string> mEnvironment;
};

TEST_F(VHProgramTest, ReachesTheLoopAndEndsOnSigtermWithConfigWritten)
{
    Child child = Start({});
    std::string output;
    ASSERT_TRUE(WaitForLine(child, kVHUserInterfaceReadyLine, output)) << output;
    ASSERT_EQ(::kill(child.mPid, SIGTERM), 0);
    EXPECT_EQ(Finish(child, output), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(mRoot.mNative + "/config.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(mRoot.mNative + "/data/Saved Games") ||
                std::filesystem::is_directory(mRoot.mNative + "/Data/Saved Games"));
}

TEST_F(VHProgramTest, TheGraphicsSettingsSwitchTheDisplaysSceneEffectsAtStart)
{
    // Fire light off in the settings, the other effects on. Every graphics option is set, so an
    // adapter that draws in software (lavapipe here) changes none of them to its cheapest value.
    {
        std::ofstream config(mRoot.mNative + "/config.ini");
        config << "[Graphics]\nFire Light = 0\nShadow Quality = 2\nAmbient Occlusion = 1\n"
                  "Anti Aliasing = 1\nPixel Lighting = 1\n[Game]\nDisplay Clouds = 1\n"
                  "Trilinear Filter = 1\n";
    }
    mEnvironment.push_back("VH_GX_LOG=1");
    Child child = Start({});
    std::string output;
    ASSERT_TRUE(WaitForLine(child, kVHUserInterfaceReadyLine, output)) << output;
    ASSERT_EQ(::kill(child.mPid, SIGTERM), 0);
    EXPECT_EQ(Finish(child, output), 0) << output;
    for (const char* line : {"GX: effect 1 is 1\n", "GX: effect 2 is 1\n", "GX: effect 3 is 1\n",
                             "GX: effect 7 is 1\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
    EXPECT_EQ(output.find("GX: effect 5 is"), std::string::npos) << "fire light stays off";
    if (output.find("graphics: the adapter draws in software") != std::string::npos) {
        EXPECT_NE(output.find("config.ini sets every graphics option, none changed"),
                  std::string::npos)
            << output;
    }
    std::ifstream config(mRoot.mNative + "/config.ini");
    const std::string text((std::istreambuf_iterator<char>(config)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ambient Occlusion = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Fire Light = 0"), std::string::npos) << text;
}

TEST_F(VHProgramTest, ASecondInstanceExitsWith0AndSaysNothing)
{
    Child first = Start({});
    std::string firstOutput;
    ASSERT_TRUE(WaitForLine(first, kVHUserInterfaceReadyLine, firstOutput)) << firstOutput;
    Child second = Start({});
    std::string secondOutput;
    EXPECT_EQ(Finish(second, secondOutput), 0);
    EXPECT_EQ(secondOutput, "");
    ASSERT_EQ(::kill(first.mPid, SIGTERM), 0);
    EXPECT_EQ(Finish(first, firstOutput), 0) << firstOutput;
}

TEST_F(VHProgramTest, TheSavedGameUpdateRunEndsBeforeTheLoopWith0)
{
    Child child = Start({"-update_saved_games"});
    std::string output;
    EXPECT_EQ(Finish(child, output), 0) << output;
    EXPECT_EQ(output.find(kVHUserInterfaceReadyLine), std::string::npos) << output;
    // The run wrote its whole log in the start-up folder before the program ended.
    std::ifstream log(mRoot.mNative + "/saved game conversion.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("Saved game conversion started on ", 0), 0u) << text;
    EXPECT_NE(text.find("Conversion completed!\n"), std::string::npos) << text;
}

} // namespace

TEST_F(VHProgramTest, TakesTheLanguageFileAndTheFontsOfTheDataRootAtStart)
{
    VHDataRootLanguage::WriteLanguageFiles(mRoot, {"0410.txt"});
    std::string error;
    ASSERT_TRUE(VHDataRootLanguage::WriteFonts(mRoot, error)) << error;
    Child child = Start({});
    std::string output;
    ASSERT_TRUE(WaitForLine(child, kVHUserInterfaceReadyLine, output)) << output;
    ASSERT_EQ(::kill(child.mPid, SIGTERM), 0);
    EXPECT_EQ(Finish(child, output), 0) << output;
    EXPECT_NE(output.find("The language is 1040 (code page 1252) from "), std::string::npos)
        << output;
    EXPECT_NE(output.find("Language\\0410.txt.\n"), std::string::npos) << output;
    const std::string fonts = std::string("Fonts\\");
    EXPECT_NE(output.find(fonts + VHDataRootLanguage::kBoldFace +
                          " is registered as a fallback face (bold).\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(fonts + VHDataRootLanguage::kRegularFace +
                          " is registered as a fallback face.\n"),
              std::string::npos)
        << output;
}
