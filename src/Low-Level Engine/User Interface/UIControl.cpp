/*
 * Gives controls their common behaviour: geometry, background and border, redraw marking,
 * captures, polling of mouse and keys, and events. Parts built with their owner's form index find
 * that owner through GetSlotControl, pass their dirt to it and see its captures as their own.
 * Changes go to the live fields; CopyData then freezes them into the mDrawn fields for
 * DrawPolygons and DrawTextA. Events are not run on the spot but put on the manager's trigger
 * queue.
 */
#include "UIControl.h"

#include <cmath>

#include "GERasterizer.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "ISEntity.h"
#include "ISKeyboard.h"
#include "PlatInput.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIEntityGroup.h"
#include "UIEvent.h"
#include "UIManager.h"
#include "UResourceFile.h"

UIControl::KeyToggled UIControl::sKeyToggled = &PlatKeyIsToggled;

namespace {

bool Held(const ISEntity* key)
{
    return key != nullptr && key->GetValue() != 0;
}

// The main key is down, or Num Lock is off and the keypad key is down.
bool KeyOrKeypadDown(const ISEntity* key, const ISEntity* keypad)
{
    return Held(key) || (UIControl::sKeyToggled(144) == 0 && Held(keypad));
}

bool JustReleased(ISEntity* key)
{
    return key != nullptr && key->JustUnpressed();
}

} // namespace

// The key pointers are shared by all controls and filled when the first one is constructed.
// sSpaceKey alone tells whether that has happened, so force is needed to fetch them again.
void UIControl::LookUpKeys(const bool force)
{
    if (sSpaceKey != nullptr && !force)
        return;
    const std::pair<ISEntity**, unsigned long> keys[] = {
        {&sSpaceKey, 57},  {&sEnterKey, 28},   {&sControlKey, 224},  {&sAltKey, 226},
        {&sEndKey, 207},   {&sHomeKey, 199},   {&sLeftKey, 203},     {&sRightKey, 205},
        {&sUpKey, 200},    {&sDownKey, 208},   {&sDeleteKey, 211},   {&sBackSpaceKey, 14},
        {&sNumEndKey, 79}, {&sNumHomeKey, 71}, {&sNumLeftKey, 75},   {&sNumRightKey, 77},
        {&sNumUpKey, 72},  {&sNumDownKey, 80}, {&sNumDeleteKey, 83}, {&sNumEnterKey, 156},
        {&sCutKey, 45},    {&sCopyKey, 46},    {&sPasteKey, 47},     {&sInsertKey, 210}};
    for (const auto& [key, code] : keys)
        *key = UIKeyboardEntity(code);
}

UIControl::UIControl(const unsigned long kind, const unsigned long id, const GERectangle& rectangle,
                     UIForm* const form, const unsigned long formIndex,
                     const unsigned long borderThickness)
    : UIEntity(kUIEntityControl), mRectangle(rectangle), mDrawnBackground(new GERhombus()),
      mForm(form), mType(kind), mFormIndex(formIndex), mID(id), mBorderThickness(borderThickness)
{
    SetBgRectangle(mRectangle);
    LookUpKeys(false);
}

UIControl::~UIControl()
{
    // Gives back the Bind that SetTriggerEvent made for each event still held.
    for (const auto& [trigger, event] : mTriggerEvents)
        UIEvent::Unbind(event);
    mTriggerEvents.clear();
    delete mDrawnBackground;
}

// Edges name whole pixels, so half a pixel is added on each side to cover the outer ones: 10 to 19
// becomes 9.5 to 19.5, ten pixels wide.
void UIControl::SetBgRectangle(const GERectangle& rectangle)
{
    mBackgroundRectangle = GERectangle::FromEdges(rectangle.left - 0.5f, rectangle.top - 0.5f,
                                                  rectangle.right + 0.5f, rectangle.bottom + 0.5f);
}

// Gives a part its owner, a control in its own slot itself, and null without a form. A non-null
// result also proves that mForm is set, which callers rely on.
UIControl* UIControl::GetSlotControl() const
{
    return mForm != nullptr ? mForm->GetControl(static_cast<unsigned long>(mFormIndex)) : nullptr;
}

// The group is found by the control's ID; without a form or a group the control counts as enabled.
bool UIControl::GetGroupEnabled() const
{
    const UIEntityGroup* const group = mForm != nullptr ? mForm->GetEntityGroupById(mID) : nullptr;
    return group == nullptr || !group->GetDisabled();
}

void UIControl::CopyData()
{
    mDrawnBackgroundVisible = mBackgroundVisible;
    if (mBackgroundVisible) {
        mDrawnBackground->mBounds = mBackgroundRectangle;
        mDrawnBackground->ComputeRotation();
        GEVertexArray* const vertices = mDrawnBackground->GetVertices();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            vertices->SetColor(mBackgroundColor[corner], corner);
            vertices->SetOpacity(mBackgroundOpacity[corner], corner);
        }
    }
    // An always-dirty control marks itself, or its owner, again at once and so stays due for
    // another copy.
    if (mAlwaysDirty)
        SetDirty(true);
    else
        mDirty = false;
    mDrawnBorderOpacity = mBorderOpacity;
    mDrawnRaised = mRaised;
    mDrawnRectangle = mRectangle;
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    // Starts the count that DrawTextA lowers by one per pass until it reaches 0.
    mDrawCount = manager != nullptr ? manager->GetDirtyFrameCount() : 0;
}

ESResult UIControl::DrawTextA()
{
    if (mDrawCount > 0)
        --mDrawCount;
    return keseOK;
}

// An ID of 0 means no help. With no resource loaded, the answer is still true and the text stays
// as passed in.
bool UIControl::GetHelpString(UWideString& text) const
{
    if (mHelpTextID == 0)
        return false;
    if (gResource != nullptr)
        gResource->GetString(static_cast<long>(mHelpTextID), text);
    return true;
}

// Counts as a plain press; setting mLeftButtonDown lets UpdateMouse deliver the release that
// follows.
void UIControl::MouseLButtonDoublePressed()
{
    mLeftButtonDown = true;
    MouseLButtonDown();
}

// Compares with this and not with the slot control, so a part cannot drop a capture its owner
// holds. ReleaseCapturedMouse keeps the same rule.
void UIControl::ReleaseCapturedKeyboard()
{
    if (mForm != nullptr && mForm->GetKeyboardCaptured() == this)
        mForm->SetKeyboardCaptured(nullptr);
}

void UIControl::ReleaseCapturedMouse()
{
    if (mForm != nullptr && mForm->GetMouseCaptured() == this)
        mForm->SetMouseCaptured(nullptr);
}

void UIControl::SetBgColor(const GEColor& color)
{
    for (GEColor& corner : mBackgroundColor)
        corner = color;
    SetDirty(true);
}

// Opacity 0 switches the background off, so CopyData and DrawPolygons skip it.
void UIControl::SetBgOpacity(const float opacity)
{
    mBackgroundVisible = opacity != 0.0f;
    for (float& corner : mBackgroundOpacity)
        corner = opacity;
}

// Dirt on a part goes to the control in the slot. Clearing stays local, so a part that becomes
// clean does not wipe its owner's mark.
void UIControl::SetDirty(const bool dirty)
{
    UIControl* const owner = GetSlotControl();
    if (dirty && owner != nullptr && owner != this)
        owner->SetDirty(true);
    else
        mDirty = dirty;
}

// Mode 0 on the top form closes what the control has open, queues its area for redraw and moves
// the tab on if it was here. In other cases an enabled control is just marked dirty, and one in a
// disabled group only takes the new mode.
void UIControl::SetDisplayMode(const unsigned long mode)
{
    if (mode == mDisplayMode)
        return;
    UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    if (manager != nullptr) {
        // The graphics thread counts the draws down under the manager's draw lock.
        const TSCriticalSectionLock hold(manager->GetDrawLock());
        mDrawCount = 0;
    } else {
        mDrawCount = 0;
    }
    // The draw lock has been released by now, so HideControl and Tab run without it.
    const bool enabled = GetGroupEnabled();
    if (mode == 0 && enabled && manager != nullptr && manager->GetTopForm() == mForm) {
        HideControl();
        manager->AddDirtyRectangle(mRectangle, mForm);
        if (mForm->GetTabbingOn() && mForm->GetTabIndex() == mFormIndex)
            mForm->Tab();
    } else if (enabled) {
        SetDirty(true);
    }
    // Stored last, so the calls above still see the old mode.
    mDisplayMode = mode;
}

// The old area is reported before the move so that it gets redrawn, but only by a control in its
// own slot, in mode 1 and enabled. The size is kept: 10,10 to 59,29 moved to 100,50 ends at
// 149,69.
void UIControl::SetLocation(const GE2DPoint& point)
{
    if (GetSlotControl() == this && mDisplayMode == 1 && GetGroupEnabled())
        mForm->AddDirtyRectangle(mRectangle);
    const float width = mRectangle.right - mRectangle.left;
    const float height = mRectangle.bottom - mRectangle.top;
    mRectangle = GERectangle::FromEdges(point.x, point.y, point.x + width, point.y + height);
    SetBgRectangle(mRectangle);
    SetDirty(true);
}

// The old area is reported before it is overwritten, since SetLocation then sees only the new one.
// SetLocation is virtual, so a derived control can move its parts along.
void UIControl::SetRectangle(const GERectangle& rectangle)
{
    if (GetSlotControl() == this && mDisplayMode == 1 && GetGroupEnabled())
        mForm->AddDirtyRectangle(mRectangle);
    mRectangle = rectangle;
    SetLocation(GE2DPoint(rectangle.left, rectangle.top));
    SetBgRectangle(mRectangle);
}

// A trigger holds one event at most, and the old one leaves the map before it is unbound. A null
// event only unbinds; if Bind fails, the trigger stays empty and the old event is not restored.
ESResult UIControl::SetTriggerEvent(const uint64_t trigger, UIEvent* const event)
{
    const auto bound = mTriggerEvents.find(trigger);
    if (bound != mTriggerEvents.end()) {
        UIEvent* const old = bound->second;
        mTriggerEvents.erase(bound);
        UIEvent::Unbind(old);
    }
    if (event == nullptr)
        return keseOK;
    const ESResult result = UIEvent::Bind(event);
    if (result == keseOK)
        mTriggerEvents[trigger] = event;
    return result;
}

UIEvent* UIControl::GetTriggerEvent(const uint64_t trigger) const
{
    const auto bound = mTriggerEvents.find(trigger);
    return bound != mTriggerEvents.end() ? bound->second : nullptr;
}

void UIControl::FireTriggerEvent(const uint64_t trigger)
{
    UIEvent* const event = GetTriggerEvent(trigger);
    UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    UITriggerQueue* const queue = manager != nullptr ? manager->GetTriggerQueue() : nullptr;
    if (event == nullptr || queue == nullptr)
        return;
    // The queue entry gets its own reference, as the trigger may be rebound before the entry is
    // handled. Taking it after the checks means an event that is not queued gains none.
    event->Reference();
    queue->AddTrigger(UIEventTrigger{event, mForm, this});
}

// Delivers at most one change per button in a call. Press and release handlers get no point and
// have to ask GetMouseLocation, as MouseMove comes last.
void UIControl::UpdateMouse(const GE2DPoint& point)
{
    ISEntity* const left = UIManager::sLMouseButton;
    ISEntity* const right = UIManager::sRMouseButton;
    // A value of 0 counts as a release even when the moment itself was missed, so the control does
    // not stay pressed. A release with no press recorded here is ignored.
    if (left != nullptr) {
        if (left->JustDoublePressed()) {
            MouseLButtonDoublePressed();
        } else if (mLeftButtonDown && (left->JustUnpressed() || left->GetValue() == 0)) {
            mLeftButtonDown = false;
            MouseLButtonUp();
        } else if (left->JustPressed()) {
            mLeftButtonDown = true;
            MouseLButtonDown();
        }
    }
    if (right != nullptr) {
        if (mRightButtonDown && (right->JustUnpressed() || right->GetValue() == 0)) {
            mRightButtonDown = false;
            MouseRButtonUp();
        } else if (right->JustPressed()) {
            mRightButtonDown = true;
            MouseRButtonDown();
        }
    }
    MouseMove(point);
}

void UIControl::CaptureKeyboard()
{
    if (mForm != nullptr)
        mForm->SetKeyboardCaptured(this);
}

void UIControl::CaptureMouse()
{
    if (mForm != nullptr)
        mForm->SetMouseCaptured(this);
}

// Asks about the slot control, so the edit box inside a combo answers true while the combo holds
// the keyboard.
bool UIControl::GetHasKeyboardCapture() const
{
    const UIControl* const slot = GetSlotControl();
    return slot != nullptr && mForm->GetKeyboardCaptured() == slot;
}

bool UIControl::GetHasMouseCapture() const
{
    const UIControl* const slot = GetSlotControl();
    return slot != nullptr && mForm->GetMouseCaptured() == slot;
}

bool UIControl::GetLeftMouseButtonDown() const
{
    const UIControl* const slot = GetSlotControl();
    return slot != nullptr && slot->mLeftButtonDown;
}

bool UIControl::GetRightMouseButtonDown() const
{
    const UIControl* const slot = GetSlotControl();
    return slot != nullptr && slot->mRightButtonDown;
}

// The border is drawn in unscaled window pixels, so it takes fewer design units as the form grows:
// thickness 2 at scale 2 takes 1. A scale of 0 cannot be divided by and leaves the thickness as it
// is.
float UIControl::GetLayoutBorder() const
{
    const float border = static_cast<float>(mBorderThickness);
    if (mForm == nullptr || mForm->GetMappedHeight() == 0 || mMapAnchor == kUIMappingOff)
        return border;
    float scale = 1.0f, x = 0.0f, y = 0.0f;
    UIAnchor::GetMapping(mForm, GetFormMapAnchor(), scale, x, y);
    return scale != 0.0f ? border / scale : border;
}

// A part with anchor 1 uses its owner's anchor, so both are mapped alike.
uint64_t UIControl::GetFormMapAnchor() const
{
    const UIControl* const slot = GetSlotControl();
    if (mMapAnchor == 1 && slot != nullptr && slot != this)
        return slot->mMapAnchor;
    return mMapAnchor;
}

// Returns a reference to mMouseLocation, so a later call changes the point a caller still holds.
// Without a form the last stored point comes back.
const GE2DPoint& UIControl::GetMouseLocation()
{
    if (mForm == nullptr)
        return mMouseLocation;
    if (mForm->GetMappedHeight() == 0)
        mMouseLocation = mForm->GetMouseLocation();
    else
        mMouseLocation =
            UIAnchor::MapToDesign(mForm, GetFormMapAnchor(), mForm->GetMouseLocation());
    return mMouseLocation;
}

GERasterizer* UIControl::GetRasterizer() const
{
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    return manager != nullptr ? manager->GetRasterizer() : nullptr;
}

unsigned long UIControl::GetScreenIndex() const
{
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    return manager != nullptr ? manager->GetScreen() : 0;
}

// Like the other direction keys below, true on every update while held, not just once per press.
bool UIControl::UpKeyPressed()
{
    return KeyOrKeypadDown(sUpKey, sNumUpKey);
}
bool UIControl::DownKeyPressed()
{
    return KeyOrKeypadDown(sDownKey, sNumDownKey);
}
bool UIControl::LeftKeyPressed()
{
    return KeyOrKeypadDown(sLeftKey, sNumLeftKey);
}
bool UIControl::RightKeyPressed()
{
    return KeyOrKeypadDown(sRightKey, sNumRightKey);
}
bool UIControl::HomeKeyPressed()
{
    return KeyOrKeypadDown(sHomeKey, sNumHomeKey);
}
bool UIControl::EndKeyPressed()
{
    return KeyOrKeypadDown(sEndKey, sNumEndKey);
}
bool UIControl::DeleteKeyPressed()
{
    return KeyOrKeypadDown(sDeleteKey, sNumDeleteKey);
}
// True when either Enter key comes up, not while it is held, and whatever Num Lock says.
bool UIControl::EnterKeyPressed()
{
    return JustReleased(sEnterKey) || JustReleased(sNumEnterKey);
}
bool UIControl::ShiftKeyPressed()
{
    ISEntity* const shift = UIForm::sShiftKey;
    return shift != nullptr && (shift->JustPressed() || shift->GetValue() != 0);
}

void UIControl::DrawPolygons()
{
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer != nullptr && mDrawnBackgroundVisible)
        rasterizer->Draw(mDrawnBackground, GetScreenIndex());
    DrawBorder(mDrawnRectangle, static_cast<unsigned long>(mBorderThickness));
}

// Both ends are inclusive: x1 and x2 of 5 give 4.5 to 5.5, one pixel wide. Reversed ends, as when
// a border is thicker than its rectangle, draw nothing.
void UIControl::DrawBorderStrip(GERasterizer* const rasterizer, const unsigned long screen,
                                const GEColor& colour, const float opacity, const float x1,
                                const float y1, const float x2, const float y2)
{
    if (x2 < x1 || y2 < y1)
        return;
    GERhombus strip;
    strip.mBounds = GERectangle::FromEdges(x1 - 0.5f, y1 - 0.5f, x2 + 0.5f, y2 + 0.5f);
    strip.ComputeRotation();
    GEVertexArray* const vertices = strip.GetVertices();
    for (unsigned long corner = 0; corner < 4; ++corner) {
        vertices->SetColor(colour, corner);
        vertices->SetOpacity(opacity, corner);
    }
    rasterizer->Draw(&strip, screen);
}

void UIControl::DrawBorder(const GERectangle& rectangle, const unsigned long thickness)
{
    float scale = 1.0f, x = 0.0f, y = 0.0f;
    UIAnchor::GetDrawMapping(scale, x, y);
    if (scale != 1.0f || x != 0.0f || y != 0.0f) {
        // The border is drawn in window pixels, its thickness unscaled.
        const auto map = [](float value, float s, float offset) {
            return std::floor(s * value + offset + 0.5f);
        };
        // Right and bottom are mapped one pixel further and then pulled back, so the last pixel is
        // scaled whole: at scale 2, 10 to 19 becomes 20 to 39, twenty pixels wide.
        const GERectangle mapped =
            GERectangle::FromEdges(map(rectangle.left, scale, x), map(rectangle.top, scale, y),
                                   map(rectangle.right + 1.0f, scale, x) - 1.0f,
                                   map(rectangle.bottom + 1.0f, scale, y) - 1.0f);
        // The draw mapping is shared state. Setting it to identity makes the nested call draw
        // instead of mapping again, and the old one is put back for whatever is drawn next.
        UIAnchor::SetDrawMapping(1.0f, 0.0f, 0.0f);
        DrawBorder(mapped, thickness);
        UIAnchor::SetDrawMapping(scale, x, y);
        return;
    }
    GERasterizer* const rasterizer = GetRasterizer();
    if (thickness == 0 || rasterizer == nullptr)
        return;
    const unsigned long screen = GetScreenIndex();
    // Dark at top and left with light at bottom and right looks sunken; swapped, it looks raised.
    const GEColor& a = mDrawnRaised == 0 ? sDarkBorder : sLightBorder;
    const GEColor& b = mDrawnRaised == 0 ? sLightBorder : sDarkBorder;
    const float opacity = mDrawnBorderOpacity;
    const float left = rectangle.left, top = rectangle.top;
    const float right = rectangle.right, bottom = rectangle.bottom;
    // Each step inward is a pixel shorter at one end, which slants the corners: for 0 to 9 and
    // thickness 2 the top rows run 0 to 9 and 0 to 8, the bottom ones 0 to 9 and 1 to 9.
    for (unsigned long step = 0; step < thickness; ++step) {
        const float i = static_cast<float>(step);
        DrawBorderStrip(rasterizer, screen, a, opacity, left, top + i, right - i, top + i);
    }
    for (unsigned long step = 0; step < thickness; ++step) {
        const float i = static_cast<float>(step);
        DrawBorderStrip(rasterizer, screen, b, opacity, left + i, bottom - i, right, bottom - i);
    }
    // The sides come after top and bottom and paint over the shared corners, so at full opacity
    // the bottom-left pixel takes the left side's colour and the top-right one the right side's.
    for (unsigned long step = 0; step < thickness; ++step) {
        const float i = static_cast<float>(step);
        DrawBorderStrip(rasterizer, screen, a, opacity, left + i, top, left + i, bottom - i);
    }
    for (unsigned long step = 0; step < thickness; ++step) {
        const float i = static_cast<float>(step);
        DrawBorderStrip(rasterizer, screen, b, opacity, right - i, top + i, right - i, bottom);
    }
}

// Null when there is no form, manager or rasterizer, so callers have to check.
GESurface* UIControl::GetDrawingSurface() const
{
    GERasterizer* const rasterizer = GetRasterizer();
    return rasterizer != nullptr ? rasterizer->GetRenderSurface(GetScreenIndex()) : nullptr;
}
