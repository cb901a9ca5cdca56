// One chat line of the main game screen: the sender's name in bold and its own colour, then the
// message, on a strip as wide as the text, for a given time; the strip fades over the last
// millisecond. A message wider than the room after the name is cut, and Display tells where, so
// the form shows the rest on its next line. It takes no input.
#pragma once

#include <cstdint>

#include "GEText.h"
#include "TMPoll.h"
#include "UIControl.h"

class UIFont;

class VHUICChatLine : public UIControl
{
public:
    VHUICChatLine(unsigned long id, const GERectangle& rectangle, GEFont* font, UIForm* form,
                  unsigned long formSlot, unsigned long border, float backgroundOpacity);
    ~VHUICChatLine() override;

    // Shows the name and as much of the message as fits for `duration` ms (at least 1); the count
    // of the message's characters shown.
    unsigned long Display(const GEColor& colour, const UWideString& name,
                          const UWideString& message, unsigned long duration);
    // Shows what the other line shows for the time it has left.
    void Copy(const VHUICChatLine& other);
    void ChangeFont(GEFont* font) override;
    void SetVerticalOffset(uint64_t offset) { mVerticalOffset = offset; }
    uint64_t GetVerticalOffset() const { return mVerticalOffset; }

    const GEText& GetNameText() const { return mNameText; }
    const GEText& GetMessageText() const { return mMessageText; }
    const GEText& GetMessageDrawText() const { return mMessageDrawText; }
    bool IsShowing() const { return mShowing; }
    // The strip's opacity as the last copy set it.
    float GetDrawnOpacity() const { return mDrawnOpacity; }

    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint&) override {}
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    // The bold variant of a drawing font, one reference for the caller.
    static GEFont* BoldOf(GEFont* font);

    GERectangle mClipRectangle;
    TMPoll mTimer{1, false, false};
    GEText mNameText;
    GEText mMessageText;
    GEText mNameDrawText;
    GEText mMessageDrawText;
    float mBgOpacity;
    float mDrawnOpacity = 0.0f;
    uint64_t mVerticalOffset = 0;
    bool mShowing = true;
};
