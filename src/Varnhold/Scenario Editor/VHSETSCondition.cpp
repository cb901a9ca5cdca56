/*
 * Edits one condition record through a pool of controls that all condition kinds share. Each kind
 * has a type object in mTypes that shows, hides, fills and reads the pool, and mCurrentKind says
 * which of them is in charge; a change of kind hides the old one's controls before the new one
 * shows its own. Load fills the controls from the record and Store writes them back, the kind
 * last. Selection events lead to RefreshControls, which keeps generated names in step with the
 * controls. The free functions supply player and place names and turn a combo line into a tab and
 * row to jump to.
 */
#include "VHSETSCondition.h"

#include <string>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSETSConditionTypes.h"
#include "VHSETSEvents.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHSMCondition.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"

namespace {

constexpr unsigned char kGroup = kVHSETSConditionGroup;

// Edges are inclusive, hence the 1 taken off: x 4 with width 150 ends at 153, and y 448 ends at
// 467, which makes 20 rows of pixels.
GERectangle Row(const GE2DPoint& point, float width)
{
    return GERectangle::FromEdges(point.x, point.y, point.x + width - 1.0f, point.y + 19.0f);
}

} // namespace

// Codes from 0 up to the first player code name player groups, with the code as offset into their
// texts. The rest are numbered players counted from 1, so kVHSEFirstPlayerCode + 2 is player 3.
UWideString VHSETSPlayerName(const int64_t code)
{
    if (code >= 0 && code < kVHSEFirstPlayerCode)
        return VHSEText(kVHSEPlayerGroupTextID + static_cast<long>(code));
    std::string format = VHSETextOf(VHSEText(kVHSEPlayerTextID));
    const std::string number = std::to_string(code - (kVHSEFirstPlayerCode - 1));
    // The number replaces the first %d as plain text; a text without the marker gets it appended
    // after a blank.
    const size_t at = format.find("%d");
    if (at != std::string::npos)
        format.replace(at, 2, number);
    else
        format += " " + number;
    return UWideString(format.c_str());
}

VHSETSCComboBox::VHSETSCComboBox(VHSETriggerScreen& screen, const unsigned long id,
                                 const GE2DPoint& point, const float width, UIForm* form,
                                 const unsigned long formIndex)
    : VHSETSComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr, Row(point, width),
                     400, form, formIndex, 64, 1)
{
    // The editor is looked up when the event runs, not when the box is made, and may be null. The
    // screen is held by reference, so it must outlive the box.
    VHSETSBind(this, kUITriggerSelectionChanged, new VHSEEClick([&screen]() {
                   if (VHSETSBaseObject* const editor = screen.GetSubEditor(kVHSETSConditionTab))
                       editor->RefreshControls();
               }));
}

VHSETSEScenarioComboBox::VHSETSEScenarioComboBox(VHSETriggerScreen& screen,
                                                 const unsigned long owner,
                                                 const unsigned long listKind,
                                                 const unsigned long id, const GE2DPoint& point,
                                                 const float width, UIForm* form,
                                                 const unsigned long formIndex)
    : VHSETSComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr, Row(point, width),
                     400, form, formIndex, 64, 1),
      mListKind(listKind), mOwner(owner), mScreen(screen)
{
    // Refreshes the editor of the owning tab, so the same box class can serve a tab other than
    // conditions.
    VHSETSBind(this, kUITriggerSelectionChanged, new VHSEEClick([this]() {
                   if (VHSETSBaseObject* const editor = mScreen.GetSubEditor(mOwner))
                       editor->RefreshControls();
               }));
}

bool VHSETSJumpTarget(const unsigned long listKind, const int64_t line, unsigned long& tab,
                      uint64_t& row)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || line < 0)
        return false;
    const auto n = static_cast<uint64_t>(line);
    switch (listKind) {
    case 0:
        tab = kVHSETSTriggerTab;
        row = n;
        return n < manager->mTriggers.size();
    case 1: {
        const uint64_t first = manager->GetFirstObjectCondition();
        if (first < manager->mConditions.size() && n >= first) {
            tab = kVHSETSObjectTab;
            row = n - first;
            return n < manager->mConditions.size();
        }
        tab = kVHSETSConditionTab;
        row = n - 1;
        return n >= 1 && n < manager->mConditions.size();
    }
    case 2:
        tab = kVHSETSEffectTab;
        row = n - 1;
        return n >= 1 && n < manager->mEffects.size();
    case 3:
        tab = kVHSETSObjectTab;
        row = n - 1;
        return n >= 1 && n < manager->mObjects.size();
    case 4:
        tab = kVHSETSAreaTab;
        row = n - 2;
        return n >= 2 && n < manager->mAreas.size();
    default: return false;
    }
}

// Jumps to the record behind the chosen line. With no selection, or a fixed record chosen, nothing
// happens.
void VHSETSEScenarioComboBox::MouseRButtonUp()
{
    unsigned long tab = 0;
    uint64_t row = 0;
    if (VHSETSJumpTarget(mListKind, VHSETSChosen(this), tab, row))
        mScreen.JumpTo(tab, row);
}

// Takes the full name lists, not the user ones that fill the screen's own list, because
// VHSETSJumpTarget reads line n as record n. Without a manager the result is empty.
std::vector<UWideString> VHSETSPlaceNames(const bool areas)
{
    std::vector<UWideString> names;
    if (VHScenarioManager* const manager = VHGetScenarioManager()) {
        if (areas)
            manager->GetAreaNames(names);
        else
            manager->GetObjectNames(names);
    }
    return names;
}

void FillScenarioComboBox(VHSETSEScenarioComboBox* box, UITextLabel* label, const bool areas)
{
    if (box == nullptr)
        return;
    const std::vector<UWideString> names = VHSETSPlaceNames(areas);
    if (label != nullptr)
        label->SetText(VHSEText(areas ? 30303 : 30302), true);
    // The list kind has to change together with the names; otherwise a right click would look the
    // line up in the wrong list.
    box->mListKind = areas ? 4 : 3;
    VHSEFillCombo(box, names);
}

VHSETSCondition::VHSETSCondition(VHSETriggerScreen& screen, unsigned long& counter)
    : mScreen(screen)
{
    VHSEControlMaker maker(screen.GetForm(), counter, mOwned);
    MakeControls(maker);
    // The type objects receive this editor, so they are made once its controls exist.
    for (uint64_t kind = 0; kind < kVHSETSConditionKinds; ++kind)
        mTypes[kind] = VHSETSMakeConditionType(kind, *this);
}

void VHSETSCondition::MakeControls(VHSEControlMaker& maker)
{
    UIForm* const form = maker.GetForm();
    // Every pooled control starts at this one spot, and those with a caption start with an empty
    // one; ids run on from a base per sort of control.
    const GE2DPoint origin(4.0f, 448.0f);
    for (unsigned long k = 0; k < mControls.mLabels.size(); ++k)
        mControls.mLabels[k] = maker.Label(2310 + k, UWideString(""), Row(origin, 150), kGroup);
    for (unsigned long k = 0; k < mControls.mNumbers.size(); ++k)
        mControls.mNumbers[k] = maker.Edit(2320 + k, 6, true, Row(origin, 60), kGroup);
    mControls.mText = maker.Edit(2325, 255, false, Row(origin, 120), kGroup);
    for (unsigned long k = 0; k < mControls.mCombos.size(); ++k) {
        auto* const box =
            new VHSETSCComboBox(mScreen, 2355 + k, origin, 290, form, maker.NextSlot());
        box->SetTextColor(kVHSEYellow);
        mControls.mCombos[k] = maker.Add(box, kGroup);
    }
    for (unsigned long k = 0; k < mControls.mScenarioCombos.size(); ++k) {
        // List kind 0 means triggers until FillScenarioComboBox switches the box to objects or
        // areas.
        auto* const box = new VHSETSEScenarioComboBox(mScreen, kVHSETSConditionTab, 0, 2358 + k,
                                                      origin, 290, form, maker.NextSlot());
        box->SetTextColor(kVHSEYellow);
        mControls.mScenarioCombos[k] = maker.Add(box, kGroup);
    }
    for (unsigned long k = 0; k < mControls.mChecks.size(); ++k)
        mControls.mChecks[k] = maker.Check(2340 + k, UWideString(""), Row(origin, 250), kGroup);
    for (unsigned long k = 0; k < mControls.mPlayers.size(); ++k) {
        auto* const box =
            new VHSETSUICBPlayer(2350 + k, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                                 origin, 150, 400, form, maker.NextSlot());
        box->SetTextColor(kVHSEYellow);
        // Capturing the editor is possible because it owns these boxes and deletes them in its
        // destructor.
        VHSETSBind(box, kUITriggerSelectionChanged,
                   new VHSEEClick([this]() { RefreshControls(); }));
        mControls.mPlayers[k] = maker.Add(box, kGroup);
    }
    for (unsigned long k = 0; k < mControls.mRadios.size(); ++k) {
        auto* const radio = new UIRadioButton(2330 + k, UWideString(""), nullptr, Row(origin, 150),
                                              form, maker.NextSlot(), 1, false, k == 0, true);
        mControls.mRadios[k] = maker.Add(radio, kGroup);
    }
    mControls.mSlider = maker.Slider(2370, Row(origin, 100), 0, 23, kGroup);
    // Hides what has been made so far, which is the pool. The type label and type box are created
    // after this loop on purpose of order: they stay out of it and follow Show and Hide instead.
    for (UIControl* const control : mOwned)
        VHSEShow(control, false);
    mTypeLabel = maker.Label(2300, VHSEText(30338), VHSEBox(329, 336, 200, 20), kGroup);
    mTypeBox =
        new VHSETSComboBox(kVHSETSTypeBoxID, kUIComboLabelStyle, std::vector<UWideString>(),
                           nullptr, VHSEBox(329, 359, 200, 20), 400, form, maker.NextSlot(), 64, 1);
    mTypeBox->SetTextColor(kVHSEYellow);
    maker.Add(mTypeBox, kGroup);
    std::vector<UWideString> kinds;
    for (long text = 29300; text <= 29305; ++text)
        kinds.push_back(VHSEText(text));
    VHSEFillCombo(mTypeBox, kinds);
    VHSETSBind(mTypeBox, kUITriggerSelectionChanged, new VHSEEChangeConditionType());
}

// The type objects go first, while the editor and controls they were given still exist. The
// controls are then taken off the form before deletion, so that it keeps no dangling pointers.
VHSETSCondition::~VHSETSCondition()
{
    for (auto& type : mTypes)
        type.reset();
    VHSEDetachControls(mScreen.GetForm(), mOwned);
    for (UIControl* const control : mOwned)
        delete control;
}

// Looks the record up afresh on each call, because moving, sorting or deleting changes which
// record a row stands for; do not keep the pointer across such operations. Null means no manager,
// a row past the end or an empty slot.
VHSMCondition* VHSETSCondition::Record() const
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 1;
    if (manager == nullptr || index >= manager->mConditions.size())
        return nullptr;
    return manager->mConditions[index];
}

void VHSETSCondition::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortConditions();
}

void VHSETSCondition::MoveUp()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveConditionUp(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSCondition::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveConditionDown(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSCondition::Delete()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteCondition(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSCondition::Duplicate()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateCondition(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSCondition::New()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewCondition();
}

// The first name must be that of condition 1, to match the 1 that Record adds to the row.
void VHSETSCondition::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetUserConditionNames(names);
}

// Covers just the type label and box; the pooled controls are shown and hidden by the type
// objects.
void VHSETSCondition::Show()
{
    VHSEShow(mTypeLabel, true);
    VHSEShow(mTypeBox, true);
}

void VHSETSCondition::Hide()
{
    VHSEShow(mTypeLabel, false);
    VHSEShow(mTypeBox, false);
}

void VHSETSCondition::Activate()
{
    const VHSEPlayerScreen* const players = VHSEGetPlayerScreen(mScreen.GetForm());
    // Taken again on each activation, since the number of players can have changed on the player
    // screen; 2 is used when that screen is absent.
    const long count = players != nullptr ? static_cast<long>(players->GetPlayerCount()) : 2;
    for (VHSETSUICBPlayer* const box : mControls.mPlayers)
        box->mPlayerCount = count;
    mScreen.HideText();
    mScreen.ShowAlphaSort();
    // Kinds below 2 have no line in the type box, so the first selectable kind stands in for them.
    if (mCurrentKind < 2)
        mCurrentKind = 2;
    if (VHSETSConditionType* const type = TypeEditor(mCurrentKind))
        type->Show(&mControls);
    RefreshControls();
}

void VHSETSCondition::Load()
{
    VHSMCondition* const condition = Record();
    if (condition == nullptr)
        return;
    mScreen.ShowText();
    mScreen.GetNameBox()->SetText(condition->mName);
    mScreen.GetDescriptionBox()->SetText(condition->mDescription);
    // With an unchanged kind the right controls are already up, and only their values need
    // loading.
    if (condition->mKind != mCurrentKind) {
        if (VHSETSConditionType* const old = TypeEditor(mCurrentKind))
            old->Hide(&mControls);
        // Set before the selection changes, so that a change event from the box finds its kind
        // already current and ChangeConditionType returns without doing the swap again.
        mCurrentKind = condition->mKind;
        // Kinds 0 and 1 have no line, and taking 2 from them would wrap the unsigned value.
        if (mCurrentKind > 1)
            VHSETSSelect(mTypeBox, static_cast<int64_t>(mCurrentKind - 2), false);
        if (VHSETSConditionType* const type = TypeEditor(mCurrentKind);
            type != nullptr && mCurrentKind != 1)
            type->Show(&mControls);
    }
    // Kind 1 gets its name and description shown but none of the pooled controls, so there are no
    // values to load.
    if (mCurrentKind == 1)
        return;
    if (VHSETSConditionType* const type = TypeEditor(mCurrentKind))
        type->Load(condition, &mControls);
    RefreshControls();
}

void VHSETSCondition::Store()
{
    VHSMCondition* const condition = Record();
    if (condition == nullptr || condition->mKind == kVHSMConditionAlwaysTrue)
        return;
    // Object conditions belong to the object editor; the list never shows them, but a record
    // that moved under the editor is left alone.
    if (condition->mKind == kVHSMConditionObject || mCurrentKind == kVHSMConditionObject)
        return;
    condition->mName = mScreen.GetNameBox()->GetText();
    condition->mDescription = mScreen.GetDescriptionBox()->GetText();
    if (VHSETSConditionType* const type = TypeEditor(mCurrentKind))
        type->Store(condition, &mControls);
    // Until this point a kind picked in the type box lives only in mCurrentKind, and the record
    // keeps its old one.
    condition->mKind = mCurrentKind;
}

void VHSETSCondition::ChangeConditionType()
{
    const int64_t line = VHSETSChosen(mTypeBox);
    if (line < 0)
        return;
    const uint64_t kind = static_cast<uint64_t>(line) + 2;
    if (kind == mCurrentKind)
        return;
    if (VHSETSConditionType* const old = TypeEditor(mCurrentKind))
        old->Hide(&mControls);
    mCurrentKind = kind;
    if (VHSETSConditionType* const type = TypeEditor(mCurrentKind)) {
        type->Show(&mControls);
        // The record may still carry its former kind here, so a type's Load has to cope with
        // fields that another kind filled in.
        if (VHSMCondition* const condition = Record())
            type->Load(condition, &mControls);
    }
    RefreshControls();
}

// Rebuilds a generated name from the current kind and controls. With the type text "Talk now" and
// the message hi, the chat kind gives <Talk="hi">.
void VHSETSCondition::RefreshControls()
{
    VHSMCondition* const condition = Record();
    // Before loading is done the controls can still show another record's values, and an event
    // would then rename this record after them.
    if (condition == nullptr || mCurrentKind < 2 || !mLoaded)
        return;
    const std::string old = VHSETextOf(condition->mName);
    // A leading < marks a generated name. Other names, an empty one included, were not generated
    // and are left alone.
    if (old.empty() || old[0] != '<')
        return;
    std::string text = VHSETextOf(VHSEText(29298 + static_cast<long>(mCurrentKind)));
    // Only the first word of the type's text goes into the name; a text without a blank is used
    // whole.
    if (const size_t blank = text.find(' '); blank != std::string::npos)
        text.resize(blank);
    switch (mCurrentKind) {
    case kVHSMConditionPlayerValue:
    case kVHSMConditionResearch:
    case kVHSMConditionDiplomacy:
        text += " " + VHSETextOf(VHSETSPlayerName(mControls.mPlayers[0]->GetSelectedPlayer()));
        break;
    case kVHSMConditionTrigger:
        // The shown text is joined on directly, with no blank added, unlike the player name above.
        text += VHSETextOf(mControls.mScenarioCombos[0]->GetShownText());
        break;
    case kVHSMConditionChat: text += "=\"" + VHSETextOf(mControls.mText->GetText()) + "\""; break;
    default: break;
    }
    const UWideString name(("<" + text + ">").c_str());
    // The record is renamed at once, ahead of Store, because the test for the leading < reads the
    // record and not the name box.
    condition->mName = name;
    mScreen.GetNameBox()->SetText(name);
}
