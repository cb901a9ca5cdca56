// The sound step of phase 1: the sound engine with its mixer, whose first part is the music
// conductor, the music settings, and the sound manager with its channels and categories; and its
// shut-down.
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEWindow.h"
#include "SEStartup.h"
#include "UShutdown.h"
#include "VHPreferences.h"
#include "VHStartup.h"

namespace {

constexpr unsigned long kChannelGroups = 8;
constexpr unsigned long kSoundCategories = 50;
constexpr unsigned long kFullShareCategory = 49;
constexpr long kLeastChannels = 8;
constexpr unsigned long kMixerLatency = 200;

long InitializeSoundsBody()
{
    const VHGameSettings& settings = gGamePreferences.mSettings;
    FSFileSpec folder;
    folder.SetDirectory(gStartupDirectory);
    ESResult theResult = SEInitialize(folder, gGameWindow, false);
    ES_VERIFY(theResult == keseOK);
    // The sound step: the first mixer becomes the active one, and its conductor gConductor.
    SEMixer* mixer = nullptr;
    theResult = SEMixer::GetMixer(0, mixer);
    ES_VERIFY(theResult == keseOK);
    theResult = SEMixer::UseMixer(mixer);
    ES_VERIFY(theResult == keseOK);
    gConductor = mixer;
    theResult = gConductor->SetChannelGroupCount(kChannelGroups);
    ES_VERIFY(theResult == keseOK);
    if (settings.mMusicEnabled) {
        theResult = gConductor->SetConductorState(1);
        ES_VERIFY(theResult == keseOK || theResult == keseAlready);
    } else {
        theResult = gConductor->SetConductorState(0);
        ES_VERIFY(theResult == keseOK);
    }
    gConductor->SetReverb(settings.mReverbEnabled);
    gConductor->SetVolume(settings.mMusicVolume);
    gConductor->SetIntensity(0, false);
    const std::string musicFolder =
        std::string(gStartupVolume.GetText()) + gStartupDirectory.GetText() + "Data\\Music\\";
    theResult = gConductor->SetMusicFolder(musicFolder.c_str());
    ES_VERIFY(theResult == keseOK);

    // The sound manager on the active mixer, with its channels from the mixer's limit.
    gSoundManager = new SESoundManager(gDataPath, SEMixer::sActiveMixer, kSoundCategories, 0);
    gSoundManager->SetMaxChannels(static_cast<unsigned long>(VHSoundChannels(
        settings.mMaxSoundsShare,
        static_cast<unsigned long>(SEMixer::sActiveMixer->mGetMaximumChannelCount()))));
    gSoundManager->SetMasterVolume(settings.mSoundVolume);
    gSoundManager->SetCategoryPriority(kFullShareCategory, 0);
    gSoundManager->SetCategoryPercentage(kFullShareCategory, 1.0f);
    SECD::sWindow = gGameWindow != nullptr ? gGameWindow->GetNativeHandle() : nullptr;
    SEMixer::sActiveMixer->SetLatency(kMixerLatency);
    URegisterShutdown(VHDeleteSoundManager);
    return 1;
}

} // namespace

VHModOverridable* const gVHInitializeSoundsSlot =
    gVHModOverridables.Add("VHInitializeSounds", kVHOverridablePresentation, &InitializeSoundsBody);

long VHSoundChannels(const float share, const unsigned long maximum)
{
    const double channels = std::nearbyint(static_cast<double>(share) * maximum);
    // Outside the 32-bit range the conversion gives the smallest value, which then takes the least
    // count like every other count of 8 or less.
    const long rounded = std::isfinite(channels) && channels >= INT_MIN && channels <= INT_MAX
                             ? static_cast<long>(channels)
                             : static_cast<long>(INT_MIN);
    return rounded <= kLeastChannels ? kLeastChannels : rounded;
}

long VHInitializeSounds()
{
    return gVHInitializeSoundsSlot->Get<long (*)()>()();
}

void VHDeleteSoundManager(bool)
{
    delete gSoundManager;
    gSoundManager = nullptr;
    SESoundManager::DumpMemoryPoolInfo();
    SESoundManager::CleanupMemoryPoolAndDestroyCriticalSections();
}
