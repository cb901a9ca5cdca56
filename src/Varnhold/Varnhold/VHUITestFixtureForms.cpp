#include "VHUITestFixtureForms.h"

#include <mutex>
#include <string>

#include "FSPath.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UILBString.h"
#include "UIEditBox.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "VHAction.h"
#include "VHHeadlessForm.h"
#include "VHHeadlessScreens.h"
#include "VHUIManager.h"
#include "VHUITestFixture.h"
#include "VHUserInterface.h"

namespace {

// A button of a headless form: it has a click trigger, which runs the button's action.
class HeadlessButton final : public VHUITestControl
{
public:
    explicit HeadlessButton(const VHHeadlessForm::Button& button) : mButton(button) {}
    VHUITestControlKind GetKind() const override { return VHUITestControlKind::kOther; }
    unsigned long GetID() const override { return mButton.mID; }
    bool HasClickTrigger() const override { return true; }
    void FireClick() override
    {
        if (mButton.mClick)
            mButton.mClick();
    }

private:
    VHHeadlessForm::Button mButton;
};

// The top form of the stack when it has that id, else null.
UIForm* TopFormWithID(unsigned long id)
{
    UIForm* const form = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
    return form != nullptr && static_cast<unsigned long>(form->GetID()) == id ? form : nullptr;
}

// The form manager with the interface tables loaded (the first time), or null without one; the
// caller holds the stack's lock.
VHUIManager* LoadedManager()
{
    VHUIManager* const manager = gUIManager;
    if (manager != nullptr && manager->GetAllForms().empty())
        manager->LoadDatabase(gDataPath, UString(""));
    return manager;
}

// Opens a form of the interface tables on the interface thread.
class OpenFormAction final : public VHAction
{
public:
    explicit OpenFormAction(unsigned long id) : mID(id) {}
    void Virtual4() override
    {
        const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
        VHUIManager* const manager = LoadedManager();
        if (manager == nullptr)
            return;
        if (UIForm* const form = manager->GetFormByID(static_cast<long>(mID)))
            manager->Push(form);
    }
    void Virtual8() override {}

private:
    unsigned long mID;
};

// Runs a click event of the game's factories by its id on the interface thread, as a control of
// the top form (or of the main game form when no form is on top) would.
class FireEventAction final : public VHAction
{
public:
    explicit FireEventAction(unsigned long id) : mID(id) {}
    void Virtual4() override
    {
        const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
        VHUIManager* const manager = LoadedManager();
        if (manager == nullptr)
            return;
        UIForm* const form = manager->GetTopForm();
        if (UIEvent* const event = manager->CreateControlEvent(form, mID)) {
            event->ProcessEvent(form, nullptr);
            event->Dereference();
        }
    }
    void Virtual8() override {}

private:
    unsigned long mID;
};

// Types a text into the edit box of a slot of the top form on the interface thread, one
// character (of the interface's multibyte text) at a time as the keyboard's text input gives
// them; nothing when the form is no longer on top.
class TypeAction final : public VHAction
{
public:
    TypeAction(unsigned long form, unsigned long slot, std::string text)
        : mForm(form), mSlot(slot), mText(std::move(text))
    {}
    void Virtual4() override
    {
        const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
        UIForm* const form = TopFormWithID(mForm);
        UIEditBox* const box =
            form != nullptr ? dynamic_cast<UIEditBox*>(form->GetControl(mSlot)) : nullptr;
        if (box == nullptr)
            return;
        // A character is its lead byte and the continuation bytes after it.
        for (std::size_t at = 0; at < mText.size();) {
            std::size_t end = at + 1;
            while (end < mText.size() && (static_cast<unsigned char>(mText[end]) & 0xC0) == 0x80)
                ++end;
            const std::string character = mText.substr(at, end - at);
            box->UpdateTranslatedKey(character.c_str(), 1);
            at = end;
        }
    }
    void Virtual8() override {}

private:
    unsigned long mForm;
    unsigned long mSlot;
    std::string mText;
};

// Posts an action to the interface thread; false when there is no interface.
bool Post(VHAction* action)
{
    if (gUserInterface == nullptr) {
        action->Dereference();
        return false;
    }
    gUserInterface->PostAction(action);
    action->Dereference();
    return true;
}

// A control of a form made from the interface tables, read in place. Its click queues its click
// handler on the manager's trigger queue, which the interface thread runs in its next pass.
class ToolkitControl final : public VHUITestControl
{
public:
    ToolkitControl(UIControl& control, unsigned long form, unsigned long slot)
        : mControl(control), mForm(form), mSlot(slot)
    {}
    VHUITestControlKind GetKind() const override
    {
        switch (mControl.GetType()) {
        case kUIKindRadioButton: return VHUITestControlKind::kRadioButton;
        case kUIKindCheckBox: return VHUITestControlKind::kCheckBox;
        case kUIKindEditBox: return VHUITestControlKind::kEditBox;
        case kUIKindComboBox: return VHUITestControlKind::kComboBox;
        case kUIKindListBox:
            return dynamic_cast<const UILBString*>(&mControl) != nullptr
                       ? VHUITestControlKind::kTextList
                       : VHUITestControlKind::kOther;
        default: return VHUITestControlKind::kOther;
        }
    }
    std::vector<std::string> GetEntries() const override
    {
        std::vector<std::string> entries;
        const UILBString* list = dynamic_cast<const UILBString*>(&mControl);
        if (const UIComboBox* const combo = dynamic_cast<const UIComboBox*>(&mControl))
            list = combo->GetListBox();
        if (list != nullptr)
            for (const UWideString& line : list->GetDataArray())
                entries.emplace_back(line.GetText() != nullptr ? line.GetText() : "");
        return entries;
    }
    long GetSelection() const override
    {
        if (const UIComboBox* const combo = dynamic_cast<const UIComboBox*>(&mControl))
            return static_cast<long>(combo->GetCurrentSelection());
        uint64_t index = 0;
        const auto* const list = dynamic_cast<const UILBString*>(&mControl);
        return list != nullptr && list->GetCurrentSelection(index) == keseOK
                   ? static_cast<long>(index)
                   : -1;
    }
    // The player's choice: the selection and its change event, which the interface thread runs.
    void Select(unsigned long index) override
    {
        if (UIComboBox* const combo = dynamic_cast<UIComboBox*>(&mControl))
            combo->SetCurrentSelection(static_cast<int64_t>(index));
    }
    unsigned long GetID() const override { return static_cast<unsigned long>(mControl.GetID()); }
    unsigned long GetToolkitKind() const override
    {
        return static_cast<unsigned long>(mControl.GetType());
    }
    bool HasClickTrigger() const override
    {
        return mControl.GetTriggerEvent(kUITriggerClicked) != nullptr;
    }
    void FireClick() override { mControl.FireTriggerEvent(kUITriggerClicked); }
    void CheckRadio() override
    {
        if (UIRadioButton* const radio = dynamic_cast<UIRadioButton*>(&mControl))
            radio->Check();
    }
    bool IsChecked() const override { return mControl.GetChecked(); }
    void SetChecked(bool checked) override
    {
        if (UICheckBox* const box = dynamic_cast<UICheckBox*>(&mControl))
            box->SetChecked(checked);
    }
    std::string GetText() const override
    {
        const UIEditBox* const box = dynamic_cast<const UIEditBox*>(&mControl);
        return box != nullptr ? std::string(box->GetText().GetText()) : std::string();
    }
    bool Type(const std::string& text) override { return Post(new TypeAction(mForm, mSlot, text)); }

private:
    UIControl& mControl;
    unsigned long mForm;
    unsigned long mSlot;
};

// The form manager's stack as the screens keep it, under the stack's lock: the ids of its forms
// and the numbered buttons of a headless top form, or the controls of a form of the tables.
class FormManagerView final : public VHUITestForms
{
public:
    bool Exists() const override { return gUIManager != nullptr; }
    void Lock() override { VHFormStackLock().lock(); }
    void Unlock() override { VHFormStackLock().unlock(); }
    std::vector<unsigned long> GetStack() const override
    {
        std::vector<unsigned long> stack;
        if (gUIManager == nullptr)
            return stack;
        for (const UIForm* const form : gUIManager->GetForms())
            stack.push_back(static_cast<unsigned long>(form->GetID()));
        return stack;
    }
    unsigned long GetControlCount() const override
    {
        const UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
        if (top == nullptr)
            return 0;
        if (const VHHeadlessForm* const form = dynamic_cast<const VHHeadlessForm*>(top))
            return static_cast<unsigned long>(form->GetButtons().size());
        return top->GetControlCount();
    }
    VHUITestControl* GetControl(unsigned long index) override
    {
        UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
        if (top == nullptr)
            return nullptr;
        if (const VHHeadlessForm* const form = dynamic_cast<const VHHeadlessForm*>(top)) {
            if (index >= form->GetButtons().size())
                return nullptr;
            mButtons.clear();
            mButtons.emplace_back(form->GetButtons()[index]);
            return &mButtons.back();
        }
        UIControl* const control = top->GetControl(index);
        if (control == nullptr)
            return nullptr;
        mControls.clear();
        mControls.emplace_back(*control, static_cast<unsigned long>(top->GetID()), index);
        return &mControls.back();
    }
    bool OpenForm(unsigned long id) override { return Post(new OpenFormAction(id)); }
    bool FireEvent(unsigned long id) override { return Post(new FireEventAction(id)); }
    bool IsGameScreenShown() const override { return gGameScreenActive.load(); }

private:
    std::vector<HeadlessButton> mButtons;
    std::vector<ToolkitControl> mControls;
};

FormManagerView sView;

} // namespace

void VHInstallUITestForms()
{
    gVHUITestForms = &sView;
}
