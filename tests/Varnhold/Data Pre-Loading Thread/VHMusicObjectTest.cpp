/*
 * Loads the music table into one list of scores per epoch and checks the choice of scores, the
 * replacement by New Music.txt and the use counts of loaded scores. The lists are static, so
 * TearDown clears them after each test. LoadTable looks for New Music.txt below the start-up
 * folder before it uses the table, so each test gets a folder of its own and writes the file only
 * when it wants the replacement. Scores are loaded through a fake conductor, which records the
 * loads and can be told that a file is missing or a score is playing.
 */
#include "VHMusicObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "FSFileSpec.h"
#include "PlatPath.h"
#include "VHDbMediaFakes.h"

namespace {

// A start-up folder of its own (mkdtemp), optionally holding Data/Music/New Music.txt.
class StartupFolder
{
public:
    StartupFolder()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vh-music-XXXXXX";
        const char* const made = mkdtemp(pattern);
        mNative = made != nullptr ? made : "";
        char game[kPlatMaxPath + 1] = {};
        PlatPathFromNative(mNative.c_str(), game, sizeof game);
        // Saved before FSInitialize changes the global start-up location, so the destructor can
        // put it back for later tests.
        mSavedVolume = gStartupVolume;
        mSavedDirectory = gStartupDirectory;
        FSInitialize(UString(game));
    }
    ~StartupFolder()
    {
        gStartupVolume = mSavedVolume;
        gStartupDirectory = mSavedDirectory;
        // With an error code remove_all reports a failed deletion there instead of throwing, which
        // inside a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mNative, ignored);
    }
    void WriteNewMusic(const std::string& text) const
    {
        std::filesystem::create_directories(mNative + "/Data/Music");
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before a test reads it.
        std::ofstream(mNative + "/Data/Music/New Music.txt") << text;
    }

    std::string mNative;
    UString mSavedVolume;
    UString mSavedDirectory;
};

// Epoch 0 gets stone, bronze and iron, epoch 1 only stone, epoch 3 only iron, and epoch 2 has no
// column and stays empty. The last row belongs to no epoch.
const char* const kMusic = "label,mFileName,mReverbGain,mInEpoch[0],mInEpoch[1],mInEpoch[3]\n"
                           "a,stone,0.5,1,1,0\n"
                           "b,bronze,0,1,0,0\n"
                           "c,iron,0,1,0,1\n"
                           "none,silent,0,0,0,0\n";

class VHMusicObjectTest : public ::testing::Test
{
protected:
    // Runs while the fake conductor still exists, so a score left loaded by a failed test can
    // still be given back.
    void TearDown() override { VHMusicObject::ClearAll(); }

    ESResult Load(const char* text)
    {
        auto file = VHDbFake::File(VHDbFake::Compile("dbmusic", text));
        return VHMusicObject::LoadTable(file.get());
    }

    static std::string Name(const VHMusicObject* music)
    {
        return music == nullptr ? "(none)" : music->mScoreFile.GetText();
    }

    VHDbFake::Services mServices;
    StartupFolder mFolder;
    VHDbFake::Conductor mConductor;
};

} // namespace

TEST_F(VHMusicObjectTest, ScoresGoToTheirEpochsAndOneNamingNoneIsDropped)
{
    ASSERT_EQ(Load(kMusic), keseOK);
    // There are 14 lists, for epochs 0 to 13, whether or not any score names them.
    ASSERT_EQ(VHMusicObject::GetSongListCount(), 14u);
    EXPECT_EQ(VHMusicObject::GetSongs(0).size(), 3u);
    ASSERT_EQ(VHMusicObject::GetSongs(1).size(), 1u);
    EXPECT_EQ(Name(VHMusicObject::GetSongs(1)[0]), "stone.sgt");
    EXPECT_FLOAT_EQ(VHMusicObject::GetSongs(1)[0]->mReverbGain, 0.5f);
    // Held by epochs 0 and 1.
    EXPECT_EQ(VHMusicObject::GetSongs(1)[0]->GetReferenceCount(), 2);
    EXPECT_EQ(VHMusicObject::GetSongs(3).size(), 1u);
    EXPECT_TRUE(VHMusicObject::GetSongs(2).empty());
    // Asking beyond the last epoch gives an empty list instead of reading past the end.
    EXPECT_TRUE(VHMusicObject::GetSongs(14).empty());
}

TEST_F(VHMusicObjectTest, EveryScoreOfAnEpochPlaysOnceBeforeAnyRepeats)
{
    ASSERT_EQ(Load(kMusic), keseOK);
    for (int round = 0; round < 3; ++round) {
        // The order within a round is left open. A multiset ignores it but would still show a
        // score that was drawn twice.
        std::multiset<std::string> answered;
        for (int i = 0; i < 3; ++i)
            answered.insert(Name(VHMusicObject::GetRandom(0)));
        EXPECT_EQ(answered, (std::multiset<std::string>{"bronze.sgt", "iron.sgt", "stone.sgt"}))
            << round;
    }
    // An epoch without scores and a negative epoch both answer null, so callers must test the
    // result.
    EXPECT_EQ(VHMusicObject::GetRandom(2), nullptr);
    EXPECT_EQ(VHMusicObject::GetRandom(-1), nullptr);
}

TEST_F(VHMusicObjectTest, ModEpochTakesItsSourceEpochsMusicAndEndlessRedirectionsAnswerNone)
{
    ASSERT_EQ(Load(kMusic), keseOK);
    // Epoch 20 is beyond the 14 lists, so it is resolved in steps: its stable id is 40, the source
    // of 40 is epoch 3, and that list holds only iron.
    mServices.mStableIds[20] = 40;
    mServices.mSources[40] = 3;
    EXPECT_EQ(Name(VHMusicObject::GetRandom(20)), "iron.sgt");
    mServices.mSources[50] = 50; // never reaches a base epoch
    // 50 names itself as its source, so the search has to give up at some point rather than follow
    // the chain forever.
    EXPECT_EQ(VHMusicObject::GetRandom(50), nullptr);
}

TEST_F(VHMusicObjectTest, NewMusicFileReplacesTheTableForEveryEpoch)
{
    // The first line is the name without extension and the second the reverb gain; the last one,
    // 3, arrives as the reverb time.
    mFolder.WriteNewMusic("custom\n0.25\n1\n2\n3\n");
    ASSERT_EQ(Load(kMusic), keseOK);
    for (unsigned long epoch = 0; epoch < 14; ++epoch) {
        ASSERT_EQ(VHMusicObject::GetSongs(epoch).size(), 1u);
        EXPECT_EQ(Name(VHMusicObject::GetRandom(static_cast<long>(epoch))), "custom.sgt");
    }
    EXPECT_FLOAT_EQ(VHMusicObject::GetSongs(0)[0]->mReverbGain, 0.25f);
    EXPECT_FLOAT_EQ(VHMusicObject::GetSongs(0)[0]->mReverbTime, 3.0f);
}

TEST_F(VHMusicObjectTest, NewMusicNameLongerThanTheRecordIsRefused)
{
    VHDTRecords::VHMusicRecord record{};
    // 51 characters are the longest name accepted; one more is refused, not cut short.
    mFolder.WriteNewMusic(std::string(51, 'a') + "\n1\n1\n1\n1\n");
    EXPECT_EQ(VHMusicObject::ReadNewMusic(&record), keseOK);
    EXPECT_EQ(std::string(record.mFileName), std::string(51, 'a'));

    VHDTRecords::VHMusicRecord longer{};
    mFolder.WriteNewMusic(std::string(52, 'b') + "\n1\n1\n1\n1\n");
    EXPECT_EQ(VHMusicObject::ReadNewMusic(&longer), keseBadData);
    // A refused name must leave nothing behind in the record, not even its first characters.
    EXPECT_EQ(longer.mFileName[0], 0);
    mFolder.WriteNewMusic(std::string(400, 'c') + "\n");
    EXPECT_EQ(VHMusicObject::ReadNewMusic(&longer), keseBadData);
    // The table is read instead.
    ASSERT_EQ(Load(kMusic), keseOK);
    EXPECT_EQ(VHMusicObject::GetSongs(0).size(), 3u);
}

TEST_F(VHMusicObjectTest, NoNewMusicFileAnswersItsError)
{
    VHDTRecords::VHMusicRecord record{};
    EXPECT_NE(VHMusicObject::ReadNewMusic(&record), keseOK);
}

TEST_F(VHMusicObjectTest, ScoreUseCountsAndFailedOrBusyUnloads)
{
    ASSERT_EQ(Load(kMusic), keseOK);
    VHMusicObject* stone = VHMusicObject::GetSongs(1)[0];
    // LoadScore and LoadMedia raise the same use count, and only the first of them reaches the
    // conductor.
    EXPECT_EQ(stone->LoadScore(), keseOK);
    EXPECT_EQ(stone->LoadMedia(), 0);
    EXPECT_EQ(stone->GetUseCount(), 2);
    EXPECT_EQ(mConductor.mLoads.size(), 1u);
    EXPECT_EQ(mConductor.mLoads[0], "stone.sgt");

    EXPECT_EQ(stone->UnloadScore(), keseOK);
    mConductor.mPlaying = stone->mScoreId;
    // The failed unload keeps its user, so the caller has to unload again once the score has
    // stopped.
    EXPECT_EQ(stone->UnloadScore(), keseBusy); // still playing: kept and counted once
    EXPECT_EQ(stone->GetUseCount(), 1);
    mConductor.mPlaying = -1;
    EXPECT_EQ(stone->UnloadScore(), keseOK);
    EXPECT_EQ(stone->GetUseCount(), 0);
    EXPECT_EQ(stone->mScoreId, -1);
    EXPECT_EQ(stone->UnloadScore(), keseOK);

    mConductor.mMissing.insert("iron.sgt");
    VHMusicObject* iron = VHMusicObject::GetSongs(3)[0];
    EXPECT_EQ(iron->LoadScore(), keseNotFound);
    // This differs from graphic and sound objects, which count the user of a failed load and
    // expect an unload for it.
    EXPECT_EQ(iron->GetUseCount(), 0); // a failed score load is not counted
}

// A user that waited for a score load that failed gets its result and is not counted.
TEST_F(VHMusicObjectTest, UserWaitingForAFailedScoreLoadGetsItsResult)
{
    // Holds LoadScore open until the test allows it to end, so the second user arrives during the
    // load.
    struct GatedConductor : VHDbFake::Conductor
    {
        ESResult LoadScore(const UWideString& file, long& scoreId, bool stream) override
        {
            mStarted.Set();
            mMayEnd.Wait();
            return Conductor::LoadScore(file, scoreId, stream);
        }
        VHDbFake::Event mStarted;
        VHDbFake::Event mMayEnd;
    } gated;
    ASSERT_EQ(Load(kMusic), keseOK);
    gated.mMissing.insert("iron.sgt");
    VHMusicObject* iron = VHMusicObject::GetSongs(3)[0];
    ESResult firstResult = keseOK;
    ESResult secondResult = keseOK;
    std::thread first([&] { firstResult = iron->LoadScore(); });
    ASSERT_TRUE(gated.mStarted.Wait());
    std::thread second([&] { secondResult = iron->LoadScore(); });
    // The second user is counted while it waits. Opening the gate before the count is 2 could let
    // the first load fail and end before the second call begins.
    while (iron->GetUseCount() != 2)
        std::this_thread::yield();
    gated.mMayEnd.Set();
    first.join();
    second.join();
    EXPECT_EQ(firstResult, keseNotFound);
    EXPECT_EQ(secondResult, keseNotFound);
    // Both users are taken off again, and the single recorded load shows that the second one used
    // the first result instead of trying again.
    EXPECT_EQ(iron->GetUseCount(), 0);
    EXPECT_EQ(gated.mLoads.size(), 1u);
}

TEST_F(VHMusicObjectTest, RowCountBeyondTheFileIsRefused)
{
    std::vector<uint8_t> image = VHDbFake::Compile("dbmusic", kMusic);
    // The table holds four rows but now claims 1000; none of them may reach the epoch lists.
    VHDbFake::Put32(image, 0, 1000);
    auto file = VHDbFake::File(image);
    EXPECT_EQ(VHMusicObject::LoadTable(file.get()), keseBadData);
    EXPECT_TRUE(VHMusicObject::GetSongs(0).empty());
}
