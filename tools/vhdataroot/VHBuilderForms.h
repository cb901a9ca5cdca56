// The civilization builder's forms of the synthetic data root: the builder (form 7: the name, the
// lists of available and bought upgrades, the points and the buttons), the name dialog (form 15),
// the save dialog (form 16) and the load dialog (form 17), each control placed by its own edges in
// fractions of its form, and the events of their buttons and lists (the game's own event ids).
// The builder's controls leave the points of the screen that the backdrop's test reads
// uncovered. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VHSideScreenForms.h"

namespace VHBuilderForms {

constexpr long kBuilderForm = 7;
constexpr long kNameForm = 15;
constexpr long kSaveForm = 16;
constexpr long kLoadForm = 17;

// One form: its id, its label, its number of control slots, and whether it is a dialog over the
// middle of the screen (else the whole screen).
struct Form
{
    long mID;
    std::string mLabel;
    unsigned long mSlots;
    bool mDialog;
};

// One control: its form, slot, id and control type, and its edges in fractions of the form.
struct Control
{
    long mForm;
    uint32_t mSlot;
    long mID;
    unsigned long mType;
    double mLeft;
    double mTop;
    double mRight;
    double mBottom;
};

// An event of a control, as the side screens' are.
using ControlEvent = VHSideScreenForms::ControlEvent;

// The control rows of these forms.
constexpr uint32_t kControlRows = 14 + 3 + 5 + 4;

std::vector<Form> Forms();
// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
std::vector<ControlEvent> ControlEvents();

} // namespace VHBuilderForms
