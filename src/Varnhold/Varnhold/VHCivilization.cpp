/*
 * Keeps one player's purchased upgrades, point balance and name, and leaves the meaning of an
 * upgrade id to gCivilizationManager. A paid purchase prices the id by how many of its category
 * are already owned, takes the points, records the id and applies it. After a load, Reapply
 * applies the recorded ids again but sets those of level 21 aside in mDeferred, which
 * ApplyDeferred works off and empties later. The save functions and Load rely on one fixed order
 * of values, so they have to change together.
 */
#include "VHCivilization.h"

#include <climits>
#include <cmath>

#include "FSFile.h"
#include "UString.h"
#include "VHCivilizationManager.h"
#include "VHGameLayerHost.h"
#include "VHPlayer.h"

namespace {

bool IsDeferredLevel(unsigned short upgrade)
{
    // The low six bits of an id are its level: 149 is 2 * 64 + 21, so level 21 of category 2, and
    // is deferred.
    return (upgrade & 63u) == kVHCivilizationDeferredLevel;
}

long PlayerNumber(const VHPlayer* player)
{
    return player != nullptr ? static_cast<long>(player->mPlayerNumber) : 0;
}

} // namespace

VHCivilization::VHCivilization() = default;

long VHCivilization::GetBaseCost(unsigned short upgrade) const
{
    // The halves-to-even rule rests on the default rounding mode, which nearbyint follows: a table
    // cost of 0.125 becomes 12.5 and then 12.
    float cost = 0.0f;
    if (!gCivilizationManager.LookupLevel(upgrade, nullptr, &cost))
        return 0;
    // Single precision, rounded to the nearest integer with halves to even.
    const float scaled = std::nearbyint(cost * 100.0f);
    // The negated form also catches NaN, which fails both comparisons and must not reach the cast.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f))
        return INT32_MIN;
    return static_cast<long>(scaled);
}

long VHCivilization::GetExtraCost(unsigned short upgrade) const
{
    return gCivilizationManager.GetExtraCost(upgrade);
}

long VHCivilization::CountInCategory(unsigned short upgrade,
                                     const std::vector<unsigned short>* list) const
{
    return gCivilizationManager.CountInCategory(upgrade, list != nullptr ? list : &mPurchased);
}

bool VHCivilization::CanAfford(unsigned short upgrade, unsigned long* cost,
                               const std::vector<unsigned short>* list) const
{
    // With a base of 100, an extra of 10 and two upgrades of the category in the list, the price
    // is 120.
    const long price =
        ComputeCost(GetBaseCost(upgrade), GetExtraCost(upgrade), CountInCategory(upgrade, list));
    // Stored before the verdict, so the caller learns the price on a refusal too.
    if (cost != nullptr)
        *cost = static_cast<unsigned long>(price);
    return !VHGameLayer().LimitsCivilizationPoints() || mAvailablePoints >= price;
}

bool VHCivilization::CanAffordAll(const std::vector<unsigned short>& upgrades) const
{
    // The copy grows with each id, so several of one category get dearer: at base 100 and extra
    // 10, the first two cost 100 and 110.
    std::vector<unsigned short> working = mPurchased;
    for (const unsigned short upgrade : upgrades) {
        if (!CanAfford(upgrade, nullptr, &working))
            return false;
        working.push_back(upgrade);
    }
    return true;
}

bool VHCivilization::Buy(unsigned short upgrade, long player, bool pay)
{
    // Without `pay` the upgrade takes effect but is not recorded, so it is neither saved nor
    // repeated by Reapply.
    if (pay) {
        unsigned long cost = 0;
        if (!CanAfford(upgrade, &cost, nullptr))
            return false;
        mAvailablePoints -= static_cast<long>(cost);
        mPurchased.push_back(upgrade);
    }
    gCivilizationManager.ApplyUpgrade(upgrade, player);
    mUnchanged = 0;
    return true;
}

bool VHCivilization::AddUpgrades(const std::vector<unsigned short>& upgrades, long player, bool pay)
{
    bool bought = true;
    // Upgrades bought before a refusal stay bought and applied; nothing is rolled back.
    for (const unsigned short upgrade : upgrades) {
        bought = Buy(upgrade, player, pay);
        if (!bought)
            break;
    }
    return bought;
}

ESResult VHCivilization::Reapply(VHPlayer* player, unsigned long, unsigned long)
{
    for (const unsigned short upgrade : mPurchased) {
        if (IsDeferredLevel(upgrade)) {
            // The id joins whatever mDeferred already holds, so Reapply should run once before
            // ApplyDeferred; a second run would make the level take effect twice.
            mDeferred.push_back(upgrade);
            continue;
        }
        if (!gCivilizationManager.ApplyUpgrade(upgrade, PlayerNumber(player)))
            return 13;
    }
    return keseOK;
}

ESResult VHCivilization::ApplyDeferred(VHPlayer* player, unsigned long, unsigned long)
{
    for (const unsigned short upgrade : mDeferred)
        if (!gCivilizationManager.ApplyUpgrade(upgrade, PlayerNumber(player)))
            return 13;
    // Reached only when each application succeeded; a further call then finds nothing to do.
    mDeferred.clear();
    return keseOK;
}

void VHCivilization::ApplyLevel21ToWorld()
{
    // Reads mPurchased and not mDeferred, so the result is the same before and after ApplyDeferred
    // has emptied that list.
    for (const unsigned short upgrade : mPurchased)
        if (IsDeferredLevel(upgrade))
            gCivilizationManager.ApplyUpgrade(upgrade, 0);
}

void VHCivilization::AddPoints(long points)
{
    mAvailablePoints += points;
    mMaxPoints += points;
    // SetPointsAndMax leaves this flag as it is.
    mNoPointsAdded = 0;
}

void VHCivilization::SetPointsAndMax(long points)
{
    mAvailablePoints = points;
    mMaxPoints = points;
}

void VHCivilization::SetName(const UWideString& name)
{
    mName = name;
    mUnchanged = 0;
}

ESResult VHCivilization::SaveValues(FSFile& file) const
{
    ESResult result = file.Write(static_cast<unsigned int>(mPurchased.size()));
    for (size_t i = 0; result == keseOK && i < mPurchased.size(); ++i)
        result = file.Write(static_cast<unsigned int>(mPurchased[i]));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(static_cast<uint64_t>(mAvailablePoints)));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(static_cast<uint64_t>(mMaxPoints)));
    if (result == keseOK)
        result = file.Write(mNoPointsAdded);
    if (result == keseOK)
        result = file.Write(mUnchanged);
    return result;
}

ESResult VHCivilization::Save(FSFile& file) const
{
    const ESResult result = SaveValues(file);
    return result == keseOK ? mName.Save(file) : result;
}

ESResult VHCivilization::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // The boundary matches the one in Load: version 0.215 gets 8-bit text, 0.216 and 1.0 the wide
    // form.
    if (major != 0 || minor > 215)
        return Save(file);
    const ESResult result = SaveValues(file);
    return result == keseOK ? UString(mName.GetText()).Save(file) : result;
}

ESResult VHCivilization::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    unsigned int count = 0;
    ESResult result = file.Read(count);
    for (unsigned int i = 0; result == keseOK && i < count; ++i) {
        unsigned int id = 0;
        result = file.Read(id);
        if (result == keseOK)
            mPurchased.push_back(static_cast<unsigned short>(id & 0xFFFFu));
    }
    unsigned int available = 0;
    unsigned int maximum = 0;
    if (result == keseOK)
        result = file.Read(available);
    if (result == keseOK)
        result = file.Read(maximum);
    if (result == keseOK)
        result = file.Read(mNoPointsAdded);
    if (result == keseOK)
        result = file.Read(mUnchanged);
    // The two totals are assigned only once the values before the name have been read; the ids and
    // flags go straight into the members, even when a later read fails.
    if (result != keseOK)
        return result;
    mAvailablePoints = available;
    mMaxPoints = maximum;
    if (major == 0 && minor <= 215) {
        UString narrow;
        result = narrow.Load(file);
        if (result == keseOK)
            mName = narrow.GetText();
        return result;
    }
    return mName.Load(file);
}
