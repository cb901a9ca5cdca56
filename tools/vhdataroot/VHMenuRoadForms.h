// The main menu's roads in the synthetic data root: the main screen's further buttons
// (Multiplayer, Editors, Options and Credits beside Single Player and Exit Game), the
// single-player screen's Scenario, Campaign and Load Saved Game, the game tools menu's Campaign
// Editor, the multiplayer screen of the local network (form 39: the player's name, a game's name
// or a host's address, Host, Join and Back) and the credits screen (form 40), each button wired to
// the event of the screen it opens. Their texts and places are VHControlTexts'. Test and demo
// data only.
#pragma once

#include <cstdint>
#include <vector>

#include "VHSideScreenForms.h"

namespace VHMenuRoadForms {

constexpr long kMultiplayerForm = 39;
constexpr long kCreditsForm = 40;

using Form = VHSideScreenForms::Form;
using ControlEvent = VHSideScreenForms::ControlEvent;

// One control: its form, its slot (also its id) and its control type.
struct Control
{
    long mForm;
    uint32_t mSlot;
    unsigned long mType;
};

// The control rows, written after the other screens' rows.
constexpr uint32_t kControlRows = 4 + 3 + 1 + 7 + 5;

std::vector<Form> Forms();
// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
std::vector<ControlEvent> ControlEvents();

} // namespace VHMenuRoadForms
