// The trigger screen's sub-editor of scenario objects (tab 3). An object names a set of units:
// chosen on the map (the editor form's unit selection, kept as unit ids) or specified by owner,
// family or unit set, class, parent object, count and the dynamic flag; both ways share six
// filters with three-state boxes (in an area, near an object, an attribute in a range, visible
// by, in a state, selected by). While its name begins with "<" the object is named after its
// settings, and its existence condition follows every new name. Row r of the screen's list is
// object r + 1 (object 0 is fixed).
//
// Several controls share ids (2110, 2113, 2122, 2123); the editor keeps its own pointer to each
// control and never looks one up by id.
//
// The record's fields (VHSMObject): select-on-map mIsFixed, unit ids mUnits, owner mOwner,
// family mClassFilter, unit class mUnitType, parent mParent, counts mMinCount and mMaxCount,
// dynamic mIsDynamic, area mArea, proximity kind mNearDistance, near object mNearObject,
// attribute mTestAttribute with mAttributeMin, mAttributeMax and mAttributeIsPercent, visible-by
// mVisibleByPlayer, state mState, selected-by mSelectedByPlayer; the six tests mAreaMode,
// mNearMode, mAttributeMode, mVisibleMode, mStateMode and mSelectedMode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "UIEditBox.h"
#include "UILBString.h"
#include "VHSETSBaseObject.h"
#include "VHSETSControls.h"

class VHAction;
class VHSEUICTriggerSelectUnits;
class UICheckBox;
class UIControl;
class UIRadioButton;
class UITextLabel;
class UITriStateCheckBox;
class VHSETriggerScreen;
class VHSETSEScenarioComboBox;
class VHSETSUICBPlayer;
class VHSMObject;
class VHSETSObject;

constexpr unsigned long kVHSETSMapModeID = 2100;
constexpr unsigned long kVHSETSSpecModeID = 2101;
// The family list's fixed entries; unit sets follow them.
constexpr uint64_t kVHSETSFamilyEntries = 113;

// A description box: a change (its selection event) renames the object.
class VHSETSAComboBox : public VHSETSComboBox
{
public:
    VHSETSAComboBox(VHSETSObject& editor, unsigned long id, const GERectangle& box, UIForm* form,
                    unsigned long formIndex);

private:
    VHSETSObject& mEditor;
};

// A count box: Enter stores the object and renames it.
class VHSETSAEditBox : public UIEditBox
{
public:
    VHSETSAEditBox(VHSETSObject& editor, unsigned long id, const GERectangle& box, UIForm* form,
                   unsigned long formIndex);
    void ProcessEnterKey() override;

private:
    VHSETSObject& mEditor;
};

// The list of the chosen units: a chosen line always fires its selection event (the camera
// goes to that unit).
class VHSETSOUnitList : public UILBString
{
public:
    using UILBString::UILBString;
    void ChangeSelectionIndex(uint64_t index, bool fire, bool scrollIntoView) override;
};

class VHSETSObject : public VHSETSBaseObject
{
public:
    VHSETSObject(VHSETriggerScreen& screen, unsigned long& counter);
    // The constructor's own body (the page's controls), which it reaches through its overridable
    // slot.
    void ConstructBase(VHSETriggerScreen& screen, unsigned long& counter);
    ~VHSETSObject() override;
    VHSETSObject(const VHSETSObject&) = delete;
    VHSETSObject& operator=(const VHSETSObject&) = delete;

    void Sort() override;
    void MoveDown() override;
    void Delete() override;
    void Deactivate() override;
    void Duplicate() override;
    void GetNames(std::vector<UWideString>& names) override;
    void Activate() override;
    void Store() override;
    void Hide() override;
    void Load() override;
    void MoveUp() override;
    void New() override;
    void Show() override;
    // In map mode, a press of the left or the right button over the view starts a gesture of the
    // map selection control: a left click or band selects into the editor's selection, a double
    // click every unit of the clicked one's class in view, a right band deselects, a right click
    // on empty ground clears; the chosen units follow once its action has run.
    void MouseMove(const GE2DPoint& point) override;
    VHSEUICTriggerSelectUnits* GetSelectControl() const { return mSelect; }
    virtual void ClearUnitList();
    virtual bool GetIsSelectOnMap() const;

    // The chosen units and the automatic name follow the selection and the boxes.
    void UpdateSelection();
    // The map or the description controls shown.
    void Refresh();
    // A three-state box changed: its companions shown while it tests.
    void CheckChanged(UIControl* box);
    void SetMapMode(bool map) { mMapMode = map; }
    bool GetMapMode() const { return mMapMode; }
    // Forgets the chosen units.
    void ClearChosen() { mChosen.clear(); }
    // A left press over the view at the unit (null: empty ground).
    void PickUnit(class VHUnit* unit);

    const std::vector<uint64_t>& GetChosen() const { return mChosen; }
    VHSMObject* Record() const;

    // The controls, for the tests and the events.
    UIRadioButton* mMap = nullptr;
    UIRadioButton* mSpec = nullptr;
    UICheckBox* mDynamic = nullptr;
    std::array<UITextLabel*, 2> mCountLabels{};
    std::array<VHSETSAEditBox*, 2> mCounts{};
    std::array<UITextLabel*, 4> mColumnLabels{};
    VHSETSUICBPlayer* mOwner = nullptr;
    VHSETSAComboBox* mFamily = nullptr;
    VHSETSAComboBox* mClass = nullptr;
    VHSETSAComboBox* mParent = nullptr;
    UITextLabel* mUnitLabel = nullptr;
    VHSETSOUnitList* mUnits = nullptr;
    // The six tests: in area, near object, has attribute, visible by, has state, selected by.
    std::array<UITriStateCheckBox*, 6> mTests{};
    VHSETSEScenarioComboBox* mArea = nullptr;
    VHSETSComboBox* mProximity = nullptr;
    VHSETSComboBox* mNear = nullptr;
    VHSETSComboBox* mAttribute = nullptr;
    std::array<UITextLabel*, 2> mLimitLabels{};
    std::array<UIEditBox*, 2> mLimits{};
    UITextLabel* mPercentLabel = nullptr;
    UICheckBox* mPercent = nullptr;
    VHSETSUICBPlayer* mVisibleBy = nullptr;
    VHSETSComboBox* mState = nullptr;
    VHSETSUICBPlayer* mSelectedBy = nullptr;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void StoreBase();
    void LoadBase();

private:
    void MakeControls(class VHSEControlMaker& maker);
    void BuildClassList();
    void FillStates();
    std::vector<UIControl*> Companions(unsigned long test) const;
    // The controls of the description mode (owner, family and class).
    std::vector<UIControl*> DescriptionControls() const;

    VHSETriggerScreen& mScreen;
    std::vector<UIControl*> mControls;
    // The map selection control and its click and band actions (the editor's own references).
    VHSEUICTriggerSelectUnits* mSelect = nullptr;
    VHAction* mClick = nullptr;
    VHAction* mLasso = nullptr;
    std::vector<uint64_t> mChosen;
    std::vector<uint64_t> mClassIDs;
    std::vector<uint64_t> mSetNumbers;
    std::vector<int64_t> mStateIDs;
    bool mMapMode = true;
};

// The family list: texts 32001 to 32113, then the unit sets shown in the editor as "Set: name";
// the set index of each set entry goes to `sets`.
std::vector<UWideString> VHSETSFamilyNames(std::vector<uint64_t>& sets);
// The unit action ids whose names the state box offers.
std::vector<int64_t> VHSETSStateActions();
