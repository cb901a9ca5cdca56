// The program's start-up in a test's process: main's steps from the error system to phase 2 on a
// synthetic data root of the fixture's own, with the program's world, configuration file and
// single-instance folder inside it, the window system on its offscreen driver and no WebGPU
// library, so that the headless display is bound.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GERasterizer.h"
#include "PlatConfigStore.h"
#include "PlatWindow.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHDbDataRoot.h"
#include "VHMusicManager.h"
#include "VHPreferences.h"
#include "VHStartup.h"
#include "VHWorld.h"
#include "VHWorldTestSupport.h"

namespace VHStartupTestSupport {

struct ThreadSeen
{
    std::string mName;
    long mPriority;
    bool operator==(const ThreadSeen&) const = default;
};

// Runs main's steps from the error system to phase 2 on a data root of its own, with the
// program's world, configuration file and single-instance folder inside it.
class VHStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        // Without the WebGPU library the display plug-in finds no display: the headless kit.
        ::setenv("VH_WGPU_LIBRARY", "/nonexistent/libwebgpu_wrapper.so", 1);
        ASSERT_EQ(PlatWindowSystemStart(), 1) << PlatWindowLastError();
        mRoot.WriteUnitClassTables();
        mRoot.WriteCivilizationTables();
        mConfig = mRoot.mNative + "/config.ini";
        ::setenv("VH_CONFIG", mConfig.c_str(), 1);
        // The temporary folder is the root's while the test runs; the one before comes back after
        // it, so later tests of the same process do not name a deleted folder.
        const char* const temporary = ::getenv("TMPDIR");
        mHadTemporary = temporary != nullptr;
        mTemporary = temporary != nullptr ? temporary : "";
        ::setenv("TMPDIR", mRoot.mNative.c_str(), 1);
        PlatConfigInternal::Unload();
        gWorld = &mWorld.mWorld;
    }

    void TearDown() override
    {
        if (!mShutDown)
            UShutdown(true, false);
        VHReleaseDataPaths();
        gRasterizer = nullptr;
        gWorld = nullptr;
        PlatConfigInternal::Unload();
        ::unsetenv("VH_CONFIG");
        ::unsetenv("VH_WGPU_LIBRARY");
        if (mHadTemporary)
            ::setenv("TMPDIR", mTemporary.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        PlatWindowSystemStop();
    }

    void StartUp()
    {
        ASSERT_EQ(ESInitialize(nullptr), keseOK);
        ASSERT_EQ(FSInitialize(UString(mRoot.mGame.c_str())), keseOK);
        FSFileSpec logFolder;
        ESBeginRecording(logFolder);
        gResource = new UResourceFile(nullptr);
        VHInitializeDefaultSettings();
        ASSERT_EQ(gGamePreferences.Load(), keseOK);
        sGameWidth = gGamePreferences.mSettings.mWindowWidth;
        sGameHeight = gGamePreferences.mSettings.mWindowHeight;
        VHShowSinglePlayerScreen();
        VHLoadNetworkSettings();
        ASSERT_EQ(VHInitializePart1(), 1);
        VHInitializePart2();
    }

    std::vector<ThreadSeen> EngineThreads() const
    {
        std::vector<ThreadSeen> seen;
        for (TSThread* const thread : TSScheduler::GetThreads()) {
            const std::string name = thread->GetName().GetText();
            if (name == VHMusicManager::sThreadName.GetText() || name == "MousePtr" ||
                name == "Graphics" || name == "DataPreLd" || name == "Physics")
                seen.push_back({name, thread->GetPriority()});
        }
        return seen;
    }

    std::string ConfigText() const
    {
        std::ifstream in(mConfig);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    VHDbDataRoot::DataRoot mRoot;
    VHWorldTest::GameWorld mWorld{2};
    std::string mConfig;
    bool mShutDown = false;
    bool mHadTemporary = false;
    std::string mTemporary;
};

} // namespace VHStartupTestSupport
