// The chart control: a title, two axis captions, value labels along the axes, a grid and a plot
// area laid out inside the control's rectangle, showing a graph of series of whole-number points.
// The copy lays out and copies; the drawing uses only the copies. Kinds format the axis values
// and draw the series.
#pragma once

#include <cstdint>

#include "GEColor.h"
#include "UGraph.h"
#include "UIControl.h"
#include "UWideString.h"

class GEFont;
class GEText;

class UIGraph : public UIControl
{
public:
    UIGraph(unsigned long id, const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
            unsigned long borderThickness);
    ~UIGraph() override;

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override { SetDirty(true); }
    void TabbedFrom() override;
    void UpdateKeyboard() override {}

    virtual void DrawXAxisText();
    virtual void DrawYAxisText();
    virtual void DrawGridText();
    virtual void DrawTitleText();
    virtual const UGraph& GetGraph() const { return mGraph; }
    virtual void FormatYValues(float value, UWideString& text) = 0;
    virtual void FormatXValues(float value, UWideString& text) = 0;
    virtual void SetFont(GEFont* font);
    virtual void SetGraph(const UGraph& graph) { mGraph = graph; }
    virtual void UpdateMouse(const GE2DPoint& point) { (void)point; }
    // The zoom moves by its step between 1 and 4; the point does not change what is shown.
    virtual void ZoomIn(const GE2DPoint& point);
    virtual void ZoomOut();

    void SetFontColor(const GEColor& colour);
    float GetZoom() const { return mZoom; }
    int64_t GetMinX() const { return mMinX; }
    int64_t GetMaxX() const { return mMaxX; }
    int64_t GetMinY() const { return mMinY; }
    int64_t GetMaxY() const { return mMaxY; }
    const GERectangle& GetPlotRectangle() const { return mPlotRectangle; }
    const GERectangle& GetTitleRectangle() const { return mTitleRectangle; }
    const GERectangle& GetXAxisRectangle() const { return mXAxisRectangle; }
    const GERectangle& GetYAxisRectangle() const { return mYAxisRectangle; }
    void SetShowGrid(bool show) { mShowGrid = show; }
    void SetShowGridText(bool show) { mShowGridText = show; }
    void SetShowTitle(bool show) { mShowTitle = show; }
    void SetShowXAxisText(bool show) { mShowXAxisText = show; }
    void SetShowYAxisText(bool show) { mShowYAxisText = show; }
    // Divisions of the copied plot at the copied zoom.
    uint64_t GetXDivisions() const;
    uint64_t GetYDivisions() const;

protected:
    void ComputeShownRange();
    // Draws a line from (x1, y1) to (x2, y2) in the colour.
    void DrawLine(float x1, float y1, float x2, float y2, const GEColor& colour, float opacity);
    void DrawValue(const UWideString& text, float x, float y, bool rightAligned);

    UGraph mGraph;
    UGraph mCopyGraph;
    GEText* mTitleText = nullptr;
    GEText* mCopyTitleText = nullptr;
    GEText* mXAxisText = nullptr;
    GEText* mCopyXAxisText = nullptr;
    GEText* mYAxisText = nullptr;
    GEText* mCopyYAxisText = nullptr;
    GEText* mValueText = nullptr;
    float mZoom = 1.0f;
    float mCopyZoom = 1.0f;
    uint64_t mXGridCount = 15;
    uint64_t mYGridCount = 10;
    int64_t mMinX = 0;
    int64_t mMaxX = 0;
    int64_t mMinY = 0;
    int64_t mMaxY = 0;
    GEColor mGridColor;
    GERectangle mPlotRectangle;
    GERectangle mCopyPlotRectangle;
    GERectangle mTitleRectangle;
    GERectangle mXAxisRectangle;
    GERectangle mYAxisRectangle;
    float mGridOpacity = 0.25f;
    float mCopyGridOpacity = 0.25f;
    float mZoomStep = 1.0f;
    bool mShowGrid = true;
    bool mCopyShowGrid = true;
    bool mShowGridText = true;
    bool mCopyShowGridText = true;
    bool mShowXAxisText = true;
    bool mCopyShowXAxisText = true;
    bool mShowYAxisText = true;
    bool mCopyShowYAxisText = true;
    bool mShowTitle = true;
    bool mCopyShowTitle = true;
};
