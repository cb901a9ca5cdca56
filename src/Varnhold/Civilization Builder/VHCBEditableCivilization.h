// The civilization being edited while the civilization builder is open: the upgrades picked since
// it opened, the points left and the name, on top of the civilization's purchased upgrades. On
// accepting, the picks go out as a request (message 126), which the host checks and, when it
// passes, every machine buys through a purchase (message 127). The creator variant serves the
// scenario editor and the game setup: nothing is requested and, unlimited, points are not counted
// against the picks but summed up as spent.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"

class VHCivilization;

// The built-in texts: 29780, the name of a civilization being reset, and 31843, the refusal.
extern const char* const kVHDefaultCivilizationName;
extern const char* const kVHCivilizationRefusedText;

class VHCBEditableCivilization
{
public:
    VHCBEditableCivilization(VHCivilization* civilization, uint8_t player);
    virtual ~VHCBEditableCivilization() = default;

    virtual bool Apply();
    virtual long GetCost(unsigned short id) const;
    virtual long GetRefund(unsigned short id) const;
    virtual bool CanChange() const;
    virtual int64_t GetPointsLeft() const { return mPointsLeft; }
    virtual int64_t GetMaxPoints() const;
    virtual bool AddUpgrade(unsigned short id);
    virtual bool RemoveUpgrade(unsigned short id);

    void ResetToStart();
    // Picked and purchased upgrades of the id's category.
    long PickedInCategory(unsigned short id) const;
    bool HasChoices() const;
    bool GetIsUnchanged() const;
    const UWideString& GetName() const { return mName; }
    void SetName(const UWideString& name) { mName = name; }
    const std::vector<unsigned short>& GetPicked() const { return mPicked; }
    const std::vector<unsigned short>& GetCivilizationUpgrades() const;
    // The picks followed by the purchased upgrades: the order a civilization file holds.
    std::vector<unsigned short> CopyUpgradeIDs() const;

protected:
    VHCBEditableCivilization(VHCivilization* civilization, uint8_t player, bool unlimited);

    std::vector<unsigned short> mPicked;
    int64_t mPointsLeft = 0;
    VHCivilization* mCivilization;
    UWideString mName;
    uint8_t mPlayer;
    bool mUnlimited = false;
};

class VHCBCivilizationCreator : public VHCBEditableCivilization
{
public:
    VHCBCivilizationCreator(VHCivilization* civilization, bool unlimited);

    bool Apply() override { return true; }
    bool CanChange() const override { return true; }
    int64_t GetPointsLeft() const override;
    int64_t GetMaxPoints() const override;
    bool AddUpgrade(unsigned short id) override;
    bool RemoveUpgrade(unsigned short id) override;
};

// Checks a civilization request of a player (1 to 16; other numbers are refused) and, when the
// options allow a purchase now, the civilization is allowed and the points cover every id, buys
// it (a purchase message in a network game). A refusal is told to every machine as a chat line;
// it changes nothing else. True when the purchase went out.
bool VHCBRequestUpgrades(uint8_t player, const UWideString& name,
                         const std::vector<unsigned short>& ids);
// The purchase on every machine: the player (1 to 16) takes the name and buys the ids with
// payment, and its civilization counts as bought. False for a player number out of range.
bool VHCBPurchaseUpgrades(uint8_t player, const UWideString& name,
                          const std::vector<unsigned short>& ids);
