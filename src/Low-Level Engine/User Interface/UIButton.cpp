/*
 * Turns mouse, keyboard and tab events into one of three button states, and the state into a face
 * and a text to draw. Mouse and key presses share ButtonDown and ButtonUp, which subclasses can
 * override, while the event handlers fire the triggers themselves. Handlers change the live
 * fields; CopyData chooses the face and lays out the text from them, and the drawing methods use
 * what it left. A change therefore shows only after the next copy.
 */
#include "UIButton.h"

#include "GEBitmap.h"
#include "GEFont.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "ISEntity.h"
#include "SESoundManager.h"
#include "UIForm.h"
#include "UIManager.h"

namespace {

void Take(GEBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->Reference();
}

// The slot is taken by reference and set to null, so releasing it a second time does nothing.
void Release(GEBitmap*& bitmap)
{
    if (bitmap != nullptr)
        bitmap->Dereference();
    bitmap = nullptr;
}

bool JustPressed(ISEntity* key)
{
    return key != nullptr && key->JustPressed();
}

bool JustReleased(ISEntity* key)
{
    return key != nullptr && key->JustUnpressed();
}

// A handle of -1 means that no sound is loaded.
void PlaySound(const int64_t handle)
{
    if (handle != -1 && gSoundManager != nullptr)
        gSoundManager->Play(static_cast<unsigned long>(handle), 1.0f, 0.0f, 1.0f, false, nullptr);
}

} // namespace

UIButton::UIButton(const unsigned long id, GEBitmap* const normal, GEBitmap* const focused,
                   GEBitmap* const pressed, const GERectangle& rectangle, UIForm* const form,
                   const unsigned long formIndex, const unsigned long borderThickness)
    : UIControl(kUIKindButton, id, rectangle, form, formIndex, borderThickness),
      mPressedBitmap(pressed != nullptr ? pressed : normal), mNormalBitmap(normal),
      mFocusedBitmap(focused)
{
    // Without a pressed face the normal bitmap sits in two slots and is referenced twice, which
    // the two releases in the destructor balance.
    Take(mPressedBitmap);
    Take(mNormalBitmap);
    Take(mFocusedBitmap);
    mRaised = 1;
    ComputeTextRectangle();
}

UIButton::~UIButton()
{
    delete mText;
    delete mDrawnText;
    Release(mPressedBitmap);
    Release(mNormalBitmap);
    Release(mFocusedBitmap);
    Release(mCurrentBitmap);
    if (gSoundManager != nullptr) {
        if (mButtonDownSound != -1)
            gSoundManager->Unload(static_cast<unsigned long>(mButtonDownSound));
        if (mButtonUpSound != -1)
            gSoundManager->Unload(static_cast<unsigned long>(mButtonUpSound));
    }
}

void UIButton::ComputeTextRectangle()
{
    const float border = GetLayoutBorder();
    mTextRectangle = GERectangle::FromEdges(mRectangle.left + border, mRectangle.top + border,
                                            mRectangle.right - border, mRectangle.bottom - border);
}

void UIButton::SetText(const UWideString& text, GEFont* const font)
{
    // Both texts are made together, so the other methods check only mText before using mDrawnText.
    if (mText == nullptr) {
        if (font == nullptr)
            return;
        mText = new GEText(0, font);
        mDrawnText = new GEText(0, font);
        mText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    }
    mText->mText = text;
    // CopyData centres by this extent, so it has to be computed again whenever the text or the
    // font changes.
    mText->ComputeTextExtent();
    SetDirty(true);
}

void UIButton::SetTextColor(const GEColor& colour)
{
    if (mText == nullptr)
        return;
    mText->mColor = colour;
    SetDirty(true);
}

void UIButton::ChangeFont(GEFont* const font)
{
    if (mText == nullptr || font == nullptr)
        return;
    mText->SetFont(font);
    mDrawnText->SetFont(font);
    mText->ComputeTextExtent();
}

void UIButton::SetSound(int64_t& handle, const UString& name)
{
    if (gSoundManager == nullptr)
        return;
    if (handle != -1)
        gSoundManager->Unload(static_cast<unsigned long>(handle));
    handle = gSoundManager->Load(name, 0, 1);
}

void UIButton::SetButtonDownSound(const UString& name)
{
    SetSound(mButtonDownSound, name);
}

void UIButton::SetButtonUpSound(const UString& name)
{
    SetSound(mButtonUpSound, name);
}

void UIButton::Replace(GEBitmap*& slot, GEBitmap* const bitmap)
{
    // Taking the new bitmap first keeps it alive when it is the one already in the slot.
    Take(bitmap);
    Release(slot);
    slot = bitmap;
}

void UIButton::SetNormalBitmap(GEBitmap* const bitmap)
{
    Replace(mNormalBitmap, bitmap);
    SetDirty(true);
}

void UIButton::SetPressedBitmap(GEBitmap* const bitmap)
{
    Replace(mPressedBitmap, bitmap);
    SetDirty(true);
}

uint64_t UIButton::RestingState() const
{
    return mForm != nullptr && mForm->GetTabbingOn() && mForm->GetTabIndex() == mFormIndex
               ? kUIButtonFocused
               : kUIButtonNormal;
}

void UIButton::SetState(const uint64_t state)
{
    // An unchanged state asks for no redraw, so repeated mouse moves cost nothing here.
    if (state == mButtonState)
        return;
    mButtonState = state;
    SetDirty(true);
}

void UIButton::ButtonDown()
{
    // The tab stop moves before the state is set to down, because TabbedTo sets the focused state
    // and could otherwise undo the press.
    if (mForm != nullptr && mForm->GetTabIndex() != mFormIndex && GetTabable())
        mForm->SetTabStop(static_cast<unsigned long>(mFormIndex));
    if (mButtonState != kUIButtonDown) {
        mRaised = 0;
        SetState(kUIButtonDown);
    }
    PlaySound(mButtonDownSound);
}

void UIButton::ButtonUp()
{
    SetState(RestingState());
    mRaised = 1;
    PlaySound(mButtonUpSound);
}

void UIButton::MouseOver()
{
    if (mButtonState == kUIButtonDown)
        return;
    mRaised = 0;
    SetState(kUIButtonDown);
}

void UIButton::TabbedTo()
{
    mButtonState = kUIButtonFocused;
    SetDirty(true);
}

// Losing the focus cancels a press in progress: the captures and both pressed flags go, and
// neither the up sound nor a click follows.
void UIButton::TabbedFrom()
{
    mButtonState = kUIButtonNormal;
    ReleaseCapturedMouse();
    ReleaseCapturedKeyboard();
    mKeyPressed = false;
    mMousePressed = false;
    SetDirty(true);
}

void UIButton::MouseLButtonDown()
{
    mMousePressed = true;
    CaptureMouse();
    ButtonDown();
    FireTriggerEvent(kUITriggerPressed);
}

void UIButton::MouseLButtonUp()
{
    // This runs while mMousePressed is still set, as MouseMove may otherwise return at once. It
    // brings the state up to date with the final pointer position, so a release outside leaves the
    // button at rest.
    MouseMove(GetMouseLocation());
    mKeyPressed = false;
    mMousePressed = false;
    ReleaseCapturedMouse();
    ReleaseCapturedKeyboard();
    // Only a release inside the rectangle counts as a click; outside it there is no up sound and
    // no trigger.
    if (mRectangle.Contains(GetMouseLocation())) {
        ButtonUp();
        FireTriggerEvent(kUITriggerClicked);
    }
}

void UIButton::MouseMove(const GE2DPoint& point)
{
    // Moves count only while the button is held, either by its own left press or by the right
    // mouse button with the mouse captured.
    if (!mMousePressed && !(GetHasMouseCapture() && GetRightMouseButtonDown()))
        return;
    // A held key keeps the button down wherever the pointer goes.
    if (mRectangle.Contains(point) || mKeyPressed) {
        MouseOver();
        return;
    }
    SetState(RestingState());
    mRaised = 1;
}

void UIButton::UpdateKeyboard()
{
    if (JustPressed(sSpaceKey) || JustPressed(sEnterKey)) {
        mKeyPressed = true;
        CaptureKeyboard();
        ButtonDown();
        // When the mouse already holds the button, its press has fired this trigger, so the key
        // does not fire it again.
        if (!mMousePressed)
            FireTriggerEvent(kUITriggerPressed);
    } else if (mKeyPressed && (JustReleased(sSpaceKey) || JustReleased(sEnterKey))) {
        mMousePressed = false;
        ReleaseCapturedMouse();
        ReleaseCapturedKeyboard();
        mKeyPressed = false;
        ButtonUp();
        FireTriggerEvent(kUITriggerClicked);
    }
}

void UIButton::SetLocation(const GE2DPoint& point)
{
    UIControl::SetLocation(point);
    ComputeTextRectangle();
}

void UIButton::CopyData()
{
    UIControl::CopyData();
    // The normal face is the fallback, used also for a focused button without a focused face.
    GEBitmap* face = mNormalBitmap;
    if (mButtonState == kUIButtonDown)
        face = mPressedBitmap;
    else if (mButtonState == kUIButtonFocused && mFocusedBitmap != nullptr)
        face = mFocusedBitmap;
    // The copy has its own reference, so the face being drawn survives a SetNormalBitmap or
    // SetPressedBitmap until the next copy.
    Replace(mCurrentBitmap, face);
    const float border = GetLayoutBorder();
    mBitmapLocation = GE2DPoint(mRectangle.left + mBitmapOffset.x + border,
                                mRectangle.top + mBitmapOffset.y + border);
    if (mText == nullptr || mText->mText.GetLength() == 0) {
        mDrawText = false;
        return;
    }
    GERectangle area = mTextRectangle;
    // The text of a pressed button moves one unit right and down.
    if (mButtonState == kUIButtonDown)
        area = GERectangle::FromEdges(area.left + 1.0f, area.top + 1.0f, area.right + 1.0f,
                                      area.bottom + 1.0f);
    const float width = mText->mExtent.right - mText->mExtent.left;
    const float height = mText->mExtent.bottom - mText->mExtent.top;
    const float areaWidth = area.right - area.left;
    const float areaHeight = area.bottom - area.top;
    // Only the left and top edges move. A text 40 wide in an area from 10 to 110 starts at 10 +
    // (100 - 40) / 2 = 40; a text wider than the area starts at its left edge, and the area is the
    // clipping rectangle in DrawTextA.
    if (width < areaWidth)
        area.left += (areaWidth - width) / 2.0f;
    if (height < areaHeight)
        area.top += (areaHeight - height) / 2.0f;
    mDrawnTextRectangle = area;
    *mDrawnText = *mText;
    // The focus colour applies to the down state too, and goes on the copy only, so mText keeps
    // its own colour.
    if (mButtonState != kUIButtonNormal)
        mDrawnText->mColor = mFocusTextColor;
    mDrawText = true;
}

void UIButton::DrawFace()
{
    GERasterizer* const rasterizer = GetRasterizer();
    if (mCurrentBitmap == nullptr || rasterizer == nullptr)
        return;
    mCurrentBitmap->mLocation = mBitmapLocation;
    mCurrentBitmap->ComputeRotation();
    rasterizer->Draw(mCurrentBitmap, GetScreenIndex());
}

void UIButton::DrawPolygons()
{
    UIControl::DrawPolygons();
    DrawFace();
}

ESResult UIButton::DrawTextA()
{
    UIControl::DrawTextA();
    // The flag is set only in CopyData and only when there is a text, so mDrawnText exists beyond
    // this point.
    if (!mDrawText || mForm == nullptr)
        return keseOK;
    mDrawnText->mLocation = GE2DPoint(mDrawnTextRectangle.left, mDrawnTextRectangle.top);
    return mForm->DrawClippedText(mDrawnTextRectangle, mDrawnText, this);
}
