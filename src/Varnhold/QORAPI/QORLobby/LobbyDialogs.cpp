/*
 * Carries the shared behaviour of the lobby's dialogs and popups: taking a button press as the
 * answer, clearing entries between runs and registering the classes by type name. DoDialog hands
 * the dialog to LobbyDoDialog; a press then goes through HandleComponentEvent and EndDialog to the
 * root window, which is asked to end the run with the button's id. Reset and the setters belong
 * before DoDialog, since they overwrite the entries that the caller reads afterwards.
 */
#include "LobbyDialogs.h"

#include "Button.h"
#include "ComponentConfig.h"
#include "ControlConfig.h"
#include "PlatGUIPlatform.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"

namespace QORAPI {

LobbyDialog::LobbyDialog() = default;

LobbyDialog::~LobbyDialog() = default;

void LobbyDialog::HandleComponentEvent(ComponentEvent* const event)
{
    // Only a direct press of another control with a nonzero id counts, and only during a run:
    // button 100002 ends the dialog with 100002. Everything else goes to the base class.
    if (event != nullptr && !event->mIsBroadcast &&
        event->mEventType == ComponentEvent_ButtonPressed && event->mControl != nullptr &&
        event->mControl != this && event->GetControlId() != 0 && mRunning) {
        EndDialog(event->GetControlId());
        return;
    }
    Dialog::HandleComponentEvent(event);
}

int LobbyDialog::DoDialog()
{
    return LobbyDoDialog(this);
}

void LobbyDialog::EndDialog(const int result)
{
    if (!mRunning)
        return;
    // mRunning and mResult are not changed here; the root window gets the request, and without one
    // nothing happens.
    if (Window* const window = GetRootWindow())
        window->EndDialog(result, this);
}

void OkCancelDialog::SetMessage(const GUIString& title, const GUIString& text, const bool yesNo,
                                const bool showCancel)
{
    mTitle = title;
    mText = text;
    mYesNo = yesNo;
    mShowCancel = showCancel;
}

void StatusDialog::SetStatus(const GUIString& title, const GUIString& text, const bool canCancel)
{
    mTitle = title;
    mText = text;
    mCanCancel = canCancel;
}

void StatusDialog::DialogEnded(int)
{
    // Stamped after every showing, whatever the result.
    mLastCloseTime = PlatGUINow();
}

void CreateGameDialog::Reset(const bool logout)
{
    // Releases the previous run's game, so GetGame gives null until a new one is set.
    mGame = nullptr;
    (void)logout;
}

void DirectConnectDialog::Reset()
{
    mAddress = GUIString();
    mName = GUIString();
}

void CreateRoomDialog::Reset(const bool logout)
{
    mName = GUIString();
    mPassword = GUIString();
    (void)logout;
}

void AdminActionDialog::Reset(const int action, LobbyClient* const client)
{
    mAction = action;
    // Holds a reference, so the client stays alive for the dialog even after it leaves its list,
    // until a later Reset replaces it.
    mClient = client;
    mSeconds = 0;
    mComment = GUIString();
}

void LobbyPopup::Close()
{
    // A popup that is in no window has no root, so closing it does nothing.
    if (Window* const window = GetRootWindow())
        window->ClosePopup(this);
}

LobbyFailureDialog::LobbyFailureDialog(const GUIString& error)
    : mText(GUIString(std::wstring(L"Lobby Error\n\n") + error.GetWString()))
{
    SmartPtr<Button> ok(new Button());
    ok->SetText(GUIString("Ok"), false);
    // This id lets LobbyDialog::HandleComponentEvent end the dialog with 100001 when the button is
    // pressed.
    ok->SetControlId(kLobbyOk);
    ok->SetPosSize(0, 0, 80, 24);
    AddChild(ok.get());
    // A plain pointer that holds no reference; it relies on the button staying a child.
    mOk = ok.get();
    SetPosSize(0, 0, 320, 160);
}

namespace {

// The dialogs read the dialog keys; the popups and the lobby's container are plain containers.
const ControlType kDialogTypes[] = {
    {"OkCancelDialog", &DialogConfig::CfgFactory, &MakeControl<OkCancelDialog>},
    {"StatusDialog", &DialogConfig::CfgFactory, &MakeControl<StatusDialog>},
    {"PasswordDialog", &DialogConfig::CfgFactory, &MakeControl<PasswordDialog>},
    {"TOUDialog", &DialogConfig::CfgFactory, &MakeControl<TOUDialog>},
    {"CreateGameDialog", &DialogConfig::CfgFactory, &MakeControl<CreateGameDialog>},
    {"ChooseNetworkAdapterDialog", &DialogConfig::CfgFactory,
     &MakeControl<ChooseNetworkAdapterDialog>},
    {"LanNameDialog", &DialogConfig::CfgFactory, &MakeControl<LanNameDialog>},
    {"LanPortDialog", &DialogConfig::CfgFactory, &MakeControl<LanPortDialog>},
    {"DirectConnectDialog", &DialogConfig::CfgFactory, &MakeControl<DirectConnectDialog>},
    {"RoomDialog", &DialogConfig::CfgFactory, &MakeControl<RoomDialog>},
    {"CreateRoomDialog", &DialogConfig::CfgFactory, &MakeControl<CreateRoomDialog>},
    {"AddFriendDialog", &DialogConfig::CfgFactory, &MakeControl<AddFriendDialog>},
    {"AdminActionDialog", &DialogConfig::CfgFactory, &MakeControl<AdminActionDialog>},
    {"GameOptionsPopup", &ContainerConfig::CfgFactory, &MakeControl<GameOptionsPopup>},
    {"FriendOptionsPopup", &ContainerConfig::CfgFactory, &MakeControl<FriendOptionsPopup>},
    {"ClientOptionsPopup", &ContainerConfig::CfgFactory, &MakeControl<ClientOptionsPopup>},
    {"LobbyContainer", &ContainerConfig::CfgFactory, &MakeControl<LobbyContainer>},
};

} // namespace

// A new dialog or popup class needs its own row in kDialogTypes to be registered.
// LobbyFailureDialog has none: its constructor takes the error text and builds the button itself.
void LobbyRegisterDialogTypes(ResourceConfigTable*)
{
    RegisterControlTypes(kDialogTypes);
}

} // namespace QORAPI
