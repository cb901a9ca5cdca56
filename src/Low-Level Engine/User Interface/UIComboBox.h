// A one-row box (a read-only label, or an edit box where the user may type) with a square drop
// button at its right end; the button opens a list of texts below the box, or above it when the
// screen has more room there. Choosing a line shows it in the box (1003); the list's opening and
// closing fire 1005 and 1006. An edit-style box adds its typed text as a line on Enter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GERhombus.h"
#include "UIControl.h"
#include "UWideString.h"

class GEFont;
class UIButton;
class UIEditBox;
class UILBString;
class UITextLabel;

// The read-only label style; any other style is the edit style.
constexpr uint64_t kUIComboLabelStyle = 1;
// AddString's answers: the text was a line already (now selected), or it was added.
constexpr ESResult kUIComboAdded = 3;

class UIComboBox : public UIControl
{
public:
    UIComboBox(unsigned long id, uint64_t style, const std::vector<UWideString>& lines,
               GEFont* font, const GERectangle& rectangle, unsigned long listBoxHeight,
               UIForm* form, unsigned long formIndex, unsigned long maxChars,
               unsigned long borderThickness);
    ~UIComboBox() override;

    static GERectangle GetDropButtonRectangle(const GERectangle& rectangle);
    GERectangle GetTextBoxRectangle(const GERectangle& rectangle) const;
    GERectangle GetListBoxRectangle() const;

    void AppendLine(const UWideString& line);
    void AppendStringArray(const std::vector<UWideString>& lines);
    void InsertLine(const UWideString& line, uint64_t index);
    void DeleteLine(uint64_t index);
    void DeleteAllEntries();
    void SetCurrentSelection(int64_t index);
    int64_t GetCurrentSelection() const { return mCurrentSelection; }
    virtual void ChangeSelection();
    virtual ESResult AddString();
    virtual void OpenListBox();
    virtual void CloseListBox();
    virtual void ProcessDown();
    virtual void ProcessUp();
    void Arrange(const GERectangle& rectangle, unsigned long listBoxHeight);
    void ChangeWidth(unsigned long width);
    void SetListBoxAlwaysDirty(bool always) { mListBoxAlwaysDirty = always; }
    // The four corners of the focus quad.
    void SetFocusColor(const GEColor& colour);
    void SetTextColor(const GEColor& colour);
    // The text box's text (the shown line).
    UWideString GetShownText() const;

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    uint64_t GetType() const override { return kUIKindComboBox; }
    void HideControl() override;
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    ESResult MouseWheelTurned(long amount) override;
    void SetBgColor(const GEColor& colour) override { (void)colour; }
    void SetBgOpacity(float opacity) override { (void)opacity; }
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override;
    void TabbedFrom() override;
    void UpdateKeyboard() override;
    ESResult UpdateTranslatedKey(const char* text, short length) override;

    UILBString* GetListBox() const { return mListBox.get(); }
    UIEditBox* GetEditBox() const { return mEditBox.get(); }
    UITextLabel* GetTextLabel() const { return mTextLabel.get(); }
    UIButton* GetDropButton() const { return mDropButton.get(); }
    UIControl* GetTextControl() const { return mTextControl; }
    bool GetListBoxOpen() const { return mListBoxOpen; }
    bool GetListOpensAbove() const { return mListAbove; }
    bool GetDrawListBox() const { return mDrawListBox; }
    bool GetDrawFocus() const { return mDrawFocus; }
    uint64_t GetListBoxHeight() const { return mListBoxHeight; }

protected:
    // The text box shows `line`, or nothing for an empty text.
    void ShowText(const UWideString& line);
    // The list's selected line, or -1.
    int64_t ListSelection() const;
    void MakeDropButton(const GERectangle& rectangle);
    void CloseAndReopen();

    std::unique_ptr<UITextLabel> mTextLabel;
    std::unique_ptr<UIButton> mDropButton;
    std::unique_ptr<UILBString> mListBox;
    std::unique_ptr<UIEditBox> mEditBox;
    GERhombus mFocusBackground;
    UIControl* mTextControl = nullptr;
    uint64_t mStyle;
    int64_t mCurrentSelection = -1;
    uint64_t mListBoxHeight;
    bool mListBoxOpen = false;
    bool mReleaseSeen = false;
    bool mDrawListBox = false;
    bool mDrawFocus = false;
    bool mListBoxAlwaysDirty = false;
    bool mListAbove = false;
};
