/*
 * Edits one scenario object at a time: it builds the object tab's controls, copies a record into
 * them and writes them back. Load and Store carry data between the controls and the record that
 * the selected list line stands for. In map mode the object is a set of units taken from the
 * form's selection; otherwise it is described by owner, family, class and parent. UpdateSelection
 * is where both modes meet, since it refills the chosen units and remakes an automatic name.
 * Activate has to run before Load, because the class and state ids that Load looks up are gathered
 * there.
 */
#include "VHSETSObject.h"

#include <string>

#include "GEViewport.h"
#include "ISEntity.h"
#include "UICheckBox.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "UITriStateCheckBox.h"
#include "USort.h"
#include "VHSEALasso.h"
#include "VHSEAMouseClick.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSEServices.h"
#include "VHSETSCondition.h"
#include "VHSETSEvents.h"
#include "VHSETSTrigger.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHSEUICTriggerSelectUnits.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHSETSObject: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Store is registered as simulation, while loading and construction are registered as
// presentation. The pointer kept here is what Store later passes to Call, so the member named in
// both places has to be the same.
VHModOverridable* const sStoreSlot =
    ModSlot<&VHSETSObject::StoreBase>::Add("VHSETSObject::Store", kVHOverridableSimulation);

VHModOverridable* const sLoadSlot =
    ModSlot<&VHSETSObject::LoadBase>::Add("VHSETSObject::Load", kVHOverridablePresentation);

VHModOverridable* const sConstructSlot = ModSlot<&VHSETSObject::ConstructBase>::Add(
    "VHSETSObject::VHSETSObject", kVHOverridablePresentation);

} // namespace

namespace {

// Group of the controls made in MakeControls; the map selection control is added with group 0
// instead.
constexpr unsigned char kGroup = kVHSETSObjectGroup;
constexpr uint64_t kOwnerStyle = 231;
constexpr uint64_t kVisibleStyle = 198;
constexpr uint64_t kSelectedStyle = 130;
// Left edge of the right-hand column. The unit list and the description boxes both stand here and
// overlap, so Refresh shows one set and hides the other.
constexpr float kColumnX = 589.0f;

// A null unit, or a unit without a class, gives an empty name, so callers need no check of their
// own.
std::string ClassName(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    return unitClass != nullptr ? VHSETextOf(VHSEUnitClassName(*unitClass)) : std::string();
}

std::string ClassName(uint64_t type)
{
    // The table can have empty places as well as an end, so both are tested before the class is
    // read.
    if (type >= gUnitClassTableSize || gUnitClassTable[type] == nullptr)
        return std::string();
    return VHSETextOf(VHSEUnitClassName(*gUnitClassTable[type]));
}

// The number in a digit box; the maximum is raised to the minimum and shown so.
void StoreRange(UIEditBox* minimumBox, UIEditBox* maximumBox, int64_t& minimum, int64_t& maximum)
{
    // With 8 and 3 typed, both values come back as 8 and the maximum box is rewritten to 8, so the
    // screen agrees with what the record gets.
    minimum = VHSETSReadNumber(minimumBox->GetText());
    maximum = VHSETSReadNumber(maximumBox->GetText());
    if (maximum < minimum) {
        maximum = minimum;
        maximumBox->SetText(VHSENumber(static_cast<long>(maximum)));
    }
}

} // namespace

std::vector<UWideString> VHSETSFamilyNames(std::vector<uint64_t>& sets)
{
    std::vector<UWideString> names;
    for (long text = 32001; text <= 32113; ++text)
        names.push_back(VHSEText(text));
    sets.clear();
    const std::string format = VHSETextOf(VHSEText(30481));
    for (size_t k = 0; k < gUnitSetManager.mSets.size(); ++k) {
        // Null and hidden sets take no line, so a set's number can differ from its place in the
        // box. If set 0 is hidden and set 1 is shown, sets[0] is 1.
        const VHUnitSet* const set = gUnitSetManager.mSets[k];
        if (set == nullptr || !set->mShowInEditor)
            continue;
        std::string text = format;
        // The name is put in by hand, not by printf, so a percent sign in a set's name is copied
        // as it is. A text without "%s" gets the name at its end.
        const size_t at = text.find("%s");
        const std::string name = VHSETextOf(set->mName);
        if (at != std::string::npos)
            text.replace(at, 2, name);
        else
            text += name;
        names.push_back(UWideString(text.c_str()));
        sets.push_back(k);
    }
    return names;
}

// Keeps the ids that have an entry in the action name table, in the order of the array. FillStates
// can therefore index that table by these ids without adding blank entries to it.
std::vector<int64_t> VHSETSStateActions()
{
    static const int64_t kIDs[] = {1000, 1002, 1003, 1006, 1008, 1009,  1012,  1013,
                                   1017, 2001, 2004, 2011, 2017, 2021,  4002,  4004,
                                   4012, 4026, 5000, 6001, 6002, 10003, 15000, 15001};
    std::vector<int64_t> ids;
    for (const int64_t id : kIDs)
        if (VHUnitAction::sActionNames.count(id) != 0)
            ids.push_back(id);
    return ids;
}

VHSETSAComboBox::VHSETSAComboBox(VHSETSObject& editor, const unsigned long id,
                                 const GERectangle& box, UIForm* form,
                                 const unsigned long formIndex)
    : VHSETSComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr, box, 400, form,
                     formIndex, 64, 1),
      mEditor(editor)
{
    // Choosing a family, class or parent runs UpdateSelection, since an automatic name is made
    // from these boxes. The event holds this box's address and the box holds a reference to the
    // editor, so the editor has to outlive both.
    VHSETSBind(this, kUITriggerSelectionChanged,
               new VHSEEClick([this]() { mEditor.UpdateSelection(); }));
}

VHSETSAEditBox::VHSETSAEditBox(VHSETSObject& editor, const unsigned long id, const GERectangle& box,
                               UIForm* form, const unsigned long formIndex)
    : UIEditBox(id, nullptr, 5, true, box, form, formIndex, 1, false, false), mEditor(editor)
{}

// Enter in a count box commits the whole editor, not just that count: Store writes the record,
// with the maximum corrected, and UpdateSelection then remakes the name if it is automatic.
void VHSETSAEditBox::ProcessEnterKey()
{
    UIEditBox::ProcessEnterKey();
    mEditor.Store();
    mEditor.UpdateSelection();
}

// The caller's second argument is dropped: the base gets false, and the event is fired here on
// each call, even when the index stays the same.
void VHSETSOUnitList::ChangeSelectionIndex(const uint64_t index, bool, const bool scrollIntoView)
{
    UILBString::ChangeSelectionIndex(index, false, scrollIntoView);
    FireTriggerEvent(kUITriggerSelectionChanged);
}

namespace {

// The map selection control's click and band: the editor's actions on its own selection, after
// which the object editor's chosen units follow it.
template <class Action>
class ChosenUnitsFollow final : public Action
{
public:
    ChosenUnitsFollow(VHSESelection& selection, VHSETSObject& editor)
        : Action(selection), mEditor(editor)
    {}
    // The base action has to come first, because UpdateSelection reads the form's selection as
    // that action leaves it.
    void Virtual4() override
    {
        Action::Virtual4();
        mEditor.UpdateSelection();
    }

private:
    VHSETSObject& mEditor;
};
using VHSETSAMouseClick = ChosenUnitsFollow<VHSEAMouseClick>;
using VHSETSALasso = ChosenUnitsFollow<VHSEALasso>;

constexpr unsigned long kSelectControlID = 2133;

} // namespace

// Just the screen reference is bound here; the rest of the construction runs through the slot, so
// a replacing body already finds mScreen set.
VHSETSObject::VHSETSObject(VHSETriggerScreen& screen, unsigned long& counter) : mScreen(screen)
{
    VHModMemberSlot<&VHSETSObject::ConstructBase>::Call(sConstructSlot, this, screen, counter);
}

void VHSETSObject::ConstructBase(VHSETriggerScreen& screen, unsigned long& counter)
{
    // Controls added through the maker are gathered in mControls, the list that the destructor
    // detaches and deletes.
    VHSEControlMaker maker(screen.GetForm(), counter, mControls);
    MakeControls(maker);
    // The actions work on the form's selection, so without a form neither they nor the map control
    // are made. The destructor and MouseMove test these pointers for null for that reason.
    if (VHUIFScenarioEditor* const form = screen.GetForm()) {
        auto* const click = new VHSETSAMouseClick(form->GetSelection(), *this);
        auto* const lasso = new VHSETSALasso(form->GetSelection(), *this);
        // Kept beside the control that uses them, so that the destructor can give back one
        // reference of each.
        mClick = click;
        mLasso = lasso;
        mSelect = maker.Add(
            new VHSEUICTriggerSelectUnits(kSelectControlID, maker.NextSlot(), form, click, lasso), 0);
    }
    Refresh();
}

// Each control takes its own slot from the maker, so the order of the calls below decides which
// slot a control gets. The small functions at the top make a control, bind its events and add it
// to the group.
void VHSETSObject::MakeControls(VHSEControlMaker& maker)
{
    UIForm* const form = maker.GetForm();
    const auto radio = [&](unsigned long id, long text, float y, bool checked) {
        auto* const button =
            new UIRadioButton(id, VHSEText(text), nullptr, VHSEBox(329, y, 200, 20), form,
                              maker.NextSlot(), 1, false, checked, true);
        // The checked event alone is bound, so a switch between the two options is handled by the
        // option that gains the mark.
        VHSETSBind(button, kUITriggerChecked, new VHSEEObjectDetail());
        return maker.Add(button, kGroup);
    };
    const auto combo = [&](unsigned long id, float x, float y, float width) {
        auto* const box =
            new VHSETSComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                               VHSEBox(x, y, width, 20), 400, form, maker.NextSlot(), 64, 1);
        box->SetTextColor(kVHSEYellow);
        return maker.Add(box, kGroup);
    };
    const auto player = [&](unsigned long id, uint64_t style, float x, float y, float width) {
        auto* const box =
            new VHSETSUICBPlayer(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                                 GE2DPoint(x, y), width, 400, form, maker.NextSlot());
        box->mPlayerStyle = style;
        box->SetTextColor(kVHSEYellow);
        // All three player boxes run UpdateSelection, though the owner is the one of them that an
        // automatic name can contain.
        VHSETSBind(box, kUITriggerSelectionChanged,
                   new VHSEEClick([this]() { UpdateSelection(); }));
        return maker.Add(box, kGroup);
    };
    const auto test = [&](unsigned long id, long text, float x, float y, float width) {
        auto* const box =
            new UITriStateCheckBox(id, text != 0 ? VHSEText(text) : UWideString(""), nullptr,
                                   VHSEBox(x, y, width, 20), form, maker.NextSlot(), 1);
        // Both events are bound to the same handler, because the companion controls must follow
        // the box whichever way its state moves.
        VHSETSBind(box, kUITriggerChecked, new VHSEEObjectCheck());
        VHSETSBind(box, kUITriggerUnchecked, new VHSEEObjectCheck());
        return maker.Add(box, kGroup);
    };
    mMap = radio(kVHSETSMapModeID, 30308, 336, true);
    mSpec = radio(kVHSETSSpecModeID, 30309, 358, false);
    mDynamic = maker.Check(2116, VHSEText(30315), VHSEBox(379, 380, 100, 20), kGroup);
    VHSETSBind(mDynamic, kUITriggerChecked, new VHSEEClick([this]() { UpdateSelection(); }));
    VHSETSBind(mDynamic, kUITriggerUnchecked, new VHSEEClick([this]() { UpdateSelection(); }));
    // The two passes make the minimum and the maximum: labels at x 329 and 429, boxes 12 further
    // right at 341 and 441.
    for (unsigned long k = 0; k < 2; ++k) {
        const float x = 329.0f + 100.0f * static_cast<float>(k);
        mCountLabels[k] = maker.Label(2105 + k, VHSEText(30313 + static_cast<long>(k)),
                                      VHSEBox(x, 398, 75, 20), kGroup);
        auto* const box = new VHSETSAEditBox(*this, 2103 + k, VHSEBox(x + 12, 420, 50, 20), form,
                                             maker.NextSlot());
        box->SetTextColor(kVHSEYellow);
        mCounts[k] = maker.Add(box, kGroup);
    }
    const long columnTexts[4] = {30310, 20538, 30311, 30375};
    float y = 290.0f;
    // A row is 42 high: labels at y 290, 332, 374 and 416, with their boxes 20 below. The rows are
    // owner, family, class and parent. The first three boxes share the id 2113, so they have to be
    // told apart by pointer, not by id.
    for (unsigned long k = 0; k < 4; ++k) {
        mColumnLabels[k] =
            maker.Label(2110, VHSEText(columnTexts[k]), VHSEBox(kColumnX, y, 200, 20), kGroup);
        y += 20.0f;
        if (k == 0) {
            mOwner = player(2113, kOwnerStyle, kColumnX, y, 200);
        } else {
            auto* const box = new VHSETSAComboBox(
                *this, k == 3 ? 2137 : 2113, VHSEBox(kColumnX, y, 200, 20), form, maker.NextSlot());
            box->SetTextColor(kVHSEYellow);
            maker.Add(box, kGroup);
            (k == 1 ? mFamily : k == 2 ? mClass : mParent) = box;
        }
        y += 22.0f;
    }
    mUnitLabel = maker.Label(2117, VHSEText(30322), VHSEBox(kColumnX, 290, 200, 20), kGroup);
    mUnits = maker.Add(new VHSETSOUnitList(2102, std::vector<UWideString>(), nullptr, true,
                                           GERectangle::FromEdges(kColumnX, 312, 788, 439), form,
                                           maker.NextSlot(), 1),
                       kGroup);
    mUnits->SetTextColor(kVHSEYellow);
    VHSETSBind(mUnits, kUITriggerSelectionChanged, new VHSEEObjectUnitSelect());
    mTests[0] = test(2118, 30316, 4, 448, 108);
    auto* const area = new VHSETSEScenarioComboBox(
        mScreen, kVHSETSObjectTab, 4, 2119, GE2DPoint(114, 448), 270, form, maker.NextSlot());
    area->SetTextColor(kVHSEYellow);
    mArea = maker.Add(area, kGroup);
    mTests[1] = test(2120, 0, 4, 484, 22);
    mProximity = combo(2121, 27, 484, 80);
    // The line number is what Store writes as the near distance, so changing the order of these
    // texts would change the meaning of saved objects.
    VHSEFillCombo(mProximity, {VHSEText(29001), VHSEText(29002), VHSEText(29003)});
    mNear = combo(2121, 114, 484, 270);
    mTests[2] = test(2122, 30320, 4, 520, 230);
    mAttribute = combo(2123, 4, 542, 225);
    std::vector<UWideString> attributes;
    // Makes 75 lines, where line k is stored as attribute k; text 29103, for instance, names
    // attribute 3. The range can't lose a text in the middle without shifting the attributes after
    // it.
    for (long text = 29100; text <= 29174; ++text)
        attributes.push_back(VHSEText(text));
    VHSEFillCombo(mAttribute, attributes);
    for (unsigned long k = 0; k < 2; ++k) {
        const float x = 243.0f + 50.0f * static_cast<float>(k);
        mLimitLabels[k] = maker.Label(k == 0 ? 2123 : 2125, VHSEText(30313 + static_cast<long>(k)),
                                      VHSEBox(x, 520, 45, 20), kGroup);
        mLimits[k] = maker.Edit(k == 0 ? 2122 : 2124, 5, true, VHSEBox(x, 542, 45, 20), kGroup);
    }
    mPercentLabel = maker.Label(2134, UWideString("%"), VHSEBox(343, 520, 20, 20), kGroup);
    mPercent = maker.Check(2135, UWideString(""), VHSEBox(343, 542, 20, 20), kGroup);
    mTests[3] = test(2126, 30317, 404, 448, 100);
    mVisibleBy = player(2127, kVisibleStyle, 508, 448, 150);
    mTests[4] = test(2128, 30318, 404, 484, 100);
    mState = combo(2129, 508, 484, 150);
    mTests[5] = test(2130, 30319, 404, 520, 100);
    mSelectedBy = player(2131, kSelectedStyle, 508, 520, 150);
    // The companions start hidden; Load shows those whose test is in use.
    for (unsigned long k = 0; k < mTests.size(); ++k)
        for (UIControl* const control : Companions(k))
            VHSEShow(control, false);
    // Fills mSetNumbers in step with the lines of the family box. Load and Store translate through
    // it, so the box and the vector have to be refilled together.
    std::vector<UWideString> families = VHSETSFamilyNames(mSetNumbers);
    VHSEFillCombo(mFamily, families);
}

VHSETSObject::~VHSETSObject()
{
    // The form has to let go of the controls before they are deleted, or it would be left with
    // pointers to dead ones. The actions are released last, after the map control that was given
    // them.
    VHSEDetachControls(mScreen.GetForm(), mControls);
    for (UIControl* const control : mControls)
        delete control;
    for (VHAction* const action : {mClick, mLasso})
        if (action != nullptr)
            action->Dereference();
}

VHSMObject* VHSETSObject::Record() const
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 1;
    if (manager == nullptr || index >= manager->mObjects.size())
        return nullptr;
    return manager->mObjects[index];
}

void VHSETSObject::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortObjects();
}

void VHSETSObject::MoveUp()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveObjectUp(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSObject::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveObjectDown(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSObject::Duplicate()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateObject(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSObject::New()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewObject();
}

void VHSETSObject::Delete()
{
    // In map mode the form's selection stands for the units of the object being deleted, so it is
    // dropped first.
    if (mScreen.GetForm() != nullptr)
        mScreen.GetForm()->ClearSelection();
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteObject(static_cast<unsigned long>(mSelectedIndex + 1));
}

// These names fill a list whose lines lie one behind the record numbers. The near and parent boxes
// use GetObjectNames instead, where the line is the record number itself.
void VHSETSObject::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetUserObjectNames(names);
}

// Leaving the tab drops the selection on the map but doesn't store; the record keeps its units,
// and Load selects them again.
void VHSETSObject::Deactivate()
{
    if (mScreen.GetForm() != nullptr)
        mScreen.GetForm()->ClearSelection();
}

void VHSETSObject::ClearUnitList()
{
    mUnits->DeleteAllEntries();
}

bool VHSETSObject::GetIsSelectOnMap() const
{
    return mMap->GetChecked();
}

void VHSETSObject::BuildClassList()
{
    std::vector<std::pair<std::string, uint64_t>> classes;
    // Starts at 1, as id 0 is given to the first line of the box, which stands for no particular
    // class.
    for (uint64_t type = 1; type < gUnitClassTableSize; ++type) {
        const VHUnitClass* const unitClass = gUnitClassTable[type];
        if (unitClass == nullptr || unitClass->mCategory == 9 || unitClass->mCategory == 12 ||
            !unitClass->mIsScenarioSelectable)
            continue;
        classes.emplace_back(ClassName(type), type);
    }
    // By name, then by class id: a whole key gives one order on every machine.
    USort(classes.begin(), classes.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    mClassIDs = {0};
    std::vector<UWideString> names = {VHSEText(13000)};
    for (const auto& [name, type] : classes) {
        mClassIDs.push_back(type);
        names.push_back(UWideString(name.c_str()));
    }
    VHSEFillCombo(mClass, names);
}

void VHSETSObject::FillStates()
{
    // mStateIDs and the lines of the box are in the same order; Load searches the vector for the
    // record's state and Store indexes it by the chosen line.
    mStateIDs = VHSETSStateActions();
    std::vector<UWideString> names;
    for (const int64_t id : mStateIDs)
        names.push_back(UWideString(VHUnitAction::sActionNames[id].GetText()));
    VHSEFillCombo(mState, names);
}

void VHSETSObject::Activate()
{
    const VHSEPlayerScreen* const players = VHSEGetPlayerScreen(mScreen.GetForm());
    // Without a player screen the boxes are filled for 2 players.
    const long count = players != nullptr ? static_cast<long>(players->GetPlayerCount()) : 2;
    mScreen.HideText();
    mScreen.ShowAlphaSort();
    for (VHSETSUICBPlayer* const box : {mVisibleBy, mSelectedBy, mOwner}) {
        // The count is set before FillList, so that the list is made for the present number of
        // players and not for the former one.
        box->mPlayerCount = count;
        box->FillList();
    }
    FillScenarioComboBox(mArea, nullptr, true);
    // The class list is built on the first activation and then kept, while players, areas and
    // states are filled again on each one.
    if (mClassIDs.empty())
        BuildClassList();
    FillStates();
}

// The number is the place of the box in mTests. Load and Store list the record's six modes in the
// same order, so a new or moved test has to change in all of these places.
std::vector<UIControl*> VHSETSObject::Companions(const unsigned long test) const
{
    switch (test) {
    case 0: return {mArea};
    case 1: return {mProximity, mNear};
    case 2:
        return {mAttribute, mLimitLabels[0], mLimitLabels[1], mLimits[0],
                mLimits[1], mPercentLabel,   mPercent};
    case 3: return {mVisibleBy};
    case 4: return {mState};
    case 5: return {mSelectedBy};
    default: return {};
    }
}

void VHSETSObject::CheckChanged(UIControl* box)
{
    for (unsigned long k = 0; k < mTests.size(); ++k) {
        if (mTests[k] != box)
            continue;
        // Both non-zero states use the test, so either of them shows the companions. A control
        // that is not one of the test boxes changes nothing.
        const bool shown = mTests[k]->GetCheckState() != 0;
        for (UIControl* const control : Companions(k))
            VHSEShow(control, shown);
    }
}

// The controls that describe an object by its properties. Refresh and Hide both use this list, so
// a control left out of it would stay on screen in map mode.
std::vector<UIControl*> VHSETSObject::DescriptionControls() const
{
    std::vector<UIControl*> controls = {mOwner,          mFamily,         mClass,
                                        mParent,         mCounts[0],      mCounts[1],
                                        mCountLabels[0], mCountLabels[1], mDynamic};
    controls.insert(controls.end(), mColumnLabels.begin(), mColumnLabels.end());
    return controls;
}

// Goes by mMapMode and not by the option buttons, so whoever switches the mode has to set that
// field first. The six test rows apply to both modes and are not touched.
void VHSETSObject::Refresh()
{
    VHSEShow(mUnits, mMapMode);
    VHSEShow(mUnitLabel, mMapMode);
    for (UIControl* const control : DescriptionControls())
        VHSEShow(control, !mMapMode);
}

void VHSETSObject::Show()
{
    VHSEShow(mMap, true);
    VHSEShow(mSpec, true);
    Refresh();
}

// Hides the controls of both modes but leaves mMapMode alone, so a later Show brings back the set
// that was in use.
void VHSETSObject::Hide()
{
    for (UIControl* const control :
         {static_cast<UIControl*>(mMap), static_cast<UIControl*>(mSpec),
          static_cast<UIControl*>(mUnits), static_cast<UIControl*>(mUnitLabel)})
        VHSEShow(control, false);
    for (UIControl* const control : DescriptionControls())
        VHSEShow(control, false);
}

void VHSETSObject::LoadBase()
{
    std::vector<UWideString> objects;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetObjectNames(objects);
    // Both boxes are filled before any line is selected further down, and even when there is no
    // record. Their line number is the record number.
    VHSEFillCombo(mNear, objects);
    VHSEFillCombo(mParent, objects);
    VHSMObject* const object = Record();
    if (object == nullptr)
        return;
    mScreen.GetNameBox()->SetText(object->mName);
    // Set before the option is checked, which can fire its event, and before Refresh and
    // UpdateSelection, which read the mode.
    mMapMode = object->mIsFixed;
    (object->mIsFixed ? mMap : mSpec)->Check();
    Refresh();
    VHUIFScenarioEditor* const form = mScreen.GetForm();
    mChosen.clear();
    if (form != nullptr) {
        // The map selection is rebuilt from the stored unit ids, and UpdateSelection at the end
        // turns it back into mChosen. An id whose unit is not found is skipped, so the next Store
        // in map mode writes the list without it.
        form->ClearSelection();
        if (object->mIsFixed) {
            for (const uint64_t id : object->mUnits) {
                VHUnit* const unit = VHSEGame().GetUnit(static_cast<uint32_t>(id));
                if (unit == nullptr)
                    continue;
                form->SelectUnit(unit);
                // The unit got from GetUnit is given back once it has been selected; leaving this
                // out would keep the unit held.
                unit->Release();
            }
        }
    }
    // UpdateSelection refills the unit list in map mode alone, so the lines of the object shown
    // before have to be removed here.
    if (!object->mIsFixed)
        ClearUnitList();
    mCounts[0]->SetText(VHSENumber(static_cast<long>(object->mMinCount)));
    mCounts[1]->SetText(VHSENumber(static_cast<long>(object->mMaxCount)));
    mDynamic->SetChecked(object->mIsDynamic);
    VHSETSLoadPlayer(mOwner, static_cast<long>(object->mOwner));
    int64_t family = 0;
    if (object->mClassFilter < kVHSETSFamilyEntries) {
        family = static_cast<int64_t>(object->mClassFilter);
    } else {
        for (size_t k = 0; k < mSetNumbers.size(); ++k)
            if (mSetNumbers[k] + kVHSETSFamilyEntries == object->mClassFilter)
                family = static_cast<int64_t>(kVHSETSFamilyEntries + k);
    }
    VHSETSSelect(mFamily, family, true);
    int64_t unitClass = 0;
    for (size_t k = 0; k < mClassIDs.size(); ++k)
        if (mClassIDs[k] == object->mUnitType)
            unitClass = static_cast<int64_t>(k);
    VHSETSSelect(mClass, unitClass, true);
    const uint64_t tests[6] = {object->mAreaMode,    object->mNearMode,  object->mAttributeMode,
                               object->mVisibleMode, object->mStateMode, object->mSelectedMode};
    for (unsigned long k = 0; k < mTests.size(); ++k) {
        // The boxes have the states 0 to 2, so a larger stored mode is read as 0, the unused test.
        // CheckChanged is called directly to show or hide the companions at once.
        mTests[k]->SetCheckState(static_cast<unsigned long>(tests[k] <= 2 ? tests[k] : 0));
        CheckChanged(mTests[k]);
    }
    VHSETSSelect(mArea, static_cast<int64_t>(object->mArea), true);
    VHSETSSelect(mNear, static_cast<int64_t>(object->mNearObject), true);
    VHSETSSelect(mProximity, static_cast<int64_t>(object->mNearDistance), true);
    VHSETSSelect(mParent, static_cast<int64_t>(object->mParent), true);
    VHSETSSelect(mAttribute, static_cast<int64_t>(object->mTestAttribute), true);
    mLimits[0]->SetText(VHSENumber(static_cast<long>(object->mAttributeMin)));
    mLimits[1]->SetText(VHSENumber(static_cast<long>(object->mAttributeMax)));
    mPercent->SetChecked(object->mAttributeIsPercent);
    VHSETSLoadPlayer(mVisibleBy, static_cast<long>(object->mVisibleByPlayer));
    // A state the box does not offer (no state at all, 0, included) selects no line, so that a
    // store keeps it rather than writing the first state offered.
    int64_t state = -1;
    for (size_t k = 0; k < mStateIDs.size(); ++k)
        if (mStateIDs[k] == static_cast<int64_t>(object->mState))
            state = static_cast<int64_t>(k);
    VHSETSSelect(mState, state, false);
    VHSETSLoadPlayer(mSelectedBy, static_cast<long>(object->mSelectedByPlayer));
    // Comes last, because an automatic name is made from the owner, family, class and parent boxes
    // set above.
    UpdateSelection();
}

void VHSETSObject::StoreBase()
{
    VHSMObject* const object = Record();
    if (object == nullptr)
        return;
    object->SetName(mScreen.GetNameBox()->GetText());
    object->mIsFixed = mMap->GetChecked();
    // Units are replaced in map mode only; an object that is described keeps the unit list it had.
    if (object->mIsFixed)
        object->SetUnits(mChosen);
    // The counts are unsigned in the record, so they pass through signed locals; the attribute
    // limits below are bound directly.
    int64_t minimum = 0;
    int64_t maximum = 0;
    StoreRange(mCounts[0], mCounts[1], minimum, maximum);
    object->mMinCount = static_cast<uint64_t>(minimum);
    object->mMaxCount = static_cast<uint64_t>(maximum);
    object->mIsDynamic = mDynamic->GetChecked();
    // A box with no line chosen leaves the record's value as it was. The player is read from the
    // box itself, since its line number need not be the player's number.
    if (VHSETSChosen(mOwner) >= 0)
        object->mOwner = static_cast<uint64_t>(mOwner->GetSelectedPlayer());
    // The reverse of Load's lookup: with mSetNumbers {1, 4}, line kVHSETSFamilyEntries + 1 stores
    // kVHSETSFamilyEntries + 4. The set's number is stored and not its line, so hiding another set
    // doesn't change what the object means.
    if (const int64_t family = VHSETSChosen(mFamily); family >= 0) {
        const auto entry = static_cast<uint64_t>(family);
        object->mClassFilter =
            entry < kVHSETSFamilyEntries
                ? entry
                : kVHSETSFamilyEntries + mSetNumbers[entry - kVHSETSFamilyEntries];
    }
    // Unlike most boxes here, no choice stores 0 instead of keeping the old class.
    const int64_t unitClass = VHSETSChosen(mClass);
    object->mUnitType = unitClass >= 0 && static_cast<size_t>(unitClass) < mClassIDs.size()
                            ? mClassIDs[static_cast<size_t>(unitClass)]
                            : 0;
    if (const int64_t parent = VHSETSChosen(mParent); parent >= 0)
        object->SetParent(static_cast<uint64_t>(parent));
    uint64_t* const tests[6] = {&object->mAreaMode,    &object->mNearMode,  &object->mAttributeMode,
                                &object->mVisibleMode, &object->mStateMode, &object->mSelectedMode};
    for (unsigned long k = 0; k < mTests.size(); ++k)
        *tests[k] = mTests[k]->GetCheckState();
    // Has to follow the loop that stores the modes: a test without an area to look in is switched
    // off, whatever its box says. The near object below is treated in the same way.
    if (const int64_t area = VHSETSChosen(mArea); area >= 0)
        object->mArea = static_cast<uint64_t>(area);
    else
        object->mAreaMode = 0;
    if (const int64_t proximity = VHSETSChosen(mProximity); proximity >= 0)
        object->mNearDistance = static_cast<uint64_t>(proximity);
    if (const int64_t near = VHSETSChosen(mNear); near >= 0)
        object->mNearObject = static_cast<uint64_t>(near);
    else
        object->mNearMode = 0;
    if (const int64_t attribute = VHSETSChosen(mAttribute); attribute >= 0)
        object->mTestAttribute = static_cast<uint64_t>(attribute);
    StoreRange(mLimits[0], mLimits[1], object->mAttributeMin, object->mAttributeMax);
    object->mAttributeIsPercent = mPercent->GetChecked();
    if (VHSETSChosen(mVisibleBy) >= 0)
        object->mVisibleByPlayer = static_cast<uint64_t>(mVisibleBy->GetSelectedPlayer());
    if (const int64_t state = VHSETSChosen(mState);
        state >= 0 && static_cast<size_t>(state) < mStateIDs.size())
        object->mState = static_cast<uint64_t>(mStateIDs[static_cast<size_t>(state)]);
    if (VHSETSChosen(mSelectedBy) >= 0)
        object->mSelectedByPlayer = static_cast<uint64_t>(mSelectedBy->GetSelectedPlayer());
}

void VHSETSObject::UpdateSelection()
{
    VHUIFScenarioEditor* const form = mScreen.GetForm();
    // A named empty vector, so that the reference below has something to refer to when there is no
    // form.
    const std::vector<VHUnit*> none;
    const std::vector<VHUnit*>& selected = form != nullptr ? form->GetSelection().GetUnits() : none;
    // The list and mChosen are rebuilt together, so line k is the unit mChosen[k]. This comes
    // before the check for a record, so the list follows the map even when there is no name to
    // remake.
    if (mMapMode) {
        mUnits->DeleteAllEntries();
        mChosen.clear();
        for (VHUnit* const unit : selected) {
            mUnits->AppendLine(UWideString(ClassName(unit).c_str()));
            mChosen.push_back(static_cast<uint64_t>(unit->mUnitID));
        }
    }
    VHSMObject* const object = Record();
    if (object == nullptr || !mLoaded)
        return;
    const std::string old = VHSETextOf(object->mName);
    // A leading '<' marks an automatic name. A name such as "Gate guards" is left alone, while
    // "<Gate>" is replaced on the next change.
    if (old.empty() || old[0] != '<')
        return;
    std::string text;
    const auto chosen = [](const UIComboBox* box) {
        const int64_t line = VHSETSChosen(box);
        return line < 0 ? 0 : line;
    };
    if (mMapMode) {
        if (selected.empty()) {
            text = VHSETextOf(VHSEText(13001));
        } else {
            // The first unit names the object: class "Archer" with unit id 12045 gives
            // "<Archer45>", or "<Archer45+>" when more are selected. Ids 45 and 1045 end alike, so
            // such a name doesn't identify the unit.
            text = ClassName(selected.front()) + std::to_string(selected.front()->mUnitID % 1000);
            if (selected.size() > 1)
                text += "+";
        }
    } else {
        VHScenarioManager* const manager = VHGetScenarioManager();
        // The first of parent, class and family that is chosen gives the name, and the owner with
        // a general word serves when none is. A parent called "Fort" gives "<#:Fort>", or
        // "<#:Fort*>" when the object is dynamic.
        const int64_t parent = chosen(mParent);
        if (parent > 0 && manager != nullptr &&
            static_cast<size_t>(parent) < manager->mObjects.size())
            text = "#:" + VHSETextOf(manager->mObjects[static_cast<size_t>(parent)]->mName);
        else if (chosen(mClass) > 0)
            text = VHSETextOf(mClass->GetShownText());
        else if (chosen(mFamily) > 0)
            text = VHSETextOf(mFamily->GetShownText());
        else
            text =
                (VHSETSChosen(mOwner) >= 0 ? VHSETextOf(mOwner->GetShownText()) : std::string()) +
                " " + VHSETextOf(VHSEText(20531));
        if (mDynamic->GetChecked())
            text += "*";
    }
    const UWideString name(("<" + text + ">").c_str());
    // The record and the name box are both set, because Store takes the name from the box;
    // changing the record alone would let the next Store bring the old name back.
    object->SetName(name);
    mScreen.GetNameBox()->SetText(name);
}

// Picking a unit toggles it, and picking nothing clears the selection. mChosen is not changed here
// directly, so the selection stays the one source that UpdateSelection reads.
void VHSETSObject::PickUnit(VHUnit* unit)
{
    VHUIFScenarioEditor* const form = mScreen.GetForm();
    if (form == nullptr)
        return;
    if (unit == nullptr)
        form->ClearSelection();
    else if (form->GetSelection().IsSelected(unit))
        form->DeselectUnit(unit);
    else
        form->SelectUnit(unit);
    UpdateSelection();
}

void VHSETSObject::MouseMove(const GE2DPoint& point)
{
    ISEntity* const left = UIManager::sLMouseButton;
    ISEntity* const right = UIManager::sRMouseButton;
    const bool leftPressed = left != nullptr && left->JustPressed();
    // When both buttons go down together the left one wins, so a gesture belongs to one button.
    const bool rightPressed = !leftPressed && right != nullptr && right->JustPressed();
    // A gesture starts on a fresh press inside the map view, in map mode, and not while the
    // control is already dragging; a second start would cut into the running band.
    if (!mMapMode || mSelect == nullptr || (!leftPressed && !rightPressed) ||
        mSelect->IsDragging() || !gViewport.mViewRectangle.Contains(point))
        return;
    mSelect->StartSelection(point);
    // The control took the mouse after the press: it is told which button the gesture is of.
    if (rightPressed)
        mSelect->MouseRButtonDown();
}

// Callers use this and not StoreBase, so that a body put in the slot is the one that runs.
void VHSETSObject::Store()
{
    ModSlot<&VHSETSObject::StoreBase>::Call(sStoreSlot, this);
}

void VHSETSObject::Load()
{
    ModSlot<&VHSETSObject::LoadBase>::Call(sLoadSlot, this);
}
