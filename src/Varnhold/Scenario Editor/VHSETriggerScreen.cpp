/*
 * Runs the page on which trigger records are edited: one shared list, name box and set of buttons
 * serve a sub-editor per tab, and the sub-editors handle the records themselves. Commands such as
 * NewEntry and AlphaSort take the same path: store the loaded entry, change the records, then
 * FillList, SelectLine and ShowSelection. They share the sub-editor's mSelectedIndex and mLoaded;
 * a set mLoaded lets the controls be stored into the record at that index, so it must be off while
 * the two do not match. FillList overwrites mLoaded, so code that needs the old value reads it
 * first.
 */
#include "VHSETriggerScreen.h"

#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSControls.h"
#include "VHSETSEvents.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"

namespace {

// Indexed by the tab number, which is also the kind given to VHSETSCreateScreen and the offset
// from kVHSETSFirstTabID, so this order must stay in step with both.
constexpr unsigned char kTabGroups[kVHSETSTabs] = {kVHSETSTriggerGroup, kVHSETSConditionGroup,
                                                   kVHSETSEffectGroup, kVHSETSObjectGroup,
                                                   kVHSETSAreaGroup};
constexpr float kLineHeight = 16.0f;

// The button joins the common group, not a tab's group, so a change of tab leaves it alone. Text 0
// leaves it without a caption, as for the square buttons beside the list.
UIButton* MakeButton(VHSEControlMaker& maker, unsigned long id, long text, const GERectangle& box)
{
    auto* const button =
        new UIButton(id, nullptr, nullptr, nullptr, box, maker.GetForm(), maker.NextSlot(), 1);
    if (text != 0)
        button->SetText(VHSEText(text), nullptr);
    button->SetTextColor(kVHSEYellow);
    return maker.Add(button, kVHSETSCommonGroup);
}

} // namespace

unsigned char VHSETSTabGroup(const unsigned long tab)
{
    // An unknown tab falls back to the trigger group instead of reading past the table.
    return tab < kVHSETSTabs ? kTabGroups[tab] : kVHSETSTriggerGroup;
}

// Null without a form, and also when the page of that row is missing or of another type, so
// callers must test the result.
VHSETriggerScreen* VHSEGetTriggerScreen(const VHUIFScenarioEditor* form)
{
    return form != nullptr ? dynamic_cast<VHSETriggerScreen*>(form->GetPage(kVHSETriggersRow))
                           : nullptr;
}

VHSETriggerScreen::VHSETriggerScreen(unsigned long& counter, VHUIFScenarioEditor* form)
    : mForm(form)
{
    // The same counter serves the maker and then the sub-editors, so the order of creation
    // matters. The sub-editors also get a screen whose own controls already exist.
    VHSEControlMaker maker(form, counter, mControls);
    MakeControls(maker);
    for (unsigned long kind = 0; kind < kVHSETSTabs; ++kind)
        mEditors[kind] = VHSETSCreateScreen(kind, *this, counter);
    // All tab groups start disabled; Enter turns on the current one.
    for (const unsigned char group : kTabGroups)
        SetGroup(group, false);
    mCurrentTabGroup = kVHSETSTriggerGroup;
    mCurrentTab = 0;
}

void VHSETriggerScreen::MakeControls(VHSEControlMaker& maker)
{
    UIForm* const form = maker.GetForm();
    mList = maker.Add(new UILBString(kVHSETSListID, std::vector<UWideString>(), nullptr, true,
                                     GERectangle::FromEdges(4.0f, 312.0f, 303.0f, 416.0f), form,
                                     maker.NextSlot(), 1),
                      kVHSETSCommonGroup);
    mList->SetTextColor(kVHSEYellow);
    mList->SetScrollBarBgOpacity(kVHSEOpacity);
    VHSETSBind(mList, kUITriggerSelectionChanged, new VHSEESelectEntry());
    for (unsigned long tab = 0; tab < kVHSETSTabs; ++tab) {
        // Tab 2, for example, gets text 30301 and spans 124 to 181.
        const float left = 4.0f + 60.0f * static_cast<float>(tab);
        auto* const button =
            new UIRadioButton(kVHSETSFirstTabID + tab, VHSEText(30299 + static_cast<long>(tab)),
                              nullptr, GERectangle::FromEdges(left, 290.0f, left + 57.0f, 309.0f),
                              form, maker.NextSlot(), 1, true, tab == 0, true);
        mTabs[tab] = maker.Add(button, kVHSETSCommonGroup);
        VHSETSBind(button, kUITriggerChecked, new VHSEEShowTab());
    }
    mNew = MakeButton(maker, kVHSETSNewID, 30304, GERectangle::FromEdges(4, 418, 93, 437));
    VHSETSBind(mNew, kUITriggerClicked, new VHSEENewEntry());
    mDuplicate =
        MakeButton(maker, kVHSETSDuplicateID, 30305, GERectangle::FromEdges(104, 418, 193, 437));
    VHSETSBind(mDuplicate, kUITriggerClicked, new VHSEEDuplicateEntry());
    mDelete = MakeButton(maker, kVHSETSDeleteID, 30306, GERectangle::FromEdges(204, 418, 293, 437));
    VHSETSBind(mDelete, kUITriggerClicked, new VHSEEDeleteEntry());
    // The bitmap buttons are 20 pixels square, one pixel apart, beside the list.
    float top = 312.0f;
    // Each call hands out a box and moves top on by 21, so the order of the calls is the order on
    // the screen: tops 312, 333, 354 and 375.
    const auto next = [&top]() {
        const GERectangle box = GERectangle::FromEdges(305.0f, top, 324.0f, top + 19.0f);
        top += 21.0f;
        return box;
    };
    mSort = MakeButton(maker, kVHSETSSortID, 0, next());
    VHSETSBind(mSort, kUITriggerClicked, new VHSEEAlphaSort());
    mMoveUp = MakeButton(maker, kVHSETSMoveUpID, 0, next());
    VHSETSBind(mMoveUp, kUITriggerClicked, new VHSEEIncPriority());
    mMoveDown = MakeButton(maker, kVHSETSMoveDownID, 0, next());
    VHSETSBind(mMoveDown, kUITriggerClicked, new VHSEEDecPriority());
    mShowIDs = maker.Add(new VHSETSShowIDsCheckBox(kVHSETSShowIDsID, UWideString(""), nullptr,
                                                   next(), form, maker.NextSlot(), 1, true),
                         kVHSETSCommonGroup);
    VHSETSBind(mShowIDs, kUITriggerClicked, new VHSEEShowDebugIDs());
    mNameLabel = maker.Label(kVHSETSNameLabelID, VHSEText(30307),
                             GERectangle::FromEdges(329, 290, 578, 290 + kLineHeight - 1),
                             kVHSETSCommonGroup);
    mNameBox = maker.Edit(kVHSETSNameBoxID, 28, false,
                          GERectangle::FromEdges(329, 312, 578, 312 + kLineHeight + 5),
                          kVHSETSCommonGroup);
    VHSETSBind(mNameBox, kUITriggerEnter, new VHSEESelectName());
    mDescriptionLabel = maker.Label(kVHSETSDescriptionLabelID, VHSEText(30376),
                                    GERectangle::FromEdges(589, 290, 808, 290 + kLineHeight - 1),
                                    kVHSETSCommonGroup);
    // The label ends at 305, so the box below it runs from 310 to 407.
    const float labelBottom = 290.0f + kLineHeight - 1.0f;
    auto* const description =
        new UIEditBox(kVHSETSDescriptionBoxID, nullptr, 6, false,
                      GERectangle::FromEdges(589, labelBottom + 5, 808, labelBottom + 102), form,
                      maker.NextSlot(), 1, true, false);
    description->SetTextColor(kVHSEYellow);
    mDescriptionBox = maker.Add(description, kVHSETSCommonGroup);
    VHSEShow(mDescriptionLabel, false);
    VHSEShow(mDescriptionBox, false);
}

VHSETriggerScreen::~VHSETriggerScreen()
{
    // The sub-editors go first, while the screen they were given still has its controls. The
    // controls are then detached from the form before they are deleted, so that the form is not
    // left with pointers to freed controls.
    for (auto& editor : mEditors)
        editor.reset();
    VHSEDetachControls(mForm, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

UIControl* VHSETriggerScreen::GetControl(const unsigned long id) const
{
    for (UIControl* const control : mControls)
        if (control->GetID() == id)
            return control;
    return nullptr;
}

void VHSETriggerScreen::SetGroup(const unsigned char group, const bool enabled)
{
    // Without a form or the group nothing happens, so callers need no test of their own.
    UIEntityGroup* const entities = mForm != nullptr ? mForm->GetEntityGroup(group) : nullptr;
    if (entities == nullptr)
        return;
    if (enabled)
        entities->Enable();
    else
        entities->Disable();
}

uint64_t VHSETriggerScreen::LineCount() const
{
    return mList->GetLineCount();
}

// The line is to be used only when the answer is true: a selection at or past the line count is
// treated as none.
bool VHSETriggerScreen::ValidSelection(uint64_t& line) const
{
    return mList->GetCurrentSelection(line) == keseOK && line < LineCount();
}

void VHSETriggerScreen::SelectLine(const uint64_t line, const bool scroll)
{
    // A line past the end is ignored, which also covers an empty list.
    if (line < LineCount())
        mList->ChangeSelectionIndex(line, false, scroll);
}

// The gate in front of the store calls: without a loaded entry the controls may hold values of
// another record, or of none, and storing them would overwrite the record at mSelectedIndex.
void VHSETriggerScreen::StoreIfLoaded()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor != nullptr && editor->mLoaded)
        editor->Store();
}

// Rebuilds the lines from the sub-editor's names, with mLoaded off meanwhile. Afterwards the flag
// merely says whether there are lines; the controls have not been loaded again and the selection
// has not been restored. Callers therefore select a line and load the entry next, or set the state
// themselves.
void VHSETriggerScreen::FillList()
{
    mList->DeleteAllEntries();
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    editor->mLoaded = false;
    std::vector<UWideString> names;
    editor->GetNames(names);
    mList->AppendStringArray(names);
    const bool lines = LineCount() != 0;
    SetGroup(mCurrentTabGroup, lines);
    editor->mLoaded = lines;
}

void VHSETriggerScreen::ShowSelection()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const bool ids = manager != nullptr && manager->mShowIDs;
    // The box follows the manager's flag without firing its own toggle again.
    if (mShowIDs->GetChecked() != ids)
        VHSETSQuietly(mShowIDs, kUITriggerClicked, [this, ids]() { mShowIDs->SetChecked(ids); });
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    const bool valid = editor != nullptr && ValidSelection(line);
    for (UIControl* const control :
         {static_cast<UIControl*>(mNameBox), static_cast<UIControl*>(mNameLabel),
          static_cast<UIControl*>(mDelete), static_cast<UIControl*>(mDuplicate)})
        VHSEShow(control, valid);
    if (editor == nullptr)
        return;
    if (valid) {
        // The index is set before Load so that the controls and mSelectedIndex stand for the same
        // record; from here on a store is right again.
        editor->mSelectedIndex = line;
        editor->mLoaded = true;
        SetGroup(mCurrentTabGroup, true);
        editor->Load();
    } else {
        // With no line selected the flag goes off, so what is left in the controls cannot be
        // stored.
        editor->mLoaded = false;
        SetGroup(mCurrentTabGroup, false);
        HideText();
    }
}

void VHSETriggerScreen::SelectEntry()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    uint64_t line = 0;
    if (!ValidSelection(line)) {
        if (LineCount() == 0) {
            editor->mSelectedIndex = 0;
            editor->mLoaded = false;
            return;
        }
        line = LineCount() - 1;
    }
    // The store must come before the index moves: the controls still hold the old entry, and later
    // its values would go into the newly chosen record.
    StoreIfLoaded();
    editor->mSelectedIndex = line;
    // The refill picks up a name changed by the store but empties the list first, so the line has
    // to be selected again.
    FillList();
    SelectLine(line, false);
    ShowSelection();
}

void VHSETriggerScreen::ShowTab(const unsigned long id)
{
    ShowTabAt(id, nullptr);
}

void VHSETriggerScreen::ShowTabAt(const unsigned long id, const uint64_t* row)
{
    // The old tab is stored, disabled and deactivated while mCurrentTab still stands for it; after
    // the change below GetCurrentEditor gives the new one.
    StoreIfLoaded();
    SetGroup(mCurrentTabGroup, false);
    if (VHSETSBaseObject* const old = GetCurrentEditor())
        old->Deactivate();
    HideText();
    // An id outside the tabs keeps the current tab, which is then shown afresh.
    if (id >= kVHSETSFirstTabID && id < kVHSETSFirstTabID + kVHSETSTabs) {
        mCurrentTab = id - kVHSETSFirstTabID;
        mCurrentTabGroup = kTabGroups[mCurrentTab];
    }
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    // A jump names the row to show; the record there is loaded afresh.
    if (row != nullptr)
        editor->mSelectedIndex = *row;
    // Read before FillList overwrites the flag. A given row counts as loaded, or the last line
    // would replace it below.
    const bool wasLoaded = row != nullptr || editor->mLoaded;
    FillList();
    if (LineCount() != 0) {
        if (!wasLoaded || editor->mSelectedIndex >= LineCount())
            editor->mSelectedIndex = LineCount() - 1;
        SelectLine(editor->mSelectedIndex, true);
    } else {
        editor->mLoaded = false;
        editor->mSelectedIndex = 0;
    }
    editor->Activate();
    ShowSelection();
    if (mForm != nullptr)
        mForm->SetAllControlsDirty();
}

void VHSETriggerScreen::NewEntry()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    // The pending edits belong to the old entry, so they are stored before New can change the
    // records or the index.
    StoreIfLoaded();
    editor->New();
    FillList();
    if (LineCount() != 0)
        SelectLine(LineCount() - 1, true);
    ShowSelection();
}

void VHSETriggerScreen::DuplicateEntry()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line))
        return;
    // Stored first so that the pending edits are in the record before it is duplicated.
    StoreIfLoaded();
    editor->Duplicate();
    FillList();
    if (LineCount() != 0)
        SelectLine(LineCount() - 1, true);
    ShowSelection();
}

void VHSETriggerScreen::DeleteEntry()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line))
        return;
    // Nothing is stored here: the controls hold the values of the entry that is about to go.
    editor->mSelectedIndex = line;
    editor->Delete();
    FillList();
    // FillList has just set the flag while the controls still show the deleted entry. Clearing it
    // keeps those values out of the record that has moved up to this index, until ShowSelection
    // loads that one.
    editor->mLoaded = false;
    if (LineCount() != 0)
        SelectLine(line < LineCount() ? line : LineCount() - 1, true);
    ShowSelection();
}

void VHSETriggerScreen::IncPriority()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line) || line == 0)
        return;
    StoreIfLoaded();
    editor->mSelectedIndex = line;
    editor->MoveUp();
    editor->mSelectedIndex = line - 1;
    FillList();
    SelectLine(line - 1, true);
    ShowSelection();
}

void VHSETriggerScreen::DecPriority()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line) || line + 1 >= LineCount())
        return;
    StoreIfLoaded();
    editor->mSelectedIndex = line;
    editor->MoveDown();
    editor->mSelectedIndex = line + 1;
    FillList();
    SelectLine(line + 1, true);
    ShowSelection();
}

void VHSETriggerScreen::AlphaSort()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line))
        return;
    StoreIfLoaded();
    editor->Sort();
    editor->mSelectedIndex = 0;
    FillList();
    SelectLine(0, true);
    ShowSelection();
}

void VHSETriggerScreen::SelectName()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    uint64_t line = 0;
    if (editor == nullptr || !ValidSelection(line))
        return;
    // Unlike the other commands, this one shows the entry before the refill. The controls are thus
    // already loaded when the list is rebuilt, and the index and the flag are set by hand
    // afterwards.
    StoreIfLoaded();
    ShowSelection();
    FillList();
    SelectLine(line, false);
    // The list was filled again: the entry stays loaded at its line.
    editor->mSelectedIndex = line;
    editor->mLoaded = true;
    const UWideString name = mNameBox->GetText();
    // The caret goes behind the last character of the name; a null text counts as length 0.
    mNameBox->SetCaretLocation(name.GetText() != nullptr ? std::string(name.GetText()).size() : 0,
                               0);
}

void VHSETriggerScreen::StoreEntry()
{
    StoreIfLoaded();
}

void VHSETriggerScreen::ListsReplaced()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    // The controls hold values of records that may be gone: nothing of them is stored.
    editor->mLoaded = false;
    FillList();
    if (LineCount() != 0) {
        // The new list may be shorter than the old one: index 9 with 4 lines becomes 3.
        if (editor->mSelectedIndex >= LineCount())
            editor->mSelectedIndex = LineCount() - 1;
        SelectLine(editor->mSelectedIndex, true);
    } else {
        editor->mSelectedIndex = 0;
    }
    editor->Activate();
    ShowSelection();
}

void VHSETriggerScreen::JumpTo(const unsigned long tab, const uint64_t row)
{
    // Both are looked up before anything changes, so a tab without a button or sub-editor leaves
    // the screen as it was.
    UIRadioButton* const button = GetTabButton(tab);
    VHSETSBaseObject* const target = GetSubEditor(tab);
    if (button == nullptr || target == nullptr)
        return;
    // The button is checked without its event, so the change of tab happens once, in ShowTabAt,
    // which knows the row.
    VHSETSQuietly(button, kUITriggerChecked, [button]() { button->Check(); });
    ShowTabAt(kVHSETSFirstTabID + tab, &row);
}

void VHSETriggerScreen::Enter()
{
    if (mForm != nullptr) {
        VHSEShow(mForm->GetControlById(kVHSEHideUIID), true);
        if (auto* const hide = dynamic_cast<UICheckBox*>(mForm->GetControlById(kVHSEHideUIID));
            hide != nullptr && !hide->GetChecked())
            hide->SetChecked(true);
        mForm->SetAllControlsDirty();
    }
    SetGroup(kVHSETSCommonGroup, true);
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor == nullptr)
        return;
    SetGroup(mCurrentTabGroup, true);
    // Read before FillList sets the flag. An entry that was loaded is selected again if its line
    // still exists, otherwise the last line is. The controls are not loaded here; that is left to
    // Load.
    const bool wasLoaded = editor->mLoaded;
    FillList();
    if (wasLoaded && editor->mSelectedIndex < LineCount())
        SelectLine(editor->mSelectedIndex, true);
    else if (LineCount() != 0)
        SelectLine(LineCount() - 1, true);
    else
        editor->mLoaded = false;
    editor->Activate();
}

void VHSETriggerScreen::Load()
{
    // The form loads the page after Enter and again after a load of the scenario, which replaces
    // every record: the list is filled anew and nothing of the old controls is stored.
    ListsReplaced();
}

void VHSETriggerScreen::Leave()
{
    if (mForm != nullptr) {
        VHSEShow(mForm->GetControlById(kVHSEHideUIID), false);
        mForm->SetAllControlsDirty();
    }
    for (const unsigned char group : kTabGroups)
        SetGroup(group, false);
    // The store depends on mLoaded, not on the groups, so it still runs after they are disabled.
    // Leave itself does not reset mSelectedIndex, to which Enter can return.
    StoreIfLoaded();
    if (VHSETSBaseObject* const editor = GetCurrentEditor())
        editor->Deactivate();
}

void VHSETriggerScreen::Store()
{
    StoreIfLoaded();
}

void VHSETriggerScreen::Update()
{
    // Runs even when no entry is loaded, unlike MouseMove, UpdateKeys and RefreshScreen.
    if (VHSETSBaseObject* const editor = GetCurrentEditor())
        editor->Update();
}

void VHSETriggerScreen::Draw(const GERectangle&)
{
    // The panel band's background is the form's own; the screen draws nothing over it.
}

void VHSETriggerScreen::Disable()
{
    // The tab's own group is left to the sub-editor's Hide. Nothing is stored here and mLoaded is
    // not touched, so the entry is still current when Enable follows.
    SetGroup(kVHSETSCommonGroup, false);
    if (VHSETSBaseObject* const editor = GetCurrentEditor())
        editor->Hide();
}

void VHSETriggerScreen::Enable()
{
    SetGroup(kVHSETSCommonGroup, true);
    if (VHSETSBaseObject* const editor = GetCurrentEditor())
        editor->Show();
}

void VHSETriggerScreen::MouseMove(const GE2DPoint& point)
{
    // Mouse moves are dropped while no entry is loaded, since mSelectedIndex may then name no
    // record. The same test guards the keys and the refresh below.
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor != nullptr && editor->mLoaded)
        editor->MouseMove(point);
}

void VHSETriggerScreen::UpdateKeys()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor != nullptr && editor->mLoaded)
        editor->UpdateKeys();
}

void VHSETriggerScreen::RefreshScreen()
{
    VHSETSBaseObject* const editor = GetCurrentEditor();
    if (editor != nullptr && editor->mLoaded)
        editor->RefreshControls();
}

// A change of tab and a missing selection both end up here, so a sub-editor that wants the
// description has to call ShowText again afterwards.
void VHSETriggerScreen::HideText()
{
    VHSEShow(mDescriptionLabel, false);
    VHSEShow(mDescriptionBox, false);
}

void VHSETriggerScreen::ShowText()
{
    VHSEShow(mDescriptionLabel, true);
    VHSEShow(mDescriptionBox, true);
}

// Only the visibility changes; the buttons below keep their places, so hiding this one leaves a
// gap beside the list.
void VHSETriggerScreen::HideAlphaSort()
{
    VHSEShow(mSort, false);
}

void VHSETriggerScreen::ShowAlphaSort()
{
    VHSEShow(mSort, true);
}
