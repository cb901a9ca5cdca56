// The builder's event actions: what each button, list and form event of the builder's forms does
// when the form manager processes it.
#pragma once

#include "ESResult.h"
#include "VHCivBuilder.h"

// Common base of the builder's actions: code that holds one needs only ProcessEvent, whatever the
// button or list behind it. An action carries no arguments in the call, so whatever it needs must
// be stored in the object or reached from elsewhere.
class VHUIECBEvent
{
public:
    // Virtual so that deleting an event through a base pointer also runs the derived destructor.
    virtual ~VHUIECBEvent() = default;
    virtual ESResult ProcessEvent() = 0;
};

// Declares a final event class without data members; its ProcessEvent still needs a definition of
// its own. The macro leaves out the closing semicolon, which each use supplies.
#define VHCB_DECLARE_EVENT(Name)                                                                   \
    class Name final : public VHUIECBEvent                                                         \
    {                                                                                              \
    public:                                                                                        \
        ESResult ProcessEvent() override;                                                          \
    }

VHCB_DECLARE_EVENT(VHUIECBShowChangeNameDialog);
VHCB_DECLARE_EVENT(VHUIECBAcceptChangeName);
VHCB_DECLARE_EVENT(VHUIECBCancelChangeName);
VHCB_DECLARE_EVENT(VHUIECBShowLoadCivDialog);
VHCB_DECLARE_EVENT(VHUIECBAcceptLoadCivilization);
VHCB_DECLARE_EVENT(VHUIECBCancelLoadCivDialog);
VHCB_DECLARE_EVENT(VHUIECBShowSaveCivDialog);
VHCB_DECLARE_EVENT(VHUIECBAcceptSaveCivilization);
VHCB_DECLARE_EVENT(VHUIECBCancelSaveCivDialog);
VHCB_DECLARE_EVENT(VHUIECBSaveNameSelected);
VHCB_DECLARE_EVENT(VHUIECBDisplayDeleteCivDialog);
VHCB_DECLARE_EVENT(VHUIECBPurchasedUpgradeSelected);
VHCB_DECLARE_EVENT(VHUIECBPotentialUpgradeSelected);
VHCB_DECLARE_EVENT(VHUIECBUpgradePurchaseAttempt);
VHCB_DECLARE_EVENT(VHUIECBUpgradeReturned);
VHCB_DECLARE_EVENT(VHUIECBUpdateControls);
VHCB_DECLARE_EVENT(VHUIECBCancelChanges);
VHCB_DECLARE_EVENT(VHUIECBAcceptChanges);
VHCB_DECLARE_EVENT(VHUIECBCleanUp);

#undef VHCB_DECLARE_EVENT

// The builder form's open event: the display modes of four buttons and the points.
class VHUIECBShowOrHideButtons final : public VHUIECBEvent
{
public:
    explicit VHUIECBShowOrHideButtons(const VHCBFormFlags& flags) : mFlags(flags) {}
    ESResult ProcessEvent() override;

private:
    // A copy, so the event does not depend on the caller's flags still existing when it is
    // processed.
    VHCBFormFlags mFlags;
};
