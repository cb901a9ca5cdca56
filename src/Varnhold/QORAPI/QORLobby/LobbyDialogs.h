// The lobby's modal dialogs and popups as the logics run them: the dialog base (kept by a logic,
// reset, run modally through LobbyDoDialog, read afterwards; a press of a button with a control id
// ends it with that id, 100001 Ok meaning acceptance), every dialog and popup class a logic runs
// with the calls the logics make, and the built-in failure dialog. Each class is registered under
// its layout type name; the screens fill in their children and drawing.
#pragma once

#include "Dialog.h"
#include "GUIString.h"
#include "IPAddr.h"
#include "LobbyData.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class Button;
class ResourceConfigTable;

// The toolkit's control ids of acceptance and refusal.
constexpr int kLobbyOk = 100001;
constexpr int kLobbyCancel = 100002;
// The yes/no box answers yes with Ok, no with Cancel.
constexpr int kLobbyYes = kLobbyOk;
constexpr int kLobbyNo = kLobbyCancel;

class LobbyDialog : public Dialog
{
public:
    LobbyDialog();
    ~LobbyDialog() override;

    // Takes presses of buttons with a control id as the dialog's end; every other event climbs
    // on to the lobby's logic.
    void HandleComponentEvent(ComponentEvent* event) override;

    // Runs the dialog modally in the lobby (LobbyDoDialog): the id it ended with, -1 without a
    // running lobby.
    int DoDialog();
    // Ends the running dialog with the id; nothing when it does not run.
    void EndDialog(int result);
    bool IsRunning() const { return mRunning; }
    int GetResult() const { return mResult; }

    // Called by LobbyDoDialog around the modal run.
    virtual void DialogStarting() {}
    virtual void DialogEnded(int /*result*/) {}

    bool mRunning = false;
    int32_t mResult = -1;
};

// A message with Ok and Cancel (or Yes and No).
class OkCancelDialog : public LobbyDialog
{
public:
    void SetMessage(const GUIString& title, const GUIString& text, bool yesNo, bool showCancel);
    GUIString mTitle;
    GUIString mText;
    bool mYesNo = false;
    bool mShowCancel = true;
};

// A status line while an operation runs; Cancel ends it.
class StatusDialog : public LobbyDialog
{
public:
    void SetStatus(const GUIString& title, const GUIString& text, bool canCancel);
    void DialogEnded(int result) override;
    GUIString mTitle;
    GUIString mText;
    bool mCanCancel = true;
    // The clock's milliseconds when a showing last ended.
    uint32_t mLastCloseTime = 0;
};

class PasswordDialog : public LobbyDialog
{
public:
    void Reset() { mPassword = GUIString(); }
    const GUIString& GetPassword() const { return mPassword; }
    GUIString mPassword;
};

class TOUDialog : public LobbyDialog
{
public:
    // 1 when the terms are shown for acceptance.
    int Reset() { return mAccepted ? 0 : 1; }
    bool mAccepted = false;
};

class CreateGameDialog : public LobbyDialog
{
public:
    void SetGameType(LobbyGameType type) { mGameType = type; }
    // Logout clears the entered name and password too.
    void Reset(bool logout);
    // The game made from the entries, or null before an accepted run.
    LobbyGame* GetGame() const { return mGame.get(); }
    LobbyGameType mGameType = LobbyGameType_Internet;
    SmartPtr<LobbyGame> mGame;
};

class ChooseNetworkAdapterDialog : public LobbyDialog
{
public:
    const IPAddr& GetSelectedAddress() const { return mSelected; }
    IPAddr mSelected;
};

class LanNameDialog : public LobbyDialog
{
public:
    void Reset(const GUIString& name) { mName = name; }
    const GUIString& GetName() const { return mName; }
    GUIString mName;
};

class LanPortDialog : public LobbyDialog
{
public:
    void SetGamePort(uint16_t port) { mGamePort = port; }
    void SetPort(uint16_t port) { mPort = port; }
    uint16_t GetGamePort() const { return mGamePort; }
    uint16_t GetPort() const { return mPort; }
    uint16_t mGamePort = 0;
    uint16_t mPort = 0;
};

class DirectConnectDialog : public LobbyDialog
{
public:
    void Reset();
    const GUIString& GetAddress() const { return mAddress; }
    const GUIString& GetName() const { return mName; }
    GUIString mAddress;
    GUIString mName;
};

class RoomDialog : public LobbyDialog
{};

class CreateRoomDialog : public LobbyDialog
{
public:
    void Reset(bool logout);
    const GUIString& GetName() const { return mName; }
    const GUIString& GetPassword() const { return mPassword; }
    GUIString mName;
    GUIString mPassword;
};

class AddFriendDialog : public LobbyDialog
{
public:
    void Reset() { mName = GUIString(); }
    const GUIString& GetName() const { return mName; }
    GUIString mName;
};

class AdminActionDialog : public LobbyDialog
{
public:
    void Reset(int action, LobbyClient* client);
    int32_t mAction = 0;
    SmartPtr<LobbyClient> mClient;
    int32_t mSeconds = 0;
    GUIString mComment;
};

// A lobby popup: opened with LobbyOpenPopup, its events reach the logic.
class LobbyPopup : public Container
{
public:
    // Closes the popup when it is open.
    void Close();
};

class GameOptionsPopup : public LobbyPopup
{
public:
    void Init(LobbyGame* game) { mGame = game; }
    SmartPtr<LobbyGame> mGame;
};

class FriendOptionsPopup : public LobbyPopup
{
public:
    void Init(LobbyFriend* lobbyFriend, int mode)
    {
        mFriend = lobbyFriend;
        mMode = mode;
    }
    SmartPtr<LobbyFriend> mFriend;
    int32_t mMode = 0;
};

class ClientOptionsPopup : public LobbyPopup
{
public:
    void Init(LobbyClient* client, LobbyClient* me, int flags)
    {
        mClient = client;
        mMe = me;
        mFlags = flags;
    }
    SmartPtr<LobbyClient> mClient;
    SmartPtr<LobbyClient> mMe;
    int32_t mFlags = 0;
};

// The dialog shown instead of the lobby after a failed initialisation: "Lobby Error", an empty
// line and the error, and an Ok button that ends it.
class LobbyFailureDialog : public LobbyDialog
{
public:
    explicit LobbyFailureDialog(const GUIString& error);
    const GUIString& GetText() const { return mText; }
    Button* GetOkButton() const { return mOk; }

private:
    GUIString mText;
    Button* mOk = nullptr;
};

// Registers every dialog and popup class under its type name.
void LobbyRegisterDialogTypes(ResourceConfigTable* table);

} // namespace QORAPI
