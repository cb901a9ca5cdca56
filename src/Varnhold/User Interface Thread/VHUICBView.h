// The civilization builder's view on the game's form manager: the builder's forms are the forms
// of the interface tables (the builder, its name, save and load dialogs and the civilization
// choice), its lists the tables' upgrade lists (VHUICBListBox), its file lists the toolkit's, its
// messages and questions the manager's message boxes and its sounds the sound manager's. The
// program installs one view when it makes its form manager.
#pragma once

#include <functional>

#include "VHCBView.h"

class UIControl;
class UIForm;
class VHUICBListBox;
class VHUIManager;

class VHUICBView final : public VHCBView
{
public:
    explicit VHUICBView(VHUIManager& manager);
    ~VHUICBView() override;
    VHUICBView(const VHUICBView&) = delete;
    VHUICBView& operator=(const VHUICBView&) = delete;

    // A form already on the stack is not pushed again (false). The open and close actions become
    // the form's open and close events; a form pushed without them keeps the events it has.
    bool PushForm(long form, std::function<void()> onOpen, std::function<void()> onClose) override;
    void CloseTopForm() override;
    long GetTopForm() const override;

    // Controls exist while their form is open.
    bool HasControl(long form, long control) const override;
    // Text labels and edit boxes.
    bool SetControlText(long form, long control, const UWideString& text) override;
    bool GetControlText(long form, long control, UWideString& text) const override;
    bool SetDisplayMode(long form, long control, bool shown) override;
    bool SetDisplayModeAt(long form, long position, bool shown) override;
    bool FocusEditBox(long form, long control) override;

    VHCBUIListBox* GetUpgradeList(long form, long control) override;
    bool DrawListText(long control, long row, const UWideString& text, bool rightJustified,
                      const float colour[3]) override;
    void SetListDirty(long control) override;

    // `folder` lies under the start-up folder on the start-up volume.
    bool FillFileList(long form, long control, const UWideString& folder,
                      const char* extension) override;
    bool GetSelectedFileName(long form, long control, UWideString& name) const override;
    ESResult DeleteSelectedFile(long form, long control) override;

    // Message boxes over the top form; a question's yes action runs once, when it is answered yes.
    void DisplayMessage(const UWideString& text) override;
    void DisplayQuestion(const UWideString& text, std::function<void()> onYes) override;

    // Sounds of the sound manager: a handle above 0 names a loaded sound. Without a sound manager
    // (a program running without sound) every sound loads as a silent handle, so that the builder
    // still opens.
    long LoadSound(const char* file) override;
    void PlaySound(long sound) override;
    void UnloadSound(long sound) override;

    // The main game form's button (its control at position 5) and the current main form's builder
    // control (position 234).
    void SetBuilderButtonBlinking(bool blinking) override;

private:
    UIForm* OpenForm(long form) const;
    UIControl* Control(long form, long control) const;
    VHUICBListBox* List(long form, long control) const;

    VHUIManager& mManager;
};

// The program's view, made on its form manager and given to the builder; removed before the
// manager goes.
void VHInstallCBView(VHUIManager& manager);
void VHRemoveCBView();
