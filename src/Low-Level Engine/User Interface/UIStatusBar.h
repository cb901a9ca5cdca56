// A horizontal progress bar filled in proportion to its value in its range (at least one pixel
// once above the minimum), with an optional centred caption.
#pragma once

#include <cstdint>

#include "GEColor.h"
#include "GERhombus.h"
#include "UIControl.h"
#include "UWideString.h"

class GEFont;
class GEText;

class UIStatusBar : public UIControl
{
public:
    UIStatusBar(unsigned long id, const GERectangle& rectangle, UIForm* form,
                unsigned long formIndex, unsigned long borderThickness);
    ~UIStatusBar() override;

    // A new range starts the bar again at its minimum.
    void SetRange(unsigned long minimum, unsigned long maximum);
    // Clamped into the range.
    void SetCurrentRangeValue(long value);
    // The first call makes the texts with `font`; later calls keep it.
    void SetText(const UWideString& text, GEFont* font);
    // The colour of the fill's four corners.
    void SetFillColor(const GEColor& colour);
    // The opacity of the fill's four corners.
    void SetFillOpacity(float opacity);
    // The caption's colour; nothing before the caption is made.
    void SetTextColor(const GEColor& colour);
    int64_t GetCurrentValue() const { return mCurrentValue; }
    const GERhombus& GetFill() const { return mFill; }
    const GERhombus& GetCopyFill() const { return mCopyFill; }
    bool GetShowText() const { return mShowText != 0; }
    const GEText* GetCopyText() const { return mCopyText; }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    GEColor mColor{1.0f, 1.0f, 1.0f};

private:
    void ComputeTextRectangle();
    void PlaceFill();

    GERectangle mTextRectangle;
    GERectangle mCopyTextRectangle;
    GERhombus mFill;
    GERhombus mCopyFill;
    GEText* mText = nullptr;
    GEText* mCopyText = nullptr;
    int64_t mCurrentValue = 0;
    int64_t mMinimum = 0;
    int64_t mMaximum = 0;
    uint8_t mShowText = 0;
};
