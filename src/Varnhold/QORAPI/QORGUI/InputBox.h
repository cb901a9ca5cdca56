// The toolkit's single-line text editor: a text with a caret and a selection, edited from the
// keyboard and the mouse, exchanged with the clipboard, optionally masked by a password
// character, limited in length and filtered on insertion, with a history recalled by Up and Down.
// The text scrolls horizontally so the caret stays visible. It fires InputEnter (20) when Enter is
// pressed in a non-empty box and InputTextChanged (21) when an edit replaces the text; both are
// queued with the window manager.
#pragma once

#include "Background.h"
#include "Component.h"
#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "QORRectangle.h"

#include <cstdint>
#include <deque>

namespace QORAPI {

class InputBox : public Component
{
public:
    // Returns false to reject the text about to be inserted; it may change the text.
    using InputFilter = bool (*)(InputBox* box, GUIString& text);

    InputBox();
    ~InputBox() override;

    void Virtual08() override;
    void GetDesiredSize(int& width, int& height) override;
    void Paint(Graphics& g) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    bool TimerEvent(int elapsed) override;
    void GotFocus() override;
    void LostFocus() override;
    bool KeyChar(int ch) override;
    bool KeyDown(int key) override;

    // The real text (never the mask).
    const GUIString& GetText() const { return mPasswordChar != 0 ? mPasswordText : mText; }
    // The layout key "TEXT"; the caret goes to the start.
    void SetText(const GUIString& text, bool fireEvent);
    void Clear(bool fireEvent);
    void SetTextPrv(const GUIString& text, bool fireEvent);
    // Replaces the selection as typing does (cut at a control character, filtered, limited).
    void SetSelText(const GUIString& text, bool fireEvent);
    // Negative start: the length (and then a negative end: start); negative end: the length.
    void SelectRange(int start, int end);
    // The layout key "PASSWORDCHAR"; 0 turns masking off.
    void SetPasswordChar(uint8_t ch);
    // The layout key "ALLOWSELECTION".
    void SetAllowSelection(bool allow);
    // The layout key "ICON".
    void SetIcon(Image* icon);
    // The layout keys "BACKGROUND" and "DISABLEDBACKGROUND".
    void SetBackground(const Background& background) { mBackground = background; }
    void SetDisabledBackground(const Background& background) { mDisabledBackground = background; }
    // The layout key "CURSORBLINKRATE": one or two numbers (off <= 0 takes on).
    void SetCursorBlinkRate(int on, int off);
    // The layout key "CHARWIDTH": n widths of "M" plus 8.
    void SetCharWidth(int n);
    // The layout key "MAXCHARS"; 0 is no limit.
    void SetMaxChars(const int maxChars) { mMaxChars = maxChars; }
    // The layout key "MAXINPUTHISTORY".
    void SetMaxInputHistory(const int maxEntries) { mMaxInputHistory = maxEntries; }
    // The layout keys "TEXTCOLOR", "DISABLEDTEXTCOLOR", "SELCOLOR", "SELONFOCUS" and
    // "USEDISABLEDCOLORS".
    void SetTextColor(const uint32_t color) { mTextColor = color; }
    void SetDisabledTextColor(const uint32_t color) { mDisabledTextColor = color; }
    void SetSelColor(const SelectionColor& color) { mSelColor = color; }
    void SetSelOnFocus(const bool on) { mSelOnFocus = on; }
    void SetUseDisabledColors(const bool on) { mUseDisabledColors = on; }
    void SetFont(Font* font);
    Font* GetFont() const { return mFont.get(); }

    void AddInputHistory(const GUIString& text, bool resetBrowsing);
    void SetInputHistory(const GUIString& text, bool resetBrowsing);
    // Puts the selected part of the displayed text (the mask in a password box) on the clipboard.
    void CopySelection();
    // Digits only, with one leading minus sign at the start of the box.
    static bool NumericFilter(InputBox* box, GUIString& text);
    // The position one character (or word) from pos, clamped to the text.
    static int MoveCursor(bool backwards, bool byWord, const GUIString& text, int pos);
    void AdjustTextRect();
    void AdjustPosition();
    void CheckSel(int x, int y, bool collapse);
    int GetCaret() const { return mCaretAtStart ? mSelStart : mSelEnd; }

    GUIString mText;
    GUIString mPasswordText;
    uint8_t mPasswordChar = 0;
    SmartPtr<Image> mIcon;
    InputFilter mInputFilter = nullptr;
    std::deque<GUIString> mInputHistory;
    int32_t mHistoryPos = 0;
    int32_t mMaxInputHistory = 100;
    bool mBrowsingHistory = false;
    bool mCaretAtStart = false;
    int32_t mSelStart = 0;
    int32_t mSelEnd = 0;
    int32_t mScrollOffset = 0;
    bool mSelectingWithMouse = false;
    int32_t mLeftMargin = 4;
    int32_t mTopMargin = 3;
    int32_t mRightMargin = 4;
    int32_t mBottomMargin = 3;
    int32_t mBlinkTime = 0;
    int32_t mBlinkOnTime = 500;
    int32_t mBlinkOffTime = 500;
    bool mCaretShown = false;
    bool mAllowSelection = true;
    bool mSelOnFocus = false;
    bool mUseDisabledColors = true;
    int32_t mMaxChars = 0;
    SmartPtr<Font> mFont;
    uint32_t mTextColor;
    uint32_t mDisabledTextColor;
    SelectionColor mSelColor;
    QORRectangle mTextRect;
    Background mBackground;
    Background mDisabledBackground;

protected:
    // Draws the text, the selection and the caret inside the text rectangle.
    void PaintText(Graphics& g, uint32_t textColor);

private:
    int PrefixWidth(int count) const;
    int WidthOfM() const;
    // Restarts the visible caret phase, keeps the caret in view and repaints.
    void RestartCaret();
    // Moves the caret end to pos (both ends without extend), swapping crossed ends.
    void PlaceCaret(int pos, bool extend);
    void EnsureFont();
};

} // namespace QORAPI
