/*
 * Keeps a working copy of one area record and moves it between the record, the controls and the
 * map. Load copies the record selected by the list row into members, pointer input changes just
 * those members, and Store writes them back. A rectangle comes from a drag that spans many passes
 * through HandlePointer, with mPaint non-null from press to release; a tile needs one click. The
 * terrain highlight is file-level state behind a mutex, so it outlives the editor's own steps and
 * has to be switched off when an area is deleted or the tab is left.
 */
#include "VHSETSArea.h"

#include <mutex>

#include "GEViewport.h"
#include "ISEntity.h"
#include "UIButton.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHMap.h"
#include "VHSEAPaint.h"
#include "VHSEPlayerControls.h"
#include "VHSETSControls.h"
#include "VHSETSEvents.h"
#include "VHSETriggerScreen.h"
#include "VHSMArea.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

constexpr unsigned char kGroup = kVHSETSAreaGroup;

// The highlight the terrain outlines (the graphics thread reads it under its lock), and the
// rectangle that a drag's paint action last drew.
struct Highlight
{
    bool mOn = false;
    GERectangle mRectangle;
};
Highlight sHighlight;
std::mutex sHighlightLock;
GERectangle sPainted;

// The flag and the rectangle change under one lock, so a reader on another thread cannot pair a
// new flag with an old rectangle.
void PutHighlight(const bool on, const GERectangle& rectangle)
{
    const std::lock_guard<std::mutex> hold(sHighlightLock);
    sHighlight.mOn = on;
    sHighlight.mRectangle = rectangle;
}

// HandlePointer passes this to the paint action as a plain function with no editor attached, which
// is why it works on file-level state and not on members.
void ReceivePaint(const GERectangle& area)
{
    sPainted = area;
    PutHighlight(true, area);
}

// Edges are inclusive, so a single tile has equal ones: tile (5, 7) gives left = right = 5 and top
// = bottom = 7.
GERectangle Tile(float x, float y)
{
    return GERectangle::FromEdges(x, y, x, y);
}

} // namespace

// The rectangle is filled in even when the result is false; it then holds whatever was put last,
// so callers must test the result first.
bool VHSETSGetAreaHighlight(GERectangle& rectangle)
{
    const std::lock_guard<std::mutex> hold(sHighlightLock);
    rectangle = sHighlight.mRectangle;
    return sHighlight.mOn;
}

// Works from a local copy taken under the lock, and leaves the array untouched while nothing is
// highlighted.
bool VHSETSGetAreaHighlight(float (&rectangle)[4])
{
    GERectangle shown;
    if (!VHSETSGetAreaHighlight(shown))
        return false;
    rectangle[0] = shown.top;
    rectangle[1] = shown.left;
    rectangle[2] = shown.right;
    rectangle[3] = shown.bottom;
    return true;
}

VHSETSArea::VHSETSArea(VHSETriggerScreen& screen, unsigned long& counter) : mScreen(screen)
{
    VHSEControlMaker maker(screen.GetForm(), counter, mControls);
    mTypeBox =
        maker.Combo(kVHSETSAreaTypeID, GERectangle::FromEdges(329, 336, 578, 355), 100, kGroup);
    // Line order is the type number: Store writes the chosen line as mKind and Load selects by it,
    // so inserting or reordering lines would change the meaning of existing records.
    VHSEFillCombo(mTypeBox, {VHSEText(30700), VHSEText(30701), VHSEText(30702)});
    VHSETSBind(mTypeBox, kUITriggerSelectionChanged, new VHSEEAreaCheck());
    mNoArea = maker.Label(kVHSETSAreaNoneID, VHSEText(30326),
                          GERectangle::FromEdges(329, 412, 578, 431), kGroup);
    mNoArea->SetTextColor(GEColor{1.0f, 0.0f, 0.0f});
    // The button takes the same rectangle as the label above. ShowNotice shows one and hides the
    // other, and the button starts hidden because no area is loaded yet.
    auto* const center = new UIButton(kVHSETSAreaCenterID, nullptr, nullptr, nullptr,
                                      GERectangle::FromEdges(329, 412, 578, 431), maker.GetForm(),
                                      maker.NextSlot(), 1);
    center->SetText(VHSEText(30325), nullptr);
    center->SetTextColor(kVHSEYellow);
    mCenter = maker.Add(center, kGroup);
    VHSETSBind(mCenter, kUITriggerClicked, new VHSEECenterCameraOnArea());
    VHSEShow(mCenter, false);
}

// A drag still under way holds a reference to its paint action, released here. The controls leave
// the form before they are deleted, so that the form keeps no pointers to them, and the highlight
// is cleared because it would otherwise outlive the editor.
VHSETSArea::~VHSETSArea()
{
    if (mPaint != nullptr)
        mPaint->Dereference();
    VHSEDetachControls(mScreen.GetForm(), mControls);
    for (UIControl* const control : mControls)
        delete control;
    PutHighlight(false, GERectangle());
}

void VHSETSArea::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortAreas();
}

void VHSETSArea::MoveUp()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveAreaUp(static_cast<unsigned long>(mSelectedIndex + 2));
}

void VHSETSArea::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveAreaDown(static_cast<unsigned long>(mSelectedIndex + 2));
}

void VHSETSArea::New()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewArea();
}

void VHSETSArea::Duplicate()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateArea(static_cast<unsigned long>(mSelectedIndex + 2));
}

void VHSETSArea::Delete()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteArea(static_cast<unsigned long>(mSelectedIndex + 2));
    // Without this the terrain would go on outlining the deleted area. The rectangle is only a
    // filler, as the flag is off.
    SetHighlight(false, mAreaRectangle);
}

// The first name has to be that of area 2, since the other operations add 2 to the selected row.
void VHSETSArea::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetUserAreaNames(names);
}

// The text controls stay hidden until Load finds a record and shows them.
void VHSETSArea::Activate()
{
    mScreen.HideText();
    mScreen.ShowAlphaSort();
}

void VHSETSArea::Deactivate()
{
    SetHighlight(false, mAreaRectangle);
}

void VHSETSArea::Hide()
{
    VHSEShow(mTypeBox, false);
    VHSEShow(mCenter, false);
    VHSEShow(mNoArea, false);
}

void VHSETSArea::Show()
{
    VHSEShow(mTypeBox, true);
    ShowNotice(mRectangleSet || mPointSet);
}

void VHSETSArea::ShowNotice(const bool highlighted)
{
    VHSEShow(mNoArea, !highlighted);
    VHSEShow(mCenter, highlighted);
}

void VHSETSArea::SetHighlight(const bool on, const GERectangle& rectangle)
{
    PutHighlight(on, rectangle);
}

// A row with no record returns early and leaves the working copy, the boxes and the highlight as
// they were.
void VHSETSArea::Load()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 2;
    if (manager == nullptr || index >= manager->mAreas.size() || manager->mAreas[index] == nullptr)
        return;
    const VHSMArea& area = *manager->mAreas[index];
    mScreen.ShowText();
    mScreen.GetNameBox()->SetText(area.mName);
    mScreen.GetDescriptionBox()->SetText(area.mDescription);
    mAreaRectangle = area.mRectangle;
    // The tile becomes a float here and is cast back in Store; whole numbers up to 16,777,216
    // survive that exactly.
    mPointX = static_cast<float>(area.mAnchor.mX);
    mPointY = static_cast<float>(area.mAnchor.mY);
    mRectangleSet = area.mRectangleSet;
    mPointSet = area.mAnchorSet;
    // The box's selection event sets the mode once it runs; a type past the box's lines leaves
    // the mode as it is.
    if (area.mKind < 3)
        mTypeBox->SetCurrentSelection(static_cast<int64_t>(area.mKind));
    // With both shapes set, the rectangle is highlighted first; SetAreaMode chooses by mode when
    // it runs.
    bool highlighted = true;
    if (mRectangleSet)
        SetHighlight(true, mAreaRectangle);
    else if (mPointSet)
        SetHighlight(true, Tile(mPointX, mPointY));
    else
        highlighted = false;
    if (!highlighted)
        SetHighlight(false, mAreaRectangle);
    ShowNotice(highlighted);
}

void VHSETSArea::Store()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 2;
    if (manager == nullptr || index >= manager->mAreas.size() || manager->mAreas[index] == nullptr)
        return;
    VHSMArea& area = *manager->mAreas[index];
    area.mName = mScreen.GetNameBox()->GetText();
    area.mDescription = mScreen.GetDescriptionBox()->GetText();
    // A negative line means no selection, and the record then keeps its type.
    if (const int64_t line = VHSETSChosen(mTypeBox); line >= 0)
        area.mKind = static_cast<uint64_t>(line);
    // Shapes are only added: an unset one leaves the record's flag and coordinates alone. Both can
    // be stored, whatever the mode. The caches are emptied after each change because they were
    // derived from the old shape.
    if (mRectangleSet) {
        area.mRectangleSet = true;
        area.mRectangle = mAreaRectangle;
        area.ClearCaches();
    }
    if (mPointSet) {
        area.mAnchorSet = true;
        area.mAnchor.mX = static_cast<long>(mPointX);
        area.mAnchor.mY = static_cast<long>(mPointY);
        area.ClearCaches();
    }
}

void VHSETSArea::SetAreaMode(const bool rectangle)
{
    mRectangleMode = rectangle;
    bool on = false;
    if (rectangle && mRectangleSet) {
        SetHighlight(true, mAreaRectangle);
        on = true;
    } else if (!rectangle && mPointSet) {
        SetHighlight(true, Tile(mPointX, mPointY));
        on = true;
    } else {
        SetHighlight(false, mAreaRectangle);
    }
    // ShowNotice turns on one of its two controls whichever way it is called, so it is skipped
    // while the form's view is hidden.
    if (mScreen.GetForm() == nullptr || !mScreen.GetForm()->IsViewHidden())
        ShowNotice(on);
}

// Only the shape of the current mode counts: in tile mode with just a rectangle set the result is
// false and the point is untouched.
bool VHSETSArea::GetCenter(GE2DPoint& point) const
{
    if (mRectangleMode) {
        if (!mRectangleSet)
            return false;
        mAreaRectangle.GetCenter(point);
        return true;
    }
    if (!mPointSet)
        return false;
    point = GE2DPoint(mPointX, mPointY);
    return true;
}

// Needs a running drag. The area is copied before the reference is dropped, as the action may be
// destroyed with it; the null pointer then marks the drag as over.
void VHSETSArea::FinishDrag()
{
    mRectangleSet = true;
    mAreaRectangle = mPaint->mArea;
    mPaint->Dereference();
    mPaint = nullptr;
}

void VHSETSArea::HandlePointer(const bool picked, const long x, const long y,
                               const VHSETSButton& button)
{
    const bool viewShown = mScreen.GetForm() == nullptr || !mScreen.GetForm()->IsViewHidden();
    if (mRectangleMode && mPaint != nullptr) {
        // While held, a picked tile moves the corner and an unpicked one changes nothing. The pass
        // that finds the button up ends the drag without taking its own tile: press on (3, 4),
        // hold to (6, 9), release over (7, 9), and the corner stays at (6, 9).
        if (button.mHeld && picked)
            mPaint->SetCorner(x, y);
        else if (!button.mHeld || button.mReleased)
            FinishDrag();
        return;
    }
    if (!button.mPressed || !picked)
        return;
    // A click sets the tile at once, but a drag leaves the previous rectangle in place until
    // FinishDrag.
    if (mRectangleMode) {
        // The action posts itself; the editor keeps its own reference for the drag.
        mPaint = new VHSEAPaintArea(x, y, ReceivePaint);
        SetHighlight(true, mPaint->mArea);
    } else {
        mPointSet = true;
        mPointX = static_cast<float>(x);
        mPointY = static_cast<float>(y);
        SetHighlight(true, Tile(mPointX, mPointY));
    }
    if (viewShown)
        ShowNotice(true);
}

void VHSETSArea::MouseMove(const GE2DPoint& point)
{
    // Outside the view nothing reaches HandlePointer, so a drag stays open there until a later
    // pass inside it sees the button up.
    if (!gViewport.mViewRectangle.Contains(point))
        return;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    long x = 0;
    long y = 0;
    // A first press must hit a tile by this pick; the fallback below serves only a drag already
    // started.
    bool picked = map != nullptr && map->PickScreenTile(point, x, y, false) != nullptr;
    // A drag past the map's edge takes the map's tile nearest the pointer, so that the rectangle
    // reaches the edge rather than stopping short of it.
    if (!picked && map != nullptr && mRectangleMode && mPaint != nullptr)
        picked = map->GetTileAt(point, x, y) != nullptr;
    ISEntity* const left = UIManager::sLMouseButton;
    // Without a button entity all three flags stay false, which ends a running drag.
    VHSETSButton button;
    if (left != nullptr) {
        button.mHeld = left->GetValue() != 0;
        button.mPressed = left->JustPressed();
        button.mReleased = left->JustUnpressed();
    }
    HandlePointer(picked, x, y, button);
}

void VHSETSArea::Update()
{
    // The corner keeps following a resting pointer while the view scrolls under it.
    if (!mRectangleMode || mPaint == nullptr || mScreen.GetForm() == nullptr)
        return;
    // MouseMove also rereads the button, so a release with the pointer at rest ends the drag from
    // here.
    const GE2DPoint& pointer = mScreen.GetForm()->GetMouseLocation();
    if (gViewport.mViewRectangle.Contains(pointer))
        MouseMove(pointer);
}
