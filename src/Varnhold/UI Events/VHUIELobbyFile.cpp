/*
 * Lays the sixteen player entries of a saved game or scenario over the room's sixteen, and passes
 * the outcome on to the other machines. VHLobbyRebuildPlayers wraps VHRebuildPlayers in a backup,
 * since the rebuild writes straight into the entries and can give up halfway.
 * VHLobbyApplySavedGameOptions copies the other settings and leaves the entries alone. Both skip
 * the sending when the shared gCommunications is null, but still make the local change.
 */
#include "VHUIELobbyFile.h"

#include <deque>

#include "NESynchronousCommunications.h"
#include "VHMStagingMessages.h"
#include "VHPresentationHost.h"

namespace {

constexpr uint8_t kEveryMachine = 255;

bool IsPerson(const VHGameOptionsPlayer& entry)
{
    return entry.mType == kVHSlotHuman || entry.mType == kVHSlotObserver;
}

// The values a seat takes from the file's entry.
void TakeLooks(VHGameOptionsPlayer& seat, const VHGameOptionsPlayer& saved)
{
    // Name and type are left out because the callers treat them differently: a seated person keeps
    // the name, a free seat may get the file's.
    seat.mCitizenBonus = saved.mCitizenBonus;
    seat.mColor = saved.mColor;
    seat.mTeam = saved.mTeam;
    seat.mComputerOnly = saved.mComputerOnly;
}

} // namespace

long VHRebuildPlayers(VHGameOptionsPlayer (&entries)[kVHGameOptionsPlayers],
                      const VHGameOptionsPlayer (&saved)[kVHGameOptionsPlayers], uint64_t gameType,
                      unsigned long headerPlayers)
{
    // The two queues hold sixteen slots between them, in ascending order. A slot leaves its queue
    // when it is handed out, so no entry is filled twice.
    std::deque<unsigned long> persons;
    std::deque<unsigned long> free;
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s)
        (IsPerson(entries[s]) ? persons : free).push_back(s);
    const auto nextFree = [&free](unsigned long& slot) {
        if (free.empty())
            return false;
        slot = free.front();
        free.pop_front();
        return true;
    };
    // A saved game seats persons by name, and each saved entry uses up one slot. With three
    // persons present, 13 slots are free; if only two of them are found in the file, the other 14
    // saved entries need 14 free slots, and the last one ends the rebuild with kVHPlayersDoNotFit.
    if (gameType == kVHGameSavedGame) {
        for (const VHGameOptionsPlayer& entry : saved) {
            if (IsPerson(entry)) {
                bool seated = false;
                for (auto at = persons.begin(); at != persons.end(); ++at) {
                    VHGameOptionsPlayer& person = entries[*at];
                    if (!(person.mName == entry.mName))
                        continue;
                    person.mType = entry.mType;
                    person.mOriginalType = entry.mType;
                    TakeLooks(person, entry);
                    // Taking the slot out keeps a second saved entry of the same name from
                    // claiming this person again. The erase invalidates the iterator, so the loop
                    // must end here.
                    persons.erase(at);
                    seated = true;
                    break;
                }
                if (seated)
                    continue;
            }
            unsigned long slot = 0;
            if (!nextFree(slot))
                return kVHPlayersDoNotFit;
            VHGameOptionsPlayer& seat = entries[slot];
            // A person of the file who is absent from the room leaves an empty seat under the
            // saved name; mOriginalType still records human or observer.
            seat.mType = IsPerson(entry)                  ? kVHSlotEmpty
                         : entry.mType == kVHSlotComputer ? kVHSlotComputer
                                                          : kVHSlotNotPlaying;
            seat.mName = entry.mName;
            TakeLooks(seat, entry);
            seat.mOriginalType = entry.mType;
        }
    } else {
        // Outside saved games names are not compared: persons are seated in slot order and keep
        // their name and type.
        if (!persons.empty()) {
            TakeLooks(entries[persons.front()], saved[0]);
            persons.pop_front();
        }
        // With a headerPlayers of 5 this is 4, so entries 1 to 3 are players beside entry 0, and 4
        // to 15 are not playing. Zero is caught because the unsigned subtraction would wrap.
        const unsigned long players = headerPlayers > 0 ? headerPlayers - 1 : 0;
        for (unsigned long i = 1; i < kVHGameOptionsPlayers; ++i) {
            const VHGameOptionsPlayer& entry = saved[i];
            unsigned long slot = 0;
            if (i < players && entry.mComputerOnly) {
                if (!nextFree(slot))
                    return kVHPlayersDoNotFit;
                VHGameOptionsPlayer& seat = entries[slot];
                seat.mType = kVHSlotComputer;
                seat.mName = entry.mName;
                seat.mOriginalType = entry.mType;
                TakeLooks(seat, entry);
            } else if (i < players && !persons.empty()) {
                TakeLooks(entries[persons.front()], entry);
                persons.pop_front();
            } else if (i < players) {
                if (!nextFree(slot))
                    return kVHPlayersDoNotFit;
                VHGameOptionsPlayer& seat = entries[slot];
                seat.mType = kVHSlotEmpty;
                seat.mName = entry.mName;
                TakeLooks(seat, entry);
            } else {
                if (!nextFree(slot))
                    return kVHPlayersDoNotFit;
                VHGameOptionsPlayer& seat = entries[slot];
                seat.mType = kVHSlotNotPlaying;
                seat.mOriginalType = kVHSlotNotPlaying;
                seat.mComputerOnly = false;
            }
        }
    }
    return persons.empty() ? 0 : kVHPlayersDoNotFit;
}

long VHLobbyRebuildPlayers(VHGameOptions& options,
                           const VHGameOptionsPlayer (&saved)[kVHGameOptionsPlayers],
                           uint64_t gameType, unsigned long headerPlayers)
{
    // Whole entries are copied, so a restore also brings back fields the rebuild does not write.
    VHGameOptionsPlayer before[kVHGameOptionsPlayers];
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s)
        before[s] = options.mPlayers[s];
    const long result = VHRebuildPlayers(options.mPlayers, saved, gameType, headerPlayers);
    if (result != 0) {
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s)
            options.mPlayers[s] = before[s];
    }
    if (gCommunications != nullptr) {
        for (const VHGameOptionsPlayer& entry : options.mPlayers)
            gCommunications->ProcessGuaranteedLocalUserInput(new VHMFullPlayerInformation(entry),
                                                             kEveryMachine);
    }
    if (result != 0)
        VHPresentation().DisplayMessage(
            UWideString("The players of the file do not fit the players present."), true);
    return result;
}

void VHLobbyApplySavedGameOptions(VHGameOptions& options, const VHGameOptions& saved)
{
    options.mMapSize = saved.mMapSize;
    options.mStartingResources = saved.mStartingResources;
    options.mStartingEpoch = saved.mStartingEpoch;
    options.mEndingEpoch = saved.mEndingEpoch;
    options.mUnitLimit = saved.mUnitLimit;
    options.mWondersForVictory = saved.mWondersForVictory;
    options.mGameVariant = saved.mGameVariant;
    options.mDifficultyLevel = saved.mDifficultyLevel;
    options.mGameSpeed = saved.mGameSpeed;
    options.mRecordGame = saved.mRecordGame;
    options.mAllowCustomCivs = saved.mAllowCustomCivs;
    options.mRevealMap = saved.mRevealMap;
    options.mLockTeams = saved.mLockTeams;
    options.mLockSpeed = saved.mLockSpeed;
    options.mCheatCodes = saved.mCheatCodes;
    options.mVictoryAllowed = saved.mVictoryAllowed;
    // The message is built after the copying, so it carries the new values along with what the
    // caller set beforehand, such as the game type.
    if (gCommunications != nullptr)
        gCommunications->ProcessGuaranteedLocalUserInput(new VHMFullGameOptions(options),
                                                         kEveryMachine);
}
