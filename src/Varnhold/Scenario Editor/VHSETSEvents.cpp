/*
 * Routes the trigger screen's control events to the screen itself or to the sub-editor of the tab
 * concerned, and creates those sub-editors. Handlers that need a sub-editor look it up by tab
 * number and type through Editor, and do nothing when the lookup fails. Several controls can share
 * one event, in which case the ID of the firing control says what was asked. A few handlers work
 * without the screen, on controls stored in the event or on the form's unit selection. Handlers
 * return keseOK whether or not they acted.
 */
#include "VHSETSEvents.h"

#include <cstdio>

#include "UICheckBox.h"
#include "UILBString.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHACenterCamera.h"
#include "VHSEPlayerControls.h"
#include "VHSEServices.h"
#include "VHSETSArea.h"
#include "VHSETSCondition.h"
#include "VHSETSEffect.h"
#include "VHSETSObject.h"
#include "VHSETSTrigger.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnit.h"

namespace {

// T must be the type VHSETSCreateScreen makes for the tab. With another type the cast gives null
// and the handler silently does nothing.
template <typename T>
T* Editor(UIForm* form, unsigned long tab)
{
    VHSETriggerScreen* const screen = VHSETSScreenOf(form);
    return screen != nullptr ? dynamic_cast<T*>(screen->GetSubEditor(tab)) : nullptr;
}

UIControl* Firing(UIEntity* entity)
{
    return dynamic_cast<UIControl*>(entity);
}

} // namespace

VHSETriggerScreen* VHSETSScreenOf(UIForm* form)
{
    return VHSEGetTriggerScreen(dynamic_cast<VHUIFScenarioEditor*>(form));
}

// Gives 0 for an entity that is not a control. A handler that compares against one option's ID
// then takes the branch of the other option.
unsigned long VHSETSFiringID(UIEntity* entity)
{
    const UIControl* const control = Firing(entity);
    return control != nullptr ? static_cast<unsigned long>(control->GetID()) : 0;
}

ESResult VHSEETSCommand::ProcessEvent(UIForm* form, UIEntity*)
{
    // The method to run is a member pointer given at construction, so a plain screen command needs
    // no handler of its own, just a constructor like those below.
    if (VHSETriggerScreen* const screen = VHSETSScreenOf(form))
        (screen->*mCommand)();
    return keseOK;
}

VHSEESelectEntry::VHSEESelectEntry() : VHSEETSCommand(&VHSETriggerScreen::SelectEntry) {}
VHSEENewEntry::VHSEENewEntry() : VHSEETSCommand(&VHSETriggerScreen::NewEntry) {}
VHSEEDuplicateEntry::VHSEEDuplicateEntry() : VHSEETSCommand(&VHSETriggerScreen::DuplicateEntry) {}
VHSEEDeleteEntry::VHSEEDeleteEntry() : VHSEETSCommand(&VHSETriggerScreen::DeleteEntry) {}
VHSEEIncPriority::VHSEEIncPriority() : VHSEETSCommand(&VHSETriggerScreen::IncPriority) {}
VHSEEDecPriority::VHSEEDecPriority() : VHSEETSCommand(&VHSETriggerScreen::DecPriority) {}
VHSEEAlphaSort::VHSEEAlphaSort() : VHSEETSCommand(&VHSETriggerScreen::AlphaSort) {}
VHSEESelectName::VHSEESelectName() : VHSEETSCommand(&VHSETriggerScreen::SelectName) {}

ESResult VHSEEShowTab::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (VHSETriggerScreen* const screen = VHSETSScreenOf(form))
        screen->ShowTab(VHSETSFiringID(entity));
    return keseOK;
}

ESResult VHSEEShowDebugIDs::ProcessEvent(UIForm* form, UIEntity*)
{
    // The flag is flipped before SelectEntry, so that call already runs under the new setting. The
    // flip happens even when the form has no trigger screen.
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->mShowIDs = !manager->mShowIDs;
    if (VHSETriggerScreen* const screen = VHSETSScreenOf(form))
        screen->SelectEntry();
    return keseOK;
}

ESResult VHSEEChangeConditionType::ProcessEvent(UIForm* form, UIEntity*)
{
    if (auto* const editor = Editor<VHSETSCondition>(form, kVHSETSConditionTab))
        editor->ChangeConditionType();
    return keseOK;
}

ESResult VHSEEConditionPlayerResource::ProcessEvent(UIForm* form, UIEntity* entity)
{
    auto* const editor = Editor<VHSETSCondition>(form, kVHSETSConditionTab);
    if (editor == nullptr)
        return keseOK;
    VHSETSConditionControls& controls = editor->GetControls();
    // The number box and the pair of player and combo boxes exclude each other: 2330 shows the
    // first, and any other ID shows the pair.
    const bool amount = VHSETSFiringID(entity) == 2330;
    VHSEShow(controls.mNumbers[0], amount);
    VHSEShow(controls.mPlayers[1], !amount);
    VHSEShow(controls.mCombos[2], !amount);
    return keseOK;
}

ESResult VHSEEObjectDetail::ProcessEvent(UIForm* form, UIEntity* entity)
{
    auto* const editor = Editor<VHSETSObject>(form, kVHSETSObjectTab);
    if (editor == nullptr)
        return keseOK;
    // The mode is set before the refresh, and the test below reads the editor's state after both.
    editor->SetMapMode(VHSETSFiringID(entity) == kVHSETSMapModeID);
    editor->Refresh();
    // Outside select-on-map the form's selection, the unit list and the chosen entries are dropped
    // together, so none is left behind when UpdateSelection runs.
    if (!editor->GetIsSelectOnMap()) {
        if (auto* const editorForm = dynamic_cast<VHUIFScenarioEditor*>(form))
            editorForm->ClearSelection();
        editor->ClearUnitList();
        editor->ClearChosen();
    }
    editor->UpdateSelection();
    return keseOK;
}

ESResult VHSEEObjectCheck::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (auto* const editor = Editor<VHSETSObject>(form, kVHSETSObjectTab))
        editor->CheckChanged(Firing(entity));
    return keseOK;
}

// The list line is used directly as an index into the form's selected units, so the list must keep
// the selection's order. A line past the end, such as 3 with three units, is ignored.
ESResult VHSEEObjectUnitSelect::ProcessEvent(UIForm* form, UIEntity* entity)
{
    auto* const list = dynamic_cast<UILBString*>(entity);
    auto* const editorForm = dynamic_cast<VHUIFScenarioEditor*>(form);
    uint64_t line = 0;
    if (list == nullptr || editorForm == nullptr || list->GetCurrentSelection(line) != keseOK)
        return keseOK;
    const std::vector<VHUnit*>& units = editorForm->GetSelection().GetUnits();
    if (line >= units.size())
        return keseOK;
    // The action posts itself when given its unit.
    auto* const center = new VHACenterCamera();
    center->SetUnit(units[static_cast<size_t>(line)]);
    // Gives up the reference that came with new; the pointer must not be used after this.
    center->Dereference();
    return keseOK;
}

ESResult VHSEEAreaCheck::ProcessEvent(UIForm* form, UIEntity* entity)
{
    auto* const editor = Editor<VHSETSArea>(form, kVHSETSAreaTab);
    auto* const box = dynamic_cast<UIComboBox*>(entity);
    // The first entry, 0, turns area mode on; any other result of the box turns it off.
    if (editor != nullptr && box != nullptr)
        editor->SetAreaMode(box->GetCurrentSelection() == 0);
    return keseOK;
}

ESResult VHSEECenterCameraOnArea::ProcessEvent(UIForm* form, UIEntity*)
{
    auto* const editor = Editor<VHSETSArea>(form, kVHSETSAreaTab);
    GE2DPoint point;
    // GetCenter fills the point and reports whether there is one; without it the camera is not
    // moved.
    if (editor == nullptr || !editor->GetCenter(point))
        return keseOK;
    auto* const center = new VHACenterCamera();
    // The casts drop the fraction, so 12.9 becomes 12.
    center->SetLocation(static_cast<int64_t>(point.x), static_cast<int64_t>(point.y));
    center->Dereference();
    return keseOK;
}

ESResult VHSEETriggerOperator::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (auto* const editor = Editor<VHSETSTrigger>(form, kVHSETSTriggerTab))
        editor->ChangeOperator(VHSETSFiringID(entity));
    return keseOK;
}

ESResult VHSEETriggerConditionTimer::ProcessEvent(UIForm* form, UIEntity* entity)
{
    auto* const editor = Editor<VHSETSTrigger>(form, kVHSETSTriggerTab);
    const auto* const box = dynamic_cast<UICheckBox*>(entity);
    if (editor != nullptr && box != nullptr)
        editor->ShowTimer(box->GetChecked());
    return keseOK;
}

ESResult VHSEETriggerChangeIndex::ProcessEvent(UIForm* form, UIEntity* entity)
{
    // The ID is handed on as it is, and the trigger editor works out from it which entry and
    // direction are meant.
    if (auto* const editor = Editor<VHSETSTrigger>(form, kVHSETSTriggerTab))
        editor->ChangeIndex(VHSETSFiringID(entity));
    return keseOK;
}

ESResult VHSEETriggerRemove::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (auto* const editor = Editor<VHSETSTrigger>(form, kVHSETSTriggerTab))
        editor->RemoveEntry(VHSETSFiringID(entity));
    return keseOK;
}

// Checks the format before snprintf sees it, because a conversion that does not fit the single
// double passed would be undefined behaviour. Formats that fail the check fall back to "%g". For
// example "%.1f%%" with 2.5 gives "2.5%", while "%d" gives "2.5" through the fallback.
std::string VHSETSFormatNumber(const std::string& format, const double value)
{
    // Exactly one conversion, of a floating kind, and no other '%' than "%%".
    unsigned long conversions = 0;
    bool floating = false;
    for (size_t k = 0; k < format.size(); ++k) {
        if (format[k] != '%')
            continue;
        // A "%%" prints a percent sign and takes no argument, so both characters are skipped
        // uncounted.
        if (k + 1 < format.size() && format[k + 1] == '%') {
            ++k;
            continue;
        }
        ++conversions;
        size_t end = k + 1;
        // Steps over flags, width and precision to the conversion letter. A '*' is not in the set,
        // as it would take an argument of its own, so such a format is refused.
        while (end < format.size() &&
               std::string("0123456789.+- #").find(format[end]) != std::string::npos)
            ++end;
        // Holds the verdict on the latest conversion alone, which is enough because more than one
        // is refused below. A format that ends before its letter counts as not floating.
        floating =
            end < format.size() && std::string("fFeEgG").find(format[end]) != std::string::npos;
        k = end;
    }
    char buffer[128];
    // The length limit bounds the format, not the result; snprintf cuts a longer result to fit the
    // buffer.
    if (conversions == 1 && floating && format.size() < 64)
        std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    else
        std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

ESResult VHSEESliderChange::ProcessEvent(UIForm*, UIEntity* entity)
{
    const auto* const slider = dynamic_cast<UISlider*>(entity);
    if (slider == nullptr || mLabel == nullptr)
        return keseOK;
    // With a scale of 0.5 and an offset of 1, position 3 gives 2.5, which the format "%.1f" shows
    // as "2.5".
    const double value =
        static_cast<double>(slider->GetCurrentValue()) * static_cast<double>(mScale) +
        static_cast<double>(mOffset);
    mLabel->SetText(UWideString(VHSETSFormatNumber(VHSETextOf(mFormat), value).c_str()), true);
    return keseOK;
}

ESResult VHSEECheckDisplay::ProcessEvent(UIForm*, UIEntity* entity)
{
    const auto* const box = dynamic_cast<UICheckBox*>(entity);
    if (box == nullptr)
        return keseOK;
    // One state goes to the whole list, so these controls appear and vanish together with the
    // check mark.
    for (UIControl* const control : mControls)
        VHSEShow(control, box->GetChecked());
    return keseOK;
}

ESResult VHSEEUseObjectArea::ProcessEvent(UIForm*, UIEntity* entity)
{
    // The area option is recognised by its pointer, not by its ID as in the handlers above; any
    // other control lists the objects.
    FillScenarioComboBox(mBox, mLabel, Firing(entity) == mAreaOption);
    VHSETSSelect(mBox, 0, true);
    return keseOK;
}

// The caller owns the result, and a kind that is none of the five tabs gives null. A new tab needs
// a case here before Editor can find its sub-editor.
std::unique_ptr<VHSETSBaseObject>
VHSETSCreateScreen(const unsigned long kind, VHSETriggerScreen& screen, unsigned long& counter)
{
    switch (kind) {
    case kVHSETSTriggerTab: return std::make_unique<VHSETSTrigger>(screen, counter);
    case kVHSETSConditionTab: return std::make_unique<VHSETSCondition>(screen, counter);
    case kVHSETSEffectTab: return std::make_unique<VHSETSEffect>(screen, counter);
    case kVHSETSObjectTab: return std::make_unique<VHSETSObject>(screen, counter);
    case kVHSETSAreaTab: return std::make_unique<VHSETSArea>(screen, counter);
    default: return nullptr;
    }
}
