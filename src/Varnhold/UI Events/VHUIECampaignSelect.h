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
