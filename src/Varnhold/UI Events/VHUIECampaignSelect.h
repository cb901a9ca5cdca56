// The campaign screens: the campaign select form (33) lists the chosen campaign's scenarios with
// the player's progress, offers only the next one of a campaign played in order, sets the
// computer players' difficulty and starts a scenario through the scenario intro (form 19); the
// custom campaign form (34) lists the player-made campaigns; the campaign screen (form 8) leads
// to the four built-in campaigns, the learning campaign and the custom ones.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHUIEventFactories.h"

class UIForm;

constexpr long kVHCampaignSelectFormID = 33;
constexpr long kVHCustomCampaignForm = 34;
constexpr long kVHCampaignScreenForm = 8;
constexpr long kVHTextScenarioCompleted = 31807;
constexpr long kVHTextCampaignCompleted = 31806;
constexpr long kVHTextCampaignInProgress = 31805;
constexpr long kVHTextNoDescription = 7124;
constexpr long kVHTextFileCannotOpen = 7152;
constexpr long kVHTextNoCustomCampaigns = 7175;
constexpr long kVHTextPleaseWait = 31842;
// Campaign select controls.
constexpr unsigned long kVHCSScenarioList = 2;
constexpr unsigned long kVHCSDescription = 4;
constexpr unsigned long kVHCSDifficultyLabel = 5;
constexpr unsigned long kVHCSDifficulty = 6;
constexpr unsigned long kVHCSStart = 7;
constexpr unsigned long kVHCSBack = 8;
constexpr unsigned long kVHCSCampaignList = 9;
constexpr unsigned long kVHCSProgress = 10;

// The scenario list of a campaign with the player's completed scenarios: each line's name and
// whether it carries the completed mark, the line to select and the progress text (empty:
// hidden).
struct VHCampaignListing
{
    std::vector<UWideString> mLines;
    std::vector<bool> mCompleted;
    long mSelected = -1;
    UWideString mProgress;
};
VHCampaignListing VHListCampaignScenarios(const std::vector<UWideString>& scenarios,
                                          const std::vector<UWideString>& completed, bool anyOrder);
// " " + text 31807, the mark put after a completed scenario's name.
UWideString VHCampaignCompletedMark();
// The name without the completed mark.
UWideString VHWithoutCompletedMark(const UWideString& line);

// Makes the campaign select events form 33's open and close events.
void VHInstallCampaignSelectEvents(UIForm* form);
// Refreshes form 33 for the manager's campaign: loads it (refusing a built-in whose checksum
// differs from `expected`, 0 = custom, 1 = not tested), puts its archive on the data path, shows
// its scenarios and progress. False with the message shown on failure.
bool VHRefreshCampaign(UIForm* form, uint64_t expected, bool showPicture);

class VHUIECSSEFormOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSEFormOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIECSSEFormClose : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSEFormClose"; }
    ESResult ProcessEvent(UIForm*, UIEntity*) override { return keseOK; }
};

class VHUIECSSESelectScenario : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSESelectScenario"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIECSSESelectDifficultyLevel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSESelectDifficultyLevel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult ProcessEventBase(UIForm* form, UIEntity*);
};

class VHUIECSSEStartScenario : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSEStartScenario"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIECSSEBack : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECSSEBack"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The campaign screen (form 8): the four built-in campaigns, the learning campaign and the
// custom campaigns.
constexpr long kVHTextFirstCampaignButton = 3;
// The built-in campaigns of the screen's buttons, by button (0 to 3) and the learning campaign.
inline constexpr const char* kVHCampaignButtonNames[4] = {"VHTheGreeks", "VHTheBritish",
                                                          "VHTheGermans", "VHTheFuture"};
inline constexpr const char* kVHLearningCampaignName = "VHLearningCampaign";

// Stores the chosen campaign in the campaign form manager, makes the select events form 33's and
// opens it (over a "Please wait..." message when that text exists, else in place of the top form).
void VHStartCampaign(const UWideString& name, const UWideString& description,
                     const UWideString& requiredCiv, bool anyOrder);
// The description and required civilization of a built-in campaign; text 7124 as the
// description when the campaign does not load.
void VHLoadCampaignInfo(const UWideString& name, UWideString& description,
                        UWideString& requiredCiv);

// The campaign screen's text label that shows the description of the button under the pointer.
constexpr unsigned long kVHCampaignScreenDescription = 2;

// Button 0 to 3 of the campaign screen, or the learning campaign (any order).
class VHUIEPCECampaign : public VHUINamedEvent
{
public:
    explicit VHUIEPCECampaign(long button) : mButton(button) {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    // Starts the button's campaign: the body of every button's event.
    ESResult ProcessEventBase(UIForm* form, UIEntity* entity);
    // 0 to 3, or -1 for the learning campaign.
    long mButton;
};

// The four built-in campaigns' buttons (events 86 to 89); each is overridable (presentation) and
// forwards through its slot to the campaign's start.
class VHUIEPCECampaign1 : public VHUIEPCECampaign
{
public:
    VHUIEPCECampaign1() : VHUIEPCECampaign(0) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIEPCECampaign2 : public VHUIEPCECampaign
{
public:
    VHUIEPCECampaign2() : VHUIEPCECampaign(1) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIEPCECampaign3 : public VHUIEPCECampaign
{
public:
    VHUIEPCECampaign3() : VHUIEPCECampaign(2) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIEPCECampaign4 : public VHUIEPCECampaign
{
public:
    VHUIEPCECampaign4() : VHUIEPCECampaign(3) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The campaign screen's open event: the four built-in campaigns' texts are loaded and each of
// their buttons (controls 3 to 6) shows its campaign's description when the pointer enters it.
// Overridable (presentation), as the mouse-over event is.
class VHUIEPCEFormOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPCEFormOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    ESResult ProcessEventBase(UIForm* form, UIEntity* entity);
};
// The pointer entered a control of the campaign screen: a campaign button's description, or an
// empty text for any other control, replaces the text of form 8's label 2.
class VHUIEPCEMouseOver : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPCEMouseOver"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    ESResult ProcessEventBase(UIForm* form, UIEntity* entity);
};
// The description the campaign screen's open event loaded for button 0 to 3 (empty before).
const UWideString& VHCampaignButtonDescription(long button);

// The campaign screen's Back (event 85): the form stack popped (back to the single-player
// screen) and the data paths made again from the game's own folders and running mods.
class VHUIEPCEBackToSinglePlayer : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPCEBackToSinglePlayer"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIEPCECustomCampaign : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEPCECustomCampaign"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The custom campaign form (34): the campaigns of the campaigns folder that are not built in.
class VHUIECCCEFormOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECCCEFormOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIECCCESelectCampaign : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECCCESelectCampaign"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIECCCEOk : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECCCEOk"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
// The custom campaigns in the campaigns folder below "data\" of the start-up folder, in name
// order, without extension and without the built-in ones.
std::vector<UWideString> VHListCustomCampaigns();
// The campaign screen's events by their ids (86 to 89, 92, 93), null for another id.
UIEvent* VHCreatePlayCampaignControlEvent(unsigned long id);
