// The scenario run loop's pass inside the simulation tick.
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

// Triggers evaluate once this much scenario time (ms) has passed since their last pass.
constexpr float kEvaluationInterval = 500.0f;

bool InCinematic()
{
    return gWorld != nullptr && gWorld->mInCinematic;
}

// Whether a human player is still in the game; without one the scenario does nothing.
bool HasHumanInGame()
{
    if (gWorld == nullptr)
        return false;
    for (uint64_t slot = 0; slot < gWorld->mNumPlayers; ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
        if (player != nullptr && player->IsHuman() && !player->mOutOfGame)
            return true;
    }
    return false;
}

} // namespace

void VHScenarioManager::Update()
{
    if (!mDialogMessages.empty() && !mDialogShowing)
        ShowDialogMessage();
    float elapsed = static_cast<float>(VHSimulation().GetTickLength());
    if (InCinematic() && gWorld->mGameSpeed > 0.0f)
        elapsed /= gWorld->mGameSpeed;
    mTime += elapsed;
    mTimeSinceEvaluation += elapsed;
    if (HasHumanInGame()) {
        if (mMoveCameraToStart)
            MoveCameraToStart();
        if (mTimeSinceEvaluation >= kEvaluationInterval)
            EvaluatePass();
    }
    FinishCinematicEnding();
}

void VHScenarioManager::EvaluatePass()
{
    // Conditions change nothing in the world, so an object's passed units hold for the whole
    // loop; the effects below may change it.
    mTriggerPass = ++mTriggerPasses;
    // The mods hear of each trigger that fired by its number in the list, after it queued its
    // effects and before any of them runs.
    for (size_t number = 0; number < mTriggers.size(); ++number)
        if (mTriggers[number] != nullptr && mTriggers[number]->Evaluate(mTime) &&
            VHMod().HandlesEvent(kVHModEventTriggerFired))
            VHMod().AnnounceTriggerFired(static_cast<long>(number));
    mTriggerPass = 0;

    // An effect may add timed entries or start a cinematic, so both are read again before each
    // entry.
    for (size_t k = 0; k < mTimedEffects.size(); ++k) {
        VHSMTimedEffect& timed = mTimedEffects[k];
        if (static_cast<double>(timed.mDueTime) > static_cast<double>(mTime) || timed.mHasRun ||
            timed.mEffect >= mEffects.size() || mEffects[timed.mEffect] == nullptr ||
            (InCinematic() && !timed.mIncludeInCinematic))
            continue;
        timed.mHasRun = true;
        const bool include = timed.mIncludeInCinematic;
        mEffects[timed.mEffect]->Execute(include);
    }
    for (size_t k = mTimedEffects.size(); k-- > 0;)
        if (mTimedEffects[k].mHasRun)
            mTimedEffects.erase(mTimedEffects.begin() + static_cast<long>(k));

    mTimeSinceEvaluation = 0.0f;
    mChatText = UWideString();
}
