// The scenario's presentation on the simulation thread: the dialog-message queue, the camera's
// glide to the start position and the cinematics. Everything the screen does is posted through
// the scenario's presentation host; the cinematic's course (its start, its length and its end) is
// scenario time only, so every machine changes the game speed on the same tick.
#include <algorithm>
#include <cmath>

#include "VHPlayer.h"
#include "VHSMDialogMessage.h"
#include "VHSMObject.h"
#include "VHSMPresentation.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHWorld.h"

namespace {

// The mixer's latency (ms) during a cinematic and after it.
constexpr unsigned long kCinematicLatency = 300;
constexpr unsigned long kNormalLatency = 100;
// How long the letterbox bars take to come and go (ms of scenario time).
constexpr unsigned long kLetterboxTime = 3000;

bool InCinematic()
{
    return gWorld != nullptr && gWorld->mInCinematic;
}

// Each player's selection emptied, on the simulation and on the screen.
void UnselectEveryPlayer()
{
    for (uint64_t slot = 1; slot < gWorld->mNumPlayers; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
        if (player == nullptr)
            continue;
        player->UnselectAllUnits();
        player->CopySelectionToLocal();
    }
}

// Removes the queued messages whose cinematic flag is `cinematic`, from the back.
void DropMessages(std::vector<VHSMDialogMessage>& messages, bool cinematic)
{
    for (size_t k = messages.size(); k-- > 0;)
        if (messages[k].mCinematic == cinematic)
            messages.erase(messages.begin() + static_cast<long>(k));
}

} // namespace

void VHScenarioManager::AddMessage(const VHSMDialogMessage& message)
{
    mDialogMessages.push_back(message);
}

void VHScenarioManager::ShowDialogMessage()
{
    mDialogShowing = false;
    VHSMPresentationHost& presentation = VHSMPresentation();
    if (!presentation.CanShowDialogMessage())
        return;
    auto chosen = mDialogMessages.begin();
    if (InCinematic())
        chosen = std::find_if(mDialogMessages.begin(), mDialogMessages.end(),
                              [](const VHSMDialogMessage& message) { return message.mCinematic; });
    if (chosen == mDialogMessages.end()) {
        presentation.PostHideMessages();
        presentation.StopAllOneShotSounds();
        return;
    }
    if (!chosen->mSoundFile.IsEmpty())
        presentation.StopAllOneShotSounds();
    presentation.PostDialogMessage(*chosen);
    VHUnit* const speaker = VHSMFindUnit(chosen->mUnit);
    if (speaker != nullptr && chosen->mCamera >= 0)
        presentation.MoveCameraToUnit(speaker, static_cast<float>(chosen->mCamera),
                                      chosen->mCamera == 0);
    mDialogMessages.erase(chosen);
    mDialogShowing = true;
}

void VHScenarioManager::MoveCameraToStart()
{
    GE3DPoint location;
    float step = 0.0f;
    if (!VHSMPresentation().GetCameraGlide(location, step)) {
        // Nothing to glide on this machine.
        mMoveCameraToStart = false;
        return;
    }
    const float dx = location.x - mStartCameraX;
    const float dy = location.y - mStartCameraY;
    if (dx == 0.0f && dy == 0.0f) {
        mMoveCameraToStart = false;
        return;
    }
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    float mx = std::min(ax, step * ax / (ax + ay));
    float my = std::min(ay, step * ay / (ax + ay));
    if (location.x > mStartCameraX)
        mx = -mx;
    if (location.y > mStartCameraY)
        my = -my;
    VHSMPresentation().SetCameraLocation(GE3DPoint(location.x + mx, location.y + my, location.z));
}

void VHScenarioManager::StartCinematic()
{
    if (gWorld == nullptr || gWorld->mInCinematic)
        return;
    VHSMPresentationHost& presentation = VHSMPresentation();
    presentation.SetSoundLatency(kCinematicLatency);
    mCinematicStartTime = mTime;
    gWorld->mInCinematic = true;
    gWorld->mSavedGameSpeed = gWorld->mGameSpeed;
    presentation.CloseMainForm();
    presentation.StopAllOneShotSounds();
    presentation.SaveCamera();
    presentation.SetCinematicInterface(true);
    UnselectEveryPlayer();
    presentation.PostHideMessages();
    DropMessages(mDialogMessages, false);
    presentation.PostLetterboxIn(kLetterboxTime);
}

void VHScenarioManager::EndCinematic()
{
    if (!InCinematic() || mCinematicEnding)
        return;
    VHSMPresentationHost& presentation = VHSMPresentation();
    const float length = mTime - mCinematicStartTime;
    const uint64_t held = static_cast<uint64_t>(std::trunc(length)) + kLetterboxTime;
    presentation.SetSoundLatency(kNormalLatency);

    // Effects held back by the cinematic wait as long again as it lasted, and those it included
    // are dropped.
    for (VHSMTimedEffect& timed : mTimedEffects) {
        if (!timed.mIncludeInCinematic)
            timed.mDueTime += held;
        else
            timed.mHasRun = true;
    }
    // A stable sort: effects due at one time keep their order, which every machine then shares.
    std::stable_sort(
        mTimedEffects.begin(), mTimedEffects.end(),
        [](const VHSMTimedEffect& a, const VHSMTimedEffect& b) { return a.mDueTime < b.mDueTime; });
    for (VHSMTrigger* const trigger : mTriggers)
        if (trigger != nullptr && !trigger->mIncludeInCinematic && trigger->mDelay != 0)
            trigger->mDelayStart += held;

    presentation.PostHideMessages();
    DropMessages(mDialogMessages, true);
    for (uint64_t slot = 0; slot < gWorld->mNumPlayers; ++slot)
        if (VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot)))
            player->DelayWonderTimers(static_cast<long>(std::trunc(length)));

    mCinematicStartTime = 0.0f;
    presentation.PostLetterboxOut(kLetterboxTime);
    // The cinematic ends when the bars have gone, by the scenario clock: the screen's own
    // animation of them runs at each machine's frame rate.
    mCinematicEnding = true;
    mCinematicEndTime = mTime + static_cast<float>(kLetterboxTime);
    presentation.RestoreCamera();
}

void VHScenarioManager::ExitCinematic()
{
    if (gWorld == nullptr)
        return;
    gWorld->mInCinematic = false;
    gWorld->mGameSpeed = gWorld->mSavedGameSpeed;
    gWorld->GameSpeedChanged();
    VHSMPresentationHost& presentation = VHSMPresentation();
    presentation.SetCinematicInterface(false);
    presentation.PostFadeIn(0);
    presentation.StopAllOneShotSounds();
}

void VHScenarioManager::FinishCinematicEnding()
{
    if (!mCinematicEnding || mTime < mCinematicEndTime)
        return;
    mCinematicEnding = false;
    mCinematicEndTime = 0.0f;
    ExitCinematic();
}
