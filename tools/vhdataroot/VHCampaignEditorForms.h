// The campaign editor's form of the synthetic data root (form 36): the campaign's name, author,
// e-mail, description and required civilization in edit boxes of its editing group (1), their
// read-only copies in labels of its locked group (2), the password box, the lists of saved
// campaigns, available scenarios and the campaign's scenarios, and the buttons of the editor's
// events, each control placed by its own edges in fractions of the form; its open and close
// events. The edit boxes and lists start empty (the editor fills them). Test and demo data only.
#pragma once

#include <cstdint>
#include <vector>

#include "VHSideScreenForms.h"

namespace VHCampaignEditorForms {

constexpr long kEditorForm = 36;
constexpr unsigned long kSlots = 50;
constexpr unsigned long kGroups = 3;

// One control: its slot (also its id), its control type, its group and its edges in fractions
// of the form.
struct Control
{
    uint32_t mSlot;
    unsigned long mType;
    unsigned long mGroup;
    double mLeft;
    double mTop;
    double mRight;
    double mBottom;
};

using ControlEvent = VHSideScreenForms::ControlEvent;
using FormEvent = VHSideScreenForms::FormEvent;

// The control rows of the form.
constexpr uint32_t kControlRows = 6 + 4 + 3 + 10;

// The controls in row order; there are kControlRows of them.
std::vector<Control> Controls();
std::vector<ControlEvent> ControlEvents();
std::vector<FormEvent> FormEvents();

} // namespace VHCampaignEditorForms
