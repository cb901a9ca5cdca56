// The terrain table: records with their texture names, the counted load and release of a terrain's
// textures into its texture set of the mesh, the scenario editor's previews and the media report.
#include "VHTerrainTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "FSFileSpec.h"
#include "GETerrainMesh.h"
#include "GETextureSet.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHButtonObject.h"
#include "VHDbTableTestSupport.h"

namespace {

using namespace VHDbTableTest;

// Every offset patched by the Put lists below must stay under this size; the highest, 203, is the
// record's last byte.
constexpr uint32_t kRecordSize = 204;

// The texture name is kept apart from the puts because the image stores it in front of the fixed
// record, not inside it.
struct TerrainRow
{
    std::string texture;
    std::vector<Put> puts;
};

// Builds the image in the order the loader reads it: a 32-bit row count, then for each row its
// texture name followed by its fixed record. DamagedTablesAreRefused depends on this layout when
// it patches the first name's length straight after the count.
std::vector<uint8_t> TerrainImage(const std::vector<TerrainRow>& rows)
{
    std::vector<uint8_t> image;
    Append32(image, static_cast<uint32_t>(rows.size()));
    for (const TerrainRow& row : rows) {
        AppendString(image, row.texture);
        Append(image, Record(kRecordSize, row.puts));
    }
    return image;
}

// Name, id, columns, rows.
std::vector<Put> Terrain(const std::string& name, int32_t id, int32_t columns, int32_t rows)
{
    return {Txt(0, name), I32(104, id), I32(124, columns), I32(128, rows)};
}

// Appends to its own copy of the list, so a list shared between rows stays as it was.
std::vector<Put> With(std::vector<Put> puts, const std::vector<Put>& more)
{
    puts.insert(puts.end(), more.begin(), more.end());
    return puts;
}

// The terrain table is static and outlives a test, so the destructor empties it for the next one.
// Its body runs before the members are destroyed, which means terrains give back their textures
// while the mesh and the texture manager still exist.
class VHTerrainTableTest : public ::testing::Test
{
protected:
    ~VHTerrainTableTest() override { VHTerrainTable::Unload(); }

    // A second call replaces the table of the first, so references into sTable must be fetched
    // again after it. An ASSERT here leaves only this helper; the calling test goes on.
    void Load(const std::vector<TerrainRow>& rows)
    {
        // The cast picks the static Load that reads a file; the counted Load of a single terrain,
        // which takes a mesh, has the same name.
        ASSERT_EQ(LoadImage(static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load),
                            TerrainImage(rows)),
                  keseOK);
    }

    // A mesh holding one texture set of the terrain's size, registered as the world map does.
    GETextureSet* Register(VHTerrainTable& terrain)
    {
        unsigned long index = 0;
        mMesh.RegisterTextureSet(new GETextureSet(static_cast<unsigned long>(terrain.mColumns),
                                                  static_cast<unsigned long>(terrain.mRows), 1),
                                 index);
        // Until this assignment the terrain's index is -1, meaning that it has no set, and a
        // counted load then leaves the mesh alone.
        terrain.mTextureSetIndex = static_cast<decltype(terrain.mTextureSetIndex)>(index);
        return mMesh.GetTextureSet(static_cast<long>(terrain.mTextureSetIndex));
    }

    // Unit class 5 with the one button of a button table ("buttons\\deer.tga").
    void AddDeerButton()
    {
        // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE, since a failed ASSERT would
        // otherwise return from here and let the test run on without a button. The button table is
        // static too and the fixture does not unload it, so these tests end with
        // VHButtonObject::Unload.
        ASSERT_EQ(LoadImage(&VHButtonObject::Load,
                            Table(224, {{Txt(100, "buttons\\deer.tga"), I32(204, 0)}})),
                  keseOK);
        mDeer.mButtonObject = VHButtonObject::Get(0);
        // The index has to match the class numbers in the range pairs of the preview tests. Those
        // also name 6 and 8, which stay unset here.
        mHost.mClasses[5] = mDeer.Handle();
    }

    FakeTableHost mHost;
    FakeTextureManager mTextures;
    // Declared after the texture manager and so destroyed before it: the mesh's sets drop their
    // texture references while the manager still stands.
    GETerrainMesh mMesh;
    FakeUnitClass mDeer;
};

// The four rows are an unnamed terrain, one with its fields filled in, one made absent by its
// negative id, and a plain one behind it to show that indices go on past the absent one.
TEST_F(VHTerrainTableTest, RecordsAndTheirTextureNames)
{
    Load({{"unused.tga", Terrain("", 4, 1, 1)},
          {"meadow.tga", With(Terrain("Meadow", 7, 2, 3),
                              {I32(108, 11), I32(112, 300), I32(116, 4), I32(120, 2), U8(132, 1),
                               U8(133, 1), U8(134, 1), I32(136, 5), I32(164, 25), I32(168, 40),
                               I32(172, 3), I32(176, 51), I32(180, 255), I32(184, 0), U8(203, 1)})},
          {"sea.tga", Terrain("Sea", -1, 1, 2)},
          {"rock.tga", Terrain("Rock", 9, 1, 1)}});
    ASSERT_EQ(VHTerrainTable::sTable.size(), 4u);
    // The first terrain has no name, so the default is the second one's id.
    EXPECT_EQ(gDefaultTerrain, 7);
    const VHTerrainTable& meadow = *VHTerrainTable::sTable[1];
    EXPECT_STREQ(meadow.mName.GetText(), "Meadow");
    EXPECT_STREQ(meadow.mTextureName.GetText(), "meadow.tga");
    // The file holds colour parts as integers from 0 to 255. The comparison is exact, so the
    // expected value is divided in double and only then narrowed: 51 / 255 gives 0.2.
    EXPECT_EQ(meadow.mColor.red, static_cast<float>(51 / 255.0));
    EXPECT_EQ(meadow.mColor.green, 1.0f);
    EXPECT_EQ(meadow.mColor.blue, 0.0f);
    EXPECT_EQ(meadow.mTextureID, 11);
    EXPECT_EQ(meadow.mNameID, 300);
    EXPECT_EQ(meadow.mTextureTileCoverage, 4);
    EXPECT_EQ(meadow.mTerrainType, 2);
    EXPECT_EQ(meadow.mIsWater, 1);
    EXPECT_EQ(meadow.mHasAlpha, 1);
    EXPECT_EQ(meadow.mIsInEditor, 1);
    EXPECT_EQ(meadow.mColorType, 5);
    EXPECT_EQ(meadow.mAmbientUnitChance, 25);
    EXPECT_EQ(meadow.mWaterAnimationPeriod, 40);
    EXPECT_EQ(meadow.mWaterDepth, 3);
    EXPECT_EQ(meadow.mIsAmbientsOnly, 1);
    // Reading the table loads no textures; only a counted Load of a terrain does.
    EXPECT_EQ(meadow.GetUseCount(), 0);
    // Texture indices run on through the file: 1, then 2 x 3, then 1 x 2.
    EXPECT_EQ(VHTerrainTable::sTable[0]->mFirstTextureIndex, 0);
    EXPECT_EQ(meadow.mFirstTextureIndex, 1);
    EXPECT_EQ(meadow.mTextureCount, 6);
    EXPECT_EQ(VHTerrainTable::sTable[2]->mFirstTextureIndex, 7);
    // The absent terrain still takes its 1 x 2 indices, 7 + 2 = 9, although Get hides it.
    EXPECT_EQ(VHTerrainTable::sTable[3]->mFirstTextureIndex, 9);
    // Get hides absent terrains and answers null outside the table.
    EXPECT_EQ(VHTerrainTable::Get(1), &meadow);
    // The record itself exists in sTable[2]; its id of -1 is what makes Get answer null.
    EXPECT_EQ(VHTerrainTable::Get(2), nullptr);
    EXPECT_EQ(VHTerrainTable::Get(4), nullptr);
    EXPECT_EQ(VHTerrainTable::Get(-1), nullptr);
}

TEST_F(VHTerrainTableTest, AmbientUnitClassesFromTheRangePairs)
{
    struct Case
    {
        // A record has three such pairs. The firsts lie at 140, 144 and 148 and the lasts at 152,
        // 156 and 160, so the first at 148 belongs to the last at 160.
        std::vector<Put> ranges; // mFirst at 140, mLast at 152
        // Wider than the file's 32 bits, so that 0xFFFFFFFF stays a positive class number.
        std::vector<int64_t> classes;
    };
    // A pair with a zero at either end, or with its first after its last, names nothing, while
    // equal ends name one class. The pair ending at 0xFFFFFFFF catches a 32-bit counter that would
    // wrap to 0 and never pass the end. In the final case 1 to 65537 is 65537 classes, one too
    // many, so that pair is dropped and 3 to 4 still counts.
    const Case cases[] = {
        {{U32(140, 5), U32(152, 7)}, {5, 6, 7}},
        {{U32(140, 0), U32(152, 7)}, {}},
        {{U32(140, 8), U32(152, 7)}, {}},
        {{U32(140, 3), U32(152, 0)}, {}},
        {{U32(140, 4), U32(152, 4), U32(148, 9), U32(160, 10)}, {4, 9, 10}},
        {{U32(140, 0xFFFFFFFEu), U32(152, 0xFFFFFFFFu)}, {0xFFFFFFFEll, 0xFFFFFFFFll}},
        // A damaged pair naming billions of classes names none; the widest pair kept holds 65536.
        {{U32(140, 1), U32(152, 0xFFFFFFFFu)}, {}},
        {{U32(140, 1), U32(152, 65537), U32(144, 3), U32(156, 4)}, {3, 4}},
    };
    for (const Case& c : cases) {
        Load({{"a.tga", With(Terrain("A", 0, 1, 1), c.ranges)}});
        EXPECT_EQ(VHTerrainTable::sTable[0]->mAmbientUnitClasses, c.classes);
    }
}

TEST_F(VHTerrainTableTest, PairsOfATableNamingTooManyClassesRefuseTheTable)
{
    // Each row's pair is as wide as one may be; together they pass what a table may name.
    const std::vector<Put> wide = {U32(140, 1), U32(152, 40000)};
    std::vector<TerrainRow> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({"a.tga", With(Terrain("A", i, 1, 1), wide)});
    // Together the rows name 100 x 40000 = 4,000,000 classes. The limit applies to the sum over
    // the table, as each pair alone would be accepted.
    EXPECT_EQ(LoadImage(static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load),
                        TerrainImage(rows)),
              keseBadData);
    ASSERT_EQ(VHTerrainTable::sTable.size(), 100u);
    EXPECT_EQ(VHTerrainTable::sTable[0]->mAmbientUnitClasses.size(), 40000u);
    size_t total = 0;
    // Only the first row keeps its classes; the second would already bring the sum to 80000. The
    // loop dereferences every slot, so a refused table must still hold an object in each of its
    // 100 places.
    for (const VHTerrainTable* const terrain : VHTerrainTable::sTable)
        total += terrain->mAmbientUnitClasses.size();
    EXPECT_EQ(total, 40000u);
    // A table within the budget still loads.
    rows.resize(1);
    // The refused table needs no Unload first; loading replaces it.
    Load(rows);
}

TEST_F(VHTerrainTableTest, CountedLoadFillsTheSetWithColumnsMirrored)
{
    // The load takes its texture settings from these globals: the depth arrives as mBitDepth, the
    // dropped level as mMipSkip, and the trilinear flag turns mMipFilterMode from 1 into 2.
    gTexturePixelDepth = 32;
    gTerrainMIPLevelsToDrop = 1;
    gTrilinearFilter = true;
    Load({{"meadow.tga", With(Terrain("Meadow", 0, 2, 1), {U8(133, 1)})}});
    VHTerrainTable& meadow = *VHTerrainTable::sTable[0];
    GETextureSet* const set = Register(meadow);
    meadow.Load(mMesh);
    EXPECT_EQ(meadow.GetUseCount(), 1);
    EXPECT_FALSE(meadow.IsLoading());
    // The number goes in front of the extension, and loading counts down from columns x rows. Here
    // number 2 comes first and fills column 1, then number 1 fills column 0.
    ASSERT_EQ(mTextures.mNames, (std::vector<std::string>{"meadow_2.tga", "meadow_1.tga"}));
    EXPECT_EQ(set->GetTexture(1, 0), mTextures.Find("meadow_2.tga"));
    EXPECT_EQ(set->GetTexture(0, 0), mTextures.Find("meadow_1.tga"));
    const GETextureDescription& description = mTextures.mDescriptions[0];
    EXPECT_EQ(description.mVolatility, 1u);
    EXPECT_EQ(description.mBitDepth, 32u);
    EXPECT_EQ(description.mMipSkip, 1);
    // Comes from the byte at 133, the record's alpha flag.
    EXPECT_TRUE(description.mAlpha);
    EXPECT_TRUE(description.mFullMipChain);
    const GETexture& texture = *set->GetTexture(0, 0);
    EXPECT_EQ(texture.mAlphaMode, 2u);
    EXPECT_EQ(texture.mColorMode, 2u);
    EXPECT_EQ(texture.mMinFilterMode, 1u);
    EXPECT_EQ(texture.mMagFilterMode, 1u);
    EXPECT_EQ(texture.mMipFilterMode, 2u);
    EXPECT_EQ(texture.mAddressingMode, 0u);
    EXPECT_EQ(texture.mMipMapBias, -1.0f);
    // The globals outlive the test, and the next one expects bilinear filtering, so they are put
    // back.
    gTexturePixelDepth = 16;
    gTerrainMIPLevelsToDrop = 0;
    gTrilinearFilter = false;
}

TEST_F(VHTerrainTableTest, TextureNamesWithoutADotAndOverTwoRows)
{
    // Without a dot the number is added at the end of the name. With one column and two rows,
    // number 2 goes to row 0 and number 1 to row 1.
    Load({{"rock", Terrain("Rock", 0, 1, 2)}});
    VHTerrainTable& rock = *VHTerrainTable::sTable[0];
    GETextureSet* const set = Register(rock);
    rock.Load(mMesh);
    EXPECT_EQ(mTextures.mNames, (std::vector<std::string>{"rock_2", "rock_1"}));
    EXPECT_EQ(set->GetTexture(0, 0), mTextures.Find("rock_2"));
    EXPECT_EQ(set->GetTexture(0, 1), mTextures.Find("rock_1"));
    EXPECT_EQ(mTextures.mTextures[0]->mMipFilterMode, 1u); // bilinear without the trilinear setting
}

TEST_F(VHTerrainTableTest, LastUnloadReleasesTheTextures)
{
    Load({{"meadow.tga", Terrain("Meadow", 0, 2, 1)}});
    VHTerrainTable& meadow = *VHTerrainTable::sTable[0];
    GETextureSet* const set = Register(meadow);
    meadow.Load(mMesh);
    // The second Load only raises the use count; the textures and their references stay as the
    // first one left them.
    meadow.Load(mMesh);
    EXPECT_EQ(mTextures.mNames.size(), 2u); // loaded once
    EXPECT_EQ(meadow.GetUseCount(), 2);
    GETexture* const texture = mTextures.Find("meadow_1.tga");
    // The manager's, the terrain's and its texture set's.
    EXPECT_EQ(texture->GetReferenceCount(), 3);
    meadow.Unload(mMesh);
    EXPECT_EQ(meadow.GetUseCount(), 1);
    EXPECT_EQ(set->GetTexture(0, 0), texture);
    meadow.Unload(mMesh);
    EXPECT_EQ(meadow.GetUseCount(), 0);
    // The last Unload has to clear the mesh's set as well as the terrain's own array, because a
    // reference left in either would keep the texture alive.
    EXPECT_EQ(set->GetTexture(0, 0), nullptr);
    EXPECT_EQ(set->GetTexture(1, 0), nullptr);
    EXPECT_EQ(texture->GetReferenceCount(), 1); // the manager's own only: nothing is kept alive
    EXPECT_EQ(meadow.mTextures, nullptr);
    // One Unload too many changes nothing: the count stays at 0 instead of going to -1, and the
    // manager's reference is not dropped.
    meadow.Unload(mMesh);
    EXPECT_EQ(meadow.GetUseCount(), 0);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
}

// Before the world map registers the terrain's set, a counted load fills no other terrain's set.
TEST_F(VHTerrainTableTest, LoadBeforeRegistrationFillsNoSet)
{
    Load({{"meadow.tga", Terrain("Meadow", 0, 1, 1)}, {"rock.tga", Terrain("Rock", 1, 1, 1)}});
    // Only the first terrain gets a set, so a load that took the index -1 for a real set could
    // show up in this one.
    GETextureSet* const meadowSet = Register(*VHTerrainTable::sTable[0]);
    VHTerrainTable& rock = *VHTerrainTable::sTable[1];
    EXPECT_EQ(rock.mTextureSetIndex, -1);
    rock.Load(mMesh);
    // The load still counts and the terrain keeps its textures, which is what lets AttachTextures
    // hand them to a set that arrives later.
    EXPECT_EQ(rock.GetUseCount(), 1);
    EXPECT_EQ(meadowSet->GetTexture(0, 0), nullptr);
    GETextureSet late(1, 1, 1);
    rock.AttachTextures(&late);
    EXPECT_EQ(late.GetTexture(0, 0), mTextures.Find("rock_1.tga"));
    rock.Unload(mMesh);
    EXPECT_EQ(rock.mTextures, nullptr);
}

TEST_F(VHTerrainTableTest, AttachTexturesOnlyWhileLoaded)
{
    Load({{"meadow.tga", Terrain("Meadow", 0, 2, 1)}});
    VHTerrainTable& meadow = *VHTerrainTable::sTable[0];
    Register(meadow);
    // This set is never registered with the mesh; it has the terrain's size of 2 x 1, so both
    // columns can be checked.
    GETextureSet other(2, 1, 1);
    // Before the first Load the terrain has no textures to hand over, and the call leaves the set
    // empty.
    meadow.AttachTextures(&other);
    EXPECT_EQ(other.GetTexture(0, 0), nullptr);
    meadow.Load(mMesh);
    meadow.AttachTextures(&other);
    EXPECT_EQ(other.GetTexture(1, 0), mTextures.Find("meadow_2.tga"));
    EXPECT_EQ(other.GetTexture(0, 0), mTextures.Find("meadow_1.tga"));
    meadow.Unload(mMesh);
}

TEST_F(VHTerrainTableTest, UnloadingTheTableGivesBackLoadedTextures)
{
    Load({{"meadow.tga", Terrain("Meadow", 0, 1, 1)}});
    Register(*VHTerrainTable::sTable[0]);
    VHTerrainTable::sTable[0]->Load(mMesh);
    GETexture* const texture = mTextures.Find("meadow_1.tga");
    EXPECT_EQ(texture->GetReferenceCount(), 3);
    // The static Unload drops the terrain's reference even though its use count is still 1. It is
    // given no mesh and so cannot reach the set: 3 - 1 leaves 2.
    VHTerrainTable::Unload();
    EXPECT_TRUE(VHTerrainTable::sTable.empty());
    // The manager's and that of the mesh's texture set, which lets it go with the mesh.
    EXPECT_EQ(texture->GetReferenceCount(), 2);
}

// A second user of a terrain that is still loading waits for the textures; they load once.
TEST_F(VHTerrainTableTest, SecondUserWaitsForTheFirstLoad)
{
    // A texture manager that stops inside LoadTexture until the test lets it go on, which holds a
    // terrain in its loading state for as long as the checks need.
    struct GatedTextures : FakeTextureManager
    {
        GatedTextures()
        {
            TSScheduler::CreateEvent(mStarted, true);
            TSScheduler::CreateEvent(mMayEnd, true);
        }
        ~GatedTextures() override
        {
            TSScheduler::DestroyEvent(mStarted);
            TSScheduler::DestroyEvent(mMayEnd);
        }
        GETexture* LoadTexture(const UString& name,
                               const GETextureDescription& description) override
        {
            // Must come before the wait: the test sets mMayEnd only after it has seen mStarted, so
            // the other order would block both threads for good.
            mStarted->Set();
            mMayEnd->Wait(ktsWaitForever);
            return FakeTextureManager::LoadTexture(name, description);
        }
        TSEvent* mStarted = nullptr;
        TSEvent* mMayEnd = nullptr;
    } gated;
    Load({{"meadow.tga", Terrain("Meadow", 0, 1, 1)}});
    VHTerrainTable& meadow = *VHTerrainTable::sTable[0];
    GETextureSet* const set = Register(meadow);
    std::thread first([&] { meadow.Load(mMesh); });
    // From here the first thread is known to be inside LoadTexture, so IsLoading can be checked
    // without a race.
    ASSERT_EQ(gated.mStarted->Wait(ktsWaitForever), keseOK);
    EXPECT_TRUE(meadow.IsLoading());
    std::atomic<bool> secondReturned{false};
    std::thread second([&] {
        meadow.Load(mMesh);
        secondReturned = true;
    });
    // The second Load raises the count before it waits, so a count of 2 proves that the thread has
    // entered it. Checking the flag earlier would prove nothing, as the thread might not have
    // started yet.
    while (meadow.GetUseCount() != 2)
        std::this_thread::yield();
    EXPECT_FALSE(secondReturned.load());
    gated.mMayEnd->Set();
    // Both threads are joined before the names and the set are read, because neither is guarded
    // against a load still running.
    first.join();
    second.join();
    EXPECT_EQ(gated.mNames.size(), 1u);
    EXPECT_NE(set->GetTexture(0, 0), nullptr);
    meadow.Unload(mMesh);
    meadow.Unload(mMesh);
    EXPECT_EQ(set->GetTexture(0, 0), nullptr);
    VHTerrainTable::Unload(); // before the gated manager goes
}

TEST_F(VHTerrainTableTest, PreviewsAndTheirButtons)
{
    ASSERT_NO_FATAL_FAILURE(AddDeerButton());
    FakeUnitClass& deer = mDeer;
    // The rows cover a terrain of two textures, an absent one, and one whose only ambient class,
    // 8, does not exist in the host.
    Load({{"meadow.tga", With(Terrain("Meadow", 0, 2, 1), {U32(140, 5), U32(152, 6)})},
          {"gone.tga", Terrain("Gone", -1, 1, 1)},
          {"rock", With(Terrain("Rock", 2, 1, 1), {U32(140, 8), U32(152, 8)})}});
    VHLoadTerrainPreviews();
    // A preview is just the texture numbered 1, followed by the buttons of the terrain's ambient
    // classes. Class 6 of the first row and class 8 of the last are missing and add nothing, and
    // the absent terrain is skipped.
    EXPECT_EQ(mTextures.mNames,
              (std::vector<std::string>{"meadow_1.tga", "buttons\\deer.tga", "rock_1"}));
    EXPECT_EQ(VHTerrainTable::sTable[0]->mPreviewTexture, mTextures.Find("meadow_1.tga"));
    EXPECT_EQ(VHTerrainTable::sTable[1]->mPreviewTexture, nullptr);
    EXPECT_EQ(deer.mButtonObject->GetUseCount(), 1);

    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    Register(*VHTerrainTable::sTable[2]);
    // This counted load gives Rock a media count besides its preview, so the report has two lines
    // for it and one for Meadow.
    VHTerrainTable::sTable[2]->Load(mMesh);
    VHTerrainTable::DumpAllLoadedMedia(spec);
    // The report left the stream at its end; without going back the read would return nothing.
    std::rewind(spec.mStream);
    std::string text(1024, '\0');
    // Cuts the buffer to the bytes read, or the comparison would include its trailing zeros.
    text.resize(std::fread(text.data(), 1, text.size(), spec.mStream));
    std::fclose(spec.mStream);
    spec.mStream = nullptr;
    EXPECT_EQ(text, "\n\n**********Terrain Table*********\n\n"
                    "\tMeadow was loaded for list box display\n"
                    "\tRock has a media count of 1\n"
                    "\tRock was loaded for list box display\n");
    VHTerrainTable::sTable[2]->Unload(mMesh);

    GETexture* const preview = mTextures.Find("meadow_1.tga");
    // The manager's reference and the preview's; no counted load of Meadow took part.
    EXPECT_EQ(preview->GetReferenceCount(), 2);
    VHReleaseTerrainPreviews();
    EXPECT_EQ(preview->GetReferenceCount(), 1);
    EXPECT_EQ(VHTerrainTable::sTable[0]->mPreviewTexture, nullptr);
    EXPECT_EQ(deer.mButtonObject->GetUseCount(), 0);
    VHButtonObject::Unload();
}

// Unloading the table while the editor still holds the previews gives their textures and buttons
// back.
TEST_F(VHTerrainTableTest, UnloadingTheTableGivesBackHeldPreviews)
{
    ASSERT_NO_FATAL_FAILURE(AddDeerButton());
    FakeUnitClass& deer = mDeer;
    Load({{"meadow.tga", With(Terrain("Meadow", 0, 1, 1), {U32(140, 5), U32(152, 5)})}});
    VHLoadTerrainPreviews();
    GETexture* const preview = mTextures.Find("meadow_1.tga");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetReferenceCount(), 2);
    // VHReleaseTerrainPreviews is not called here, so the table itself has to let go of the
    // preview and the button's use.
    VHTerrainTable::Unload();
    EXPECT_EQ(preview->GetReferenceCount(), 1);
    EXPECT_EQ(deer.mButtonObject->GetUseCount(), 0);
    // Comes last because the check above still reads the button object.
    VHButtonObject::Unload();
}

TEST_F(VHTerrainTableTest, DamagedTablesAreRefused)
{
    std::vector<uint8_t> huge;
    // The image is nothing but a count of 16,777,216 rows. It has to be refused before a slot is
    // made for any of them, hence the empty table.
    Append32(huge, 0x01000000u);
    EXPECT_EQ(LoadImage(static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load), huge),
              keseBadData);
    EXPECT_TRUE(VHTerrainTable::sTable.empty());
    // A texture name longer than the rest of the file.
    std::vector<uint8_t> longName = TerrainImage({{"meadow.tga", Terrain("Meadow", 0, 1, 1)}});
    // The name's length starts right after the four-byte count. These bytes raise it far beyond
    // the two hundred or so bytes that follow.
    longName[4] = 0xFF;
    longName[5] = 0xFF;
    EXPECT_EQ(LoadImage(static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load), longName),
              keseBadData);
    // A size no terrain has gives no textures rather than a huge array.
    Load({{"odd.tga", Terrain("Odd", 0, -2, 3)}, {"big.tga", Terrain("Big", 1, 70000, 70000)}});
    // -2 x 3 would be negative, and 70000 x 70000 = 4,900,000,000 does not fit in 32 bits; both
    // come out as a count of 0.
    EXPECT_EQ(VHTerrainTable::sTable[0]->mTextureCount, 0);
    EXPECT_EQ(VHTerrainTable::sTable[1]->mTextureCount, 0);
    VHTerrainTable& big = *VHTerrainTable::sTable[1];
    // A terrain without textures still takes part in the counting, so Load and Unload stay paired
    // and end at 0.
    big.Load(mMesh);
    EXPECT_TRUE(mTextures.mNames.empty());
    big.Unload(mMesh);
    EXPECT_EQ(big.GetUseCount(), 0);
}

} // namespace
