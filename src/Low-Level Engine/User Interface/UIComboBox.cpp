/*
 * Runs a one-row control made of a text part, a drop button and a list, which share the combo's
 * form index so that dirt they report lands on the combo. Input comes to the combo, which hands it
 * to the parts and reads the list's selection back into mCurrentSelection. Opening sizes the list,
 * stretches mRectangle over it, makes the combo the form's popup and captures mouse and keyboard;
 * closing shrinks it again but leaves the mouse to the callers. CopyData settles what DrawPolygons
 * and DrawTextA show, so it has to run before them.
 */
#include "UIComboBox.h"

#include <algorithm>
#include <cmath>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GEVertexArray.h"
#include "ISEntity.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIManager.h"
#include "UIScrollBar.h"
#include "UITextLabel.h"

// The combo's own rectangle is put together from its parts, so they are made first. For 0,0 to
// 200,20 the button spans 180 to 200, the text part ends at 179,19 and a list of height 100 runs
// from 19 to 119. If there are lines, the first is shown without the combo firing 1003.
UIComboBox::UIComboBox(const unsigned long id, const uint64_t style,
                       const std::vector<UWideString>& lines, GEFont* const font,
                       const GERectangle& rectangle, const unsigned long listBoxHeight,
                       UIForm* const form, const unsigned long formIndex,
                       const unsigned long maxChars, const unsigned long borderThickness)
    : UIControl(kUIKindComboBox, id, rectangle, form, formIndex, borderThickness), mStyle(style),
      mListBoxHeight(listBoxHeight)
{
    MakeDropButton(GetDropButtonRectangle(rectangle));
    const GERectangle box = GetTextBoxRectangle(rectangle);
    // Only one of mTextLabel and mEditBox is made, and mTextControl points at it without owning
    // it. Other methods tell the styles apart by which pointer is null.
    if (mStyle == kUIComboLabelStyle) {
        mTextLabel.reset(
            new UITextLabel(UWideString(), font, id, box, form, 0, formIndex, borderThickness));
        mTextControl = mTextLabel.get();
    } else {
        mEditBox.reset(new UIEditBox(id, font, maxChars, false, box, form, formIndex,
                                     borderThickness, false, false));
        mTextControl = mEditBox.get();
    }
    const GERectangle list = GERectangle::FromEdges(rectangle.left, box.bottom, rectangle.right,
                                                    box.bottom + static_cast<float>(listBoxHeight));
    mListBox.reset(new UILBString(id, lines, font, true, list, form, formIndex, borderThickness));
    mListBox->ChangeSelectionIndex(0, true, false);
    mListBox->SetBgOpacity(1.0f);
    mListBox->SetBgColor(GEColor{0.0f, 0.0f, 0.0f});
    mListBox->SetScrollBarBgOpacity(1.0f);
    mListBox->SetScrollBarBgColor(GEColor{0.0f, 0.0f, 0.0f});
    if (mListBox->GetLineCount() > 0) {
        ShowText(mListBox->GetData(0));
        mCurrentSelection = 0;
    }
    mRectangle = GERectangle::FromEdges(box.left, box.top, mDropButton->GetRectangle().right,
                                        mDropButton->GetRectangle().bottom);
    SetBgRectangle(mRectangle);
    for (unsigned long corner = 0; corner < 4; ++corner) {
        mListBox->GetSelectedBackground().GetVertices()->SetColor(GEColor{1.0f, 1.0f, 1.0f},
                                                                  corner);
        mFocusBackground.GetVertices()->SetColor(GEColor{1.0f, 1.0f, 1.0f}, corner);
    }
}

// Defined here because unique_ptr needs the complete part types to delete them, and the header
// only declares them forward.
UIComboBox::~UIComboBox() = default;

GERectangle UIComboBox::GetDropButtonRectangle(const GERectangle& r)
{
    const float h = r.bottom - r.top;
    return GERectangle::FromEdges(r.right - h, r.top, r.right, r.bottom);
}

// Keeps the button's width plus one, rounded down, free at the right: a row 20 high ending at 200
// gives 200 - floor(20 + 1) = 179, one short of the button at 180. SetLocation places the button
// with the same gap.
GERectangle UIComboBox::GetTextBoxRectangle(const GERectangle& r) const
{
    const GERectangle button = GetDropButtonRectangle(r);
    return GERectangle::FromEdges(
        r.left, r.top, r.right - std::floor(button.right - button.left + 1.0f), r.bottom - 1.0f);
}

GERectangle UIComboBox::GetListBoxRectangle() const
{
    return mListBox->GetRectangle();
}

// The first call makes the button; later calls keep the object and give it faces scaled to the new
// rectangle. Without a form or manager both faces are null, but the button still exists.
void UIComboBox::MakeDropButton(const GERectangle& rectangle)
{
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    GEBitmap* const up = manager != nullptr
                             ? manager->CreateBitmapForScaledControl(kUIComboArrowImage, rectangle)
                             : nullptr;
    GEBitmap* const down =
        manager != nullptr
            ? manager->CreateBitmapForScaledControl(kUIComboArrowDownImage, rectangle)
            : nullptr;
    if (mDropButton == nullptr) {
        mDropButton.reset(new UIButton(static_cast<unsigned long>(mID), up, nullptr, down,
                                       rectangle, mForm, static_cast<unsigned long>(mFormIndex),
                                       0));
    } else {
        mDropButton->SetNormalBitmap(up);
        mDropButton->SetPressedBitmap(down);
        mDropButton->SetRectangle(rectangle);
    }
    // The combo gives up its own references once the button has been handed the bitmaps.
    if (up != nullptr)
        up->Dereference();
    if (down != nullptr)
        down->Dereference();
}

void UIComboBox::ShowText(const UWideString& line)
{
    if (mTextLabel != nullptr)
        mTextLabel->SetText(line, true);
    else
        mEditBox->SetText(line);
}

UWideString UIComboBox::GetShownText() const
{
    return mTextLabel != nullptr ? mTextLabel->GetText() : mEditBox->GetText();
}

// A failed query becomes -1, which callers test for before they cast back to an unsigned index.
int64_t UIComboBox::ListSelection() const
{
    uint64_t index = 0;
    return mListBox->GetCurrentSelection(index) == keseOK ? static_cast<int64_t>(index) : -1;
}

// OpenListBox works out the list's height and side from its line count, so an open list must pass
// through it again when the lines change. The round trip also fires 1006 and then 1005.
void UIComboBox::CloseAndReopen()
{
    if (!mListBoxOpen)
        return;
    CloseListBox();
    OpenListBox();
}

void UIComboBox::AppendLine(const UWideString& line)
{
    SetDirty(true);
    mListBox->AppendLine(line);
    CloseAndReopen();
}

void UIComboBox::AppendStringArray(const std::vector<UWideString>& lines)
{
    SetDirty(true);
    mListBox->AppendStringArray(lines);
    CloseAndReopen();
}

void UIComboBox::InsertLine(const UWideString& line, const uint64_t index)
{
    SetDirty(true);
    mListBox->InsertLine(line, index);
    CloseAndReopen();
}

// The list settles its own selection first, and the box then shows the line selected now. With no
// line left or none selected, the box goes blank and mCurrentSelection becomes -1.
void UIComboBox::DeleteLine(const uint64_t index)
{
    mListBox->DeleteLine(index);
    const int64_t selected = ListSelection();
    if (mListBox->GetLineCount() > 0 && selected >= 0) {
        ShowText(mListBox->GetData(static_cast<uint64_t>(selected)));
    } else {
        mCurrentSelection = -1;
        ShowText(UWideString());
    }
    SetDirty(true);
    CloseAndReopen();
}

void UIComboBox::DeleteAllEntries()
{
    mListBox->DeleteAllEntries();
    ShowText(UWideString());
    SetDirty(true);
    CloseAndReopen();
    mCurrentSelection = -1;
}

// An index below 0 or past the last line is ignored without an event. Choosing the line already
// selected still refreshes the box and fires 1003.
void UIComboBox::SetCurrentSelection(const int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= mListBox->GetLineCount())
        return;
    if (index != ListSelection())
        mListBox->ChangeSelectionIndex(static_cast<uint64_t>(index), true, false);
    mCurrentSelection = index;
    ShowText(mListBox->GetData(static_cast<uint64_t>(index)));
    FireTriggerEvent(kUITriggerSelectionChanged);
}

// Works from mCurrentSelection, which the mouse and keyboard handlers copy from the list just
// before the call. An index out of range leaves the text alone, yet 1003 is still fired.
void UIComboBox::ChangeSelection()
{
    if (mCurrentSelection >= 0 &&
        static_cast<uint64_t>(mCurrentSelection) < mListBox->GetLineCount())
        ShowText(mListBox->GetData(static_cast<uint64_t>(mCurrentSelection)));
    FireTriggerEvent(kUITriggerSelectionChanged);
}

// Takes the first typed line without its trailing newline and selects the equal line in the list,
// or inserts it at the top. The label style and an empty text give kUINotHandled.
ESResult UIComboBox::AddString()
{
    if (mEditBox == nullptr)
        return kUINotHandled;
    const std::vector<std::string>& lines = mEditBox->GetLines();
    std::string text = lines.empty() ? std::string() : lines[0];
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.empty())
        return kUINotHandled;
    const UWideString line(text.c_str());
    // The unsigned index is tested before it is lowered, so three lines are visited as 2, 1, 0 and
    // an empty list not at all. Of several equal lines the last one wins.
    for (uint64_t i = mListBox->GetLineCount(); i-- > 0;)
        if (mListBox->GetData(i) == line) {
            mListBox->ChangeSelectionIndex(i, true, false);
            SetDirty(true);
            return keseOK;
        }
    SetDirty(true);
    mListBox->InsertLine(line, 0);
    CloseAndReopen();
    mListBox->ChangeSelectionIndex(0, true, false);
    SetDirty(true);
    return kUIComboAdded;
}

void UIComboBox::OpenListBox()
{
    const GERectangle box = mTextControl->GetRectangle();
    const GERectangle& button = mDropButton->GetRectangle();
    // The height that shows every line, up to mListBoxHeight: 5 lines of 16 with a border of 2
    // want floor(80 + 4 + 1) = 85, which a limit of 60 cuts to 60.
    const double wanted = std::min<double>(
        std::floor(static_cast<double>(mListBox->GetLineCount() * mListBox->GetLineHeight()) +
                   2.0 * static_cast<double>(mListBox->GetLayoutBorder()) + 1.0),
        static_cast<double>(mListBoxHeight));
    // A form height of 0 counts as unknown, and the manager is asked instead.
    unsigned long width = 0, height = mForm != nullptr ? mForm->GetScreenHeight() : 0;
    if (height == 0 && mForm != nullptr && mForm->GetManager() != nullptr)
        mForm->GetManager()->GetScreenSize(width, height);
    const double below = static_cast<double>(height) - std::floor(box.bottom) - 1.0;
    const double above = std::floor(box.top) - 1.0;
    GERectangle list;
    // The list goes below if it fits there or if above has no more room, and is cut to the room it
    // gets. On a screen 480 high with the box from 440 to 459, below is 20 and above 439, so a
    // list of 85 goes above, from 354 to 439.
    if (wanted <= below || below >= above) {
        const float top = box.bottom + 1.0f;
        list = GERectangle::FromEdges(box.left, top, button.right,
                                      top + static_cast<float>(wanted <= below ? wanted : below));
        mListAbove = false;
        mRectangle = GERectangle::FromEdges(box.left, box.top, button.right, list.bottom);
    } else {
        const float bottom = box.top - 1.0f;
        list = GERectangle::FromEdges(
            box.left, bottom - static_cast<float>(std::min(above, wanted)), button.right, bottom);
        mListAbove = true;
        mRectangle = GERectangle::FromEdges(box.left, list.top, button.right, box.bottom);
    }
    mListBoxOpen = true;
    // Cleared at each opening, so that the release of the opening click, when it falls outside the
    // list, does not count as a choice.
    mReleaseSeen = false;
    mListBox->SetRectangle(list);
    SetBgRectangle(mRectangle);
    if (mForm != nullptr)
        mForm->SetPopup(this);
    CaptureMouse();
    CaptureKeyboard();
    SetDirty(true);
    if (mListBoxAlwaysDirty)
        SetAlwaysDirty(true);
    FireTriggerEvent(kUITriggerListOpened);
}

// The label style gives up the keyboard here, while the edit style keeps it for typing. The mouse
// stays captured, because a press that closes the list still has its release to come.
void UIComboBox::CloseListBox()
{
    if (mStyle == kUIComboLabelStyle)
        ReleaseCapturedKeyboard();
    mListBoxOpen = false;
    SetDirty(true);
    if (mForm != nullptr)
        mForm->SetPopup(nullptr);
    const GERectangle box = mTextControl->GetRectangle();
    mRectangle =
        GERectangle::FromEdges(box.left, box.top, mDropButton->GetRectangle().right, box.bottom);
    SetBgRectangle(mRectangle);
    if (mListBoxAlwaysDirty)
        SetAlwaysDirty(false);
    FireTriggerEvent(kUITriggerListClosed);
}

// Runs after the list has handled the key, so it reads the moved selection; the direction no
// longer matters, and ProcessUp can share it. The box follows at once without firing 1003.
void UIComboBox::ProcessDown()
{
    mCurrentSelection = ListSelection();
    if (mListBox->GetLineCount() > 0 && mCurrentSelection >= 0)
        ShowText(mListBox->GetData(static_cast<uint64_t>(mCurrentSelection)));
    else
        ShowText(UWideString());
}

void UIComboBox::ProcessUp()
{
    ProcessDown();
}

// An open list is closed first, so its popup and captures are gone before the parts move. The list
// rectangle set here is provisional: OpenListBox computes it again, with listBoxHeight as the
// limit.
void UIComboBox::Arrange(const GERectangle& rectangle, const unsigned long listBoxHeight)
{
    HideControl();
    mListBoxHeight = listBoxHeight;
    MakeDropButton(GetDropButtonRectangle(rectangle));
    const GERectangle box = GetTextBoxRectangle(rectangle);
    mTextControl->SetRectangle(box);
    mListBox->SetRectangle(GERectangle::FromEdges(rectangle.left, box.bottom, rectangle.right,
                                                  box.bottom + static_cast<float>(listBoxHeight)));
    mRectangle = GERectangle::FromEdges(box.left, box.top, mDropButton->GetRectangle().right,
                                        mDropButton->GetRectangle().bottom);
    SetBgRectangle(mRectangle);
    SetDirty(true);
}

// The text part leaves room for a scroll bar's width: at left 10, with width 200 and a scroll bar
// of 16, it ends at 194 and the list at 209.
void UIComboBox::ChangeWidth(const unsigned long width)
{
    const float w = static_cast<float>(width);
    GERectangle box = mTextControl->GetRectangle();
    box.right = box.left + w - static_cast<float>(UIScrollBar::GetWidth(mForm));
    mTextControl->SetRectangle(box);
    GERectangle list = mListBox->GetRectangle();
    list.right = list.left + w - 1.0f;
    mListBox->SetRectangle(list);
    mRectangle.right = mRectangle.left + w;
    SetBgRectangle(mRectangle);
}

void UIComboBox::ChangeFont(GEFont* const font)
{
    if (font == nullptr)
        return;
    mTextControl->ChangeFont(font);
    mListBox->ChangeFont(font);
    SetDirty(true);
}

void UIComboBox::SetFocusColor(const GEColor& colour)
{
    for (unsigned long corner = 0; corner < 4; ++corner)
        mFocusBackground.GetVertices()->SetColor(colour, corner);
}

void UIComboBox::SetTextColor(const GEColor& colour)
{
    if (mTextLabel != nullptr)
        mTextLabel->SetTextColor(colour);
    else
        mEditBox->SetTextColor(colour);
    // While the list is open, each CopyData takes this colour from the text part again.
    mListBox->SetTextColor(colour);
}

// Does nothing while the list is closed, so an edit box in use keeps the keyboard.
void UIComboBox::HideControl()
{
    if (!mListBoxOpen)
        return;
    CloseListBox();
    ReleaseCapturedMouse();
    ReleaseCapturedKeyboard();
}

void UIComboBox::MouseLButtonDown()
{
    const GE2DPoint& point = GetMouseLocation();
    if (mListBoxOpen || GetHasMouseCapture()) {
        if (mListBoxOpen && mListBox->GetRectangle().Contains(point)) {
            // MouseLButtonDown carries no point, so the list gets it through MouseMove first. A
            // press that grabs the scroll bar leaves mCurrentSelection alone.
            mListBox->MouseMove(point);
            mListBox->MouseLButtonDown();
            if (!mListBox->GetScrollBarCaptured())
                mCurrentSelection = ListSelection();
        } else if (mListBoxOpen) {
            // Dismissed without a choice: mCurrentSelection stays, and the release, finding the
            // list closed, sets the list back to it and lets go of the mouse.
            CloseListBox();
        }
        CaptureMouse();
        return;
    }
    if (mStyle == kUIComboLabelStyle) {
        mDropButton->MouseMove(point);
        mDropButton->MouseLButtonDown();
        mTextControl->MouseLButtonDown();
        // Noted before opening, so that a dismissal can return the list to this line.
        mCurrentSelection = ListSelection();
        OpenListBox();
        return;
    }
    if (mEditBox->GetRectangle().Contains(point)) {
        mEditBox->MouseLButtonDown();
        // The combo keeps the keyboard and the mouse and hands them on.
        CaptureKeyboard();
        CaptureMouse();
        return;
    }
    mDropButton->MouseMove(point);
    mDropButton->MouseLButtonDown();
    mCurrentSelection = ListSelection();
    OpenListBox();
}

// A release over the list chooses, so one drag from the button to a line is enough. The first
// release elsewhere only sets mReleaseSeen; a later one also chooses if mCurrentSelection names a
// line, as after pressing on a line and dragging off the list.
void UIComboBox::MouseLButtonUp()
{
    const GE2DPoint& point = GetMouseLocation();
    if (mListBoxOpen) {
        // Asked before the list hears of the release below, so that letting go of the scroll bar
        // is not taken for a choice.
        if (!mListBox->GetScrollBarCaptured()) {
            GERectangle accepting = mListBox->GetRectangle();
            if (mListBox->GetScrollBar() != nullptr && !mListBox->GetScrollBarUnneeded())
                accepting.right = mListBox->GetScrollBar()->GetRectangle().left;
            const bool named = mCurrentSelection >= 0 &&
                               static_cast<uint64_t>(mCurrentSelection) < mListBox->GetLineCount();
            if (accepting.Contains(point) || (mReleaseSeen && named)) {
                mCurrentSelection = ListSelection();
                if (mListBox->GetLineCount() > 0 && mCurrentSelection >= 0)
                    ChangeSelection();
                CloseListBox();
                ReleaseCapturedMouse();
            } else {
                mReleaseSeen = true;
            }
        }
        mListBox->MouseLButtonUp();
    } else {
        if (mCurrentSelection >= 0 &&
            static_cast<uint64_t>(mCurrentSelection) < mListBox->GetLineCount())
            mListBox->ChangeSelectionIndex(static_cast<uint64_t>(mCurrentSelection), false, false);
        ReleaseCapturedMouse();
    }
    mTextControl->MouseLButtonUp();
    mDropButton->MouseLButtonUp();
    SetDirty(true);
}

void UIComboBox::MouseMove(const GE2DPoint& point)
{
    mTextControl->MouseMove(point);
    mDropButton->MouseMove(point);
    if (mListBoxOpen)
        mListBox->MouseMove(point);
}

ESResult UIComboBox::MouseWheelTurned(const long amount)
{
    return mListBoxOpen ? mListBox->MouseWheelTurned(amount) : kUINotHandled;
}

// The point is the top left of the whole rectangle: the list's corner when it is open above the
// box, otherwise the text part's. The other parts follow from there, each with a gap of 1.
void UIComboBox::SetLocation(const GE2DPoint& point)
{
    if (mListBoxOpen && mListAbove) {
        mListBox->SetLocation(point);
        mTextControl->SetLocation(GE2DPoint(point.x, mListBox->GetRectangle().bottom + 1.0f));
        mDropButton->SetLocation(
            GE2DPoint(mTextControl->GetRectangle().right + 1.0f, mTextControl->GetRectangle().top));
    } else {
        mTextControl->SetLocation(point);
        mDropButton->SetLocation(GE2DPoint(mTextControl->GetRectangle().right + 1.0f, point.y));
        mListBox->SetLocation(GE2DPoint(mTextControl->GetRectangle().left,
                                        mTextControl->GetRectangle().bottom + 1.0f));
    }
    // mRectangle still holds the old place, so the base can report that area to the form before
    // moving it.
    UIControl::SetLocation(point);
}

// The combo takes the keyboard after the edit box has been told, so it ends up as the holder and
// passes keys on. A label takes it only while the form has tabbing on.
void UIComboBox::TabbedTo()
{
    SetDirty(true);
    if (mEditBox != nullptr) {
        mEditBox->TabbedTo();
        CaptureKeyboard();
    } else if (mForm != nullptr && mForm->GetTabbingOn()) {
        CaptureKeyboard();
    }
}

void UIComboBox::TabbedFrom()
{
    if (mListBoxOpen)
        CloseListBox();
    else
        SetDirty(true);
    ReleaseCapturedMouse();
    if (mEditBox != nullptr)
        mEditBox->TabbedFrom();
    ReleaseCapturedKeyboard();
}

void UIComboBox::UpdateKeyboard()
{
    // Stays true for as long as Enter is held. A repeated AddString with the same text finds the
    // line it added and only selects it.
    const bool enter = sEnterKey != nullptr && sEnterKey->GetValue() != 0;
    if (mListBoxOpen) {
        // The list handles the keys first; the steps after it work on the selection it leaves.
        mListBox->UpdateKeyboard();
        if (enter) {
            if (mEditBox != nullptr) {
                AddString();
            } else {
                mCurrentSelection = ListSelection();
                if (mListBox->GetLineCount() > 0 && mCurrentSelection >= 0)
                    ChangeSelection();
                CloseListBox();
                ReleaseCapturedMouse();
            }
        }
        if (DownKeyPressed())
            ProcessDown();
        else if (UpKeyPressed())
            ProcessUp();
        if (mEditBox == nullptr)
            return;
        // Up, Down, Home and End steer the open list, so they are kept from the edit box.
        if (!DownKeyPressed() && !UpKeyPressed() && !HomeKeyPressed() && !EndKeyPressed())
            mEditBox->UpdateKeyboard();
        return;
    }
    if (DownKeyPressed()) {
        OpenListBox();
        return;
    }
    if (mEditBox == nullptr)
        return;
    // Done before the edit box handles the same Enter, so the typed text is read unchanged.
    if (enter)
        AddString();
    mEditBox->UpdateKeyboard();
}

ESResult UIComboBox::UpdateTranslatedKey(const char* const text, const short length)
{
    if (mListBoxOpen)
        return mListBox->UpdateTranslatedKey(text, length);
    return mTextControl->UpdateTranslatedKey(text, length);
}

// Sets mDrawListBox and mDrawFocus, which the draw methods use in place of mListBoxOpen, so
// opening the list after this copy does not draw it before its own data is copied.
void UIComboBox::CopyData()
{
    mDrawListBox = false;
    mTextControl->CopyData();
    mDropButton->CopyData();
    if (mListBoxOpen) {
        mDrawListBox = true;
        const GEText* const text = mTextLabel != nullptr ? nullptr : mEditBox->GetTextRequest();
        if (text != nullptr)
            mListBox->SetTextColor(text->mColor);
        else if (mTextLabel != nullptr)
            mListBox->SetTextColor(mTextLabel->GetTextColor());
        mListBox->CopyData();
    } else if (mForm != nullptr && mForm->GetTabbingOn() &&
               mForm->GetTabIndex() == static_cast<unsigned long>(mFormIndex)) {
        const GERectangle box = mTextControl->GetRectangle();
        const float border = mTextControl->GetLayoutBorder();
        // Inset by the border so as not to cover it: a box from 0 to 179 with a border of 2 gives
        // 2 to 177.
        mFocusBackground.mBounds = GERectangle::FromEdges(box.left + border, box.top + border,
                                                          box.right - border, box.bottom - border);
        mFocusBackground.ComputeRotation();
        mDrawFocus = true;
    } else {
        mDrawFocus = false;
    }
    // The branch for an open list leaves mDrawFocus as it was, so an earlier true is cleared here.
    if (mListBoxOpen)
        mDrawFocus = false;
    // Comes last because the base clears mDirty, which changes to the parts above can set through
    // the shared form index.
    UIControl::CopyData();
}

// Painted from back to front, with the list last so that it covers what it overlaps.
void UIComboBox::DrawPolygons()
{
    UIControl::DrawPolygons();
    mTextControl->DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (mDrawFocus && rasterizer != nullptr)
        rasterizer->Draw(&mFocusBackground, GetScreenIndex());
    mDropButton->DrawPolygons();
    if (mDrawListBox)
        mListBox->DrawPolygons();
}

// The list's text is drawn only if the text part succeeded, and the first failure of the two is
// returned; the button's result is not used.
ESResult UIComboBox::DrawTextA()
{
    UIControl::DrawTextA();
    ESResult result = mTextControl->DrawTextA();
    mDropButton->DrawTextA();
    if (mDrawListBox && result == keseOK)
        result = mListBox->DrawTextA();
    return result;
}
