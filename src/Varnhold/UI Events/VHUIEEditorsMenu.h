// The editors menu of the main screen (the game tools sub-menu, form 9, and the editors sub-menu,
// form 24) with the civilization builder it opens, and the main game form's formation chooser:
// a chosen formation goes to every machine as a game message, the chooser closes and the
// selected unit's formation button shows the chosen shape.
#pragma once

#include "VHUIEventFactories.h"

class VHCivilization;

constexpr long kVHGameToolsForm = 9;
constexpr long kVHEditorsForm = 24;
// The game tools menu's Campaign Editor button's event.
constexpr unsigned long kVHCampaignEditorEvent = 253;
// The main game form's command buttons of the selected unit (nine from 78), its formation
// chooser's buttons (one per formation type from 236), the chooser's group and its backdrop.
constexpr unsigned long kVHFirstCommandButton = 78;
constexpr unsigned long kVHFirstFormationButton = 236;
constexpr unsigned long kVHFormationChooserGroup = 8;
constexpr uint64_t kVHFormationChooserBackground = 152;
// The command kind of the formation command among a unit class's commands.
constexpr long kVHFormationCommand = 30;
constexpr long kVHFormationTypes = 8;
// The main game form's event of formation type 0; types 1 to 7 follow.
constexpr unsigned long kVHFirstFormationEvent = 241;

// A menu form pushed over the current ones, the editor flag cleared (the menus of the main
// screen's roads open so).
void VHOpenMenuForm(long formID);

// Event 186: the game tools sub-menu.
class VHUIEVHESubMenuOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHESubMenuOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Event 189: the editors sub-menu.
class VHUIEVHEEditor : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHEEditor"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Event 188: back to the menu below.
class VHUIEVHEMainMenu : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHEMainMenu"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Events 29 and 187: the scenario editor on a new local game (VHUIManager::StartScenarioEditor).
class VHUIEVHEScenarioEditor : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHEScenarioEditor"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Event 253: the campaign editor (form 36), whose open event starts a new campaign.
class VHUIEVHECampaignEditor : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHECampaignEditor"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Event 240: the civilization builder on the editors menu's own civilization, cleared and given
// the world table's civilization points each time, not from a game.
class VHUIEVHECivBuilder : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEVHECivBuilder"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The civilization that the editors menu's builder edits, for the life of the program.
VHCivilization& VHEditorsMenuCivilization();

// Events 241 to 248 of the main game form: formation types 0 to 7.
class VHUIEFormationChange : public VHUINamedEvent
{
public:
    explicit VHUIEFormationChange(long type);
    const char* GetClassName() const override { return "VHUIEFormationChange"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    long mType;
};
