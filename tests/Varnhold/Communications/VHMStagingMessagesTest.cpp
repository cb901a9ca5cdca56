// The staging messages keep every machine's options and player entries equal: each option id and
// player field lands in its own field, the whole options and entries survive the wire, the
// constant flag is never taken, and indexes from the wire outside the tables change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "TSReadWriteLock.h"
#include "VHGameOptions.h"
#include "VHMLoadingMessages.h"
#include "VHMStagingMessages.h"
#include "VHMessageTestSupport.h"
#include "VHSessionTestSupport.h"

using namespace VHSessionTest;

namespace {

// Sends the message through its wire form and gives the message built from the bytes.
template <class M>
NEMessageReference ThroughTheWire(M* message)
{
    // The reference takes the message over at once, so callers pass a bare new and never delete it
    // themselves.
    NEMessageReference sent(message);
    VHMessageTablesGuard guard;
    // Registration has to come before the conversion, which gets nothing but the bytes and must
    // find the message class from them. The guard above lives until the function returns, so it
    // covers both steps.
    VHMessage::RegisterKnownMessages();
    const std::vector<unsigned char> bytes = VHExportBytes(*sent.Get());
    // Callers check the returned reference before they cast it to the concrete message type, so a
    // failed conversion ends the test there instead of at a null message.
    return NEMessageReference(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
}

// Execute writes to the global game options, so the fixture keeps a full copy of them, player
// table included, and puts it back after each test. The interface records the calls that messages
// make on it; gtest builds a new fixture per test, so the record starts anew.
class VHMStagingMessagesTest : public testing::Test
{
protected:
    void SetUp() override { mSaved = *gGameOptions; }
    void TearDown() override { *gGameOptions = mSaved; }

    VHGameOptions mSaved;
    SessionInterface mInterface;
};

TEST_F(VHMStagingMessagesTest, EveryOptionIdSetsItsOwnField)
{
    struct Case
    {
        uint32_t mId;
        uint32_t mValue;
        // Answers whether the value arrived in the field that belongs to the id.
        std::function<bool(const VHGameOptions&)> mSet;
    };
    // The flag rows 11 and 13 send 7 to show that a flag is set by values other than 1. Row 2
    // sends the number 0 because its field is filled from the text, and row 17 sends 0 because its
    // check expects the flag to be cleared.
    const Case cases[] = {
        {0, 2, [](const VHGameOptions& o) { return o.mGameType == 2; }},
        {1, 3, [](const VHGameOptions& o) { return o.mMapSize == 3; }},
        {2, 0, [](const VHGameOptions& o) { return o.mMapType == UWideString("Isles.scn"); }},
        {3, 4, [](const VHGameOptions& o) { return o.mStartingResources == 4; }},
        {4, 5, [](const VHGameOptions& o) { return o.mStartingEpoch == 5; }},
        {5, 9, [](const VHGameOptions& o) { return o.mEndingEpoch == 9; }},
        {6, 200, [](const VHGameOptions& o) { return o.mUnitLimit == 200; }},
        {7, 6, [](const VHGameOptions& o) { return o.mWondersForVictory == 6; }},
        {8, 2, [](const VHGameOptions& o) { return o.mGameVariant == 2; }},
        {9, 3, [](const VHGameOptions& o) { return o.mDifficultyLevel == 3; }},
        {10, 4, [](const VHGameOptions& o) { return o.mGameSpeed == 4; }},
        {11, 7, [](const VHGameOptions& o) { return o.mRecordGame; }},
        {12, 1, [](const VHGameOptions& o) { return o.mAllowCustomCivs; }},
        {13, 7, [](const VHGameOptions& o) { return o.mRevealMap; }},
        {14, 1, [](const VHGameOptions& o) { return o.mLockTeams; }},
        {15, 1, [](const VHGameOptions& o) { return o.mLockSpeed; }},
        {16, 1, [](const VHGameOptions& o) { return o.mCheatCodes; }},
        {17, 0, [](const VHGameOptions& o) { return !o.mVictoryAllowed; }},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a field set by an earlier row cannot satisfy a later
        // check.
        VHGameOptions options;
        // Row 17 sends 0 and expects false; starting from true makes sure that the message did the
        // clearing.
        options.mVictoryAllowed = true;
        // The text goes along with all the ids, which lets the last check of the loop catch an id
        // that wrongly writes the map type.
        NEMessageReference built =
            ThroughTheWire(new VHMGameOptions(c.mId, c.mValue, UWideString("Isles.scn")));
        ASSERT_TRUE(built) << c.mId;
        static_cast<VHMGameOptions*>(built.Get())->Apply(options);
        EXPECT_TRUE(c.mSet(options)) << c.mId;
        // Only the text option takes the text.
        EXPECT_EQ(c.mId == 2, options.mMapType == UWideString("Isles.scn")) << c.mId;
    }
    // A flag set with 0 is cleared; an unknown id changes nothing.
    VHGameOptions options;
    options.mRevealMap = true;
    VHMGameOptions(13, 0, UWideString()).Apply(options);
    EXPECT_FALSE(options.mRevealMap);
    const VHGameOptions before = options;
    // The last known id is 17, so 18 is the first one past the end; 0xffffffff would be -1 if it
    // were read as signed.
    VHMGameOptions(18, 5, UWideString("x")).Apply(options);
    VHMGameOptions(0xffffffffu, 5, UWideString("x")).Apply(options);
    EXPECT_EQ(before.mGameType, options.mGameType);
    EXPECT_EQ(before.mMapType, options.mMapType);
}

TEST_F(VHMStagingMessagesTest, FullOptionsRoundTripWithoutTheConstantFlag)
{
    VHGameOptions sent;
    sent.mAllowCustomCivs = true;
    sent.mCheatCodes = true;
    sent.mDifficultyLevel = 2;
    sent.mEndingEpoch = 11;
    sent.mGameSpeed = 3;
    sent.mGameType = kVHGameScenario;
    sent.mGameVariant = 1;
    sent.mLockSpeed = true;
    sent.mLockTeams = true;
    sent.mMapSize = 4;
    sent.mRecordGame = true;
    sent.mStartingResources = 2;
    sent.mRevealMap = true;
    sent.mStartingEpoch = 3;
    sent.mUnitLimit = 125;
    sent.mVictoryAllowed = false;
    sent.mWondersForVictory = 5;
    sent.mMapType = UWideString("Island Wars.scn");
    VHMFullGameOptions* const message = new VHMFullGameOptions(sent);
    // The flag is sent as 0 while the receiver starts with true. If Apply copied it, the
    // receiver's flag would turn false. The bare pointer is used only before ThroughTheWire takes
    // the message over.
    message->mConstantFlag = 0;
    NEMessageReference built = ThroughTheWire(message);
    ASSERT_TRUE(built);
    VHGameOptions received;
    received.mStagingFlag = true;
    static_cast<VHMFullGameOptions*>(built.Get())->Apply(received);
    EXPECT_TRUE(received.mStagingFlag) << "the constant flag is not applied";
    // Every carried field came through: the options give the same message again.
    EXPECT_EQ(VHExportBytes(VHMFullGameOptions(sent)), VHExportBytes(VHMFullGameOptions(received)));
    // These fields are also compared directly: the byte comparison alone would still match if the
    // export left a field out of both messages.
    EXPECT_EQ(sent.mMapType, received.mMapType);
    EXPECT_EQ(sent.mEndingEpoch, received.mEndingEpoch);
    EXPECT_FALSE(received.mVictoryAllowed);
}

TEST_F(VHMStagingMessagesTest, PlayerFieldsAndWholeEntriesLandInTheirSlotOnly)
{
    struct Case
    {
        uint32_t mField;
        uint32_t mValue;
        float mFloat;
        std::function<bool(const VHGameOptionsPlayer&)> mSet;
    };
    // Row 1 sends 99 as the number and 0.6 as the float, so the ping can only match if it is read
    // from the float. Row 5 sends 4 to show that readiness does not need exactly 1.
    const Case cases[] = {
        {0, kVHSlotObserver, 0.0f, [](const VHGameOptionsPlayer& e) { return e.mType == 2; }},
        {1, 99, 0.6f, [](const VHGameOptionsPlayer& e) { return e.mPing == 0.6f; }},
        {2, 9, 0.0f, [](const VHGameOptionsPlayer& e) { return e.mColor == 9; }},
        {3, 2, 0.0f, [](const VHGameOptionsPlayer& e) { return e.mTeam == 2; }},
        {4, 3, 0.0f, [](const VHGameOptionsPlayer& e) { return e.mCitizenBonus == 3; }},
        {5, 4, 0.0f, [](const VHGameOptionsPlayer& e) { return e.mIsReady; }},
    };
    for (const Case& c : cases) {
        // All entries go back to their defaults, because the loop below compares the untouched
        // slots with a default entry.
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        NEMessageReference built =
            ThroughTheWire(new VHMPlayerInformation(c.mField, 6, c.mValue, c.mFloat));
        ASSERT_TRUE(built);
        // Execute takes no target: it changes slot 6 of the global options and reports the slot
        // and field to the interface, as "update player 6 2" for the colour row.
        built->Execute();
        EXPECT_TRUE(c.mSet(gGameOptions->mPlayers[6])) << c.mField;
        EXPECT_TRUE(mInterface.WaitForCall("update player 6 " + std::to_string(c.mField), 1, 0));
        for (unsigned long s = 0; s < 16; ++s) {
            if (s != 6) {
                EXPECT_EQ(VHExportBytes(VHMFullPlayerInformation(VHGameOptionsPlayer())),
                          VHExportBytes(VHMFullPlayerInformation(gGameOptions->mPlayers[s])))
                    << c.mField << " " << s;
            }
        }
    }
    VHGameOptionsPlayer entry;
    entry.mSlot = 4;
    entry.mType = kVHSlotHuman;
    entry.mOriginalType = kVHSlotObserver;
    entry.mName = UWideString("Aelfric");
    entry.mPing = 0.8f;
    entry.mColor = 5;
    entry.mTeam = 3;
    entry.mCitizenBonus = 2;
    entry.mIsReady = true;
    entry.mComputerOnly = false;
    NEMessageReference built = ThroughTheWire(new VHMFullPlayerInformation(entry));
    ASSERT_TRUE(built);
    VHGameOptionsPlayer received;
    // FillEntry writes to the entry it is given, so this part needs neither the global table nor
    // the interface.
    static_cast<VHMFullPlayerInformation*>(built.Get())->FillEntry(received);
    EXPECT_EQ(VHExportBytes(VHMFullPlayerInformation(entry)),
              VHExportBytes(VHMFullPlayerInformation(received)));
}

TEST_F(VHMStagingMessagesTest, IndexesOutsideTheTablesChangeNothing)
{
    for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
        entry = VHGameOptionsPlayer();
    }
    const VHGameOptions before = *gGameOptions;
    // The table has slots 0 to 15, so 16 is the first index outside. The two largest values turn
    // negative when read as signed, which a check of the upper bound alone would let through.
    for (const uint32_t slot : {16u, 255u, 0x80000000u, 0xffffffffu}) {
        VHMPlayerInformation(2, slot, 9, 0.0f).Execute();
        // The ping message carries its slot in one byte. A plain cast would turn 0x80000000 into
        // 0, a valid slot, so values above 255 are replaced by 200, which is still outside the
        // table.
        VHMUpdatePingStat(static_cast<uint8_t>(slot > 255 ? 200 : slot), 0.5f).Execute();
        VHMLoadPercent(slot, 50).Execute();
    }
    for (unsigned long s = 0; s < 16; ++s) {
        EXPECT_EQ(VHExportBytes(VHMFullPlayerInformation(before.mPlayers[s])),
                  VHExportBytes(VHMFullPlayerInformation(gGameOptions->mPlayers[s])))
            << s;
    }
    EXPECT_TRUE(mInterface.Calls().empty());
}

TEST(VHMLoadPercentTest, ProgressIsReportedAtMostOncePerFifth)
{
    struct Case
    {
        std::vector<float> mFractions;
        std::vector<uint32_t> mSent;
    };
    // In the first row 0.19 to 0.2 and 0.39 to 0.4 each enter a new fifth, giving 20 and 40. In
    // the second, the jump to 0.6 gives one report of 60, not three, and 1.5 adds nothing after
    // 100. In the third, 25 is sent as it is, not rounded down to 20.
    const Case cases[] = {
        {{0.0f, 0.19f, 0.2f, 0.39f, 0.4f}, {20, 40}},
        {{0.0f, 0.6f, 0.61f, 1.0f, 1.5f}, {60, 100}},
        {{-1.0f, 0.0f, 0.25f}, {25}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> sent;
        uint32_t last = 0;
        for (const float fraction : c.mFractions) {
            const uint32_t percent = VHLoadPercentOf(fraction);
            if (VHLoadPercentIsNewStep(percent, last)) {
                sent.push_back(percent);
            }
            // The last percent follows all values, sent or not, so each check compares neighbours:
            // 20 then 39 stays in one fifth, 39 then 40 does not.
            last = percent;
        }
        EXPECT_EQ(c.mSent, sent);
    }
}

} // namespace
