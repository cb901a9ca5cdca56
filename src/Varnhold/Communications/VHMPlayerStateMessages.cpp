/*
 * Applies messages about a player's state: cheats, resigning, tribute stock, epoch and the
 * civilization builder. Most handlers take the player from GetSender and compare it with any index
 * the message carries, so a message acts on its own sender; the timer message works on the local
 * player, and a purchase on the player the host names. Simulated state changes on each machine
 * that executes the message, while chat lines, sounds and minimap redraws depend on who the local
 * player is. The two builder flags link the timer with the purchase, since either one marks a
 * choice as settled.
 */
#include "VHMPlayerStateMessages.h"

#include "GEColor.h"
#include "VHCBEditableCivilization.h"
#include "VHCheatCodes.h"
#include "VHGameLayerHost.h"
#include "VHGameUtilities.h"
#include "VHMiniMap.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSessionServices.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

namespace {

constexpr long kChatDisplayTimeRow = 25;
constexpr long kResignedText = 31808;
constexpr long kGameTitleText = 31813;
constexpr long kTimerWarningText = 31811;
constexpr long kTimerExpiredText = 31812;
constexpr unsigned long kTimerWarningSound = 936;
constexpr long kGameResultLost = 2;
// Both bounds are inclusive: kinds 2 to 6 pass, 1 and 7 do not. The test also guards the indexing
// of mTributeHeld and mResources by kind.
constexpr long kFirstResourceKind = 2;
constexpr long kLastResourceKind = 6;

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

unsigned long DisplayTime()
{
    return static_cast<unsigned long>(VHWorldLong(kChatDisplayTimeRow));
}

void LocalChatLine(const UWideString& text)
{
    // Without a world or a local player the line is dropped, because its colour and name come from
    // that player.
    const VHPlayer* const local = LocalPlayer();
    if (local != nullptr)
        VHPresentation().AddChatLogEntry(local->mColor, local->GetName(), text, DisplayTime());
}

bool ChoiceSettled(const VHPlayer& player)
{
    return player.mCivBuilderFlags[0] || player.mCivBuilderFlags[1];
}

} // namespace

void VHMCheatCode::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr)
        return;
    VHGetCheatCodes().ApplyCheatCode(mCode, gWorld->GetPlayerIndex(sender), mValue);
}

void VHMMakeWorldVisible::Execute()
{
    // Only the cheat codes send it: a peer's message in a game without cheats shows it nothing.
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr || !gWorld->mCheatCodesAllowed)
        return;
    // The flag flips, so a second message undoes the first. It flips on each machine that executes
    // the message, but only the sender's own machine has a minimap to redraw.
    sender->mWorldVisible = !sender->mWorldVisible;
    if (gWorld->GetPlayerIndex(sender) == static_cast<long>(gWorld->mLocalPlayer) &&
        gMiniMap != nullptr)
        gMiniMap->RedrawAll();
}

void VHMResign::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr || sender->mOutOfGame)
        return;
    const long index = gWorld->GetPlayerIndex(sender);
    // An index of -1 must stop here, since the cast below would make it a huge unsigned player
    // number.
    if (index < 0)
        return;
    gWorld->RemovePlayerFromGame(false, static_cast<unsigned long>(index));
    sender->SetGameResult(kGameResultLost);
    if (sender == LocalPlayer())
        return;
    GEColor white;
    white.red = white.green = white.blue = 1.0f;
    UWideString line;
    sprintf(line, VHGetText(kResignedText).GetText(), sender->GetName().GetText());
    // The sender's name is filled into the resignation text, and the line stays for twice the
    // usual chat time: a setting of 10 gives 20.
    VHPresentation().AddChatLogEntry(white, VHGetText(kGameTitleText), line, 2 * DisplayTime());
}

void VHMAddRemoveResources::Execute()
{
    // Only the sender's own player: a message naming another player's index changes nothing.
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr || gWorld->GetPlayerIndex(sender) != mPlayer)
        return;
    if (mKind < kFirstResourceKind || mKind > kLastResourceKind || mAmount == 0)
        return;
    const long kind = static_cast<long>(mKind);
    // The unsigned 32-bit amount is widened to a signed 64-bit one, so even 4294967295 stays
    // positive in the comparisons. The reference below makes each change to held reach the
    // sender's own record.
    const int64_t amount = static_cast<int64_t>(mAmount);
    int64_t& held = sender->mTributeHeld[kind];
    if (mGiveBack == 1) {
        // A give-back returns only what the earlier takes still hold.
        const int64_t back = amount < held ? amount : held;
        if (back <= 0)
            return;
        held -= back;
        sender->AddResource(kind, static_cast<long>(back));
        return;
    }
    // Any flag other than 1 is a take. An amount equal to the stock is allowed, a larger one
    // changes nothing. Taking 100 adds 100 to held, so a later give-back of 130 returns 100 and
    // leaves held at 0.
    if (amount > sender->mResources[kind])
        return;
    sender->TakeResource(kind, static_cast<long>(amount));
    held += amount;
}

void VHMIncrementEpic::Execute()
{
    // The game sends it nowhere: only a game that allows cheats lets a peer's message through.
    VHPlayer* const sender = GetSender();
    if (sender != nullptr && gWorld != nullptr && gWorld->mCheatCodesAllowed)
        sender->IncrementEpic();
}

void VHMCivTimerExpired::Execute()
{
    VHPlayer* const local = LocalPlayer();
    if (local == nullptr || ChoiceSettled(*local) || local->mOutOfGame)
        return;
    if (mKind == 1) {
        // The count must exceed the index: sound 936 needs at least 937 loaded sounds. With fewer,
        // the chat line still appears.
        if (VHSoundObject::GetCount() > kTimerWarningSound)
            VHPlayForLocalPlayer(local, VHSoundObject::Get(kTimerWarningSound));
        LocalChatLine(VHGetText(kTimerWarningText));
        return;
    }
    if (mKind != 0)
        return;
    VHPresentation().PostCivTimerExpired();
    LocalChatLine(VHGetText(kTimerExpiredText));
    // The loop starts at 1, so player 0 is left out: with four players it visits 1, 2 and 3. The
    // local player is skipped and keeps its flags. The world is known to exist because LocalPlayer
    // found a player in it.
    for (unsigned long i = 1; i < gWorld->mNumPlayers; ++i) {
        VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(i));
        if (player != nullptr && player != local)
            player->mCivBuilderFlags[0] = true;
    }
}

void VHMCivUpgrades::CodeFields(NEWireCoder& coder)
{
    coder.U8(mPlayer);
    coder.U32(mNameID);
    // The count travels in one byte, so of 300 upgrades only the first 255 are written. When
    // reading, this value is only a start that the coder replaces.
    uint8_t count = static_cast<uint8_t>(mUpgrades.size() > 255 ? 255 : mUpgrades.size());
    coder.U8(count);
    if (coder.IsReading()) {
        mUpgrades.clear();
        // Each id takes two bytes, so a count of 200 needs 400 bytes left. A count the data cannot
        // hold fails the reader before the list is resized.
        if (!coder.IsGood() || count > coder.Reader().Left() / 2) {
            coder.Reader().Fail();
            return;
        }
    }
    if (coder.IsReading())
        mUpgrades.resize(count);
    // One loop serves both directions: the id is copied out, coded and stored back, which changes
    // nothing when writing. With at most 255 entries the byte counter stops at 255 without
    // wrapping.
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t id = mUpgrades[i];
        coder.U16(id);
        mUpgrades[i] = id;
    }
    coder.Text(mName);
}

void VHMCivUpgradesRequested::Execute()
{
    // The request reaches every machine in its turn, but only the host answers it: the purchase
    // and a refusal's chat line are the host's alone to send.
    if (VHGameLayer().GetGameMode() >= 2 && VHGameLayer().GetOwnNetworkSlot() != kNESlotHost)
        return;
    // The request is checked for the player whose machine sent it, whatever index it names.
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr)
        return;
    const long index = gWorld->GetPlayerIndex(sender);
    // The index must be 1 to 16, which also makes the cast to one byte below lossless, and must
    // match the player named in the message.
    if (index < 1 || index > 16 || index != static_cast<long>(mPlayer))
        return;
    VHCBRequestUpgrades(static_cast<uint8_t>(index), mName, mUpgrades);
}

void VHMCivUpgradesPurchased::Execute()
{
    // A purchase comes only from the host, and is checked again before it is applied.
    if (mSenderSlot != kNESlotHost || gWorld == nullptr || mPlayer < 1 || mPlayer > 16 ||
        mPlayer >= gWorld->mNumPlayers)
        return;
    VHPlayer* const player = gWorld->GetPlayer(mPlayer);
    if (player == nullptr)
        return;
    if (VHGameLayer().CanBuyCivilization() && player->mCivilizationBought)
        return;
    // The list is accepted or refused as a whole: if it cannot all be afforded, no upgrade is
    // applied.
    if (!player->mCivilization.CanAffordAll(mUpgrades))
        return;
    const UWideString name = mNameID != 0 ? VHGetText(static_cast<long>(mNameID)) : mName;
    VHCBPurchaseUpgrades(mPlayer, name, mUpgrades);
    VHMod().AnnounceCivilizationApplied(player);
    // Both flags are set for another machine's player, so ChoiceSettled holds for it from now on.
    // The local player's flags are not touched here.
    if (player != LocalPlayer()) {
        player->mCivBuilderFlags[0] = true;
        player->mCivBuilderFlags[1] = true;
    }
}
