/*
 * Joins an input box, a drop button and a list that opens as a popup; the methods test for parts
 * that are absent. The button and the Down key lead to ShowList, SetInputBoxToListSelection copies
 * a choice from the list to the input box, and events of the parts arrive at HandleComponentEvent.
 * mListShown records whether the popup is open and decides what the keys and the button do.
 * mSavedText is taken just before the user opens the list, so that Escape can restore the text.
 */
#include "ComboBox.h"

#include "Window.h"
#include "WindowManager.h"
#include "ToolkitKeys.h"

#include <algorithm>

namespace QORAPI {

namespace {

// Closes on any click and on focus loss, is modal, keeps inside the screen and tells the list box
// when it ends.
constexpr int kListPopupFlags = 0x2347;

} // namespace

// listClosed is true when the choice ends the selection (a list click or Enter) and false for
// arrow keys or a selection set by code.
ComboSelChangedEvent::ComboSelChangedEvent(Component* const combo, ListItem* const item,
                                           const bool listClosed)
    : ComponentEvent(combo, ComponentEvent_ComboSelChanged), mSelectedItem(item),
      mListClosed(listClosed)
{}

ComboSelChangedEvent::~ComboSelChangedEvent()
{
    mSelectedItem = nullptr;
}

ComboBox::ComboBox()
{
    SetComponentFlags(kComponentWantFocus, true);
    SetOnlyChildInput(true);
}

ComboBox::~ComboBox()
{
    // The list box may outlive this object through other references, and its listener forwards to
    // this combo box.
    if (mListBox && mListBox->GetListener() != nullptr)
        mListBox->AddListener(nullptr);
}

// List content.

ListItem* ComboBox::AddString(const GUIString& text, const int position)
{
    if (!mListArea)
        return nullptr;
    ListItem* const item = mListArea->InsertString(text, position);
    CalcListBoxSize();
    return item;
}

ListItem* ComboBox::InsertItem(ListItem* const item, const int position)
{
    if (!mListArea) {
        // With no list to take the item, a short-lived reference releases it, so the caller must
        // not use it after a null result unless it holds its own reference.
        const SmartPtr<ListItem> released(item);
        return nullptr;
    }
    mListArea->InsertItem(item, position);
    CalcListBoxSize();
    return item;
}

void ComboBox::DeleteItem(const int index)
{
    if (!mListArea)
        return;
    mListArea->DeleteItem(index);
    CalcListBoxSize();
}

void ComboBox::UpdateItem(ListItem* const item)
{
    if (mListArea)
        mListArea->RefreshItem(item);
}

void ComboBox::Clear(const bool clearText)
{
    if (!mListArea)
        return;
    mListArea->Clear(true);
    if (clearText && mInputBox)
        mInputBox->SetText(GUIString(), true);
    CalcListBoxSize();
}

// Selection and text.

int ComboBox::GetSelItem() const
{
    return mListArea ? mListArea->GetItemPos(mListArea->GetSelItem()) : -1;
}

void ComboBox::SetSelItem(const int index, const bool sendEvent)
{
    if (!mListArea)
        return;
    mListArea->SetSelItem(index, true);
    if (mListArea->GetSelItem() != nullptr)
        SetInputBoxToListSelection(false, sendEvent);
    else if (mInputBox)
        mInputBox->SetText(GUIString(), sendEvent);
}

// The first item with exactly this text is selected, so of duplicates the lowest index wins.
// Without a match only the text changes; ShowList later settles the old selection.
void ComboBox::SetTextAndSel(const GUIString& text, const bool sendEvent)
{
    if (mListArea) {
        for (int i = 0; i < mListArea->GetItemCount(); ++i) {
            if (ListArea::TextOf(mListArea->GetItem(i)) == text) {
                SetSelItem(i, sendEvent);
                return;
            }
        }
    }
    if (mInputBox)
        mInputBox->SetText(text, sendEvent);
    Invalidate();
}

void ComboBox::SetText(const GUIString& text, const bool sendEvent)
{
    if (mInputBox)
        mInputBox->SetText(text, sendEvent);
    Invalidate();
}

const GUIString& ComboBox::GetText() const
{
    static const GUIString kEmpty;
    return mInputBox ? mInputBox->GetText() : kEmpty;
}

// sendEvent governs only the ComboSelChanged event; the input box is told to notify in either
// case.
void ComboBox::SetInputBoxToListSelection(const bool listClosed, const bool sendEvent)
{
    ListItem* const item = mListArea ? mListArea->GetSelItem() : nullptr;
    if (item == nullptr || !mInputBox)
        return;
    const GUIString text = ListArea::TextOf(item);
    mInputBox->SetText(text, true);
    if (item->mWidth > mInputBox->GetWidth() - 10)
        mInputBox->SelectRange(text.length(), 0);
    else
        mInputBox->SelectRange(0, -1);
    if (sendEvent) {
        const SmartPtr<ComponentEvent> event(new ComboSelChangedEvent(this, item, listClosed));
        DeliverEvent(event.get(), false);
    }
}

void ComboBox::SetMaxChars(const int maxChars)
{
    if (mInputBox)
        mInputBox->SetMaxChars(maxChars);
}

// List box.

void ComboBox::SetListBoxDimensions(const int width, const int height)
{
    mListBoxMaxWidth = width;
    mListBoxMaxHeight = height;
    CalcListBoxSize();
}

void ComboBox::SetListBoxWidth(const int width)
{
    mListBoxMaxWidth = width;
    CalcListBoxSize();
}

void ComboBox::SetListBoxHeight(const int height)
{
    mListBoxMaxHeight = height;
    CalcListBoxSize();
}

void ComboBox::SetListBox(Scroller* const listBox)
{
    mListBox = listBox;
    if (mListArea && listBox != nullptr && listBox->GetScrollArea() != mListArea.get())
        mListArea->SetScroller(listBox);
}

void ComboBox::CalcListBoxSize()
{
    if (mListShown || !mListBox || !mListArea)
        return;
    const ListArea& list = *mListArea;
    // List box 120 and list area 100 wide leave a frame of 20; with content 150 and borders of 2
    // each, 174 is needed. A limit of 160 cuts that to 160, but a combo box 200 wide wins with
    // 200.
    const int needed = mListBox->GetWidth() - list.GetWidth() + list.mScrollWidth +
                       list.mBorderLeft + list.mBorderRight;
    const int width = std::max(GetWidth(), std::min(mListBoxMaxWidth, needed));
    const int height = std::min(list.mScrollHeight + 4, mListBoxMaxHeight);
    mListBox->SetSize(width, height);
}

void ComboBox::ShowList()
{
    CalcListBoxSize();
    Window* const root = GetRoot();
    if (!mListBox || root == nullptr)
        return;
    int x = 0;
    int y = GetHeight();
    LocalToRoot(x, y);
    int top = 0;
    int left = 0;
    LocalToRoot(left, top);
    PopupParams params(mListBox.get(), kListPopupFlags, this, x, y);
    params.mAvoidRect = QORRectangle(left, top, GetWidth(), GetHeight());
    // The list is modal; the combo box stays usable so that it keeps the keyboard.
    params.mExempt = this;
    if (mListArea && mInputBox) {
        // The text may have changed since the last choice. If it differs from the selected item,
        // the selection moves to the first item with that text, or is cleared if there is none.
        ListItem* const selected = mListArea->GetSelItem();
        if (selected != nullptr) {
            const GUIString& text = mInputBox->GetText();
            if (ListArea::TextOf(selected) != text) {
                ListItem* match = nullptr;
                for (int i = 0; i < mListArea->GetItemCount() && match == nullptr; ++i) {
                    if (ListArea::TextOf(mListArea->GetItem(i)) == text)
                        match = mListArea->GetItem(i);
                }
                if (match != nullptr) {
                    match->mSelected = 1;
                    mListArea->SetSelItem(match, false, false);
                    mListArea->EnsureVisible(match);
                } else {
                    mListArea->ClearSelection(false);
                }
            } else {
                mListArea->EnsureVisible(selected);
            }
        }
    }
    root->OpenPopup(params);
    mListShown = true;
}

void ComboBox::CloseList()
{
    // Cleared first, so that handlers run by ClosePopup already see the list as closed.
    mListShown = false;
    if (Window* const root = GetRoot())
        root->ClosePopup(mListBox.get());
}

void ComboBox::ToggleList()
{
    if (!mListShown) {
        if (mInputBox)
            mSavedText = mInputBox->GetText();
        ShowList();
    } else {
        CloseList();
    }
}

// Behaviour.

void ComboBox::SetNoType(const bool noType)
{
    if (noType == mNoType)
        return;
    mNoType = noType;
    if (!mInputBox)
        return;
    // Without typing the input box wants no focus, and focus it already has is dropped below;
    // MouseDown makes a click on the text work the drop button instead.
    mInputBox->SetComponentFlags(kComponentWantFocus, !noType);
    mInputBox->SetAllowSelection(!noType);
    if (noType && GetFocusChild() == mInputBox.get())
        SetFocusChild(nullptr);
}

void ComboBox::SetEnabled(const bool enabled)
{
    if (enabled == IsEnabled())
        return;
    Container::SetEnabled(enabled);
    if (mInputBox)
        mInputBox->SetEnabled(enabled);
    if (mButton)
        mButton->SetEnabled(enabled);
    if (!enabled && mListShown)
        CloseList();
    if (!mShowButtonWhenDisabled && mButton) {
        mButton->SetVisible(enabled);
        Relayout();
    }
}

void ComboBox::AddedToParent()
{
    // Guards against adding the parts again when the combo box moves to another parent.
    if (mInputBox && mInputBox->GetParent() != this)
        AddControls();
    Container::AddedToParent();
}

void ComboBox::AddControls()
{
    if (mInputBox)
        AddChild(mInputBox.get());
    if (mButton)
        AddChild(mButton.get());
    if (mListArea) {
        mListArea->SetListFlags(kListNoAutoAdjustScrollPos, true);
        // The list doesn't want the focus: KeyDown passes it the keys it needs.
        mListArea->SetComponentFlags(kComponentWantFocus, false);
    }
    if (mListBox) {
        // The list box isn't added as a child here, so its events need a listener to bring them to
        // this combo box.
        const SmartPtr<ComponentListener> forward(new ComponentListenerComp(this));
        mListBox->AddListener(forward.get());
    }
    if (mButton) {
        // The list opens on the press, not on the release.
        mButton->SetButtonFlags(kButtonActivateDown, true);
        mButton->SetComponentFlags(kComponentWantFocus, false);
    }
}

void ComboBox::Virtual08()
{
    Container::Virtual08();
    CalcListBoxSize();
}

void ComboBox::HandleComponentEvent(ComponentEvent* const event)
{
    Component* const source = event->mComponent.get();
    switch (event->mEventType) {
    case ComponentEvent_ButtonPressed:
        if (source != nullptr && source == mButton.get()) {
            ToggleList();
            return;
        }
        break;
    case ComponentEvent_InputReturn:
    case ComponentEvent_InputTextChanged:
        // Events from the input box go out again as the combo box's own; the test stops its own
        // event from being fired over and over.
        if (source != this) {
            FireEvent(event->mEventType, true);
            return;
        }
        break;
    case ComponentEvent_ListItemDown: {
        const auto* const click = dynamic_cast<const ListItemClickedEvent*>(event);
        // Only button 0 chooses an item. An event of another class carries no button here and
        // counts as a choice.
        if (click != nullptr && click->mButton != 0)
            return;
        SetInputBoxToListSelection(true, true);
        CloseList();
        return;
    }
    // The popup can also close by itself, on an outside click for example; without this reset the
    // next button press would try to close it instead of opening it.
    case ComponentEvent_PopupClosed: mListShown = false; return;
    default: break;
    }
    Container::HandleComponentEvent(event);
}

bool ComboBox::KeyDown(const int key)
{
    if (key == kKeyDown && !mListShown) {
        // Saved before the list selection overwrites the text, or Escape would restore the wrong
        // one.
        if (mInputBox)
            mSavedText = mInputBox->GetText();
        SetInputBoxToListSelection(false, true);
        ShowList();
        return true;
    }
    if (mListShown) {
        switch (key) {
        case kKeyPageUp:
        case kKeyPageDown:
        case kKeyUp:
        case kKeyDown:
            if (mListArea)
                mListArea->KeyDown(key);
            SetInputBoxToListSelection(false, true);
            return true;
        case kKeyEnter:
            SetInputBoxToListSelection(true, true);
            // Works through the button's ButtonPressed event, which ends in ToggleList and so
            // closes the list.
            if (mButton)
                mButton->Fn2F3440();
            return true;
        case kKeyEscape:
            // Takes back the text of the arrow-key choices but not the list's selection; ShowList
            // matches that to the text at the next opening.
            if (mInputBox)
                mInputBox->SetText(mSavedText, true);
            if (mButton)
                mButton->Fn2F3440();
            return true;
        default: break;
        }
    }
    return Container::KeyDown(key);
}

void ComboBox::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    if (button != 0)
        return;
    if (mNoType && mInputBox && GetMouseChild() == mInputBox.get() && mButton)
        mButton->Fn2F3440();
    RequestFocus();
}

bool ComboBox::MouseWheel(const int amount)
{
    // While the list is closed the result is false, so the wheel can't change a selection out of
    // sight.
    return mListShown && mListArea && mListArea->MouseWheel(amount);
}

void ComboBox::GotFocus()
{
    Container::GotFocus();
    if (GetFocusChild() == nullptr && mInputBox)
        mInputBox->RequestFocus();
}

void ComboBox::LostFocus()
{
    Container::LostFocus();
}

} // namespace QORAPI
