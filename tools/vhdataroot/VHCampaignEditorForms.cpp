#include "VHCampaignEditorForms.h"

namespace VHCampaignEditorForms {

namespace {

// The control types of the controls table.
constexpr unsigned long kButton = 1;
constexpr unsigned long kMultiLineEditBox = 7;
constexpr unsigned long kEditBox = 8;
constexpr unsigned long kList = 9;
constexpr unsigned long kLabel = 15;

// The editor's groups: always shown, editing (an unlocked campaign), locked (read-only copies).
constexpr unsigned long kAlways = 0;
constexpr unsigned long kEditing = 1;
constexpr unsigned long kLocked = 2;

using VHSideScreenForms::kClicked;

// The form events of the campaign editor: opening starts a new campaign, closing does nothing.
constexpr long kOpenEvent = 16;
constexpr long kCloseEvent = 17;

} // namespace

std::vector<Control> Controls()
{
    // The campaign's texts on the left, its three lists on the right (the places of the editor's
    // picture test), the locked copies over the editing boxes they stand in for, and the buttons
    // in a row along the bottom.
    return {{2, kEditBox, kEditing, 0.031, 0.042, 0.467, 0.090},
            {3, kEditBox, kEditing, 0.031, 0.108, 0.467, 0.156},
            {7, kEditBox, kEditing, 0.031, 0.175, 0.467, 0.223},
            {11, kMultiLineEditBox, kEditing, 0.031, 0.242, 0.467, 0.415},
            {35, kEditBox, kAlways, 0.031, 0.433, 0.467, 0.481},
            {47, kEditBox, kEditing, 0.031, 0.500, 0.467, 0.548},
            {25, kLabel, kLocked, 0.031, 0.108, 0.467, 0.156},
            {26, kLabel, kLocked, 0.031, 0.175, 0.467, 0.223},
            {27, kLabel, kLocked, 0.031, 0.242, 0.467, 0.415},
            {48, kLabel, kLocked, 0.031, 0.500, 0.467, 0.548},
            {10, kList, kAlways, 0.531, 0.042, 0.967, 0.290},
            {14, kList, kAlways, 0.531, 0.333, 0.967, 0.623},
            {40, kList, kAlways, 0.531, 0.667, 0.967, 0.956},
            // Add, Remove, Up and Down and Save change the campaign (editing group); Open, Delete,
            // New, Main Menu and the password's OK work on any campaign.
            {16, kButton, kEditing, 0.031, 0.600, 0.131, 0.650},
            {17, kButton, kEditing, 0.141, 0.600, 0.241, 0.650},
            {18, kButton, kEditing, 0.251, 0.600, 0.351, 0.650},
            {19, kButton, kEditing, 0.361, 0.600, 0.461, 0.650},
            {20, kButton, kEditing, 0.031, 0.680, 0.131, 0.730},
            {21, kButton, kAlways, 0.141, 0.680, 0.241, 0.730},
            {22, kButton, kAlways, 0.251, 0.680, 0.351, 0.730},
            {23, kButton, kAlways, 0.361, 0.680, 0.461, 0.730},
            {24, kButton, kAlways, 0.031, 0.760, 0.131, 0.810},
            {36, kButton, kAlways, 0.141, 0.760, 0.241, 0.810}};
}

std::vector<ControlEvent> ControlEvents()
{
    return {{190, kEditorForm, 16, kClicked}, {197, kEditorForm, 17, kClicked},
            {195, kEditorForm, 18, kClicked}, {196, kEditorForm, 19, kClicked},
            {193, kEditorForm, 20, kClicked}, {194, kEditorForm, 21, kClicked},
            {191, kEditorForm, 22, kClicked}, {202, kEditorForm, 23, kClicked},
            {198, kEditorForm, 24, kClicked}, {200, kEditorForm, 36, kClicked}};
}

std::vector<FormEvent> FormEvents()
{
    return {{kOpenEvent, kEditorForm, 0}, {kCloseEvent, kEditorForm, 1}};
}

} // namespace VHCampaignEditorForms
