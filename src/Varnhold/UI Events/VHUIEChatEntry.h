// The chat entry form (form 18): the local player types a line and chooses who receives it (all,
// allies, enemies or the custom list of the diplomacy screen). Enter sends the line as a game
// message (and a recognised cheat code first, while the world allows cheats); the radio buttons
// and Tab change the player's chat type through a game message, so that every machine agrees on
// whom the lines reach.
#pragma once

#include <cstdint>

#include "VHUIEventFactories.h"

constexpr long kVHChatEntryForm = 18;
constexpr unsigned long kVHChatEditBox = 1;
// The radio buttons of the chat types 0 (all), 1 (allies), 2 (enemies) and 3 (custom).
constexpr unsigned long kVHChatRadios[4] = {3, 2, 4, 5};

// The radio slot of a chat type, 0 for a type above 3.
unsigned long VHChatRadioOfType(int64_t type);
// The radio Tab (forward) or Shift+Tab selects after `radio`: 3, 4, 5, 2, 3 forward and 3, 2,
// 5, 4, 3 backward; 0 for a slot that is no radio.
unsigned long VHNextChatRadio(unsigned long radio, bool forward);

// Form event 3: the hot keys (Enter sends, Escape closes, Tab and Shift+Tab change the type), the
// radio of the player's type selected (an observer's radios hidden), the edit box focused, then
// the radios' events attached, so that the selection sends nothing.
class VHUIECEOpenChat : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECEOpenChat"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Form event 4: the form's hot keys removed.
class VHUIECECloseChat : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECECloseChat"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Form events 5 and 6: a press outside the form closes the forms above the main game form.
class VHUIECECancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECECancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Enter: the edit box's text sent (a cheat code first while cheats are allowed), then the forms
// above the main game form closed; an empty text sends nothing.
class VHUIECESendMessage : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECESendMessage"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Escape: the forms above the main game form closed.
class VHUIECEEscape : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECEEscape"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Tab (forward) and Shift+Tab: the next radio selected, whose selection sends its type.
class VHUIECEChangeUserChatType : public VHUINamedEvent
{
public:
    explicit VHUIECEChangeUserChatType(bool forward) : mForward(forward) {}
    const char* GetClassName() const override { return "VHUIECEChangeUserChatType"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    bool mForward;
};

// A radio selected: the player's chat type sent as a game message.
class VHUIECEChangeSendMessageType : public VHUINamedEvent
{
public:
    explicit VHUIECEChangeSendMessageType(uint32_t type) : mType(type) {}
    const char* GetClassName() const override { return "VHUIECEChangeSendMessageType"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    uint32_t mType;
};

// The form's keyboard-captured event: without a focused control, tab stop 1 takes the focus.
class VHUIECEChatKeyboardFocus : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECEChatKeyboardFocus"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Closes the forms above the main game form (the top form when the main game form is not on the
// stack).
void VHCloseFormsAboveMainGame(UIForm* form);
