// The text-entry control. Single-line: one line that scrolls sideways to keep the caret in view,
// with a length limit, digits only or a password mask ("*" per character). Multi-line: a
// word-wrapping editor whose text is a sequence of paragraphs, each stored as display lines no
// wider than the text area, a paragraph ending in a line feed kept at the end of its last line; a
// vertical scroll bar scrolls the lines. Positions are (character, line) pairs counted in
// characters, never bytes. The keyboard, the typed characters, the mouse, the input-method
// composition and the clipboard edit the text on the user-interface thread; the copy step takes
// the visible rows, caret, selection and composition for drawing. A password box never puts its
// text on the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GEColor.h"
#include "GELine.h"
#include "GERectangle.h"
#include "GERhombus.h"
#include "TMPoll.h"
#include "UIControl.h"
#include "UString.h"
#include "UWideString.h"

class GEFont;
class GEText;
class UIScrollBar;

class UIEditBox : public UIControl
{
public:
    UIEditBox(unsigned long id, GEFont* font, unsigned long maxLength, bool digitsOnly,
              const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
              unsigned long borderThickness, bool multiLine, bool password);
    ~UIEditBox() override;

    // The text model.
    void SetText(const UWideString& text);
    void DeleteText();
    // Inserts at the caret (a selection is replaced); the caret stays.
    void AddChar(const std::string& text);
    void DeleteText(uint64_t startChar, uint64_t startLine, uint64_t endChar, uint64_t endLine);
    void DeleteLine(uint64_t line);
    void DeleteSelectedText();
    void BackSpaceChar();
    void DeleteChar();
    std::string GetText(uint64_t startLine, uint64_t endLine, uint64_t startChar,
                        uint64_t endChar) const;
    // The whole text, line feeds included.
    UWideString GetText() const;
    bool GetSelectedText(std::string& text) const;
    void SelectText();
    void SelectText(uint64_t caretChar, uint64_t anchorChar, uint64_t caretLine,
                    uint64_t anchorLine);
    void Copy();
    void Cut();
    void Paste();

    // The caret.
    void SetCaretLocation(uint64_t character, uint64_t line);
    void IncrementCaretPos(uint64_t count);
    void DecrementCaretPos();
    void ProcessHomeKey();
    void ProcessEndKey();
    void ProcessUpKey();
    void ProcessDownKey();
    void SetIndexFromUpDownOffset();
    virtual void ProcessEnterKey();
    virtual void ButtonDown() { SetDirty(true); }
    void ComputeCaretLocation(bool updateColumn);
    void ComputeDrawingIndex();
    void GetLocationFromIndex(uint64_t character, uint64_t line, GE2DPoint& point) const;
    void CalculateCaretFromMouseLocation(uint64_t& line, uint64_t& character,
                                         const GE2DPoint& point) const;

    // Layout.
    void ComputeTextRectangle();
    void Arrange();
    void ChangeWidth(unsigned long width);
    void CheckScrollBar();
    void SetSelectionColor(const GEColor& colour) { mSelectionColor = colour; }
    void SetTextColor(const GEColor& colour);

    // Input.
    bool ProcessInput(bool gate);
    bool ProcessShiftInput(bool gate);
    bool ProcessControlInput(bool gate);
    void SetupKeyboardForCapture();
    void RemoveIMECompositionString();

    void AddIMEResultString(const UWideString& text) override;
    ESResult ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                        unsigned long cursor) override;
    void ChangeFont(GEFont* font) override;
    ESResult CloseIMECompositionString() override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    bool GetIMEEnabled() const override { return mComposing; }
    uint64_t GetType() const override { return kUIKindEditBox; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseLButtonDoublePressed() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    ESResult OpenIMECompositionString() override;
    void ReleaseCapturedKeyboard() override;
    void SetLocation(const GE2DPoint& point) override;
    void SetRectangle(const GERectangle& rectangle) override;
    void TabbedTo() override;
    void TabbedFrom() override;
    void UpdateKeyboard() override;
    ESResult UpdateTranslatedKey(const char* text, short length) override;

    const std::vector<std::string>& GetLines() const { return mLines; }
    const std::vector<std::string>& GetCopyLines() const { return mCopyLines; }
    uint64_t GetCaretChar() const { return mCaretChar; }
    uint64_t GetCaretLine() const { return mCaretLine; }
    uint64_t GetAnchorChar() const { return mAnchorChar; }
    uint64_t GetAnchorLine() const { return mAnchorLine; }
    uint64_t GetDrawingIndex() const { return mDrawingIndex; }
    uint64_t GetLinesDisplayed() const { return mLinesDisplayed; }
    uint64_t GetTopLine() const;
    bool GetHasSelection() const { return mHasSelection; }
    bool GetCaretOn() const { return mCaretOn; }
    bool GetDrawCaret() const { return mDrawCaret; }
    bool GetDrawSelection() const { return mDrawSelection; }
    bool GetDrawComposition() const { return mDrawComposition; }
    bool GetComposing() const { return mComposing; }
    bool GetPassword() const { return mPassword; }
    // Masks the shown text: every character drawn as "*" (single-line boxes only).
    void SetPassword(bool on) { mPassword = on; }
    bool GetSingleLine() const { return mSingleLine; }
    bool GetScrollBarShown() const { return mScrollBarShown; }
    float GetCaretX() const { return mCaretX; }
    const GERectangle& GetTextRectangle() const { return mTextRectangle; }
    const GELine& GetCaret() const { return *mCaret; }
    UIScrollBar* GetScrollBar() const { return mScrollBar.get(); }
    GEText* GetTextRequest() const { return mText; }
    const GEColor& GetSelectionColor() const { return mSelectionColor; }
    // The copied selection and composition: (character, row) of start and end.
    void GetCopySelection(uint64_t& startChar, uint64_t& startRow, uint64_t& endChar,
                          uint64_t& endRow) const;
    void GetCopyComposition(uint64_t& startChar, uint64_t& startRow, uint64_t& endChar,
                            uint64_t& endRow) const;
    // The pixel width of a text in the box's font, each character measured alone (the wrap and
    // caret measure).
    float MeasureText(const std::string& text) const;

    // The clipboard: the platform's unless a test installs its own.
    static int (*sClipboardSetText)(const char* text);
    static char* (*sClipboardGetText)();

private:
    float LineHeight() const;
    float CharWidth(const char* character, size_t bytes) const;
    // The advances of the single-byte characters in the current font; null without a font.
    const float* AsciiAdvances() const;
    // The text of line `line` as drawn (masked in a password box) from character `from` to `to`.
    float MeasureLine(uint64_t line, uint64_t from, uint64_t to) const;
    uint64_t LineLength(uint64_t line) const;
    // The line's length less its line feed.
    uint64_t LineEnd(uint64_t line) const;
    bool HasLineFeed(uint64_t line) const;
    void InsertSingleLine(const std::string& text);
    void InsertMultiLine(const std::string& text);
    void Reflow(uint64_t line, uint64_t startChar);
    void ScrollCaretIntoView();
    void SetTopLine(uint64_t line);
    void EndSelection() { mHasSelection = false; }
    void UpdateSelectionFlag();
    void RemoveComposition();
    void MoveToCompositionStart();
    bool GateOpen();
    // Cut, Copy and Paste (acting when the gate is open): whether one of their chords is held.
    bool ProcessClipboardChords(bool gate);

    GERectangle mCopyTextRectangle;
    GERhombus mSelectionBackground;
    GERectangle mTextRectangle;
    GEColor mSelectionColor{1.0f, 1.0f, 1.0f};
    GEColor mCaretColor{1.0f, 1.0f, 1.0f};
    GEColor mCompositionColor{0.0f, 1.0f, 0.0f};
    GEColor mCopyCompositionColor{0.0f, 1.0f, 0.0f};
    std::unique_ptr<UIScrollBar> mScrollBar;
    std::unique_ptr<GELine> mCaret;
    GEText* mText = nullptr;
    GEText* mCopyText = nullptr;
    TMPoll mRepeatPoll{50, false, false};
    TMPoll mDelayPoll{500, false, false};
    TMPoll mBlinkPoll{500, false, false};
    TMPoll mDragScrollPoll{25, false, false};
    std::vector<std::string> mLines;
    std::vector<std::string> mCopyLines;
    // Line buffers of an emptied box, taken again as lines are added.
    std::vector<std::string> mSpareLines;
    std::string mCompositionAttributes;
    std::string mCopyCompositionAttributes;
    float mCaretX = 0.0f;
    float mSavedBgOpacity = 0.0f;
    uint64_t mAnchorLine = 0;
    uint64_t mCopySelStartLine = 0;
    uint64_t mCopySelEndLine = 0;
    uint64_t mMaxLength;
    uint64_t mCaretStep = 1;
    uint64_t mCaretLine = 0;
    uint64_t mLinesDisplayed = 0;
    uint64_t mCompositionLength = 0;
    uint64_t mCompositionChar = 0;
    uint64_t mCompositionLine = 0;
    uint64_t mCopyCompStartChar = 0;
    uint64_t mCopyCompStartLine = 0;
    uint64_t mCopyCompEndChar = 0;
    uint64_t mCopyCompEndLine = 0;
    uint64_t mCopySelEndChar = 0;
    uint64_t mCopySelStartChar = 0;
    uint64_t mAnchorChar = 0;
    uint64_t mCaretChar = 0;
    uint64_t mDrawingIndex = 0;
    bool mHasSelection = false;
    bool mKeyRepeating = false;
    bool mCaretOn = false;
    bool mMouseSelecting = false;
    bool mDrawCaret = false;
    bool mDrawSelection = false;
    bool mDigitsOnly;
    bool mSingleLine;
    bool mScrollBarCaptured = false;
    bool mScrollBarShown = false;
    bool mPassword;
    bool mComposing = false;
    bool mDrawComposition = false;
    bool mSavedAlwaysDirty = false;
    // The advances of the 128 single-byte characters in the current font.
    mutable std::vector<float> mAdvances;
    mutable const GEFont* mAdvanceFont = nullptr;
};
