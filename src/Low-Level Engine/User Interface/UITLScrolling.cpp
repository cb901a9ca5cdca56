/*
 * Scrolls a multi-line label by time instead of by a scroll bar. AdvanceClock gathers the running
 * time, GetScrolledPixels turns it into a distance, and CopyData turns the distance into the first
 * line to draw and its top, filling a small line buffer that DrawTextA draws from. While
 * scrolling, CopyData marks the label dirty each time, which keeps it going, and it also detects
 * the end and fires the finishing trigger.
 */
#include "UITLScrolling.h"

#include <algorithm>
#include <cmath>

#include "GEFont.h"
#include "GEText.h"
#include "TMTime.h"
#include "UIForm.h"
#include "UIScrollBar.h"

UITLScrolling::UITLScrolling(const UWideString& text, GEFont* const font, const unsigned long id,
                             const GERectangle& rectangle, UIForm* const form,
                             const unsigned long formIndex, const unsigned long borderThickness)
    : UITextLabel(text, font, id, rectangle, form, 1, formIndex, borderThickness),
      mLineText(new GEText(0, font)),
      mTextTop(static_cast<int64_t>(std::floor(rectangle.top + GetBorder() + 1.0f)))
{
    // The label's own making may have given it a scroll bar; a scrolling label has none.
    delete mScrollBar;
    mScrollBar = nullptr;
    mScrollBarUnneeded = 0;
    ComputeRectangles();
}

UITLScrolling::~UITLScrolling()
{
    delete mLineText;
}

// Starts from the top even if a scroll is already running. Reading the clock here keeps the time
// before the call out of mElapsed.
void UITLScrolling::ScrollText(const unsigned long duration, const unsigned long holdTime)
{
    mDuration = duration;
    mHoldTime = holdTime;
    mElapsed = 0;
    mLastClock = TMGetTime();
    mPaused = 0;
    mScrolling = 1;
    SetDirty(true);
}

// The clock reading moves on even while paused or stopped, so that such time is dropped and not
// added later.
void UITLScrolling::AdvanceClock()
{
    const uint64_t now = TMGetTime();
    if (mScrolling != 0 && mPaused == 0)
        mElapsed += now - mLastClock;
    mLastClock = now;
}

void UITLScrolling::PauseScrolling()
{
    if (mScrolling == 0)
        return;
    // Counts the time up to the pause; it has to come before mPaused is set.
    AdvanceClock();
    mPaused = 1;
}

void UITLScrolling::ResumeScrolling()
{
    if (mScrolling == 0)
        return;
    // Runs while mPaused is still set, so the time spent paused is thrown away.
    AdvanceClock();
    mPaused = 0;
    SetDirty(true);
}

void UITLScrolling::StopScrolling()
{
    if (mScrolling == 0)
        return;
    mScrolling = 0;
    FireTriggerEvent(kUITriggerScrollingFinished);
}

// Example: 20 lines of height 20, 10 displayed, a text area 200 high and a duration of 20000. The
// wait g is 10 * 0.5 * 1000 = 5000 and the distance d is 400 - 200 = 200. The travel time t is the
// smaller of 15000 and 200 / 20 * 2000 = 20000. At 12500 elapsed, 7500 of 15000 has passed, which
// gives 100 pixels.
int64_t UITLScrolling::GetScrolledPixels(const unsigned long lineHeight) const
{
    const uint64_t n = mDataArray.size();
    const uint64_t v = mNumberLinesDisplayed;
    if (n <= v || lineHeight == 0)
        return 0;
    const uint64_t g = static_cast<uint64_t>(
        std::floor(static_cast<double>(v) * 0.5 * static_cast<double>(mDuration / n) + 0.5));
    if (mElapsed <= g)
        return 0;
    const double d = static_cast<double>(mTextRectangle.top - mTextRectangle.bottom) +
                     static_cast<double>(lineHeight) * static_cast<double>(n);
    const double t = std::min(static_cast<double>(mDuration) - static_cast<double>(g),
                              d / static_cast<double>(lineHeight) * 2000.0);
    const double passed = static_cast<double>(mElapsed - g);
    if (passed < t)
        return static_cast<int64_t>(std::floor(d * passed / t));
    return static_cast<int64_t>(std::floor(d));
}

void UITLScrolling::ChangeFont(GEFont* const font)
{
    UITextLabel::ChangeFont(font);
    if (font != nullptr)
        mLineText->SetFont(font);
    // A new font changes advances and line height, so the text is split into lines again.
    RecomputeDisplayRange();
}

void UITLScrolling::SetRectangle(const GERectangle& rectangle)
{
    // Shifts the text with the label; this needs the old mRectangle, so it comes before the base
    // call.
    mTextTop += static_cast<int64_t>(std::floor(rectangle.top - mRectangle.top));
    UITextLabel::SetRectangle(rectangle);
}

void UITLScrolling::CopyData()
{
    *mLineText = *mText;
    const long l = std::max<long>(GetLineHeight(), 1);
    const float border = GetBorder();
    const float height = mRectangle.bottom - mRectangle.top - 2.0f * border;
    // Two more than the whole lines that fit, for the partly visible ones at the top and bottom:
    // height 100 with lines of 20 gives 7.
    mLineBuffer.resize(static_cast<size_t>(std::max<int64_t>(
        static_cast<int64_t>(std::floor(height / static_cast<float>(l))) + 2, 2)));
    mScrollClip = mTextRectangle;
    const int64_t areaTop = static_cast<int64_t>(std::floor(mRectangle.top + border + 1.0f));
    if (mScrolling != 0) {
        AdvanceClock();
        mFirstLine = 0;
        mTextTop = areaTop - GetScrolledPixels(static_cast<unsigned long>(l));
    } else {
        mLastClock = TMGetTime();
    }
    // Skips lines that have scrolled out above. With lines of 20 and 70 pixels scrolled, the top
    // goes from -70 to -10 relative to the area and the first line becomes 3.
    while (mTextTop < areaTop - l) {
        mTextTop += l;
        ++mFirstLine;
    }
    mDrawnLineCount = 0;
    if (mFirstLine < mDataArray.size()) {
        mDrawTop = mTextTop;
        mFirstDrawnLine = mFirstLine;
        const int64_t bottom = static_cast<int64_t>(std::floor(mRectangle.bottom - border));
        for (uint64_t line = mFirstLine;
             line < mDataArray.size() && mDrawnLineCount < mLineBuffer.size() &&
             mTextTop + static_cast<int64_t>(mDrawnLineCount) * l < bottom;
             ++line)
            mLineBuffer[static_cast<size_t>(mDrawnLineCount++)] =
                mDataArray[static_cast<size_t>(line)];
    }
    UIControl::CopyData();
    if (mScrolling == 0)
        return;
    // The end is noticed only here, once both the duration and the hold time have run.
    if (mElapsed < mDuration + mHoldTime) {
        SetDirty(true);
    } else {
        mScrolling = 0;
        FireTriggerEvent(kUITriggerScrollingFinished);
    }
}

ESResult UITLScrolling::DrawTextA()
{
    UIControl::DrawTextA();
    if (mForm == nullptr)
        return keseOK;
    const float l = static_cast<float>(GetLineHeight());
    ESResult result = keseOK;
    // Lines are clipped to the whole text area, so those at its edges appear cut; the first
    // failure ends the drawing.
    for (uint64_t i = 0; i < mDrawnLineCount && result == keseOK; ++i) {
        mLineText->mText = mLineBuffer[static_cast<size_t>(i)];
        mLineText->mLocation =
            GE2DPoint(mScrollClip.left, static_cast<float>(mDrawTop) + static_cast<float>(i) * l);
        result = mForm->DrawClippedText(mScrollClip, mLineText, this);
    }
    return result;
}
