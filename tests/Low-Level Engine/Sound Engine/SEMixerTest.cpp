// Binding the sound plug-ins into engine mixers and switching the active one.
#include "PIMPlugins.h"
#include "SETestSound.h"

namespace {

class SEMixerTest : public SETestSound
{};

TEST_F(SEMixerTest, TheMixerPlugInBindsEveryEntryAndBecomesTheActiveConductor)
{
    ASSERT_EQ(SEMixer::sMixers.size(), 1u);
    SEMixer* mixer = nullptr;
    // The fixture has one mixer, so index 1 is the first invalid one, and the pointer passed in
    // stays null.
    EXPECT_EQ(SEMixer::GetMixer(1, mixer), keseOutOfRange);
    EXPECT_EQ(mixer, nullptr);
    EXPECT_EQ(SEMixer::sActiveMixer, mMixer);
    // The cast to void* matters: compared as typed pointers, the mixer would be converted to its
    // base first and the two would match at any offset.
    EXPECT_EQ(static_cast<SEConductor*>(mMixer), static_cast<void*>(mMixer))
        << "the conductor is the mixer's first part";
    EXPECT_NE(mMixer->mSetMovieSource, nullptr);
    EXPECT_NE(mMixer->mGetOutputRate, nullptr);
    EXPECT_EQ(mMixer->mGetOutputRate(), kSETestRate);
    EXPECT_EQ(mMixer->GetMaximumChannelCount(), 32u);
    mMixer->SetLatency(200);
    EXPECT_EQ(mMixer->GetLatency(), 200u);
}

TEST_F(SEMixerTest, UsingNoMixerSwitchesTheActiveOneOffAndDestroyingItLeavesNone)
{
    // Switched on first, so that UseMixer(nullptr) has a running conductor to switch off.
    mMixer->SetConductorState(1);
    ASSERT_EQ(SEMixer::UseMixer(nullptr), keseOK);
    EXPECT_EQ(SEMixer::sActiveMixer, nullptr);
    EXPECT_EQ(mMixer->GetConductorState(), 0u);
    EXPECT_EQ(mMixer->mGetOutputRate(), kSETestRate) << "the held rate stays for the tests";
    EXPECT_EQ(mMixer->mGetMaximumChannelCount(), 0u);
    ASSERT_EQ(SEMixer::UseMixer(mMixer), keseOK);
    EXPECT_EQ(SEMixer::sActiveMixer, mMixer);
    // The destructor takes the mixer out of both statics. The fixture's pointer dangles after
    // this, so it is cleared.
    delete mMixer;
    mMixer = nullptr;
    EXPECT_EQ(SEMixer::sActiveMixer, nullptr);
    EXPECT_TRUE(SEMixer::sMixers.empty());
}

bool NotValid()
{
    return false;
}

const UString& InvalidName()
{
    static const UString name("Broken Mixer");
    return name;
}

unsigned long MixerType()
{
    return kPIMTypeMixer;
}

// Name and function pairs, closed by a null pair that marks the end.
const PIMEntry sInvalidEntries[] = {
    PIM_ENTRY("PIMGetName", InvalidName),
    PIM_ENTRY("PIMGetType", MixerType),
    PIM_ENTRY("PIMIsValid", NotValid),
    {nullptr, nullptr},
};
const PIMPlugin sInvalid = {"Broken Mixer", sInvalidEntries};

TEST_F(SEMixerTest, APlugInThatFailsItsValidityTestIsDroppedAndNoMixerGivesThree)
{
    // The fixture has already made its mixer. It has to go before the initialization below can
    // show that a broken plug-in yields none.
    SEShutdown(true);
    mMixer = nullptr;
    const PIMPlugin* replaced = nullptr;
    ASSERT_EQ(PIMModule::RegisterPlugin(&sInvalid, &replaced), keseOK);
    EXPECT_EQ(SEInitializeMixers(FSFileSpec(), nullptr), keseNotFound);
    EXPECT_TRUE(SEMixer::sMixers.empty());
    // Puts back the plug-in that the registration displaced, since the registry outlives this
    // test.
    PIMModule::RegisterPlugin(replaced);
}

} // namespace
