// The connect dialog: while a started game's machines connect to its host, one line per seated
// person says whether that person's connection is awaited, made or failed; it closes with success
// once every line shows a connection, and its one button leaves the game (a joiner) or aborts the
// launch (the host).
#pragma once

#include "GUIString.h"
#include "LobbyDialogs.h"

#include <vector>

namespace QORAPI {

class VHLobbyGame;

constexpr int kVHLobbyDialogOk = 100001;
constexpr int kVHLobbyDialogFailed = 100002;

class VHLobbyConnectDialog : public LobbyDialog
{
public:
    enum Image
    {
        Awaited,
        Connected,
        Failed,
    };
    struct Item
    {
        int mSeat = 0;
        GUIString mName;
        Image mImage = Awaited;
    };

    // Lists the seated persons (the host connected from the start) and runs the dialog modally;
    // true when every one connected (at once when only the host is seated).
    bool Run(VHLobbyGame* game);
    // Ends the running dialog from the program, with success or failure.
    void End(bool success);
    // A connection report for a seat; ignored unless the dialog runs.
    void SetConnected(int seat, bool connected);

    bool IsShowing() const { return mShowing; }
    bool EndedByCode() const { return mEndedByCode; }
    const std::vector<Item>& GetItems() const { return mItems; }
    // The button's text ("AbortLaunch" at the host, "LeaveGame" at a joiner).
    const GUIString& GetButtonText() const { return mButtonText; }

private:
    bool AllConnected() const;

    std::vector<Item> mItems;
    GUIString mButtonText;
    bool mShowing = false;
    bool mEndedByCode = false;
};

// The lobby's one connect dialog (bound when the lobby's layout is read; null before).
void VHLobbySetConnectDialog(VHLobbyConnectDialog* dialog);
VHLobbyConnectDialog* VHLobbyGetConnectDialog();

// Staging messages 105 and 106 reach the dialog through these.
void VHLobbySetSlotConnected(int seat, bool connected);
// Ends the dialog with failure unless the local player is the captain or there is no dialog.
void VHLobbyCancelConnectDialog();
bool VHLobbyIsConnectDialogRunning();

} // namespace QORAPI
