// The scrolling list: an ordered list of lines of one type with at most one selected line, a
// vertical scroll bar made while the lines do not fit, the mouse and the keys (held keys act at
// once, after 500 ms and then every 100 ms), and the selection triggers: 1003 selection changed,
// 1004 double click, 1007 press, 1008 release on the selected row, 1009 Enter.
//
// The copy step takes the visible lines only; the subclass of each instance draws the copied rows
// (GetCopyLineArray, GetDrawCount, GetCopyTextRectangle) in its DrawTextA.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GEColor.h"
#include "GELine.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GEVertexArray.h"
#include "TMPoll.h"
#include "UIControl.h"
#include "UIForm.h"
#include "UIScrollBar.h"
#include "UISlider.h"

// No line is selected.
constexpr ESResult kUINoSelection = 13;
// The tallest text area whose lines a list counts, in pixels.
constexpr float kUIListMaxHeight = 65536.0f;

template <typename T>
class UIListBox : public UIControl
{
public:
    UIListBox(unsigned long id, const std::vector<T>& lines, unsigned long lineHeight,
              bool autoSelect, const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
              unsigned long borderThickness)
        : UIControl(kUIKindListBox, id, rectangle, form, formIndex, borderThickness),
          mDataArray(lines), mLineHeight(lineHeight), mAutoSelect(autoSelect)
    {
        // Layout sets the text rectangle and the number of rows, on which the rest of the
        // constructor and CheckScrollBar depend.
        Layout();
        const float height = mRectangle.bottom - mRectangle.top;
        // Meets a rectangle whose bottom lies above its top: with a height of -3 Layout counts 0
        // rows, 0 is greater than -3, and the list gets one row.
        if (static_cast<float>(mNumberLinesDisplayed) > height)
            mNumberLinesDisplayed = 1;
        mCopyLineArray.resize(static_cast<size_t>(mNumberLinesDisplayed));
        CheckScrollBar();
    }
    ~UIListBox() override = default;

    virtual void AppendLine(const T& line)
    {
        mDataArray.push_back(line);
        SetDirty(true);
        CheckScrollBar();
    }
    virtual void AppendStringArray(const std::vector<T>& lines)
    {
        mDataArray.insert(mDataArray.end(), lines.begin(), lines.end());
        SetDirty(true);
        CheckScrollBar();
    }
    // Before `index` (at the end when it is the count), the selected line staying selected.
    void InsertLine(const T& line, uint64_t index)
    {
        // The index may equal the count but not exceed it, as the iterator must stay within the
        // vector.
        mDataArray.insert(mDataArray.begin() + static_cast<long>(index), line);
        Inserted(index);
    }
    // The index must be that of an existing line. The count does not change, so the scroll bar
    // needs no check.
    void ReplaceLine(const T& line, uint64_t index)
    {
        mDataArray[static_cast<size_t>(index)] = line;
        SetDirty(true);
    }
    // An index past the end is ignored. No trigger is fired, even when the selected line itself
    // goes.
    virtual void DeleteLine(uint64_t index)
    {
        if (index >= mDataArray.size())
            return;
        mDataArray.erase(mDataArray.begin() + static_cast<long>(index));
        SetDirty(true);
        if (mHasSelection && index < mCurrentSelection)
            --mCurrentSelection;
        else if (!mDataArray.empty() && mCurrentSelection == mDataArray.size())
            --mCurrentSelection;
        CheckScrollBar();
    }
    virtual void DeleteAllEntries()
    {
        mDataArray.clear();
        mCurrentSelection = 0;
        ClearSelection();
        SetDirty(true);
        CheckScrollBar();
    }
    // Clamped to the last line; 1003 when the selection moves (or there was none) and `fire`.
    virtual void ChangeSelectionIndex(uint64_t index, bool fire, bool scrollIntoView)
    {
        if (!mDataArray.empty())
            index = std::min<uint64_t>(index, mDataArray.size() - 1);
        if (!mHasSelection || index != mCurrentSelection) {
            mCurrentSelection = index;
            SetDirty(true);
            if (fire)
                FireTriggerEvent(kUITriggerSelectionChanged);
            mHasSelection = true;
        }
        // The range is brought up to date first, since BringIntoView moves the slider within it.
        // Without a bar the top line is fixed at 0 and there is nothing to move.
        if (scrollIntoView && mScrollBar != nullptr) {
            CheckScrollBar();
            BringIntoView();
        }
    }
    virtual void ClearSelection() { mHasSelection = false; }
    virtual uint64_t GetNumLines() const { return mDataArray.size(); }
    uint64_t GetLineCount() const { return mDataArray.size(); }
    // The index is written in either case, so it means something only when the result is keseOK.
    // An empty list reports no selection whatever mHasSelection says.
    ESResult GetCurrentSelection(uint64_t& index) const
    {
        index = mCurrentSelection;
        return !mDataArray.empty() && mHasSelection ? keseOK : kUINoSelection;
    }
    bool GetHasSelection() const { return mHasSelection; }
    uint64_t GetLineHeight() const { return mLineHeight; }
    const T& GetData(uint64_t index) const { return mDataArray[static_cast<size_t>(index)]; }
    const std::vector<T>& GetDataArray() const { return mDataArray; }

    void SetAutoSelect(bool autoSelect) { mAutoSelect = autoSelect; }
    void SetFocusedRectColor(const GEColor& colour) { mFocusedRectColor = colour; }
    // The colour is kept as well as passed on, because CheckScrollBar gives it to a bar made
    // later. The opacity below works the same way.
    void SetScrollBarBgColor(const GEColor& colour)
    {
        mScrollBarBgColor = colour;
        if (mScrollBar != nullptr)
            mScrollBar->SetBgColor(colour);
    }
    void SetScrollBarBgOpacity(float opacity)
    {
        mScrollBarBgOpacity = opacity;
        if (mScrollBar != nullptr)
            mScrollBar->SetBgOpacity(opacity);
    }
    // The top line, through the scroll bar when there is one.
    void SetStartingDisplayLine(uint64_t line) { SetTopLine(line); }
    void SetScrollBarCurrentRange(uint64_t line) { SetTopLine(line); }
    uint64_t GetDisplayLine() const
    {
        return mScrollBar != nullptr ? mScrollBar->GetSlider()->GetCurrentValue() : 0;
    }
    uint64_t GetNumberLinesDisplayed() const { return mNumberLinesDisplayed; }
    bool ScrollBarExists() const { return mScrollBar != nullptr; }
    UIScrollBar* GetScrollBar() const { return mScrollBar.get(); }
    bool GetScrollBarCaptured() const { return mScrollBarCaptured; }
    bool GetScrollBarUnneeded() const { return mScrollBarUnneeded; }
    GERhombus& GetSelectedBackground() { return mSelectedBackground; }
    const GERectangle& GetTextRectangle() const { return mTextRectangle; }
    // Edges are inclusive pixels: a width of 100 at left 10 puts the right edge at 109.
    void ChangeWidth(unsigned long width)
    {
        GERectangle r = mRectangle;
        r.right = r.left + static_cast<float>(width) - 1.0f;
        SetRectangle(r);
    }

    void CheckScrollBar()
    {
        const uint64_t n = mDataArray.size();
        const uint64_t d = mNumberLinesDisplayed;
        const float w = static_cast<float>(UIScrollBar::GetWidth(mForm));
        // A bar marked as unneeded but not yet deleted counts as absent here, so lines added
        // before the next copy bring the same bar back into use.
        if (mScrollBar == nullptr || mScrollBarUnneeded) {
            if (n <= d)
                return;
            if (mScrollBar == nullptr) {
                mScrollBar.reset(
                    new UIScrollBar(static_cast<unsigned long>(mID),
                                    GE2DPoint(mRectangle.right - w + 1.0f, mTextRectangle.top),
                                    mTextRectangle.bottom - mTextRectangle.top + 1.0f, 1, mForm,
                                    static_cast<unsigned long>(mFormIndex),
                                    static_cast<unsigned long>(mBorderThickness)));
                mScrollBar->GetSlider()->SetPageSize(PageSize());
                mScrollBar->SetBgColor(mScrollBarBgColor);
                mScrollBar->SetBgOpacity(mScrollBarBgOpacity);
            }
            // The text gives up the bar's width, so rows and bar do not overlap: with right 199
            // and a bar of 16 the text ends at 183 and the bar covers 184 to 199.
            mTextRectangle.right = mRectangle.right - w;
            mScrollBar->GetSlider()->SetRange(0, static_cast<unsigned long>(n - d));
            SetBgRectangle(mTextRectangle);
            mScrollBarUnneeded = false;
        } else if (n > d) {
            mScrollBar->GetSlider()->SetRange(0, static_cast<unsigned long>(n - d));
        } else {
            // The bar is only marked here and the text area widened at once; CopyData deletes it.
            // Until then its slider still answers GetDisplayLine.
            mScrollBarUnneeded = true;
            SetDirty(true);
            mTextRectangle.right = mRectangle.right - GetLayoutBorder();
            SetBgRectangle(mTextRectangle);
        }
    }

    void CopyData() override
    {
        UIControl::CopyData();
        mDrawFocusedRect = false;
        mDrawSelection = false;
        mCopyTextRectangle = mTextRectangle;
        if (mScrollBarUnneeded) {
            mScrollBar.reset();
            mScrollBarUnneeded = false;
        }
        uint64_t first = 0;
        if (mScrollBar != nullptr) {
            first = GetDisplayLine();
            mRowCount = std::min<uint64_t>(mNumberLinesDisplayed,
                                           mDataArray.size() -
                                               std::min<uint64_t>(first, mDataArray.size()));
            mScrollBar->CopyData();
            mDrawScrollBar = true;
        } else {
            mRowCount = mDataArray.size();
            mDrawScrollBar = false;
        }
        // The array grows but never shrinks, so entries past mRowCount can be left from earlier
        // copies. Drawing code has to stop at GetDrawCount, not at the size of the array.
        if (mCopyLineArray.size() < std::max<uint64_t>(mNumberLinesDisplayed, mRowCount))
            mCopyLineArray.resize(
                static_cast<size_t>(std::max<uint64_t>(mNumberLinesDisplayed, mRowCount)));
        for (uint64_t row = 0; row < mRowCount; ++row)
            mCopyLineArray[static_cast<size_t>(row)] = mDataArray[static_cast<size_t>(first + row)];
        if (!mDataArray.empty() && mHasSelection && mCurrentSelection >= first &&
            mCurrentSelection < first + mRowCount) {
            mDrawSelection = true;
            const float top = mCopyTextRectangle.top +
                              static_cast<float>(mLineHeight * (mCurrentSelection - first));
            mSelectedBackground.mBounds =
                GERectangle::FromEdges(mCopyTextRectangle.left, top, mCopyTextRectangle.right,
                                       top + static_cast<float>(mLineHeight) - 1.0f);
            mSelectedBackground.ComputeRotation();
            CopyQuad(mSelectedBackground, mCopySelectedBackground);
            // The focus frame follows the highlight, so a focused list whose selected line is
            // scrolled out of view shows no frame.
            if (mForm != nullptr && mForm->GetTabbingOn() && mForm->GetTabIndex() == mFormIndex) {
                mDrawFocusedRect = true;
                mCopyFocusedRectColor = mFocusedRectColor;
            }
        }
    }
    // Works from the flags and the quad of the last copy. A bar made since then stays undrawn,
    // because mDrawScrollBar is still false and the bar has had no copy step. The frame is drawn
    // after the highlight so that it lies on top.
    void DrawPolygons() override
    {
        UIControl::DrawPolygons();
        if (mDrawScrollBar && mScrollBar != nullptr)
            mScrollBar->DrawPolygons();
        GERasterizer* const rasterizer = GetRasterizer();
        if (!mDrawSelection || rasterizer == nullptr)
            return;
        const unsigned long screen = GetScreenIndex();
        rasterizer->Draw(&mCopySelectedBackground, screen);
        if (!mDrawFocusedRect)
            return;
        const GERectangle& b = mCopySelectedBackground.mBounds;
        const GE2DPoint corners[4] = {GE2DPoint(b.left, b.top), GE2DPoint(b.right, b.top),
                                      GE2DPoint(b.right, b.bottom), GE2DPoint(b.left, b.bottom)};
        // Top, left, bottom and right edges.
        const int edges[4][2] = {{0, 1}, {0, 3}, {3, 2}, {1, 2}};
        for (const auto& edge : edges) {
            GELine line(corners[edge[0]], corners[edge[1]], mCopyFocusedRectColor,
                        mCopyFocusedRectColor, 1.0f);
            rasterizer->Draw(&line, 1, screen);
        }
    }
    ESResult DrawTextA() override
    {
        DrawScrollBarText();
        return UIControl::DrawTextA();
    }
    // Kept apart from DrawTextA so that a subclass drawing its own rows there can still have the
    // bar's text drawn.
    void DrawScrollBarText()
    {
        if (mDrawScrollBar && mScrollBar != nullptr)
            mScrollBar->DrawTextA();
    }
    const std::vector<T>& GetCopyLineArray() const { return mCopyLineArray; }
    const GERectangle& GetCopyTextRectangle() const { return mCopyTextRectangle; }
    uint64_t GetDrawCount() const { return mRowCount; }
    bool GetDrawSelection() const { return mDrawSelection; }
    bool GetDrawFocusedRect() const { return mDrawFocusedRect; }

    void MouseLButtonDown() override
    {
        // Focus moves here before the press is handled, so the tab stop is already this list when
        // the press trigger is raised.
        if (mForm != nullptr && mForm->GetTabIndex() != mFormIndex && GetTabable())
            mForm->SetTabStop(static_cast<unsigned long>(mFormIndex));
        const GE2DPoint& pointer = GetMouseLocation();
        if (mScrollBar != nullptr && mScrollBar->GetRectangle().Contains(pointer)) {
            mScrollBar->MouseLButtonDown();
            CaptureMouse();
            // Sends later moves and the release to the bar, even when the pointer has left it. A
            // press on the border, outside both areas, captures nothing.
            mScrollBarCaptured = true;
        } else if (mTextRectangle.Contains(pointer)) {
            ButtonDown();
            CaptureMouse();
        }
    }
    void MouseLButtonUp() override
    {
        if (mScrollBarCaptured) {
            mScrollBar->MouseLButtonUp();
        } else {
            const GE2DPoint& pointer = GetMouseLocation();
            const float top = mTextRectangle.top + static_cast<float>(mLineHeight) *
                                                       (static_cast<float>(mCurrentSelection) -
                                                        static_cast<float>(GetDisplayLine()));
            const GERectangle row =
                GERectangle::FromEdges(mTextRectangle.left, top, mTextRectangle.right,
                                       top + static_cast<float>(mLineHeight));
            if (mTextRectangle.Contains(pointer) && row.Contains(pointer))
                ButtonUp();
        }
        // The press ends here wherever the button is released, so the next one starts with a clear
        // state.
        ReleaseCapturedMouse();
        mButtonIsDown = false;
        mScrollBarCaptured = false;
    }
    void MouseLButtonDoublePressed() override
    {
        const GE2DPoint& pointer = GetMouseLocation();
        if (!mTextRectangle.Contains(pointer)) {
            UIControl::MouseLButtonDoublePressed();
            return;
        }
        const uint64_t row = RowAt(pointer);
        if (row < mDataArray.size())
            ChangeSelectionIndex(row, true, false);
        // Raised after the selection has changed, and also when the pointer is below the last line
        // and no line was chosen.
        FireTriggerEvent(kUITriggerDoubleClicked);
    }
    void MouseMove(const GE2DPoint& point) override
    {
        if (mScrollBarCaptured) {
            mScrollBar->MouseMove(point);
            return;
        }
        if (!mAutoSelect || !mTextRectangle.Contains(point))
            return;
        // Pixels left over below the last full row count as that row. In an area 165 high with
        // lines of 16, ten rows fit; a pointer 162 below the top falls in row 10 and is held to
        // row 9.
        const uint64_t row =
            std::min<uint64_t>(RowAt(point), GetDisplayLine() + mNumberLinesDisplayed - 1);
        if (row < mDataArray.size())
            ChangeSelectionIndex(row, true, false);
    }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    ESResult MouseWheelTurned(long amount) override
    {
        if (mScrollBar == nullptr)
            return kUINotHandled;
        mScrollBar->IncrementBy(amount);
        return keseOK;
    }
    // The base moves mRectangle first, since Layout derives everything from it. The page size,
    // background and scroll bar follow because they use what Layout has worked out.
    void SetLocation(const GE2DPoint& point) override
    {
        UIControl::SetLocation(point);
        Layout();
        if (mScrollBar != nullptr)
            mScrollBar->GetSlider()->SetPageSize(PageSize());
        SetBgRectangle(mTextRectangle);
        CheckScrollBar();
    }
    void TabbedTo() override { SetDirty(true); }
    // Drops the captures and both press flags, so a drag begun in this list does not go on after
    // the focus has left.
    void TabbedFrom() override
    {
        ReleaseCapturedMouse();
        ReleaseCapturedKeyboard();
        mButtonIsDown = false;
        mScrollBarCaptured = false;
        SetDirty(true);
    }
    // The first pass with an arrow key down starts the delay poll and acts. When that poll elapses
    // it is replaced by a fresh one, the repeat poll starts, and from then on the repeat poll sets
    // the pace. With both arrows down, Down wins.
    void UpdateKeyboard() override
    {
        const bool down = DownKeyPressed();
        const bool up = UpKeyPressed();
        if (down || up) {
            bool act = false;
            if (mDelayPoll->IsRunning()) {
                if (mDelayPoll->Poll() != 0) {
                    mDelayPoll.reset(new TMPoll(500, false, false));
                    mRepeatPoll->Start();
                    act = true;
                }
            } else if (mRepeatPoll->IsRunning()) {
                act = mRepeatPoll->Poll() != 0;
            } else {
                mDelayPoll->Start();
                act = true;
            }
            if (act && down)
                ProcessDown();
            else if (act)
                ProcessUp();
        }
        if (HomeKeyPressed())
            ProcessHome();
        if (EndKeyPressed())
            ProcessEnd();
        if (EnterKeyPressed()) {
            FireTriggerEvent(kUITriggerEnter);
        } else if (!down && !up && !HomeKeyPressed() && !EndKeyPressed()) {
            // With no key of the list down both polls start afresh, so the next press acts at once
            // instead of continuing an old repeat.
            mDelayPoll.reset(new TMPoll(500, false, false));
            mRepeatPoll.reset(new TMPoll(100, false, false));
        }
    }

    // One press is handled once until the release clears mButtonIsDown. A list with auto select
    // ignores presses, as its selection follows the pointer in MouseMove.
    virtual void ButtonDown()
    {
        if (mButtonIsDown || mAutoSelect)
            return;
        const uint64_t row = RowAt(GetMouseLocation());
        if (row < mDataArray.size())
            ChangeSelectionIndex(row, true, false);
        FireTriggerEvent(kUITriggerPressed);
        mButtonIsDown = true;
    }
    virtual void ButtonUp() { FireTriggerEvent(kUITriggerClicked); }
    virtual void ProcessDown()
    {
        // Adding 1 to the selection, rather than taking 1 from the size, keeps an empty list from
        // wrapping to a huge bound.
        if (mCurrentSelection + 1 >= mDataArray.size())
            return;
        ChangeSelectionIndex(mCurrentSelection + 1, true, false);
        BringIntoView();
        SetDirty(true);
    }
    virtual void ProcessUp()
    {
        if (mCurrentSelection == 0)
            return;
        // The selection is above 0 here, so the subtraction cannot wrap. Scrolling is left to
        // BringIntoView on the next line.
        ChangeSelectionIndex(mCurrentSelection - 1, true, false);
        BringIntoView();
        SetDirty(true);
    }
    virtual void ProcessHome()
    {
        if (mCurrentSelection == 0)
            return;
        SetTopLine(0);
        ChangeSelectionIndex(0, true, false);
        SetDirty(true);
    }
    virtual void ProcessEnd()
    {
        // Also stops an empty list, where size - 1 would wrap. The slider's maximum is the top
        // line of the last full page.
        if (mCurrentSelection >= mDataArray.size())
            return;
        if (mScrollBar != nullptr)
            SetTopLine(static_cast<uint64_t>(mScrollBar->GetSlider()->GetMaximum()));
        ChangeSelectionIndex(mDataArray.size() - 1, true, false);
        SetDirty(true);
    }

protected:
    // After a line went in at `index`: the same line stays selected.
    void Inserted(uint64_t index)
    {
        SetDirty(true);
        // A line put in at or before the selection pushes it down: selection 3 becomes 4 after an
        // insertion at 3. The first line of an empty list is the exception, since index 1 would
        // not exist.
        if (mCurrentSelection >= index && mDataArray.size() > 1)
            ++mCurrentSelection;
        CheckScrollBar();
    }
    void Layout()
    {
        const float b = GetLayoutBorder();
        mTextRectangle = GERectangle::FromEdges(mRectangle.left + b, mRectangle.top + b,
                                                mRectangle.right - b, mRectangle.bottom - b);
        // A bar in use takes its width from the right border onwards and is moved along with the
        // text; one marked as unneeded leaves the full width to the text.
        if (mScrollBar != nullptr && !mScrollBarUnneeded) {
            const float w = static_cast<float>(UIScrollBar::GetWidth(mForm));
            mTextRectangle.right = mRectangle.right - w;
            mScrollBar->SetRectangle(GERectangle::FromEdges(mRectangle.right - w + 1.0f,
                                                            mTextRectangle.top, mRectangle.right,
                                                            mTextRectangle.bottom));
        }
        // A height that is not a number, or beyond any screen, shows no lines or a bounded count.
        const float height = std::floor(mRectangle.bottom - mRectangle.top - 2.0f * b);
        // Whole rows only: top 0, bottom 99 and a border of 2 leave 95, and with a line height of
        // 16 that is 5 rows. The negated comparison also catches a NaN, and the limit is applied
        // before the cast because an oversized float has no defined integer value.
        mNumberLinesDisplayed =
            mLineHeight == 0 || !(height >= 0.0f)
                ? 0
                : static_cast<uint64_t>(std::min(height, kUIListMaxHeight)) / mLineHeight;
    }
    // One row less than is shown, so that a move by a page keeps one old row in sight: 10 rows
    // give 9, while 1 and 0 stay as they are.
    int64_t PageSize() const
    {
        return static_cast<int64_t>(mNumberLinesDisplayed > 1 ? mNumberLinesDisplayed - 1
                                                              : mNumberLinesDisplayed);
    }
    uint64_t RowAt(const GE2DPoint& point) const
    {
        const float row = std::floor(static_cast<float>(GetDisplayLine()) +
                                     (point.y - mTextRectangle.top) /
                                         static_cast<float>(std::max<uint64_t>(mLineHeight, 1)));
        return row < 0.0f ? ~uint64_t(0) : static_cast<uint64_t>(row);
    }
    void SetTopLine(uint64_t line)
    {
        if (mScrollBar != nullptr)
            mScrollBar->GetSlider()->SetCurrentRangeValue(static_cast<long>(line));
    }
    void BringIntoView()
    {
        const uint64_t top = GetDisplayLine();
        if (mCurrentSelection < top)
            SetTopLine(mCurrentSelection);
        else if (mCurrentSelection >= top + mNumberLinesDisplayed)
            SetTopLine(mCurrentSelection + 1 - mNumberLinesDisplayed);
    }
    // Carries over the bounds, the rotation and the colour and opacity of the four corners. Any
    // other property set on the live highlight does not reach the drawn one.
    static void CopyQuad(const GERhombus& from, GERhombus& to)
    {
        to.mBounds = from.mBounds;
        to.mRotation = from.mRotation;
        to.ComputeRotation();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            GEColor colour;
            from.GetVertices()->GetColor(colour, corner);
            to.GetVertices()->SetColor(colour, corner);
            to.GetVertices()->SetOpacity(from.GetVertices()->GetOpacity(corner), corner);
        }
    }

    std::vector<T> mDataArray;
    std::vector<T> mCopyLineArray;
    GERectangle mTextRectangle;
    GERectangle mCopyTextRectangle;
    GEColor mScrollBarBgColor;
    GEColor mFocusedRectColor{1.0f, 1.0f, 0.0f};
    GEColor mCopyFocusedRectColor{1.0f, 1.0f, 0.0f};
    GERhombus mSelectedBackground;
    GERhombus mCopySelectedBackground;
    std::unique_ptr<UIScrollBar> mScrollBar;
    std::unique_ptr<TMPoll> mRepeatPoll{new TMPoll(100, false, false)};
    std::unique_ptr<TMPoll> mDelayPoll{new TMPoll(500, false, false)};
    float mScrollBarBgOpacity = 0.0f;
    uint64_t mNumberLinesDisplayed = 0;
    // Counts as a selection only while mHasSelection is true and the list has lines;
    // ClearSelection leaves the number as it was.
    uint64_t mCurrentSelection = 0;
    // The rows the last copy filled.
    uint64_t mRowCount = 0;
    uint64_t mLineHeight;
    bool mAutoSelect;
    bool mButtonIsDown = false;
    bool mScrollBarCaptured = false;
    bool mDrawFocusedRect = false;
    bool mDrawSelection = false;
    bool mDrawScrollBar = false;
    // Set by CheckScrollBar when the lines fit again, and cleared either by CopyData, which
    // deletes the bar, or by a list that outgrows its rows first.
    bool mScrollBarUnneeded = false;
    bool mHasSelection = true;
};
