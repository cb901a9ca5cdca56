/*
 * Keeps a draft of civilization upgrades beside the real civilization and turns it into a purchase
 * on request. Picks change only the draft and its points, with prices read from the
 * VHCivilization, which must outlive the draft. Apply passes the draft to VHCBRequestUpgrades,
 * directly or through a network message. That function checks the request against the player's own
 * civilization; VHCBPurchaseUpgrades then writes it. The creator variant can run unlimited, where
 * the point field counts upward as points spent.
 */
#include "VHCBEditableCivilization.h"

#include "VHCivilization.h"
#include "VHCivilizationManager.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHWorld.h"

const char* const kVHDefaultCivilizationName = "Default Civilization";
const char* const kVHCivilizationRefusedText =
    "Player '%s' has a civilization named '%s' which is not compatible with the server's ('%s').";

namespace {

bool IsNetworkGame()
{
    return VHGameLayer().GetGameMode() >= 2;
}

// The player of a carried number: only the game's players 1 to 16.
VHPlayer* RequestingPlayer(uint8_t player)
{
    if (player < 1 || player > 16 || gWorld == nullptr)
        return nullptr;
    return gWorld->GetPlayer(player);
}

} // namespace

VHCBEditableCivilization::VHCBEditableCivilization(VHCivilization* civilization, uint8_t player)
    : VHCBEditableCivilization(civilization, player, false)
{}

VHCBEditableCivilization::VHCBEditableCivilization(VHCivilization* civilization, uint8_t player,
                                                   bool unlimited)
    : mCivilization(civilization), mPlayer(player), mUnlimited(unlimited)
{
    // Must run before the name is set, because it writes the default name. After a later reset the
    // draft bears that default, so HasChoices can be true with no picks.
    ResetToStart();
    mName = civilization->GetName();
}

void VHCBEditableCivilization::ResetToStart()
{
    mName = kVHDefaultCivilizationName;
    mPointsLeft = mCivilization->GetAvailablePoints();
    mPicked.clear();
}

// Counts drafted and purchased upgrades together, so both raise the price of the next one in the
// category.
long VHCBEditableCivilization::PickedInCategory(unsigned short id) const
{
    return gCivilizationManager.CountInCategory(id, &mPicked) +
           gCivilizationManager.CountInCategory(id, &mCivilization->GetPurchasedUpgrades());
}

long VHCBEditableCivilization::GetCost(unsigned short id) const
{
    // With a base of 10, an extra of 5 and two already held in the category, the next costs 10 + 5
    // * 2 = 20.
    return mCivilization->GetBaseCost(id) + mCivilization->GetExtraCost(id) * PickedInCategory(id);
}

long VHCBEditableCivilization::GetRefund(unsigned short id) const
{
    const long owned = PickedInCategory(id);
    const long base = mCivilization->GetBaseCost(id);
    // Returns the price of the last one taken: with three held, 10 + 5 * 2 = 20, the same as
    // GetCost asked when two were held. It therefore has to be called while the pick is still in
    // the list.
    return owned > 0 ? base + mCivilization->GetExtraCost(id) * (owned - 1) : base;
}

bool VHCBEditableCivilization::CanChange() const
{
    // In a network game the draft is open only while the civilization is unchanged. Otherwise it
    // stays open until the local player has a result.
    if (IsNetworkGame())
        return mCivilization->GetUnchanged();
    const VHPlayer* const local = VHPlayerWorldLocalPlayer();
    return local == nullptr || local->mGameResult == 0;
}

int64_t VHCBEditableCivilization::GetMaxPoints() const
{
    return mCivilization->GetMaxPoints();
}

bool VHCBEditableCivilization::AddUpgrade(unsigned short id)
{
    if (id == 0)
        return false;
    // Priced before the pick is stored, since the pick itself raises the category count. A cost
    // equal to the points left is accepted.
    const long cost = GetCost(id);
    if (static_cast<uint64_t>(cost) > static_cast<uint64_t>(mPointsLeft))
        return false;
    mPicked.push_back(id);
    mPointsLeft -= cost;
    return true;
}

bool VHCBEditableCivilization::RemoveUpgrade(unsigned short id)
{
    // Searches the draft alone, so purchased upgrades cannot be given back. Of duplicate picks the
    // first one goes.
    for (auto at = mPicked.begin(); at != mPicked.end(); ++at) {
        if (*at != id)
            continue;
        const long refund = GetRefund(id);
        // In unlimited mode the field holds points spent, so a refund lowers it.
        mPointsLeft += mUnlimited ? -refund : refund;
        // Erasing invalidates the iterator, so the loop must end here.
        mPicked.erase(at);
        return true;
    }
    return false;
}

bool VHCBEditableCivilization::HasChoices() const
{
    return !mPicked.empty() || mName != mCivilization->GetName();
}

bool VHCBEditableCivilization::GetIsUnchanged() const
{
    return mCivilization->GetUnchanged();
}

const std::vector<unsigned short>& VHCBEditableCivilization::GetCivilizationUpgrades() const
{
    return mCivilization->GetPurchasedUpgrades();
}

std::vector<unsigned short> VHCBEditableCivilization::CopyUpgradeIDs() const
{
    std::vector<unsigned short> ids = mPicked;
    const std::vector<unsigned short>& purchased = mCivilization->GetPurchasedUpgrades();
    ids.insert(ids.end(), purchased.begin(), purchased.end());
    return ids;
}

bool VHCBEditableCivilization::Apply()
{
    // A new name alone is enough to send a request.
    if (mPicked.empty() && mName == mCivilization->GetName())
        return false;
    // The result of a direct request is dropped, so true means that the draft was handed on, not
    // that it was accepted. The picks stay in the draft.
    if (IsNetworkGame())
        VHGameLayer().SendCivUpgradesRequested(mPlayer, mName, mPicked);
    else
        VHCBRequestUpgrades(mPlayer, mName, mPicked);
    return true;
}

// Passes player 0, which RequestingPlayer refuses, so a direct request from this draft buys
// nothing.
VHCBCivilizationCreator::VHCBCivilizationCreator(VHCivilization* civilization, bool unlimited)
    : VHCBEditableCivilization(civilization, 0, unlimited)
{
    if (unlimited)
        mPointsLeft = 0;
}

int64_t VHCBCivilizationCreator::GetPointsLeft() const
{
    return mUnlimited ? 0 : mPointsLeft;
}

int64_t VHCBCivilizationCreator::GetMaxPoints() const
{
    // Two picks costing 10 and 15 make this 25 in unlimited mode, while GetPointsLeft stays 0.
    return mUnlimited ? mPointsLeft : VHCBEditableCivilization::GetMaxPoints();
}

bool VHCBCivilizationCreator::AddUpgrade(unsigned short id)
{
    if (id == 0)
        return false;
    if (!mUnlimited)
        return VHCBEditableCivilization::AddUpgrade(id);
    // No limit is tested, but the cost must still be read before the pick is added.
    mPointsLeft += GetCost(id);
    mPicked.push_back(id);
    return true;
}

bool VHCBCivilizationCreator::RemoveUpgrade(unsigned short id)
{
    return VHCBEditableCivilization::RemoveUpgrade(id);
}

bool VHCBRequestUpgrades(uint8_t player, const UWideString& name,
                         const std::vector<unsigned short>& ids)
{
    VHPlayer* const requester = RequestingPlayer(player);
    if (requester == nullptr)
        return false;
    // An earlier purchase blocks a new one only while CanBuyCivilization is true; otherwise the
    // flag is ignored.
    const bool buyAllowed = !VHGameLayer().CanBuyCivilization() || !requester->mCivilizationBought;
    long nameID = 0;
    const VHWorldGameOptions& options = gWorld->mGameOptions;
    bool civilizationAllowed =
        options.mAllowCustomCivs || options.mScenarioGame || VHGameLayer().IsEditorOpen();
    // Reached when custom civilizations are not allowed, so name and upgrades must match a premade
    // one. Without this lookup nameID goes out as 0.
    if (!civilizationAllowed)
        civilizationAllowed =
            gCivilizationManager.MatchesPremadeCivilization(name, name, ids, &nameID);
    // Affordability is checked again on the player's own civilization, independently of the points
    // the draft kept.
    if (buyAllowed && civilizationAllowed && requester->mCivilization.CanAffordAll(ids)) {
        if (IsNetworkGame()) {
            VHGameLayer().SendCivUpgradesPurchased(player, name, ids, nameID);
        } else {
            // As the purchase message does on every machine: the mods hear of the civilization
            // (its tags' traits apply and the civilization_applied event is announced).
            VHCBPurchaseUpgrades(player, name, ids);
            VHMod().AnnounceCivilizationApplied(requester);
        }
        return true;
    }
    // Told to everyone; the request runs on the host alone, so it draws no random number.
    UWideString text;
    sprintf(text, kVHCivilizationRefusedText, requester->GetName().GetText(), name.GetText(),
            VHGameLayer().GetLocalPlayerName().GetText());
    // The same text goes out for all three refusals: already bought, not permitted, or not
    // affordable.
    VHGameLayer().SendChatToAll(text);
    return false;
}

// Checks neither price nor permission, so callers must have done so. The flag it sets is the one
// VHCBRequestUpgrades reads for later requests.
bool VHCBPurchaseUpgrades(uint8_t player, const UWideString& name,
                          const std::vector<unsigned short>& ids)
{
    VHPlayer* const buyer = RequestingPlayer(player);
    if (buyer == nullptr)
        return false;
    buyer->mCivilization.SetName(name);
    buyer->mCivilization.AddUpgrades(ids, player, true);
    buyer->mCivilizationBought = true;
    return true;
}
