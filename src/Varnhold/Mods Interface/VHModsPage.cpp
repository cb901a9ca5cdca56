/*
 * Ties the Mods page to the controls of a settings screen: it fills them from VHModSettingsPage's
 * view and passes the player's changes back. Open checks and hooks the controls, ShowTab brings
 * the page up, Hide puts it away, and Apply or Cancel ends the binding. Events carry no page
 * pointer but go through sPage, so they reach the page bound last. mForm is the bound screen and
 * null otherwise. mFilling is set while the code itself writes to the list and the setting
 * controls, so that events raised by those writes are not taken for the player's.
 */
#include "VHModManager.h"

#include "VHModsPage.h"

#include <cstdio>
#include <cstdlib>

#include "GERectangle.h"
#include "GEText.h"
#include "GEWindow.h"
#include "PlatSystem.h"
#include "PlatWindow.h"
#include "UIBackground.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEntityGroup.h"
#include "UIEvent.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHModPageLayout.h"
#include "VHModSettingsPage.h"
#include "VHModStrings.h"
#include "VHUserInterface.h"

namespace {

// sPage is the page last bound by Open and is not owned through this pointer. sInstalled is the
// one VHInstallModsPage creates and VHRemoveModsPage deletes.
VHModsPage* sPage = nullptr;
VHModsPage* sInstalled = nullptr;

// The screen's OK button (a place of the screen's own), the usual caption of one without its own
// and the video page's
// background, which the Mods tab hides.
constexpr unsigned long kOKPlace = 18;
constexpr long kOKText = 7021;
constexpr uint64_t kVideoBackground = 140;

// A start-again that only says so, for the program's tests.
int TestStartAgain()
{
    // StartAgain comes here only when the variable is set and not empty, so getenv does not give
    // null to the format.
    std::fprintf(stdout, "TEST ONLY: the game starts again (%s)\n", std::getenv("VH_TEST_RESTART"));
    std::fflush(stdout);
    return 1;
}

int StartAgain()
{
    const char* const test = std::getenv("VH_TEST_RESTART");
    return test != nullptr && test[0] != '\0' ? TestStartAgain() : PlatSystemStartAgain();
}

class VHModTabEvent : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        if (sPage != nullptr)
            sPage->ShowTab();
        return keseOK;
    }
};

class VHModListEvent : public UIEvent
{
public:
    explicit VHModListEvent(long action) : mAction(action) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        if (sPage != nullptr)
            sPage->ListAction(mAction);
        return keseOK;
    }

private:
    // As hooked in Open and read in ListAction: 0 the list's selection, 1 switched on, 2 switched
    // off, 3 move up, 4 move down.
    long mAction;
};

class VHModWheelEvent : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity*) override
    {
        if (sPage != nullptr)
            sPage->Wheel(form);
        return keseOK;
    }
};

class VHModScrollEvent : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        if (sPage != nullptr)
            sPage->Scrolled();
        return keseOK;
    }
};

class VHModOptionEvent : public UIEvent
{
public:
    explicit VHModOptionEvent(long row) : mRow(row) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        if (sPage != nullptr)
            sPage->OptionChanged(mRow);
        return keseOK;
    }

private:
    // The row on the page, from 0 to 11, not the setting's index; the settings page adds the
    // scroll offset.
    long mRow;
};

// Hooks a new event to a control's trigger; the control keeps its own reference.
void Hook(UIControl* control, uint64_t trigger, UIEvent* event)
{
    if (control != nullptr)
        control->SetTriggerEvent(trigger, event);
    // The creator's reference is given up whether or not there was a control, so callers can pass
    // a new event and forget it.
    event->Dereference();
}

UWideString Wide(const std::string& text)
{
    return UWideString(text.c_str());
}

GEFont* LabelFont(UIControl* control)
{
    // Finds the font a check box or radio button already uses, so that new text can keep it; the
    // rows and the OK button also borrow the switch's font this way. A null control or one of
    // another kind gives null.
    if (auto* const box = dynamic_cast<UICheckBox*>(control))
        return box->GetLabel() != nullptr ? box->GetLabel()->GetFont() : nullptr;
    if (auto* const radio = dynamic_cast<UIRadioButton*>(control))
        return radio->GetLabel() != nullptr ? radio->GetLabel()->GetFont() : nullptr;
    return nullptr;
}

} // namespace

// Can be pointed at another function; a result other than 0 means the new instance was started.
int (*VHModsPage::sStartAgain)() = &StartAgain;

VHModsPage::VHModsPage(VHModManager& manager)
    : mManager(manager), mPage(new VHModSettingsPage(manager))
{}

VHModsPage::~VHModsPage()
{
    // Another page may have been opened since, and its events must go on reaching it.
    if (sPage == this)
        sPage = nullptr;
    delete mPage;
}

UIControl* VHModsPage::At(const long pagePlace) const
{
    if (mForm == nullptr)
        return nullptr;
    // Page places are fixed numbers that the layout turns into places on the form. An unbound page
    // or a place outside the form gives null, which passes through the callers' dynamic_cast and
    // skips the control.
    const long place = VHModGetPageLayout().FormPlace(pagePlace);
    if (place < 0 || static_cast<unsigned long>(place) >= mForm->GetControlCount())
        return nullptr;
    return mForm->GetControl(static_cast<unsigned long>(place));
}

void VHModsPage::SetLabel(const long pagePlace, const std::string& text)
{
    if (auto* const label = dynamic_cast<UITextLabel*>(At(pagePlace)))
        label->SetText(Wide(text.empty() ? std::string(" ") : text), true);
}

void VHModsPage::Show(const long pagePlace, const bool shown)
{
    if (UIControl* const control = At(pagePlace))
        control->SetDisplayMode(shown ? 1 : 0);
}

void VHModsPage::Open(UIForm* const screen)
{
    // Done first, so that a screen which fails the tests below leaves the page unbound instead of
    // tied to the previous form.
    Unbind();
    mOtherRestart = false;
    mPage->SetOtherRestart(false);
    const VHModPageLayout& layout = VHModGetPageLayout();
    if (screen == nullptr || layout.mTabPlace < 0)
        return;
    // At looks controls up through mForm, so the form is set before the check and taken back if a
    // control is lacking.
    mForm = screen;
    // Every control of the page must be there, or the page stays unbound.
    bool complete = At(kVHModPageTab) != nullptr;
    for (const long place : kVHModPageSingles)
        complete = complete && At(place) != nullptr;
    for (long place = kVHModPageFirstRow; place <= kVHModPageLastPlace; ++place)
        complete = complete && At(place) != nullptr;
    if (!complete) {
        mForm = nullptr;
        return;
    }
    sPage = this;
    // The button's own caption at the first opening is the usual one (the interface text when
    // it has none); later the page may have written "Restart" there.
    if (const auto* const ok = dynamic_cast<const UIButton*>(mForm->GetControl(kOKPlace));
        mUsualOK.GetLength() == 0 && ok != nullptr && ok->GetText() != nullptr)
        mUsualOK = ok->GetText()->mText;
    if (mUsualOK.GetLength() == 0)
        UResourceFile().GetString(kOKText, mUsualOK);
    // Comes before FillList and FillMod, which show the mods it reads again and the selection it
    // resets.
    mPage->Open();
    if (auto* const tab = dynamic_cast<UIRadioButton*>(At(kVHModPageTab)))
        tab->SetText(Wide("Mods"), LabelFont(tab));
    Hook(At(kVHModPageTab), kUITriggerClicked, new VHModTabEvent());
    SetLabel(kVHModPageTitle, "Mods");
    if (auto* const box = dynamic_cast<UICheckBox*>(At(kVHModPageSwitch)))
        box->SetText(Wide(" "), LabelFont(box));
    Hook(At(kVHModPageList), kUITriggerSelectionChanged, new VHModListEvent(0));
    Hook(At(kVHModPageSwitch), kUITriggerChecked, new VHModListEvent(1));
    Hook(At(kVHModPageSwitch), kUITriggerUnchecked, new VHModListEvent(2));
    Hook(At(kVHModPageUp), kUITriggerClicked, new VHModListEvent(3));
    Hook(At(kVHModPageDown), kUITriggerClicked, new VHModListEvent(4));
    auto* const wheel = new VHModWheelEvent();
    // The wheel event belongs to the form and not to a control, so Hook does not serve and the
    // creator's reference is dropped by hand.
    mForm->SetFormEvent(kUIFormWheelEvent, wheel);
    wheel->Dereference();
    if (auto* const bar = dynamic_cast<UIScrollBar*>(At(kVHModPageScroll));
        bar != nullptr && bar->GetSlider() != nullptr)
        Hook(bar->GetSlider(), kUITriggerValueChanged, new VHModScrollEvent());
    for (long r = 0; r < static_cast<long>(kVHModPageRows); ++r) {
        // Each row takes six places in a fixed order: label, slider, number, check box, combo box,
        // header. Row 2 starts 12 places after the first row, and its slider is at 13. FillRow and
        // OptionChanged count the same way, so a change of order has to be made in all three.
        const long first = kVHModPageFirstRow + 6 * r;
        Hook(At(first + 1), kUITriggerValueChanged, new VHModOptionEvent(r));
        // Both triggers lead to the same event, because OptionChanged reads the new state from the
        // box itself.
        Hook(At(first + 3), kUITriggerChecked, new VHModOptionEvent(r));
        Hook(At(first + 3), kUITriggerUnchecked, new VHModOptionEvent(r));
        Hook(At(first + 4), kUITriggerSelectionChanged, new VHModOptionEvent(r));
    }
    FillList();
    FillMod();
    // The page is filled but starts hidden; ShowTab enables the group when the tab is clicked.
    if (UIEntityGroup* const group =
            mForm->GetEntityGroup(static_cast<unsigned long>(layout.mPageGroup)))
        group->Disable();
}

void VHModsPage::Unbind()
{
    // sPage is left as it is: a late event still arrives, finds no bound form and changes nothing.
    mForm = nullptr;
    mShown = false;
}

void VHModsPage::FillList()
{
    auto* const list = dynamic_cast<UILBString*>(At(kVHModPageList));
    if (list == nullptr)
        return;
    mFilling = true;
    list->DeleteAllEntries();
    for (const std::string& entry : mPage->ListEntries())
        list->AppendLine(Wide(entry));
    // With no mods the selected index is 0 and names no entry, so nothing is selected.
    if (mPage->GetSelected() < mManager.mMods.size())
        list->ChangeSelectionIndex(mPage->GetSelected(), false, true);
    mFilling = false;
}

void VHModsPage::FillMod()
{
    if (mForm == nullptr)
        return;
    mFilling = true;
    const VHModPageView view = mPage->View();
    Show(kVHModPageUp, view.mUpShown);
    Show(kVHModPageDown, view.mDownShown);
    Show(kVHModPageSwitch, view.mSwitchShown);
    if (auto* const box = dynamic_cast<UICheckBox*>(At(kVHModPageSwitch)))
        box->SetChecked(view.mSwitchChecked);
    SetLabel(kVHModPageName, view.mName);
    SetLabel(kVHModPageInfo, view.mInfo);
    if (auto* const bar = dynamic_cast<UIScrollBar*>(At(kVHModPageScroll))) {
        if (UISlider* const slider = bar->GetSlider()) {
            // The range is set before the value, so that the position is measured against the
            // range it belongs to and not the previous mod's.
            slider->SetRange(0, static_cast<unsigned long>(view.mScrollLast));
            slider->SetPageSize(view.mScrollPage);
            slider->SetCurrentRangeValue(view.mScrollPosition);
        }
        bar->SetDisplayMode(view.mScrollShown ? 1 : 0);
    }
    // Runs after View has held the scroll position to this mod's settings; FillRow takes the view
    // again for its own row.
    for (size_t r = 0; r < kVHModPageRows; ++r)
        FillRow(r);
    SetLabel(kVHModPageHelp, view.mHelp);
    Show(kVHModPageHelp, !view.mHelp.empty());
    mFilling = false;
    ShowOKText();
}

// Hides all six controls of the row, then fills and shows the ones its kind needs. The caller must
// have set mFilling, since writing to the controls may raise their change events.
void VHModsPage::FillRow(const size_t r)
{
    const long first = kVHModPageFirstRow + 6 * static_cast<long>(r);
    for (long c = 0; c < 6; ++c)
        Show(first + c, false);
    const VHModPageRow row = mPage->View().mRows[r];
    if (row.mKind == VHModPageRow::Kind::None)
        return;
    long tip = 0;
    if (!row.mTip.empty()) {
        char key[64];
        // The text key belongs to the row and not to the setting, so twelve keys serve however
        // long the list is, and each is overwritten as the page scrolls. Row 0 uses
        // mods_page_setting_tip_1.
        std::snprintf(key, sizeof key, "mods_page_setting_tip_%ld", static_cast<long>(r + 1));
        tip = VHModSetInterfaceText(key, row.mTip);
        // A negative answer, meaning no text id, becomes 0.
        tip = tip < 0 ? 0 : tip;
    }
    // Written even when the tip is 0, so that a row does not keep the tip of the setting it showed
    // before.
    for (long c = 0; c < 6; ++c)
        if (UIControl* const control = At(first + c))
            control->SetHelpTextID(static_cast<uint64_t>(tip));
    switch (row.mKind) {
    case VHModPageRow::Kind::ReadOnly:
        SetLabel(first, row.mLabel);
        SetLabel(first + 2, row.mNumber);
        Show(first, true);
        Show(first + 2, true);
        break;
    case VHModPageRow::Kind::Slider:
        if (auto* const slider = dynamic_cast<UISlider*>(At(first + 1))) {
            slider->SetRange(0, static_cast<unsigned long>(row.mSteps));
            slider->SetPageSize(1);
            slider->SetCurrentRangeValue(row.mPosition);
        }
        SetLabel(first, row.mLabel);
        SetLabel(first + 2, row.mNumber);
        Show(first, true);
        Show(first + 1, true);
        Show(first + 2, true);
        break;
    case VHModPageRow::Kind::Toggle:
        if (auto* const box = dynamic_cast<UICheckBox*>(At(first + 3))) {
            // The check box draws the setting's name itself, so the row's label place stays
            // hidden.
            box->SetText(Wide(row.mLabel), LabelFont(At(kVHModPageSwitch)));
            box->SetChecked(row.mChecked);
        }
        Show(first + 3, true);
        break;
    case VHModPageRow::Kind::Choice:
        if (auto* const combo = dynamic_cast<UIComboBox*>(At(first + 4))) {
            combo->DeleteAllEntries();
            for (const std::string& choice : row.mChoices)
                combo->AppendLine(Wide(choice));
            // An empty list has no entry to select.
            if (!row.mChoices.empty())
                combo->SetCurrentSelection(row.mChoice);
        }
        SetLabel(first, row.mLabel);
        Show(first, true);
        Show(first + 4, true);
        break;
    case VHModPageRow::Kind::Header:
        SetLabel(first + 5, row.mLabel);
        Show(first + 5, true);
        break;
    case VHModPageRow::Kind::None: break;
    }
}

void VHModsPage::ShowOKText()
{
    // The switch is needed because the caption is written in its label's font.
    if (mForm == nullptr || At(kVHModPageSwitch) == nullptr)
        return;
    auto* const ok = dynamic_cast<UIButton*>(mForm->GetControl(kOKPlace));
    if (ok == nullptr)
        return;
    // Asked with an empty usual caption, so that an empty answer means the usual one; that is kept
    // as wide text in mUsualOK and needs no conversion.
    const std::string caption = mPage->OKCaption("");
    ok->SetText(caption.empty() ? mUsualOK : Wide(caption), LabelFont(At(kVHModPageSwitch)));
}

void VHModsPage::SetInGame(const bool inGame)
{
    mInGame = inGame;
    mPage->SetInGame(inGame);
    ShowOKText();
}

// Open sets this back to false, so the caller has to give it again after each opening.
void VHModsPage::SetOtherRestart(const bool restart)
{
    mOtherRestart = restart;
    mPage->SetOtherRestart(restart);
    ShowOKText();
}

void VHModsPage::Hide(UIForm* const screen)
{
    if (mForm == nullptr || screen != mForm)
        return;
    if (UIEntityGroup* const group =
            mForm->GetEntityGroup(static_cast<unsigned long>(VHModGetPageLayout().mPageGroup)))
        group->Disable();
    // The form stays bound, so changes made on the page still wait for Apply or Cancel while
    // another tab is shown.
    mShown = false;
}

void VHModsPage::ShowTab()
{
    if (mForm == nullptr)
        return;
    // The screen's groups 1 to 3 go off before the page's own group comes on.
    for (unsigned long group = 1; group <= 3; ++group)
        if (UIEntityGroup* const entities = mForm->GetEntityGroup(group))
            entities->Disable();
    if (UIEntityGroup* const group =
            mForm->GetEntityGroup(static_cast<unsigned long>(VHModGetPageLayout().mPageGroup)))
        group->Enable();
    if (UIBackground* const background = mForm->GetBackgroundByID(kVideoBackground))
        background->SetVisibility(false);
    mShown = true;
    // Filled after the group is enabled, so FillMod has the last word on which of the page's
    // controls are displayed.
    FillList();
    FillMod();
}

void VHModsPage::ListAction(const long action)
{
    if (mFilling || mForm == nullptr)
        return;
    switch (action) {
    case 1:
    case 2:
        // Switching a mod changes its mark in the list and perhaps the OK caption, but not its
        // settings, so the rows are not filled again.
        mPage->SwitchSelected(action == 1);
        FillList();
        ShowOKText();
        return;
    case 3: mPage->MoveUp(); break;
    case 4: mPage->MoveDown(); break;
    default: {
        auto* const list = dynamic_cast<UILBString*>(At(kVHModPageList));
        uint64_t selection = 0;
        // Nothing happens when no selection can be read or the mod is already chosen, which keeps
        // the scroll position.
        if (list == nullptr || list->GetCurrentSelection(selection) != keseOK ||
            selection == mPage->GetSelected())
            return;
        // The list already shows the new selection, so only the mod's side of the page is filled.
        mPage->Choose(static_cast<size_t>(selection));
        FillMod();
        return;
    }
    }
    // After a move the list is rebuilt in the new order with the moved mod still selected, and
    // FillMod updates the up and down buttons for its new place.
    FillList();
    FillMod();
}

void VHModsPage::Wheel(UIForm* const form)
{
    const long amount = UIManager::GetMouseWheelScrollAmount();
    // The control under the pointer is offered the turn first, and if it takes it the page does
    // not scroll. This comes before the test of mShown, so controls on the screen's other tabs get
    // the wheel too.
    if (form != nullptr && form->GetMouseOverControl() != nullptr &&
        form->GetMouseOverControl()->MouseWheelTurned(amount) == keseOK)
        return;
    UIControl* const label = At(kVHModPageFirstRow);
    UIControl* const bar = At(kVHModPageScroll);
    if (form == nullptr || form != mForm || !mShown || amount == 0 || label == nullptr ||
        bar == nullptr || mPage->GetSelected() >= mManager.mMods.size())
        return;
    const GERectangle& top = label->GetRectangle();
    const GERectangle& right = bar->GetRectangle();
    // The area of the setting rows, from the top left of the first row's label to the bottom right
    // of the scroll bar. Turns outside it do nothing.
    const GERectangle area = GERectangle::FromEdges(top.left, top.top, right.right, right.bottom);
    if (!area.Contains(form->GetMouseLocation()))
        return;
    const size_t before = mPage->GetFirst();
    mPage->Wheel(amount);
    // Already at the first or last position, so there is nothing to redraw.
    if (mPage->GetFirst() == before)
        return;
    // mFilling is not set here, so a change event from the slider gets through to Scrolled, which
    // fills the rows.
    if (auto* const scroll = dynamic_cast<UIScrollBar*>(bar);
        scroll != nullptr && scroll->GetSlider() != nullptr)
        scroll->GetSlider()->SetCurrentRangeValue(static_cast<long>(mPage->GetFirst()));
    else
        Scrolled();
}

void VHModsPage::Scrolled()
{
    if (mForm == nullptr || mFilling)
        return;
    auto* const bar = dynamic_cast<UIScrollBar*>(At(kVHModPageScroll));
    if (bar == nullptr || bar->GetSlider() == nullptr)
        return;
    // The slider is only read and the rows alone are filled again, so the bar is not moved while
    // the player drags it.
    mPage->Scroll(static_cast<long>(bar->GetSlider()->GetCurrentValue()));
    mFilling = true;
    for (size_t r = 0; r < kVHModPageRows; ++r)
        FillRow(r);
    mFilling = false;
}

void VHModsPage::OptionChanged(const long row)
{
    if (mFilling || mForm == nullptr || row < 0 || row >= static_cast<long>(kVHModPageRows))
        return;
    const size_t r = static_cast<size_t>(row);
    const long first = kVHModPageFirstRow + 6 * row;
    // What to read depends on the setting now in the row, not on which control sent the event.
    const VHModPageRow shown = mPage->View().mRows[r];
    switch (shown.mKind) {
    case VHModPageRow::Kind::Choice:
        if (const auto* const combo = dynamic_cast<const UIComboBox*>(At(first + 4)))
            mPage->SetChoice(r, static_cast<long>(combo->GetCurrentSelection()));
        break;
    case VHModPageRow::Kind::Toggle:
        if (const UIControl* const box = At(first + 3))
            mPage->SetToggle(r, box->GetChecked());
        break;
    case VHModPageRow::Kind::Slider:
        if (const auto* const slider = dynamic_cast<const UISlider*>(At(first + 1))) {
            mPage->SetSlider(r, static_cast<long>(slider->GetCurrentValue()));
            // Only the number is rewritten, from the value the manager now holds. Filling the
            // whole row would set the slider again while it is being moved.
            SetLabel(first + 2, mPage->View().mRows[r].mNumber);
        }
        break;
    // Read-only, header and blank rows have nothing to change.
    default: return;
    }
    ShowOKText();
}

bool VHModsPage::Apply()
{
    if (mForm == nullptr)
        return false;
    // Unbinding first means that a second Apply, or a Cancel after it, does nothing until the next
    // Open.
    Unbind();
    return mPage->Apply();
}

void VHModsPage::Cancel()
{
    if (mForm == nullptr)
        return;
    Unbind();
    mPage->Cancel();
}

bool VHModsPage::Reset(UIForm* const screen)
{
    // False tells the caller that this page was not the one on show and that nothing was reset.
    if (mForm == nullptr || screen != mForm || !mShown)
        return false;
    mPage->Reset();
    // The list and the selected mod's rows are filled again, so that the controls show the
    // restored values.
    FillList();
    FillMod();
    return true;
}

void VHModsPage::RestartGame()
{
    // Without a game window (headless) only the new instance and the quit.
    if (gGameWindow != nullptr)
        if (PlatWindow* const window = gGameWindow->GetNativeHandle()) {
            // The old window leaves full screen and is hidden before the new instance is started
            // below.
            if (PlatWindowIsFullscreen(window) != 0)
                PlatWindowSetFullscreen(window, 0);
            PlatWindowShow(window, 0);
        }
    // Without a start function the result is 0, which is logged as a failed start.
    const int started = sStartAgain != nullptr ? sStartAgain() : 0;
    mManager.Log("%s",
                 started != 0 ? "the game starts again" : "the game could not be started again");
    // The quit is posted whether or not the new instance started.
    if (gUserInterface != nullptr)
        gUserInterface->PostQuit();
}

void VHInstallModsPage()
{
    // A second call keeps the existing page and only registers it again.
    if (sInstalled == nullptr)
        sInstalled = new VHModsPage(gModManager);
    VHSetModPageHost(sInstalled);
}

void VHRemoveModsPage()
{
    // The host is cleared before the page is deleted, so that it is never left pointing at a
    // deleted page. The destructor clears sPage in the same way.
    VHSetModPageHost(nullptr);
    delete sInstalled;
    sInstalled = nullptr;
}
