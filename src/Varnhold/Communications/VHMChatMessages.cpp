/*
 * Applies chat and flare messages on the machine that executes them. The two selection messages
 * store a chat type and custom recipients in the sending player, and VHMInGameChat later reads
 * them through VHChatReaches to decide whether the local player sees the line. A selection
 * therefore affects only lines executed after it. Flares bypass these settings and go to the event
 * lists of the sender and its allies.
 */
#include "VHMChatMessages.h"

#include "NESynchronousCommunications.h"
#include "VHGameUtilities.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHScenarioHost.h"
#include "VHSessionServices.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

namespace {

constexpr long kObserversLabelText = 7202;
constexpr unsigned long kIncomingChatSound = 942;
constexpr long kChatDisplayTimeRow = 25;

// Texts 7174, 7171, 7172 and 7173: the labels of chat types 0 to 3.
UWideString ChatTypeLabel(const int64_t type)
{
    static const long kLabels[] = {7174, 7171, 7172, 7173};
    // An unknown type gets an empty label, and the line is then built without the separating
    // space.
    if (type < 0 || type > kVHChatCustom)
        return UWideString();
    return VHGetText(kLabels[type]);
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

} // namespace

bool VHChatReaches(const VHPlayer& sender, const VHPlayer& local)
{
    // This comes first, so senders see their own lines even with no network slot or an unknown
    // chat type.
    if (&sender == &local)
        return true;
    if (sender.mNetworkSlot == kNESlotNone)
        return false;
    const long localIndex = gWorld != nullptr ? gWorld->GetPlayerIndex(&local) : -1;
    if (localIndex < 0 || localIndex >= kVHPlayerNumbers)
        return false;
    bool reaches = false;
    switch (sender.mSendChatMessageType) {
    case kVHChatAll: reaches = true; break;
    case kVHChatAllies: reaches = sender.mDiplomaticStance[localIndex] == kVHStanceAllied; break;
    // Any stance but allied counts as an enemy here, and it is the sender's stance towards the
    // local player that decides.
    case kVHChatEnemies: reaches = sender.mDiplomaticStance[localIndex] != kVHStanceAllied; break;
    case kVHChatCustom: reaches = sender.mCustomChatRecipients[localIndex]; break;
    default: break;
    }
    // Being out of the game only narrows the audience: the chat type must still let the line
    // through.
    if (sender.mOutOfGame)
        reaches = reaches && local.mOutOfGame;
    return reaches;
}

void VHMChat::Execute()
{
    if (gCommunications == nullptr || mText.IsEmpty())
        return;
    VHPresentation().PostStagingChat(mText, VHLocalNetworkSlot() == mSenderSlot);
}

void VHMInGameChat::Execute()
{
    VHPlayer* const sender = GetSender();
    VHPlayer* const local = LocalPlayer();
    if (sender == nullptr || local == nullptr)
        return;
    if (VHChatReaches(*sender, *local)) {
        UWideString line = sender->mOutOfGame ? VHGetText(kObserversLabelText)
                                              : ChatTypeLabel(sender->mSendChatMessageType);
        if (!line.IsEmpty())
            line += " ";
        line += mText;
        VHPresentation().AddChatLogEntry(
            sender->mColor, sender->GetName(), line,
            static_cast<unsigned long>(VHWorldLong(kChatDisplayTimeRow)));
        // Sound 942 exists only when there are at least 943 sounds, hence the strict comparison.
        // Senders do not hear their own lines.
        if (sender != local && VHSoundObject::GetCount() > kIncomingChatSound)
            VHPlayForLocalPlayer(local, VHSoundObject::Get(kIncomingChatSound));
    }
    // This stands outside the test, so the scenario's last text does not depend on whether the
    // local player may see the line.
    VHScenario().SetLastChatText(mText);
}

void VHMSelectPlayerChatType::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender != nullptr)
        sender->mSendChatMessageType = static_cast<int64_t>(mChatType);
}

void VHMSelectCustomPlayerForChat::Execute()
{
    VHPlayer* const sender = GetSender();
    // The index is unsigned, so one comparison keeps it inside the array. Only the value 1
    // switches a recipient on.
    if (sender != nullptr && mPlayer < static_cast<uint32_t>(kVHPlayerNumbers))
        sender->mCustomChatRecipients[mPlayer] = mReceives == 1;
}

void VHMSendFlare::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr)
        return;
    const U2DPoint<long> tile(static_cast<long>(mX), static_cast<long>(mY));
    // The allies are copied first: an ally's reaction must not change the list being walked.
    const std::vector<VHPlayer*> allies = sender->mAllies;
    sender->mEvents.AddEvent(tile, kVHEventFlare, sender, -1, true);
    for (VHPlayer* const ally : allies) {
        if (ally == nullptr)
            continue;
        // Each ally's event names that ally as its player; the sender is passed on only through
        // FlareReceived.
        ally->mEvents.AddEvent(tile, kVHEventFlare, ally, -1, true);
        ally->FlareReceived(sender, tile);
    }
}
