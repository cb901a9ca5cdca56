/*
 * Tracks which seats of a starting game have connected and ends the modal dialog once all have.
 * Run builds one item per seat held by a person and blocks in DoDialog; meanwhile the free
 * functions pass reports through sDialog to SetConnected, which calls End when the last item turns
 * Connected. Reports change nothing unless mShowing is set, so they count only between the start
 * and the return of DoDialog.
 */
#include "VHLobbyConnect.h"

#include "QORLobby.h"
#include "VHLobbyGame.h"

namespace QORAPI {

namespace {

SmartPtr<VHLobbyConnectDialog> sDialog;

} // namespace

bool VHLobbyConnectDialog::AllConnected() const
{
    for (const Item& item : mItems)
        if (item.mImage != Connected)
            return false;
    return true;
}

bool VHLobbyConnectDialog::Run(VHLobbyGame* const game)
{
    if (mShowing || game == nullptr)
        return false;
    mButtonText =
        VHLobbyText("VHLobbyConnectDialog", game->IAmCaptain() ? "AbortLaunch" : "LeaveGame");
    mItems.clear();
    for (int seat = 0; seat < kVHLobbySeats; ++seat) {
        const VHLobbyPlayerSlot* const slot = game->GetPlayerSlot(seat);
        if (slot->GetState() != VHSeat_Player)
            continue;
        Item item;
        item.mSeat = seat;
        item.mName = slot->GetName();
        item.mImage = seat == 0 ? Connected : Awaited;
        mItems.push_back(item);
    }
    // With only seat 0 in the list this is already true, and the dialog never opens.
    if (AllConnected())
        return true;
    mShowing = true;
    mEndedByCode = false;
    const int result = DoDialog();
    mShowing = false;
    return result == kVHLobbyDialogOk;
}

void VHLobbyConnectDialog::End(const bool success)
{
    if (!mShowing)
        return;
    // Set before EndDialog, so that after Run a caller can tell an end by the program from a press
    // of the button.
    mEndedByCode = true;
    EndDialog(success ? kVHLobbyDialogOk : kVHLobbyDialogFailed);
}

void VHLobbyConnectDialog::SetConnected(const int seat, const bool connected)
{
    if (!mShowing)
        return;
    for (Item& item : mItems)
        if (item.mSeat == seat)
            item.mImage = connected ? Connected : Failed;
    Invalidate();
    if (AllConnected())
        End(true);
}

void VHLobbySetConnectDialog(VHLobbyConnectDialog* const dialog)
{
    sDialog = dialog;
}

VHLobbyConnectDialog* VHLobbyGetConnectDialog()
{
    return sDialog.get();
}

void VHLobbySetSlotConnected(const int seat, const bool connected)
{
    if (sDialog)
        sDialog->SetConnected(seat, connected);
}

void VHLobbyCancelConnectDialog()
{
    if (!sDialog || LobbyIAmCaptain())
        return;
    sDialog->End(false);
}

bool VHLobbyIsConnectDialogRunning()
{
    return sDialog && sDialog->IsShowing();
}

} // namespace QORAPI
