// The form's side of the input the UI manager routes to the top form: the control under the
// pointer, the mouse and keyboard passes with the hot keys, the tab order and the help texts.
#include <cmath>

#include "ISEntity.h"
#include "ISMouse.h"
#include "TMPoll.h"
#include "UIAnchor.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "UITextLabel.h"

namespace {

// All four edges count as inside, so a point on an edge shared by two controls lies in both and
// the order of the search decides.
bool Inside(const GERectangle& r, const GE2DPoint& p)
{
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// Stays null when there is no mouse or GetEntity supplies nothing, so callers check the result
// before using it.
ISEntity* MouseEntity(const unsigned long index)
{
    ISEntity* entity = nullptr;
    if (gISMouse != nullptr)
        gISMouse->GetEntity(index, entity);
    return entity;
}

} // namespace

// Searches the groups from last to first and returns the first control that holds the pointer, so
// later groups cover earlier ones; within a group the earlier entity wins. Without mappedPass the
// raw pointer is compared with the control's rectangle. With it, the pointer is first mapped
// through the control's anchor, and anchorFive chooses which half of the controls this pass looks
// at.
UIControl* UIForm::HitTest(const GE2DPoint& pointer, const bool mappedPass,
                           const bool anchorFive) const
{
    for (auto group = mEntityGroups.rbegin(); group != mEntityGroups.rend(); ++group) {
        if ((*group)->GetDisabled())
            continue;
        for (UIEntity* const entity : (*group)->GetEntities()) {
            if (entity->mEntityKind != kUIEntityControl)
                continue;
            UIControl* const control = static_cast<UIControl*>(entity);
            if (control->GetDisplayMode() == 0)
                continue;
            if (!mappedPass) {
                if (Inside(control->GetRectangle(), pointer))
                    return control;
                continue;
            }
            const uint64_t anchor = control->GetFormMapAnchor();
            // With anchorFive false this skips controls whose anchor is kUIMappingOff; with it
            // true, it skips all the others. The two mapped passes together therefore cover each
            // control once.
            if ((anchor == kUIMappingOff) != anchorFive)
                continue;
            if (Inside(control->GetRectangle(), UIAnchor::MapToDesign(this, anchor, pointer)))
                return control;
        }
    }
    return nullptr;
}

void UIForm::UpdateMouseLocation(const GE2DPoint& pointer)
{
    mMouseLocation = pointer;
    UIControl* hit = nullptr;
    // A capturing control keeps the hit while the pointer is inside it, whatever lies on top. Once
    // the pointer leaves it, the normal search runs even though the capture still holds.
    if (mMouseCaptured != nullptr &&
        Inside(mMouseCaptured->GetRectangle(),
               UIAnchor::MapToDesign(this, mMouseCaptured->GetFormMapAnchor(), pointer))) {
        hit = mMouseCaptured;
    } else if (mMappedHeight != 0) {
        // Mapped controls are searched first in all groups, so one of them wins over a
        // kUIMappingOff control even when the latter sits in a later group.
        hit = HitTest(pointer, true, false);
        if (hit == nullptr)
            hit = HitTest(pointer, true, true);
    } else {
        hit = HitTest(pointer, false, false);
    }
    // The pointer has reached the tooltip itself, so the tooltip is taken down and its delay
    // replaced.
    if (mUseToolTips && mHelpLabel != nullptr && mPopup == mHelpLabel && hit == mHelpLabel) {
        mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
        mHelpLabel->SetDisplayMode(0);
        SetPopup(nullptr);
    }
    if (hit != mMouseOverControl)
        SetMouseOverControl(hit);
}

// Fires the leave trigger while mMouseOverControl still names the old control, and the enter
// trigger once it names the new one, so handlers that read the member see a matching state. Null
// means that the pointer is over no control.
void UIForm::SetMouseOverControl(UIControl* const control)
{
    if (mMouseOverControl != nullptr)
        mMouseOverControl->FireTriggerEvent(kUITriggerMouseLeave);
    mMouseOverControl = control;
    if (control != nullptr)
        control->FireTriggerEvent(kUITriggerMouseEnter);
    if (mHelpLabel == nullptr)
        return;
    // A new poll drops whatever delay was running for the previous control.
    mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
    if (mUseToolTips && mPopup == mHelpLabel)
        SetPopup(nullptr);
    mHelpLabel->SetDisplayMode(0);
    UWideString text;
    // The delay starts only for a control that has a help string. The label gets its text now but
    // stays hidden until UpdateHelpText finds that the poll has elapsed.
    if (control != nullptr && control->GetHelpString(text)) {
        mHelpPoll->Start();
        if (UITextLabel* const label = dynamic_cast<UITextLabel*>(mHelpLabel))
            label->SetText(text, true);
    }
}

// Passes the mouse to the capturing control or, without one, to the control under the pointer,
// then runs the form's own events. Several events can run in one call, and the returned result is
// that of the last one that ran.
ESResult UIForm::UpdateMouse()
{
    bool wheelFree = true;
    UIControl* const target = mMouseCaptured != nullptr ? mMouseCaptured : mMouseOverControl;
    if (target != nullptr) {
        target->UpdateMouse(
            UIAnchor::MapToDesign(this, target->GetFormMapAnchor(), mMouseLocation));
        // The capture is read again here, after the target's update, so a capture taken or
        // released during that update already counts for the wheel and for the form events below.
        if (mMouseCaptured == nullptr) {
            const long step = UIManager::GetMouseWheelScrollAmount();
            // A control that answers keseOK has used the wheel, which keeps the form's wheel event
            // from running as well.
            if (step != 0)
                wheelFree = target->MouseWheelTurned(step) != keseOK;
        }
    }
    // While a control holds the mouse, the form's events stay silent.
    if (mMouseCaptured != nullptr)
        return keseOK;
    ESResult result = keseOK;
    ISEntity* const x = MouseEntity(0);
    ISEntity* const y = MouseEntity(1);
    ISEntity* const wheel = MouseEntity(2);
    ISEntity* const left = MouseEntity(3);
    ISEntity* const right = MouseEntity(4);
    ISEntity* const middle = MouseEntity(5);
    // An event slot that is not filled leaves the result of the earlier events in place.
    const auto run = [this, &result](const unsigned long type) {
        if (mFormEvents[type] != nullptr)
            result = mFormEvents[type]->ProcessEvent(this, nullptr);
    };
    // Movement on both axes in one update still gives a single move event.
    if ((x != nullptr && x->GetValue() != 0) || (y != nullptr && y->GetValue() != 0))
        run(kUIFormMouseMoveEvent);
    if (wheelFree && wheel != nullptr && wheel->GetValue() != 0)
        run(kUIFormWheelEvent);
    if (left != nullptr) {
        if (left->JustPressed())
            run(kUIFormLeftPressedEvent);
        if (left->JustUnpressed())
            run(kUIFormLeftReleasedEvent);
        if (left->JustDoublePressed())
            run(kUIFormLeftDoublePressedEvent);
    }
    if (middle != nullptr) {
        if (middle->JustPressed())
            run(kUIFormMiddlePressedEvent);
        if (middle->JustUnpressed())
            run(kUIFormMiddleReleasedEvent);
        if (middle->JustDoublePressed())
            run(kUIFormMiddleDoublePressedEvent);
    }
    if (right != nullptr) {
        if (right->JustPressed())
            run(kUIFormRightPressedEvent);
        if (right->JustUnpressed())
            run(kUIFormRightReleasedEvent);
        if (right->JustDoublePressed())
            run(kUIFormRightDoublePressedEvent);
    }
    return result;
}

// Offers the keyboard to the hot keys first, then to the tab key, and last to a control. The first
// two are skipped while the capturing control has its IME enabled, so that keys used in composing
// text trigger nothing else.
ESResult UIForm::UpdateKeyboard()
{
    if (mKeyboardCaptured == nullptr || !mKeyboardCaptured->GetIMEEnabled()) {
        bool fired = false;
        // The newest group goes first, and a group in which an ordinary hot key fired hides the
        // groups before it.
        for (auto group = mHotKeyGroups.rbegin(); group != mHotKeyGroups.rend() && !fired;
             ++group) {
            for (auto key = group->rbegin(); key != group->rend(); ++key) {
                // After an ordinary key has fired, the rest of its group is still walked, but only
                // for pass-through keys. If the last of three keys fires, an ordinary second key
                // is skipped while a pass-through first key still gets its chance.
                if (fired && !(*key)->GetPassThrough())
                    continue;
                // A pass-through key that fires does not set the flag, so tabbing and the focused
                // control still see the keyboard in this update.
                if ((*key)->FireEvents() && !(*key)->GetPassThrough())
                    fired = true;
            }
        }
        if (fired)
            return keseOK;
        if (mTabbingOn && sTabKey != nullptr && sTabKey->JustPressed()) {
            if (sShiftKey != nullptr && sShiftKey->GetValue() != 0)
                ShiftTab();
            else
                Tab();
            return keseOK;
        }
    }
    // Without a capture, the control at the tab index gets the keyboard, but only while tabbing is
    // on; otherwise nobody does.
    UIControl* const target = mKeyboardCaptured != nullptr
                                  ? mKeyboardCaptured
                                  : (mTabbingOn ? GetControl(mTabIndex) : nullptr);
    if (target != nullptr)
        target->UpdateKeyboard();
    return keseOK;
}

bool UIForm::IsRadio(const unsigned long slot) const
{
    const UIControl* const control = GetControl(slot);
    return control != nullptr && control->GetType() == kUIKindRadioButton;
}

// A control can take the focus when its display mode is exactly 1, it is tabable and its group is
// not disabled. A control that belongs to no group passes the last test.
bool UIForm::TabCandidate(const unsigned long slot) const
{
    const UIControl* const control = GetControl(slot);
    if (control == nullptr || control->GetDisplayMode() != 1 || !control->GetTabable())
        return false;
    const UIEntityGroup* const group = GetEntityGroupById(control->GetID());
    return group == nullptr || !group->GetDisabled();
}

// Moves the slot to the checked button of the unbroken run of radio buttons around it, looking
// backwards first. With buttons in slots 3 to 5 and 5 checked, slot 3 becomes 5. The slot is
// unchanged if it holds no radio button, is already checked, or nothing in the run is checked.
void UIForm::CheckedRadioButton(long& slot) const
{
    const UIControl* const start = GetControl(static_cast<unsigned long>(slot));
    if (start == nullptr || start->GetType() != kUIKindRadioButton || start->GetChecked())
        return;
    for (long s = slot - 1; s >= 0 && IsRadio(static_cast<unsigned long>(s)); --s)
        if (GetControl(static_cast<unsigned long>(s))->GetChecked()) {
            slot = s;
            return;
        }
    for (long s = slot + 1;
         s < static_cast<long>(mControls.size()) && IsRadio(static_cast<unsigned long>(s)); ++s)
        if (GetControl(static_cast<unsigned long>(s))->GetChecked()) {
            slot = s;
            return;
        }
}

// Walks from the focused slot in one direction, wrapping at the ends, until a control can take the
// focus. Nothing changes if the walk comes back to where it began.
void UIForm::MoveFocus(const bool forwards)
{
    const long count = static_cast<long>(mControls.size());
    if (!mTabbingOn || count == 0)
        return;
    const long focused = static_cast<long>(mTabIndex);
    const auto step = [count, forwards](const long slot) {
        // Adding count before the modulo keeps the backward step from going negative: with 5
        // controls, slot 0 gives (0 + 5 - 1) % 5 = 4.
        return forwards ? (slot + 1) % count : (slot + count - 1) % count;
    };
    // The run of radio buttons the walk is in, passed as one stop.
    const auto skipRun = [this, &step, focused](long slot) {
        // Stopping at the focused slot ends the loop when all controls are radio buttons and the
        // focus is on one of them.
        while (IsRadio(static_cast<unsigned long>(slot)) && slot != focused)
            slot = step(slot);
        return slot;
    };
    long slot = step(focused);
    // From a radio button, the tab key leaves the whole run instead of going to its next button.
    if (IsRadio(static_cast<unsigned long>(focused)))
        slot = skipRun(slot);
    // The walked counter ends the loop when the tab index lies outside the controls, since the
    // slot could then never equal it.
    for (long walked = 0; slot != focused && walked <= count; ++walked) {
        if (TabCandidate(static_cast<unsigned long>(slot))) {
            long chosen = slot;
            CheckedRadioButton(chosen);
            if (UIControl* const old = GetControl(mTabIndex))
                old->TabbedFrom();
            // The checked button that replaced the candidate may itself be hidden, not tabable or
            // disabled. The old control then gets its focus back and the tab index stays.
            if (!TabCandidate(static_cast<unsigned long>(chosen))) {
                if (UIControl* const old = GetControl(mTabIndex))
                    old->TabbedTo();
                return;
            }
            // The control is told before mTabIndex changes, so during TabbedTo the index still
            // names the old stop.
            GetControl(static_cast<unsigned long>(chosen))->TabbedTo();
            mTabIndex = static_cast<unsigned long>(chosen);
            return;
        }
        if (IsRadio(static_cast<unsigned long>(slot)))
            slot = skipRun(slot);
        else
            slot = step(slot);
    }
}

void UIForm::Tab()
{
    MoveFocus(true);
}

void UIForm::ShiftTab()
{
    MoveFocus(false);
}

// Moves the focus straight to a slot and returns whether it took it. Only GetTabable is asked, so
// unlike MoveFocus this neither tests the display mode or the group nor swaps in the checked radio
// button.
bool UIForm::SetTabStop(const unsigned long slot)
{
    UIControl* const old = GetControl(mTabIndex);
    if (old != nullptr)
        old->TabbedFrom();
    UIControl* const control = GetControl(slot);
    if (control != nullptr && control->GetTabable()) {
        control->TabbedTo();
        mTabIndex = slot;
        return true;
    }
    // The old control was told that it lost the focus before the slot was checked, so a refusal
    // has to give it back.
    if (old != nullptr)
        old->TabbedTo();
    return false;
}

void UIForm::SetTabbing(const bool on)
{
    mTabbingOn = on;
    ResetFocus();
}

// Hides the present popup, if there is one, and makes the given control the popup; null only
// closes. The surroundings are redrawn here when closing, or when another control replaces the
// help label.
void UIForm::SetPopup(UIControl* const control)
{
    if (mPopup != nullptr) {
        if (control == nullptr || (control != mPopup && mPopup == mHelpLabel)) {
            GERectangle area = mPopup->GetRectangle();
            if (mPopup == mHelpLabel && mToolTipShadow && mManager != nullptr) {
                GERectangle shadow;
                GetToolTipShadowRectangle(area, shadow);
                mManager->AddDirtyRectangle(shadow, this);
                GERectangle overlap;
                if (shadow.And(area, overlap))
                    area = overlap;
            }
            RedrawIntersectControls(area);
            // On a plain close, the callers here set the label's display mode themselves; when
            // another popup pushes the label out, it must be done at this point.
            if (mPopup == mHelpLabel && control != nullptr)
                mPopup->SetDisplayMode(0);
        }
        mPopup->HideControl();
    }
    mPopup = control;
    if (control != nullptr)
        control->SetDirty(true);
}

// The shadow has the label's size, shifted by 3 right and down: (10, 20)-(110, 40) gives (13,
// 23)-(113, 43).
void UIForm::GetToolTipShadowRectangle(const GERectangle& rectangle, GERectangle& shadow)
{
    shadow = GERectangle::FromEdges(rectangle.left + 3.0f, rectangle.top + 3.0f,
                                    rectangle.right + 3.0f, rectangle.bottom + 3.0f);
}

// Places the label by its present size, so its text must be set beforehand.
void UIForm::SetHelpTextPopupLocation()
{
    if (mHelpLabel == nullptr)
        return;
    const GERectangle& label = mHelpLabel->GetRectangle();
    const float w = label.right - label.left;
    const float h = label.bottom - label.top;
    float x = mMouseLocation.x;
    float y = mMouseLocation.y;
    const float right = mRectangle.right;
    const float bottom = mRectangle.bottom;
    // A label that would cross the right edge is pulled back to end 1 before it: with an edge at
    // 800 and a width of 150, an x of 700 becomes 649.
    if (x + w > right)
        x = right - w - 1.0f;
    // The label goes 32 below the pointer, or directly above it if there is no room. With the
    // bottom at 600 and a height of 20, a pointer at 500 gives 532, while one at 580 gives 560.
    if (h + 32.0f > bottom - y)
        y = std::floor(y) - h;
    else
        y = std::floor(y) + 32.0f;
    mHelpLabel->SetLocation(GE2DPoint(std::floor(x + 0.5f), std::floor(y + 0.5f)));
}

// Fetches the help string again for the control under the pointer, for a text that changed while
// the pointer stayed there.
void UIForm::UpdateHelpString()
{
    if (mHelpLabel == nullptr || mMouseOverControl == nullptr)
        return;
    UWideString text;
    mMouseOverControl->GetHelpString(text);
    UITextLabel* const label = dynamic_cast<UITextLabel*>(mHelpLabel);
    if (label == nullptr)
        return;
    if (mUseToolTips && mPopup == mHelpLabel && label->GetFitRectToText()) {
        // The label changes size with its text: it leaves its old place and comes back at the
        // new one.
        mHelpLabel->SetDisplayMode(0);
        SetPopup(nullptr);
        label->SetText(text, true);
        // Must follow SetText, because the position depends on the label's new size.
        SetHelpTextPopupLocation();
        mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
        mHelpLabel->SetDisplayMode(1);
        SetPopup(mHelpLabel);
        return;
    }
    label->SetText(text, true);
}

// Shows the help label once the delay has run out, or at once when forced.
void UIForm::UpdateHelpText(const bool force)
{
    if (mHelpLabel == nullptr)
        return;
    if (!force && (!mHelpPoll->IsRunning() || mHelpPoll->Poll() == 0))
        return;
    mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
    if (mUseToolTips) {
        // Any open popup, the label itself included, keeps the tooltip from opening.
        if (mPopup != nullptr)
            return;
        SetHelpTextPopupLocation();
        mHelpLabel->SetDisplayMode(1);
        SetPopup(mHelpLabel);
    } else {
        mHelpLabel->SetDisplayMode(1);
    }
}
