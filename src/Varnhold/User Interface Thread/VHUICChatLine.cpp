/*
 * Shows a name and a message on one strip until a timer runs out. Display measures the name, cuts
 * the message to the room left and starts the timer. CopyData then places copies of both texts for
 * drawing, or hides the line once the time is up, and DrawPolygons and DrawTextA work from what it
 * left, with mShowing as their switch. Text changed by Display is therefore drawn only after the
 * next CopyData.
 */
#include "VHUICChatLine.h"

#include <cmath>
#include <string>

#include "GEFont.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UITextFitting.h"

namespace {

// The measuring font of a drawing font's face, size, style and quality.
UIFont* MeasuringFont(const GEFont* font)
{
    if (font == nullptr)
        return nullptr;
    // The caller owns one reference to the result and must drop it, as Display does.
    return UIFontTable::FindOrCreateFont(UWideString(font->mFaceName.GetText()), font->mStyle,
                                         font->mQuality, font->mSize);
}

float TextWidth(const GEText& text)
{
    // Valid only after ComputeTextExtent has run for the current text and font.
    return text.mExtent.right - text.mExtent.left;
}

} // namespace

VHUICChatLine::VHUICChatLine(const unsigned long id, const GERectangle& rectangle, GEFont* font,
                             UIForm* form, const unsigned long formSlot, const unsigned long border,
                             const float backgroundOpacity)
    : UIControl(0, id, rectangle, form, formSlot, border), mBgOpacity(backgroundOpacity)
{
    GEFont* const bold = BoldOf(font);
    mNameText = GEText(256, bold);
    mNameDrawText = GEText(256, bold);
    mMessageText = GEText(256, font);
    mMessageDrawText = GEText(256, font);
    // BoldOf hands over a reference, which is dropped once both name texts have been given the
    // font.
    if (bold != nullptr)
        bold->Dereference();
    mNameText.mLocation = GE2DPoint(rectangle.left, rectangle.top);
    mNameDrawText.mLocation = mNameText.mLocation;
    SetDirty(true);
    SetBgOpacity(mBgOpacity);
}

VHUICChatLine::~VHUICChatLine() = default;

GEFont* VHUICChatLine::BoldOf(GEFont* font)
{
    if (font == nullptr)
        return nullptr;
    UIFont* const bold =
        UIFontTable::FindOrCreateFont(UWideString(font->mFaceName.GetText()),
                                      font->mStyle | kGEFontBold, font->mQuality, font->mSize);
    GEFont* const drawFont = UIFontTable::GetDrawFont(bold);
    // The measuring font is needed only to reach its drawing font, so its reference ends here and
    // the drawing font's goes to the caller.
    if (bold != nullptr)
        bold->Dereference();
    return drawFont;
}

unsigned long VHUICChatLine::Display(const GEColor& colour, const UWideString& name,
                                     const UWideString& message, const unsigned long duration)
{
    mNameText.mText = name;
    mNameText.ComputeTextExtent();
    mNameText.mColor = colour;
    // A strip 300 wide with a name 80 wide leaves 220. A name wider than the strip gives a
    // negative room, which is passed on as 0 because a negative float has no defined unsigned
    // value.
    const float room = (mRectangle.right - mRectangle.left) - TextWidth(mNameText);
    UIFont* const measuring = MeasuringFont(mMessageText.mFont);
    const unsigned long cut = UIGetStringCutOffIndex(
        message, measuring, room > 0.0f ? static_cast<unsigned long>(room) : 0, true, true);
    if (measuring != nullptr)
        measuring->Dereference();
    const unsigned long length = static_cast<unsigned long>(message.GetLength());
    if (cut < length) {
        const char* const start = message.GetText();
        const char* end = start;
        for (unsigned long i = 0; i < cut && *end != '\0'; ++i) {
            ++end;
            // The text is UTF-8 and `cut` counts characters, so the bytes of the form 10xxxxxx
            // that continue a character are stepped over with it. An é, stored as C3 A9, moves
            // `end` by two bytes for one count, and no character is split.
            while ((static_cast<unsigned char>(*end) & 0xC0) == 0x80)
                ++end;
        }
        mMessageText.mText = UWideString(std::string(start, end).c_str());
    } else {
        mMessageText.mText = message;
    }
    mMessageText.ComputeTextExtent();
    // A duration of 0 is raised to 1.
    mTimer = TMPoll(duration > 1 ? duration : 1, false, true);
    SetDisplayMode(1);
    SetDirty(true);
    return cut;
}

void VHUICChatLine::Copy(const VHUICChatLine& other)
{
    // Goes through Display, so the other line's already shortened message is measured again for
    // this line's width.
    Display(other.mNameText.mColor, other.mNameText.mText, other.mMessageText.mText,
            other.mTimer.GetTimeLeft());
}

void VHUICChatLine::ChangeFont(GEFont* font)
{
    GEFont* const bold = BoldOf(font);
    mNameText.SetFont(bold);
    mNameDrawText.SetFont(bold);
    if (bold != nullptr)
        bold->Dereference();
    mMessageText.SetFont(font);
    mMessageDrawText.SetFont(font);
    // The extents depend on the font and are measured again, but the message is not cut anew.
    mNameText.ComputeTextExtent();
    mNameDrawText.ComputeTextExtent();
    mMessageText.ComputeTextExtent();
    mMessageDrawText.ComputeTextExtent();
}

void VHUICChatLine::CopyData()
{
    if (mTimer.Poll() != 0) {
        mShowing = false;
        SetDisplayMode(0);
        mTimer = TMPoll(1, false, false);
    } else {
        const float offset = static_cast<float>(mVerticalOffset);
        mNameDrawText = mNameText;
        mMessageDrawText = mMessageText;
        mNameDrawText.mLocation = GE2DPoint(mRectangle.left, mRectangle.top + offset);
        // With a left edge at 10 and a name 80 wide the message starts at 95; without a name it
        // starts at the edge itself.
        const float start = mNameText.mText.IsEmpty()
                                ? mRectangle.left
                                : mRectangle.left + TextWidth(mNameText) + 5.0f;
        mMessageDrawText.mLocation = GE2DPoint(start, mRectangle.top + offset);
        const unsigned long left = mTimer.GetTimeLeft();
        // The factor acts only at the very end: 1 ms left still gives the full opacity and 0 gives
        // none.
        mDrawnOpacity = left > 1 ? mBgOpacity : mBgOpacity * static_cast<float>(left);
        SetBgOpacity(mDrawnOpacity);
        mShowing = true;
    }
    UIControl::CopyData();
    const float offset = static_cast<float>(mVerticalOffset);
    // Shifted by the same offset as the texts, which would otherwise be clipped against the
    // unshifted strip.
    mClipRectangle = GERectangle::FromEdges(mRectangle.left, mRectangle.top + offset,
                                            mRectangle.right, mRectangle.bottom + offset);
}

void VHUICChatLine::DrawPolygons()
{
    if (mShowing)
        UIControl::DrawPolygons();
}

ESResult VHUICChatLine::DrawTextA()
{
    UIControl::DrawTextA();
    // The texts go while the strip may still be drawn, since DrawPolygons tests mShowing alone.
    if (!mShowing || mTimer.GetTimeLeft() < 2 || mForm == nullptr)
        return keseOK;
    mForm->DrawClippedText(mClipRectangle, &mNameDrawText, this);
    mForm->DrawClippedText(mClipRectangle, &mMessageDrawText, this);
    return keseOK;
}
