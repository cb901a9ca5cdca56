/*
 * Places, fills and draws a pop-up page of numbered candidates. OpenCandidateWindow sets the
 * rectangle and the game window's width, which SetCandidateList needs for its page size and side
 * limits, so it has to come first. CopyData then takes over the page, rectangle and selected row
 * for DrawPolygons and DrawTextA. Filling and closing ask the manager's top form to redraw the
 * area that the window covered.
 */
#include "UIIMECandidate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "GEFont.h"
#include "GELine.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GEVertexArray.h"
#include "PlatFont.h"
#include "UIControl.h"
#include "UIForm.h"
#include "UIManager.h"

namespace {

void Fill(GERhombus& quad, const GEColor& colour)
{
    for (unsigned long corner = 0; corner < 4; ++corner) {
        quad.GetVertices()->SetColor(colour, corner);
        quad.GetVertices()->SetOpacity(1.0f, corner);
    }
}

} // namespace

// The two text objects belong to this window and are deleted with it, while the font is only
// borrowed. mText supplies the font for measuring and line height; mCopyText is the one drawn.
UIIMECandidate::UIIMECandidate(UIManager* const manager, const float heightFraction,
                               const float widthFraction, GEFont* const font)
    : mManager(manager), mText(new GEText(0, font)), mCopyText(new GEText(0, font)),
      mHeightFraction(heightFraction), mWidthFraction(widthFraction)
{
    mText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    mCopyText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    Fill(mBackground, GEColor{0.0f, 0.0f, 0.0f});
    Fill(mHighlight, GEColor{0.0f, 0.0f, 1.0f});
}

UIIMECandidate::~UIIMECandidate()
{
    delete mText;
    delete mCopyText;
}

// Gives 0 without a font, so a caller must test it before dividing by it.
float UIIMECandidate::LineHeight() const
{
    return mText->mFont != nullptr ? static_cast<float>(mText->mFont->mHeight) : 0.0f;
}

void UIIMECandidate::OpenCandidateWindow(const GERectangle& w, const GERectangle& c)
{
    const float width = mWidthFraction * (w.right - w.left);
    const float height = mHeightFraction * (w.bottom - w.top);
    mWindowWidth = w.right - w.left;
    mWindowHeight = w.bottom - w.top;
    GERectangle r = GERectangle::FromEdges(c.left, c.bottom + 1.0f, c.left + width, c.top + height);
    const bool inside =
        r.left >= w.left && r.top >= w.top && r.right <= w.right && r.bottom <= w.bottom;
    // Sideways the window slides and keeps its width: with a game window from 0 to 800, a width of
    // 200 and a control at 700, the right edge of 900 becomes 800 and the left edge 600.
    if (!inside) {
        if (r.left < w.left) {
            r.left = w.left;
            r.right = w.left + width;
        } else if (r.right > w.right) {
            r.right = w.right;
            r.left = w.right - width;
        }
        // No room below: the window goes above the control, leaving one pixel between. A control
        // top of 580 and a height of 120 give 459 to 579.
        if (r.bottom > w.bottom) {
            r.top = c.top - height - 1.0f;
            r.bottom = c.top - 1.0f;
        }
        // What still sticks out after the moves is cut off, so a game window too small for the
        // full size gets a smaller list.
        r.left = std::max(r.left, w.left);
        r.top = std::max(r.top, w.top);
        r.right = std::min(r.right, w.right);
        r.bottom = std::min(r.bottom, w.bottom);
    }
    mRectangle = r;
}

// Changes only the left and right edges; top and bottom stay as OpenCandidateWindow placed them.
// `list` must be the start of one block of `bytes` bytes, because the strings are read relative to
// its address.
void UIIMECandidate::SetCandidateList(const UIIMECandidateList& list, const uint64_t bytes,
                                      const float x)
{
    const float height = LineHeight();
    // At least one row, also in a window lower than a line (or of no height at all).
    const float windowHeight = std::max(0.0f, mRectangle.bottom - mRectangle.top);
    // A height of 100 with lines of 16 gives 6 rows. The minimum of 1 also keeps the division for
    // `first` from dividing by zero.
    const uint64_t rows = std::max<uint64_t>(
        1, height > 0.0f ? static_cast<uint64_t>(std::floor(windowHeight / height)) : 1);
    // Integer division finds the start of the page: with 6 rows and selection 13 it is 6 * (13 /
    // 6) = 12, and the selected row within the page becomes 1.
    const uint64_t first = rows * (list.mSelection / rows);
    mCandidates.clear();
    // The strings one after the other from the record's offset, never past its end.
    const char* const record = reinterpret_cast<const char*>(&list);
    uint64_t at = list.mOffset;
    float widest = 0.0f;
    // The test of `at` ends the walk when the offset lies past the record or mCount promises more
    // strings than it holds.
    for (uint64_t index = 0; index < list.mCount && at < bytes; ++index) {
        const char* const text = record + at;
        // A last string without its NUL is cut at the record's end. The step of length + 1 then
        // puts `at` beyond `bytes`, which ends the loop.
        const size_t length = strnlen(text, static_cast<size_t>(bytes - at));
        at += length + 1;
        // Strings before the page must still be walked, since only their lengths tell where the
        // next one starts.
        if (index < first || index >= first + rows)
            continue;
        // Numbers count from 1 through the whole list, not the page: index 12 shows as "13: ".
        char number[32];
        std::snprintf(number, sizeof number, "%2ld: ", static_cast<long>(index + 1));
        const std::string row = std::string(number) + std::string(text, length);
        mCandidates.emplace_back(row.c_str());
        const GEFont* const font = mText->mFont;
        if (font != nullptr && font->mPlatformFont != nullptr)
            widest = std::max(widest,
                              static_cast<float>(PlatFontMeasure(font->mPlatformFont, row.c_str(),
                                                                 static_cast<int>(row.size()))));
    }
    // Saved before the edges change, because the redraw below is for the area the window leaves.
    const GERectangle old = mRectangle;
    // The 4 pixels are the 2 that DrawTextA leaves free at either side. A widest row of 97.3 gives
    // floor(101.3) = 101.
    float width = std::floor(widest + 4.0f);
    if (mWindowWidth > 0.0f)
        width = std::min(width, mWindowWidth);
    float left = x;
    // With a width of 101 and a game window 800 wide, an `x` of 750 is pulled back to 699. A width
    // of 0 means that no window has been placed, so no limit applies.
    if (mWindowWidth > 0.0f && left + width > mWindowWidth)
        left = mWindowWidth - width;
    mRectangle.left = left;
    mRectangle.right = left + width;
    mSelectedRow = list.mSelection >= first ? list.mSelection - first : 0;
    if (mManager != nullptr && mManager->GetTopForm() != nullptr) {
        mManager->AddDirtyRectangle(old, mManager->GetTopForm());
        mManager->GetTopForm()->RedrawIntersectControls(old);
    }
}

// Only requests the redraw; the candidates and the rectangle keep their values.
void UIIMECandidate::CloseCandidateWindow()
{
    if (mManager == nullptr || mManager->GetTopForm() == nullptr)
        return;
    mManager->AddDirtyRectangle(mRectangle, mManager->GetTopForm());
    mManager->GetTopForm()->RedrawIntersectControls(mRectangle);
}

// Has to run after the list is filled and before drawing, as the draw methods take rows, rectangle
// and selection from the copies.
void UIIMECandidate::CopyData()
{
    mCopyCandidates = mCandidates;
    mCopyText->mColor = mText->mColor;
    mCopyText->SetFont(mText->mFont);
    mCopyRectangle = mRectangle;
    mCopySelectedRow = mSelectedRow;
}

// The drawing order matters: the highlight lies over the background, and the bevel over both.
void UIIMECandidate::DrawPolygons()
{
    GERasterizer* const rasterizer = mManager != nullptr ? mManager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = mManager->GetScreen();
    const GERectangle& r = mCopyRectangle;
    mBackground.mBounds = r;
    mBackground.ComputeRotation();
    rasterizer->Draw(&mBackground, screen);
    const float height = LineHeight();
    const float top = r.top + height * static_cast<float>(mCopySelectedRow);
    // A selected row that starts at or below the bottom edge gets no highlight, and one that only
    // partly fits is cut at the edge.
    if (top < r.bottom) {
        mHighlight.mBounds = GERectangle::FromEdges(r.left + 2.0f, top, r.right - 2.0f,
                                                    std::min(top + height, r.bottom));
        mHighlight.ComputeRotation();
        rasterizer->Draw(&mHighlight, screen);
    }
    // The bevel: two lines on each edge, dark above and left, light below and right.
    for (float inset = 0.0f; inset < 2.0f; inset += 1.0f) {
        // The second pass lies one pixel further in: edges of 10 and 200 become 11 and 199.
        const float left = r.left + inset, right = r.right - inset;
        const float upper = r.top + inset, lower = r.bottom - inset;
        GELine lines[4] = {GELine(GE2DPoint(left, upper), GE2DPoint(right, upper),
                                  UIControl::sDarkBorder, UIControl::sDarkBorder, 1.0f),
                           GELine(GE2DPoint(left, upper), GE2DPoint(left, lower),
                                  UIControl::sDarkBorder, UIControl::sDarkBorder, 1.0f),
                           GELine(GE2DPoint(left, lower), GE2DPoint(right, lower),
                                  UIControl::sLightBorder, UIControl::sLightBorder, 1.0f),
                           GELine(GE2DPoint(right, upper), GE2DPoint(right, lower),
                                  UIControl::sLightBorder, UIControl::sLightBorder, 1.0f)};
        for (GELine& line : lines)
            rasterizer->Draw(&line, 1, screen);
    }
}

// Stops at the first row that fails and returns its result. Without a rasterizer there is nothing
// to draw, which counts as success.
ESResult UIIMECandidate::DrawTextA()
{
    GERasterizer* const rasterizer = mManager != nullptr ? mManager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return keseOK;
    GESurface* const target = rasterizer->GetRenderSurface(mManager->GetScreen());
    const GERectangle& r = mCopyRectangle;
    const float height = LineHeight();
    ESResult result = keseOK;
    for (size_t row = 0; row < mCopyCandidates.size() && result == keseOK; ++row) {
        const float top = r.top + 2.0f + static_cast<float>(row) * height;
        // One text object serves all rows, so its extent has to be computed again after each
        // change of text.
        mCopyText->mText = mCopyCandidates[row];
        mCopyText->ComputeTextExtent();
        mCopyText->mLocation = GE2DPoint(r.left + 2.0f, top);
        result = rasterizer->Draw(
            mCopyText,
            GERectangle::FromEdges(r.left + 2.0f, top, r.right - 2.0f, top + height + 2.0f),
            target);
    }
    return result;
}
