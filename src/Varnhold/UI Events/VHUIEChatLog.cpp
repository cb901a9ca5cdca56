/*
 * Keeps the game's chat lines and shows them in form 29. The static operations take the lock, find
 * the log through Get and work on its deque; new and loaded lines both enter through
 * VHAddChatLogLine. The open event pauses the world and rebuilds the label from a copy of the
 * lines, and the close event resumes the world and pops the form, so each opening needs its
 * closing.
 */
#include "VHUIEChatLog.h"

#include <mutex>

#include "UIManager.h"
#include "UIScrollBar.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHPlayer.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

// The mutex has to be recursive: each operation locks it and then calls Get, which locks it again
// on the same thread.
std::recursive_mutex& LogLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The log of a program without form 29 (a test, a saved game written without the tables).
VHUIECLEFormManager& OwnLog()
{
    static VHUIECLEFormManager log;
    return log;
}

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

} // namespace

// The log is looked up afresh on each call, so it follows form 29 once that form exists. The lock
// taken here ends on return, so a caller must hold its own while it uses the reference.
VHUIECLEFormManager& VHUIECLEFormManager::Get()
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    UIForm* const form = gUIManager != nullptr ? gUIManager->GetFormByID(kVHChatLogForm) : nullptr;
    if (form == nullptr)
        return OwnLog();
    if (auto* const log = dynamic_cast<VHUIECLEFormManager*>(form->GetFormManager()))
        return *log;
    auto* const log = new VHUIECLEFormManager();
    form->SetFormManager(log);
    return *log;
}

void VHUIECLEFormManager::AddEntry(const VHChatLogEntry& entry)
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    VHAddChatLogLine(Get().mEntries, entry);
}

void VHUIECLEFormManager::Clear()
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    Get().mEntries.clear();
}

unsigned long VHUIECLEFormManager::GetEntryCount()
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    return static_cast<unsigned long>(Get().mEntries.size());
}

std::deque<VHChatLogEntry> VHUIECLEFormManager::GetEntries()
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    // The copy is complete before the guard lets go of the lock, so the caller can walk it without
    // locking.
    return Get().mEntries;
}

void VHUIECLEFormManager::SetEntries(const std::deque<VHChatLogEntry>& entries)
{
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    // The log is emptied first, so the argument must be a different deque, as the copy from
    // GetEntries is. Adding line by line applies the same rules as for live chat.
    std::deque<VHChatLogEntry>& log = Get().mEntries;
    log.clear();
    for (const VHChatLogEntry& entry : entries)
        VHAddChatLogLine(log, entry);
}

ESResult VHUIECLEFormManager::Save(unsigned long, unsigned long, FSFile& file)
{
    // Writing works on a copy, so the lock is not held during file access.
    return VHSaveChatLog(GetEntries(), file);
}

ESResult VHUIECLEFormManager::Load(unsigned long, unsigned long, FSFile& file)
{
    std::deque<VHChatLogEntry> entries;
    const ESResult result = VHLoadChatLog(file, entries);
    // The lines were read into a local deque, so other threads see either the old log or the new
    // one, not a half-read one.
    SetEntries(entries);
    return result;
}

UWideString VHChatLogLine(const VHChatLogEntry& entry, const UWideString& localName)
{
    UWideString line;
    // The empty sender is tested first because localName is empty when there is no local player;
    // otherwise the game's own lines would match it. For sender Red and text hi, the line is "
    // <Red> hi" on Red's machine and "  [Red] hi" elsewhere.
    if (entry.mSender.IsEmpty()) {
        line = UWideString("  - ");
    } else if (entry.mSender == localName) {
        line = UWideString("  <");
        line += entry.mSender;
        line += "> ";
    } else {
        line = UWideString("  [");
        line += entry.mSender;
        line += "] ";
    }
    line += entry.mText;
    line += "\n";
    return line;
}

bool VHPointerInsideForm(const UIForm& form)
{
    const GE2DPoint& at = form.GetMouseLocation();
    const GERectangle& area = form.GetRectangle();
    // All four edges count as inside: with left 10 and right 20, x = 20 is inside and x = 21 is
    // not.
    return at.x >= area.left && at.x <= area.right && at.y >= area.top && at.y <= area.bottom;
}

ESResult VHUIECLEOpenChatLog::ProcessEvent(UIForm* form, UIEntity*)
{
    // The pause comes before the label is looked up, so it matches the resume at closing even when
    // the label is missing.
    if (gWorld != nullptr)
        gWorld->PauseGame();
    UITextLabel* const label =
        form != nullptr ? dynamic_cast<UITextLabel*>(form->GetControl(kVHChatLogLabel)) : nullptr;
    if (label == nullptr)
        return keseOK;
    // Old text is removed first, or a second opening would append the log to the lines of the
    // first.
    label->SetText(UWideString(), true);
    label->DeleteArray();
    const VHPlayer* const local = VHLocalPlayer();
    const UWideString localName = local != nullptr ? local->GetName() : UWideString();
    const std::deque<VHChatLogEntry> entries = VHUIECLEFormManager::GetEntries();
    for (const VHChatLogEntry& entry : entries)
        label->AppendText(VHChatLogLine(entry, localName));
    if (entries.empty()) {
        UWideString empty = Text(kVHTextNoChatMessages);
        empty += "\n";
        label->AppendText(empty);
    }
    label->CheckScrollBar();
    return keseOK;
}

ESResult VHUIECLEMousePressed::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr || VHPointerInsideForm(*form))
        return keseOK;
    if (gUserInterface != nullptr) {
        auto* const close = new VHUIECLECloseChatLog();
        // The closing is posted instead of run here, so this press handler does not pop the form
        // it is working for.
        gUserInterface->PostEvent(close, form);
        close->Dereference();
    }
    return keseOK;
}

ESResult VHUIECLECloseChatLog::ProcessEvent(UIForm* form, UIEntity* entity)
{
    if (gWorld != nullptr)
        gWorld->UnpauseGame();
    // A posted event is handed its form in place of the entity.
    UIForm* const owner = form != nullptr ? form : reinterpret_cast<UIForm*>(entity);
    UIManager* const manager = owner != nullptr && owner->GetManager() != nullptr
                                   ? owner->GetManager()
                                   : static_cast<UIManager*>(gUIManager);
    // Pop names no form and takes the top one, so the log has to be on top at this point.
    if (manager != nullptr)
        manager->Pop();
    return keseOK;
}
