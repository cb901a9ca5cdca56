/*
 * Draws the special buttons and keeps the splitter container's check buttons, split state and bars
 * in agreement. The buttons choose their picture afresh from the checked and mouse-over state at
 * each paint. Presses reach the container as component events, from which it derives mSplitState,
 * mirrors the check to the paired button, switches the visible bar and clears the opposite pair.
 * The bars and buttons have to be handed over first, though any of them may be null.
 */
#include "SpecialPurposeControls.h"

#include "Graphics.h"
#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// Font style bit 1: bold.
constexpr int kBold = 1;

} // namespace

// ColHeaderButton.

ColHeaderButton::ColHeaderButton()
{
    SetButtonFlags(kButtonRadio, true);
    mHeaderFont = GetFont(FontDescriptor("Verdana", kBold, 7));
}

ColHeaderButton::~ColHeaderButton()
{
    mSortList = nullptr;
    mHeaderFont = nullptr;
}

// The checked test has to come before Fn2F3440, which ends the click: a click on an unchecked
// header sorts in the direction already stored in mAscending, and only a click on a checked one
// flips it.
void ColHeaderButton::Activate()
{
    if (IsChecked())
        mAscending = !mAscending;
    // With no list or with column -1 the sort is skipped, but the direction has already flipped
    // and Fn2F3440 still runs.
    if (mSortList && mSortColumn >= 0)
        mSortList->SetSortColumn(mSortColumn,
                                 mAscending ? kListSortAscending : kListSortDescending);
    Fn2F3440();
}

void ColHeaderButton::DrawButtonText(Graphics& g, const int x, const int y)
{
    g.SetFont(mHeaderFont.get());
    g.SetColor(kBlack);
    g.DrawString(GUIString(mHeaderText), x, y);
}

// The centre is half the width unless the text would run under the arrow. With width 60, a 10
// pixel text gives 30 and a 40 pixel text gives 48.
int ColHeaderButton::ArrowX() const
{
    const int textWidth =
        mHeaderFont ? mHeaderFont->GetStringWidth(GUIString(mHeaderText), 0,
                                                  static_cast<unsigned short>(mHeaderText.size()))
                    : 0;
    return std::max(GetWidth() / 2, textWidth + 8);
}

void ColHeaderButton::Paint(Graphics& g)
{
    Button::Paint(g);
    g.SetColor(mBackColor);
    // The fill covers the whole button, so the text and arrow must be drawn after it.
    g.FillRect(0, 0, GetWidth(), GetHeight());
    DrawButtonText(g, 2, 0);
    if (!IsChecked())
        return;
    const int x = ArrowX();
    g.SetColor(kBlack);
    // Seven rows from y 5 to 11 form the arrow, with half running 0, 0, 1, 1, 2, 2, 3. Ascending
    // lines grow from the centre, so the point is at the top; descending lines start 3 to each
    // side and shrink to the centre.
    for (int i = 0; i < 7; ++i) {
        const int half = i / 2;
        if (mAscending)
            g.DrawLine(x - half, 5 + i, x + 1 + half, 5 + i);
        else
            g.DrawLine(x - (3 - half), 5 + i, x + (3 - half), 5 + i);
    }
    if (!mAscending && !IsEnabled())
        g.SetPixel(x + 1, 9, kWhite);
}

// ImageCheckButton.

ImageCheckButton::ImageCheckButton(const int controlId, const int alternateId)
    : mAlternateId(alternateId)
{
    SetControlId(controlId);
    SetButtonFlags(kButtonInvalidateOnMouseOver, true);
    SetComponentFlags(kComponentWantFocus, true);
}

ImageCheckButton::~ImageCheckButton()
{
    for (SmartPtr<Image>& image : mImages)
        image = nullptr;
}

// Swaps the active id with the stored one, so a second call restores the first. The container
// calls it with each check change to keep the id in step with the state.
void ImageCheckButton::AlternateControlIDs()
{
    const int id = GetControlId();
    SetControlId(mAlternateId);
    mAlternateId = id;
}

// A missing picture falls back to the plain unchecked one, not to the nearest state: checked under
// the mouse without a kCheckedOver image gives kUnchecked even when kChecked is set. The result is
// null when that one is missing too.
Image* ImageCheckButton::ChooseImage() const
{
    const int kind = IsChecked() ? (IsMouseOver() ? kCheckedOver : kChecked)
                                 : (IsMouseOver() ? kUncheckedOver : kUnchecked);
    Image* const chosen = mImages[kind].get();
    return chosen != nullptr ? chosen : mImages[kUnchecked].get();
}

void ImageCheckButton::Paint(Graphics& g)
{
    Button::Paint(g);
    if (Image* const image = ChooseImage())
        g.DrawImage(image, 0, 0);
}

// BorderImageButton.

BorderImageButton::BorderImageButton() = default;

BorderImageButton::~BorderImageButton()
{
    for (SmartPtr<Component>& c : mComponents)
        c = nullptr;
}

// Every state's component is resized, not just the one showing, because Paint may switch to
// another without a size change in between.
void BorderImageButton::Virtual08()
{
    ImageButton::Virtual08();
    for (const SmartPtr<Component>& c : mComponents) {
        if (c)
            c->SetSize(GetWidth(), GetHeight());
    }
}

Component* BorderImageButton::ChooseComponent() const
{
    Component* const chosen =
        mComponents[StateKind(mComponents[kImageButtonChecked] != nullptr)].get();
    return chosen != nullptr ? chosen : mComponents[kImageButtonNormal].get();
}

void BorderImageButton::Paint(Graphics& g)
{
    Button::Paint(g);
    if (Component* const c = ChooseComponent()) {
        // These components are not added as children here, so the button itself marks the chosen
        // one invalid and paints it.
        c->MarkInvalid();
        c->Paint(g);
    }
}

// CheckButtonSplitterContainer.

CheckButtonSplitterContainer::CheckButtonSplitterContainer() = default;

CheckButtonSplitterContainer::~CheckButtonSplitterContainer() = default;

// The alternate bar starts hidden, matching the initial kNormal state; HandleComponentEvent swaps
// the two later.
void CheckButtonSplitterContainer::AddSplitterBars(BorderComponent* const bar,
                                                   BorderComponent* const alternateBar)
{
    if (bar != nullptr) {
        mSplitterBar = bar;
        bar->SetComponentFlags(kComponentParentDrag, true);
        AddChild(bar);
    }
    if (alternateBar != nullptr) {
        mAlternateBar = alternateBar;
        alternateBar->SetComponentFlags(kComponentParentDrag, true);
        alternateBar->SetVisible(false);
        AddChild(alternateBar);
    }
}

void CheckButtonSplitterContainer::AddCheckButton(ImageCheckButton* const button,
                                                  ImageCheckButton*& slot)
{
    if (button == nullptr)
        return;
    slot = button;
    button->SetComponentFlags(kComponentNoParentCursor, true);
    // Each press event is taken as one change of state, so a held button must not keep firing.
    button->SetButtonFlags(kButtonRepeatFire, false);
    AddChild(button);
}

void CheckButtonSplitterContainer::AddMinButtons(ImageCheckButton* const button1,
                                                 ImageCheckButton* const button2)
{
    AddCheckButton(button1, mMinButton1);
    AddCheckButton(button2, mMinButton2);
}

void CheckButtonSplitterContainer::AddMaxButtons(ImageCheckButton* const button1,
                                                 ImageCheckButton* const button2)
{
    AddCheckButton(button1, mMaxButton1);
    AddCheckButton(button2, mMaxButton2);
}

// Clears the pair opposite to the current state, so that minimise and maximise are not both
// checked. Only checked buttons are touched, since swapping the ids of an unchecked one would put
// them out of step.
void CheckButtonSplitterContainer::ChangeAlternateButtonState()
{
    ImageCheckButton* const* pair = nullptr;
    ImageCheckButton* const mins[] = {mMinButton1, mMinButton2};
    ImageCheckButton* const maxes[] = {mMaxButton1, mMaxButton2};
    if (mSplitState == kMaximised)
        pair = mins;
    else if (mSplitState == kMinimised)
        pair = maxes;
    if (pair == nullptr)
        return;
    for (int i = 0; i < 2; ++i) {
        if (pair[i] != nullptr && pair[i]->IsChecked()) {
            pair[i]->SetCheck(false, false);
            pair[i]->AlternateControlIDs();
        }
    }
}

void CheckButtonSplitterContainer::HandleComponentEvent(ComponentEvent* const event)
{
    Container::HandleComponentEvent(event);
    if (event == nullptr || event->mEventType != ComponentEvent_ButtonPressed)
        return;
    auto* const source = dynamic_cast<ImageCheckButton*>(event->mComponent.get());
    if (source == nullptr)
        return;
    // The check state is read as the result of the press: checked enters a state, unchecked goes
    // back to kNormal, which is why kNormal is set before the slots are compared.
    const bool checked = source->IsChecked();
    mSplitState = kNormal;
    source->AlternateControlIDs();
    ImageCheckButton* partner = nullptr;
    if (source == mMinButton1 || source == mMinButton2) {
        partner = source == mMinButton1 ? mMinButton2 : mMinButton1;
        if (checked)
            mSplitState = kMinimised;
    } else if (source == mMaxButton1 || source == mMaxButton2) {
        partner = source == mMaxButton1 ? mMaxButton2 : mMaxButton1;
        if (checked)
            mSplitState = kMaximised;
    }
    if (partner != nullptr) {
        // The partner's ids are swapped without looking at its old state, so both buttons of a
        // pair must have agreed before the press.
        partner->SetCheck(checked, false);
        partner->AlternateControlIDs();
    }
    BorderComponent* const show = checked ? mAlternateBar : mSplitterBar;
    BorderComponent* const hide = checked ? mSplitterBar : mAlternateBar;
    if (show != nullptr) {
        if (!show->IsVisible())
            show->SetVisible(true);
        if (hide != nullptr && hide->IsVisible())
            hide->SetVisible(false);
    }
    // Must follow the state update. Pressing maximise while minimised sets kMaximised, and this
    // call then unchecks the minimise pair and swaps its ids back.
    ChangeAlternateButtonState();
}

void CheckButtonSplitterContainer::MouseDown(const int x, const int y, const int button)
{
    // A left press inside the visible alternate bar acts on the button that led to the current
    // state, taking the second of the pair when the first is null. The far edges are exclusive: a
    // bar at x 10 with width 5 takes 10 to 14.
    if (button == 0 && mAlternateBar != nullptr && mAlternateBar->IsVisible() &&
        x >= mAlternateBar->GetX() && x < mAlternateBar->GetX() + mAlternateBar->GetWidth() &&
        y >= mAlternateBar->GetY() && y < mAlternateBar->GetY() + mAlternateBar->GetHeight()) {
        ImageCheckButton* const first =
            mSplitState == kMaximised   ? (mMaxButton1 != nullptr ? mMaxButton1 : mMaxButton2)
            : mSplitState == kMinimised ? (mMinButton1 != nullptr ? mMinButton1 : mMinButton2)
                                        : nullptr;
        if (first != nullptr)
            first->Fn2F3440();
    }
    Container::MouseDown(x, y, button);
}

} // namespace QORAPI
