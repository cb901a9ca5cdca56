/*
 * Shows the local player's selected units as a row of icons with health bars, or the cargo when a
 * single selected unit carries any. Update rebuilds the icon lists, CopyData takes a copy for
 * drawing, and DrawPolygons paints from that copy. Mouse handlers turn the pointer position into
 * an index with GetIconIndex and the index into a unit with GetUnit. They do not change the
 * selection themselves but send messages. The drawing and the hit test must use the same step
 * between icons, mIconRectangle.right * mSpacing + 1.
 */
#include "VHUICUnitIconBar.h"

#include <algorithm>
#include <cmath>

#include "GEBitmap.h"
#include "GELine.h"
#include "GERasterizer.h"
#include "GEVertexArray.h"
#include "UIForm.h"
#include "VHALocalInput.h"
#include "VHButtonObject.h"
#include "VHComplexUnit.h"
#include "VHInterfaceHelpers.h"
#include "VHMAirportOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMTransportOrders.h"
#include "VHMapView.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUICPortrait.h"
#include "VHUnitClass.h"
#include "VHUIRhombusHelpers.h"
#include "VHUnitClassUpgrade.h"

namespace {

constexpr unsigned long kShiftMask = 1;
constexpr unsigned long kControlMask = 2;
// Slots in the form of the buttons that limit how far the bar may grow, both ends included.
constexpr unsigned long kFirstGroupButton = 881;
constexpr unsigned long kLastGroupButton = 890;

// Null without a local player, and possibly null with one, so callers check the result before
// using it.
VHSelectedGroup* DisplayedSelection()
{
    VHPlayer* const local = VHLocalPlayer();
    return local != nullptr ? local->mSyncedSelection : nullptr;
}

float Health(const VHComplexUnit* unit)
{
    const int64_t maximum = unit->GetMaxHitPoints();
    // A unit with no maximum counts as having no health, which avoids dividing by zero.
    return maximum != 0 ? static_cast<float>(unit->GetHitPoints()) / static_cast<float>(maximum)
                        : 0.0f;
}

void Send(NEMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

// A click's message, with the down sound.
void SendClicked(NEMessage* message)
{
    VHPlayInterfaceSound(kVHInterfaceDownSound);
    Send(message);
}

} // namespace

VHUICUnitIconBar::VHUICUnitIconBar(const unsigned long id, const GERectangle& rectangle,
                                   UIForm* form, const unsigned long formSlot,
                                   GEBitmap* const slotFrame)
    : UIControl(0, id, rectangle, form, formSlot, 0), mFaceBitmap(new GEBitmap()),
      mSlotBitmap(slotFrame), mDesignWidth(rectangle.right - rectangle.left)
{
    if (mSlotBitmap != nullptr)
        mSlotBitmap->Reference();
    // Needs mDesignWidth, which the initialiser list has already set.
    SetIconRectangle();
    VHColourRhombus(mHealthBox, GEColor{0.0f, 0.0f, 0.0f}, 1.0f);
    VHColourRhombus(mHealthBar, GEColor{0.0f, 1.0f, 0.0f}, 1.0f);
    VHColourRhombus(mHealthRest, GEColor{1.0f, 0.0f, 0.0f}, 1.0f);
}

VHUICUnitIconBar::~VHUICUnitIconBar()
{
    // Only the drawing copy holds references to the icons, taken in CopyData; mIcons holds none
    // and needs no release.
    for (VHButtonObject* const icon : mDrawIcons)
        if (icon != nullptr)
            icon->Release();
    mFaceBitmap->Dereference();
    if (mSlotBitmap != nullptr)
        mSlotBitmap->Dereference();
}

GERectangle VHUICUnitIconBar::IconRectangleOf(const float designWidth, const float height)
{
    // An icon is a 25th of the width left after 24 gaps of one pixel. A design width of 649 gives
    // (649 - 24) * 0.04 = 25, and 25 icons of 25 pixels with their gaps fill exactly 649.
    return GERectangle::FromEdges(0.0f, 0.0f, (designWidth - 25.0f + 1.0f) * 0.04f, height);
}

void VHUICUnitIconBar::SetIconRectangle()
{
    mIconRectangle = IconRectangleOf(mDesignWidth, mRectangle.bottom - mRectangle.top);
}

void VHUICUnitIconBar::SetRectangle(const GERectangle& rectangle)
{
    UIControl::SetRectangle(rectangle);
    // A new rectangle from outside also sets the design width and with it the icon size.
    // ExtendToGroupButtons calls the base version instead, so that a wider bar holds more icons of
    // the same size.
    mDesignWidth = rectangle.right - rectangle.left;
    SetIconRectangle();
}

void VHUICUnitIconBar::ExtendToGroupButtons()
{
    GERectangle rectangle = mRectangle;
    // Starts again from the design width each time, so the bar shrinks back when the buttons move
    // or are gone.
    rectangle.right = rectangle.left + mDesignWidth;
    if (mForm != nullptr) {
        bool found = false;
        float leftmost = 0.0f;
        for (unsigned long slot = kFirstGroupButton; slot <= kLastGroupButton; ++slot)
            if (const UIControl* const button = mForm->GetControl(slot)) {
                // The first button found sets the value, since the initial 0 would otherwise win
                // every comparison.
                leftmost = found ? std::min(leftmost, button->GetRectangle().left)
                                 : button->GetRectangle().left;
                found = true;
            }
        // Leaves a quarter of an icon's width before the buttons. With the leftmost button at 800
        // and icons of 25 pixels the bar ends at 793. It is only ever widened this way, never cut
        // below the design width.
        const float x = leftmost - 0.25f * mIconRectangle.right;
        if (found && rectangle.right < x)
            rectangle.right = std::floor(x);
    }
    if (rectangle.right != mRectangle.right)
        UIControl::SetRectangle(rectangle);
}

void VHUICUnitIconBar::Update()
{
    VHSelectedGroup* const selection = DisplayedSelection();
    const long selected = selection != nullptr ? selection->GetNumUnits() : 0;
    // Cargo is shown only for a selection of exactly one unit; with several selected their cargo
    // is ignored.
    VHComplexUnit* const only = selected == 1 ? selection->GetUnit(0) : nullptr;
    const bool cargo = only != nullptr && !only->mCargo.empty();
    const long n = cargo ? static_cast<long>(only->mCargo.size()) : selected;

    ExtendToGroupButtons();
    mSpacing = 1.0f;
    const float w = mIconRectangle.right;
    if (n > 1 && w > 0.0f) {
        const float width = mRectangle.right - mRectangle.left;
        // Chooses the step so that the last icon ends at the bar's right edge. For 40 icons of 25
        // pixels in 649 pixels the step is 624 / 39 = 16 and the spacing (16 - 1) / 25 = 0.6. The
        // upper bound keeps few icons side by side instead of spreading them, and the lower one
        // keeps the step at one pixel or more.
        mSpacing = std::clamp(((width - w) / static_cast<float>(n - 1) - 1.0f) / w, 0.0f, 1.0f);
    }
    mIcons.clear();
    mHealth.clear();
    // Pending picks go together with the icons, because their indices refer to the lists being
    // rebuilt.
    mPendingUnitIDs.clear();
    mPendingIndices.clear();
    mCargoMode = 0;
    mIconUnitIDs.clear();
    if (cargo) {
        // Tells GetUnit and the mouse handlers how to read an index until the next update.
        mCargoMode = 1;
        for (VHComplexUnit* const passenger : only->mCargo) {
            mIcons.push_back(VHClassVersionPicture(passenger));
            mHealth.push_back(std::clamp(Health(passenger), 0.0f, 1.0f));
            mIconUnitIDs.push_back(static_cast<int64_t>(passenger->mUnitID));
        }
    } else {
        // Icon i must stay unit i of the selection, because GetUnit looks it up by the same index.
        for (long i = 0; i < selected; ++i) {
            VHComplexUnit* const unit = selection->GetUnit(i);
            mIcons.push_back(VHClassVersionPicture(unit));
            mHealth.push_back(Health(unit));
            mIconUnitIDs.push_back(static_cast<int64_t>(unit->mUnitID));
        }
    }
    SetDirty(true);
}

long VHUICUnitIconBar::GetIconIndex()
{
    const long count = static_cast<long>(mIcons.size());
    if (count == 0)
        return -1;
    const float d = GetMouseLocation().x - mRectangle.left;
    if (d < 0.0f)
        return -1;
    const float w = mIconRectangle.right;
    // Where icons overlap, a position belongs to the icon whose visible part lies there: with a
    // step of 16, a distance of 20 gives index 1. The one-pixel gap between separate icons counts
    // as part of the icon on its left.
    const float step = w * mSpacing + 1.0f;
    long index = static_cast<long>(d / step);
    // Nothing covers the last icon, so it reaches beyond its step. With 40 icons, a step of 16 and
    // a width of 25 it ends at 649; a distance of 645 divides to 40 and is put back to 39, while
    // 649 itself is outside.
    const float lastRight = step * static_cast<float>(count - 1) + w;
    if (index >= count && d <= lastRight && d != lastRight)
        index = count - 1;
    return index < count ? index : -1;
}

VHComplexUnit* VHUICUnitIconBar::GetUnit(const long index) const
{
    // Looks in the current selection, not in the lists made by Update. The selection or the cargo
    // may have shrunk since then, so the index is checked against the present sizes.
    VHSelectedGroup* const selection = DisplayedSelection();
    if (index < 0 || selection == nullptr || selection->GetNumUnits() == 0)
        return nullptr;
    if (mCargoMode != 0) {
        const VHComplexUnit* const first = selection->GetUnit(0);
        return static_cast<size_t>(index) < first->mCargo.size()
                   ? first->mCargo[static_cast<size_t>(index)]
                   : nullptr;
    }
    return index < selection->GetNumUnits() ? selection->GetUnit(index) : nullptr;
}

void VHUICUnitIconBar::GetUnitIDs(const long unitType, std::vector<long>& ids) const
{
    for (long i = 0; i < static_cast<long>(mIcons.size()); ++i) {
        const VHComplexUnit* const unit = GetUnit(i);
        // Matches by unit type over the icons shown and adds to the caller's list without clearing
        // it.
        if (unit != nullptr && unit->mUnitClass != nullptr &&
            unit->mUnitClass->mUnitType == unitType)
            ids.push_back(static_cast<long>(unit->mUnitID));
    }
}

bool VHUICUnitIconBar::PointerInside()
{
    return mRectangle.Contains(GetMouseLocation());
}

void VHUICUnitIconBar::MouseLButtonUp()
{
    // Null when the button is released outside the bar or on no icon; the method then only gives
    // the mouse back. GetIconIndex looks at x alone, which is why PointerInside is asked first.
    VHComplexUnit* const unit = PointerInside() ? GetUnit(GetIconIndex()) : nullptr;
    VHSelectedGroup* const selection = DisplayedSelection();
    VHComplexUnit* const first =
        selection != nullptr && selection->GetNumUnits() != 0 ? selection->GetUnit(0) : nullptr;
    if (unit != nullptr && mCargoMode == 0) {
        const unsigned long modifiers = VHMapViewServices().GetModifiers();
        // Control is tested before Shift, so with both held the click selects every shown unit of
        // the type at once.
        if ((modifiers & kControlMask) != 0) {
            std::vector<long> ids;
            GetUnitIDs(static_cast<long>(unit->mUnitClass->mUnitType), ids);
            SendClicked(new VHMSelectTheseUnits(ids));
        } else if ((modifiers & kShiftMask) != 0 || mShiftPicking != 0) {
            // A Shift click only collects the unit; MouseMove sends the collected list later.
            // While picking is on, further clicks are collected even if Shift is already up.
            mShiftPicking = 1;
            mPendingUnitIDs.push_back(static_cast<long>(unit->mUnitID));
            // DrawPolygons outlines the icons at these indices.
            mPendingIndices.push_back(GetIconIndex());
            VHPlayInterfaceSound(kVHInterfaceUpSound);
            SetDirty(true);
        } else {
            SendClicked(new VHMSelectUnit(static_cast<uint32_t>(unit->mUnitID)));
        }
    } else if (unit != nullptr && first != nullptr) {
        // In cargo mode the first selected unit is the carrier and the clicked one its passenger.
        // A carrier that is neither a transport nor an air base does nothing on a click.
        VHUnitClass* const carrier = first->mUnitClass;
        if (carrier->IsTransport()) {
            SendClicked(new VHMImmediateCargoUnload(static_cast<uint32_t>(first->mUnitID),
                                             static_cast<uint32_t>(unit->mUnitID), 0));
        } else if (carrier->IsAirBase()) {
            // The base's queue that holds goals of the aircraft's kind.
            const int64_t family = unit->mUnitClass->mFamily;
            unsigned long queue = 0;
            if (family == 5 || family == 57)
                queue = 1;
            else if (family == 20)
                queue = 2;
            else if (family == 42)
                queue = 3;
            // Queue 0 means that the aircraft's family has no queue to check, so the base does not
            // hold it back. A queue index beyond the base's list counts as free too.
            const bool baseBusy = queue != 0 && queue < first->mGoalQueues.size() &&
                                  !first->mGoalQueues[queue].IsEmpty();
            const bool aircraftBusy =
                unit->mGoalQueues.size() > 1 && !unit->mGoalQueues[1].IsEmpty();
            // If either one still has goals, the click sends nothing and makes no sound.
            if (!baseBusy && !aircraftBusy)
                SendClicked(new VHMScrambleAircraft(static_cast<int32_t>(first->mTileX),
                                             static_cast<int32_t>(first->mTileY),
                                             static_cast<uint32_t>(unit->mUnitID)));
        }
    }
    ReleaseCapturedMouse();
}

void VHUICUnitIconBar::MouseRButtonUp()
{
    VHComplexUnit* const unit = PointerInside() ? GetUnit(GetIconIndex()) : nullptr;
    VHSelectedGroup* const selection = DisplayedSelection();
    // A right click takes the unit out of the selection. In cargo mode it unloads the passenger
    // from a transport, as a left click does, but has no effect on an air base.
    if (unit != nullptr && mCargoMode == 0) {
        SendClicked(new VHMRemoveUnitFromSelectedGroup(static_cast<uint32_t>(unit->mUnitID)));
    } else if (unit != nullptr && selection != nullptr && selection->GetNumUnits() != 0 &&
               selection->GetUnit(0)->mUnitClass->IsTransport()) {
        SendClicked(new VHMImmediateCargoUnload(static_cast<uint32_t>(selection->GetUnit(0)->mUnitID),
                                         static_cast<uint32_t>(unit->mUnitID), 0));
    }
    ReleaseCapturedMouse();
}

void VHUICUnitIconBar::MouseMove(const GE2DPoint&)
{
    // The release of Shift is noticed here, so the collected units are sent with the first mouse
    // move after it.
    if (mShiftPicking == 0 || (VHMapViewServices().GetModifiers() & kShiftMask) != 0)
        return;
    // The list has to go into the message before it is cleared below.
    Send(new VHMSelectTheseUnits(mPendingUnitIDs));
    mShiftPicking = 0;
    mPendingUnitIDs.clear();
    mPendingIndices.clear();
    SetDirty(true);
}

void VHUICUnitIconBar::CopyData()
{
    // New references are taken before the old ones are dropped. An icon in both lists would
    // otherwise lose its last reference in between if only this bar held it.
    for (VHButtonObject* const icon : mIcons)
        if (icon != nullptr)
            icon->Acquire();
    for (VHButtonObject* const icon : mDrawIcons)
        if (icon != nullptr)
            icon->Release();
    mDrawIcons = mIcons;
    mDrawHealth = mHealth;
    mDrawPendingIndices = mPendingIndices;
    mDrawIconRectangle = mIconRectangle;
    mDrawSpacing = mSpacing;
    mDrawLefts.resize(mDrawIcons.size());
    // The same step as in GetIconIndex, so that clicks meet the icons drawn. With the bar at 100
    // and a step of 26, icon 2 starts at 152.
    const float step = mDrawIconRectangle.right * mDrawSpacing + 1.0f;
    for (size_t i = 0; i < mDrawLefts.size(); ++i)
        mDrawLefts[i] = mRectangle.left + step * static_cast<float>(i);
    UIControl::CopyData();
}

void VHUICUnitIconBar::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr || mDrawIcons.empty())
        return;
    const unsigned long screen = GetScreenIndex();
    const float h = mRectangle.bottom - mRectangle.top;
    const float top = mRectangle.top;
    const float w = mDrawIconRectangle.right;
    const auto picture = [&](size_t i) {
        VHButtonObject* const icon = mDrawIcons[i];
        if (icon == nullptr)
            return;
        const float x = mDrawLefts[i];
        // The record fits the picture to the place; the place's corner is the bitmap's own.
        mFaceBitmap->mLocation = GE2DPoint(x, top + 0.28f * h);
        // The picture takes the lower 72 percent of the height, below the health strip. One bitmap
        // is refilled for every icon, so each picture is drawn before the next one is set.
        icon->SetFaceBitmap(mFaceBitmap, GERectangle::FromEdges(x, top + 0.28f * h, x + w, top + h),
                            screen);
        rasterizer->Draw(mFaceBitmap, screen);
    };
    const auto health = [&](size_t i) {
        const float x = mDrawLefts[i];
        // The bar spans the middle 80 percent of the icon, green up to the split and red after it.
        // For an icon at 100 with a width of 25 and health 0.5, green runs from 102.5 to 112.5 and
        // red on to 122.5. At full health the red part has no width.
        const float split = x + 0.1f * w + 0.8f * w * mDrawHealth[i];
        VHPlaceRhombus(mHealthBox, x, top, x + w, top + 0.28f * h);
        rasterizer->Draw(&mHealthBox, screen);
        VHPlaceRhombus(mHealthBar, x + 0.1f * w, top + 0.09f * h, split, top + 0.19f * h);
        rasterizer->Draw(&mHealthBar, screen);
        VHPlaceRhombus(mHealthRest, split, top + 0.09f * h, x + 0.9f * w, top + 0.19f * h);
        rasterizer->Draw(&mHealthRest, screen);
    };
    // Overlapping icons show only the part of their frame up to the next icon; the last shows
    // its whole frame.
    const float slotWidth = mSlotBitmap != nullptr ? mSlotBitmap->GetWidth() : 0.0f;
    // The share of the frame that fits into one step: a step of 16 over a frame 25 pixels wide
    // gives 0.64. From 1 upwards the frame is drawn whole.
    const float crop = slotWidth > 0.0f ? (w * mDrawSpacing + 1.0f) / slotWidth : 1.0f;
    const bool cropped = crop < 1.0f && mDrawIcons.size() >= 2;
    const auto frame = [&](size_t i) {
        if (mSlotBitmap == nullptr)
            return;
        mSlotBitmap->mLocation = GE2DPoint(mDrawLefts[i], top);
        if (!cropped || i + 1 == mDrawIcons.size()) {
            mSlotBitmap->ComputeRotation();
            rasterizer->Draw(mSlotBitmap, screen);
            return;
        }
        GETextureCoordinate t[4];
        mSlotBitmap->GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
        const float scale = mSlotBitmap->mScaleX;
        // Moves the right texture edge towards the left one by the crop. The horizontal scale
        // shrinks by the same factor below, so the frame is cut off, not squeezed.
        const float right = t[0].u + (t[1].u - t[0].u) * crop;
        mSlotBitmap->SetTextureCoordinates(t[0], GETextureCoordinate(right, t[1].v), t[2],
                                           GETextureCoordinate(right, t[3].v));
        mSlotBitmap->mScaleX = scale * crop;
        mSlotBitmap->ComputeRotation();
        rasterizer->Draw(mSlotBitmap, screen);
        // The frame bitmap serves every icon, so its coordinates and scale are put back. Otherwise
        // the crops would multiply, 0.64 and then 0.41.
        mSlotBitmap->SetTextureCoordinates(t[0], t[1], t[2], t[3]);
        mSlotBitmap->mScaleX = scale;
    };
    const auto outline = [&](size_t i) {
        if (std::find(mDrawPendingIndices.begin(), mDrawPendingIndices.end(),
                      static_cast<long>(i)) == mDrawPendingIndices.end())
            return;
        const float x = mDrawLefts[i];
        const GEColor red{1.0f, 0.0f, 0.0f};
        const GE2DPoint corners[4] = {GE2DPoint(x, top), GE2DPoint(x + w, top),
                                      GE2DPoint(x + w, top + h), GE2DPoint(x, top + h)};
        for (size_t side = 0; side < 4; ++side) {
            // The remainder joins the last corner to the first and closes the outline.
            GELine line(corners[side], corners[(side + 1) % 4], red, red, 1.0f);
            rasterizer->Draw(&line, 1, screen);
        }
    };
    rasterizer->Begin2DBatch(screen);
    // With no picks pending the bar is drawn in layers: the pictures, then the health bars, then
    // the frames.
    if (mDrawPendingIndices.empty()) {
        for (size_t i = 0; i < mDrawIcons.size(); ++i)
            picture(i);
        for (size_t i = 0; i < mDrawIcons.size(); ++i)
            health(i);
        for (size_t i = 0; i < mDrawIcons.size(); ++i)
            frame(i);
    } else {
        // With picks pending each icon is finished, outline included, before the next one is
        // begun, so an overlapping neighbour is drawn over the outline's covered part.
        for (size_t i = 0; i < mDrawIcons.size(); ++i) {
            picture(i);
            health(i);
            frame(i);
            outline(i);
        }
    }
    rasterizer->End2DBatch(screen);
}
