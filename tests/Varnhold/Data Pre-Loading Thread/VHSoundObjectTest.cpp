/*
 * Loads a small sound table and checks how its objects share samples through a fake sound manager.
 * Several users of one sound object hold a single sample reference between them, taken by the
 * first LoadMedia and given back by the last UnloadMedia. Play takes a separate reference for the
 * one-shot it starts. The table is static, so tests that use the fixture get it loaded in SetUp
 * and removed in TearDown, while those on damaged images load their own.
 */
#include "VHSoundObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FSFileSpec.h"
#include "VHDbMediaFakes.h"

namespace {

// Three cases in one table: a sample that loads, a row without a file name, and a name that the
// manager is told it does not have.
const char* const kSounds = "label,mSampleName,mMaxInstances,mCategory,mLooping,mVolume\n"
                            "boom,sounds\\boom.wav,3,2,true,50\n"
                            "silent,,1,1,false,100\n"
                            "missing,sounds\\gone.wav,1,4,false,25\n";

class VHSoundObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto file = VHDbFake::File(VHDbFake::Compile("dbsounds", kSounds));
        ASSERT_EQ(VHSoundObject::LoadTable(file.get()), keseOK);
        // Can follow the table load, because the table keeps only sample names and asks for no
        // sample until LoadMedia or Play.
        mManager.mMissing.insert("sounds\\gone.wav");
    }
    // Has to come before the manager is destroyed, since sounds still in use release their samples
    // here.
    void TearDown() override { VHSoundObject::UnloadTable(); }

    VHDbFake::SoundManager mManager;
};

std::string DumpText()
{
    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    VHSoundObject::Dump(spec);
    // Back to the start, as the dump has left the position at the end of the text.
    std::rewind(spec.mStream);
    std::string text;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, spec.mStream)) > 0)
        text.append(buffer, got);
    std::fclose(spec.mStream);
    spec.mStream = nullptr;
    return text;
}

} // namespace

TEST_F(VHSoundObjectTest, TableTakesTheRowsFields)
{
    ASSERT_EQ(VHSoundObject::GetCount(), 3u);
    const VHSoundObject* boom = VHSoundObject::Get(0);
    ASSERT_NE(boom, nullptr);
    EXPECT_STREQ(boom->mSampleName.GetText(), "sounds\\boom.wav");
    EXPECT_EQ(boom->mMaxInstances, 3);
    EXPECT_EQ(boom->mCategory, 2);
    EXPECT_TRUE(boom->mLooping);
    // The table gives the volume in percent: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(boom->mVolume, 0.5f);
    EXPECT_EQ(boom->GetUseCount(), 0);
    EXPECT_TRUE(VHSoundObject::Get(1)->mSampleName.IsEmpty());
    // Three rows have indices 0 to 2, so 3 is the first that answers null.
    EXPECT_EQ(VHSoundObject::Get(3), nullptr);
}

TEST_F(VHSoundObjectTest, UsersShareOneSampleUntilTheLastLetsGo)
{
    VHSoundObject* boom = VHSoundObject::Get(0);
    EXPECT_EQ(boom->LoadMedia(), 0);
    EXPECT_EQ(boom->LoadMedia(), 0);
    EXPECT_EQ(boom->GetUseCount(), 2);
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 1);
    ASSERT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mManager.mLoads[0].category, 2u);
    EXPECT_EQ(mManager.mLoads[0].maxInstances, 3u);
    boom->UnloadMedia();
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 1);
    boom->UnloadMedia();
    EXPECT_EQ(boom->GetUseCount(), 0);
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 0);
    // One unload too many is ignored: the count stays at 0 and no reference is given back twice.
    boom->UnloadMedia();
    EXPECT_EQ(boom->GetUseCount(), 0);
}

TEST_F(VHSoundObjectTest, EmptyOrMissingSampleAnswers9AndStillCountsTheUser)
{
    for (unsigned long row : {1ul, 2ul}) {
        VHSoundObject* sound = VHSoundObject::Get(row);
        EXPECT_EQ(sound->LoadMedia(), 9) << row;
        // A failed load counts its user all the same, so every LoadMedia needs its UnloadMedia
        // whatever it answered.
        EXPECT_EQ(sound->GetUseCount(), 1) << row;
        EXPECT_FALSE(sound->HasSample()) << row;
        sound->UnloadMedia();
        EXPECT_EQ(sound->GetUseCount(), 0) << row;
    }
    EXPECT_EQ(mManager.mLoads.size(), 1u); // the empty name never reaches the manager
    // Playing without a sample gives the same answer 9 for both causes, the empty name and the
    // missing file.
    EXPECT_EQ(VHSoundObject::Get(1)->Play(), 9);
    EXPECT_EQ(VHSoundObject::Get(2)->Play(), 9);
}

TEST_F(VHSoundObjectTest, OneShotOfAHeldSampleTakesOneMoreReferenceOfTheSameSample)
{
    VHSoundObject* boom = VHSoundObject::Get(0);
    ASSERT_EQ(boom->LoadMedia(), 0);
    const long held = boom->GetSampleId();
    EXPECT_EQ(boom->Play(0.7f, 0.0f, 1.0f), 0);
    // One reference belongs to the user from LoadMedia and one to the one-shot, so the sound can
    // be unloaded while it is still heard.
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 2);
    ASSERT_EQ(mManager.mOneShots.size(), 1u);
    EXPECT_EQ(mManager.mOneShots[0].first, held);
    EXPECT_EQ(mManager.mPlays[0].second, 0.7f);
    // Playing does not make the caller a user, so Play needs no UnloadMedia afterwards.
    EXPECT_EQ(boom->GetUseCount(), 1);
    boom->UnloadMedia();
    EXPECT_EQ(mManager.References("sounds\\boom.wav"),
              1); // the one-shot's, given back when it ends
}

TEST_F(VHSoundObjectTest, FailedPlayGivesTheSampleBack)
{
    mManager.mFailPlay = true;
    // Nothing was loaded before, so Play fetches the sample itself and must return that reference
    // when the start fails.
    EXPECT_EQ(VHSoundObject::Get(0)->Play(), 9);
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 0);
    EXPECT_TRUE(mManager.mOneShots.empty());
}

TEST_F(VHSoundObjectTest, DestroyingASoundInUseReleasesItsSample)
{
    VHSoundObject* boom = VHSoundObject::Get(0);
    boom->LoadMedia();
    boom->LoadMedia();
    // Two users are counted but only one sample reference is held, so destruction releases it once
    // and ignores the count. TearDown then unloads an empty table, which must do no harm.
    VHSoundObject::UnloadTable();
    EXPECT_EQ(mManager.References("sounds\\boom.wav"), 0);
}

TEST_F(VHSoundObjectTest, DumpListsSoundsInUse)
{
    VHSoundObject::Get(0)->LoadMedia();
    VHSoundObject::Get(0)->LoadMedia();
    // The other two rows have no users and therefore do not appear.
    EXPECT_EQ(
        DumpText(),
        "\n\n**********Sound Object Table*********\n\n\tsounds\\boom.wav has a media count of 2\n");
}

// Uses no fixture, because SetUp would already have filled the table and the final count of 0
// would then prove nothing.
TEST(VHSoundObjectTableTest, RowCountBeyondTheFileIsRefused)
{
    std::vector<uint8_t> image = VHDbFake::Compile("dbsounds", kSounds);
    // With this many rows, a record of four bytes or more already makes a total size that does not
    // fit in 32 bits.
    VHDbFake::Put32(image, 0, 0x40000000u);
    auto file = VHDbFake::File(image);
    EXPECT_EQ(VHSoundObject::LoadTable(file.get()), keseBadData);
    EXPECT_EQ(VHSoundObject::GetCount(), 0u);
}

TEST(VHSoundObjectTableTest, CutRecordIsReportedAndEveryRowHasAnObject)
{
    std::vector<uint8_t> image = VHDbFake::Compile("dbsounds", kSounds);
    // The row count is still right, but the last bytes are gone. Unlike an impossible row count,
    // this leaves a table with an object for each row, although the load reports bad data.
    image.resize(image.size() - 10);
    auto file = VHDbFake::File(image);
    EXPECT_EQ(VHSoundObject::LoadTable(file.get()), keseBadData);
    ASSERT_EQ(VHSoundObject::GetCount(), 3u);
    EXPECT_NE(VHSoundObject::Get(2), nullptr);
    // There is no TearDown here, so the test has to empty the static table itself.
    VHSoundObject::UnloadTable();
}
