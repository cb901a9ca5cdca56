/*
 * Routes the events that reach the lobby to its logics and carries out two of them: one runs the
 * message and status dialogs, the other handles the start, the Back button and the network adapter
 * choice. An event enters at the manager, which offers it to the logics in the order they were
 * added until one returns true. Presses of buttons with lobby ids go through HandleControl, other
 * events through HandleEvent. BindDialogs has to run before a dialog can show, since the dialog
 * pointers are null until then.
 */
#include "LobbyLogic.h"

#include "ComponentConfig.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyInitChecks.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "WindowEvent.h"

namespace QORAPI {

void LobbyRegisterControlIds()
{
    static const char* const kNames[] = {"ShowCreateAccount",
                                         "ShowLostPassword",
                                         "ShowLostUserName",
                                         "ShowMOTD",
                                         "ShowTOU",
                                         "LoginScreenBack",
                                         "ShowLoginHelp",
                                         "ShowInternetScreen",
                                         "ShowLanScreen",
                                         "Logout",
                                         "HostGame",
                                         "ChangeRoom",
                                         "JoinGame",
                                         "LeaveGame",
                                         "StartGame",
                                         "RefreshGameList",
                                         "AddFriend",
                                         "RefreshFriends",
                                         "AddLANName",
                                         "ChangeLANBroadcast",
                                         "FilterDirtyWordsCheck",
                                         "AnonymousToFriendsCheck",
                                         "ChooseNetworkAdapter"};
    // Ids are handed out by position, so the names must stay in the order of LobbyControlId. The
    // first name gets 200001 and the 23rd, "ChooseNetworkAdapter", gets 200001 + 22 = 200023,
    // which is LobbyControl_Last. A name added or moved on one side alone shifts the ids after it.
    int id = LobbyControl_First;
    for (const char* const name : kNames)
        ResourceConfigTable::RegisterControlId(name, id++);
}

void LobbyLogicManager::HandleComponentEvent(ComponentEvent* const event)
{
    if (event == nullptr)
        return;
    // Holds a reference for the whole dispatch, so the event outlives a handler that drops its
    // own.
    const SmartPtr<ComponentEvent> hold(event);
    // A handler may lead to AddLogic or Shutdown, which change mLogics. The copy keeps the
    // iteration valid and the logics alive until the loop ends.
    const std::vector<SmartPtr<LobbyLogic>> logics = mLogics;
    if (event->mEventType == ComponentEvent_ButtonPressed && event->mControl != nullptr) {
        const int id = event->GetControlId();
        if (id >= LobbyControl_First && id <= LobbyControl_Last) {
            for (const SmartPtr<LobbyLogic>& logic : logics) {
                if (logic->HandleControl(id, event))
                    return;
            }
            // A lobby button that no logic took stops here and is not offered again through
            // HandleEvent. Presses with ids outside the range do go on to the loop below.
            return;
        }
    }
    for (const SmartPtr<LobbyLogic>& logic : logics) {
        if (logic->HandleEvent(event))
            return;
    }
}

void LobbyLogicManager::BindDialogs(ComponentConfig* const top)
{
    for (const SmartPtr<LobbyLogic>& logic : mLogics)
        logic->BindDialogs(top);
}

void LobbyLogicManager::Start()
{
    // Iterates over a copy, because a logic's Start may change mLogics.
    for (const SmartPtr<LobbyLogic>& logic : std::vector<SmartPtr<LobbyLogic>>(mLogics))
        logic->Start();
}

void LobbyLogicManager::Shutdown()
{
    for (const SmartPtr<LobbyLogic>& logic : std::vector<SmartPtr<LobbyLogic>>(mLogics))
        logic->Shutdown();
    // The references go only after each logic has shut down, so during Shutdown a logic can still
    // find the others through GetLogics.
    mLogics.clear();
}

void DialogLogic::BindDialogs(ComponentConfig* const top)
{
    mOkCancel = LobbyBindDialog<OkCancelDialog>(top, "OkCancelDialog");
    mStatus = LobbyBindDialog<StatusDialog>(top, "StatusDialog");
}

int DialogLogic::ShowOkCancel(const GUIString& title, const GUIString& text)
{
    // Null only before BindDialogs, which puts in a new shell when the layout has no such dialog.
    // -1 then stands for a dialog that never ran.
    if (!mOkCancel)
        return -1;
    mOkCancel->SetMessage(title, text, false, false);
    return LobbyDoDialog(mOkCancel.get());
}

int DialogLogic::ShowYesNo(const GUIString& title, const GUIString& text, const bool defaultYes)
{
    if (!mOkCancel)
        return -1;
    mOkCancel->SetMessage(title, text, true, true);
    (void)defaultYes;
    return LobbyDoDialog(mOkCancel.get());
}

int DialogLogic::ShowStatus(const GUIString& title, const GUIString& text, const bool canCancel)
{
    if (!mStatus)
        return -1;
    mStatus->SetStatus(title, text, canCancel);
    return LobbyDoDialog(mStatus.get());
}

int DialogLogic::ShowError(const GUIString& title, const GUIString& text)
{
    return ShowOkCancel(title, text);
}

void InitLogic::BindDialogs(ComponentConfig* const top)
{
    mAdapter = LobbyBindDialog<ChooseNetworkAdapterDialog>(top, "ChooseNetworkAdapterDialog");
}

void InitLogic::Start()
{
    mIgnores = 0;
    mRetries = 0;
    LobbyShowLoginScreen();
}

bool InitLogic::HandleEvent(ComponentEvent* const event)
{
    if (event->mEventType == LobbyEvent_InitIgnore) {
        ++mIgnores;
        if (LobbyInitChecks* const checks = LobbyGetInitChecks())
            checks->Ignore();
        // Taken even when there are no checks to tell, so later logics do not see the event.
        return true;
    }
    if (event->mEventType == LobbyEvent_InitRetry) {
        ++mRetries;
        if (LobbyInitChecks* const checks = LobbyGetInitChecks())
            checks->Restart();
        return true;
    }
    return false;
}

bool InitLogic::HandleControl(const int controlId, ComponentEvent*)
{
    if (controlId == LobbyControl_LoginScreenBack) {
        LoginScreenBack();
        return true;
    }
    if (controlId == LobbyControl_ChooseNetworkAdapter) {
        ChooseNetworkAdapter();
        return true;
    }
    return false;
}

void InitLogic::LoginScreenBack()
{
    LobbyExit(LobbyExit_Leave);
}

void InitLogic::ChooseNetworkAdapter()
{
    // The dialog runs to its end first. The address is applied only when it was closed with
    // kLobbyOk, so any other result leaves the adapter as it was.
    if (mAdapter && LobbyDoDialog(mAdapter.get()) == kLobbyOk)
        LobbySetNetworkAdapter(mAdapter->GetSelectedAddress());
}

} // namespace QORAPI
