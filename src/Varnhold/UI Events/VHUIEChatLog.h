// The chat log form (form 29): the last lines of the game's chat, kept by the form manager object
// of form 29 (VHUIECLEFormManager), which every logged chat line passes through and which the
// saved game carries. Opening the log pauses the game; a press outside it closes it again.
#pragma once

#include <deque>

#include "ESResult.h"
#include "UIForm.h"
#include "UWideString.h"
#include "VHPChatLog.h"
#include "VHUIEventFactories.h"

class FSFile;

constexpr long kVHChatLogForm = 29;
// The log's multi-line label.
constexpr unsigned long kVHChatLogLabel = 1;
constexpr long kVHTextNoChatMessages = 31707;

// The log's lines, newest last, at most kVHChatLogLines. The object is attached to form 29 when
// the form manager has that form (made on first use), else one of the program's own stands in;
// every operation holds the log's lock, since the simulation thread reads it for a saved game.
class VHUIECLEFormManager : public UIFormManager
{
public:
    static void AddEntry(const VHChatLogEntry& entry);
    static VHUIECLEFormManager& Get();
    static void Clear();
    static unsigned long GetEntryCount();
    // A copy of the lines, oldest first, and the lines replaced.
    static std::deque<VHChatLogEntry> GetEntries();
    static void SetEntries(const std::deque<VHChatLogEntry>& entries);
    // The saved-game block (VHPChatLog.h); the versions are not used. A failed load leaves the
    // lines read before the failure.
    static ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    static ESResult Load(unsigned long major, unsigned long minor, FSFile& file);

private:
    std::deque<VHChatLogEntry> mEntries;
};

// A line of the log as form 29 shows it: "  - " for the game's own lines, "  <name> " for the
// local player's, "  [name] " for another player's, then the text and a line break.
UWideString VHChatLogLine(const VHChatLogEntry& entry, const UWideString& localName);

// Form event 18: the game paused and the label filled from the log, oldest first, scrolled to
// its last line; an empty log shows text 31707.
class VHUIECLEOpenChatLog : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECLEOpenChatLog"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Form events 19 and 20: a press outside the form posts the log's closing.
class VHUIECLEMousePressed : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECLEMousePressed"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Control event 213 and the press outside: the game goes on and the form is popped.
class VHUIECLECloseChatLog : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIECLECloseChatLog"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Whether the pointer lies inside the form's rectangle.
bool VHPointerInsideForm(const UIForm& form);
