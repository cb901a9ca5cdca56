/*
 * Sends chat lines in two stages. The first SendChat checks the family's silence, picks a wording
 * and remembers it for the category; the second shows the text if it concerns the local player and
 * starts the silence. That second stage does not test the silence itself, so a caller with its own
 * text can speak during it.
 */
#include "VHCPPlayerInteractionManager.h"

#include "UWideString.h"
#include "VHCPDebugLog.h"
#include "VHComputerPlayer.h"
#include "VHGameUtilities.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

namespace {

long LocalPlayerIndex()
{
    return gWorld != nullptr ? static_cast<long>(gWorld->mLocalPlayer) : 0;
}

} // namespace

// The seed is copied once, so a later change of the player's seed has no effect here.
VHCPPlayerInteractionManager::VHCPPlayerInteractionManager(VHComputerPlayer* player)
    : mPlayer(player), mChatSeed(player != nullptr ? player->mChatSeed : 0)
{}

VHCPPlayerInteractionManager::~VHCPPlayerInteractionManager() = default;

// Families of one category share a wording memory: after the army used wording 4, the navy will
// not use 4 next.
int VHCPPlayerInteractionManager::CategoryOf(int64_t family)
{
    switch (family) {
    case kVHChatWonderThreat: return 1;
    case kVHChatDefendWonder:
    case kVHChatCannotDefendWonder: return 2;
    case kVHChatArmySent:
    case kVHChatAirForceSent:
    case kVHChatNavySent:
    case kVHChatOtherSent: return 3;
    case kVHChatNothingToSend:
    case kVHChatNothingToSendOther: return 4;
    case kVHChatChallengeAnswer: return 5;
    default: return 0;
    }
}

// A time of 12345 and a seed of 8 give 3, or 4 if 3 was the last. The initial -1 matches no
// wording.
int64_t VHCPPlayerInteractionManager::WordingAt(unsigned long now, int64_t seed, int64_t last)
{
    const uint64_t sum = static_cast<uint64_t>(now) + static_cast<uint64_t>(seed);
    int64_t wording = static_cast<int64_t>(sum % 10u);
    if (wording == last)
        wording = (wording + 1) % 10;
    return wording;
}

bool VHCPPlayerInteractionManager::SendChat(int64_t family, unsigned long displayTime,
                                            long recipient)
{
    const unsigned long now = VHComputerPlayer::GetNow();
    const auto entry = mEntries.find(family);
    // The last millisecond is still silent: a family that spoke at 1000 may speak again at 6001.
    if (entry != mEntries.end() && entry->second.mSilentUntil >= static_cast<int64_t>(now))
        return false;
    // A reference, so the choice is remembered even when the text turns out to be empty.
    int64_t& last = mLastVariant[static_cast<size_t>(CategoryOf(family))];
    last = WordingAt(now, mChatSeed, last);
    const UWideString text = VHGetText(static_cast<long>(family + last));
    if (text.IsEmpty())
        return false;
    VHCPDebugOut("VHCPPlayerInteractionManager::SendChat  family %lld says wording %lld to %ld\n",
                 static_cast<long long>(family), static_cast<long long>(last), recipient);
    return SendChat(family, displayTime, text, recipient);
}

bool VHCPPlayerInteractionManager::SendChat(int64_t family, unsigned long displayTime,
                                            const UWideString& text, long recipient)
{
    if (text.IsEmpty())
        return true;
    const long local = LocalPlayerIndex();
    if (mPlayer != nullptr && (recipient == kVHChatEveryone || recipient == local))
        VHPresentation().AddChatLogEntry(mPlayer->mColor, mPlayer->GetName(), text, displayTime);
    VHCPPIMEntry& record = mEntries[family];
    record.Clear();
    // Set whether or not the line was shown here, which keeps the silence equal on every machine.
    record.mSilentUntil = static_cast<int64_t>(VHComputerPlayer::GetNow() + kVHChatSilence);
    record.mLocalPlayer = local;
    return true;
}

bool VHCPSendChat(const VHComputerPlayer* player, int64_t family, long recipient)
{
    VHCPPlayerInteractionManager* const chat =
        player != nullptr ? player->GetPlayerInteractionManager() : nullptr;
    return chat != nullptr && chat->SendChat(family, kVHChatDisplayTime, recipient);
}
