// The handlers of the interface thread's messages. Each takes its locks in the thread's order
// (pause graphics, UI lock, world lock) and lets go in reverse; a record posted by pointer
// belongs to the handler, which frees it also when it has nothing to do with it.
#include <algorithm>
#include <atomic>
#include <memory>

#include "FSFileSpec.h"
#include "TSEvent.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "UWideString.h"
#include "VHAction.h"
#include "VHPChatLog.h"
#include "VHSMDialogMessage.h"
#include "VHUIEChatLog.h"
#include "VHUIFMainGame.h"
#include "VHUIFError.h"
#include "VHRenderObject.h"
#include "VHUIELobby.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHUserInterfaceState.h"

namespace {

constexpr long kLoadingScreenForm = 23;
// The online login form and its message-of-the-day label.
constexpr long kLoginForm = 30;
constexpr unsigned long kMessageOfTheDayLabel = 29;
constexpr unsigned long kLoadingTextControl = 3;
constexpr unsigned long kLoadingBarControl = 2;
// The load bar of the slot s is the control 20 + s.
constexpr unsigned long kSlotLoadBarControl = 20;

using GraphicsPause = VHUIGraphicsPause;

UIForm* FormOf(uintptr_t value)
{
    return reinterpret_cast<UIForm*>(value);
}

// The loading screen when it is the top form.
UIForm* LoadingScreenOnTop()
{
    UIForm* const top = gUIManager != nullptr ? gUIManager->GetTopForm() : nullptr;
    return top != nullptr && top->GetID() == kLoadingScreenForm ? top : nullptr;
}

void OnQuit(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    ui.SetQuit();
}

void OnEnableUpdate(VHUserInterface& ui, uintptr_t first, uintptr_t)
{
    VHUISetUpdateEnabled(ui, first != 0);
}

void OnLoadingText(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const VHInterfaceHold hold;
    UIForm* const screen = LoadingScreenOnTop();
    if (screen == nullptr || gUIManager->GetResource() == nullptr)
        return;
    UWideString text;
    if (gUIManager->GetResource()->GetString(static_cast<long>(first), text) != keseOK)
        return;
    if (auto* const label = dynamic_cast<UITextLabel*>(screen->GetControl(kLoadingTextControl)))
        label->SetText(text, true);
}

void SetBar(UIForm* form, unsigned long control, uintptr_t percent)
{
    if (auto* const bar = dynamic_cast<UIStatusBar*>(form->GetControl(control)))
        bar->SetCurrentRangeValue(static_cast<long>(percent));
}

void OnLoadProgress(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const VHInterfaceHold hold;
    if (UIForm* const screen = LoadingScreenOnTop())
        SetBar(screen, kLoadingBarControl, first);
}

// One player's bar on the loading screen, while the screen is visible (under a message box too).
void OnLoadPercent(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    const VHInterfaceHold hold;
    if (gUIManager == nullptr)
        return;
    const long slot = static_cast<long>(first);
    if (slot < 0 || slot >= 16)
        return;
    for (UIForm* const form : gUIManager->GetVisibleForms()) {
        if (form != nullptr && form->GetID() == kLoadingScreenForm) {
            SetBar(form, kSlotLoadBarControl + static_cast<unsigned long>(slot), second);
            return;
        }
    }
}

void OnShowLoadedObject(VHUserInterface& ui, uintptr_t first, uintptr_t)
{
    UReferenceCounter* const object = reinterpret_cast<UReferenceCounter*>(first);
    if (object == nullptr)
        return;
    // The editor's quick save or load runs as an action while the graphics thread is paused. When
    // no pause can be had the action is asked whether it still wants a run, in which it reports
    // the failure and lets its form go on; otherwise the message is dropped.
    auto* const action = dynamic_cast<VHAction*>(object);
    const bool paused = VHUserInterface::PauseGraphics();
    if (action != nullptr && (paused || action->PauseRefused()))
        ui.PostAction(action);
    else if (paused)
        VHUserInterface::ResumeGraphics();
    object->Dereference();
}

void OnOpenForm(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const GraphicsPause pause;
    const VHInterfaceHold hold;
    const VHWorldReadHold world;
    if (gUIManager != nullptr && first != 0)
        gUIManager->SwapForm(FormOf(first));
}

void OnPostEvent(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    UIEvent* const event = reinterpret_cast<UIEvent*>(first);
    if (event == nullptr)
        return;
    {
        const GraphicsPause pause;
        const VHWorldReadHold world;
        event->ProcessEvent(nullptr, reinterpret_cast<UIEntity*>(FormOf(second)));
    }
    event->Dereference();
}

void OnSwitchToForm(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const GraphicsPause pause;
    const VHInterfaceHold hold;
    const VHWorldReadHold world;
    if (gUIManager != nullptr && first != 0)
        gUIManager->Push(FormOf(first));
}

void OnCloseForm(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const GraphicsPause pause;
    const VHInterfaceHold hold;
    const VHWorldReadHold world;
    if (gUIManager == nullptr)
        return;
    if (first != 0)
        gUIManager->PopTo(FormOf(first));
    else
        gUIManager->Pop();
}

void OnChangeRasterizer(VHUserInterface&, uintptr_t, uintptr_t)
{
    // A pause that cannot be had drops the message.
    if (!VHUserInterface::PauseGraphics())
        return;
    VHUserInterface::ResumeGraphics();
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
}

void OnErrorClosed(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    UIForm* const form = FormOf(first);
    std::unique_ptr<VHUIFErrorCallbackData> data(reinterpret_cast<VHUIFErrorCallbackData*>(second));
    // However the notice ends, the entered password leaves no copy in the record.
    const struct Wipe
    {
        VHUIFErrorCallbackData* mData;
        ~Wipe()
        {
            if (mData != nullptr)
                VHWipeText(mData->mPassword);
        }
    } wipe{data.get()};
    const GraphicsPause pause;
    const VHInterfaceHold hold;
    if (form == nullptr || gUIManager == nullptr)
        return;
    const std::vector<UIForm*>& stack = gUIManager->GetForms();
    // A box shown again before its close message came is still in use; only the record goes.
    if (std::find(stack.begin(), stack.end(), form) != stack.end())
        return;
    if (data != nullptr && data->mCallback != nullptr) {
        const VHWorldReadHold world;
        data->mCallback(data->mForm);
    }
    if (data != nullptr && data->mPasswordCallback != nullptr) {
        const VHWorldReadHold world;
        data->mPasswordCallback(data->mPassword);
    }
    delete form;
}

void OnScreenShot(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const std::unique_ptr<VHScreenCapture> capture(reinterpret_cast<VHScreenCapture*>(first));
    if (capture == nullptr)
        return;
    // Without the interface the graphics thread draws the game's layers alone for the picture.
    // The layers go out one message at a time and the thread draws a frame after each, so it is
    // paused meanwhile: no frame with only some of the layers is shown. The picture itself is
    // drawn by its own message, which a paused thread still takes.
    VHUserInterfaceServices& services = VHUIServices();
    const bool restack = !capture->mWithInterface;
    const bool paused = restack && !services.IsGraphicsPaused() && services.RequestGraphicsPause();
    if (restack)
        VHResetGraphicsValues();
    services.TakeScreenShot(*capture);
    if (restack)
        VHPostGraphicsAll();
    if (paused)
        services.RequestGraphicsResume();
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
}

void OnPlayMovie(VHUserInterface& ui, uintptr_t first, uintptr_t second)
{
    VHUserInterfaceServices& services = VHUIServices();
    FSFileSpec* const file = reinterpret_cast<FSFileSpec*>(first);
    UReferenceCounter* const done = reinterpret_cast<UReferenceCounter*>(second);
    if (file == nullptr) {
        if (done != nullptr)
            done->Dereference();
        return;
    }
    if (services.IsMoviePlaying()) {
        // The playing movie ends first; the same request then comes round again.
        services.StopMovie();
        while (services.IsMoviePlaying())
            services.Sleep(1);
        services.Sleep(1);
        if (ui.Post(kVHUIMPlayMovie, first, second))
            return;
    } else {
        VHUITakeMovieDone();
        if (services.PlayMovie(*file, done)) {
            // A movie that never starts ends the wait at the end report or after a bounded time.
            const uint64_t start = services.GetTime();
            while (!services.IsMoviePlaying() && !VHUITakeMovieDone() &&
                   services.GetTime() - start < kVHMovieStartWait)
                services.Sleep(1);
        }
    }
    if (done != nullptr)
        done->Dereference();
    delete file;
}

void OnMovieDone(VHUserInterface& ui, uintptr_t first, uintptr_t)
{
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
    UReferenceCounter* const done = reinterpret_cast<UReferenceCounter*>(first);
    if (done == nullptr)
        return;
    // What runs at the movie's end is an event, run as a posted one.
    if (auto* const event = dynamic_cast<UIEvent*>(done))
        ui.PostEvent(event, nullptr);
    done->Dereference();
}

void OnUpdateIconBar(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    VHUIIconBarUpdated(ui);
}

void OnQueueDone(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    if (ui.GetMessageQueueDone() != nullptr)
        ui.GetMessageQueueDone()->Set();
}

// The online service's message of the day, shown in label 29 of the login form while it is up.
void OnMessageOfTheDay(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    const std::unique_ptr<UWideString> title(reinterpret_cast<UWideString*>(first));
    const std::unique_ptr<UWideString> text(reinterpret_cast<UWideString*>(second));
    const VHInterfaceHold hold;
    if (gUIManager == nullptr)
        return;
    for (UIForm* const form : gUIManager->GetVisibleForms()) {
        if (form == nullptr || form->GetID() != kLoginForm)
            continue;
        auto* const label = dynamic_cast<UITextLabel*>(form->GetControl(kMessageOfTheDayLabel));
        if (label == nullptr)
            return;
        label->SetDisplayMode(1);
        label->SetText(UWideString(), true);
        for (const UWideString* part : {title.get(), text.get()}) {
            if (part != nullptr)
                label->AppendText(*part);
        }
        return;
    }
}

void OnInterfaceScaleChanged(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    {
        const GraphicsPause pause;
        ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, VHUIScreenHasZBuffer());
    }
    if (gUIManager != nullptr)
        gUIManager->RedrawAll();
}

void OnDisplayChanged(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    const GraphicsPause pause;
    ui.ResizeGameScreen(gGameWindowWidth, gGameWindowHeight, true, true);
    const VHWorldReadHold world;
    if (gUIManager != nullptr)
        gUIManager->Pop();
}

void OnWindowSizedMessage(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    ui.ResizeWindow(false);
}

void OnToggleFullScreen(VHUserInterface& ui, uintptr_t, uintptr_t)
{
    ui.SetFullScreen(!VHUIFullScreenPreference());
}

} // namespace

namespace {

std::atomic<bool> sMovieDone{false};

} // namespace

void VHUINoteMovieDone()
{
    sMovieDone.store(true);
}

bool VHUITakeMovieDone()
{
    return sMovieDone.exchange(false);
}

void VHUISetUpdateEnabled(VHUserInterface& ui, bool enabled)
{
    ui.mUpdateEnabled = enabled;
}

void VHUIIconBarUpdated(VHUserInterface& ui)
{
    ui.mIconBarUpdatePosted.store(false);
}

namespace {

// The game-setup screen's redraws, under the form manager's lock: one part of one row, the
// option block, the end of the opening, a transfer's percentage.
void OnLobbyUpdatePlayer(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    const VHInterfaceHold hold;
    LobbyUpdatePlayer(static_cast<unsigned long>(first), static_cast<unsigned long>(second));
}

void OnLobbyUpdateGameOptions(VHUserInterface&, uintptr_t, uintptr_t)
{
    const VHInterfaceHold hold;
    LobbyUpdateGameOptions();
}

void OnLobbyUpdateForm(VHUserInterface&, uintptr_t, uintptr_t)
{
    const VHInterfaceHold hold;
    LobbyUpdateForm();
}

void OnLobbyShowTransferProgress(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    const VHInterfaceHold hold;
    LobbyShowTransferProgress(static_cast<unsigned long>(first & 0xff),
                              static_cast<unsigned long>(second & 0xff));
}

// A chat line: the main game form, when there is one, shows it; unless it is shown only, the
// chat log keeps it.
void OnChatLogEntry(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const std::unique_ptr<VHChatLogEntry> entry(reinterpret_cast<VHChatLogEntry*>(first));
    if (entry == nullptr)
        return;
    const VHInterfaceHold hold;
    const auto* const manager = dynamic_cast<VHUIManager*>(gUIManager);
    auto* const form =
        manager != nullptr ? dynamic_cast<VHUIFMainGame*>(manager->GetMainGameForm()) : nullptr;
    if (form != nullptr)
        form->DisplayChat(entry->mColor, entry->mSender, entry->mText, entry->mDisplayValue,
                          entry->mKind);
    if (entry->mKind != kVHChatLineShownOnly)
        VHUIECLEFormManager::AddEntry(*entry);
}

// The chat log's kind of a scenario's dialog line.
constexpr uint32_t kDialogLine = 1;

// The main game form of the form manager, null without one.
VHUIFMainGame* MainGameForm()
{
    const auto* const manager = dynamic_cast<VHUIManager*>(gUIManager);
    return manager != nullptr ? dynamic_cast<VHUIFMainGame*>(manager->GetMainGameForm()) : nullptr;
}

void OnDialogMessage(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const std::unique_ptr<VHSMDialogMessage> message(reinterpret_cast<VHSMDialogMessage*>(first));
    if (message == nullptr)
        return;
    {
        const VHInterfaceHold hold;
        if (VHUIFMainGame* const form = MainGameForm())
            form->ShowInformation(*message);
    }
    // The chat log keeps every line said, shown or not.
    VHChatLogEntry entry;
    entry.mText = message->mText;
    entry.mKind = kDialogLine;
    VHUIECLEFormManager::AddEntry(entry);
}

void OnPauseInformation(VHUserInterface&, uintptr_t first, uintptr_t)
{
    const VHInterfaceHold hold;
    VHUIFMainGame* const form = MainGameForm();
    if (form == nullptr)
        return;
    if (first != 0)
        form->PauseInformation();
    else
        form->ResumeInformation();
}

void OnHideMessages(VHUserInterface&, uintptr_t, uintptr_t)
{
    if (VHUIFMainGame* const form = MainGameForm())
        form->HideMessages();
}

void OnRunTask(VHUserInterface&, uintptr_t first, uintptr_t)
{
    if (first != 0)
        reinterpret_cast<void (*)()>(first)();
}

} // namespace

void VHUserInterface::InstallHandlers()
{
    SetMessageHandler(kVHUIMQuitProcess, &OnQuit);
    SetMessageHandler(kVHUIMQuit, &OnQuit);
    SetMessageHandler(kVHUIMEnableUpdate, &OnEnableUpdate);
    SetMessageHandler(kVHUIMLoadingText, &OnLoadingText);
    SetMessageHandler(kVHUIMShowLoadedObject, &OnShowLoadedObject);
    SetMessageHandler(kVHUIMOpenForm, &OnOpenForm);
    SetMessageHandler(kVHUIMPostEvent, &OnPostEvent);
    SetMessageHandler(kVHUIMSwitchToForm, &OnSwitchToForm);
    SetMessageHandler(kVHUIMCloseForm, &OnCloseForm);
    SetMessageHandler(kVHUIMChangeRasterizer, &OnChangeRasterizer);
    SetMessageHandler(kVHUIMErrorClosed, &OnErrorClosed);
    SetMessageHandler(kVHUIMScreenShot, &OnScreenShot);
    SetMessageHandler(kVHUIMPlayMovie, &OnPlayMovie);
    SetMessageHandler(kVHUIMMovieDone, &OnMovieDone);
    SetMessageHandler(kVHUIMUpdateIconBar, &OnUpdateIconBar);
    SetMessageHandler(kVHUIMDisplayChanged, &OnDisplayChanged);
    SetMessageHandler(kVHUIMQueueDone, &OnQueueDone);
    SetMessageHandler(kVHUIMMessageOfTheDay, &OnMessageOfTheDay);
    SetMessageHandler(kVHUIMInterfaceScaleChanged, &OnInterfaceScaleChanged);
    SetMessageHandler(kVHUIMWindowSized, &OnWindowSizedMessage);
    SetMessageHandler(kVHUIMToggleFullScreen, &OnToggleFullScreen);
    SetMessageHandler(kVHUIMLoadProgress, &OnLoadProgress);
    SetMessageHandler(kVHUIMLoadPercent, &OnLoadPercent);
    SetMessageHandler(kVHUIMLobbyUpdatePlayer, &OnLobbyUpdatePlayer);
    SetMessageHandler(kVHUIMLobbyUpdateGameOptions, &OnLobbyUpdateGameOptions);
    SetMessageHandler(kVHUIMLobbyUpdateForm, &OnLobbyUpdateForm);
    SetMessageHandler(kVHUIMLobbyShowTransferProgress, &OnLobbyShowTransferProgress);
    SetMessageHandler(kVHUIMChatLogEntry, &OnChatLogEntry);
    SetMessageHandler(kVHUIMDialogMessage, &OnDialogMessage);
    SetMessageHandler(kVHUIMPauseInformation, &OnPauseInformation);
    SetMessageHandler(kVHUIMHideMessages, &OnHideMessages);
    SetMessageHandler(kVHUIMRunTask, &OnRunTask);
    VHUIInstallTransitions(*this);
}
