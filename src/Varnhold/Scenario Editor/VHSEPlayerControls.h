// The small makers that the player page, its rows, its game settings and its tech tree share: each
// control is styled as the editor's controls are (background opacity 0.4, the editor's yellow
// text), takes the next slot of the form as its form index, is added to an entity group of the
// form and is owned by the caller's list, which deletes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GEColor.h"
#include "GERectangle.h"
#include "UIEvent.h"
#include "UWideString.h"

class UICheckBox;
class UIComboBox;
class UIControl;
class UIEditBox;
class UIForm;
class UISlider;
class UITextLabel;

// The editor's text colour and the controls' background opacity.
inline const GEColor kVHSEYellow{254.0f / 255.0f, 247.0f / 255.0f, 32.0f / 255.0f};
constexpr float kVHSEOpacity = 0.4f;

// The rectangle of w x h pixels from (x, y): it covers x to x + w - 1 and y to y + h - 1.
GERectangle VHSEBox(float x, float y, float width, float height);
// A built-in text; "%s %ld" and "%ld %s" forms of a text and a number.
UWideString VHSEText(long id);
UWideString VHSETextNumber(long id, long number);
UWideString VHSENumberText(long number, long id);
UWideString VHSENumber(long number);
std::string VHSETextOf(const UWideString& text);

// Where the makers put their controls: the form, the running slot, the group and the owner list.
class VHSEControlMaker
{
public:
    VHSEControlMaker(UIForm* form, unsigned long& slot, std::vector<UIControl*>& owned)
        : mForm(form), mSlot(slot), mOwned(owned)
    {}

    UIForm* GetForm() const { return mForm; }
    unsigned long NextSlot() { return mSlot++; }
    // Adds a made control: styled, in the group, owned.
    template <typename T>
    T* Add(T* control, unsigned long group)
    {
        Own(control, group);
        return control;
    }
    UITextLabel* Label(unsigned long id, const UWideString& text, const GERectangle& box,
                       unsigned long group);
    UIComboBox* Combo(unsigned long id, const GERectangle& box, unsigned long listHeight,
                      unsigned long group);
    UIEditBox* Edit(unsigned long id, unsigned long maxLength, bool digits, const GERectangle& box,
                    unsigned long group);
    UICheckBox* Check(unsigned long id, const UWideString& text, const GERectangle& box,
                      unsigned long group);
    UISlider* Slider(unsigned long id, const GERectangle& box, unsigned long minimum,
                     unsigned long maximum, unsigned long group);

private:
    void Own(UIControl* control, unsigned long group);

    UIForm* const mForm;
    unsigned long& mSlot;
    std::vector<UIControl*>& mOwned;
};

// Takes the controls out of the form's slots, draw list and entity groups, so that the form holds
// no pointer to them once their owner deletes them.
void VHSEDetachControls(UIForm* form, const std::vector<UIControl*>& controls);
// A click handler that runs one piece of work: the player page's buttons do their part on their
// click trigger, which both the pointer's release and the keyboard fire.
class VHSEEClick : public UIEvent
{
public:
    explicit VHSEEClick(std::function<void()> work) : mWork(std::move(work)) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        mWork();
        return keseOK;
    }

private:
    std::function<void()> mWork;
};
// Binds the work to the control's click trigger.
void VHSEBindClick(UIControl* control, std::function<void()> work);

// Shows (true) or hides a control; null is passed over.
void VHSEShow(UIControl* control, bool shown);
// A combo box's entries replaced, and its selection without firing its selection event.
void VHSEFillCombo(UIComboBox* box, const std::vector<UWideString>& lines);
void VHSESelectQuietly(UIComboBox* box, long index);
// The number of a combo box's entries.
unsigned long VHSEComboCount(const UIComboBox* box);

// The editor's player keys: while the player box is shown, the digit keys 1 to 8 choose player 1
// to 8 (the highest of several pressed wins), with Alt held player 9 to 16; a player above the
// scenario's count selects nothing. True when a digit key was just pressed, whether it chose a
// player or not (the key is the editor's in that pass).
bool VHSEChoosePlayerByKey(UIComboBox* playerBox, unsigned long playerCount);
