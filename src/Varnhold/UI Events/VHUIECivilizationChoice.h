// The civilization choice screen (form 35): in a game whose options let a player buy a
// civilization once, the player picks one of the saved civilizations, sees its upgrades and
// confirms; the upgrades are then requested from the host as a game message through the
// communications object, on every kind of game alike, so that the purchase reaches every machine
// in the same turn and is never applied by the interface itself.
#pragma once

#include "UString.h"
#include "VHUIEventFactories.h"

class UILBString;
class UITextLabel;

constexpr long kVHCivilizationChoiceForm = 35;
// Controls of form 35.
constexpr unsigned long kVHCivChoiceCancel = 0;
constexpr unsigned long kVHCivChoiceOk = 1;
constexpr unsigned long kVHCivChoiceList = 3;
constexpr unsigned long kVHCivChoiceUpgrades = 4;
constexpr unsigned long kVHCivChoiceStatus = 5;
// The texts of the screen.
constexpr long kVHCivChoicePleaseWaitText = 31842;
constexpr long kVHCivChoiceNoSelectionText = 31846;
constexpr long kVHCivChoiceCannotOpenText = 7152;

// The main game's civilization-builder button (events 24 and 211): the user interface's loop
// opens the builder, or this screen when the game sells a civilization the local player has not
// bought yet.
class VHUIEMGDisplayCivBuilder : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMGDisplayCivBuilder"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Sets the screen up: binds the events, fills the list from the civilization manager, makes it
// the tab stop, shows the selected civilization's upgrades and pauses a game without other
// machines. A multiplayer game runs on: its host drops inputs while paused, the purchase too.
class VHUIEPDCSFormOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSFormOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The screen closes (Cancel, OK or any pop): the pause its opening made ends, so the game runs
// on and the purchase arrives with the next turn.
class VHUIEPDCSFormClose : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSFormClose"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEPDCSCancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSCancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Buys the chosen civilization: the OK button, Enter and a double click in the list.
class VHUIEPDCSOk : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSOk"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The list's selection changed: the upgrade list emptied and the chosen file's load posted.
class VHUIEPDCSSelectCiv : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSSelectCiv"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The list pressed: the upgrade list emptied when no civilization (or the first line) is selected.
class VHUIEPDCSClearCivStats : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPDCSClearCivStats"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Loads a civilization file and shows its upgrades, or the failure in the status label.
class VHUIEPDCSLoadCiv : public VHUINamedEvent
{
public:
    explicit VHUIEPDCSLoadCiv(const UString& file) : mFile(file) {}
    const char* GetClassName() const override { return "VHUIEPDCSLoadCiv"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    UString mFile;
};

// The list's lines from the civilization manager: "<index>/<shown name>/<file name>".
void VHFillCivilizationList(UILBString& list);
// The file of the selected line: false with fewer than three fields, no civilization of the
// shown name or an empty file name.
bool VHSelectedCivilizationFile(const UILBString& list, UString& file);
