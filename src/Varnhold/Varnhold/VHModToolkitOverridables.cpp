#include "VHModToolkitOverridables.h"

#include "UITextLabel.h"
#include "VHModOverridables.h"

namespace {

typedef void (*TextLabelFunction)(UITextLabel*);

VHModOverridable* const sComputeTextLabelRectSlot =
    gVHModOverridables.Add("UITextLabel::ComputeTextLabelRect", kVHOverridablePresentation,
                           &UITextLabel::ComputeTextLabelRectBody);
VHModOverridable* const sCheckScrollBarSlot = gVHModOverridables.Add(
    "UITextLabel::CheckScrollBar", kVHOverridablePresentation, &UITextLabel::CheckScrollBarBody);

void ComputeTextLabelRectThroughTable(UITextLabel* const label)
{
    sComputeTextLabelRectSlot->Get<TextLabelFunction>()(label);
}

void CheckScrollBarThroughTable(UITextLabel* const label)
{
    sCheckScrollBarSlot->Get<TextLabelFunction>()(label);
}

} // namespace

void VHModInstallToolkitOverridables()
{
    // A full table (a verification failure already) leaves the toolkit on its own bodies.
    if (sComputeTextLabelRectSlot != nullptr)
        UITextLabel::sComputeTextLabelRect = &ComputeTextLabelRectThroughTable;
    if (sCheckScrollBarSlot != nullptr)
        UITextLabel::sCheckScrollBar = &CheckScrollBarThroughTable;
}
