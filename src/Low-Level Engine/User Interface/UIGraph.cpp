/*
 * Lays out and draws a chart's frame: captions, value labels, border and grid. CopyData measures
 * the texts, derives the plot rectangle from what they leave free and copies the settings;
 * DrawPolygons and DrawTextA then work from that result. The shown range, caption rectangles, grid
 * colour and value text have no second copy and are shared by both steps. The text objects exist
 * only after SetFont, so without it no text is measured or drawn. Derived classes turn axis values
 * into label text.
 */
#include "UIGraph.h"

#include <algorithm>
#include <cmath>

#include "GEFont.h"
#include "GELine.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "UIForm.h"

namespace {

// A text that was not created counts as zero wide, and in Height as zero high, so it takes no
// room.
float Width(const GEText* text)
{
    return text != nullptr ? text->mExtent.right - text->mExtent.left : 0.0f;
}

float Height(const GEText* text)
{
    return text != nullptr ? text->mExtent.bottom - text->mExtent.top : 0.0f;
}

// A text's rectangle of its own size with its top-left corner at (x, y).
GERectangle Box(const GEText* text, float x, float y)
{
    return GERectangle::FromEdges(x, y, x + Width(text), y + Height(text));
}

// The extent must be recomputed after each change of text, because Width, Height and Box read only
// the stored extent.
void Measure(GEText* text, const UWideString& value)
{
    text->mText = value;
    text->ComputeTextExtent();
}

// Takes the pointer by reference so that the first call can create the text; later calls keep the
// object with its string and colour.
void SetTextFont(GEText*& text, GEFont* font)
{
    if (text == nullptr) {
        text = new GEText(0, font);
        return;
    }
    text->SetFont(font);
    text->ComputeTextExtent();
}

} // namespace

UIGraph::UIGraph(const unsigned long id, const GERectangle& rectangle, UIForm* const form,
                 const unsigned long formIndex, const unsigned long borderThickness)
    : UIControl(kUIKindGraph, id, rectangle, form, formIndex, borderThickness),
      mPlotRectangle(rectangle), mCopyPlotRectangle(rectangle)
{}

UIGraph::~UIGraph()
{
    // The graph owns all seven texts; deleting those still null does nothing.
    for (GEText* const text : {mTitleText, mCopyTitleText, mXAxisText, mCopyXAxisText, mYAxisText,
                               mCopyYAxisText, mValueText})
        delete text;
}

// Creates or updates all seven texts together. Other methods rely on this and test one text to
// know that the rest exist.
void UIGraph::SetFont(GEFont* const font)
{
    for (GEText** const text : {&mTitleText, &mCopyTitleText, &mXAxisText, &mCopyXAxisText,
                                &mYAxisText, &mCopyYAxisText, &mValueText})
        SetTextFont(*text, font);
    SetDirty(true);
}

void UIGraph::ChangeFont(GEFont* const font)
{
    // Only replaces a font already set; it never creates the texts.
    if (font != nullptr && mTitleText != nullptr)
        SetFont(font);
}

void UIGraph::SetFontColor(const GEColor& colour)
{
    // The caption copies are left out, as CopyData assigns the whole text objects to them, colour
    // included.
    for (GEText* const text : {mTitleText, mXAxisText, mYAxisText, mValueText})
        if (text != nullptr)
            text->mColor = colour;
    SetDirty(true);
}

void UIGraph::TabbedFrom()
{
    ReleaseCapturedMouse();
    ReleaseCapturedKeyboard();
    SetDirty(true);
}

// Divides the graph's limits by the zoom and rounds down: at zoom 3 a maximum of 100 becomes 33,
// and at zoom 4 a minimum of -10 becomes -3.
void UIGraph::ComputeShownRange()
{
    mMinX = static_cast<int64_t>(std::floor(static_cast<float>(mGraph.GetMinX()) / mZoom));
    mMaxX = static_cast<int64_t>(std::floor(static_cast<float>(mGraph.GetMaxX()) / mZoom));
    mMinY = static_cast<int64_t>(std::floor(static_cast<float>(mGraph.GetMinY()) / mZoom));
    mMaxY = static_cast<int64_t>(std::floor(static_cast<float>(mGraph.GetMaxY()) / mZoom));
}

void UIGraph::ZoomIn(const GE2DPoint& point)
{
    (void)point;
    mZoom = std::min(mZoom + mZoomStep, 4.0f);
    ComputeShownRange();
    SetDirty(true);
}

void UIGraph::ZoomOut()
{
    mZoom = std::max(mZoom - mZoomStep, 1.0f);
    ComputeShownRange();
    SetDirty(true);
}

// Rounds up, so a partly filled division still counts: 15 at zoom 2 gives 7.5 and thus 8. It uses
// the copied zoom, so a zoom change shows only after the next CopyData.
uint64_t UIGraph::GetXDivisions() const
{
    return static_cast<uint64_t>(std::ceil(static_cast<float>(mXGridCount) / mCopyZoom));
}

uint64_t UIGraph::GetYDivisions() const
{
    return static_cast<uint64_t>(std::ceil(static_cast<float>(mYGridCount) / mCopyZoom));
}

void UIGraph::CopyData()
{
    const GERectangle& c = mRectangle;
    const float cx = (c.right - c.left) * 0.5f + c.left;
    // The shown range first, so that the value labels are measured on what is shown.
    if (std::floor(mZoom) == 1.0f)
        ComputeShownRange();
    // A hidden caption keeps an empty rectangle, whose zero size gives its room to the plot below.
    mTitleRectangle = GERectangle();
    if (mShowTitle && mTitleText != nullptr) {
        Measure(mTitleText, mGraph.GetTitle());
        const float w = Width(mTitleText);
        mTitleRectangle = Box(mTitleText, cx - w * 0.5f, c.top + 5.0f);
    }
    // Room for the labels is judged by the formatted maximum of each axis only. One text object
    // serves both, so the height of the x label is read before the y label overwrites it.
    float hx = 0.0f, wy = 0.0f;
    if (mShowGridText && mValueText != nullptr) {
        UWideString text;
        FormatXValues(static_cast<float>(mMaxX), text);
        Measure(mValueText, text);
        hx = Height(mValueText);
        FormatYValues(static_cast<float>(mMaxY), text);
        Measure(mValueText, text);
        wy = Width(mValueText) + 10.0f;
    }
    mYAxisRectangle = GERectangle();
    if (mShowYAxisText && mYAxisText != nullptr) {
        Measure(mYAxisText, mGraph.GetYAxisText());
        mYAxisRectangle = Box(mYAxisText, c.left + 5.0f,
                              (c.bottom - c.top) * 0.5f + c.top - Height(mYAxisText) * 0.5f);
    }
    mXAxisRectangle = GERectangle();
    if (mShowXAxisText && mXAxisText != nullptr) {
        Measure(mXAxisText, mGraph.GetXAxisText());
        mXAxisRectangle =
            Box(mXAxisText, cx - Width(mXAxisText) * 0.5f, c.bottom - 5.0f - Height(mXAxisText));
    }
    // The grid has no colour setting here; it follows the title text, and so SetFontColor.
    if (mTitleText != nullptr)
        mGridColor = mTitleText->mColor;
    const float yCaption = mYAxisRectangle.right - mYAxisRectangle.left;
    const float xCaption = mXAxisRectangle.bottom - mXAxisRectangle.top;
    const float title = mTitleRectangle.bottom - mTitleRectangle.top;
    // In a control of (0, 0)-(400, 300) with wy 40, hx 12, a y caption 20 wide, an x caption 14
    // high and a title 15 high, the plot is (70, 25)-(350, 264).
    mPlotRectangle =
        GERectangle::FromEdges(c.left + wy + (yCaption + 10.0f), c.top + title + 10.0f,
                               c.right - (wy + 10.0f), c.bottom - (hx + xCaption + 10.0f));
    SetBgRectangle(mPlotRectangle);
    // The title stands for all the texts, since SetFont creates them together.
    if (mTitleText != nullptr) {
        *mCopyTitleText = *mTitleText;
        *mCopyXAxisText = *mXAxisText;
        *mCopyYAxisText = *mYAxisText;
    }
    mCopyGraph = mGraph;
    mCopyPlotRectangle = mPlotRectangle;
    mCopyZoom = mZoom;
    mCopyGridOpacity = mGridOpacity;
    mCopyShowGrid = mShowGrid;
    mCopyShowGridText = mShowGridText;
    mCopyShowXAxisText = mShowXAxisText;
    mCopyShowYAxisText = mShowYAxisText;
    mCopyShowTitle = mShowTitle;
    UIControl::CopyData();
}

void UIGraph::DrawLine(const float x1, const float y1, const float x2, const float y2,
                       const GEColor& colour, const float opacity)
{
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    GELine line(GE2DPoint(x1, y1), GE2DPoint(x2, y2), colour, colour, opacity);
    rasterizer->Draw(&line, 1, GetScreenIndex());
}

void UIGraph::DrawPolygons()
{
    UIControl::DrawPolygons();
    // The plot's border is one thinner than the control's, so a thickness of 1 gives the plot
    // none.
    if (mBorderThickness > 1)
        DrawBorder(mCopyPlotRectangle, static_cast<unsigned long>(mBorderThickness - 1));
    if (!mCopyShowGrid)
        return;
    const GERectangle& p = mCopyPlotRectangle;
    const uint64_t nx = GetXDivisions();
    const uint64_t ny = GetYDivisions();
    // With no divisions the spacing is zero instead of a division by zero, and the loop below
    // still draws the one line at the left edge.
    const float dx = nx != 0 ? (p.right - p.left) / static_cast<float>(nx) : 0.0f;
    const float dy = ny != 0 ? (p.bottom - p.top) / static_cast<float>(ny) : 0.0f;
    // Counting up to and including nx draws both outer edges: 15 divisions take 16 lines.
    for (uint64_t i = 0; i <= nx; ++i) {
        const float x = p.left + dx * static_cast<float>(i);
        DrawLine(x, p.top, x, p.bottom, mGridColor, mCopyGridOpacity);
    }
    for (uint64_t j = 0; j <= ny; ++j) {
        const float y = p.top + dy * static_cast<float>(j);
        DrawLine(p.left, y, p.right, y, mGridColor, mCopyGridOpacity);
    }
}

// Reuses the single value text for each label, overwriting its string and position. For
// right-aligned text x is the right end, which puts the y labels to the left of the plot.
void UIGraph::DrawValue(const UWideString& text, const float x, const float y,
                        const bool rightAligned)
{
    Measure(mValueText, text);
    const float left = rightAligned ? x - Width(mValueText) : x;
    mValueText->mLocation = GE2DPoint(left, y);
    if (mForm != nullptr)
        mForm->DrawClippedText(Box(mValueText, left, y), mValueText, this);
}

void UIGraph::DrawGridText()
{
    if (mValueText == nullptr)
        return;
    const GERectangle& p = mCopyPlotRectangle;
    const uint64_t nx = GetXDivisions();
    const uint64_t ny = GetYDivisions();
    const float dx = nx != 0 ? (p.right - p.left) / static_cast<float>(nx) : 0.0f;
    const float dy = ny != 0 ? (p.bottom - p.top) / static_cast<float>(ny) : 0.0f;
    // The value step uses the exact quotient, while the spacing uses the rounded-up number of
    // divisions. At zoom 2 a range of 150 gives 150 / 7.5 = 20 per label over 8 divisions.
    const float xStep =
        static_cast<float>(mMaxX - mMinX) / (static_cast<float>(mXGridCount) / mCopyZoom);
    const float yStep =
        static_cast<float>(mMaxY - mMinY) / (static_cast<float>(mYGridCount) / mCopyZoom);
    UWideString text;
    for (uint64_t i = 0; i <= nx; ++i) {
        // The cap matters when the division count was rounded up: in that case, from a minimum of
        // 0, label 8 would read 160 and is held at 150.
        const float value = std::min(static_cast<float>(mMinX) + static_cast<float>(i) * xStep,
                                     static_cast<float>(mMaxX));
        FormatXValues(value, text);
        DrawValue(text, p.left + dx * static_cast<float>(i), p.bottom, false);
    }
    // Labels run down from the maximum and stop before the bottom line: a range of 0 to 100 with
    // 10 divisions shows 100 to 10, leaving the corner to the x labels.
    for (uint64_t j = 0; j < ny; ++j) {
        FormatYValues(static_cast<float>(mMaxY) - static_cast<float>(j) * yStep, text);
        DrawValue(text, p.left, p.top + dy * static_cast<float>(j), true);
    }
}

// Like the other two caption methods, uses the form and the copied text unchecked, so it must be
// reached through DrawTextA, which tests both.
void UIGraph::DrawTitleText()
{
    mCopyTitleText->mLocation = GE2DPoint(mTitleRectangle.left, mTitleRectangle.top);
    mForm->DrawClippedText(mTitleRectangle, mCopyTitleText, this);
}

void UIGraph::DrawXAxisText()
{
    mCopyXAxisText->mLocation = GE2DPoint(mXAxisRectangle.left, mXAxisRectangle.top);
    mForm->DrawClippedText(mXAxisRectangle, mCopyXAxisText, this);
}

void UIGraph::DrawYAxisText()
{
    mCopyYAxisText->mLocation = GE2DPoint(mYAxisRectangle.left, mYAxisRectangle.top);
    mForm->DrawClippedText(mYAxisRectangle, mCopyYAxisText, this);
}

ESResult UIGraph::DrawTextA()
{
    UIControl::DrawTextA();
    // The copied title stands for all texts, so before SetFont only the base class draws.
    if (mForm == nullptr || mCopyTitleText == nullptr)
        return keseOK;
    if (mCopyShowTitle)
        DrawTitleText();
    if (mCopyShowXAxisText)
        DrawXAxisText();
    if (mCopyShowYAxisText)
        DrawYAxisText();
    if (mCopyShowGridText)
        DrawGridText();
    return keseOK;
}
