// The push button: three faces (normal, pressed, focused), an optional centred text, a down and an
// up sound. Held with the left mouse button it pops up when the pointer leaves it and goes down
// again when the pointer comes back; with the focus, Space or Enter press it. It fires 1007 when
// it goes down and 1008 when it is clicked.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UIControl.h"
#include "UString.h"
#include "UWideString.h"

class GEBitmap;
class GEFont;
class GEText;

// Button states.
constexpr uint64_t kUIButtonNormal = 0;
constexpr uint64_t kUIButtonFocused = 1;
constexpr uint64_t kUIButtonDown = 2;

class UIButton : public UIControl
{
public:
    // Takes a reference on every face given; a missing pressed face is the normal face.
    UIButton(unsigned long id, GEBitmap* normal, GEBitmap* focused, GEBitmap* pressed,
             const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
             unsigned long borderThickness);
    ~UIButton() override;

    // The first call makes the texts with `font` (a button without a font keeps no text); later
    // calls keep that font.
    void SetText(const UWideString& text, GEFont* font);
    void ChangeFont(GEFont* font) override;
    // The sounds are loaded by name; the old one of that kind is unloaded first.
    void SetButtonDownSound(const UString& name);
    void SetButtonUpSound(const UString& name);
    void SetNormalBitmap(GEBitmap* bitmap);
    void SetPressedBitmap(GEBitmap* bitmap);

    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override;
    void TabbedFrom() override;
    void UpdateKeyboard() override;

    virtual void ButtonDown();
    virtual void ButtonUp();
    // The button is held and the pointer is over it.
    virtual void MouseOver();

    uint64_t GetButtonState() const { return mButtonState; }
    const GERectangle& GetTextRectangle() const { return mTextRectangle; }
    const GERectangle& GetDrawnTextRectangle() const { return mDrawnTextRectangle; }
    GEBitmap* GetCurrentBitmap() const { return mCurrentBitmap; }
    GEBitmap* GetNormalBitmap() const { return mNormalBitmap; }
    GEBitmap* GetPressedBitmap() const { return mPressedBitmap; }
    GEBitmap* GetFocusedBitmap() const { return mFocusedBitmap; }
    const GE2DPoint& GetBitmapLocation() const { return mBitmapLocation; }
    const GE2DPoint& GetBitmapOffset() const { return mBitmapOffset; }
    const GEText* GetText() const { return mText; }
    const GEText* GetDrawnText() const { return mDrawnText; }
    bool GetDrawText() const { return mDrawText; }
    void SetFocusTextColor(const GEColor& colour) { mFocusTextColor = colour; }
    // The colour of the text when it is not focused; nothing for a button without a text.
    void SetTextColor(const GEColor& colour);
    long GetButtonDownSound() const { return static_cast<long>(mButtonDownSound); }
    long GetButtonUpSound() const { return static_cast<long>(mButtonUpSound); }

protected:
    // The state after a release or a pop-up: focused when the form's tab stop is here.
    uint64_t RestingState() const;
    void SetState(uint64_t state);
    static void Replace(GEBitmap*& slot, GEBitmap* bitmap);
    void ComputeTextRectangle();
    // Draws the current face at the copied location.
    void DrawFace();

    GERectangle mTextRectangle;
    GE2DPoint mBitmapLocation;
    GEBitmap* mPressedBitmap = nullptr;
    GEBitmap* mNormalBitmap = nullptr;
    GEBitmap* mFocusedBitmap = nullptr;
    GEBitmap* mCurrentBitmap = nullptr;
    uint64_t mButtonState = kUIButtonNormal;
    GERectangle mDrawnTextRectangle;
    GE2DPoint mBitmapOffset;
    GEColor mFocusTextColor{1.0f, 1.0f, 0.0f};
    int64_t mButtonDownSound = -1;
    int64_t mButtonUpSound = -1;
    GEText* mText = nullptr;
    GEText* mDrawnText = nullptr;
    bool mKeyPressed = false;
    bool mMousePressed = false;
    bool mDrawText = false;

private:
    void SetSound(int64_t& handle, const UString& name);
};
