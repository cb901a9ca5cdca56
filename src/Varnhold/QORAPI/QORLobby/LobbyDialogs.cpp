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
    mLastCloseTime = PlatGUINow();
}

void CreateGameDialog::Reset(const bool logout)
{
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
    mClient = client;
    mSeconds = 0;
    mComment = GUIString();
}

void LobbyPopup::Close()
{
    if (Window* const window = GetRootWindow())
        window->ClosePopup(this);
}

LobbyFailureDialog::LobbyFailureDialog(const GUIString& error)
    : mText(GUIString(std::wstring(L"Lobby Error\n\n") + error.GetWString()))
{
    SmartPtr<Button> ok(new Button());
    ok->SetText(GUIString("Ok"), false);
    ok->SetControlId(kLobbyOk);
    ok->SetPosSize(0, 0, 80, 24);
    AddChild(ok.get());
    mOk = ok.get();
    SetPosSize(0, 0, 320, 160);
}

namespace {

template <class T>
Component* Make()
{
    return new T();
}

struct DialogType
{
    const char* mName;
    ConfigFactory mConfig;
    ComponentFactory mFactory;
};

// The dialogs read the dialog keys; the popups and the lobby's container are plain containers.
const DialogType kDialogTypes[] = {
    {"OkCancelDialog", &DialogConfig::CfgFactory, &Make<OkCancelDialog>},
    {"StatusDialog", &DialogConfig::CfgFactory, &Make<StatusDialog>},
    {"PasswordDialog", &DialogConfig::CfgFactory, &Make<PasswordDialog>},
    {"TOUDialog", &DialogConfig::CfgFactory, &Make<TOUDialog>},
    {"CreateGameDialog", &DialogConfig::CfgFactory, &Make<CreateGameDialog>},
    {"ChooseNetworkAdapterDialog", &DialogConfig::CfgFactory, &Make<ChooseNetworkAdapterDialog>},
    {"LanNameDialog", &DialogConfig::CfgFactory, &Make<LanNameDialog>},
    {"LanPortDialog", &DialogConfig::CfgFactory, &Make<LanPortDialog>},
    {"DirectConnectDialog", &DialogConfig::CfgFactory, &Make<DirectConnectDialog>},
    {"RoomDialog", &DialogConfig::CfgFactory, &Make<RoomDialog>},
    {"CreateRoomDialog", &DialogConfig::CfgFactory, &Make<CreateRoomDialog>},
    {"AddFriendDialog", &DialogConfig::CfgFactory, &Make<AddFriendDialog>},
    {"AdminActionDialog", &DialogConfig::CfgFactory, &Make<AdminActionDialog>},
    {"GameOptionsPopup", &ContainerConfig::CfgFactory, &Make<GameOptionsPopup>},
    {"FriendOptionsPopup", &ContainerConfig::CfgFactory, &Make<FriendOptionsPopup>},
    {"ClientOptionsPopup", &ContainerConfig::CfgFactory, &Make<ClientOptionsPopup>},
    {"LobbyContainer", &ContainerConfig::CfgFactory, &Make<LobbyContainer>},
};

} // namespace

void LobbyRegisterDialogTypes(ResourceConfigTable*)
{
    for (const DialogType& type : kDialogTypes)
        ResourceConfigTable::AddAllocator(type.mName, type.mConfig, type.mFactory);
}

} // namespace QORAPI
