/*
 * Loads a table of four buttons from compiled CSV text and drives it against a fake texture
 * manager, fake services and a recording rasterizer. The fixture loads the static table before
 * each test and unloads it afterwards, and the tests pick buttons by their row in the text. Each
 * button counts its users: the first acquire loads the texture, later ones share it, and the last
 * release gives it back. The other tests build on an acquired texture to check bitmap coordinates,
 * reloading and the dump, while two run threads against a texture manager that holds a load open.
 * The last test works without the fixture and feeds damaged images to the loader.
 */
#include "VHButtonObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "VHDbMediaFakes.h"

namespace {

// The row order fixes the indexes used with Get: 0 is sheet, 1 plain, 2 single and 3 gone. The
// first two share a file but have the ids 49 and 50, which the alpha test tells apart. The hot
// keys cover a usable index, zero and a negative number.
const char* const kButtons = "label,mFileName,mID,mRow,mColumn,mPosition,mHotKey\n"
                             "sheet,buttons\\sheet.tga,49,2,3,4,5\n"
                             "plain,buttons\\sheet.tga,50,0,0,1,0\n"
                             "single,buttons\\one.tga,7,0,0,2,-3\n"
                             "gone,buttons\\gone.tga,60,0,0,3,2\n";

class VHButtonObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Width and height differ so that a u value divided by the height, or a v value divided by
        // the width, gives a wrong fraction.
        mTextures.mSizes["buttons\\sheet.tga"] = {512, 256};
        mTextures.mSizes["buttons\\one.tga"] = {64, 64};
        // Loading this name fails in the fake, which gives button 3 its error path.
        mTextures.mMissing.insert("buttons\\gone.tga");
        ASSERT_EQ(mRasterizer.Activate(), keseOK);
        auto file = VHDbFake::File(VHDbFake::Compile("dbbuttons", kButtons));
        ASSERT_EQ(VHButtonObject::Load(file.get()), keseOK);
    }
    // TearDown runs before the fixture's members are destroyed, so the buttons are unloaded while
    // the fake texture manager is still there.
    void TearDown() override { VHButtonObject::Unload(); }

    // Two screens, so that a bitmap has a slot for stage 1.
    GERecordingRasterizer mRasterizer{2};

    VHDbFake::Services mServices;
    VHDbFake::TextureManager mTextures;
};

// Checks the four corners of a bitmap's texture area: corner 0 is the origin (a, b), corner 1 adds
// du, corner 2 adds dv and corner 3 adds both.
void ExpectCoordinates(const GEBitmap& bitmap, float a, float b, float du, float dv)
{
    GETextureCoordinate t[4];
    bitmap.GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
    EXPECT_FLOAT_EQ(t[0].u, a);
    EXPECT_FLOAT_EQ(t[0].v, b);
    EXPECT_FLOAT_EQ(t[1].u, a + du);
    EXPECT_FLOAT_EQ(t[1].v, b);
    EXPECT_FLOAT_EQ(t[2].u, a);
    EXPECT_FLOAT_EQ(t[2].v, b + dv);
    EXPECT_FLOAT_EQ(t[3].u, a + du);
    EXPECT_FLOAT_EQ(t[3].v, b + dv);
}

} // namespace

TEST_F(VHButtonObjectTest, TableTakesTheRecordsFields)
{
    ASSERT_EQ(VHButtonObject::GetCount(), 4u);
    const VHButtonObject* sheet = VHButtonObject::Get(0);
    EXPECT_STREQ(sheet->GetFileName().GetText(), "buttons\\sheet.tga");
    EXPECT_EQ(sheet->mID, 49);
    EXPECT_EQ(sheet->mRow, 2);
    EXPECT_EQ(sheet->mColumn, 3);
    EXPECT_EQ(sheet->mPosition, 4);
    EXPECT_EQ(sheet->mHotKey, 5);
    // Loading the table loads no textures; that waits for the first user.
    EXPECT_EQ(sheet->GetTexture(), nullptr);
    EXPECT_EQ(VHButtonObject::Get(4), nullptr);
}

TEST_F(VHButtonObjectTest, UsersShareOneTextureAndTheLastGivesItBack)
{
    VHButtonObject* sheet = VHButtonObject::Get(0);
    EXPECT_EQ(sheet->Acquire(), 0);
    // LoadMedia counts a user just as Acquire does, and UnloadMedia below drops one just as
    // Release does. The count goes 1, 2, 1, 0 while the texture manager sees a single reference.
    EXPECT_EQ(sheet->LoadMedia(), 0);
    EXPECT_EQ(sheet->GetUseCount(), 2);
    EXPECT_EQ(mTextures.UserReferences("buttons\\sheet.tga"), 1);
    EXPECT_EQ(sheet->GetTexture()->mMinFilterMode, 0u);
    sheet->Release();
    EXPECT_NE(sheet->GetTexture(), nullptr);
    sheet->UnloadMedia();
    EXPECT_EQ(sheet->GetTexture(), nullptr);
    EXPECT_EQ(mTextures.UserReferences("buttons\\sheet.tga"), 0);
    // One release more than there were users: the count stays at 0 and does not go negative.
    sheet->Release();
    EXPECT_EQ(sheet->GetUseCount(), 0);
}

TEST_F(VHButtonObjectTest, TextureThatCannotLoadAnswers3AndCountsNoUser)
{
    VHButtonObject* gone = VHButtonObject::Get(3);
    EXPECT_EQ(gone->Acquire(), 3);
    // The failed acquire takes its own count back, so its caller has nothing to release.
    EXPECT_EQ(gone->GetUseCount(), 0);
    EXPECT_EQ(gone->Acquire(), 3); // a later acquire tries again
    EXPECT_EQ(mTextures.mLoads.size(), 2u);
}

TEST_F(VHButtonObjectTest, AlphaFlagFollowsTheIdAndNarrowScreensDropALevel)
{
    VHButtonObject::Get(0)->Acquire();
    VHButtonObject::Get(1)->Acquire();
    // Sharing is per button, not per file: these two name the same file and still make two loads.
    ASSERT_EQ(mTextures.mLoads.size(), 2u);
    EXPECT_TRUE(mTextures.mLoads[0].second.mAlpha);  // id 49
    EXPECT_FALSE(mTextures.mLoads[1].second.mAlpha); // id 50
    // At the default screen width no mip level is skipped; the test with a width of 800 covers the
    // other case.
    EXPECT_EQ(mTextures.mLoads[0].second.mMipSkip, 0);
    EXPECT_FALSE(mTextures.mLoads[0].second.mFullMipChain);
    VHButtonObject::Get(0)->Release();
    VHButtonObject::Get(1)->Release();
}

TEST_F(VHButtonObjectTest, FaceOfASheetIsItsCellShiftedByOneTexel)
{
    VHButtonObject* sheet = VHButtonObject::Get(0);
    ASSERT_EQ(sheet->Acquire(), 0);
    // Cells lie 41 pixels apart: column 3 starts at 3 * 41 = 123 and row 2 at 2 * 41 = 82. The
    // offsets are kept as fractions of the texture's size.
    EXPECT_FLOAT_EQ(sheet->mUOffset, 123.0f / 512.0f);
    EXPECT_FLOAT_EQ(sheet->mVOffset, 82.0f / 256.0f);
    GEBitmap face;
    // The edges are inclusive, so 10 to 49 and 20 to 59 are 40 pixels each way. The last argument
    // is the stage that receives the texture; stage 0 stays empty.
    sheet->SetFaceBitmap(&face, GERectangle::FromEdges(10, 20, 49, 59), 1);
    EXPECT_EQ(face.GetTexture(1), sheet->GetTexture());
    EXPECT_EQ(face.GetTexture(0), nullptr);
    // The face is shifted by 1/512 in both directions: the shift is one over the texture's width
    // for v as well as for u.
    ExpectCoordinates(face, 123.0f / 512.0f + 1.0f / 512.0f, 82.0f / 256.0f + 1.0f / 512.0f,
                      40.0f / 512.0f, 40.0f / 256.0f);
    EXPECT_FLOAT_EQ(face.mScaleX, 40.0f / 512.0f);
    EXPECT_FLOAT_EQ(face.mScaleY, 40.0f / 256.0f);
    // The corners follow the new scales: 40 x 40 pixels from (-0.5, -0.5).
    GE2DPoint corners[4];
    face.GetLocationPerVertex(corners[0], corners[1], corners[2], corners[3]);
    EXPECT_FLOAT_EQ(corners[3].x, 39.5f);
    EXPECT_FLOAT_EQ(corners[3].y, 39.5f);
    GEBitmap pressed;
    sheet->SetPressedBitmap(&pressed, GERectangle::FromEdges(0, 0, 39, 39), 0);
    // The pressed picture takes the cell without the shift, so the face appears to move when the
    // button goes down.
    ExpectCoordinates(pressed, 123.0f / 512.0f, 82.0f / 256.0f, 40.0f / 512.0f, 40.0f / 256.0f);
    sheet->Release();
}

TEST_F(VHButtonObjectTest, DroppedLevelKeepsTheFractionsAndWidensTheShift)
{
    // The narrower screen must be set before Acquire, because the level is chosen when the texture
    // is loaded. The 512 x 256 sheet then comes in at 256 x 128.
    mServices.mScreenWidth = 800;
    VHButtonObject* sheet = VHButtonObject::Get(0);
    ASSERT_EQ(sheet->Acquire(), 0);
    EXPECT_EQ(sheet->GetTexture()->GetWidth(), 256u);
    EXPECT_EQ(sheet->GetTexture()->GetHeight(), 128u);
    EXPECT_FLOAT_EQ(sheet->mUOffset, 123.0f / 512.0f);
    EXPECT_FLOAT_EQ(sheet->mVOffset, 82.0f / 256.0f);
    GEBitmap face;
    sheet->SetFaceBitmap(&face, GERectangle::FromEdges(0, 0, 39, 39), 0);
    // Cell origin and span are fractions of the full-size sheet and do not change. The shift
    // follows the loaded width, so it doubles from 1/512 to 1/256.
    ExpectCoordinates(face, 123.0f / 512.0f + 1.0f / 256.0f, 82.0f / 256.0f + 1.0f / 256.0f,
                      40.0f / 512.0f, 40.0f / 256.0f);
    sheet->Release();
}

TEST_F(VHButtonObjectTest, SingleFaceTextureSpansAllButItsLastTexel)
{
    VHButtonObject* single = VHButtonObject::Get(2);
    ASSERT_EQ(single->Acquire(), 0);
    GEBitmap face;
    single->SetFaceBitmap(&face, GERectangle::FromEdges(0, 0, 63, 63), 0);
    // The origin 1/64 plus the span 63/64 is exactly 1, so the shifted face ends at the texture's
    // edge and does not run past it.
    ExpectCoordinates(face, 1.0f / 64.0f, 1.0f / 64.0f, 63.0f / 64.0f, 63.0f / 64.0f);
    EXPECT_FLOAT_EQ(face.mScaleX, 1.0f);
    single->Release();
    GEBitmap untouched;
    single->SetFaceBitmap(&untouched, GERectangle{}, 0); // no texture: nothing
    EXPECT_EQ(untouched.GetTexture(0), nullptr);
}

TEST_F(VHButtonObjectTest, HotKeyOnlyForIdsInsideTheTable)
{
    // Made-up addresses that are only compared. Each differs from the others, so a wrong index
    // cannot pass.
    UIHotKey* const keys[6] = {
        reinterpret_cast<UIHotKey*>(0x10), reinterpret_cast<UIHotKey*>(0x20),
        reinterpret_cast<UIHotKey*>(0x30), reinterpret_cast<UIHotKey*>(0x40),
        reinterpret_cast<UIHotKey*>(0x50), reinterpret_cast<UIHotKey*>(0x60)};
    // With five keys the valid indexes end at 4, so the sheet's 5 is just outside; the sixth key
    // added below brings it inside.
    mServices.mHotKeys.assign(keys, keys + 5);
    EXPECT_EQ(VHButtonObject::Get(0)->GetHotKey(), nullptr); // 5 = the table's size
    mServices.mHotKeys.assign(keys, keys + 6);
    EXPECT_EQ(VHButtonObject::Get(0)->GetHotKey(), keys[5]);
    EXPECT_EQ(VHButtonObject::Get(1)->GetHotKey(), nullptr); // 0
    EXPECT_EQ(VHButtonObject::Get(2)->GetHotKey(), nullptr); // negative
    EXPECT_EQ(VHButtonObject::Get(3)->GetHotKey(), keys[2]);
}

TEST_F(VHButtonObjectTest, ReloadVisitsButtonsInUseAndStopsAtTheFirstFailure)
{
    // No button has a user yet, so there is nothing to reload and that counts as success.
    EXPECT_EQ(VHButtonObject::Reload(), keseOK);
    EXPECT_TRUE(mTextures.mReloads.empty());
    VHButtonObject::Get(0)->Acquire();
    VHButtonObject::Get(2)->Acquire();
    EXPECT_EQ(VHButtonObject::Reload(), keseOK);
    ASSERT_EQ(mTextures.mReloads.size(), 2u);
    EXPECT_EQ(mTextures.mReloads[1].first, "buttons\\one.tga");
    EXPECT_TRUE(mTextures.mReloads[0].second.mAlpha);
    mTextures.mReloadResult = keseFailed;
    EXPECT_EQ(VHButtonObject::Reload(), keseFailed);
    // The two earlier reloads plus the failing one for button 0 make three. Button 2 was not
    // visited after the failure.
    EXPECT_EQ(mTextures.mReloads.size(), 3u);
    VHButtonObject::Get(0)->Release();
    VHButtonObject::Get(2)->Release();
}

TEST_F(VHButtonObjectTest, SecondUserWaitsForTheFirstLoad)
{
    // The texture manager holds the first load until the second user is counted.
    struct GatedTextures : VHDbFake::TextureManager
    {
        GETexture* LoadTexture(const UString& name,
                               const GETextureDescription& description) override
        {
            // mStarted tells the test that the first user is inside the load; the load then stays
            // there until mMayEnd is set.
            mStarted.Set();
            mMayEnd.Wait();
            return TextureManager::LoadTexture(name, description);
        }
        VHDbFake::Event mStarted;
        VHDbFake::Event mMayEnd;
    } gated;
    VHButtonObject* sheet = VHButtonObject::Get(0);
    std::atomic<bool> secondReturned{false};
    std::thread first([&] { sheet->Acquire(); });
    // Starting the second thread only after this point ensures that it meets a load already under
    // way.
    ASSERT_TRUE(gated.mStarted.Wait());
    std::thread second([&] {
        sheet->Acquire();
        secondReturned = true;
    });
    // The second user is counted before it waits, so a count of 2 can be seen while the load is
    // still held.
    while (sheet->GetUseCount() != 2)
        std::this_thread::yield();
    EXPECT_FALSE(secondReturned.load());
    gated.mMayEnd.Set();
    first.join();
    second.join();
    EXPECT_EQ(gated.mLoads.size(), 1u);
    // Both users release before gated goes out of scope, since the texture came from it.
    sheet->Release();
    sheet->Release();
    EXPECT_EQ(sheet->GetTexture(), nullptr);
}

// A user that waited for a first load that failed is told so and not counted either: a later
// first user loads again, and nobody's release can give back a texture that user did not get.
TEST_F(VHButtonObjectTest, UserWaitingForAFailedLoadIsNotCounted)
{
    struct GatedTextures : VHDbFake::TextureManager
    {
        GETexture* LoadTexture(const UString& name,
                               const GETextureDescription& description) override
        {
            if (mGate) {
                mStarted.Set();
                mMayEnd.Wait();
            }
            return TextureManager::LoadTexture(name, description);
        }
        // Switched off once the threads are done, so that the later Acquire on the test's own
        // thread runs without the events.
        bool mGate = true;
        VHDbFake::Event mStarted;
        VHDbFake::Event mMayEnd;
    } gated;
    gated.mMissing.insert("buttons\\gone.tga");
    VHButtonObject* gone = VHButtonObject::Get(3);
    // Acquire answers 0 or 3 in these tests, so -1 would show a result that was never written.
    long firstResult = -1;
    long secondResult = -1;
    std::thread first([&] { firstResult = gone->Acquire(); });
    ASSERT_TRUE(gated.mStarted.Wait());
    std::thread second([&] { secondResult = gone->Acquire(); });
    while (gone->GetUseCount() != 2)
        std::this_thread::yield();
    gated.mMayEnd.Set();
    first.join();
    second.join();
    EXPECT_EQ(firstResult, 3);
    EXPECT_EQ(secondResult, 3);
    // Both had been counted while the load was held, and both counts were withdrawn when it
    // failed.
    EXPECT_EQ(gone->GetUseCount(), 0);

    gated.mGate = false;
    // With the name no longer missing, the next Acquire is a first user again and its load
    // succeeds.
    gated.mMissing.clear();
    EXPECT_EQ(gone->Acquire(), 0);
    EXPECT_EQ(gone->GetUseCount(), 1);
    ASSERT_NE(gone->GetTexture(), nullptr);
    gone->Release();
    EXPECT_EQ(gone->GetTexture(), nullptr);
}

TEST_F(VHButtonObjectTest, DumpListsButtonsInUse)
{
    VHButtonObject::Get(2)->Acquire();
    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    VHButtonObject::DumpAllLoadedMedia(spec);
    std::rewind(spec.mStream);
    std::string text(1024, '\0');
    // Cuts the buffer down to the bytes actually read, so the comparison below covers the complete
    // output.
    text.resize(std::fread(text.data(), 1, text.size(), spec.mStream));
    std::fclose(spec.mStream);
    // The stream has just been closed, so spec must not keep a pointer to it.
    spec.mStream = nullptr;
    EXPECT_EQ(text, "\n\n**********Button Database Table*********\n\n\tbuttons\\one.tga (filename) "
                    "has a media count of 1\n");
    VHButtonObject::Get(2)->Release();
}

TEST(VHButtonObjectTableTest, DamagedCountOrRecordIsReported)
{
    std::vector<uint8_t> image = VHDbFake::Compile("dbbuttons", kButtons);
    // The count sits at the start of the image. Claiming five records with four present must fail
    // and leave no buttons behind.
    VHDbFake::Put32(image, 0, 5);
    auto tooMany = VHDbFake::File(image);
    EXPECT_EQ(VHButtonObject::Load(tooMany.get()), keseBadData);
    EXPECT_EQ(VHButtonObject::GetCount(), 0u);
    VHDbFake::Put32(image, 0, 4);
    // The count is right again, but the last record is one byte short.
    image.resize(image.size() - 1);
    auto cut = VHDbFake::File(image);
    EXPECT_EQ(VHButtonObject::Load(cut.get()), keseBadData);
    VHButtonObject::Unload();
}
