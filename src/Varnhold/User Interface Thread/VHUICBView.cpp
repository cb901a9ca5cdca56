/*
 * Carries out the builder's requests on the form manager's forms, controls, message boxes and
 * sounds. Most calls look up a control through OpenForm and Control, cast it to the type they need
 * and report failure when the form is closed or the type differs. Actions passed in as functions
 * are wrapped in form events or, for questions, kept in one shared slot until the box is answered.
 * VHInstallCBView owns the single view and registers it with the builder; VHRemoveCBView undoes
 * both.
 */
#include "VHUICBView.h"

#include <memory>
#include <utility>

#include "SESoundManager.h"
#include "UIBlinkingButton.h"
#include "UIEditBox.h"
#include "UIFileListBox.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHUICBListBox.h"
#include "VHUIESaveLoad.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"

namespace {

constexpr long kMainGameForm = 11;
// This and the next constant are positions for GetControl, not control ids for GetControlById.
constexpr unsigned long kMainGameBuilderButton = 5;
constexpr unsigned long kMainFormBuilderControl = 234;
// The forms whose lists are the builder's.
constexpr long kListForms[] = {kVHCBBuilderForm, kVHCBChoiceForm};
// The handle of a sound loaded while the program has no sound manager.
constexpr long kSilentSound = -1;
// The sound category of the interface's sounds and their instances at a time.
constexpr unsigned long kInterfaceSoundCategory = 0;
constexpr unsigned long kInterfaceSoundInstances = 1;

// A form event that runs an action of the builder.
class ActionEvent final : public UIEvent
{
public:
    explicit ActionEvent(std::function<void()> action) : mAction(std::move(action)) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        // The action may replace this event on its form: it runs on a copy.
        const std::function<void()> action = mAction;
        action();
        return keseOK;
    }

private:
    std::function<void()> mAction;
};

void SetFormAction(UIForm& form, const unsigned long type, std::function<void()> action)
{
    UIEvent* const event = new ActionEvent(std::move(action));
    form.SetFormEvent(type, event);
    // Gives up the creator's own reference once the form has been handed the event.
    event->Dereference();
}

// The yes action of the open question (one box at a time is open).
std::function<void()>& PendingYes()
{
    // One slot serves all questions, so a new question replaces the action of the one before.
    static std::function<void()> sYes;
    return sYes;
}

void AnsweredYes(UIForm*)
{
    // The slot is emptied before the action runs. An action that asks another question fills the
    // slot anew, and clearing it afterwards would lose that second action. The explicit null is
    // needed because a moved-from function has no defined content.
    const std::function<void()> yes = std::move(PendingYes());
    PendingYes() = nullptr;
    if (yes)
        yes();
}

void AnsweredNo(UIForm*)
{
    // Also frees whatever the refused action had captured.
    PendingYes() = nullptr;
}

std::unique_ptr<VHUICBView> sView;

} // namespace

VHUICBView::VHUICBView(VHUIManager& manager) : mManager(manager) {}

VHUICBView::~VHUICBView()
{
    // The slot outlives the view, so an action left in it could still run on an answer given after
    // the view is gone.
    PendingYes() = nullptr;
}

UIForm* VHUICBView::OpenForm(const long form) const
{
    // An unknown form and a closed one look the same to callers: both give null.
    UIForm* const found = mManager.GetFormByID(form);
    return found != nullptr && found->GetIsOpen() ? found : nullptr;
}

UIControl* VHUICBView::Control(const long form, const long control) const
{
    UIForm* const found = OpenForm(form);
    // A negative id would turn into a huge unsigned number in the cast, so it is refused first.
    return found != nullptr && control >= 0 ? found->GetControlById(static_cast<uint64_t>(control))
                                            : nullptr;
}

VHUICBListBox* VHUICBView::List(const long form, const long control) const
{
    // The cast of a null pointer is null, so a closed form, an absent control and a control of
    // another type all end as null.
    return dynamic_cast<VHUICBListBox*>(Control(form, control));
}

bool VHUICBView::PushForm(const long form, std::function<void()> onOpen,
                          std::function<void()> onClose)
{
    // Looks the form up directly, since OpenForm would hide the closed form that is wanted here.
    UIForm* const found = mManager.GetFormByID(form);
    if (found == nullptr || found->GetIsOpen())
        return false;
    if (onOpen)
        SetFormAction(*found, kUIFormOpenEvent, std::move(onOpen));
    if (onClose)
        SetFormAction(*found, kUIFormCloseEvent, std::move(onClose));
    // The events are set before the push, so that the open action is already in place when the
    // form opens.
    mManager.Push(found);
    return true;
}

void VHUICBView::CloseTopForm()
{
    if (mManager.GetTopForm() != nullptr)
        mManager.Pop();
}

long VHUICBView::GetTopForm() const
{
    const UIForm* const top = mManager.GetTopForm();
    // -1 stands for an empty stack.
    return top != nullptr ? top->GetID() : -1;
}

bool VHUICBView::HasControl(const long form, const long control) const
{
    return Control(form, control) != nullptr;
}

bool VHUICBView::SetControlText(const long form, const long control, const UWideString& text)
{
    UIControl* const found = Control(form, control);
    // The type is found by trying the casts in turn; a control that is neither a label nor an edit
    // box is left alone and gives false.
    if (auto* const label = dynamic_cast<UITextLabel*>(found)) {
        label->SetText(text, true);
        return true;
    }
    if (auto* const box = dynamic_cast<UIEditBox*>(found)) {
        box->SetText(text);
        return true;
    }
    return false;
}

bool VHUICBView::GetControlText(const long form, const long control, UWideString& text) const
{
    const UIControl* const found = Control(form, control);
    if (const auto* const label = dynamic_cast<const UITextLabel*>(found)) {
        text = label->GetText();
        return true;
    }
    if (const auto* const box = dynamic_cast<const UIEditBox*>(found)) {
        text = box->GetText();
        return true;
    }
    // `text` keeps its old content when the result is false.
    return false;
}

bool VHUICBView::SetDisplayMode(const long form, const long control, const bool shown)
{
    UIControl* const found = Control(form, control);
    if (found == nullptr)
        return false;
    found->SetDisplayMode(shown ? 1 : 0);
    return true;
}

bool VHUICBView::SetDisplayModeAt(const long form, const long position, const bool shown)
{
    UIForm* const found = OpenForm(form);
    // Takes a position in the form's control order, where SetDisplayMode takes an id.
    UIControl* const control = found != nullptr && position >= 0
                                   ? found->GetControl(static_cast<unsigned long>(position))
                                   : nullptr;
    if (control == nullptr)
        return false;
    control->SetDisplayMode(shown ? 1 : 0);
    return true;
}

bool VHUICBView::FocusEditBox(const long form, const long control)
{
    UIForm* const found = OpenForm(form);
    auto* const box = dynamic_cast<UIEditBox*>(Control(form, control));
    if (found == nullptr || box == nullptr)
        return false;
    // The old control is told that it loses the focus before the tab index moves, and the box is
    // told after. A box that already has the focus gets neither call and only has its text
    // selected again.
    if (UIControl* const focused = found->GetControl(found->GetTabIndex()); focused != box) {
        if (focused != nullptr)
            focused->TabbedFrom();
        found->SetTabIndex(static_cast<unsigned long>(box->GetFormIndex()));
        box->TabbedTo();
    }
    box->SelectText();
    return true;
}

VHCBUIListBox* VHUICBView::GetUpgradeList(const long form, const long control)
{
    VHUICBListBox* const list = List(form, control);
    // The pointer leads into the control itself, so it must not be kept beyond the control's life.
    // Changes made through it show on the control after a Refresh.
    return list != nullptr ? &list->GetLines() : nullptr;
}

bool VHUICBView::DrawListText(const long control, const long row, const UWideString& text,
                              const bool rightJustified, const float colour[3])
{
    return VHUICBListBox::DrawRowText(control, row, text, rightJustified, colour);
}

void VHUICBView::SetListDirty(const long control)
{
    // The caller names only the control, so both forms are tried; List gives null for one that is
    // closed. During a selection change the Refresh does nothing, because the list box mirrors its
    // lines itself at the end.
    for (const long form : kListForms)
        if (VHUICBListBox* const list = List(form, control))
            list->Refresh();
}

bool VHUICBView::FillFileList(const long form, const long control, const UWideString& folder,
                              const char* const extension)
{
    auto* const box = dynamic_cast<UIFileListBox*>(Control(form, control));
    if (box == nullptr || extension == nullptr)
        return false;
    // The old entries go first, so that filling the list again replaces them.
    box->DeleteAllEntries();
    VHFillFileList(*box, UString(extension), UString(folder.GetText()), UWideString());
    return true;
}

bool VHUICBView::GetSelectedFileName(const long form, const long control, UWideString& name) const
{
    const auto* const box = dynamic_cast<const UIFileListBox*>(Control(form, control));
    uint64_t line = 0;
    // Without a selected line `name` stays as it was.
    if (box == nullptr || box->GetCurrentSelection(line) != keseOK)
        return false;
    name = box->GetData(line);
    return true;
}

ESResult VHUICBView::DeleteSelectedFile(const long form, const long control)
{
    auto* const box = dynamic_cast<UIFileListBox*>(Control(form, control));
    return box != nullptr ? box->DeleteSelectedFile() : keseNotFound;
}

void VHUICBView::DisplayMessage(const UWideString& text)
{
    mManager.DisplayMessage(text, 1, mManager.GetTopForm(), nullptr, false);
}

void VHUICBView::DisplayQuestion(const UWideString& text, std::function<void()> onYes)
{
    // Stored before the box is shown, so that AnsweredYes finds the action whenever the answer
    // comes.
    PendingYes() = std::move(onYes);
    mManager.DisplayQuestion(text, 1, mManager.GetTopForm(), &AnsweredYes, &AnsweredNo);
}

long VHUICBView::LoadSound(const char* const file)
{
    if (file == nullptr)
        return 0;
    // The silent handle is not 0, so it does not read as a failed load, and it is below 1, so
    // PlaySound and UnloadSound pass over it.
    if (gSoundManager == nullptr)
        return kSilentSound;
    const long sound =
        gSoundManager->Load(UString(file), kInterfaceSoundCategory, kInterfaceSoundInstances);
    // Handles are the manager's index plus one, which leaves 0 free for failure: index 0 becomes
    // handle 1, and a negative index becomes 0. PlaySound and UnloadSound subtract the one again.
    return sound >= 0 ? sound + 1 : 0;
}

void VHUICBView::PlaySound(const long sound)
{
    if (sound > 0 && gSoundManager != nullptr)
        gSoundManager->Play(static_cast<unsigned long>(sound - 1), 1.0f, 0.0f, 1.0f, false,
                            nullptr);
}

void VHUICBView::UnloadSound(const long sound)
{
    if (sound > 0 && gSoundManager != nullptr)
        gSoundManager->Unload(static_cast<unsigned long>(sound - 1));
}

void VHUICBView::SetBuilderButtonBlinking(const bool blinking)
{
    if (auto* const game = dynamic_cast<VHUIFMainGame*>(mManager.GetFormByID(kMainGameForm))) {
        // The form's flag is set even when the button is not found.
        game->mCivBuilderBlinking = blinking;
        if (auto* const button =
                dynamic_cast<UIBlinkingButton*>(game->GetControl(kMainGameBuilderButton)))
            button->SetIsBlinking(blinking);
    }
    UIForm* const main =
        mManager.IsInScenarioEditor() ? mManager.GetScenarioEditor() : mManager.GetMainGameForm();
    UIControl* const control =
        main != nullptr ? main->GetControl(kMainFormBuilderControl) : nullptr;
    if (control == nullptr)
        return;
    // This control is visible only while it blinks, whereas the main game form's button above
    // keeps its display mode.
    control->SetDisplayMode(blinking ? 1 : 0);
    if (auto* const button = dynamic_cast<UIBlinkingButton*>(control))
        button->SetIsBlinking(blinking);
}

void VHInstallCBView(VHUIManager& manager)
{
    sView = std::make_unique<VHUICBView>(manager);
    VHCBSetView(sView.get());
}

void VHRemoveCBView()
{
    // The builder lets go of the view before it is destroyed, so it keeps no dangling pointer. A
    // view that someone else has set since then stays in place.
    if (VHCBGetView() == sView.get())
        VHCBSetView(nullptr);
    sView.reset();
}
