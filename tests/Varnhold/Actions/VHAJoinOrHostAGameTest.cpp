// Hosting and joining: the name rules, a refused player or game name showing its message while
// the communications object stays as it was, and the choice of a new host after the host left.
#include "VHAJoinOrHostAGame.h"

#include <gtest/gtest.h>

#include "UResourceFile.h"
#include "VHAServerMigration.h"
#include "VHMapViewTestSupport.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

TEST(VHIsValidNameTest, NamesOfWordsJoinedBySingleBlanks)
{
    // In the third name the two escaped bytes are one accented capital letter in UTF-8, so letters
    // outside ASCII are allowed. The hex escape ends there only because the next letter, m, is no
    // hex digit; a letter from a to f would be taken into it.
    const struct
    {
        const char* mName;
        bool mValid;
    } rows[] = {
        {"Two Words", true},           {"Alone", true},
        {"\xc3\x89mile Dupont", true}, {"", false},
        {" Leading", false},           {"Trailing ", false},
        {"Two  Blanks", false},        {"At@Sign", false},
        {"Apo'strophe", false},        {"Double\"Quote", false},
        {"Back\\slash", false},        {"Tab\tName", false},
        {"Delete\x7f", false},
    };
    // The quotes in the failure text make leading and trailing blanks visible.
    for (const auto& row : rows)
        EXPECT_EQ(VHIsValidName(UWideString(row.mName)), row.mValid) << "'" << row.mName << "'";
}

// Replaces three globals for the length of a test: the interface manager, the communications
// object and the text resource. The last two are saved and put back, the manager is set to null.
class VHAJoinOrHostAGameTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        // The base class comes up first and goes down last, so the manager and its forms live
        // wholly inside its interface.
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mManager->AddForm(mParent);
        // The parent form gives the stack a top form of its own, so a message box must appear
        // above it to be found by GetTopForm.
        mManager->Push(mParent);
        mSaved = gCommunications;
        gCommunications = &mCommunications;
        mSavedTexts = gResource;
        gResource = &mTexts;
    }
    void TearDown() override
    {
        gCommunications = mSaved;
        gResource = mSavedTexts;
        // The global is cleared before the delete, so nothing that runs during the destruction can
        // reach the manager through it.
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }
    VHUIManager* mManager = nullptr;
    UIForm* mParent = new UIForm(12);
    VHMapViewTest::RecordingCommunications mCommunications;
    NESynchronousCommunications* mSaved = nullptr;
    // The built-in texts.
    UResourceFile mTexts{nullptr};
    UResourceFile* mSavedTexts = nullptr;
};

TEST_F(VHAJoinOrHostAGameTest, ARefusedNameShowsItsMessageAndKeepsTheCommunications)
{
    // In the first and third row one name breaks the rules and the other keeps them. The empty
    // player name of the second is refused before any connection to the address is tried.
    const struct
    {
        int64_t mKind;
        const char* mPlayer;
        const char* mGame;
        const char* mText;
    } rows[] = {
        {kVHHostGame, "Bad  Name", "Game", "Player Name is Invalid"},
        {kVHJoinGameByAddress, "", "127.0.0.1", "Player Name is Invalid"},
        {kVHHostGame, "Player", "@Game", "Game Name is Invalid"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mText);
        VHAJoinOrHostAGame* const action =
            new VHAJoinOrHostAGame(row.mKind, UWideString(row.mPlayer), UWideString(row.mGame));
        action->Virtual4();
        // The action is released before the interface pass, so the message box must not depend on
        // it.
        action->Dereference();
        // The same pointer shows that the refusal came before the old object was replaced, and the
        // empty record shows that nothing was sent through it.
        EXPECT_EQ(gCommunications, &mCommunications);
        EXPECT_TRUE(mCommunications.mMessages.empty());
        // The box is on the stack only after a pass of the interface; Virtual4 alone does not have
        // to show it.
        mUI->RunPass();
        // If the parent is still on top the cast gives null, and the assertion stops the test
        // before the box is used.
        VHUIFError* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->GetText().GetText(), row.mText);
        // Pressing the button takes effect in the next pass, which also leaves the parent on top
        // again for the next row.
        box->Press(0);
        mUI->RunPass();
        // The communications object was never given up, so closing makes no new one.
        EXPECT_EQ(gCommunications, &mCommunications);
    }
}

TEST(VHElectMigrationHostTest, TheFirstRemainingHumanThatTakesConnectionsIsElected)
{
    // Each row: the seats from index 1 (human, local, firewalled, slot) and the new host's index.
    struct Seat
    {
        bool mHuman;
        bool mLocal;
        bool mFirewalled;
        uint8_t mSlot;
    };
    // The third row, traced: seat 1 has slot 254 and takes no part, seat 2 is firewalled and
    // passed over, so seat 3 is elected. The count is also 3, for seats 2, 3 and 4, because a
    // firewalled human still counts.
    const struct
    {
        const char* mName;
        std::vector<Seat> mSeats;
        long mNewHost;
        long mCounted;
    } rows[] = {
        {"two humans: the client is elected alone",
         {{true, false, false, 254}, {true, true, false, 1}},
         2,
         1},
        {"the first remote human",
         {{true, false, false, 254}, {true, false, false, 1}, {true, true, false, 2}},
         2,
         2},
        {"a firewalled first human is passed over",
         {{true, false, false, 254},
          {true, false, true, 1},
          {true, false, false, 2},
          {true, true, false, 3}},
         3,
         3},
        {"everybody firewalled: the first is elected anyway",
         {{true, false, false, 254}, {true, false, true, 1}, {true, true, true, 2}},
         2,
         2},
        {"computer players and slotless humans take no part",
         {{false, false, false, 3},
          {true, false, false, 254},
          {true, false, false, 255},
          {true, true, false, 2}},
         4,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        // Seat 0 is a filler: seats are numbered from 1, and the result uses the same numbers.
        std::vector<VHMigrationSeat> seats(1);
        for (const Seat& seat : row.mSeats)
            seats.push_back({seat.mHuman, seat.mLocal, seat.mFirewalled, seat.mSlot});
        // The election also rewrites the slots in the vector it is given; the loop below reads
        // them there.
        const VHMigrationResult result = VHElectMigrationHost(seats);
        EXPECT_EQ(result.mNewHost, row.mNewHost);
        EXPECT_EQ(result.mCounted, row.mCounted);
        for (size_t i = 1; i < seats.size(); ++i) {
            if (!seats[i].mHuman)
                continue;
            const bool host = static_cast<long>(i) == row.mNewHost;
            // The row has no filler seat, so its index is one lower. The slot is taken from the
            // row because the election has already changed the one in seats.
            const bool slotless = row.mSeats[i - 1].mSlot == 255;
            if (host) {
                EXPECT_EQ(seats[i].mSlot, kVHHostSlot) << i;
            } else if (!seats[i].mLocal || slotless) {
                // Remote humans who were not elected lose their slot, and a slotless human stays
                // without one. For a local human with a slot who is not the host, as in seat 3 of
                // the second row, nothing is checked.
                EXPECT_EQ(seats[i].mSlot, kVHNoSlot) << i;
            }
        }
    }
}

} // namespace
