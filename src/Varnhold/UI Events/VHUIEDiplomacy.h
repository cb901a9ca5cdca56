// The diplomacy screen (form 27): the local player and one row for every other player slot. In a
// row the player chooses an alliance, whether that player receives the custom chat, and tributes
// of five resources. An offer takes its amount and the tribute tax out of the local player's
// stock at once (as a game message) and gives them back when it is lowered, cleared or
// cancelled; OK pays the offers and sends the changed stances and chat choices.
#pragma once

#include <cstdint>

#include "UIForm.h"
#include "VHUIEventFactories.h"

constexpr long kVHDiplomacyForm = 27;
constexpr unsigned long kVHDiplomacyRows = 15;
constexpr unsigned long kVHDiplomacyOK = 184;
constexpr unsigned long kVHDiplomacyClear = 185;
constexpr unsigned long kVHDiplomacyCancel = 186;
// The local player's stock labels: 14 + resource - 2 for the resources 2 to 6.
constexpr unsigned long kVHDiplomacyStockLabel = 14;
constexpr long kVHFirstTributeResource = 2;
constexpr long kVHTributeResources = 5;
constexpr long kVHMostTribute = 99999;
// The texts of the stance buttons.
constexpr long kVHTextFriendly = 29513;
constexpr long kVHTextHostile = 29514;

// The first control of a row and the row's controls after it.
constexpr unsigned long VHDiplomacyRowBase(unsigned long row)
{
    return 19 + 11 * row;
}
constexpr unsigned long kVHRowCustomChat = 1;
constexpr unsigned long kVHRowName = 2;
constexpr unsigned long kVHRowStance = 4;
constexpr unsigned long kVHRowAllied = 5;
constexpr unsigned long kVHRowFirstTribute = 6;

// The resource of a tribute button (2 to 6), 0 for another control.
long VHTributeResource(unsigned long control);
// How much more a stock can offer at a tax: (stock + 0.0001) / (tax + 1.0001), truncated.
long VHTributeLimit(long stock, float tax);

// What the screen holds while it is open: the slot of each row (-1 for none), the offers shown
// and the stock shown.
class VHUIEDSFormManager : public UIFormManager
{
public:
    long mSlots[kVHDiplomacyRows] = {};
    long mOffers[kVHDiplomacyRows][kVHTributeResources] = {};
    long mStock[kVHTributeResources] = {};
};
// The form's manager (made when missing).
VHUIEDSFormManager& VHDiplomacyState(UIForm& form);

// Form event 15: the local player's section and the rows filled, the events attached.
class VHUIEDSOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEDSOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// A left click on a tribute button raises its offer by 100 (500 with Shift) as far as the stock
// holds it with the tax, at most 99999; a right click lowers it by the same step, at least to 0.
class VHUIEDSTributeClick : public VHUINamedEvent
{
public:
    explicit VHUIEDSTributeClick(bool raise) : mRaise(raise) {}
    const char* GetClassName() const override
    {
        return mRaise ? "VHUIEDSTributeLClick" : "VHUIEDSTributeRClick";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    bool mRaise;
    // Shift held (the left Shift key of the keyboard, or a test's choice).
    static bool sShiftForTests;
};

// Every offer given back with its tax; the screen stays open.
class VHUIEDSClearTribute : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEDSClearTribute"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The offers given back and the form closed.
class VHUIEDSCancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEDSCancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The offers paid, the changed stances (unless diplomacy is locked) and chat choices sent, the
// form closed.
class VHUIEDSOKButton : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEDSOKButton"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
