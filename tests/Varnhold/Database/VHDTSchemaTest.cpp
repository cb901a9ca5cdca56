/*
 * Checks the generated description of the game's database tables against independent expectations.
 * A handwritten list pins each table's name, format, record and size, and a checksum over names,
 * fields and images catches any other change. Further tests cover field layout, lookup by name,
 * text extensions and the code page. The record structs are compared with the same schema by size
 * and by selected offsets. The last test runs the generator in its check mode, so the generated
 * files cannot drift from their description unnoticed.
 */
#include "VHDTRecords.h"
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHTestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

// One expected row per table, compared by position with kVHDTTables, so a changed table order
// fails as well.
struct Expected
{
    const char* name;
    bool yaml;
    int kind;
    const char* record;
    uint64_t size;
    uint64_t fields;
};

// The table list as the game's data defines it.
const Expected kExpected[36] = {
    {"dbaiunittargeting", false, 0, "VHAIUnitTargetingRecord", 160, 10},
    {"dbambientsounds", false, 0, "VHAmbientSoundRecord", 152, 9},
    {"dbanimals", false, 0, "VHAnimalRecord", 272, 32},
    {"dbareaeffect", false, 0, "VHAreaEffectData", 188, 16},
    {"dbbuttons", false, 0, "VHButtonRecord", 224, 7},
    {"dbcalamity", false, 0, "VHCalamityData", 236, 28},
    {"dbcivilization", true, 0, "VHCivilizationCategoryEntry", 416, 7},
    {"dbcliffterrain", false, 0, "VHCliffTerrainRecord", 124, 4},
    {"dbcolortable", false, 0, "VHColorTableRecord", 168, 10},
    {"dbcpbehavior", false, 0, "VHCPBehavior", 56, 12},
    {"dbeffects", false, 2, "VHEventEffect", 68, 14},
    {"dbevents", true, 3, "VHEventRow", 104, 1},
    {"dbfamily", false, 0, "VHDamageTableRecord", 380, 2},
    {"dbgamevariant", false, 0, "VHGameVariantData", 276, 33},
    {"dbgfxeffects", false, 0, "VHGraphicEffectRecord", 232, 36},
    {"dbgraphics", true, 1, "VHGraphicObjectRecord", 716, 156},
    {"dbmusic", false, 0, "VHMusicRecord", 196, 7},
    {"dbobjects", true, 0, "VHUnitClassRecord", 1948, 200},
    {"dbpremadecivs", false, 0, "VHCivilizationEntry", 120, 5},
    {"dbsounds", false, 1, "VHSoundRecord", 132, 5},
    {"dbstartingresources", false, 0, "VHStartingResourcesRecord", 132, 8},
    {"dbtechtree", true, 4, "VHTechTreeRecord", 264, 37},
    {"dbterrain", false, 1, "VHTerrainRecord", 204, 21},
    {"dbterraintype", false, 0, "VHTerrainTypeRecord", 128, 6},
    {"dbuiback", false, 0, "UIDbDataBackgrounds", 308, 32},
    {"dbuicontrolevents", false, 0, "UIDbDataEvents", 116, 4},
    {"dbuicontrols", false, 0, "UIDbControl", 860, 70},
    {"dbuifonts", false, 0, "UIDbDataFonts", 128, 9},
    {"dbuiformevents", false, 0, "UIDbDataEvents", 116, 4},
    {"dbuiforms", false, 0, "UIDbDataForms", 268, 19},
    {"dbuihotkey", false, 0, "UIDbDataHotKeys", 124, 4},
    {"dbunitbehavior", false, 0, "VHUnitBehaviorRecord", 124, 9},
    {"dbunitset", false, 0, "VHUnitSetRecord", 184, 7},
    {"dbupgrade", false, 0, "VHUCUpgradeRecord", 240, 33},
    {"dbweapontohit", false, 0, "VHToHitRecord", 132, 2},
    {"dbworld", false, 0, "VHWorldTableEntry", 28, 4},
};

// FNV-1a 64 over the schema, in the same order as scripts/gen/gen_db_schema.py computes it.
class Checksum
{
public:
    void Mix(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            // XOR first, then multiply: that order is what makes it FNV-1a. The product wraps
            // modulo 2^64, which is well defined for unsigned numbers.
            mHash = (mHash ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    void MixText(const char* text)
    {
        // The terminating zero is hashed too, so that "ab" followed by "c" differs from "a"
        // followed by "bc". A null text counts as a single zero byte, the same as an empty one.
        Mix(text != nullptr ? text : "", text != nullptr ? std::strlen(text) + 1 : 1);
    }
    // Hashes the value's bytes as they lie in memory, so the width of T is part of the result.
    // Callers name T explicitly to keep that width independent of the schema's own member types.
    template <typename T>
    void MixValue(T value)
    {
        Mix(&value, sizeof value);
    }
    uint64_t Value() const { return mHash; }

private:
    uint64_t mHash = 0xCBF29CE484222325ull;
};

TEST(VHDTSchemaTest, TablesMatchTheDataDefinition)
{
    for (size_t i = 0; i < kVHDTTableCount; ++i) {
        const VHDTTable& table = kVHDTTables[i];
        const Expected& expected = kExpected[i];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(table.name, expected.name);
        EXPECT_EQ(table.yaml, expected.yaml ? 1 : 0);
        EXPECT_EQ(table.kind, expected.kind);
        EXPECT_STREQ(table.record->name, expected.record);
        EXPECT_EQ(table.record->size, expected.size);
        EXPECT_EQ(table.record->fieldCount, expected.fields);
        EXPECT_EQ(table.labelChecks, nullptr);
        EXPECT_EQ(table.labelCheckCount, 0u);
        // Each table has its own row limit, held in a separate array with the same index.
        EXPECT_GE(kVHDTRowLimits[i], 16384u);
    }
}

TEST(VHDTSchemaTest, ChecksumOfTheWholeSchema)
{
    Checksum sum;
    for (const VHDTTable& table : kVHDTTables) {
        const VHDTStruct& s = *table.record;
        sum.MixText(table.name);
        sum.MixValue<uint8_t>(table.kind);
        sum.MixValue<uint8_t>(table.yaml);
        // Turned into exactly 1 or 0, so that one byte of fixed value is hashed whatever the
        // member's type.
        sum.MixValue<uint8_t>(table.subSigned ? 1 : 0);
        sum.MixText(table.subKey);
        for (uint64_t i = 0; i < table.leadCount; ++i) {
            sum.MixText(table.leads[i]);
        }
        sum.MixText(s.name);
        sum.MixValue<uint64_t>(s.size);
        for (uint64_t f = 0; f < s.fieldCount; ++f) {
            sum.MixText(s.fields[f].name);
            sum.MixValue<uint16_t>(s.fields[f].offset);
            sum.MixValue<uint16_t>(s.fields[f].count);
            sum.MixValue<uint8_t>(s.fields[f].type);
            sum.MixValue<uint8_t>(s.fields[f].stat);
        }
        // A missing image is hashed as a record full of zero bytes, so a null pointer and an image
        // of zeros give the same sum.
        const std::vector<uint8_t> zeros(s.size, 0);
        sum.Mix(s.baseImage != nullptr ? s.baseImage : zeros.data(), s.size);
        sum.Mix(table.gapImage != nullptr ? table.gapImage : zeros.data(), s.size);
    }
    // A deliberate change to the schema changes this number, and so does a change in the order of
    // the Mix calls above.
    EXPECT_EQ(sum.Value(), 0x2B8AED77A99CCDCFull);
}

TEST(VHDTSchemaTest, FieldsLieInsideTheRecordWithoutOverlap)
{
    for (const VHDTStruct& s : kVHDTStructs) {
        SCOPED_TRACE(s.name);
        // End of the previous field. Each field must start at or after it, so fields are listed by
        // rising offset, and gaps are allowed. Two 4-byte values at offset 108 would end at 116,
        // the lowest offset open to the next field.
        uint64_t end = 0;
        std::set<std::string> names;
        for (uint64_t f = 0; f < s.fieldCount; ++f) {
            const VHDTField& field = s.fields[f];
            // An assertion, not an expectation, because the type is used as an index into
            // kTypeSize two lines further on.
            ASSERT_LT(field.type, 10);
            EXPECT_GE(field.offset, end) << field.name;
            end = field.offset + uint64_t(field.count) * kTypeSize[field.type];
            EXPECT_LE(end, s.size) << field.name;
            // The insert reports false for a name already in the set, which catches a duplicate
            // field name within a record.
            EXPECT_TRUE(names.insert(field.name).second) << field.name;
        }
    }
}

TEST(VHDTSchemaTest, StatisticsAreMarkedOnlyInUnitClassesAndTechTree)
{
    for (const VHDTStruct& s : kVHDTStructs) {
        int stats = 0;
        for (uint64_t f = 0; f < s.fieldCount; ++f) {
            // Adding up the flags counts the marked fields, as long as each flag is 0 or 1.
            stats += s.fields[f].stat;
        }
        const std::string name = s.name;
        EXPECT_EQ(stats, name == "VHUnitClassRecord" ? 131 : (name == "VHTechTreeRecord" ? 6 : 0))
            << name;
    }
}

TEST(VHDTSchemaTest, UnitClassBaseImageHoldsTheReservedWords)
{
    const VHDTStruct& s = *FindTable("dbobjects")->record;
    ASSERT_NE(s.baseImage, nullptr);
    // Byte offsets of 4-byte words that start out as all ones; every other byte of the base image
    // must be zero.
    const std::set<size_t> words = {616, 632, 640, 644, 648, 652, 656, 664, 696};
    for (size_t i = 0; i < s.size; ++i) {
        // Clearing the low two bits gives the start of the word that byte i belongs to: 618
        // becomes 616, which is in the set, while 620 stays 620, which is not.
        const bool inWord = words.count(i & ~size_t(3)) != 0;
        EXPECT_EQ(s.baseImage[i], inWord ? 0xFF : 0x00) << i;
    }
    for (const VHDTStruct& other : kVHDTStructs) {
        if (&other != &s) {
            // No other record has a base image, so a null pointer here is normal and readers have
            // to allow for it.
            EXPECT_EQ(other.baseImage, nullptr) << other.name;
        }
    }
}

TEST(VHDTSchemaTest, FindTableFoldsAsciiCaseOnly)
{
    const VHDTTable* objects = FindTable("dbobjects");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(FindTable("DBObjects"), objects);
    EXPECT_EQ(FindTable("dBoBjEcTs"), objects);
    // Only the full name matches: a shortened one, one with a trailing space, an empty one and a
    // null pointer all give null.
    EXPECT_EQ(FindTable("dbobject"), nullptr);
    EXPECT_EQ(FindTable("dbobjects "), nullptr);
    EXPECT_EQ(FindTable(""), nullptr);
    EXPECT_EQ(FindTable(nullptr), nullptr);
    EXPECT_STREQ(FindTable("dbButtons")->name, "dbbuttons");
    EXPECT_STREQ(FindTable("dbterrainType")->name, "dbterraintype");
}

TEST(VHDTSchemaTest, TextExtensionNamesTheFiveYamlTables)
{
    const std::set<std::string> yaml = {"dbcivilization", "dbevents", "dbgraphics", "dbobjects",
                                        "dbtechtree"};
    int csv = 0;
    for (const VHDTTable& table : kVHDTTables) {
        const char* extension = VHDataText::TextExtension(table.name);
        ASSERT_NE(extension, nullptr);
        if (yaml.count(table.name)) {
            EXPECT_STREQ(extension, ".yaml");
        } else {
            EXPECT_STREQ(extension, ".csv");
            ++csv;
        }
    }
    // 36 tables less the five YAML ones.
    EXPECT_EQ(csv, 31);
    EXPECT_STREQ(VHDataText::TextExtension("DBTECHTREE"), ".yaml");
    // A name that is not in the table list has no extension, so callers must expect null.
    EXPECT_EQ(VHDataText::TextExtension("dbrandommap"), nullptr);
    EXPECT_EQ(VHDataText::TextExtension("dbcivpowers"), nullptr);
}

TEST(VHDTSchemaTest, EventTablesShareOneRecord)
{
    // Compares pointers: both tables must use the very same record description, not two equal
    // copies.
    EXPECT_EQ(FindTable("dbuicontrolevents")->record, FindTable("dbuiformevents")->record);
}

TEST(VHDTSchemaTest, LeadsAndSubListsOfTheFramedTables)
{
    const VHDTTable* graphics = FindTable("dbgraphics");
    ASSERT_EQ(graphics->leadCount, 6u);
    EXPECT_STREQ(graphics->leads[3], "mTextureNames|mModelNames[14]");
    EXPECT_STREQ(FindTable("dbsounds")->leads[0], "mSampleName");
    EXPECT_STREQ(FindTable("dbterrain")->leads[0], "mTextureName");
    EXPECT_STREQ(FindTable("dbevents")->subKey, "effects");
    // The sub-list of dbevents is signed and that of dbtechtree is not; the checksum includes the
    // same flag.
    EXPECT_TRUE(FindTable("dbevents")->subSigned);
    EXPECT_STREQ(FindTable("dbtechtree")->subKey, "parents");
    EXPECT_FALSE(FindTable("dbtechtree")->subSigned);
}

TEST(VHDTSchemaTest, CodePage1252)
{
    EXPECT_EQ(kVHDTCodePage[0x41], 0x41);
    // From 0x80 to 0x9F Windows-1252 differs from Latin-1, so the entry is the Unicode code point,
    // here U+20AC, the euro sign.
    EXPECT_EQ(kVHDTCodePage[0x80], 0x20AC);
    // The five bytes that Windows-1252 leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, map to
    // themselves, so no input byte is without a result.
    EXPECT_EQ(kVHDTCodePage[0x81], 0x81);
    EXPECT_EQ(kVHDTCodePage[0x8D], 0x8D);
    EXPECT_EQ(kVHDTCodePage[0x8F], 0x8F);
    EXPECT_EQ(kVHDTCodePage[0x90], 0x90);
    EXPECT_EQ(kVHDTCodePage[0x9D], 0x9D);
    EXPECT_EQ(kVHDTCodePage[0x99], 0x2122);
    EXPECT_EQ(kVHDTCodePage[0x9F], 0x0178);
    // From 0xA0 upward the code page agrees with Latin-1, so byte and code point are equal.
    EXPECT_EQ(kVHDTCodePage[0xE9], 0xE9);
    EXPECT_EQ(kVHDTCodePage[0xFF], 0xFF);
}

// The generated structs agree with the schema, field by field.
template <typename Record>
void ExpectStructMatches(const char* table, const Record&)
{
    // The unnamed argument serves only to deduce Record. What is compared is the size, so a moved
    // field that leaves the size alone needs an offset check like those below.
    const VHDTStruct& s = *FindTable(table)->record;
    EXPECT_EQ(sizeof(Record), s.size) << table;
}

TEST(VHDTSchemaTest, RecordStructsHaveTheSchemaSizes)
{
    using namespace VHDTRecords;
    ExpectStructMatches("dbobjects", VHUnitClassRecord{});
    ExpectStructMatches("dbgraphics", VHGraphicObjectRecord{});
    ExpectStructMatches("dbcivilization", VHCivilizationCategoryEntry{});
    ExpectStructMatches("dbuicontrols", UIDbControl{});
    ExpectStructMatches("dbworld", VHWorldTableEntry{});
    ExpectStructMatches("dbtechtree", VHTechTreeRecord{});
    // Offsets late in a record also catch a wrong size or padding in the fields before them.
    EXPECT_EQ(offsetof(VHUnitClassRecord, mAttributes), 1148u);
    EXPECT_EQ(offsetof(VHGraphicObjectRecord, mHoldTime13), 180u);
    EXPECT_EQ(offsetof(VHCivilizationCategoryEntry, mLevels), 120u);
    // 37 entries of 8 bytes are 296; starting at 120 they end at 416, the size of the record.
    EXPECT_EQ(sizeof(VHCivilizationCategoryEntry::mLevels), 37u * 8u);
    EXPECT_EQ(offsetof(VHMusicRecord, mInEpoch), 181u);
}

// The committed schema and record structs are what the generator makes of the description today.
TEST(VHDTSchemaTest, GeneratedFilesAreUpToDate)
{
    const std::filesystem::path root = VH_SOURCE_DIR;
    const std::filesystem::path generator = root / "scripts" / "gen" / "gen_db_schema.py";
    // Running an empty Python program shows whether python3 can be started. Without it or the
    // generator the test is skipped, so a machine lacking them does not report a failure.
    if (!std::filesystem::exists(generator) ||
        std::system("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no generator or no python3 here";
    }
    // The quotes keep a path with spaces in one piece for the shell. Only standard output is
    // discarded; error messages still reach the test log.
    const std::string command = "python3 '" + generator.string() + "' --check > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/gen/gen_db_schema.py";
}

} // namespace
