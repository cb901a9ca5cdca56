// The connect dialog in a running lobby on the headless harness: who it lists, its button's text,
// closing with success on the last connection, staying open on a failure until the host cancels,
// and a host alone that never shows it.
#include "LobbyHarness.h"
#include "VHLobbyConnect.h"
#include "VHLobbyGame.h"

#include <gtest/gtest.h>

using namespace QORAPI;
using LobbyTest::LobbyHarness;

namespace {

// A channel whose local user is the given client.
class MeChannel : public VHLobbyChannel
{
public:
    // Null until a test assigns mMe. The tests put in one of the fixture's clients here, which
    // makes that client the local user the dialog sees.
    LobbyClient* Me() override { return mMe.get(); }
    SmartPtr<LobbyClient> mMe;
};

class VHLobbyConnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mLobby.Open());
        mGame->SetChannel(mChannel.get());
        // Client 0 is given id 0 in the loop below, so "cap" in seat 0 is the captain.
        mGame->mCaptainId = 0;
        for (int i = 0; i < 3; ++i) {
            mClients[i] = new LobbyClient();
            mClients[i]->mClientId = static_cast<uint16_t>(i);
            mClients[i]->mName = GUIString(i == 0 ? "cap" : i == 1 ? "ann" : "bob");
            mRecords[i] = new VHLobbyPlayer();
        }
        // Seat 0 holds a person, seat 1 a computer and seat 4 just a name. The last two are there
        // to prove that the dialog leaves out seats without a person.
        mGame->GetPlayerSlot(0)->SetPlayer(mClients[0].get(), mRecords[0].get());
        mGame->GetPlayerSlot(1)->SetComputer();
        mGame->GetPlayerSlot(4)->SetName(GUIString("dan"));
        mDialog = new VHLobbyConnectDialog();
        VHLobbySetConnectDialog(mDialog.get());
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while
    // mDialog still exists.
    void TearDown() override { VHLobbySetConnectDialog(nullptr); }
    void SeatTwo()
    {
        // Seats 2 and 5 leave gaps on purpose, so a row's index differs from its seat: row 1 is
        // seat 2 and row 2 is seat 5.
        mGame->GetPlayerSlot(2)->SetPlayer(mClients[1].get(), mRecords[1].get());
        mGame->GetPlayerSlot(5)->SetPlayer(mClients[2].get(), mRecords[2].get());
    }
    // Runs the dialog in the lobby with the work done inside its modal loop.
    bool RunWith(std::function<void()> work)
    {
        bool result = false;
        // The work is queued before Run opens its modal loop, and that loop then picks it up.
        // Called directly, it would run before the dialog did. LobbyExit ends the outer loop once
        // Run has returned.
        mLobby.RunWith([&] {
            mLobby.Post(work);
            result = mDialog->Run(mGame.get());
            LobbyExit(0);
        });
        return result;
    }

    LobbyHarness mLobby;
    SmartPtr<VHLobbyGame> mGame{new VHLobbyGame()};
    SmartPtr<MeChannel> mChannel{new MeChannel()};
    SmartPtr<LobbyClient> mClients[3];
    SmartPtr<VHLobbyPlayer> mRecords[3];
    SmartPtr<VHLobbyConnectDialog> mDialog;
};

} // namespace

TEST_F(VHLobbyConnectTest, AHostAloneNeverSeesTheDialog)
{
    mChannel->mMe = mClients[0];
    mGame->mIAmHost = true;
    // Run is called without a lobby loop around it. With nobody to wait for it returns true at
    // once, and the harness records no dialog.
    EXPECT_TRUE(mDialog->Run(mGame.get()));
    EXPECT_TRUE(mLobby.mDialogsRun.empty());
    ASSERT_EQ(mDialog->GetItems().size(), 1u);
    EXPECT_EQ(mDialog->GetItems()[0].mImage, VHLobbyConnectDialog::Connected);
    EXPECT_EQ(mDialog->GetButtonText(), VHLobbyText("VHLobbyConnectDialog", "AbortLaunch"));
}

TEST_F(VHLobbyConnectTest, TheLastConnectionClosesItWithSuccess)
{
    SeatTwo();
    mChannel->mMe = mClients[1];
    std::vector<VHLobbyConnectDialog::Item> shown;
    // Starts as true so that the later check for false proves the nested Run really answered.
    bool second = true;
    const bool ok = RunWith([&] {
        shown = mDialog->GetItems();
        // A second Run while the first is open is refused with false and leaves the first one
        // running.
        second = mDialog->Run(mGame.get());
        EXPECT_TRUE(VHLobbyIsConnectDialogRunning());
        // Seat 5 is still awaited after this report, so the dialog must stay open until the next
        // one.
        VHLobbySetSlotConnected(2, true);
        EXPECT_TRUE(VHLobbyIsConnectDialogRunning());
        VHLobbySetSlotConnected(5, true);
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(second);
    EXPECT_TRUE(mDialog->EndedByCode());
    EXPECT_FALSE(VHLobbyIsConnectDialogRunning());
    // Seated persons only, the host connected from the start.
    ASSERT_EQ(shown.size(), 3u);
    const int seats[] = {0, 2, 5};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].mSeat, seats[i]);
    EXPECT_EQ(shown[0].mImage, VHLobbyConnectDialog::Connected);
    EXPECT_EQ(shown[1].mImage, VHLobbyConnectDialog::Awaited);
    EXPECT_EQ(shown[1].mName, GUIString("ann"));
    EXPECT_EQ(mDialog->GetButtonText(), VHLobbyText("VHLobbyConnectDialog", "LeaveGame"));
}

TEST_F(VHLobbyConnectTest, AFailureStaysOpenUntilTheHostCancels)
{
    SeatTwo();
    mChannel->mMe = mClients[1];
    std::vector<VHLobbyConnectDialog::Item> after;
    const bool ok = RunWith([&] {
        VHLobbySetSlotConnected(2, true);
        VHLobbySetSlotConnected(5, false);
        // The rows are copied before the cancel, which shows that the failed mark was already
        // there while the dialog was open.
        after = mDialog->GetItems();
        EXPECT_TRUE(VHLobbyIsConnectDialogRunning());
        VHLobbyCancelConnectDialog();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(mDialog->EndedByCode());
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2].mImage, VHLobbyConnectDialog::Failed);
    // Reports after the dialog closed change nothing.
    VHLobbySetSlotConnected(5, true);
    EXPECT_EQ(mDialog->GetItems()[2].mImage, VHLobbyConnectDialog::Failed);
}

TEST_F(VHLobbyConnectTest, TheButtonEndsItWithFailure)
{
    SeatTwo();
    mChannel->mMe = mClients[2];
    // The work is empty, so just the scripted button 100002 can end the dialog, and EndedByCode
    // stays false.
    mLobby.ScriptDialog<VHLobbyConnectDialog>(100002);
    EXPECT_FALSE(RunWith([] {}));
    EXPECT_FALSE(mDialog->EndedByCode());
}
