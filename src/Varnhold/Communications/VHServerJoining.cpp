// The host's side of a player's life in a session: the connection handshake by which a machine
// (the host itself included) takes a lobby slot, the refusals, the refusal of a seated player,
// booting from staging or from a running game, and the execution of a removal in a running game.
#include <memory>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "NEEngineMessages.h"
#include "NESynchronousClient.h"
#include "PlatText.h"
#include "TSCriticalSection.h"
#include "VHGameOptions.h"
#include "VHGameUtilities.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHMLoadingMessages.h"
#include "VHMStagingMessages.h"
#include "VHModHost.h"
#include "VHPSaveGameHeader.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHSessionServices.h"
#include "VHTestFixture.h"
#include "VHWorld.h"

namespace {

constexpr uint8_t kHost = kNESlotHost;
constexpr uint8_t kNone = kNESlotNone;
constexpr uint8_t kSlotCount = 16;
// Values of mGameState once loading is under way. State 0 means ordinary staging, unless
// mMigrating is set, in which case BootPlayer treats it as a running game.
constexpr uint8_t kStagingStarting = 1;
constexpr uint8_t kStagingStarted = 2;

// Answers of a connection request.
constexpr uint32_t kJoined = 0;
// A new seat is announced twice: kAccepted goes straight to the machine once a slot is found, and
// kJoined is handed over after the options and all player entries. A machine that already holds a
// seat gets kAccepted alone.
constexpr uint32_t kAccepted = 1;
constexpr uint32_t kNameTaken = 2;
constexpr uint32_t kNoOpenSlot = 3;
constexpr uint32_t kVersionRefused = 4;
constexpr uint32_t kRemovedByHost = 5;
constexpr uint32_t kRemovedSilently = 6;
constexpr uint32_t kHostLeft = 7;
constexpr uint32_t kFilesDiffer = 8;
constexpr uint32_t kGameStarting = 10065;
// The mods' codes of a refusal for the version and for the files (or mods).
constexpr short kModsRefusedVersion = 10001;
constexpr short kModsRefusedFiles = 10002;

// The default colour of each lobby slot (slot 9 repeats colour 9).
constexpr uint64_t kDefaultColors[kSlotCount] = {0, 1, 4,  9,  2,  15, 5,  6,
                                                 8, 9, 10, 11, 12, 13, 14, 15};

// An observer takes a seat and a name like a player, so both types count wherever names are
// compared.
bool IsSeatedHuman(const VHGameOptionsPlayer& entry)
{
    return entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver;
}

// Yields 0 when the world table has no entry 48, because VHWorldLong answers 0 for a missing
// entry.
uint64_t DefaultCitizenBonus()
{
    return static_cast<uint64_t>(VHWorldLong(48));
}

} // namespace

// The caller owns the new message's reference: it either releases it after SendMessageTo or hands
// the message to ProcessLocalUserInput and does not touch it again.
NEMClientConnectionRequestResponse* VHServer::MakeConnectionAnswer(const uint32_t result,
                                                                   const uint8_t lobbySlot,
                                                                   const uint8_t networkSlot)
{
    NEMClientConnectionRequestResponse* const answer = new NEMClientConnectionRequestResponse();
    answer->mConnectionResult = result;
    answer->mPlayerNumber = lobbySlot;
    answer->mConnectionSlot = networkSlot;
    answer->mCommunicationsTick = static_cast<uint32_t>(GetCurrentCommunicationsTick());
    answer->mGameVersion = UWideString(gGameVersion);
    return answer;
}

// The handshake.

void VHServer::SendConnectionAnswer(const uint8_t networkSlot, const uint32_t result,
                                    const uint8_t lobbySlot)
{
    NEMClientConnectionRequestResponse* const answer =
        MakeConnectionAnswer(result, lobbySlot, networkSlot);
    answer->mSenderSlot = kHost;
    // A refusal for the version or the files names the host's simulation mods, so that the
    // refused player reads how the mods differ.
    if (result == kVersionRefused || result == kFilesDiffer)
        VHMod().WriteJoinRefusal(answer->mAppendix, result == kVersionRefused ? kModsRefusedVersion
                                                                              : kModsRefusedFiles);
    SendMessageTo(networkSlot, answer, true);
    // SendMessageTo leaves this method's own reference in place, so it is released here.
    answer->Dereference();
}

// The answer is sent while the network slot is still registered; unregistering comes second so
// that the refusal has a connection to travel on.
void VHServer::Refuse(const uint8_t networkSlot, const uint32_t result)
{
    SendConnectionAnswer(networkSlot, result, kNone);
    UnregisterSlot(networkSlot);
}

// Gives each lobby slot its starting values before the host seats itself. Slot 0 must become
// empty, since FindSlotFor hands out only empty slots outside a lobby game and the host's search
// starts there. Slot 1 keeps the type it had, and slots 2 to 15 are closed until someone opens
// them.
void VHServer::ResetSlotsForHost()
{
    // The options' write lock is held.
    for (uint8_t s = 0; s < kSlotCount; ++s) {
        VHGameOptionsPlayer& entry = gGameOptions->mPlayers[s];
        entry.mColor = kDefaultColors[s];
        entry.mIsLocal = false;
        entry.mIsReady = false;
        entry.mSlot = s;
        entry.mCitizenBonus = DefaultCitizenBonus();
        entry.mPing = 0.0f;
        entry.mName = UWideString();
        entry.mTeam = 0;
        if (s == 0) {
            entry.mType = kVHSlotEmpty;
        } else if (s >= 2) {
            entry.mType = kVHSlotNotPlaying;
        }
    }
}

// Searches mSendToSlots backwards, from network slot to lobby slot. The map is keyed by lobby
// slot, so this is a linear walk, and kNone means that the machine has no seat.
uint8_t VHServer::SeatOf(const uint8_t networkSlot) const
{
    // The slot lock is held.
    for (const auto& mapped : mSendToSlots) {
        if (mapped.second == networkSlot) {
            return mapped.first;
        }
    }
    return kNone;
}

// Chooses the lobby slot without changing anything. In a lobby game the seats are already named,
// so the match is a seated human of the candidate's name; otherwise it is the first empty slot,
// which in a saved game must also carry that name. Whenever kNone is returned, refusal has been
// set. Call with the options' lock held.
uint8_t VHServer::FindSlotFor(const uint8_t networkSlot, const VHGameOptionsPlayer& candidate,
                              uint32_t& refusal)
{
    const bool lobby = VHIsMultiplayerGame(true);
    const bool savedGame = gGameOptions->mGameType == kVHGameSavedGame;
    const char* const name = candidate.mName.GetText();
    if (!lobby) {
        for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            // This comparison ignores case, unlike the exact one in the slot search below: with
            // "Anna" seated, "ANNA" is refused as taken.
            if (IsSeatedHuman(entry) && PlatMbsICmp(entry.mName.GetText(), name) == 0) {
                refusal = kNameTaken;
                return kNone;
            }
        }
    }
    // Only the host's search includes slot 0; a joiner starts at slot 1 and so cannot take the
    // host's place while it stands empty.
    for (uint8_t s = networkSlot == kHost ? 0 : 1; s < kSlotCount; ++s) {
        const VHGameOptionsPlayer& entry = gGameOptions->mPlayers[s];
        const bool sameName = entry.mName == candidate.mName;
        // Example for a saved game with slots 1 "Anna" and 2 "Boris" both empty: Boris passes over
        // slot 1 and gets 2, while a candidate named "Clara" matches neither and is refused with
        // kNoOpenSlot.
        if (lobby ? (IsSeatedHuman(entry) && sameName)
                  : (entry.mType == kVHSlotEmpty && (!savedGame || sameName))) {
            return s;
        }
    }
    // A saved game is joined by taking the open slot of one's own name.
    refusal = kNoOpenSlot;
    return kNone;
}

// Decides one request from start to end under three locks, so that two joiners cannot be given the
// same slot. The host's own request takes the same path, but first clears what an earlier session
// left behind.
void VHServer::ProcessConnectionRequest(const uint8_t networkSlot,
                                        const VHGameOptionsPlayer& candidate,
                                        const UWideString& version, const uint32_t checksum,
                                        const std::vector<uint8_t>& modsPart)
{
    if (gGameOptions == nullptr) {
        Refuse(networkSlot, kNoOpenSlot);
        return;
    }
    // Lock order is the tick lock, then the options' write lock, then the slot lock. Code that
    // needs more than one of them must keep this order, or two threads can wait for each other.
    const TSCriticalSectionLock holdMain(*mSendCommunicationsTickLock);
    uint8_t lobbySlot = kNone;
    {
        const VHWriteHold holdOptions(gGameOptions->mLock);
        // Connection checks are off while the request is handled; each way out of this block, the
        // early return included, has to switch them on again.
        mConnectionChecks = false;
        const TSCriticalSectionLock holdSlots(mSearchForSlotLock);
        // 0 is a match and 2 means differing files; any other value is answered as a version
        // refusal.
        const long identity = VHJoinIdentityMatch(version.GetText(), checksum);
        if (networkSlot == kHost) {
            // The host's own staging: the settings of an earlier host end.
            VHMod().EndHostSettings();
            // Left-over seats would make SeatInSlot skip the mapping and the count for the host,
            // so both start from nothing here.
            mSendToSlots.clear();
            mNumberOfMachines = 0;
            gLocalPlayerOut = false;
            if (!VHIsMultiplayerGame(true)) {
                ResetSlotsForHost();
            }
        }
        // A machine holds at most one lobby slot: a repeated request (under any name) gets the
        // seat it has, and nothing is seated or counted again.
        const uint8_t seat = networkSlot != kHost ? SeatOf(networkSlot) : kNone;
        if (seat != kNone) {
            ESReportMessage("Connection request from slot %u: it holds lobby slot %u already\n",
                            static_cast<unsigned>(networkSlot), static_cast<unsigned>(seat));
            SendConnectionAnswer(networkSlot, kAccepted, seat);
            mConnectionChecks = true;
            return;
        }
        // A joiner of the same build tells its simulation mods, as a lobby join does; the host's
        // own request is its own mods.
        const bool otherMods = identity == 0 && networkSlot != kHost &&
                               VHMod().ReadJoinRequest(modsPart, candidate.mName.GetText()) != 0;
        // The tests run from the most basic mismatch to the least: a joiner with other mods who
        // asks while the game is starting reads kFilesDiffer, not kGameStarting. Only a request
        // that passes them all reaches the slot search.
        uint32_t refusal = 0;
        if (identity == 2 || otherMods) {
            refusal = kFilesDiffer;
        } else if (identity != 0) {
            refusal = kVersionRefused;
        } else if (mGameState == kStagingStarting || mGameState == kStagingStarted) {
            refusal = kGameStarting;
        } else {
            lobbySlot = FindSlotFor(networkSlot, candidate, refusal);
        }
        if (lobbySlot == kNone) {
            Refuse(networkSlot, refusal);
        } else {
            SeatInSlot(networkSlot, lobbySlot, candidate);
        }
        mConnectionChecks = true;
    }
}

// Seats the machine and brings it up to date. The work is done on a copy of the slot's entry,
// which is stored in the options only at the end; until then anything that reads the stored entry
// still sees the old one.
void VHServer::SeatInSlot(const uint8_t networkSlot, const uint8_t lobbySlot,
                          const VHGameOptionsPlayer& candidate)
{
    // The options' write lock and the slot lock are held.
    SendConnectionAnswer(networkSlot, kAccepted, lobbySlot);
    VHGameOptionsPlayer entry = gGameOptions->mPlayers[lobbySlot];
    const uint64_t gameType = gGameOptions->mGameType;
    // The game type decides how much of the candidate is taken over. A lobby game has the seat
    // filled in already and only marks it ready, a saved game prefers the type recorded in the
    // save, a random map takes nearly everything, and the remaining types keep the slot's own
    // colour and team.
    if (VHIsMultiplayerGame(true)) {
        entry.mIsReady = true;
    } else if (gameType == kVHGameSavedGame) {
        if (entry.mOriginalType == kVHSlotHuman || entry.mOriginalType == kVHSlotObserver) {
            entry.mType = entry.mOriginalType;
        } else {
            entry.mType = candidate.mType;
            entry.mName = candidate.mName;
        }
    } else if (gameType == kVHGameRandomMap) {
        entry.mType = candidate.mType;
        entry.mName = candidate.mName;
        entry.mTeam = candidate.mTeam;
        entry.mPing = candidate.mPing;
        entry.mIsReady = candidate.mIsReady;
        entry.mColor = kDefaultColors[lobbySlot];
        entry.mSlot = lobbySlot;
        entry.mIsLocal = lobbySlot == 0;
    } else {
        entry.mType = candidate.mType;
        entry.mName = candidate.mName;
    }
    // The machine is counted only together with a new mapping, so that mNumberOfMachines keeps
    // step with the map. The loading handshake waits for that many answers, and one count too many
    // would hold up the start.
    if (mSendToSlots.find(lobbySlot) == mSendToSlots.end()) {
        mSendToSlots[lobbySlot] = networkSlot;
        ++mNumberOfMachines;
    }
    // These options are built before the copy is stored, so they still show the newcomer's slot as
    // it was; the entries sent next correct that.
    ProcessLocalUserInput(new VHMFullGameOptions(*gGameOptions), networkSlot);
    // The running mods' settings follow the options, so that the joiner plays with the host's.
    if (networkSlot != kHost)
        VHMod().SendHostSettings(networkSlot, candidate.mName.GetText());
    for (uint8_t k = 0; k < kSlotCount; ++k) {
        // The newcomer's own slot is shown from the copy, the other fifteen from the options.
        const VHGameOptionsPlayer& shown = k == lobbySlot ? entry : gGameOptions->mPlayers[k];
        ProcessLocalUserInput(new VHMFullPlayerInformation(shown), networkSlot);
        VHPresentation().PostLobbyUpdatePlayer(static_cast<unsigned long>(shown.mSlot), 7);
    }
    // Tells the machines already seated about the newcomer. The newcomer is in the map too and
    // receives its entry a second time.
    for (const auto& mapped : mSendToSlots) {
        if (mapped.second != kNone) {
            ProcessLocalUserInput(new VHMFullPlayerInformation(entry), mapped.second);
            VHPresentation().PostLobbyUpdatePlayer(static_cast<unsigned long>(entry.mSlot), 7);
        }
    }
    const uint8_t seated = mSendToSlots[lobbySlot];
    RegisterSlot(seated);
    // Handed over last, so that the options and entries are on their way before the joiner is told
    // it has joined.
    ProcessLocalUserInput(MakeConnectionAnswer(kJoined, lobbySlot, networkSlot), networkSlot);
    if ((gameType == kVHGameScenario || gameType == kVHGameSavedGame) && networkSlot != kHost &&
        !VHIsMultiplayerGame(true)) {
        // Must come before the copy is stored, because it writes the transfer id into the copy.
        StartTransfer(seated, entry);
    }
    gGameOptions->mPlayers[lobbySlot] = entry;
}

// Starts sending the scenario or saved game to a joiner. Each failure simply returns: the player
// stays seated, no transfer runs, and mTransferId keeps its former value.
void VHServer::StartTransfer(const uint8_t networkSlot, VHGameOptionsPlayer& entry)
{
    // The file name is the host's own option; still only a bare name is opened.
    const char* const name = gGameOptions->mMapType.GetText();
    if (name == nullptr || !NEIsAcceptableXferFileName(name)) {
        return;
    }
    const char* const folder =
        gGameOptions->mGameType == kVHGameScenario ? gScenariosFolder : gSavedGamesFolder;
    FSFileSpec* opened = nullptr;
    if (VHOpenSaveGameFile(UString(name), UString(folder), opened) != keseOK || opened == nullptr) {
        return;
    }
    // The opened file is handed over as a raw pointer; from here it is released on each way out.
    const std::unique_ptr<FSFileSpec> file(opened);
    VHPSaveGameHeader header;
    header.mMajorVersion = 0;
    header.mMinorVersion = 231;
    if (header.LoadFromFile(*file) != keseOK) {
        return;
    }
    // The transfer id is kept so that booting the player or a failed transfer can abort it.
    uint32_t transferId = 0;
    // The save time from the header accompanies the file, cut to 32 bits.
    if (XferFileToClient(*file, static_cast<uint32_t>(header.mSaveTime), networkSlot, transferId,
                         false) == keseOK) {
        entry.mTransferId = transferId;
    }
}

// Refusing a seated player and telling every machine an entry.

void VHServer::RefuseClient(VHGameOptionsPlayer& entry)
{
    // An entry whose slot is 16 or more becomes kNone, so that it is neither looked up nor
    // messaged.
    const uint8_t lobbySlot = static_cast<uint8_t>(entry.mSlot < kSlotCount ? entry.mSlot : kNone);
    const uint8_t networkSlot = lobbySlot != kNone ? GetSendToSlot(lobbySlot) : kNone;
    NEMClientConnectionRequestResponse* const answer =
        MakeConnectionAnswer(kRemovedByHost, kNone, kNone);
    answer->mSenderSlot = kHost;
    if (networkSlot != kNone) {
        SendMessageTo(networkSlot, answer, true);
    }
    answer->Dereference();
    UnregisterSlot(networkSlot);
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        // The count falls only if a mapping was really erased, so refusing the same player twice
        // lowers it once.
        if (mSendToSlots.erase(lobbySlot) != 0 && mNumberOfMachines > 0) {
            --mNumberOfMachines;
        }
    }
    SendFullPlayerInformation(0, entry);
}

// Broadcasts a trimmed copy of the entry. The transfer id, the local flag and the original type
// matter to the host alone and are blanked, and the caller's entry stays unchanged.
void VHServer::SendFullPlayerInformation(unsigned char, VHGameOptionsPlayer& entry)
{
    VHGameOptionsPlayer shown;
    shown.mType = entry.mType;
    shown.mName = entry.mName;
    shown.mPing = entry.mPing;
    shown.mSlot = entry.mSlot;
    shown.mColor = entry.mColor;
    shown.mTeam = entry.mTeam;
    shown.mCitizenBonus = entry.mCitizenBonus;
    shown.mIsReady = entry.mIsReady;
    shown.mComputerOnly = entry.mComputerOnly;
    shown.mOriginalType = kVHSlotEmpty;
    shown.mIsLocal = false;
    shown.mTransferId = 0;
    ProcessLocalUserInput(new VHMFullPlayerInformation(shown), kNERoutingEveryone);
    VHPresentation().PostLobbyUpdatePlayer(static_cast<unsigned long>(shown.mSlot), 7);
}

// Booting.

void VHServer::BootPlayer(const uint8_t networkSlot, const bool notify, const bool silent)
{
    const uint8_t state = mGameState;
    // Loading still counts as staging. State 0 during a migration does not, since a game is then
    // already being played.
    const bool staging =
        state == kStagingStarting || state == kStagingStarted || (state == 0 && !mMigrating);
    if (!staging) {
        // The removed machine is told before its slot goes (it gets no further turn, so it
        // would otherwise notice only the host's silence): it leaves the game with the reason.
        if (notify && networkSlot != kHost && networkSlot != kNone) {
            VHTestFixtureRemovedFromGame(networkSlot);
            SendConnectionAnswer(networkSlot, silent ? kRemovedSilently : kRemovedByHost, kNone);
        }
        RemovePlayerFromGameInProgress(networkSlot, notify, false, silent);
        return;
    }
    if (networkSlot == kHost) {
        DissolveSession(silent);
        return;
    }
    BootFromStaging(networkSlot, notify, silent);
}

// Ends staging for everyone. Loading is given up first, which returns mGameState to 0 and forgets
// the answers counted so far. The map is not cleared here; the host's next connection request does
// that.
void VHServer::DissolveSession(const bool silent)
{
    GiveUpLoading();
    // The slots are copied under the lock and messaged after it is released, so the lock is not
    // held while sending.
    std::vector<uint8_t> others;
    {
        const TSCriticalSectionLock hold(mSearchForSlotLock);
        for (const auto& mapped : mSendToSlots) {
            if (mapped.first >= 1 && mapped.second != kNone && mapped.second != kHost) {
                others.push_back(mapped.second);
            }
        }
    }
    for (const uint8_t slot : others) {
        SendConnectionAnswer(slot, kHostLeft, kNone);
        UnregisterSlot(slot);
    }
    ProcessLocalUserInput(
        MakeConnectionAnswer(silent ? kRemovedSilently : kRemovedByHost, kNone, kHost),
        kNERoutingHost);
}

void VHServer::BootFromStaging(const uint8_t networkSlot, const bool notify, const bool silent)
{
    // Held to the end, so two boots of one machine run one after the other; the second finds no
    // seat and returns without sending anything.
    const TSCriticalSectionLock hold(mAttemptToRemovePlayerLock);
    uint8_t lobbySlot = kNone;
    {
        // The slot lock is released again before the options' lock is taken. Holding it would
        // reverse the order used by ProcessConnectionRequest and could deadlock with a joiner.
        const TSCriticalSectionLock holdSlots(mSearchForSlotLock);
        for (const auto& mapped : mSendToSlots) {
            if (mapped.second == networkSlot) {
                lobbySlot = mapped.first;
                break;
            }
        }
    }
    if (lobbySlot == kNone) {
        return;
    }
    VHTestFixtureRemovedFromStaging(networkSlot);
    // Once loading has begun the entry stays as it is; only in plain staging is the seat opened
    // for someone else.
    if (mGameState == 0 && gGameOptions != nullptr) {
        const VHWriteHold holdOptions(gGameOptions->mLock);
        VHGameOptionsPlayer entry = gGameOptions->mPlayers[lobbySlot];
        AbortXfer(static_cast<uint32_t>(entry.mTransferId));
        entry.mTransferId = 0;
        entry.mIsLocal = false;
        entry.mIsReady = false;
        entry.mType = kVHSlotEmpty;
        // Only a random map forgets who sat here. A saved game needs the name and the original
        // type left in place, because FindSlotFor lets a player back in by that name.
        if (gGameOptions->mGameType == kVHGameRandomMap) {
            entry.mOriginalType = kVHSlotEmpty;
            entry.mName = UWideString();
            entry.mPing = 0.0f;
            entry.mColor = kDefaultColors[lobbySlot];
            entry.mTeam = 0;
            entry.mComputerOnly = false;
            entry.mCitizenBonus = DefaultCitizenBonus();
        }
        ProcessLocalUserInput(new VHMFullPlayerInformation(entry), kNERoutingEveryone);
        VHPresentation().PostLobbyUpdatePlayer(static_cast<unsigned long>(entry.mSlot), 7);
        gGameOptions->mPlayers[lobbySlot] = entry;
    }
    // Silent wins over notify: with both set, one answer goes out, kRemovedSilently.
    if (silent) {
        SendConnectionAnswer(networkSlot, kRemovedSilently, kNone);
    } else if (notify) {
        SendConnectionAnswer(networkSlot, kRemovedByHost, kNone);
    }
    if (mGameState == kStagingStarting || mGameState == kStagingStarted) {
        // The host stops waiting for the booted machine: it answers the current phase for it.
        if (mLoadingPhase == 1) {
            // Player 255 from the host marks an answer given on behalf of another machine, so
            // ResponderOf takes the booted slot from the body. With 3 machines, 2 answers and the
            // third booted, this is the third answer, and loading moves to phase 2.
            ProcessLocalUserInput(new VHMStartLoadingResponse(networkSlot, 255, 255),
                                  kNERoutingHost);
            // Lowers what phase 2 waits for: 3 machines less 1 booted leaves 2 main screen
            // answers. The second counter survives the reset of the handshake when the game
            // starts.
            ++mBootedWhileLoading;
            ++mMachinesBootedBeforeStart;
        } else if (mLoadingPhase == 2) {
            ProcessLocalUserInput(new VHMLoadMainScreenResponse(networkSlot, 255), kNERoutingHost);
            ++mBootedWhileLoading;
            ++mMachinesBootedBeforeStart;
        }
    }
    UnregisterSlot(networkSlot);
    const TSCriticalSectionLock holdSlots(mSearchForSlotLock);
    // During loading the count is left alone, as the boot is already reckoned in through
    // mBootedWhileLoading; lowering both would subtract the machine twice.
    if (mSendToSlots.erase(lobbySlot) != 0 && mGameState == 0 && mNumberOfMachines > 0) {
        --mNumberOfMachines;
    }
}

// A removal in a running game.

void VHServer::ExecuteRemovePlayer(const uint8_t slot, const bool alreadyUnregistered,
                                   const bool outOfSync, const bool silent)
{
    if (mHostRemoved) {
        return;
    }
    if (slot == kHost) {
        mHostRemoved = true;
        if (silent) {
            VHPresentation().PostCancelGame();
        } else {
            VHPresentation().DisplayMessage(VHGetText(outOfSync ? 31710 : 31711), true);
        }
        return;
    }
    VHPlayer* const player = VHSessionPlayer(slot);
    if (player == nullptr || gWorld == nullptr) {
        return;
    }
    VHGameChatLine(VHWithText(VHGetText(outOfSync ? 31708 : 30612), player->GetName()));
    // With alreadyUnregistered set, both the connection and the machine count are left alone here,
    // so a departure handled earlier is not counted twice.
    if (!alreadyUnregistered) {
        const TSCriticalSectionLock hold(*mSendCommunicationsTickLock);
        UnregisterSlot(GetPlayerSendToSlot(slot));
    }
    gWorld->RemoveDisconnectedPlayer(slot);
    if (!alreadyUnregistered && mNumberOfMachines > 0) {
        --mNumberOfMachines;
    }
    // Silent suppresses only the sound; the chat line above is shown either way.
    if (!silent) {
        VHPlaySessionSound(outOfSync ? "sounds\\OutOfSynch.wav" : "sounds\\Booted.wav");
    }
}
