// A multi-line label whose text scrolls upwards over a given time: it waits while half a screen
// of lines' share of the time passes, scrolls at most two seconds a line, stays for the hold time
// and then fires 1012. It never has a scroll bar.
#pragma once

#include <cstdint>
#include <vector>

#include "UITextLabel.h"

class UITLScrolling : public UITextLabel
{
public:
    UITLScrolling(const UWideString& text, GEFont* font, unsigned long id,
                  const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                  unsigned long borderThickness);
    ~UITLScrolling() override;

    void ScrollText(unsigned long duration, unsigned long holdTime);
    void PauseScrolling();
    void ResumeScrolling();
    void StopScrolling();
    void AdvanceClock();
    // How far the text has scrolled, in pixels.
    int64_t GetScrolledPixels(unsigned long lineHeight) const;
    bool GetScrolling() const { return mScrolling != 0; }
    int64_t GetDrawTop() const { return mDrawTop; }
    uint64_t GetFirstDrawnLine() const { return mFirstDrawnLine; }
    uint64_t GetDrawnLineCount() const { return mDrawnLineCount; }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    ESResult DrawTextA() override;
    void SetRectangle(const GERectangle& rectangle) override;
    void CheckScrollBar() override {}

private:
    std::vector<UWideString> mLineBuffer;
    GERectangle mScrollClip;
    GEText* mLineText;
    uint64_t mDuration = 0;
    uint64_t mHoldTime = 0;
    uint64_t mElapsed = 0;
    uint64_t mLastClock = 0;
    uint8_t mPaused = 0;
    uint8_t mScrolling = 0;
    uint64_t mFirstLine = 0;
    uint64_t mFirstDrawnLine = 0;
    uint64_t mDrawnLineCount = 0;
    int64_t mTextTop;
    int64_t mDrawTop = 0;
};
