// The game's event factories: for every event id named in the interface tables, the event object
// that carries out what the control or form means. Each factory serves one group of screens and
// knows its ids through a table of entries {first id, last id, step, class, value}; the form
// manager asks them in a fixed order and takes the first event made. Screens whose events are
// not built yet get a stand-in of the named class that does nothing, so that a screen built
// later replaces its entries, not the tables.
#pragma once

#include "UIEvent.h"
#include "UString.h"

class UIForm;
class UIManager;

// An event that names its class (the game's events and their stand-ins).
class VHUINamedEvent : public UIEvent
{
public:
    virtual const char* GetClassName() const = 0;
};

// The stand-in of an event class not built yet: its name and the values the factory gave it
// (a number, the folder and extension of a file screen, the form it returns to, a control).
class VHUIStandInEvent : public VHUINamedEvent
{
public:
    explicit VHUIStandInEvent(const char* className, long value = 0)
        : mClassName(className), mValue(value)
    {}
    const char* GetClassName() const override { return mClassName; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    const char* mClassName;
    long mValue;
    UString mFolder;
    UString mExtension;
    UIForm* mReturnForm = nullptr;
    UIEntity* mControl = nullptr;
};

// Replaces the top form by its form.
class VHUIECancel : public VHUINamedEvent
{
public:
    explicit VHUIECancel(UIForm* form) : mForm(form) {}
    const char* GetClassName() const override { return "VHUIECancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    UIForm* mForm;
};

// Pops the top form of the event's form manager.
class VHUIESPLECancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPLECancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// An event of one entry of a factory's table: made with the entry's class and value.
struct VHUIEventEntry
{
    unsigned long mFirst;
    unsigned long mLast;
    unsigned long mStep;
    const char* mClassName;
    long mValue;
};
// The entry value that stands for the event's own id.
constexpr long kVHUIEventOwnID = -1;

// The control-event factories, in the order the form manager asks them.
UIEvent* VHCreateCampaignEditorEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateChatLogEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateCivilizationBuilderEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateGameSettingsEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateSaveLoadEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateMainGameEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateMainScreenEvent(UIForm* form, unsigned long id);
UIEvent* VHCreatePlayCampaignEvent(UIForm* form, unsigned long id);
// Its own body, which the factory reaches through its overridable slot.
UIEvent* VHCreatePlayCampaignEventBody(UIForm* form, unsigned long id);
UIEvent* VHCreatePostGameSummaryEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateScenarioIntroEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateScenarioLoadEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateSinglePlayerEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateSinglePlayerLoadEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateQorNetServerSelectEvent(UIForm* form, unsigned long id);
UIEvent* VHCreateDebugSoundEvent(UIForm* form, unsigned long id);
// The form-event factory (form-event types 1 to 20).
UIEvent* VHCreateFormEvent(unsigned long type);

// Adds the factories to the manager in their order.
void VHAddEventFactories(UIManager& manager);

// The folders of the file screens (their extensions are the saved games', VHPSaveGameHeader.h).
constexpr const char* kVHSavedGamesFolder = "Saved Games\\";
constexpr const char* kVHScenariosFolder = "Scenarios\\";
constexpr const char* kVHDataFolder = "data\\";
