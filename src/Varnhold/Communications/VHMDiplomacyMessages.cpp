#include "VHMDiplomacyMessages.h"

#include "VHGameUtilities.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSessionServices.h"
#include "VHWorld.h"

namespace {

constexpr long kChatDisplayTimeRow = 25;
constexpr long kTributePaidStatistic = 17;
constexpr long kTributeReceivedStatistic = 18;

struct TributeAmount
{
    long mKind;
    uint32_t mAmount;
};

// The name of a resource kind in a tribute line.
UWideString ResourceName(const long kind)
{
    switch (kind) {
    case kVHResourceFood: return VHGetText(30116);
    case kVHResourceWood:
        return VHGetText(gWorld != nullptr && gWorld->mUsingCarbon ? 30121 : 30117);
    case kVHResourceStone: return VHGetText(30118);
    case kVHResourceGold: return VHGetText(30119);
    default: return VHGetText(30120);
    }
}

void ChatLine(const VHPlayer& player, const UWideString& text)
{
    VHPresentation().AddChatLogEntry(player.mColor, player.GetName(), text,
                                     static_cast<unsigned long>(VHWorldLong(kChatDisplayTimeRow)));
}

} // namespace

void VHMPayTribute::Execute()
{
    VHPlayer* const payer = GetSender();
    if (payer == nullptr || gWorld == nullptr || mRecipient >= gWorld->mNumPlayers)
        return;
    VHPlayer* const recipient = gWorld->GetPlayer(mRecipient);
    if (recipient == nullptr)
        return;
    // The body's order, in which the totals and statistics grow.
    const TributeAmount paid[] = {{kVHResourceFood, mFood},
                                  {kVHResourceGold, mGold},
                                  {kVHResourceIron, mIron},
                                  {kVHResourceStone, mStone},
                                  {kVHResourceWood, mWood}};
    // The diplomacy screen took every amount (the tax included) from the payer before: an amount
    // above what those takes still hold (a forged or a repeated message) pays nothing at all.
    for (const TributeAmount& entry : paid) {
        if (static_cast<int64_t>(entry.mAmount) > payer->mTributeHeld[entry.mKind])
            return;
    }
    for (const TributeAmount& entry : paid) {
        if (entry.mAmount == 0)
            continue;
        const long amount = static_cast<long>(entry.mAmount);
        payer->mTributes[kVHTributePaid][entry.mKind - kVHResourceFood] += amount;
        payer->mStatistics.Reset(kTributePaidStatistic, amount);
        recipient->AddResource(entry.mKind, amount);
        recipient->mTributes[kVHTributeReceived][entry.mKind - kVHResourceFood] += amount;
        recipient->mStatistics.Reset(kTributeReceivedStatistic, amount);
    }
    // The tribute settles what the diplomacy screen took for it (the tax included): none of it
    // can be given back any more.
    for (int64_t& held : payer->mTributeHeld)
        held = 0;

    const VHPlayer* const local = gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer));
    if (local == nullptr || (local != payer && local != recipient))
        return;
    UWideString line;
    if (local == payer)
        sprintf(line, "%s %s ", VHGetText(31602).GetText(), recipient->GetName().GetText());
    else
        sprintf(line, "%s %s ", payer->GetName().GetText(), VHGetText(31600).GetText());
    // The line's order differs from the body's.
    const TributeAmount shown[] = {{kVHResourceFood, mFood},
                                   {kVHResourceWood, mWood},
                                   {kVHResourceStone, mStone},
                                   {kVHResourceGold, mGold},
                                   {kVHResourceIron, mIron}};
    for (const TributeAmount& entry : shown) {
        if (entry.mAmount == 0)
            continue;
        UWideString part;
        sprintf(part, "%lu %s ", static_cast<unsigned long>(entry.mAmount),
                ResourceName(entry.mKind).GetText());
        line += part;
    }
    ChatLine(*payer, line);
}

void VHMSetDiplomaticStance::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr || mOther >= gWorld->mNumPlayers ||
        mOther >= static_cast<uint32_t>(kVHPlayerNumbers))
        return;
    const long senderIndex = gWorld->GetPlayerIndex(sender);
    if (senderIndex < 0)
        return;
    gWorld->SetDiplomaticStance(static_cast<unsigned long>(senderIndex), static_cast<long>(mOther),
                                static_cast<long>(mStance));
    UWideString line;
    sprintf(line, "%s %s %s", sender->GetName().GetText(), VHGetText(31601).GetText(),
            VHGetText(mStance != 0 ? 29514 : 29513).GetText());
    ChatLine(*sender, line);
}
