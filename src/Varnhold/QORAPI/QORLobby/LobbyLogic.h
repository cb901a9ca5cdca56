// The lobby's logics: each takes the events that reach the lobby container (and the popups) and
// the presses of buttons with lobby control ids. The logic manager holds them in the order they
// were added and offers every event to each until one takes it. This core holds the dialog logic
// and the initialisation logic; the account, LAN, ping, routing and staging logics join them.
#pragma once

#include "Component.h"
#include "ComponentConfig.h"
#include "GUIString.h"
#include "RefCount.h"

#include <vector>

namespace QORAPI {

class ComponentConfig;
class ComponentEvent;
class OkCancelDialog;
class StatusDialog;
class ChooseNetworkAdapterDialog;

// The dialog of that name in the layout when it is of the class, else a new shell.
template <class T>
SmartPtr<T> LobbyBindDialog(ComponentConfig* const top, const char* const name)
{
    T* const bound = top != nullptr ? dynamic_cast<T*>(ComponentConfigGet(top, name)) : nullptr;
    if (bound != nullptr) {
        // A dialog shows only while it runs.
        bound->SetVisible(false);
        return SmartPtr<T>(bound);
    }
    return SmartPtr<T>(new T());
}

// The lobby control ids of the buttons the logics handle.
enum LobbyControlId : int32_t
{
    LobbyControl_ShowCreateAccount = 200001,
    LobbyControl_ShowLostPassword = 200002,
    LobbyControl_ShowLostUserName = 200003,
    LobbyControl_ShowMOTD = 200004,
    LobbyControl_ShowTOU = 200005,
    LobbyControl_LoginScreenBack = 200006,
    LobbyControl_ShowLoginHelp = 200007,
    LobbyControl_ShowInternetScreen = 200008,
    LobbyControl_ShowLanScreen = 200009,
    LobbyControl_Logout = 200010,
    LobbyControl_HostGame = 200011,
    LobbyControl_ChangeRoom = 200012,
    LobbyControl_JoinGame = 200013,
    LobbyControl_LeaveGame = 200014,
    LobbyControl_StartGame = 200015,
    LobbyControl_RefreshGameList = 200016,
    LobbyControl_AddFriend = 200017,
    LobbyControl_RefreshFriends = 200018,
    LobbyControl_AddLANName = 200019,
    LobbyControl_ChangeLANBroadcast = 200020,
    LobbyControl_FilterDirtyWordsCheck = 200021,
    LobbyControl_AnonymousToFriendsCheck = 200022,
    LobbyControl_ChooseNetworkAdapter = 200023,
    LobbyControl_First = LobbyControl_ShowCreateAccount,
    LobbyControl_Last = LobbyControl_ChooseNetworkAdapter,
};

// The control names of the layouts for the ids (LobbyRegisterControlIds).
void LobbyRegisterControlIds();

class LobbyLogic : public RefCount
{
public:
    // Binds the logic's dialogs from the top configuration of the lobby's layout.
    virtual void BindDialogs(ComponentConfig* /*top*/) {}
    // True when the logic took the event.
    virtual bool HandleEvent(ComponentEvent* /*event*/) { return false; }
    // A press of a button with a lobby control id; true when taken.
    virtual bool HandleControl(int /*controlId*/, ComponentEvent* /*event*/) { return false; }
    virtual void Start() {}
    virtual void Shutdown() {}
};

class LobbyLogicManager : public ComponentListener
{
public:
    void AddLogic(LobbyLogic* logic) { mLogics.emplace_back(logic); }
    void HandleComponentEvent(ComponentEvent* event) override;
    void BindDialogs(ComponentConfig* top);
    void Start();
    void Shutdown();
    const std::vector<SmartPtr<LobbyLogic>>& GetLogics() const { return mLogics; }

private:
    std::vector<SmartPtr<LobbyLogic>> mLogics;
};

// Binds "OkCancelDialog" and "StatusDialog" (built-in shells when the layout has none) and runs
// them.
class DialogLogic : public LobbyLogic
{
public:
    void BindDialogs(ComponentConfig* top) override;
    int ShowOkCancel(const GUIString& title, const GUIString& text);
    // Ok for yes; defaultYes only chooses the focused answer.
    int ShowYesNo(const GUIString& title, const GUIString& text, bool defaultYes);
    int ShowStatus(const GUIString& title, const GUIString& text, bool canCancel);
    int ShowError(const GUIString& title, const GUIString& text);
    OkCancelDialog* GetOkCancelDialog() const { return mOkCancel.get(); }
    StatusDialog* GetStatusDialog() const { return mStatus.get(); }

private:
    SmartPtr<OkCancelDialog> mOkCancel;
    SmartPtr<StatusDialog> mStatus;
};

// The start: the login screen, its Back button leaving the lobby, the network adapter choice.
class InitLogic : public LobbyLogic
{
public:
    void BindDialogs(ComponentConfig* top) override;
    void Start() override;
    bool HandleEvent(ComponentEvent* event) override;
    bool HandleControl(int controlId, ComponentEvent* event) override;
    void LoginScreenBack();
    void ChooseNetworkAdapter();
    ChooseNetworkAdapterDialog* GetAdapterDialog() const { return mAdapter.get(); }
    // 100025 and 100045 seen since the start.
    int mIgnores = 0;
    int mRetries = 0;

private:
    SmartPtr<ChooseNetworkAdapterDialog> mAdapter;
};

// The running lobby's logics (null when none).
LobbyLogicManager* LobbyGetLogicManager();
DialogLogic* LobbyGetDialogLogic();
InitLogic* LobbyGetInitLogic();

} // namespace QORAPI
