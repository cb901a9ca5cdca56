#include "VHMenuRoadForms.h"

namespace VHMenuRoadForms {

namespace {

constexpr unsigned long kButton = 1;
// A single-line edit box of any text.
constexpr unsigned long kEditBox = 8;
constexpr unsigned long kLabel = 15;

constexpr long kMainScreenForm = 12;
constexpr long kSinglePlayerForm = 6;
constexpr long kGameToolsForm = 9;

// The game's events of the screens these buttons open.
constexpr long kMultiplayerEvent = 30;
constexpr long kGameToolsEvent = 186;
constexpr long kGameSettingsEvent = 32;
constexpr long kCreditsEvent = 252;
constexpr long kScenarioListEvent = 36;
constexpr long kCampaignScreenEvent = 35;
constexpr long kLoadGameEvent = 38;
constexpr long kCampaignEditorEvent = 253;
constexpr long kHostEvent = 254;
constexpr long kJoinEvent = 255;
constexpr long kBackEvent = 188;

} // namespace

std::vector<Form> Forms()
{
    return {{kMultiplayerForm, "multiplayer", 8}, {kCreditsForm, "credits", 6}};
}

std::vector<Control> Controls()
{
    return {// The main screen: Multiplayer, Editors, Options and Credits.
            {kMainScreenForm, 2, kButton},
            {kMainScreenForm, 3, kButton},
            {kMainScreenForm, 4, kButton},
            {kMainScreenForm, 6, kButton},
            // The single-player screen: Scenario, Campaign and Load Saved Game.
            {kSinglePlayerForm, 3, kButton},
            {kSinglePlayerForm, 4, kButton},
            {kSinglePlayerForm, 5, kButton},
            // The game tools menu: Campaign Editor.
            {kGameToolsForm, 0, kButton},
            // The multiplayer screen: the two boxes under their labels, Host, Join and Back.
            {kMultiplayerForm, 6, kLabel},
            {kMultiplayerForm, 1, kEditBox},
            {kMultiplayerForm, 7, kLabel},
            {kMultiplayerForm, 2, kEditBox},
            {kMultiplayerForm, 3, kButton},
            {kMultiplayerForm, 4, kButton},
            {kMultiplayerForm, 5, kButton},
            // The credits screen: its four lines and Back.
            {kCreditsForm, 1, kLabel},
            {kCreditsForm, 3, kLabel},
            {kCreditsForm, 4, kLabel},
            {kCreditsForm, 5, kLabel},
            {kCreditsForm, 2, kButton}};
}

std::vector<ControlEvent> ControlEvents()
{
    using VHSideScreenForms::kClicked;
    return {{kMultiplayerEvent, kMainScreenForm, 2, kClicked},
            {kGameToolsEvent, kMainScreenForm, 3, kClicked},
            {kGameSettingsEvent, kMainScreenForm, 4, kClicked},
            {kCreditsEvent, kMainScreenForm, 6, kClicked},
            {kScenarioListEvent, kSinglePlayerForm, 3, kClicked},
            {kCampaignScreenEvent, kSinglePlayerForm, 4, kClicked},
            {kLoadGameEvent, kSinglePlayerForm, 5, kClicked},
            {kCampaignEditorEvent, kGameToolsForm, 0, kClicked},
            {kHostEvent, kMultiplayerForm, 3, kClicked},
            {kJoinEvent, kMultiplayerForm, 4, kClicked},
            {kBackEvent, kMultiplayerForm, 5, kClicked},
            {kBackEvent, kCreditsForm, 2, kClicked}};
}

} // namespace VHMenuRoadForms
