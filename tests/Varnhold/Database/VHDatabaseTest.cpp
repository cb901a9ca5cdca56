// The generic table of raw records (dbobjects) and the table file names.
#include "VHDatabase.h"

#include <gtest/gtest.h>

#include "VHDbFileNames.h"
#include "VHDbTableTestSupport.h"

namespace {

using namespace VHDbTableTest;

// The record size the images are built with; the last byte of a record is therefore at offset
// 1947, which the first test reads to show that the tail is kept too.
constexpr uint32_t kSize = 1948;

// Wraps the table's Load in a callback, so that LoadImage can supply the file made from the image
// and hand back a result for the test to judge.
ESResult LoadInto(VHDatabase& table, const std::vector<uint8_t>& image)
{
    return LoadImage([&](FSFileSpec* file) { return table.Load(file); }, image);
}

TEST(VHDatabaseTest, KeepsEveryRecordByteForByte)
{
    VHDatabase table;
    // The two records differ in where they carry data: the first has a number at offset 120, the
    // second a 7 in its last byte. A load that stops short or misplaces the second record fails
    // one of the checks below.
    ASSERT_EQ(LoadInto(table, Table(kSize, {{Txt(0, "Archer"), I32(120, 45)},
                                            {Txt(0, "Knight"), U8(1947, 7)}})),
              keseOK);
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(table.GetEntry(0)->GetRecord()), "Archer");
    // Read32 takes a vector, so the whole record is copied into one before the number at offset
    // 120 is read.
    EXPECT_EQ(Read32(std::vector<uint8_t>(table.GetEntry(0)->GetRecord(),
                                          table.GetEntry(0)->GetRecord() + kSize),
                     120),
              45u);
    EXPECT_EQ(table.GetEntry(1)->GetRecord()[1947], 7);
    // The bytes hold "Archer", yet mName stays empty: this table does not fill it from the record.
    EXPECT_TRUE(table.GetEntry(0)->mName.IsEmpty());
    EXPECT_EQ(table.GetEntry(2), nullptr);
}

TEST(VHDatabaseTest, EmptyBeforeLoadingAndAfterClear)
{
    VHDatabase table;
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetEntry(0), nullptr);
    // One record with no fields set is enough here, because the test only needs an entry that
    // Clear can take away.
    ASSERT_EQ(LoadInto(table, Table(kSize, {{}})), keseOK);
    EXPECT_NE(table.GetEntry(0), nullptr);
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetEntry(0), nullptr);
}

TEST(VHDatabaseTest, CountOfZeroGivesAnEmptyTable)
{
    VHDatabase table;
    EXPECT_EQ(LoadInto(table, Table(kSize, {})), keseOK);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(VHDatabaseTest, ReloadingReplacesTheRecords)
{
    VHDatabase table;
    ASSERT_EQ(LoadInto(table, Table(kSize, {{}, {}, {}})), keseOK);
    // One record after three: a load that appended would give a count of four, and the name at
    // index 0 shows that the first entry is the new one.
    ASSERT_EQ(LoadInto(table, Table(kSize, {{Txt(0, "Only")}})), keseOK);
    ASSERT_EQ(table.GetCount(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(table.GetEntry(0)->GetRecord()), "Only");
}

// A count the file cannot hold (a file cut short, or a damaged count) is refused before the table
// is sized by it.
TEST(VHDatabaseTest, CountBeyondTheFileIsRefused)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<uint8_t> cut = Table(kSize, {{}, {}, {}});
    // Cuts the image to the 4 count bytes and two records, 3900 bytes in all, while the count
    // still says three, which would need 5848.
    cut.resize(4 + 2 * kSize);
    std::vector<uint8_t> huge;
    Append32(huge, 0xFFFFFFFFu);
    const Case cases[] = {{"three records announced, two there", cut},
                          {"count 0xFFFFFFFF, no records", huge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VHDatabase table;
        EXPECT_EQ(LoadInto(table, c.image), keseBadData);
        EXPECT_EQ(table.GetCount(), 0u);
        EXPECT_EQ(table.GetEntry(0), nullptr);
    }
}

TEST(VHDatabaseTest, FailedCountReadLeavesAnEmptyTable)
{
    VHDatabase table;
    // Two bytes cannot fill the four-byte count. The test asks only for some failure, not for a
    // particular result code.
    EXPECT_NE(LoadInto(table, {0x01, 0x00}), keseOK);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(VHDatabaseTest, ObjectLoadWithoutAFile)
{
    VHDbObject object;
    EXPECT_EQ(object.Load(nullptr), keseBadData);
}

TEST(VHDatabaseTest, TableFileNames)
{
    const std::pair<const UString*, const char*> names[] = {
        {&kDbMusicFile, "db\\dbmusic.dat"},
        {&kDbObjectsFile, "db\\dbobjects.dat"},
        {&kDbGraphicsFile, "db\\dbgraphics.dat"},
        {&kDbSoundsFile, "db\\dbsounds.dat"},
        {&kDbButtonsFile, "db\\dbButtons.dat"},
        {&kDbTechTreeFile, "db\\dbtechtree.dat"},
        {&kDbEffectsFile, "db\\dbeffects.dat"},
        {&kDbEventsFile, "db\\dbevents.dat"},
        {&kDbFamilyFile, "db\\dbfamily.dat"},
        {&kDbColorTableFile, "db\\dbcolortable.dat"},
        {&kDbAIUnitTargetingFile, "db\\dbaiunittargeting.dat"},
        {&kDbTerrainFile, "db\\dbterrain.dat"},
        {&kDbTerrainColorFile, "db\\dbterrainColor.dat"},
        {&kDbTerrainTypeFile, "db\\dbterrainType.dat"},
        {&kDbWorldFile, "db\\dbworld.dat"},
        {&kDbRandomMapFile, "db\\dbrandommap.dat"},
        {&kDbCivilizationFile, "db\\dbcivilization.dat"},
        {&kDbGfxEffectsFile, "db\\dbgfxeffects.dat"},
        {&kDbTerrainGrayTexturesFile, "db\\dbterraingraytextures.dat"},
        {&kDbWeaponToHitFile, "db\\dbweapontohit.dat"},
        {&kDbCalamityFile, "db\\dbcalamity.dat"},
        {&kDbUnitSetFile, "db\\dbunitset.dat"},
        {&kDbAreaEffectFile, "db\\dbareaeffect.dat"},
        {&kDbFontsFile, "db\\dbfonts.dat"},
        {&kDbUpgradeFile, "db\\dbupgrade.dat"},
        {&kDbCPBehaviorFile, "db\\dbcpbehavior.dat"},
        {&kDbAmbientSoundsFile, "db\\dbambientsounds.dat"},
        {&kDbAnimalsFile, "db\\dbAnimals.dat"},
        {&kDbUnitBehaviorFile, "db\\dbUnitBehavior.dat"},
        {&kDbStartingResourcesFile, "db\\dbStartingResources.dat"},
        {&kDbGameVariantFile, "db\\dbGameVariant.dat"},
        {&kDbPremadeCivsFile, "db\\dbpremadecivs.dat"},
        {&kDbCliffTerrainFile, "db\\dbcliffterrain.dat"},
        {&kDbCivPowersFile, "db\\dbcivpowers.dat"},
    };
    // Pins the number of names, so that a row dropped from the list above is noticed and not
    // silently left unchecked.
    EXPECT_EQ(sizeof names / sizeof names[0], 34u);
    for (const auto& name : names)
        EXPECT_STREQ(name.first->GetText(), name.second);
}

} // namespace
