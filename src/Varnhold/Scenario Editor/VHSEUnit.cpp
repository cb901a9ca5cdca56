/*
 * Lets the designer choose a unit class from a list and then place, pick up, turn, select or
 * delete units in the world. RefreshUnitList rebuilds the list from the layer, kind and sort
 * buttons; SelectUnitType turns the selected line into a placement and hands walls and gates to
 * their own tools. MouseMove then routes the pointer by the flags those calls set (mDrawingWall,
 * mPlacingGate, mPlacing), and EndPlacing clears them all. Units are changed through mTools, while
 * the placement ghosts are turned and cleared directly.
 */
#include "VHSEUnit.h"

#include <algorithm>

#include "GEBitmap.h"
#include "GEColor.h"
#include "GETexture.h"
#include "ISEntity.h"
#include "TSCriticalSection.h"
#include "UIComboBox.h"
#include "UIEntity.h"
#include "UIEvent.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHDataPreLoadingHost.h"
#include "VHPlayer.h"
#include "VHSEALasso.h"
#include "VHSEAMouseClick.h"
#include "VHSELoadThread.h"
#include "VHSEPanelBackground.h"
#include "VHSEPlayerControls.h"
#include "VHSEUIBuildGate.h"
#include "VHSEUIBuildWall.h"
#include "VHSEUICCommandUnits.h"
#include "VHTechTreeNode.h"
#include "VHTechTree.h"
#include "VHSEServices.h"
#include "VHSEUnitTools.h"
#include "VHSEWorldUnitTools.h"
#include "VHUICSelectUnits.h"
#include "VHUIFSEUpgradePanel.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// The kind the kind buttons chose: shared by every page and kept between visits.
long sUnitTypeMode = 0;

constexpr unsigned long kEnterKey = 28;
constexpr unsigned long kDeleteKey = 211;
constexpr unsigned long kBackspaceKey = 14;
constexpr unsigned long kShiftKey = 225;
constexpr unsigned long kCommaKey = 51;
constexpr unsigned long kPeriodKey = 52;
constexpr float kLineHeight = 14.0f;
// The right edge of the page's pane (design units).
constexpr float kPaneRight = 224.0f;
constexpr long kVHWallTechnologyKind = 6;
constexpr int64_t kGateCategory = 25;
// Stands in for a technology id when a gate class has no node in the player's tech tree.
constexpr long kNoTechnology = 100000;

// One state up turns by -45 degrees. State 5 is written as +180 rather than -180, which keeps the
// table within -pi to pi, and stepping from state 7 (90) to state 0 (45) carries the same turn on.
const float kRotationAngles[8] = {0.7853982f,  0.0f,       -0.7853982f, -1.5707964f,
                                  -2.3561945f, 3.1415927f, 2.3561945f,  1.5707964f};

// The six kind buttons' help texts, in kind order.
constexpr long kKindHelp[kVHSEKindCount] = {8501, 8505, 8502, 8504, 8503, 8500};

// Converts a corner and a size into the edges that GERectangle takes: At(70, 0, 35, 25) spans x 70
// to 105 and y 0 to 25.
GERectangle At(const float x, const float y, const float width, const float height)
{
    return GERectangle::FromEdges(x, y, x + width, y + height);
}

// The three key helpers treat a key without an entity as untouched, so their callers need no null
// check.
bool JustPressed(const unsigned long key)
{
    ISEntity* const entity = UIKeyboardEntity(key);
    return entity != nullptr && entity->JustPressed();
}

bool JustReleased(const unsigned long key)
{
    ISEntity* const entity = UIKeyboardEntity(key);
    return entity != nullptr && entity->JustUnpressed();
}

bool IsDown(const unsigned long key)
{
    ISEntity* const entity = UIKeyboardEntity(key);
    return entity != nullptr && entity->GetValue() != 0;
}

// The wall type a gate technology is set into: the class that the node names first, its first
// producer (the wall whose pieces offer the gate). The node's own unit class is the gate itself,
// whose pieces no wall has, so highlighting by it would offer no place for the gate.
long GateWallType(const VHTechTreeNode* node)
{
    // 0 stands for no wall type, when the technology has no node.
    return node != nullptr ? node->GetUnitClass(0) : 0;
}

// The radio buttons' and kind buttons' event: the list follows the layer, the kind and the sort.
class VHUIFSEESortUnitList : public UIEvent
{
public:
    explicit VHUIFSEESortUnitList(VHSEUnit* page) : mPage(page) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        // The page reads the buttons' states itself, so one event object serves them all; a
        // trigger that changes nothing ends at the early return in RefreshUnitList.
        mPage->RefreshUnitList();
        return keseOK;
    }

private:
    VHSEUnit* const mPage;
};

} // namespace

float VHSERotationAngle(const long state)
{
    return state >= 0 && state < 8 ? kRotationAngles[state] : 0.0f;
}

// ---- the class list ----

VHUIFSELBUnitList::VHUIFSELBUnitList(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                                     const unsigned long formIndex)
    : UILBString(kVHSEUnitListID, {}, nullptr, true, rectangle, form, formIndex, 1), mPage(page)
{}

// Lines and mTypes are filled in the same order, so a line's index is also its type's index;
// GetSelectedType depends on this.
void VHUIFSELBUnitList::SetEntries(const std::vector<VHSEUnitListEntry>& entries)
{
    DeleteAllEntries();
    mTypes.clear();
    std::vector<UWideString> lines;
    lines.reserve(entries.size());
    for (const VHSEUnitListEntry& entry : entries) {
        lines.push_back(entry.mText);
        mTypes.push_back(entry.mUnitType);
    }
    AppendStringArray(lines);
}

long VHUIFSELBUnitList::GetSelectedType() const
{
    uint64_t index = 0;
    // The bound check keeps a selection index without a matching type from reading past mTypes.
    if (GetCurrentSelection(index) != keseOK || index >= mTypes.size())
        return -1;
    return static_cast<long>(mTypes[static_cast<size_t>(index)]);
}

void VHUIFSELBUnitList::ButtonUp()
{
    mPage->SelectUnitType();
    UILBString::ButtonUp();
}

void VHUIFSELBUnitList::UpdateKeyboard()
{
    // The base class goes first, so Enter chooses the line that is selected once it has handled
    // the keys.
    UILBString::UpdateKeyboard();
    // Once per press: a held key would ask the load thread for the same ghost every pass.
    if (JustPressed(kEnterKey))
        mPage->SelectUnitType();
}

// ---- the cargo list ----

VHUIFSELBCargoList::VHUIFSELBCargoList(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                                       const unsigned long formIndex)
    : UILBString(kVHSECargoListID, {}, nullptr, true, rectangle, form, formIndex, 1), mPage(page)
{}

// Keeps mUnitIDs parallel to the sorted lines by inserting the id at the index the name got. With
// lines Archer and Boar, a second Archer passes the first (it is not less), stops at Boar and goes
// in at index 1 in both. A unit without a class gets an empty name.
void VHUIFSELBCargoList::AddCargo(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const UWideString name = unitClass != nullptr ? VHSEUnitClassName(*unitClass) : UWideString();
    uint64_t at = 0;
    while (at < GetLineCount() && !(name < GetData(at)))
        ++at;
    InsertLine(name, at);
    mUnitIDs.insert(mUnitIDs.begin() + static_cast<long>(at), static_cast<long>(unit->mUnitID));
}

void VHUIFSELBCargoList::Clear()
{
    // Both go together, since a leftover id would pair with the wrong line after the next
    // AddCargo.
    DeleteAllEntries();
    mUnitIDs.clear();
}

// Hands the id to the page's current tools and leaves the line in place; the line goes when
// UpdateSelection next rebuilds the list.
void VHUIFSELBCargoList::RemoveSelected()
{
    uint64_t index = 0;
    if (GetCurrentSelection(index) != keseOK || index >= mUnitIDs.size())
        return;
    mPage->GetTools().DeleteUnits({mUnitIDs[static_cast<size_t>(index)]});
}

namespace {

// The remove button: the cargo list's selected unit goes.
class VHUIFSEBRemoveCargo : public UIButton
{
public:
    VHUIFSEBRemoveCargo(VHUIFSELBCargoList* list, const GERectangle& rectangle, UIForm* form,
                        unsigned long formIndex)
        : UIButton(kVHSERemoveCargoID, nullptr, nullptr, nullptr, rectangle, form, formIndex, 1),
          mList(list)
    {}
    void ButtonUp() override
    {
        mList->RemoveSelected();
        UIButton::ButtonUp();
    }

private:
    VHUIFSELBCargoList* const mList;
};

} // namespace

// ---- the kind buttons ----

VHUIFSEBUnitType::VHUIFSEBUnitType(const unsigned long id, const GERectangle& rectangle,
                                   UIForm* form, const unsigned long formIndex, const bool checked)
    : UIRadioButton(id, UWideString(""), nullptr, rectangle, form, formIndex, 1, true, checked,
                    false)
{}

// The kind is the distance from the first kind id: 1033 - 1030 gives kind 3. Both ids are cast to
// signed first, so an id below 1030 gives a negative kind and is refused instead of wrapping to a
// huge one. The kind is stored before the base class acts, so a refresh that follows already reads
// the new one.
void VHUIFSEBUnitType::Check()
{
    const long kind = static_cast<long>(GetID()) - static_cast<long>(kVHSEFirstKindID);
    if (kind >= 0 && kind < kVHSEKindCount)
        VHSEUnit::SetUnitTypeMode(kind);
    UIRadioButton::Check();
}

// ---- the rotation button ----

VHUIFSEBRotation::VHUIFSEBRotation(VHSEUnit* page, const GERectangle& rectangle, UIForm* form,
                                   const unsigned long formIndex)
    : UIButton(kVHSERotationID, nullptr, nullptr, nullptr, rectangle, form, formIndex, 1),
      mPage(page)
{}

void VHUIFSEBRotation::MouseLButtonDown()
{
    // A press only notes the direction; ButtonUp takes the step.
    mStep = 1;
    UIButton::MouseLButtonDown();
}

void VHUIFSEBRotation::MouseRButtonDown()
{
    mStep = -1;
    // The right button borrows the left button's press, and its release below, so that both go
    // through the same base handling and differ only in mStep.
    UIButton::MouseLButtonDown();
}

void VHUIFSEBRotation::MouseRButtonUp()
{
    UIButton::MouseLButtonUp();
}

// Works in two phases. With no key held it looks for a fresh press of Comma or Period, Comma
// first, notes the step and captures the keyboard; with one held it ignores the other key and
// waits for the release, which takes the step just as a mouse release does.
void VHUIFSEBRotation::UpdateKeyboard()
{
    if (mKeyHeld == 0) {
        for (const auto& [key, step] : {std::pair<unsigned long, long>{kCommaKey, -1},
                                        std::pair<unsigned long, long>{kPeriodKey, 1}}) {
            if (JustPressed(key)) {
                mStep = step;
                mKeyHeld = key;
                CaptureKeyboard();
                return;
            }
        }
        return;
    }
    // The second test covers a release whose edge fell in a pass that did not come here; without
    // it the keyboard would stay captured.
    if (JustReleased(mKeyHeld) || !IsDown(mKeyHeld)) {
        mKeyHeld = 0;
        ReleaseCapturedKeyboard();
        ButtonUp();
    }
}

// Steps are -1, 0 or 1, so one wrap at each end is enough: 7 + 1 becomes 0 and 0 - 1 becomes 7.
void VHUIFSEBRotation::ButtonUp()
{
    mState += mStep;
    if (mState > 7)
        mState = 0;
    if (mState < 0)
        mState = 7;
    // The angle is read after the state has moved: from state 1 a left press passes the yaw of
    // state 2, -45 degrees. A step of 0 means no press came before, and nothing turns.
    if (mStep != 0)
        mPage->Rotate(GetAngle());
    // Cleared so that a later release without its own press turns nothing.
    mStep = 0;
    UIButton::ButtonUp();
}

// ---- the page ----

VHSEUnit::VHSEUnit(VHUIFScenarioEditor* editor)
    : mEditor(editor), mTools(std::make_unique<VHSEWorldUnitTools>(&editor->GetSelection())),
      mWall(std::make_unique<VHSEUIBuildWall>(this)), mGate(std::make_unique<VHSEUIBuildGate>(this))
{
    // Has to run before the page rectangle is set, which takes its bottom edge from mList (437
    // here).
    CreateControls();
    mEditor->GetSelection().SetDisplay(this);
    // The pane's picture lies under the list and the buttons above it.
    mPageRectangle = GERectangle::FromEdges(0.0f, 0.0f, kPaneRight, mList->GetRectangle().bottom);
    mBackgroundTexture = VHSELoadPagePicture(mEditor, "textures\\scenunit", mBackground);
}

VHSEUnit::~VHSEUnit()
{
    // Taken off the selection first, so that it cannot call back into a page whose controls are
    // being deleted.
    mEditor->GetSelection().SetDisplay(nullptr);
    mUpgradePanel.reset();
    // The page owns its controls. Each leaves the form before it is deleted, so the form keeps no
    // pointer to a dead control.
    for (UIControl* const control : mControls) {
        mEditor->RemovePageControl(control, kVHSEUnitGroup);
        delete control;
    }
    // The two actions are let go after the loop has deleted mSelect, the control that was built
    // with them.
    mClick->Dereference();
    mLasso->Dereference();
    if (mBackground != nullptr)
        mBackground->Dereference();
    if (mBackgroundTexture != nullptr)
        mBackgroundTexture->Dereference();
}

template <typename Control>
Control* VHSEUnit::Add(Control* control)
{
    // Recorded whether or not the form takes the control, so the destructor deletes it in either
    // case.
    mControls.push_back(control);
    // A control the form has no room for stays out of it (the form says so in its log).
    mEditor->AddPageControl(control, kVHSEUnitGroup);
    return control;
}

void VHSEUnit::CreateControls()
{
    // A reference to the editor's own counter: each slot++ below moves it on for the controls that
    // are created later.
    unsigned long& slot = mEditor->GetControlCounter();
    VHSEServices& game = VHSEGame();
    const GEColor yellow{254.0f / 255.0f, 247.0f / 255.0f, 32.0f / 255.0f};
    UIEvent* const sort = new VHUIFSEESortUnitList(this);
    // Makes a layer or sort button, which refreshes the list when it becomes checked; the kind
    // buttons below use the click trigger instead.
    const auto radio = [&](unsigned long id, long text, const GERectangle& place, bool checked) {
        auto* const button = Add(new UIRadioButton(id, game.GetText(text), nullptr, place, mEditor,
                                                   slot++, 1, false, checked, false));
        button->SetBgOpacity(0.4f);
        button->SetTriggerEvent(kUITriggerChecked, sort);
        return button;
    };
    mWorldLayer = radio(kVHSEWorldLayerID, 20553, At(0.0f, 30.0f, 140.0f, kLineHeight), false);
    mPlayersLayer =
        radio(kVHSEPlayersLayerID, 20518, At(0.0f, 32.0f + kLineHeight, 140.0f, kLineHeight), true);
    auto* const sortLabel =
        Add(new UITextLabel(1005, At(145.0f, 30.0f, 67.0f, kLineHeight), mEditor, slot++, 0));
    sortLabel->SetText(game.GetText(20541), false);
    sortLabel->SetTextColor(yellow);
    // The buttons stand in a row 35 units apart: kind 2 gets id 1032 and spans x 70 to 105. The
    // button of the stored kind starts checked, so a new page opens on the kind chosen last.
    for (long kind = 0; kind < kVHSEKindCount; ++kind) {
        auto* const button =
            Add(new VHUIFSEBUnitType(kVHSEFirstKindID + static_cast<unsigned long>(kind),
                                     At(35.0f * static_cast<float>(kind), 0.0f, 35.0f, 25.0f),
                                     mEditor, slot++, kind == sUnitTypeMode));
        button->SetHelpTextID(static_cast<uint64_t>(kKindHelp[kind]));
        button->SetTriggerEvent(kUITriggerClicked, sort);
    }
    mList = Add(new VHUIFSELBUnitList(this, GERectangle::FromEdges(0.0f, 125.0f, 211.0f, 437.0f),
                                      mEditor, slot++));
    // The three buttons stand under the sort label at y 46, 62 and 78, with ids 1006 to 1008, just
    // below the unit list's 1009. The id minus kVHSESortNameID is the sort mode, and name (0)
    // starts checked.
    for (unsigned long mode = 0; mode < mSortButtons.size(); ++mode) {
        mSortButtons[mode] =
            radio(kVHSESortNameID + mode, 20536 + static_cast<long>(mode),
                  At(145.0f, 30.0f + (kLineHeight + 2.0f) * static_cast<float>(mode + 1), 67.0f,
                     kLineHeight),
                  mode == 0);
    }
    mRotation = Add(new VHUIFSEBRotation(this, At(500.0f, 465.0f, 50.0f, 50.0f), mEditor, slot++));
    mRotation->SetHelpTextID(8516);
    auto* const cargoLabel =
        Add(new UITextLabel(1011, At(260.0f, 445.0f, 225.0f, kLineHeight), mEditor, slot++, 0));
    cargoLabel->SetText(game.GetText(20540), false);
    cargoLabel->SetTextColor(yellow);
    mCargo = Add(new VHUIFSELBCargoList(
        this, GERectangle::FromEdges(260.0f, 465.0f, 484.0f, 563.0f), mEditor, slot++));
    auto* const remove =
        Add(new VHUIFSEBRemoveCargo(mCargo, At(486.0f, 539.0f, 100.0f, 25.0f), mEditor, slot++));
    remove->SetText(game.GetText(20539), nullptr);
    // The cargo's controls show only while a selected unit carries cargo.
    mCargoControls = {cargoLabel, mCargo, remove};
    for (UIControl* const control : mCargoControls)
        VHSEShow(control, false);
    // Created before the select control because its constructor takes both; the page keeps its own
    // pointers and dereferences them in the destructor.
    mClick = new VHSEAMouseClick(mEditor->GetSelection());
    mLasso = new VHSEALasso(mEditor->GetSelection());
    mSelect = Add(new VHUICSelectUnits(kVHSESelectUnitsID, slot++, mEditor, mClick, mLasso));
    mCommand = Add(new VHSEUICCommandUnits(slot++, mEditor, this));
    unsigned long panelID = kVHSEFirstUpgradePanelID;
    mUpgradePanel = std::make_unique<VHUIFSEUpgradePanel>(panelID, slot, mEditor);
    // Drops the reference held since the event was created, now that the buttons have been given
    // it.
    sort->Dereference();
}

long VHSEUnit::GetUnitTypeMode()
{
    return sUnitTypeMode;
}

// Stores the kind without touching any page; the list follows at the next RefreshUnitList. A kind
// out of range leaves the old one in force.
void VHSEUnit::SetUnitTypeMode(const long kind)
{
    if (kind >= 0 && kind < kVHSEKindCount)
        sUnitTypeMode = kind;
}

long VHSEUnit::GetLayer() const
{
    if (mWorldLayer->GetChecked())
        return kVHSELayerWorld;
    return mPlayersLayer->GetChecked() ? kVHSELayerPlayers : kVHSELayerNone;
}

long VHSEUnit::GetSortMode() const
{
    for (unsigned long mode = 0; mode < mSortButtons.size(); ++mode) {
        if (mSortButtons[mode]->GetChecked())
            return static_cast<long>(mode);
    }
    // No sort button is checked.
    return 3;
}

float VHSEUnit::GetRotationAngle() const
{
    return mRotation->GetAngle();
}

long VHSEUnit::GetCurrentPlayer() const
{
    if (GetLayer() == kVHSELayerWorld)
        return 0;
    const UIComboBox* const box = mEditor->GetPlayerBox();
    const int64_t line = box != nullptr ? box->GetCurrentSelection() : 0;
    return line > 0 ? static_cast<long>(line) + 1 : 1;
}

void VHSEUnit::SetTools(std::unique_ptr<VHSEUnitTools> tools)
{
    // A null is ignored, so mTools always points to a tool set and GetTools can dereference it.
    // The old tools are destroyed here, so a reference taken earlier from GetTools must not be
    // kept across this call.
    if (tools != nullptr)
        mTools = std::move(tools);
}

void VHSEUnit::ClearGhosts()
{
    if (gWorld != nullptr)
        gWorld->ClearGhostUnits();
}

// The common way out of every placement: EndWall, EndGate, a right release and Leave all come
// here. It may be called with nothing being placed, and then just clears ghosts and resets fields
// that are already idle.
void VHSEUnit::EndPlacing()
{
    if (mPlacingGate)
        mGate->Terminate();
    mPlacingGate = false;
    mGateWaiting = false;
    mDrawingWall = false;
    ClearGhosts();
    mUnderPointer = -1;
    mPlacing = false;
    mPlacingType = -1;
}

void VHSEUnit::RefreshUnitList()
{
    const long sortMode = GetSortMode();
    const long kind = sUnitTypeMode;
    const long layer = GetLayer();
    // The list depends on these three values alone, so a call that finds them unchanged, as when
    // the page is entered again, keeps the lines and the selection as they were.
    if (sortMode == mLastSort && kind == mLastKind && layer == mLastLayer)
        return;
    if (mPlacingGate)
        mGate->Cancel();
    if (mDrawingWall)
        mWall->Cancel();
    ClearGhosts();
    // The players' layer places for the player chosen in the form's player box.
    VHSEShow(mEditor->GetPlayerBox(), layer != kVHSELayerWorld);
    mList->SetEntries(VHSEBuildUnitList(layer, kind, sortMode));
    if (mList->GetLineCount() != 0)
        mList->ChangeSelectionIndex(0, true, true);
    mLastLayer = layer;
    mLastSort = sortMode;
    mLastKind = kind;
}

// Starts placing the selected line's class for the current player. A wall goes to the wall tool, a
// gate to the gate tool, and in every case the load thread is asked for the class's ghost at the
// pointer.
void VHSEUnit::SelectUnitType()
{
    const long type = mList->GetSelectedType();
    if (type < 0)
        return;
    // A running tool is cancelled before the placing fields are set below, since EndGate and
    // EndWall reset those same fields.
    if (mPlacingGate)
        mGate->Cancel();
    if (mDrawingWall)
        mWall->Cancel();
    ClearGhosts();
    const long player = GetCurrentPlayer();
    const VHUnitClass* const unitClass = VHGetUnitClass(type);
    // Player 0 is judged by mIsGaiaPlaceable, the other slots by mIsPlayerPlaceable.
    if (unitClass == nullptr ||
        !(player == 0 ? unitClass->mIsGaiaPlaceable : unitClass->mIsPlayerPlaceable))
        return;
    mPlacing = true;
    mPlacingType = type;
    // A class whose technology is a wall is drawn from point to point.
    VHPlayer* const owner = VHDataPreLoadingGetHost().GetPlayer(player);
    VHTechTree* const tree = owner != nullptr ? owner->GetTechTree() : nullptr;
    // A missing player, tree or node leaves this null. The class is then not drawn as a wall, but
    // a gate can still start, with kNoTechnology and wall type 0.
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    if (node != nullptr && node->GetKind() == kVHWallTechnologyKind) {
        StartWall(node->GetID());
    } else if (unitClass->mCategory == kGateCategory) {
        StartGate(VHGetUnitClass(type), node != nullptr ? node->GetID() : kNoTechnology,
                  GateWallType(node), false);
        // Must follow StartGate, which sets the flag to false.
        mGate->SetMediaLoaded(true);
    }
    // The load thread loads the class's media and makes the ghost off this thread.
    if (VHSELoadThread* const thread = mEditor->GetLoadThread())
        thread->Post402(type, player, mEditor->GetMouseLocation(), GetRotationAngle());
}

void VHSEUnit::StartWall(const long technology)
{
    mPlacing = true;
    mDrawingWall = true;
    // The technology is set before Initialize, so that the tool starts with the new value rather
    // than the last wall's.
    mWall->mTechnology = technology;
    mWall->Initialize(GetCurrentPlayer());
}

// Takes the segment's ends from the wall tool but reads the player afresh, so the segment goes to
// whichever player is chosen when it is finished, not when StartWall ran.
void VHSEUnit::PlaceWall()
{
    mTools->PlaceWall(mWall->mStart, mWall->mEnd, GetCurrentPlayer(),
                      static_cast<long>(mWall->mTechnology));
}

void VHSEUnit::EndWall()
{
    EndPlacing();
}

// Fills in the gate tool's class, technology and wall type before Initialize starts it.
// waitForRelease makes MouseMove hold the gate back until the left button is at rest.
void VHSEUnit::StartGate(VHUnitClass* gateClass, const long technology, const long wallType,
                         const bool waitForRelease)
{
    mPlacing = true;
    mPlacingGate = true;
    mGateWaiting = waitForRelease;
    mGate->SetMediaLoaded(false);
    mGate->mGateClass = gateClass;
    mGate->mTechnology = technology;
    mGate->mWallType = wallType;
    mGate->Initialize(GetCurrentPlayer());
}

void VHSEUnit::PlaceGate(const long x, const long y, const long orientation)
{
    mTools->PlaceGate(x, y, GetCurrentPlayer(), static_cast<long>(mGate->mTechnology), orientation);
}

void VHSEUnit::EndGate()
{
    EndPlacing();
}

// Repeats the current choice, so that the player, the placeable check and the ghost are worked out
// again; does nothing while no placement is running.
void VHSEUnit::ReselectUnitType()
{
    if (mPlacing)
        SelectUnitType();
}

void VHSEUnit::Rotate(const float yaw)
{
    if (gWorld != nullptr && gWorld->mGhostLock != nullptr) {
        // Ghosts are made on the load thread, so the list is read and the ghosts turned under its
        // lock. With no ghosts the lock is let go at the end of this block, before the tools are
        // called.
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        if (!gWorld->mGhostUnits.empty()) {
            for (VHGhostUnit* const ghost : gWorld->mGhostUnits)
                ghost->SetYaw(yaw);
            return;
        }
    }
    // The selected units turn in an action, under the world's write lock.
    std::vector<long> ids;
    // Units that are not a VHComplexUnit, have no class, or have no angular acceleration are left
    // as they stand; if none remain, no action is posted.
    for (VHUnit* const unit : mEditor->GetSelection().GetUnits()) {
        if (dynamic_cast<VHComplexUnit*>(unit) != nullptr && unit->mUnitClass != nullptr &&
            unit->mUnitClass->mAngularAcceleration > 0.0f)
            ids.push_back(static_cast<long>(unit->mUnitID));
    }
    if (!ids.empty())
        mTools->RotateUnits(ids, yaw);
}

// StartWall and StartGate set mPlacing too, so the test below has to rule out both tools by their
// own flags.
void VHSEUnit::Update()
{
    // The wall and gate tools draw their own ghosts as the pointer reaches new tiles (moved as
    // plain placements, a gate's parts would leave the wall's spot and the click be refused).
    // A carried unit's ghost follows the pointer too.
    if ((mPlacing || mTools->IsCarrying()) && !mDrawingWall && !mPlacingGate)
        VHPreviewPlacement(mEditor->GetMouseLocation());
}

void VHSEUnit::Draw(const GERectangle& dirty)
{
    // Under the mapping of the list, so that the picture stays under the controls it backs.
    VHSEDrawPagePicture(mEditor, mBackground, mPageRectangle, dirty,
                        static_cast<unsigned long>(mList->GetFormMapAnchor()));
}

void VHSEUnit::Enter()
{
    // The player box stands under the Players button while the page is current.
    if (UIComboBox* const box = mEditor->GetPlayerBox()) {
        // With the Players button at y 46 and 14 high, the box goes to y 62.
        box->SetLocation(GE2DPoint(0.0f, mPlayersLayer->GetRectangle().bottom + 2.0f));
        VHSEShow(box, GetLayer() != kVHSELayerWorld);
    }
    mEditor->AddDirtyRectangle(mPageRectangle);
    RefreshUnitList();
}

// Cancels a carried move and then ends any placement, so the next visit starts with idle flags and
// the ghosts of this one cleared.
void VHSEUnit::Leave()
{
    VHSEShow(mEditor->GetPlayerBox(), false);
    mEditor->ClearSelection();
    // Units still carried when the page is left are deleted, as a right release would.
    if (mTools->IsCarrying())
        mTools->CancelMove();
    EndPlacing();
}

// Receives just a point and polls the mouse buttons itself. The modes are tried in a fixed order
// (wall, gate, placing or carrying, then command and selection), and each of the first three
// returns, so a press meant for a placement cannot also select units or start a command.
void VHSEUnit::MouseMove(const GE2DPoint& point)
{
    ISEntity* const left = UIManager::sLMouseButton;
    ISEntity* const right = UIManager::sRMouseButton;
    // The form gives (-1, -1) over its panel: only points of the game view act.
    const bool inView = point.x >= 0.0f && point.y >= 0.0f;
    if (mDrawingWall) {
        if (inView)
            mWall->Update(point);
        return;
    }
    if (mPlacingGate) {
        // A gate taken up by a double click follows the pointer once that click is over.
        if (mGateWaiting) {
            // The press edge, the release edge and a held button all keep the gate waiting, so the
            // release that ends the double click is not passed to the gate tool.
            if (left != nullptr &&
                (left->JustPressed() || left->JustUnpressed() || left->GetValue() != 0))
                return;
            mGateWaiting = false;
        }
        if (inView)
            mGate->Update(point);
        return;
    }
    if (mPlacing || mTools->IsCarrying()) {
        // PickUnit hands over a reference, which is released as soon as the id has been read.
        VHUnit* const unit = VHSEGame().PickUnit(point);
        mUnderPointer = unit != nullptr ? static_cast<long>(unit->mUnitID) : -1;
        if (unit != nullptr)
            unit->Release();
        if (!inView)
            return;
        if (left != nullptr && left->JustPressed()) {
            // Placing goes before carrying. It is not ended by a press, so further presses place
            // more units of the same class, while PutDown sets down what is carried.
            if (mPlacing) {
                mTools->PlaceUnit(mPlacingType, GetCurrentPlayer(), point, GetRotationAngle());
            } else {
                mTools->PutDown(point);
                mUnderPointer = -1;
            }
        } else if (right != nullptr && right->JustUnpressed()) {
            // Acts on the release rather than the press: the press came while still placing and
            // returned below, so the click that ends placing does not also start a command.
            EndPlacing();
            if (mTools->IsCarrying())
                mTools->CancelMove();
        }
        return;
    }
    if (inView && right != nullptr && right->JustPressed()) {
        mCommand->StartCommand(point);
        return;
    }
    if (!inView || left == nullptr)
        return;
    // The world is picked only on a double press. A unit found here stays referenced until the
    // Release below, after its class, owner and id have been used.
    VHUnit* const doubled = left->JustDoublePressed() ? VHSEGame().PickUnit(point) : nullptr;
    if (doubled != nullptr) {
        VHUnit* const unit = doubled;
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass != nullptr && unitClass->mCategory == kGateCategory) {
            // A gate is taken up to be set again: it goes by an action (never here, while the
            // renderer reads the world), and a gate of its class follows the pointer.
            const long owner = unit->mPlayer != nullptr
                                   ? static_cast<long>(unit->mPlayer->mPlayerNumber)
                                   : GetCurrentPlayer();
            // The deletion is posted, and the pick's reference is still held, so the unit can be
            // read on the lines below.
            mTools->DeleteUnits({static_cast<long>(unit->mUnitID)});
            VHPlayer* const player = VHDataPreLoadingGetHost().GetPlayer(owner);
            VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
            const VHTechTreeNode* const node =
                tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
            StartGate(unitClass, static_cast<long>(unitClass->mTechnology), GateWallType(node),
                      true);
        } else {
            mTools->PickUp(static_cast<long>(unit->mUnitID));
        }
        unit->Release();
    } else if (left->JustPressed() || left->JustDoublePressed()) {
        // A click selects the unit under it, a band the units in it, through the editor's
        // selection (the actions apply them in the action pass). A quick second click away from
        // any unit starts the gesture again, as a first one does.
        mSelect->StartSelection(point);
    }
}

// Delete and Backspace do the same. With three units selected either one sends one id, and with
// Shift held all three. Ids are sent rather than pointers because the deletion happens later, in
// an action.
void VHSEUnit::UpdateKeys()
{
    const std::vector<VHUnit*>& units = mEditor->GetSelection().GetUnits();
    if (!units.empty() && (JustPressed(kDeleteKey) || JustPressed(kBackspaceKey))) {
        std::vector<long> ids;
        for (VHUnit* const unit : units) {
            ids.push_back(static_cast<long>(unit->mUnitID));
            if (!IsDown(kShiftKey))
                break;
        }
        mTools->DeleteUnits(ids);
    }
    // Runs whether or not units are selected, because the button has to see the release of a key
    // it is holding.
    mRotation->UpdateKeyboard();
}

void VHSEUnit::ShowCargo(const bool shown)
{
    // Repeated calls with the same state change nothing, so the list is not rebuilt and its
    // selection stays.
    if (shown == mCargoShown)
        return;
    mCargoShown = shown;
    for (UIControl* const control : mCargoControls)
        VHSEShow(control, shown);
    if (shown)
        UpdateSelection();
    else
        mCargo->Clear();
}

void VHSEUnit::ShowUnitStatus(VHUnit* unit)
{
    mUpgradePanel->ShowUnit(unit);
}

// Rebuilds the cargo lines from the selected units that can carry, keeping the selected line's
// index rather than its unit.
void VHSEUnit::UpdateSelection()
{
    uint64_t selected = 0;
    if (mCargo->GetCurrentSelection(selected) != keseOK)
        selected = 0;
    mCargo->Clear();
    for (VHUnit* const unit : mEditor->GetSelection().GetUnits()) {
        if (const auto* const carrier = dynamic_cast<const VHComplexUnit*>(unit)) {
            for (VHComplexUnit* const cargo : carrier->mCargo)
                mCargo->AddCargo(cargo);
        }
    }
    if (mCargo->GetLineCount() != 0)
        mCargo->ChangeSelectionIndex(std::min<uint64_t>(selected, mCargo->GetLineCount() - 1),
                                     false, true);
}
