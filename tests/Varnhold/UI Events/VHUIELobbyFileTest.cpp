// The room's entries rebuilt from a saved game's or a scenario's players: persons keep their
// seats (matched by name in a saved game), the file's other players take the free entries in slot
// order, and a room with more persons than the file seats fails; the host's rebuild then puts the
// room back as it was and sends it again.
#include "VHUIELobbyFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHInGameScreenTestSupport.h"
#include "VHPresentationHost.h"

namespace {

using Entries = VHGameOptionsPlayer[kVHGameOptionsPlayers];

// Resets every entry before seating, so one array can be filled again with nothing left from its
// last use. Slot s takes pair s as type and name; slots past the end of the list keep the default
// type and name.
void Fill(Entries& entries, const std::vector<std::pair<uint64_t, const char*>>& seats)
{
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
        entries[s] = VHGameOptionsPlayer();
        entries[s].mSlot = s;
        if (s < seats.size()) {
            entries[s].mType = seats[s].first;
            entries[s].mName = UWideString(seats[s].second);
        }
        // Colours follow the slot, 20 for slot 0 up to 35 for slot 15 if there are 16, so a colour
        // found in another slot shows which file entry it came from.
        entries[s].mColor = 20 + s;
    }
}

// The entries' types and names as "type:name" lines, up to the last entry that is not open.
std::vector<std::string> Seats(const Entries& entries)
{
    std::vector<std::string> seats;
    // A null name is written as an empty string, since appending a null char pointer to a
    // std::string is undefined.
    for (const VHGameOptionsPlayer& entry : entries)
        seats.push_back(std::to_string(entry.mType) + ":" +
                        (entry.mName.GetText() != nullptr ? entry.mName.GetText() : ""));
    // Only open entries without a name are trimmed. A named one such as "3:Cy" or a closed "4:"
    // ends the trimming, so the result's length varies and callers check it before indexing.
    while (!seats.empty() && seats.back() == "3:")
        seats.pop_back();
    return seats;
}

// Registers itself as the presentation host for its own lifetime and keeps each message shown. The
// destructor leaves no host set, not an earlier one, so only one should live at a time.
class MessagePresentation : public VHPresentationHost
{
public:
    MessagePresentation() { VHSetPresentationHost(this); }
    ~MessagePresentation() override { VHSetPresentationHost(nullptr); }
    void DisplayMessage(const UWideString& text, bool) override
    {
        // Stored as a std::string copy, so the text can be checked after the caller's UWideString
        // is gone.
        mTexts.push_back(text.GetText());
    }
    std::vector<std::string> mTexts;
};

} // namespace

TEST(VHUIELobbyFileTest, ASavedGamesPersonsKeepTheirSeatsAndTheRestFillTheFreeEntries)
{
    Entries room;
    Fill(room, {{kVHSlotHuman, "Ann"}, {kVHSlotEmpty, ""}, {kVHSlotHuman, "Bo"}});
    Entries saved;
    Fill(saved, {{kVHSlotHuman, "Bo"},
                 {kVHSlotComputer, "Computer"},
                 {kVHSlotHuman, "Ann"},
                 {kVHSlotHuman, "Cy"}});
    // Fill left these at the default type; closing them makes the save seat exactly the four
    // players passed below.
    for (unsigned long s = 4; s < kVHGameOptionsPlayers; ++s)
        saved[s].mType = kVHSlotNotPlaying;
    ASSERT_EQ(VHRebuildPlayers(room, saved, kVHGameSavedGame, 4), 0);
    // Ann and Bo stay where they sat; the computer, the missing Cy (open, with the name) and the
    // closed entries take the free entries 1, 3, 4 and on.
    const std::vector<std::string> seats = Seats(room);
    ASSERT_GE(seats.size(), 5u);
    EXPECT_EQ(seats[0], "1:Ann");
    EXPECT_EQ(seats[1], "0:Computer");
    EXPECT_EQ(seats[2], "1:Bo");
    EXPECT_EQ(seats[3], "3:Cy");
    EXPECT_EQ(seats[4], "4:");
    // Bo sits in room slot 2, which Fill coloured 22, while his saved entry 0 has 20.
    EXPECT_EQ(room[2].mColor, saved[0].mColor) << "Bo takes his saved colour";
    // Cy is not in the room, so the entry's type is open, but the saved type is still kept here.
    EXPECT_EQ(room[3].mOriginalType, kVHSlotHuman);
}

TEST(VHUIELobbyFileTest, MorePersonsThanTheFileSeatsFail)
{
    Entries room;
    // The observer counts as a person too: Ann and Bo alone would fit the two seats.
    Fill(room, {{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Bo"}, {kVHSlotObserver, "Di"}});
    Entries saved;
    Fill(saved, {{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Bo"}});
    for (unsigned long s = 2; s < kVHGameOptionsPlayers; ++s)
        saved[s].mType = kVHSlotNotPlaying;
    EXPECT_EQ(VHRebuildPlayers(room, saved, kVHGameSavedGame, 2), kVHPlayersDoNotFit);
}

TEST(VHUIELobbyFileTest, AScenarioOfFourPlayersSeatsPersonsAndComputersAndClosesTheRest)
{
    Entries room;
    Fill(room, {{kVHSlotHuman, "Ann"}, {kVHSlotEmpty, ""}, {kVHSlotHuman, "Bo"}});
    Entries scenario;
    Fill(scenario, {});
    scenario[1].mComputerOnly = false;
    scenario[2].mComputerOnly = true;
    scenario[2].mName = UWideString("Raiders");
    ASSERT_EQ(VHRebuildPlayers(room, scenario, kVHGameScenario, 4), 0);
    const std::vector<std::string> seats = Seats(room);
    ASSERT_GE(seats.size(), 4u);
    EXPECT_EQ(seats[0], "1:Ann");
    EXPECT_EQ(seats[1], "0:Raiders");
    EXPECT_EQ(seats[2], "1:Bo");
    // Entries 3 to 15 of the scenario close the free entries left.
    for (size_t s = 3; s < seats.size(); ++s)
        EXPECT_EQ(seats[s], "4:") << s;
    // Bo is the second person and takes scenario entry 1, so his colour goes from 22 to 21; entry
    // 2 is for computers only and goes to Raiders.
    EXPECT_EQ(room[2].mColor, scenario[1].mColor);
}

// The tests below also check what is sent, through the base fixture's mMessages; those above need
// only plain arrays.
class VHUIELobbyRebuildTest : public VHInGameScreenTest
{};

TEST_F(VHUIELobbyRebuildTest, AFailedRebuildPutsTheRoomBackSendsItAndSaysSo)
{
    MessagePresentation presentation;
    VHGameOptions options;
    Fill(options.mPlayers, {{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Bo"}, {kVHSlotHuman, "Cy"}});
    Entries saved;
    Fill(saved, {{kVHSlotHuman, "Zed"}, {kVHSlotComputer, "Computer"}});
    for (unsigned long s = 2; s < kVHGameOptionsPlayers; ++s)
        saved[s].mType = kVHSlotNotPlaying;
    Entries before;
    for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s)
        before[s] = options.mPlayers[s];
    EXPECT_EQ(VHLobbyRebuildPlayers(options, saved, kVHGameSavedGame, 2), kVHPlayersDoNotFit);
    EXPECT_EQ(Seats(options.mPlayers), Seats(before));
    // One message goes out per slot, even though the rebuild failed.
    EXPECT_EQ(mMessages.mSent.size(), kVHGameOptionsPlayers);
    ASSERT_EQ(presentation.mTexts.size(), 1u);
    EXPECT_NE(presentation.mTexts[0].find("do not fit"), std::string::npos);

    // Only the sent messages are cleared. The shown texts stay, so a count still at 1 at the end
    // proves that a successful rebuild displays nothing.
    mMessages.mSent.clear();
    Fill(saved, {{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Bo"}, {kVHSlotHuman, "Cy"}});
    EXPECT_EQ(VHLobbyRebuildPlayers(options, saved, kVHGameSavedGame, 3), 0);
    EXPECT_EQ(mMessages.mSent.size(), kVHGameOptionsPlayers);
    EXPECT_EQ(presentation.mTexts.size(), 1u);
}

TEST_F(VHUIELobbyRebuildTest, TheFilesOptionsAreTakenOverButTheRoomsOwnStay)
{
    VHGameOptions options;
    // Each field set on both sides differs between them, so a value wrongly copied or wrongly kept
    // shows up.
    options.mGameType = kVHGameSavedGame;
    options.mMapType = UWideString("chosen.vhs");
    options.mMultiplayer = true;
    options.mPlayers[3].mName = UWideString("Kept");
    VHGameOptions saved;
    saved.mGameType = kVHGameRandomMap;
    saved.mMapType = UWideString("other");
    saved.mMultiplayer = false;
    saved.mMapSize = 4;
    saved.mUnitLimit = 200;
    saved.mStartingEpoch = 3;
    saved.mEndingEpoch = 9;
    saved.mDifficultyLevel = 2;
    saved.mCheatCodes = true;
    saved.mLockTeams = true;
    saved.mVictoryAllowed = false;
    saved.mPlayers[3].mName = UWideString("Saved");
    VHLobbyApplySavedGameOptions(options, saved);
    EXPECT_EQ(options.mMapSize, 4u);
    EXPECT_EQ(options.mUnitLimit, 200u);
    EXPECT_EQ(options.mStartingEpoch, 3);
    EXPECT_EQ(options.mEndingEpoch, 9);
    EXPECT_EQ(options.mDifficultyLevel, 2u);
    EXPECT_TRUE(options.mCheatCodes && options.mLockTeams);
    EXPECT_FALSE(options.mVictoryAllowed);
    EXPECT_EQ(options.mGameType, kVHGameSavedGame);
    EXPECT_STREQ(options.mMapType.GetText(), "chosen.vhs");
    EXPECT_TRUE(options.mMultiplayer);
    EXPECT_STREQ(options.mPlayers[3].mName.GetText(), "Kept");
    // The options go out as one message, not one per slot as in a rebuild.
    EXPECT_EQ(mMessages.mSent.size(), 1u);
}
