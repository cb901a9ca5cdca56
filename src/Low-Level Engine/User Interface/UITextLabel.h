// A text label: one line, or a text split into lines at word ends to the label's width, with a
// vertical scroll bar while the lines do not all fit, left, centred or right aligned, and
// optionally its rectangle shrunk to its text. Check boxes, radio buttons and combo boxes show
// their texts with one.
//
// Two steps split the drawing: on the user-interface thread SetText keeps the lines; at the start
// of each frame CopyData takes the lines in view, and DrawTextA draws only those copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GEColor.h"
#include "UIControl.h"
#include "UWideString.h"

class GEFont;
class GEText;
class UIScrollBar;

// The alignments of a label's text.
constexpr uint64_t kUITextLeft = 0;
constexpr uint64_t kUITextCentred = 1;
constexpr uint64_t kUITextRight = 2;

class UITextLabel : public UIControl
{
public:
    UITextLabel(const UWideString& text, GEFont* font, unsigned long id,
                const GERectangle& rectangle, UIForm* form, unsigned long multiLine,
                unsigned long formIndex, unsigned long borderThickness);
    // A single-line label with no text and no font.
    UITextLabel(unsigned long id, const GERectangle& rectangle, UIForm* form,
                unsigned long formIndex, unsigned long borderThickness);
    ~UITextLabel() override;

    // Replaces the lines (`replace`) or appends to them: a multi-line label splits the text at
    // word ends to its text width, a single-line label keeps it whole.
    virtual void SetText(const UWideString& text, bool replace);
    virtual void AppendText(const UWideString& text) { SetText(text, false); }
    // Re-splits the whole text for the current rectangle.
    virtual void RecomputeDisplayRange();
    // Makes, re-ranges or marks unneeded the scroll bar for the lines and the lines in view; then
    // fits the rectangle. Calls through sCheckScrollBar.
    virtual void CheckScrollBar();
    // Fits the control's rectangle to the text when asked to; calls through
    // sComputeTextLabelRect.
    void ComputeTextLabelRect();
    // The bodies the two overridable calls start at.
    static void CheckScrollBarBody(UITextLabel* label);
    static void ComputeTextLabelRectBody(UITextLabel* label);
    // The overridable slots: a mod's native module may replace the bodies (the game enters them
    // into its table of overridable functions).
    static inline void (*sCheckScrollBar)(UITextLabel*) = &CheckScrollBarBody;
    static inline void (*sComputeTextLabelRect)(UITextLabel*) = &ComputeTextLabelRectBody;

    void DeleteLine(unsigned long index);
    void DeleteArray();
    void SetFitRectToText(bool fit);
    bool GetFitRectToText() const { return mFitRectToText != 0; }
    void SetTextAlignment(uint64_t alignment) { mTextAlignment = alignment; }
    uint64_t GetTextAlignment() const { return mTextAlignment; }
    const GEColor& GetScrollBarBgColor() const { return mScrollBarBgColor; }
    void SetScrollBarBackground(const GEColor& colour, float opacity)
    {
        mScrollBarBgColor = colour;
        mScrollBarBgOpacity = opacity;
    }

    // The text the label shows: its lines joined, each line break given back.
    UWideString GetText() const;
    const std::vector<UWideString>& GetLines() const { return mDataArray; }
    bool GetLineBreak(unsigned long line) const
    {
        return line < mLineBreaks.size() && mLineBreaks[line];
    }
    // The colour the text is drawn in (the help popup's shadow takes it too).
    const GEColor& GetTextColor() const;
    void SetTextColor(const GEColor& colour);
    GEFont* GetFont() const;
    UIScrollBar* GetScrollBar() const { return mScrollBar; }
    bool GetScrollBarUnneeded() const { return mScrollBarUnneeded != 0; }
    bool GetDrawScrollBar() const { return mDrawScrollBar != 0; }
    uint64_t GetNumberLinesDisplayed() const { return mNumberLinesDisplayed; }
    const GERectangle& GetTextRectangle() const { return mTextRectangle; }
    const GERectangle& GetDesignRectangle() const { return mDesignRectangle; }
    const GERectangle& GetScrollBarRectangle() const { return mScrollBarRectangle; }
    // The lines of the last copy, and the copied single-line text.
    std::vector<UWideString> GetCopiedLines() const;
    const GEText* GetCopyText() const { return mCopyText; }
    bool GetMultiLine() const { return mMultiLine != 0; }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    ESResult MouseWheelTurned(long amount) override;
    void SetLocation(const GE2DPoint& point) override;
    void SetRectangle(const GERectangle& rectangle) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

protected:
    // The width in pixels of `bytes` bytes of text in the label's font (0 without a face).
    long Measure(const char* text, long bytes) const;
    long GetLineHeight() const;
    // Splits `text` into lines appended to the label's.
    void SplitLines(const UWideString& text, std::vector<UWideString>& lines, std::size_t first);
    // The advances of the characters below 128 in the label's font, kept while the font stays;
    // null without a face.
    const int* GetAdvances() const;
    void ComputeRectangles();
    void ComputeLinesDisplayed();
    float GetBorder() const { return GetLayoutBorder(); }

    std::vector<UWideString> mDataArray;
    std::vector<UWideString> mCopyLineArray;
    GERectangle mDesignRectangle;
    GERectangle mScrollBarRectangle;
    GERectangle mTextRectangle;
    GERectangle mCopyTextRectangle;
    GEColor mScrollBarBgColor;
    float mScrollBarBgOpacity = 0.0f;
    GEText* mCopyText;
    GEText* mText;
    UIScrollBar* mScrollBar = nullptr;
    uint64_t mNumberLinesDisplayed = 1;
    int64_t mLastDisplayLine = -1;
    uint64_t mMultiLine;
    uint64_t mTextAlignment = kUITextLeft;
    uint8_t mFitRectToText = 0;
    uint8_t mScrollBarUnneeded = 0;
    uint8_t mDrawScrollBar = 0;
    uint8_t mRecomputeRange = 0;
    std::vector<bool> mLineBreaks;
    mutable std::array<int, 128> mAdvances{};
    mutable const GEFont* mAdvanceFont = nullptr;
    static const std::array<bool, 128> sBreaks;
};
