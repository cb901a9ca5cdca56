#include "VHMLoadingMessages.h"

#include "NESynchronousCommunications.h"
#include "URandom.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHGameUtilities.h"
#include "VHLockHolds.h"
#include "VHPresentationHost.h"
#include "VHServer.h"
#include "VHSessionServices.h"
#include "VHSimulationHost.h"
#include "VHTestFixture.h"
#include "VHWorld.h"

namespace {

// The loading screen has a row for every lobby slot at most.
constexpr uint32_t kLoadingRows = kVHGameOptionsPlayers;

bool IsHumanEntry(const VHGameOptionsPlayer& entry)
{
    return entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver;
}

} // namespace

uint32_t VHLoadPercentOf(const float fraction)
{
    const float clamped = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return static_cast<uint32_t>(clamped * 100.0f);
}

bool VHLoadPercentIsNewStep(const uint32_t percent, const uint32_t lastPercent)
{
    return percent / 20 > lastPercent / 20;
}

uint32_t VHLocalLoadingRow()
{
    if (gGameOptions == nullptr) {
        return 255;
    }
    const VHReadHold hold(gGameOptions->mLock);
    uint32_t row = 0;
    for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
        if (!IsHumanEntry(entry)) {
            continue;
        }
        if (entry.mIsLocal) {
            return row;
        }
        ++row;
    }
    return 255;
}

uint8_t VHCountHumanEntries()
{
    if (gGameOptions == nullptr) {
        return 0;
    }
    const VHReadHold hold(gGameOptions->mLock);
    uint8_t humans = 0;
    for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
        if (IsHumanEntry(entry)) {
            ++humans;
        }
    }
    return humans;
}

void VHMStartLoading::Execute()
{
    VHTestFixtureStartLoading();
    long seed = static_cast<long>(mSeed);
    VHTestFixtureSeed(seed);
    VHSimulation().GetGenerator().mState = static_cast<uint32_t>(seed);
    gMapSeed = static_cast<unsigned long>(static_cast<uint32_t>(seed));
    if (gCommunications != nullptr) {
        gCommunications->mNumberOfMachines = mHumans;
        gCommunications->mMultiplayer = mHumans > 1 ? 1 : 0;
    }
    VHPresentation().PostStartLoading();
}

void VHMStartLoadingResponse::Execute()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications)) {
        server->TakeStartLoadingResponse(*this);
    }
}

namespace {

// The last step of a machine's load: the main game screen shown, then the host told.
void ShowMainScreenAndAnswer()
{
    VHTestFixtureHoldLoad();
    VHPresentation().ShowMainScreen(false);
    if (gCommunications == nullptr) {
        return;
    }
    const uint8_t player = gWorld != nullptr ? static_cast<uint8_t>(gWorld->mLocalPlayer) : 255;
    gCommunications->ProcessLocalUserInput(
        new VHMLoadMainScreenResponse(VHLocalNetworkSlot(), player), kNERoutingHost);
}

} // namespace

void VHMLoadMainScreen::Execute()
{
    if (mResume != 0) {
        VHPresentation().ShowMainScreen(true);
        return;
    }
    // The screen is shown by the thread that owns the screens: this one (a client's receive
    // thread, the host's turn thread) goes on answering and sending turns meanwhile, however
    // long the screen takes (its forms, the graphics thread's pause, a display change), so that
    // a machine still loading never looks like one that lags.
    VHPresentation().PostToScreens(&ShowMainScreenAndAnswer);
}

void VHMLoadMainScreenResponse::Execute()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications)) {
        server->TakeMainScreenResponse(*this);
    }
}

void VHMLoadPercent::Execute()
{
    // The row comes from the wire: one outside the loading screen's rows shows nothing.
    if (mRow >= kLoadingRows) {
        return;
    }
    VHPresentation().SetLoadPercent(mRow, mPercent > 100 ? 100 : mPercent);
}
