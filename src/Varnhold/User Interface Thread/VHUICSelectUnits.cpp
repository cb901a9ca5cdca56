/*
 * Turns a left press on the map into a click, a rubber band or a double-click selection.
 * StartSelection opens the press, MouseMove decides whether it has become a drag, and the button's
 * release hands the result to the lasso or the mouse-click action before EndPress resets
 * everything. While a drag lasts, each CopyData builds the box from the start and current points,
 * and DrawPolygons draws it. The box is also published in a static band behind a lock, where
 * GetArmedBand reads it from another thread.
 */
#include "VHUICSelectUnits.h"

#include <cmath>
#include <mutex>

#include "GERasterizer.h"
#include "GEVertexArray.h"
#include "UIForm.h"
#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// These types must match the Body methods registered below, since each caller names the type when
// it fetches the function from its slot.
typedef void (*StartSelectionFunction)(VHUICSelectUnits*, const GE2DPoint&);
typedef void (*CopyDataFunction)(VHUICSelectUnits*);
typedef void (*MouseMoveFunction)(VHUICSelectUnits*, const GE2DPoint&);
// The public methods call through these slots. Calling a Body method directly would bypass a
// replacement put into the slot.
VHModOverridable* const sStartSelection =
    gVHModOverridables.Add("VHUICSelectUnits::StartSelection", kVHOverridablePresentation,
                           &VHUICSelectUnits::StartSelectionBody);
VHModOverridable* const sCopyData = gVHModOverridables.Add(
    "VHUICSelectUnits::CopyData", kVHOverridablePresentation, &VHUICSelectUnits::CopyDataBody);
VHModOverridable* const sMouseMove = gVHModOverridables.Add(
    "VHUICSelectUnits::MouseMove", kVHOverridablePresentation, &VHUICSelectUnits::MouseMoveBody);

// The table in PlaceBoxLines and the split into 4 shadow and 4 box lines in the constructor depend
// on this count.
constexpr unsigned long kBoxLines = 8;

// A rectangle of one pixel, used as the control's place until the first press moves it.
GERectangle CornerOf(const GERectangle& view)
{
    return GERectangle::FromEdges(view.left, view.top, view.left + 1.0f, view.top + 1.0f);
}

GERectangle WholeWindow()
{
    const GE2DPoint size = VHMapViewServices().GetWindowSize();
    return GERectangle::FromEdges(0.0f, 0.0f, size.x, size.y);
}

// The armed band that the graphics thread reads while the interface thread drags it, and the
// control that armed it.
std::mutex sBandLock;
// Null while no band is armed. The owner is recorded so that one control cannot withdraw a band
// that another one has published.
const VHUICSelectUnits* sBandOwner = nullptr;
GERectangle sBand;

} // namespace

const GEColor VHUICSelectUnits::sSelectBoxColor{1.0f, 1.0f, 1.0f};
const GEColor VHUICSelectUnits::sSelectShadowColor{0.0f, 0.0f, 0.0f};

VHUICSelectUnits::VHUICSelectUnits(unsigned long id, unsigned long formIndex, UIForm* form,
                                   VHAMouseClick* mouseClick, VHALasso* lasso)
    : UIControl(0, id, CornerOf(VHMapViewServices().GetViewRectangle()), form, formIndex, 0),
      mBoxLines(new GELine[kBoxLines]), mMouseClick(mouseClick), mLasso(lasso)
{
    mDisplayMode = 0;
    SetAlwaysDirty(true);
    SetMapAnchor(5);
    if (mMouseClick != nullptr)
        mMouseClick->Reference();
    if (mLasso != nullptr)
        mLasso->Reference();
    for (unsigned long i = 0; i < kBoxLines; ++i) {
        // Both ends of a line get the same colour, so it is uniform along its length.
        const GEColor& colour = i < 4 ? sSelectShadowColor : sSelectBoxColor;
        mBoxLines[i].mVertices->SetColor(colour, 0);
        mBoxLines[i].mVertices->SetColor(colour, 1);
    }
}

VHUICSelectUnits::~VHUICSelectUnits()
{
    // With mShowBox cleared, PublishBand withdraws this control's band. Otherwise the static owner
    // would still point at the destroyed control and GetArmedBand would go on returning its box.
    mShowBox = 0;
    PublishBand();
    if (mMouseClick != nullptr)
        mMouseClick->Dereference();
    if (mLasso != nullptr)
        mLasso->Dereference();
    delete[] mBoxLines;
}

void VHUICSelectUnits::StartSelection(const GE2DPoint& point)
{
    sStartSelection->Get<StartSelectionFunction>()(this, point);
}

void VHUICSelectUnits::StartSelectionBody(VHUICSelectUnits* control, const GE2DPoint& point)
{
    VHMapView& view = VHMapViewServices();
    // Both points start equal, so the drag distance is measured from zero.
    control->mStartPoint = point;
    control->mCurrentPoint = point;
    // Holds the pointer in the game view for the length of the press; EndPress opens the clip to
    // the whole window again.
    view.SetPointerClip(view.GetViewRectangle());
    control->SetRectangle(GERectangle(point));
    control->CaptureKeyboard();
    control->CaptureMouse();
    control->ReleaseCapturedKeyboard();
    // MouseMoveBody starts a drag only in this mode, so moves outside a press never arm the band.
    control->mDisplayMode = 1;
    control->UpdateMouse(point);
}

void VHUICSelectUnits::MouseMove(const GE2DPoint& point)
{
    sMouseMove->Get<MouseMoveFunction>()(this, point);
}

void VHUICSelectUnits::MouseMoveBody(VHUICSelectUnits* control, const GE2DPoint& point)
{
    const GERectangle view = VHMapViewServices().GetViewRectangle();
    GE2DPoint current = point;
    // A point outside is pulled to the nearest edge, with y kept one pixel above the bottom. In a
    // view from (0, 0) to (800, 600), the point (900, 700) becomes (800, 599).
    if (!view.Contains(point)) {
        current.x = std::fmin(std::fmax(current.x, view.left), view.right);
        current.y = std::fmin(std::fmax(current.y, view.top), view.bottom - 1.0f);
    }
    control->mCurrentPoint = current;
    // Once set, mDragging stays set until EndPress, so moving back to the start does not turn the
    // drag into a click again. A move of 6 by 8 pixels has length 10 and just arms the band.
    if (control->mDragging == 0 && control->mDisplayMode == 1) {
        const float dx = current.x - control->mStartPoint.x;
        const float dy = current.y - control->mStartPoint.y;
        if (std::sqrt(dx * dx + dy * dy) >= kVHSelectDragThreshold)
            control->mDragging = 1;
    }
}

void VHUICSelectUnits::MouseLButtonUp()
{
    VHMapView& view = VHMapViewServices();
    const unsigned long modifiers = view.GetModifiers();
    if (mDragging != 0) {
        mShowBox = 0;
        // The drag may run in any direction, so the edges are sorted first: from (300, 200) to
        // (100, 250) the box is 100 to 300 by 200 to 250.
        const GERectangle box = GERectangle::FromEdges(
            std::fmin(mStartPoint.x, mCurrentPoint.x), std::fmin(mStartPoint.y, mCurrentPoint.y),
            std::fmax(mStartPoint.x, mCurrentPoint.x), std::fmax(mStartPoint.y, mCurrentPoint.y));
        if (mLasso != nullptr)
            mLasso->SelectUnits(box, modifiers, gUnitClassTableSize - 1, 0);
    } else if (view.GetViewRectangle().Contains(GetForm() != nullptr ? GetMouseLocation()
                                                                     : view.GetPointer()) &&
               mMouseClick != nullptr) {
        // A press that never became a drag counts as a click only when it is released inside the
        // view.
        mMouseClick->SelectAtMouse(modifiers);
    }
    // Runs on every path, also when nothing was selected, so that the mouse and the pointer clip
    // are always given back.
    EndPress();
}

void VHUICSelectUnits::MouseLButtonDoublePressed()
{
    VHMapView& view = VHMapViewServices();
    const unsigned long modifiers = view.GetModifiers();
    // The picked unit comes with a reference, which is dropped at the end of the method on both
    // paths, after the last use of its fields.
    VHUnit* const unit = view.PickUnit(view.GetPointer(), false);
    VHPlayer* const local =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
    if (unit != nullptr && unit->GetHitPoints() >= 1 && local != nullptr &&
        unit->mPlayer == local && unit->GetUnitClass() != nullptr) {
        if (mLasso != nullptr)
            mLasso->SelectUnits(view.GetFrameViewRectangle(), modifiers,
                                static_cast<uint64_t>(unit->GetUnitClass()->mUnitType),
                                static_cast<int64_t>(unit->mUnitID));
        EndPress();
    } else {
        // On anything but a living unit of the local player the second press is treated as an
        // ordinary one. MouseLButtonDown is virtual and empty in this class.
        mLeftButtonDown = true;
        MouseLButtonDown();
    }
    if (unit != nullptr)
        unit->Dereference();
}

void VHUICSelectUnits::EndPress()
{
    VHMapViewServices().SetPointerClip(WholeWindow());
    mDisplayMode = 0;
    ReleaseCapturedMouse();
    mDragging = 0;
    mShowBox = 0;
    // Has to follow the clearing of mShowBox, which PublishBand reads to decide between publishing
    // and withdrawing.
    PublishBand();
}

void VHUICSelectUnits::PublishBand()
{
    const std::lock_guard<std::mutex> lock(sBandLock);
    if (mShowBox != 0) {
        sBandOwner = this;
        sBand = mBoxRectangle;
    } else if (sBandOwner == this) {
        sBandOwner = nullptr;
    }
}

bool VHUICSelectUnits::GetArmedBand(GERectangle& rectangle)
{
    const std::lock_guard<std::mutex> lock(sBandLock);
    if (sBandOwner == nullptr)
        return false;
    // Copied under the lock, so the caller never gets a rectangle that is half old and half new.
    rectangle = sBand;
    return true;
}

void VHUICSelectUnits::CopyData()
{
    sCopyData->Get<CopyDataFunction>()(this);
    // Kept outside the overridable body, so a replacement's box is published as well.
    PublishBand();
}

void VHUICSelectUnits::CopyDataBody(VHUICSelectUnits* control)
{
    if (control->mDragging != 0) {
        const GERectangle view = VHMapViewServices().GetViewRectangle();
        // Whole pixels keep the band's lines sharp. The edges are still in drag order here; a drag
        // to the left or upwards has them reversed until the swaps below.
        GERectangle box = GERectangle::FromEdges(
            std::floor(control->mStartPoint.x), std::floor(control->mStartPoint.y),
            std::floor(control->mCurrentPoint.x), std::floor(control->mCurrentPoint.y));
        box.And(view);
        if (box.right < box.left)
            std::swap(box.left, box.right);
        if (box.bottom < box.top)
            std::swap(box.top, box.bottom);
        control->mBoxRectangle = box;
        GERectangle shown = box;
        shown.And(view);
        control->SetRectangle(shown);
        // Controls under the band have to be drawn again as it moves over them.
        if (UIForm* const form = control->GetForm())
            form->RedrawIntersectControls(control->GetRectangle());
        control->mShowBox = 1;
    } else {
        control->mShowBox = 0;
    }
    // The qualified name calls the base version directly. A virtual call would come back through
    // CopyData and the slot into this body without end.
    control->UIControl::CopyData();
}

void VHUICSelectUnits::PlaceBoxLines()
{
    const float l = mBoxRectangle.left;
    const float t = mBoxRectangle.top;
    const float r = mBoxRectangle.right;
    const float b = mBoxRectangle.bottom;
    // Entries 0 to 3 are the shadow and 4 to 7 the box, in the order the constructor coloured
    // them. The shadow lies one pixel right of and below the box: for a box from (10, 20) to (50,
    // 40) the left line is at x 10 with its shadow at 11, and the bottom line at y 39 with its
    // shadow at 40.
    const GE2DPoint ends[kBoxLines][2] = {
        {{l + 1, t + 1}, {r + 1, t + 1}},
        {{l + 1, t + 1}, {l + 1, b + 1}},
        {{l + 1, b}, {r + 1, b}},
        {{r + 1, t + 1}, {r + 1, b + 1}},
        {{l, t}, {r + 1, t}},
        {{l, t}, {l, b}},
        {{l, b - 1}, {r, b - 1}},
        {{r, t}, {r, b}},
    };
    for (unsigned long i = 0; i < kBoxLines; ++i) {
        mBoxLines[i].mVertices->SetPoint(GE3DPoint(ends[i][0].x, ends[i][0].y, 0.0f), 0);
        mBoxLines[i].mVertices->SetPoint(GE3DPoint(ends[i][1].x, ends[i][1].y, 0.0f), 1);
    }
}

void VHUICSelectUnits::DrawPolygons()
{
    if (mShowBox != 0) {
        PlaceBoxLines();
        if (GERasterizer* const rasterizer = GetRasterizer())
            rasterizer->Draw(mBoxLines, kBoxLines, GetScreenIndex());
    }
    UIControl::DrawPolygons();
}
