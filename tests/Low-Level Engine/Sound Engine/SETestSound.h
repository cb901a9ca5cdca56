// The sound engine's test fixture: the "Mixer" plug-in bound and active on its device, the device
// held so that only the test's pump mixes (at kSETestRate), the configuration in a fresh store,
// and the data root's generated sounds on a search path. The scavenger waits for ever, so that
// only the test runs its passes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "Mixer.h"
#include "MixerTestPump.h"
#include "PlatConfig.h"
#include "SEStartup.h"
#include "TSEvent.h"
#include "UConfigTestStore.h"
#include "VHDataRootSounds.h"
#include "VHDbDataRoot.h"

constexpr std::uint32_t kSETestRate = 44100;

class SETestSound : public UConfigTestStore
{
protected:
    void SetUp() override
    {
        UConfigTestStore::SetUp();
        if (IsSkipped())
            return;
        BeforeMixers();
        SESoundManager::sScavengerWait = ktsWaitForever;
        PIMModule::RegisterPlugin(&gPIMPluginMixer);
        ASSERT_EQ(SEInitializeMixers(FSFileSpec(), nullptr), keseOK);
        ASSERT_EQ(SEMixer::GetMixer(0, mMixer), keseOK);
        ASSERT_EQ(SEMixer::UseMixer(mMixer), keseOK);
        MixerTestHoldDevice(kSETestRate);
        VHDataRootSounds::WriteSounds(mRoot);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
    }
    void TearDown() override
    {
        delete mManager;
        mManager = nullptr;
        if (mPath != nullptr)
            mPath->Dereference();
        SEShutdown(true);
        MixerTestHoldDevice(0);
        SESoundManager::sScavengerWait = 1000;
    }
    // Set-up before the plug-in is bound (the configuration it reads).
    virtual void BeforeMixers() {}

    // A sound manager of the given channels (0: the mixer's) and 50 categories.
    SESoundManager& Manager(unsigned long channels = 0)
    {
        // A manager destroyed before took the mixer's channels with it.
        if (mMixer->mGetChannelCount() == 0)
            mMixer->mCreateChannels(mMixer->mGetMaximumChannelCount());
        if (mManager == nullptr)
            mManager = new SESoundManager(mPath, mMixer, 50, channels);
        return *mManager;
    }
    // Frames of mixed stereo output.
    std::vector<float> Pump(const std::uint64_t frames)
    {
        std::vector<float> out(2 * frames, 99.0f);
        MixerTestPump(out.data(), frames);
        return out;
    }

    VHDbDataRoot::DataRoot mRoot;
    SEMixer* mMixer = nullptr;
    FSPath* mPath = nullptr;
    SESoundManager* mManager = nullptr;
};
