// A player's civilization: its name and the upgrades it bought with civilization points, in
// purchase order. The civilization manager (gCivilizationManager) prices the upgrades and applies
// them to the player's unit classes. Upgrades of level 21 (the population limit) act on the world
// as well and wait in the deferred list until the game starts.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"

class FSFile;
class VHPlayer;

// The level whose upgrades are held back until the game starts.
constexpr unsigned long kVHCivilizationDeferredLevel = 21;

class VHCivilization
{
public:
    VHCivilization();

    // The base cost of an upgrade: its level's cost times 100, rounded to the nearest integer
    // (halves to even); INT32_MIN when that lies outside the 32-bit range, 0 without its category.
    long GetBaseCost(unsigned short upgrade) const;
    // The extra cost per upgrade already owned in the upgrade's category.
    long GetExtraCost(unsigned short upgrade) const;
    // How many upgrades of the upgrade's category the list (the purchased upgrades when null)
    // holds.
    long CountInCategory(unsigned short upgrade, const std::vector<unsigned short>* list) const;
    static long ComputeCost(long base, long extra, long count) { return base + extra * count; }
    // The price of the upgrade bought after those of the list (the purchased upgrades when null),
    // stored through `cost` when given; true when the limit option is off or the points cover it.
    bool CanAfford(unsigned short upgrade, unsigned long* cost,
                   const std::vector<unsigned short>* list) const;
    // Each upgrade in order priced after the purchased ones and those before it; the points are
    // not reduced between the checks.
    bool CanAffordAll(const std::vector<unsigned short>& upgrades) const;

    // With `pay` the price is taken from the points and the upgrade joins the purchased list
    // (false when the limit option is on and the points do not cover it); the upgrade is then
    // applied to the player of that number.
    bool Buy(unsigned short upgrade, long player, bool pay);
    // Buys in order, stopping after the first refused; the answer of the last Buy (true for none).
    bool AddUpgrades(const std::vector<unsigned short>& upgrades, long player, bool pay);

    // After a load: every purchased upgrade applied again, those of level 21 deferred. 0, or 13 at
    // the first failed application.
    ESResult Reapply(VHPlayer* player, unsigned long major, unsigned long minor);
    // At the game start: the deferred upgrades applied; the list is kept when one fails (13).
    ESResult ApplyDeferred(VHPlayer* player, unsigned long major, unsigned long minor);
    // Every purchased level-21 upgrade applied for the world's own player (number 0).
    void ApplyLevel21ToWorld();

    void AddPoints(long points);
    void SetPoints(long points) { mAvailablePoints = points; }
    void SetPointsAndMax(long points);
    void SetName(const UWideString& name);

    int64_t GetAvailablePoints() const { return mAvailablePoints; }
    int64_t GetMaxPoints() const { return mMaxPoints; }
    bool GetNoPointsAdded() const { return mNoPointsAdded != 0; }
    bool GetUnchanged() const { return mUnchanged != 0; }
    const UWideString& GetName() const { return mName; }
    std::vector<unsigned short>& GetPurchasedUpgrades() { return mPurchased; }
    const std::vector<unsigned short>& GetPurchasedUpgrades() const { return mPurchased; }
    const std::vector<unsigned short>& GetDeferredUpgrades() const { return mDeferred; }

    // Saved form: u32 count and each id as u32, the points' low 32 bits, the two flags and the
    // name (8-bit text up to minor version 215 of major version 0).
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(FSFile& file) const;
    // The saved form of a given version: the name as 8-bit text up to minor version 215 of major
    // version 0, as Load reads it.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

private:
    // Everything of the saved form but the name.
    ESResult SaveValues(FSFile& file) const;
    std::vector<unsigned short> mPurchased;
    std::vector<unsigned short> mDeferred;
    UWideString mName;
    int64_t mAvailablePoints = 0;
    int64_t mMaxPoints = 0;
    uint8_t mNoPointsAdded = 1;
    uint8_t mUnchanged = 1;
};
