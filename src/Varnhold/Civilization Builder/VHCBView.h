// What the civilization builder needs of the user interface: the form stack with forms by id,
// controls by id (or by position in a form's control list) with their text and display mode, the
// two upgrade lists, the file lists of the load and save dialogs, message boxes, yes-or-no
// questions, the two button sounds and the blinking builder button. The user interface binds its
// real forms to it; the tests record the calls.
#pragma once

#include <functional>

#include "ESResult.h"
#include "UWideString.h"

class VHCBUIListBox;

// Form and control ids of the user-interface tables the builder uses.
constexpr long kVHCBBuilderForm = 7;
constexpr long kVHCBMainGameForm = 11;
constexpr long kVHCBNameForm = 15;
constexpr long kVHCBSaveForm = 16;
constexpr long kVHCBLoadForm = 17;
constexpr long kVHCBChoiceForm = 35;
constexpr long kVHCBNameLabel = 196;
constexpr long kVHCBAvailableList = 203;
constexpr long kVHCBBoughtList = 204;
constexpr long kVHCBSpentLabel = 206;
constexpr long kVHCBPointsCaption = 209;
constexpr long kVHCBPointsLeftLabel = 210;
constexpr long kVHCBPointsFrame = 448;
constexpr long kVHCBNameEdit = 410;
constexpr long kVHCBSaveFileList = 420;
constexpr long kVHCBSaveFileEdit = 562;
constexpr long kVHCBLoadFileList = 425;

class VHCBView
{
public:
    virtual ~VHCBView() = default;

    // Puts the form on top of the stack; false when the tables have no such form. onOpen runs once
    // the form is on top, onClose whenever it leaves the stack (either may be empty).
    virtual bool PushForm(long form, std::function<void()> onOpen,
                          std::function<void()> onClose) = 0;
    // Closes the top form (running its close action).
    virtual void CloseTopForm() = 0;
    // The id of the top form; -1 when the stack is empty.
    virtual long GetTopForm() const = 0;

    // Controls by id on a form: false when the form or control is missing.
    virtual bool HasControl(long form, long control) const = 0;
    virtual bool SetControlText(long form, long control, const UWideString& text) = 0;
    virtual bool GetControlText(long form, long control, UWideString& text) const = 0;
    virtual bool SetDisplayMode(long form, long control, bool shown) = 0;
    // The control at a position of the form's control list.
    virtual bool SetDisplayModeAt(long form, long position, bool shown) = 0;
    // Selects an edit box's whole text and gives it the keyboard focus.
    virtual bool FocusEditBox(long form, long control) = 0;

    // An upgrade list of a form (null when missing); the view owns it.
    virtual VHCBUIListBox* GetUpgradeList(long form, long control) = 0;
    // Draws one text of a list line; false stops the drawing of the list.
    virtual bool DrawListText(long control, long row, const UWideString& text, bool rightJustified,
                              const float colour[3]) = 0;
    // The list needs drawing again.
    virtual void SetListDirty(long control) = 0;

    // File lists: the folder they list (one folder) with a file-name extension filter, then
    // their entries are made.
    virtual bool FillFileList(long form, long control, const UWideString& folder,
                              const char* extension) = 0;
    // The selected file's name; false when nothing is selected.
    virtual bool GetSelectedFileName(long form, long control, UWideString& name) const = 0;
    virtual ESResult DeleteSelectedFile(long form, long control) = 0;

    virtual void DisplayMessage(const UWideString& text) = 0;
    // A yes-or-no question; onYes runs when the answer is yes.
    virtual void DisplayQuestion(const UWideString& text, std::function<void()> onYes) = 0;

    // The button sounds: a handle (0 when the file cannot be loaded), played and unloaded by it.
    virtual long LoadSound(const char* file) = 0;
    virtual void PlaySound(long sound) = 0;
    virtual void UnloadSound(long sound) = 0;

    // The civilization-builder button of the main game form and the current main form's
    // builder control: blinking and shown, or stopped and hidden.
    virtual void SetBuilderButtonBlinking(bool blinking) = 0;
};

// The view the builder works through; null until the user interface sets it.
VHCBView* VHCBGetView();
void VHCBSetView(VHCBView* view);
