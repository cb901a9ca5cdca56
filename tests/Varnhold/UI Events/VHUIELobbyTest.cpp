// The game-setup screen's display: the type menus and their selections, which options and row
// columns each role may edit (single player, host, client), the host's ready state turning the
// block read-only, the rows filled from the options, transfer percentages, and the type-menu
// cache forgotten at every opening.
#include "VHUIELobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHSetupScreenTestSupport.h"

namespace {

class VHUIELobbyTest : public VHSetupScreenTest
{
protected:
    void Open(UIEvent* event)
    {
        mManager->Push(SetupForm());
        event->ProcessEvent(SetupForm(), nullptr);
        event->Dereference();
        DrainTriggers(false);
    }
    std::vector<std::string> Lines(unsigned long id) const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : Control<UIComboBox>(id)->GetListBox()->GetDataArray())
            lines.push_back(line.GetText());
        return lines;
    }
    // A row's ready, team, colour and bonus columns: 1 the editing control shown, 0 the
    // read-only one, 2 neither.
    std::string Codes(unsigned long s) const
    {
        std::string codes;
        const unsigned long pairs[][2] = {{kVHSetupReadyBox, kVHSetupReadyPicture},
                                          {kVHSetupTeamCombo, kVHSetupTeamLabel},
                                          {kVHSetupColorButton, kVHSetupColorPatch},
                                          {kVHSetupBonusCombo, kVHSetupBonusLabel}};
        for (const auto& pair : pairs)
            codes += Shown(pair[0] + s) ? "1" : Shown(pair[1] + s) ? "0" : "2";
        return codes;
    }
    std::string LabelText(unsigned long id) const
    {
        return Control<UITextLabel>(id)->GetText().GetText();
    }
};

TEST_F(VHUIELobbyTest, EveryMenuEntrySelectsItsOwnLineAndBeyondTheListIsNone)
{
    VHGameOptionsPlayer entry;
    entry.mName = UWideString("Ann");
    UIComboBox* const combo = Control<UIComboBox>(kVHSetupTypeCombo + 3);
    const std::vector<std::vector<uint64_t>> menus = {{},     {3, 0, 4}, {1, 3, 0, 4},
                                                      {1, 2}, {3, 0},    {1, 3, 0}};
    for (long menu = 1; menu < kVHPlayerTypeMenus; ++menu) {
        const std::vector<uint64_t>& types = menus[static_cast<size_t>(menu)];
        for (size_t index = 0; index < types.size(); ++index) {
            SCOPED_TRACE("menu " + std::to_string(menu) + " entry " + std::to_string(index));
            EXPECT_EQ(PlayerTypeFromMenu(static_cast<long>(index), menu), types[index]);
            entry.mType = types[index];
            LobbyFillPlayerTypes(menu, entry, combo);
            EXPECT_EQ(combo->GetListBox()->GetLineCount(), types.size());
            EXPECT_EQ(combo->GetCurrentSelection(), static_cast<int64_t>(index));
        }
        EXPECT_EQ(PlayerTypeFromMenu(static_cast<long>(types.size()), menu), kVHPlayerTypeNone);
    }
    entry.mType = kVHSlotHuman;
    LobbyFillPlayerTypes(2, entry, combo);
    EXPECT_EQ(std::string(combo->GetListBox()->GetData(0).GetText()), "Ann");
    // Filling selects without running the combo's change event.
    EXPECT_EQ(mManager->GetQueuedTriggerCount(), 0u);
}

struct RoleCase
{
    const char* mName;
    bool mServer;
    bool mMultiplayer;
    bool mHostReady;
    // Option block: map size combo editable, game type combo editable.
    bool mMapSizeEditable;
    bool mGameTypeEditable;
    // Row codes, as "ready team colour bonus" (1 editing control, 0 read-only, 2 hidden), of the
    // local human (slot 0), the computer (slot 1) and a remote human (slot 2).
    const char* mLocal;
    const char* mComputer;
    const char* mRemote;
    bool mTypeComboOfComputer;
};

TEST_F(VHUIELobbyTest, EachRoleEditsWhatItMay)
{
    const RoleCase cases[] = {
        // A single-player game's ready boxes are hidden (its players are ready).
        // The server sets every bonus while its entry is not ready.
        {"single player", true, false, false, true, false, "2111", "2121", "0001", true},
        {"host", true, true, false, true, true, "1111", "2121", "0001", true},
        {"host ready", true, true, true, false, false, "1000", "2020", "0000", false},
        {"client", false, true, false, false, false, "1110", "2020", "0000", false},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.mName);
        SeatSinglePlayer();
        mOptions.mPlayers[2].mType = kVHSlotHuman;
        mOptions.mPlayers[2].mName = UWideString("Bob");
        mOptions.mPlayers[2].mColor = 2;
        mOptions.mMultiplayer = c.mMultiplayer;
        // A host that turned ready made its computers ready with it.
        mOptions.mPlayers[0].mIsReady = c.mHostReady;
        mOptions.mPlayers[1].mIsReady = c.mHostReady;
        mCommunications.mIsServer = c.mServer;
        UIEvent* open = new VHUIELEActivateMultiPlayerClient();
        if (c.mServer && c.mMultiplayer) {
            open->Dereference();
            open = new VHUIELEActivateMultiPlayerServer();
        } else if (c.mServer) {
            open->Dereference();
            open = new VHUIELEActivateSinglePlayer();
        }
        Open(open);
        EXPECT_EQ(Shown(kVHSetupMapSizeCombo), c.mMapSizeEditable);
        EXPECT_EQ(Shown(kVHSetupMapSizeLabel), !c.mMapSizeEditable);
        EXPECT_EQ(Shown(kVHSetupGameTypeCombo), c.mGameTypeEditable);
        EXPECT_EQ(Shown(kVHSetupRevealBox), c.mMapSizeEditable);
        EXPECT_EQ(Shown(kVHSetupRevealBox + kVHSetupBoxPictureOffset), !c.mMapSizeEditable);
        EXPECT_EQ(Codes(0), c.mLocal);
        EXPECT_EQ(Codes(1), c.mComputer);
        EXPECT_EQ(Codes(2), c.mRemote);
        EXPECT_EQ(Shown(kVHSetupTypeCombo + 1), c.mTypeComboOfComputer);
        EXPECT_EQ(Shown(kVHSetupNameLabel + 1), !c.mTypeComboOfComputer);
        // A remote person's ping shows; the host's own row never has one.
        EXPECT_TRUE(Shown(kVHSetupPing + 2));
        EXPECT_FALSE(Shown(kVHSetupPing + 0));
        // Start is the server's; the chat is a multiplayer game's.
        EXPECT_EQ(Shown(kVHSetupStart), c.mServer);
        EXPECT_EQ(Shown(kVHSetupChatEdit), c.mMultiplayer);
        mManager->Pop();
    }
}

TEST_F(VHUIELobbyTest, RowsAreFilledFromTheOptionsAndSlotsBeyondEightShowNothing)
{
    SeatSinglePlayer();
    mOptions.mPlayers[3].mType = kVHSlotNotPlaying;
    mOptions.mPlayers[9].mType = kVHSlotComputer;
    mOptions.mPlayers[1].mTeam = 2;
    mOptions.mPlayers[1].mCitizenBonus = 7;
    Open(new VHUIELEActivateSinglePlayer());
    EXPECT_EQ(LabelText(kVHSetupNameLabel + 0), "Ann");
    EXPECT_EQ(LabelText(kVHSetupNameLabel + 1), "Computer");
    EXPECT_EQ(LabelText(kVHSetupNameLabel + 2), "Open");
    EXPECT_EQ(LabelText(kVHSetupNameLabel + 3), "Closed");
    EXPECT_EQ(LabelText(kVHSetupTeamLabel + 1), "2");
    EXPECT_EQ(LabelText(kVHSetupTeamLabel + 0), "-");
    EXPECT_EQ(LabelText(kVHSetupBonusLabel + 1), "7");
    EXPECT_EQ(Control<UIComboBox>(kVHSetupTeamCombo + 1)->GetCurrentSelection(), 2);
    EXPECT_EQ(Control<UIComboBox>(kVHSetupBonusCombo + 1)->GetCurrentSelection(), 6);
    EXPECT_EQ(Lines(kVHSetupTypeCombo + 1),
              (std::vector<std::string>{"Open", "Computer", "Closed"}));
    EXPECT_EQ(Lines(kVHSetupTypeCombo + 0), (std::vector<std::string>{"Ann", "OBSERVE"}));
    for (unsigned long id : {kVHSetupTypeCombo, kVHSetupNameLabel, kVHSetupTeamCombo,
                             kVHSetupTeamLabel, kVHSetupBonusCombo, kVHSetupBonusLabel}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Shown(id + 9));
    }
    EXPECT_EQ(Lines(kVHSetupBonusCombo).size(), 20u);
    EXPECT_EQ(Lines(kVHSetupTeamCombo), (std::vector<std::string>{"-", "1", "2", "3", "4"}));
}

TEST_F(VHUIELobbyTest, AnOpeningForgetsTheTypeMenusOfTheLastOne)
{
    SeatSinglePlayer();
    mOptions.mMultiplayer = true;
    Open(new VHUIELEActivateMultiPlayerServer());
    EXPECT_EQ(Lines(kVHSetupTypeCombo)[0], "Ann");
    mManager->Pop();
    // The same menu kind in the next setting, with another name: the row is filled again.
    mOptions.mPlayers[0].mName = UWideString("Bob");
    mOptions.mMultiplayer = false;
    Open(new VHUIELEActivateSinglePlayer());
    EXPECT_EQ(Lines(kVHSetupTypeCombo)[0], "Bob");
    EXPECT_EQ(VHLobbyPlayerTypeMenu(0), 3);
}

TEST_F(VHUIELobbyTest, OnlyTheHostsOpeningSwitchesOnTheConnectionChecks)
{
    const struct
    {
        const char* mName;
        UIEvent* (*mMake)();
        int mStarts;
    } cases[] = {
        {"single player", []() -> UIEvent* { return new VHUIELEActivateSinglePlayer(); }, 0},
        {"host", []() -> UIEvent* { return new VHUIELEActivateMultiPlayerServer(); }, 1},
        {"client", []() -> UIEvent* { return new VHUIELEActivateMultiPlayerClient(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        SeatSinglePlayer();
        mServices.mConnectionCheckStarts = 0;
        Open(c.mMake());
        EXPECT_EQ(mServices.mConnectionCheckStarts, c.mStarts);
        mManager->Pop();
    }
}

TEST_F(VHUIELobbyTest, ATransferShowsItsPercentageUntilItEnds)
{
    SeatSinglePlayer();
    mOptions.mPlayers[4].mTransferId = 9;
    Open(new VHUIELEActivateMultiPlayerServer());
    LobbyShowTransferProgress(4, 40);
    EXPECT_TRUE(Shown(kVHSetupTransferLabel + 4));
    EXPECT_EQ(LabelText(kVHSetupTransferLabel + 4), "40");
    LobbyShowTransferProgress(4, 100);
    EXPECT_FALSE(Shown(kVHSetupTransferLabel + 4));
    EXPECT_EQ(mOptions.mPlayers[4].mTransferId, 0u);
    // Slot 0 has no transfer label; slots beyond the entries are ignored.
    LobbyShowTransferProgress(0, 50);
    LobbyShowTransferProgress(16, 50);
}

// A person's row in slots 1 to 7 shows the ping the host measured as lit bars; the host's own
// row and computers never show one.
TEST_F(VHUIELobbyTest, APersonsRowShowsItsPing)
{
    SeatSinglePlayer();
    mOptions.mMultiplayer = true;
    mOptions.mPlayers[2].mType = kVHSlotHuman;
    mOptions.mPlayers[2].mName = UWideString("Bob");
    mOptions.mPlayers[2].mPing = 0.5f;
    mOptions.mPlayers[0].mPing = 0.9f;
    Open(new VHUIELEActivateMultiPlayerServer());
    const auto ping = [&](unsigned long slot) { return Control<VHUICPing>(kVHSetupPing + slot); };
    EXPECT_TRUE(Shown(kVHSetupPing + 2));
    EXPECT_EQ(ping(2)->GetPingLevel(), 2u);
    EXPECT_FALSE(Shown(kVHSetupPing + 0));
    EXPECT_FALSE(Shown(kVHSetupPing + 1));
    // A new measurement redraws the row's ping (message 1078 with kind 1).
    mOptions.mPlayers[2].mPing = 0.8f;
    LobbyUpdatePlayer(2, kVHLobbyShowPing);
    EXPECT_EQ(ping(2)->GetPingLevel(), 4u);
}

} // namespace
