// Small pieces the trigger screen's sub-editors share: a combo box that can show a text with no
// line chosen, the binding of an event to a control (the control takes the event's reference),
// and guarded selections for stored indices that may lie past a box's lines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "UIComboBox.h"

class UIControl;
class UIEvent;
class VHSETSUICBPlayer;

class VHSETSComboBox : public UIComboBox
{
public:
    using UIComboBox::UIComboBox;
    // No line chosen; the box shows the text (an empty one for nothing).
    void SelectNone(const UWideString& shown);
};

// Binds the event to the control's trigger and lets go of the maker's reference.
void VHSETSBind(UIControl* control, uint64_t trigger, UIEvent* event);
// Selects a line without firing the box's selection event: the line when the box has it, else
// line 0 when `orFirst` and the box is not empty, else no line (for the editor's own boxes, so
// that a store keeps the stored index).
void VHSETSSelect(UIComboBox* box, int64_t line, bool orFirst);
// The box's chosen line, or -1.
int64_t VHSETSChosen(const UIComboBox* box);
// A player box set to a stored code; a code the box has no line for selects nothing, so that a
// store keeps the code.
void VHSETSLoadPlayer(VHSETSUICBPlayer* box, long code);
// Runs the work with the control's event of the trigger unbound, so that what the work does to
// the control fires nothing; the event is bound again afterwards.
void VHSETSQuietly(UIControl* control, uint64_t trigger, const std::function<void()>& work);
