// The handlers that the trigger screen's controls and its sub-editors' controls fire. Each finds
// the trigger screen as the editor form's trigger page and returns 0; an event bound to a
// control is made with one reference, which the control takes over.
#pragma once

#include <string>
#include <vector>

#include "UIEvent.h"
#include "UWideString.h"

class UIComboBox;
class UIControl;
class UITextLabel;
class VHSETriggerScreen;
class VHSETSEScenarioComboBox;

// The trigger screen of the form an event runs on, or null.
VHSETriggerScreen* VHSETSScreenOf(UIForm* form);
// The id of the control that fired (0 when it is no control).
unsigned long VHSETSFiringID(UIEntity* entity);

// An event that runs one command of the screen.
class VHSEETSCommand : public UIEvent
{
public:
    using Command = void (VHSETriggerScreen::*)();
    explicit VHSEETSCommand(Command command) : mCommand(command) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    const Command mCommand;
};

#define VHSE_TS_COMMAND_EVENT(NAME)                                                                \
    class NAME : public VHSEETSCommand                                                             \
    {                                                                                              \
    public:                                                                                        \
        NAME();                                                                                    \
    };
VHSE_TS_COMMAND_EVENT(VHSEESelectEntry)
VHSE_TS_COMMAND_EVENT(VHSEENewEntry)
VHSE_TS_COMMAND_EVENT(VHSEEDuplicateEntry)
VHSE_TS_COMMAND_EVENT(VHSEEDeleteEntry)
VHSE_TS_COMMAND_EVENT(VHSEEIncPriority)
VHSE_TS_COMMAND_EVENT(VHSEEDecPriority)
VHSE_TS_COMMAND_EVENT(VHSEEAlphaSort)
VHSE_TS_COMMAND_EVENT(VHSEESelectName)
#undef VHSE_TS_COMMAND_EVENT

// A tab button: the tab of its id is shown.
class VHSEEShowTab : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The show-identifiers box: the manager's flag toggled, the list filled again.
class VHSEEShowDebugIDs : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The condition editor's type box.
class VHSEEChangeConditionType : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The player-attribute condition's two options: the amount box (2320) for "Use Amount" (2330),
// the second player and second attribute boxes (2351, 2357) for the other.
class VHSEEConditionPlayerResource : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The object editor's two detail options, its three-state boxes and its unit list.
class VHSEEObjectDetail : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEEObjectCheck : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEEObjectUnitSelect : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The area editor's type box and its centre button.
class VHSEEAreaCheck : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEECenterCameraOnArea : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The trigger editor's operator boxes, timer box, scroll buttons and remove buttons.
class VHSEETriggerOperator : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEETriggerConditionTimer : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEETriggerChangeIndex : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHSEETriggerRemove : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// A slider's value written into its label by a printf form with one floating conversion.
class VHSEESliderChange : public UIEvent
{
public:
    VHSEESliderChange(UITextLabel* label, const UWideString& format, float scale, float offset)
        : mLabel(label), mFormat(format), mScale(scale), mOffset(offset)
    {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    UITextLabel* const mLabel;
    const UWideString mFormat;
    const float mScale;
    const float mOffset;
};

// A check box shows its controls while checked and hides them otherwise.
class VHSEECheckDisplay : public UIEvent
{
public:
    explicit VHSEECheckDisplay(std::vector<UIControl*> controls) : mControls(std::move(controls)) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    const std::vector<UIControl*> mControls;
};

// The object or area option beside a scenario combo box: the box lists areas for the area
// option, objects otherwise, and line 0 is selected.
class VHSEEUseObjectArea : public UIEvent
{
public:
    VHSEEUseObjectArea(UITextLabel* label, VHSETSEScenarioComboBox* box, UIControl* areaOption)
        : mLabel(label), mBox(box), mAreaOption(areaOption)
    {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    UITextLabel* const mLabel;
    VHSETSEScenarioComboBox* const mBox;
    UIControl* const mAreaOption;
};

// The safe form of a "%f"-style format with one double: a format that is not exactly one
// floating conversion shows the number plainly.
std::string VHSETSFormatNumber(const std::string& format, double value);
