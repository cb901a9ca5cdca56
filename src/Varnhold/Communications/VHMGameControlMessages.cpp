/*
 * Applies game control messages to the sending player, the world, the simulation and the local
 * interface. Shift mode and statistics are stored on the sender, game speed and the collision
 * debug mode in the world, and the day and night changes are posted to the physics object. Camera
 * zoom and frame recording take effect only while a recorded game plays back and only for a
 * message from this machine's own slot, which the helpers at the top work out.
 */
#include "VHMGameControlMessages.h"

#include "NERecordPlayback.h"
#include "NESynchronousClient.h"
#include "NESynchronousServer.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSessionServices.h"
#include "VHWorld.h"
#include "VHWorldManagers.h"

uint8_t gVHRecordFrames = 0;

namespace {

constexpr uint64_t kCollisionDebugModes = 16;

// Server and client keep the recorder behind different concrete types, so each needs its own cast.
// The result is null without a communications object, after a failed cast, or when the object
// holds no recorder.
NERecordPlayback* CommunicationsRecorder()
{
    if (gCommunications == nullptr)
        return nullptr;
    if (gCommunications->IsServer()) {
        const NESynchronousServer* const server =
            dynamic_cast<NESynchronousServer*>(gCommunications);
        return server != nullptr ? server->mRecorder : nullptr;
    }
    const NESynchronousClient* const client = dynamic_cast<NESynchronousClient*>(gCommunications);
    return client != nullptr ? client->GetRecorder() : nullptr;
}

bool IsLocalSender(const uint8_t senderSlot)
{
    const uint8_t local = VHLocalNetworkSlot();
    // A machine without a slot matches no sender, not even a message that carries kNESlotNone
    // itself.
    return local != kNESlotNone && senderSlot == local;
}

// The sender is this machine's own player.
bool SentByLocalPlayer(const VHPlayer* sender)
{
    return sender != nullptr && gWorld != nullptr &&
           gWorld->GetPlayerIndex(sender) == static_cast<long>(gWorld->mLocalPlayer);
}

} // namespace

bool VHIsPlayingBackGame()
{
    const NERecordPlayback* const recorder = CommunicationsRecorder();
    return recorder != nullptr && recorder->GetMode() == knerpmPlaying;
}

void VHMExitShiftMode::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr)
        return;
    sender->mShiftMode = false;
    // The player's flag changes whoever sent the message, but the mouse state belongs to this
    // machine and follows its own player only.
    if (SentByLocalPlayer(sender))
        VHPresentation().SetMouseShift(false);
}

void VHMReportStatistics::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender != nullptr) {
        sender->mStatistics.Set(20, mFirst);
        sender->mStatistics.Set(21, mSecond);
    }
}

void VHMReportStatistics::CodeFields(NEWireCoder& coder)
{
    VHCodeInt32(coder, mFirst);
    VHCodeInt32(coder, mSecond);
}

void VHMGameSpeed::Execute()
{
    if (gWorld == nullptr)
        return;
    gWorld->mGameSpeed = mSpeed;
    gWorld->GameSpeedChanged();
}

void VHMToggleDayNight::Execute()
{
    if (gPhysics != nullptr)
        gPhysics->Post(kVHPhysicsToggleDayNight);
}

void VHMSnapToDaylight::Execute()
{
    if (gPhysics != nullptr)
        gPhysics->Post(kVHPhysicsSnapToDaylight);
}

void VHMEnterShiftMode::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr)
        return;
    sender->mShiftMode = true;
    if (SentByLocalPlayer(sender))
        VHPresentation().SetMouseShift(true);
}

void VHMEndCinematic::Execute()
{
    if (gWorld != nullptr && gWorld->GetScenarioManager() != nullptr)
        gWorld->GetScenarioManager()->EndCinematic();
}

void VHMToggleCollisionDetection::Execute()
{
    if (mSwitch >= 0 || gWorld == nullptr)
        return;
    // A value of 3 sets the global to 3; a value of 0 or less steps the mode instead, which wraps
    // from 15 back to 0.
    if (mValue >= 1)
        gCollisionDetectionUnit = static_cast<unsigned long>(mValue);
    else
        gWorld->mCollisionDetectionMode =
            (gWorld->mCollisionDetectionMode + 1) % kCollisionDebugModes;
}

void VHMZoomInfo::Execute()
{
    if (VHIsPlayingBackGame() && IsLocalSender(mSenderSlot))
        VHPresentation().SetCameraZoom(mZoom);
}

void VHMRecordFrames::Execute()
{
    if (!VHIsPlayingBackGame() || !IsLocalSender(mSenderSlot))
        return;
    VHPresentation().SetFrameRecording(mRecord != 0);
    gVHRecordFrames = mRecord;
    if (gPhysics != nullptr)
        gPhysics->SetSpeed(gPhysics->GetSecondsPerTick());
    if (gCommunications != nullptr && !gCommunications->IsServer()) {
        // The playback check at the top found a recorder through this same lookup, so the pointer
        // is used without a null test.
        NERecordPlayback* const recorder = CommunicationsRecorder();
        if (mRecord != 0)
            recorder->ToggleSlowMode();
        else
            recorder->ToggleNormalMode();
    }
}
