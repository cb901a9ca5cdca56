/*
 * Runs the session messages on the machine that receives them. Player indexes, unit classes and
 * file names arrive from other machines, so small checks vet them before they reach the world, a
 * table or the disk. A save request takes two steps: Execute queues it to the simulation, which
 * later calls LoadOrSave, and VHAnswerLoadOrSave builds the answer that IsResponse matches by
 * request id. A load on a host outside multiplayer is served at once in Execute instead.
 */
#include "VHMSessionMessages.h"

#include <cstring>

#include "ESVerify.h"
#include "NEEngineMessages.h"
#include "NESynchronousClient.h"
#include "NESynchronousCommunications.h"
#include "NESynchronousServer.h"
#include "PlatText.h"
#include "VHClient.h"
#include "VHDataPreLoading.h"
#include "VHGameUtilities.h"
#include "VHLockHolds.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHSessionServices.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

uint16_t gLagStatus = 0;

namespace {

constexpr size_t kLongestSavedGameName = 120;
constexpr const char* kSavedGameExtension = ".vhs";

// The world player of a wire index, or null: index 0 is the world's own, and an index without a
// world player is ignored.
VHPlayer* WirePlayer(const uint8_t index)
{
    // With mNumPlayers at 5, the indexes 1 to 4 pass, while 0 and 5 give null.
    if (gWorld == nullptr || index == 0 || index >= gWorld->mNumPlayers) {
        return nullptr;
    }
    return gWorld->GetPlayer(index);
}

bool HoldsUnitClass(const int64_t unitClass)
{
    // The range is tested before the lookup, and an empty table entry counts as not held.
    return unitClass >= 0 && static_cast<uint64_t>(unitClass) < gUnitClassTableSize &&
           VHGetUnitClass(static_cast<long>(unitClass)) != nullptr;
}

} // namespace

bool VHIsAcceptableSavedGameName(const char* const name)
{
    if (name == nullptr || !NEIsAcceptableXferFileName(name)) {
        return false;
    }
    const size_t length = std::strlen(name);
    const size_t extension = std::strlen(kSavedGameExtension);
    // The extension has 4 characters, so ".vhs" alone is refused and "a.vhs" is the shortest name
    // that fits. The limit of 120 includes the extension. Testing the length first also keeps the
    // pointer below from starting before the name.
    return length > extension && length <= kLongestSavedGameName &&
           PlatMbsICmp(name + length - extension, kSavedGameExtension) == 0;
}

void VHMMigrationSlotInfo::Execute()
{
    VHPlayer* const player = WirePlayer(mPlayer);
    if (player == nullptr) {
        return;
    }
    if (mNetworkSlot == kNESlotNone) {
        // The player's machine did not come back after the migration.
        if (player->mNetworkSlot < 254) {
            // The slot tested here is still the one from before this message, as the new one is
            // stored further down. A repeated message for the same lost player finds 255 there and
            // prints no second line.
            VHGameChatLine(VHWithText(VHGetText(30612), player->GetName()));
        }
        // A player who is already out keeps the result recorded earlier.
        if (!player->mOutOfGame) {
            gWorld->RemovePlayerFromGame(false, mPlayer);
            player->SetGameResult(2);
        }
    }
    // Stored for returned and lost players alike, and only after the old slot has been looked at.
    player->mNetworkSlot = mNetworkSlot;
    if (static_cast<uint64_t>(mPlayer) == gWorld->mLocalPlayer && gCommunications != nullptr &&
        gCommunications->IsClient()) {
        VHSessionChatLine(VHGetText(30634));
    }
}

void VHMGameRestarting::Execute()
{
    // The flag is a separate member of each class, hence the two casts. With gCommunications null
    // both casts give null and nothing happens.
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications)) {
        server->mMigrating = false;
    } else if (VHClient* const client = dynamic_cast<VHClient*>(gCommunications)) {
        client->mMigrating = false;
    }
}

void VHMLagStatus::Execute()
{
    gLagStatus = mValue;
    VHPresentation().SetLagStatus(mValue, mResending);
}

// Save requests.

void VHMLoadOrSaveGame::CodeFields(NEWireCoder& coder)
{
    // The order of these calls is the wire layout, so sender and receiver must agree on it. The
    // signed id passes through an unsigned copy: -1 travels as 0xFFFFFFFF and becomes -1 again.
    coder.U8(mLoad);
    coder.U8(mNoInterface);
    uint32_t id = static_cast<uint32_t>(mRequestId);
    coder.U32(id);
    mRequestId = static_cast<int32_t>(id);
    coder.U32(mSaveTime);
    coder.U8(mTrim);
    coder.U32(mWaitId);
    coder.Text(mName);
}

bool VHMLoadOrSaveGame::IsResponse(const NEMessage* const other) const
{
    const VHMLoadOrSaveGameResponse* const answer =
        other != nullptr && other->mMessageType == kVHMLoadOrSaveGameResponse
            ? dynamic_cast<const VHMLoadOrSaveGameResponse*>(other)
            : nullptr;
    // The id ties an answer to its request, so a late answer to an earlier save with another id
    // does not count.
    return answer != nullptr && answer->mRequestId == mRequestId;
}

void VHMLoadOrSaveGame::Execute()
{
    const bool host = gCommunications != nullptr && gCommunications->IsServer();
    if (mLoad != 0 && host && gCommunications->mMultiplayer == 0) {
        VHSessionChatLine(VHWithText(VHGetText(30663), mName));
        // Starts as a failure, so a refused name is reported without any load being tried.
        ESResult result = keseBadData;
        if (VHIsAcceptableSavedGameName(mName.GetText())) {
            // The load clears and refills the running world: it holds the world's write lock so
            // that no frame draws and no tick runs on the world while it is replaced. This runs
            // on the host's message thread, which holds no world lock of its own.
            const VHWriteHold world(gWorld != nullptr ? gWorld->mLock : nullptr);
            result = VHLoadSavedGameFile(UString(mName.GetText()), true, mNoInterface != 0,
                                         UString(gSavedGamesFolder), true);
        } else {
            gLoadSaveErrorMessage = UWideString("The file name was refused.");
        }
        // The write hold ended with the branch above, so the world is unlocked here. A failed load
        // is answered too, because the answer carries only the id and not the outcome.
        VHAnswerLoadOrSave(mRequestId);
        if (result != keseOK) {
            VHPresentation().DisplayMessage(gLoadSaveErrorMessage, true);
        }
        return;
    }
    // The simulation does the saving later, through LoadOrSave. The chat line below therefore
    // appears whether or not that save succeeds.
    if (gPhysics != nullptr) {
        gPhysics->QueueMessage(this);
    }
    VHSessionChatLine(VHWithText(VHGetText(30661), mName));
}

long VHMLoadOrSaveGame::LoadOrSave()
{
    ESResult result = keseBadData;
    if (!VHIsAcceptableSavedGameName(mName.GetText())) {
        // Every machine refuses the same name alike and still answers, so that the host does
        // not wait for its time limit.
        ESReportMessage("Save request with a refused file name\n");
        gLoadSaveErrorMessage = UWideString("The file name was refused.");
    } else {
        result = SaveGame(UString(mName.GetText()), mSaveTime, mNoInterface != 0,
                          UString(gSavedGamesFolder));
        if (mTrim == 1) {
            // The pattern is "AutoSave*.vhs". A missing or negative count becomes 0; without that
            // test, -3 would turn into a huge unsigned number.
            TrimAutoSaves(
                UString((std::string("AutoSave*") + kSavedGameExtension).c_str()),
                UString(gSavedGamesFolder),
                static_cast<unsigned long>(
                    gAutoSaveCount != nullptr && *gAutoSaveCount > 0 ? *gAutoSaveCount : 0));
        }
    }
    // Only the host closes the dialog, and only after a successful save that was asked for with an
    // interface. After a failure it is not closed here.
    if (gCommunications != nullptr && gCommunications->IsServer() && mNoInterface == 0 &&
        result == keseOK) {
        VHPresentation().CloseSaveDialog();
    }
    if (result != keseOK) {
        VHPresentation().DisplayMessage(gLoadSaveErrorMessage, true);
    }
    return mRequestId;
}

void VHAnswerLoadOrSave(const long requestId)
{
    if (gCommunications == nullptr) {
        return;
    }
    VHMLoadOrSaveGameResponse* const answer =
        new VHMLoadOrSaveGameResponse(static_cast<int32_t>(requestId));
    // Set before the answer is handed on, since it tells the receiver which machine has finished.
    answer->mSenderSlot = VHLocalNetworkSlot();
    if (NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications)) {
        server->LogResponse(answer);
        // Gives up the reference held since the new above, once the server has logged the answer.
        // The client branch passes the answer on and releases nothing here.
        answer->Dereference();
    } else {
        gCommunications->ProcessLocalUserInput(answer, kNERoutingHost);
    }
}

// The unit placement tool.

void VHMLoadUnitData::Execute()
{
    if (gWorld == nullptr) {
        return;
    }
    VHPlayer* const sender = gWorld->GetPlayerBySlot(mSenderSlot);
    // Choosing the same class again stops here, which spares an unload and reload of the same
    // media.
    if (sender == nullptr || sender->mHackUnitClass == mUnitClass) {
        return;
    }
    // Kept before the field is overwritten, as the unload needs it. Going from a held class 12 to
    // -1 unloads 12 for the players from 1 up, loads nothing and still stores -1.
    const int64_t old = sender->mHackUnitClass;
    if (gDataPreLoading != nullptr && HoldsUnitClass(old)) {
        for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
            gDataPreLoading->PostUnloadUnitClass(static_cast<long>(i), static_cast<long>(old));
        }
    }
    sender->mHackUnitClass = mUnitClass;
    if (gDataPreLoading != nullptr && HoldsUnitClass(mUnitClass)) {
        for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
            gDataPreLoading->PostLoadUnitClass(static_cast<long>(i), mUnitClass);
        }
    }
}
