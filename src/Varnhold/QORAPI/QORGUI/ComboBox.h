// The drop-down chooser: an input box showing the current text, an arrow button that opens and
// closes the list, and a list box (a scroller around a list of text rows) opened as a popup under
// the combo box. It keeps the text and the list's selection in step, takes the keys while the
// list is open, restores the old text on Escape, reports choices with ComboSelChanged (27) and
// passes the input box's events 20 and 21 on as its own. Derived looks create and place the parts.
#pragma once

#include "Button.h"
#include "Container.h"
#include "InputBox.h"
#include "ListArea.h"
#include "ScrollArea.h"
#include "WindowEvent.h"

#include <cstdint>

namespace QORAPI {

class ComboSelChangedEvent : public ComponentEvent
{
public:
    ComboSelChangedEvent(Component* combo, ListItem* item, bool listClosed);
    ~ComboSelChangedEvent() override;

    SmartPtr<ListItem> mSelectedItem;
    // True when the choice ended the list (Enter, a click in the list).
    bool mListClosed;
};

class ComboBox : public Container
{
public:
    ComboBox();
    ~ComboBox() override;

    void Virtual08() override;
    void MouseDown(int x, int y, int button) override;
    bool MouseWheel(int amount) override;
    void GotFocus() override;
    void LostFocus() override;
    bool KeyDown(int key) override;
    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void SetEnabled(bool enabled) override;

    ListItem* AddString(const GUIString& text, int position);
    ListItem* InsertItem(ListItem* item, int position);
    void DeleteItem(int index);
    void UpdateItem(ListItem* item);
    void Clear(bool clearText);
    // The index of the list's selected row, -1 when none.
    int GetSelItem() const;
    // The layout key "SELITEM".
    void SetSelItem(int index, bool sendEvent);
    // The layout key "TEXTITEM": selects the first row with exactly this text, or only shows it.
    void SetTextAndSel(const GUIString& text, bool sendEvent);
    // The layout key "TEXT".
    void SetText(const GUIString& text, bool sendEvent);
    const GUIString& GetText() const;
    void SetInputBoxToListSelection(bool listClosed, bool sendEvent);
    // The layout keys "LISTBOXSIZE", "LISTBOXWIDTH" and "LISTBOXHEIGHT".
    void SetListBoxDimensions(int width, int height);
    void SetListBoxWidth(int width);
    void SetListBoxHeight(int height);
    void SetListBox(Scroller* listBox);
    void CalcListBoxSize();
    void ShowList();
    bool IsListShown() const { return mListShown; }
    // The layout key "NOTYPE".
    void SetNoType(bool noType);
    // The layout key "MAXCHARS".
    void SetMaxChars(int maxChars);
    // The layout key "SHOWBUTTONWHENDISABLED".
    void SetShowButtonWhenDisabled(const bool show) { mShowButtonWhenDisabled = show; }
    void AddControls();

    SmartPtr<InputBox> mInputBox;
    SmartPtr<Button> mButton;
    SmartPtr<Scroller> mListBox;
    SmartPtr<ListArea> mListArea;
    bool mListShown = false;
    bool mNoType = false;
    bool mShowButtonWhenDisabled = true;
    int32_t mListBoxMaxWidth = 200;
    int32_t mListBoxMaxHeight = 150;
    GUIString mSavedText;

private:
    void CloseList();
    void ToggleList();
};

} // namespace QORAPI
