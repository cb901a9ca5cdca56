// The window of the input method's conversion candidates while text is composed in an edit box:
// one page of numbered candidates ("%2ld: " and the text) with the selected one highlighted,
// placed under the control with the keyboard (above it when there is no room below). It does not
// react to the mouse. The user-interface thread places and fills it; the graphics thread draws
// the copies.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GERectangle.h"
#include "GERhombus.h"
#include "UWideString.h"

class GEFont;
class GEText;
class UIManager;

// The candidate record the platform side hands on: seven counts, then the strings, each ending
// in a NUL, from byte mOffset of the record.
struct UIIMECandidateList
{
    uint64_t mSize;
    uint64_t mStyle;
    uint64_t mCount;
    uint64_t mSelection;
    uint64_t mPageStart;
    uint64_t mPageSize;
    uint64_t mOffset;
};

class UIIMECandidate
{
public:
    UIIMECandidate(UIManager* manager, float heightFraction, float widthFraction, GEFont* font);
    virtual ~UIIMECandidate();
    UIIMECandidate(const UIIMECandidate&) = delete;
    UIIMECandidate& operator=(const UIIMECandidate&) = delete;

    // Places the window under (or above) `control` within the game window `window`.
    void OpenCandidateWindow(const GERectangle& window, const GERectangle& control);
    // The page of `list` that holds its selected candidate, from left edge `x`; `bytes` is the
    // record's whole size, so that no string is read past it.
    void SetCandidateList(const UIIMECandidateList& list, uint64_t bytes, float x);
    void CloseCandidateWindow();

    virtual void CopyData();
    virtual void DrawPolygons();
    virtual ESResult DrawTextA();
    virtual ESResult MouseLButtonDown(const GE2DPoint& point)
    {
        (void)point;
        return keseOK;
    }
    virtual ESResult MouseLButtonUp(const GE2DPoint& point)
    {
        (void)point;
        return keseOK;
    }

    const std::vector<UWideString>& GetCandidates() const { return mCandidates; }
    const GERectangle& GetRectangle() const { return mRectangle; }
    uint64_t GetSelectedRow() const { return mSelectedRow; }

private:
    float LineHeight() const;
    // The screen width of the game window the window was last placed in.
    float mWindowWidth = 0.0f;
    float mWindowHeight = 0.0f;

    std::vector<UWideString> mCandidates;
    std::vector<UWideString> mCopyCandidates;
    GERectangle mRectangle;
    GERectangle mCopyRectangle;
    GERhombus mBackground;
    GERhombus mHighlight;
    UIManager* mManager;
    GEText* mText;
    GEText* mCopyText;
    float mHeightFraction;
    float mWidthFraction;
    uint64_t mSelectedRow = 0;
    uint64_t mCopySelectedRow = 0;
};
