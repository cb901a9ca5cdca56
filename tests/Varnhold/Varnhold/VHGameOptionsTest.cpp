/*
 * Checks how game options are brought into range, copied, reset to defaults, saved, loaded and
 * turned into a world record. Most tests start from Distinct or from default options, set fields
 * directly, then run one operation and compare the outcome. Range checks happen on assignment and
 * copying, so a direct write to a field is the way to get a bad value in. Some tests change the
 * global options, difficulty level or epoch count, and they put the old values back before they
 * end.
 */
#include <gtest/gtest.h>

#include "VHGameTestSupport.h"
#include "VHPreferences.h"
#include "VHTechTree.h"
#include "VHWorldGameOptions.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHGameTest;

// The test framework makes a new fixture for each test, so the tables are set up before the body
// runs and go away after it.
class VHGameOptionsTest : public ::testing::Test
{
protected:
    GameTables mTables;
};

// Options with every saved field away from its default, so that a field read into the wrong
// place shows.
VHGameOptions Distinct()
{
    VHGameOptions options;
    for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i) {
        VHGameOptionsPlayer& entry = options.mPlayers[i];
        // The remainders keep each value small and make neighbouring players differ. The slot runs
        // backwards, so it never equals the player's index: 15 - i is i for no whole number.
        entry.mType = i % 5;
        entry.mName = ("Player " + std::to_string(i)).c_str();
        entry.mPing = 0.5f + static_cast<float>(i);
        entry.mSlot = 15 - i;
        entry.mColor = i + 1;
        entry.mTeam = i % 3;
        entry.mCitizenBonus = i % 4;
        entry.mIsLocal = i == 3;
        entry.mIsReady = i % 2 == 0;
        entry.mComputerOnly = i % 3 == 0;
    }
    // These values have to lie inside their allowed ranges, because Distinct is also used as the
    // source of assignments and as the input for loading. Otherwise a corrected value could be
    // mistaken for one that was lost on the way.
    options.mGameSpeed = 2;
    options.mGameType = kVHGameScenario;
    options.mGameVariant = 3;
    options.mMapSize = 4;
    options.mStartingEpoch = 2;
    options.mEndingEpoch = 9;
    options.mStartingResources = 1;
    options.mUnitLimit = 400;
    options.mWondersForVictory = 4;
    options.mDifficultyLevel = 2;
    options.mLockTeams = true;
    options.mRevealMap = true;
    options.mRecordGame = true;
    options.mMultiplayer = true;
    options.mCampaignName = "Northern Campaign";
    options.mCampaignScenarioName = "The Ford";
    // Must not be 0: the campaign's civilization is given out only when a scenario number is set.
    options.mCampaignScenario = 3;
    options.mScenarioGame = true;
    options.mCampaignCivilizationName = "Vandals";
    options.mMapType = "ford.scn";
    return options;
}

// Each case sets fields on a fresh source, then sends it through both assignment and the copy
// constructor, which must apply the same corrections. The lambdas capture nothing, so they fit
// into plain function pointers.
TEST_F(VHGameOptionsTest, AssignmentBringsEveryValueIntoItsRange)
{
    struct Case
    {
        const char* name;
        void (*set)(VHGameOptions&);
        void (*check)(const VHGameOptions&);
    };
    const Case cases[] = {
        {"kinds and speeds past their ends",
         [](VHGameOptions& o) {
             // A value out of range goes to a fixed fallback, not to the nearest limit: map size 9
             // becomes 1, not 5, and game speed 4 becomes 1, not 3.
             o.mGameType = 7;
             o.mMapSize = 9;
             o.mGameSpeed = 4;
             o.mDifficultyLevel = 3;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mGameType, 0u);
             EXPECT_EQ(o.mMapSize, 1u);
             EXPECT_EQ(o.mGameSpeed, 1u);
             EXPECT_EQ(o.mDifficultyLevel, 0u);
         }},
        {"values just inside their ranges",
         [](VHGameOptions& o) {
             o.mGameType = 5;
             o.mMapSize = 5;
             o.mGameSpeed = 3;
             o.mDifficultyLevel = 2;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mGameType, 5u);
             EXPECT_EQ(o.mMapSize, 5u);
             EXPECT_EQ(o.mGameSpeed, 3u);
             EXPECT_EQ(o.mDifficultyLevel, 2u);
         }},
        {"table rows beyond the tables",
         [](VHGameOptions& o) {
             // The row counts themselves are the first invalid indexes, so this tests the exact
             // border; the last valid rows are in the next case.
             o.mGameVariant = kGameVariants;
             o.mStartingResources = kResourceLevels;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mGameVariant, 0u);
             EXPECT_EQ(o.mStartingResources, 0u);
         }},
        {"last table rows",
         [](VHGameOptions& o) {
             o.mGameVariant = kGameVariants - 1;
             o.mStartingResources = kResourceLevels - 1;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mGameVariant, kGameVariants - 1);
             EXPECT_EQ(o.mStartingResources, kResourceLevels - 1);
         }},
        {"a unit limit above the ceiling takes the fallback",
         [](VHGameOptions& o) { o.mUnitLimit = kUnitLimitCeiling + 1; },
         [](const VHGameOptions& o) { EXPECT_EQ(o.mUnitLimit, uint64_t(kUnitLimitFallback)); }},
        {"a unit limit at the ceiling stays",
         [](VHGameOptions& o) { o.mUnitLimit = kUnitLimitCeiling; },
         [](const VHGameOptions& o) { EXPECT_EQ(o.mUnitLimit, uint64_t(kUnitLimitCeiling)); }},
        {"too many wonders become none",
         [](VHGameOptions& o) { o.mWondersForVictory = kMostWonders + 1; },
         [](const VHGameOptions& o) { EXPECT_EQ(o.mWondersForVictory, 0u); }},
        {"a starting epoch beyond random becomes the first, and so does the ending epoch",
         [](VHGameOptions& o) {
             // Real epochs run from 0 to the count less 1, and the count itself stands for random.
             // With 14 choices 13 is the last epoch, 14 is random and 15 is the first invalid
             // value. Such a start also resets the ending epoch, here from 5 to 0.
             o.mStartingEpoch = gEpochChoiceCount + 1;
             o.mEndingEpoch = 5;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mStartingEpoch, 0);
             EXPECT_EQ(o.mEndingEpoch, 0);
         }},
        {"an ending epoch below a real starting epoch takes the starting epoch",
         [](VHGameOptions& o) {
             o.mStartingEpoch = 6;
             o.mEndingEpoch = 4;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mStartingEpoch, 6);
             EXPECT_EQ(o.mEndingEpoch, 6);
         }},
        {"with a random starting epoch any real ending epoch stays",
         [](VHGameOptions& o) {
             // Random is numerically above every real epoch, so the rule that the end may not lie
             // below the start must leave it out. Without that exception the ending epoch 0 would
             // be raised to the choice count.
             o.mStartingEpoch = gEpochChoiceCount;
             o.mEndingEpoch = 0;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mStartingEpoch, gEpochChoiceCount);
             EXPECT_EQ(o.mEndingEpoch, 0);
         }},
        {"a random starting epoch with no real ending epoch ends at the choice count",
         [](VHGameOptions& o) {
             o.mStartingEpoch = gEpochChoiceCount;
             o.mEndingEpoch = gEpochChoiceCount;
         },
         [](const VHGameOptions& o) { EXPECT_EQ(o.mEndingEpoch, gEpochChoiceCount); }},
        {"a negative starting epoch becomes the first",
         [](VHGameOptions& o) {
             // Unlike a start that is too large, a negative one leaves the ending epoch alone, and
             // 2 stays since it is not below 0.
             o.mStartingEpoch = -3;
             o.mEndingEpoch = 2;
         },
         [](const VHGameOptions& o) {
             EXPECT_EQ(o.mStartingEpoch, 0);
             EXPECT_EQ(o.mEndingEpoch, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VHGameOptions source;
        c.set(source);
        VHGameOptions target;
        target = source;
        c.check(target);
        const VHGameOptions copied(source);
        c.check(copied);
    }
}

TEST_F(VHGameOptionsTest, AnUnknownGeneratorNameGivesWayOnlyOnARandomMap)
{
    // The game type is left at its default, for which the unknown name is replaced. A known name
    // is kept as spelled, in small letters.
    VHGameOptions source;
    source.mMapType = "Archipelago";
    VHGameOptions target;
    target = source;
    EXPECT_EQ(target.mMapType, "Continental");
    source.mMapType = "islands";
    target = source;
    EXPECT_EQ(target.mMapType, "islands");
    source.mMapType = "Archipelago";
    // In a scenario the map type isn't a generator name, so it must pass unchanged even when no
    // generator is called that.
    source.mGameType = kVHGameScenario;
    target = source;
    EXPECT_EQ(target.mMapType, "Archipelago");

    // With no generators registered there is no name to fall back on, so the same source now ends
    // with an empty map type.
    VHClearRandomMapGenerators();
    source.mGameType = kVHGameRandomMap;
    target = source;
    EXPECT_TRUE(target.mMapType.IsEmpty());
}

TEST_F(VHGameOptionsTest, AssignmentCopiesThePlayersButNotTheLockOrTheStagingFlag)
{
    VHGameOptions source = Distinct();
    source.mPlayers[4].mTransferId = 77;
    // Player 4 has type 4 from Distinct, so an original type of 1 shows that the field itself is
    // copied and not derived from the type.
    source.mPlayers[4].mOriginalType = 1;
    source.mStagingFlag = false;
    VHGameOptions target;
    // Each object keeps the lock it was made with. The pointer is noted before the assignment,
    // because comparing it with the source's lock alone would not show a replacement.
    TSReadWriteLock* const lock = target.mLock;
    target = source;
    EXPECT_EQ(target.mLock, lock);
    EXPECT_NE(target.mLock, source.mLock);
    EXPECT_TRUE(target.mStagingFlag);
    EXPECT_EQ(target.mPlayers[4].mTransferId, 77u);
    EXPECT_EQ(target.mPlayers[4].mOriginalType, 1u);
    EXPECT_EQ(target.mPlayers[7].mName, "Player 7");
    EXPECT_EQ(target.mCampaignCivilizationName, "Vandals");
}

TEST_F(VHGameOptionsTest, MapDimensionsFollowTheSize)
{
    // The index is the map size and the value is the side of a square map in tiles. Size 6 is
    // unknown and gives 0 for both sides; the starting value of -1 shows that both are written
    // even then.
    const long tiles[] = {42, 58, 75, 105, 160, 220, 0};
    for (uint64_t size = 0; size <= 6; ++size) {
        VHGameOptions options;
        options.mMapSize = size; // set directly: assignment would bring 6 back into range
        long width = -1;
        long height = -1;
        options.GetMapDimensions(width, height);
        EXPECT_EQ(width, tiles[size]) << size;
        EXPECT_EQ(height, tiles[size]) << size;
    }
}

TEST_F(VHGameOptionsTest, DefaultsStartFromTheLastOptionsAsARandomMapGame)
{
    VHGameOptions& last = *gLobbyGameOptions;
    // The last options are shared by the whole program, so they are kept here and restored at the
    // end, together with the difficulty level.
    const VHGameOptions kept = last;
    last = Distinct();
    last.mMapType = "Islands";
    const long difficulty = *gDifficultyLevel;
    // Level 2 is the highest that is taken over as it stands; 3 is out of range and becomes 0.
    for (const long level : {2L, 3L}) {
        *gDifficultyLevel = level;
        // Starting from options in which nearly everything is set means that a field SetDefaults
        // forgets to reset keeps its odd value and fails a check below.
        VHGameOptions options = Distinct();
        options.SetDefaults();
        EXPECT_EQ(options.mGameType, kVHGameRandomMap);
        EXPECT_EQ(options.mStartingResources, kResourceLevels - 1);
        EXPECT_EQ(options.mGameVariant, 0u);
        // By default the game starts in a random epoch, written as the choice count, and ends in
        // the last real one, which is one less.
        EXPECT_EQ(options.mStartingEpoch, gEpochChoiceCount);
        EXPECT_EQ(options.mEndingEpoch, gEpochChoiceCount - 1);
        EXPECT_EQ(options.mMapType, "Continental");
        EXPECT_TRUE(options.mCampaignName.IsEmpty());
        EXPECT_TRUE(options.mCampaignScenarioName.IsEmpty());
        EXPECT_TRUE(options.mCampaignCivilizationName.IsEmpty());
        EXPECT_EQ(options.mMapSize, 1u);
        EXPECT_EQ(options.mUnitLimit, uint64_t(kDefaultUnitLimit));
        EXPECT_EQ(options.mWondersForVictory, 3u);
        EXPECT_EQ(options.mGameSpeed, 1u);
        EXPECT_FALSE(options.mVictoryAllowed || options.mLockTeams || options.mLockSpeed ||
                     options.mRevealMap || options.mRecordGame || options.mAllowCustomCivs ||
                     options.mMultiplayer || options.mScenarioGame);
        EXPECT_TRUE(options.mCheatCodes);
        EXPECT_EQ(options.mDifficultyLevel, level < 3 ? uint64_t(level) : 0u);
        // Kept from the last options.
        EXPECT_EQ(options.mCampaignScenario, 3u);
        for (const VHGameOptionsPlayer& entry : options.mPlayers) {
            EXPECT_EQ(entry.mType, kVHSlotEmpty);
            EXPECT_TRUE(entry.mName.IsEmpty());
            EXPECT_TRUE(entry.mComputerOnly);
        }
    }
    *gDifficultyLevel = difficulty;
    last = kept;
}

TEST_F(VHGameOptionsTest, TheSavedFormRoundTripsByteForByteAtEveryVersion)
{
    const VHGameOptions options = Distinct();
    const std::vector<unsigned char> saved = SavedForm(options);
    // 200 is the first minor version whose form holds the campaign civilization name; 231 stands
    // for a later one with the same layout.
    for (const unsigned long minor : {200ul, 231ul}) {
        SCOPED_TRACE(minor);
        VHGameOptions loaded;
        ASSERT_EQ(LoadForm(saved, 0, minor, loaded), keseOK);
        // Saving the loaded options again and comparing bytes covers every saved field at once,
        // including ones that have no check of their own.
        EXPECT_EQ(SavedForm(loaded), saved);
        EXPECT_EQ(loaded.mCampaignCivilizationName, "Vandals");
        // The map type is not part of the saved form.
        EXPECT_TRUE(loaded.mMapType.IsEmpty());
        for (unsigned long i = 0; i < kVHGameOptionsPlayers; ++i)
            EXPECT_EQ(loaded.mPlayers[i].mOriginalType, loaded.mPlayers[i].mType);
    }
    // A file of minor 199 ends before the campaign civilization name (its saved form: a count of 8
    // with "Vandals" and its NUL) and leaves the name as it was.
    const size_t civilization = 4 + 8;
    // The name is the last thing in the form, so cutting 4 + 8 = 12 bytes from the end yields
    // exactly the older layout.
    const std::vector<unsigned char> old(saved.begin(), saved.end() - civilization);
    VHGameOptions loaded;
    // A name set beforehand tells a field that was left alone from one that was cleared by the
    // load.
    loaded.mCampaignCivilizationName = "Goths";
    ASSERT_EQ(LoadForm(old, 0, 199, loaded), keseOK);
    EXPECT_EQ(loaded.mCampaignCivilizationName, "Goths");
    std::vector<unsigned char> again = SavedForm(loaded);
    // Saving writes the name again, here "Goths", so the new form is longer than the old one. It
    // is cut to the old length before the two are compared.
    again.resize(old.size());
    EXPECT_EQ(again, old);
    // The same bytes read as minor 200 lack the name: malformed.
    EXPECT_EQ(LoadForm(old, 0, 200, loaded), keseBadData);
    // Major versions above 0 always carry the name.
    VHGameOptions later;
    // The minor version matters only while the major version is 0; with major 1 even minor 199
    // reads the name.
    EXPECT_EQ(LoadForm(saved, 1, 199, later), keseOK);
    EXPECT_EQ(later.mCampaignCivilizationName, "Vandals");
}

TEST_F(VHGameOptionsTest, TruncatedOrDamagedFormsAreMalformed)
{
    const std::vector<unsigned char> saved = SavedForm(Distinct());
    // Tries every proper beginning of the form, from no bytes up to one byte short. At minor 231
    // none of them is complete, so each must be refused, wherever the cut falls.
    for (size_t length = 0; length < saved.size(); ++length) {
        const std::vector<unsigned char> cut(saved.begin(),
                                             saved.begin() + static_cast<long>(length));
        VHGameOptions loaded;
        EXPECT_EQ(LoadForm(cut, 0, 231, loaded), keseBadData) << length;
    }
    // The first player's kind, far beyond the known kinds.
    std::vector<unsigned char> damaged = saved;
    // The kind is stored with its lowest byte first and is 0 for player 0, so bytes 0 and 3 turn
    // it into 0x7F0000FF, or 2130706687.
    damaged[0] = 0xFF;
    damaged[3] = 0x7F;
    VHGameOptions loaded;
    EXPECT_EQ(LoadForm(damaged, 0, 231, loaded), keseBadData);
    // A refused load may already have changed the object, but it must not leave a kind outside the
    // known ones behind, because later code may still read it.
    EXPECT_LE(loaded.mPlayers[0].mType, kVHSlotNotPlaying);
    // The same damage in a form that also ends inside the first entry's name.
    damaged.resize(6);
    // Six bytes hold the whole damaged kind and two bytes of what follows. The load therefore
    // breaks off early in the first entry, and the kind and the original kind must still be valid
    // and equal.
    VHGameOptions cut;
    EXPECT_EQ(LoadForm(damaged, 0, 231, cut), keseBadData);
    EXPECT_LE(cut.mPlayers[0].mType, kVHSlotNotPlaying);
    EXPECT_EQ(cut.mPlayers[0].mOriginalType, cut.mPlayers[0].mType);
}

TEST_F(VHGameOptionsTest, LoadingDropsTableRowsThatDoNotExist)
{
    struct Case
    {
        uint64_t variant;
        uint64_t resources;
        uint64_t expectedVariant;
        uint64_t expectedResources;
    };
    // Row 2 of the variants is empty.
    const Case cases[] = {{1, 2, 1, 2}, {2, 0, 0, 0}, {kGameVariants, kResourceLevels, 0, 0}};
    for (const Case& c : cases) {
        // The rows are set directly on the options that get saved, so it is the loading that has
        // to deal with them. An index below the count isn't enough: row 2 exists but is empty, and
        // it falls back to 0 as well.
        VHGameOptions options = Distinct();
        options.mGameVariant = c.variant;
        options.mStartingResources = c.resources;
        VHGameOptions loaded;
        ASSERT_EQ(LoadForm(SavedForm(options), 0, 231, loaded), keseOK);
        EXPECT_EQ(loaded.mGameVariant, c.expectedVariant) << c.variant;
        EXPECT_EQ(loaded.mStartingResources, c.expectedResources) << c.resources;
    }
}

TEST_F(VHGameOptionsTest, EpochsAreSavedInSavedNumberingWithRandomDistinct)
{
    struct Case
    {
        int64_t starting;
        int64_t ending;
        int32_t savedStarting;
    };
    // The first case is a random start, saved as 14 and thus distinct from the last epoch, 13. The
    // others show that real epochs, including 0, keep their number.
    const Case cases[] = {{gEpochChoiceCount, 13, 14}, {0, 13, 0}, {5, 7, 5}};
    for (const Case& c : cases) {
        VHGameOptions options;
        options.mStartingEpoch = c.starting;
        options.mEndingEpoch = c.ending;
        const std::vector<unsigned char> saved = SavedForm(options);
        // The starting epoch follows the 16 players and four u32 values.
        size_t offset = 0;
        {
            // Measures one default entry instead of assuming its size. This works because all 16
            // players in the options are default too; a player with a name would make the entry
            // longer and shift the epoch. The offset is 16 entries plus four values of 4 bytes.
            VHGameOptionsPlayer entry;
            FSMemoryFile file(64, true, 1);
            entry.Save(file);
            unsigned long length = 0;
            file.GetLength(length);
            offset = 16 * length + 16;
        }
        // Puts the number together with the lowest byte first. The top byte is made unsigned
        // before the shift, as a value of 128 or more shifted by 24 places would not fit a signed
        // int.
        const int32_t stored =
            static_cast<int32_t>(saved[offset] | saved[offset + 1] << 8 | saved[offset + 2] << 16 |
                                 static_cast<uint32_t>(saved[offset + 3]) << 24);
        EXPECT_EQ(stored, c.savedStarting) << c.starting;
        VHGameOptions loaded;
        ASSERT_EQ(LoadForm(saved, 0, 231, loaded), keseOK);
        EXPECT_EQ(loaded.mStartingEpoch, c.starting);
        EXPECT_EQ(loaded.mEndingEpoch, c.ending);
    }
}

TEST_F(VHGameOptionsTest, EpochChoicesChangingKeepRandomAndTheLastEpoch)
{
    VHGameOptions& current = *gGameOptions;
    const VHGameOptions kept = current;
    const long count = gEpochChoiceCount;
    struct Case
    {
        int64_t starting;
        int64_t ending;
        int64_t expectedStarting;
        int64_t expectedEnding;
    };
    // From 14 choices to 12.
    const Case cases[] = {{14, 13, 12, 11}, {3, 12, 3, 11}, {3, 9, 3, 9}, {2, 5, 2, 5}};
    // The random start moves from 14 to 12 along with the count, and the last epoch from 13 to 11.
    // An end of 12 no longer exists as an epoch and becomes 11 too, while epochs below the new
    // count stay.
    for (const Case& c : cases) {
        current.mStartingEpoch = c.starting;
        current.mEndingEpoch = c.ending;
        gEpochChoiceCount = 12;
        // The old count is passed in, and the new one must already be in the global when the call
        // is made.
        EXPECT_EQ(VHEpochChoicesChanged(14), 14);
        EXPECT_EQ(current.mStartingEpoch, c.expectedStarting) << c.starting << " " << c.ending;
        EXPECT_EQ(current.mEndingEpoch, c.expectedEnding) << c.starting << " " << c.ending;
        // The count has to be back before the kept options are assigned below. Assignment checks
        // epochs against it, and a random start of 14 would count as invalid with only 12 choices
        // and turn into 0.
        gEpochChoiceCount = count;
    }
    current = kept;
}

TEST_F(VHGameOptionsTest, CivilizationsAreBoughtOnlyOutsideScenariosAndTheEditor)
{
    // The options have no editor state of their own; the question reaches this game object, whose
    // flag each case sets. The four cases cover every combination, and only the one with both
    // flags off allows buying.
    VHWorldTest::RecordingGame game;
    struct Case
    {
        bool scenarioGame;
        bool editorOpen;
        bool expected;
    };
    const Case cases[] = {
        {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        VHGameOptions options;
        options.mScenarioGame = c.scenarioGame;
        game.mEditorOpen = c.editorOpen;
        EXPECT_EQ(options.CanBuyCivilization(), c.expected) << c.scenarioGame << c.editorOpen;
    }
}

TEST_F(VHGameOptionsTest, ACampaignNamesItsCivilizationOnlyWhenComplete)
{
    VHGameOptions options = Distinct();
    // The old text shows that a refusal also empties the name, so a caller that ignores the answer
    // doesn't go on with a previous one.
    UWideString name = "stale";
    EXPECT_TRUE(options.GetCampaignMapName(name));
    EXPECT_EQ(name, "Vandals");
    // Scenario number 0 alone makes the campaign incomplete, though all its names are still set.
    options.mCampaignScenario = 0;
    EXPECT_FALSE(options.GetCampaignMapName(name));
    EXPECT_TRUE(name.IsEmpty());

    VHWorldGameOptions record;
    // Uses new options, because the ones above have lost their scenario number and would no longer
    // name a campaign.
    Distinct().FillWorldOptions(record);
    // The expected values follow from Distinct: type 3 % 5 = 3, colour 3 + 1 = 4, and team 5 % 3 =
    // 2.
    EXPECT_EQ(record.mPlayers[3].mState, 3);
    EXPECT_EQ(record.mPlayers[3].mColorIndex, 4);
    EXPECT_EQ(record.mPlayers[5].mTeam, 2);
    EXPECT_EQ(record.mGameUnitLimit, 400);
    EXPECT_EQ(record.mCampaignMapName, "Vandals");
    EXPECT_TRUE(record.NamesCampaign());
    EXPECT_TRUE(record.mScenarioGame);
}

} // namespace
