/*
 * Checks that VHModTable turns the bytes of a db file into rows and back without loss, and that
 * edits to the rows keep the file's form. Images are built by hand or read from a generated data
 * root, loaded with the specification of their table, changed by field name or row, and saved
 * again to be compared byte for byte. A refused load or edit has to report its reason in the
 * refusal string and leave the rows as they were. The last test hands an edited image to the
 * game's own reader, so the result is not judged by VHModTable alone.
 */
#include "VHModTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FSMemoryFile.h"
#include "FSPath.h"
#include "UString.h"
#include "VHDTSchema.h"
#include "VHDbDataRoot.h"
#include "VHDbFindFile.h"
#include "VHSmallTables.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the value with its lowest byte first, whatever the byte order of the machine: 0x01020304
// becomes 04 03 02 01. Counts, text lengths and list values in the images below are written this
// way.
void PutU32(Bytes& bytes, const uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// The name has to be one that FindSpec knows, since the result is a reference to what it finds.
const VHDTTable& Spec(const char* const name)
{
    const VHDTTable* const spec = VHModTable::FindSpec(name);
    EXPECT_NE(spec, nullptr) << name;
    return *spec;
}

// Sizes come from the specification, so the hand-built images follow the record layouts without
// fixed numbers in the tests.
size_t RecordSize(const char* const name)
{
    return static_cast<size_t>(Spec(name).record->size);
}

// An image of `rows` zero records of a form-0 table.
Bytes CountedImage(const char* const name, const uint32_t rows)
{
    Bytes image;
    PutU32(image, rows);
    // resize keeps the four count bytes and fills the rest with zeros.
    image.resize(4 + rows * RecordSize(name));
    return image;
}

// A loaded table, failing the test when the image is refused.
VHModTable Loaded(const char* const name, const Bytes& image)
{
    // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void, and
    // this one returns the table.
    VHModTable table;
    std::string refusal;
    EXPECT_TRUE(table.Load(Spec(name), image, refusal)) << refusal;
    return table;
}

// Returns the image as a value, so that tests can compare whole images in one expression.
Bytes Saved(const VHModTable& table)
{
    Bytes bytes;
    table.Save(bytes);
    return bytes;
}

// Every table image of the generated data root: the game's own reader of table files finds each
// of the 36, and each opens as rows and saves back byte for byte.
TEST(VHModTableTest, EveryTableOfTheGeneratedRootSavesBackUnchanged)
{
    VHDbDataRoot::Folder root;
    // The generated files have to be written before the game's path searches the folder.
    for (const auto& [name, text] : VHDbDataRoot::TableTexts())
        root.Write(name, text);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.GameFolder()), true);
    size_t withRows = 0;
    // The null name ends the loop, and the check after it on index 36 pins the number of tables,
    // so a table cannot drop out unnoticed.
    for (size_t index = 0; VHModTable::GetTableName(index) != nullptr; ++index) {
        const std::string name = VHModTable::GetTableName(index);
        Bytes image;
        ASSERT_TRUE(VHDbReadBaseFile(path, UString(("db\\" + name + ".dat").c_str()), image))
            << name;
        VHModTable table;
        std::string refusal;
        ASSERT_TRUE(table.Load(Spec(name.c_str()), image, refusal)) << refusal;
        EXPECT_EQ(Saved(table), image) << name;
        // Neither loading nor saving counts as a change.
        EXPECT_FALSE(table.mChanged) << name;
        withRows += table.mRows.empty() ? 0 : 1;
        // Serials start at 1 and follow the row order on loading.
        for (size_t row = 0; row < table.mRows.size(); ++row)
            EXPECT_EQ(table.mRows[row].mSerial, row + 1) << name;
    }
    EXPECT_EQ(VHModTable::GetTableName(36), nullptr);
    // Saving back an empty table proves little, so more than 30 of the tables must hold rows.
    EXPECT_GT(withRows, 30u);
    // The path is given up through its reference count and not deleted directly.
    path->Dereference();
}

// One image and what loading it must give; a refused image is expected to leave zero rows.
struct LoadCase
{
    const char* mTable;
    Bytes mImage;
    bool mLoads;
    size_t mRows;
};

TEST(VHModTableTest, AnImageThatIsNotItsTablesFormIsRefusedWithItsSizes)
{
    const size_t effects = RecordSize("dbeffects");
    const size_t events = RecordSize("dbevents");
    const size_t tech = RecordSize("dbtechtree");
    // One zero record whose list claims two values, followed by a single one, 7.
    Bytes listTooLong(events, 0);
    PutU32(listTooLong, 2);
    PutU32(listTooLong, 7);
    // A group count of N heads N + 1 rows, so in 32 bits the row count of 0xFFFFFFFF would wrap
    // round to 0. The image holds one row with an empty list after it.
    Bytes hugeGroup;
    PutU32(hugeGroup, 0xFFFFFFFF);
    hugeGroup.resize(4 + tech + 4, 0);
    // One row whose first text claims 0x7FFFFFFF bytes, with none following.
    Bytes leadPastEnd;
    PutU32(leadPastEnd, 1);
    PutU32(leadPastEnd, 0x7FFFFFFF);
    // A row count of 0xFFFFFFFF with no row behind it, so the count has to be checked against the
    // size of the image.
    Bytes manyRows;
    PutU32(manyRows, 0xFFFFFFFF);
    // The valid counterpart of hugeGroup: a count of 2, then a head and two rows, each a zero
    // record with an empty list.
    Bytes threeRows;
    PutU32(threeRows, 2);
    for (int k = 0; k < 3; ++k) {
        threeRows.resize(threeRows.size() + tech, 0);
        PutU32(threeRows, 0);
    }
    // The forms differ in what they accept. dbaiunittargeting starts with a four-byte count and
    // refuses three bytes as well as a fifth one after a count of zero. dbeffects has no count, so
    // the size must be a whole multiple of the record: two records load, one byte more does not.
    const LoadCase cases[] = {
        {"dbaiunittargeting", {0, 0, 0, 0}, true, 0},
        {"dbaiunittargeting", {0, 0, 0}, false, 0},
        {"dbaiunittargeting", {0, 0, 0, 0, 9}, false, 0},
        {"dbaiunittargeting", manyRows, false, 0},
        {"dbaiunittargeting", CountedImage("dbaiunittargeting", 2), true, 2},
        {"dbeffects", {}, true, 0},
        {"dbeffects", Bytes(effects * 2), true, 2},
        {"dbeffects", Bytes(effects * 2 + 1), false, 0},
        {"dbevents", {}, true, 0},
        {"dbevents", listTooLong, false, 0},
        {"dbtechtree", {}, true, 0},
        {"dbtechtree", hugeGroup, false, 0},
        {"dbtechtree", threeRows, true, 3},
        {"dbsounds", leadPastEnd, false, 0},
    };
    for (const LoadCase& c : cases) {
        VHModTable table;
        std::string refusal;
        // The result, the number of rows and then either the saved bytes or the message are
        // checked, so a refusal that left some rows behind would fail too.
        EXPECT_EQ(table.Load(Spec(c.mTable), c.mImage, refusal), c.mLoads) << c.mTable;
        EXPECT_EQ(table.mRows.size(), c.mRows) << c.mTable;
        if (c.mLoads) {
            EXPECT_EQ(Saved(table), c.mImage) << c.mTable;
            continue;
        }
        // The sizes in the message are those of the image and of one record, which shows at once
        // whether a file belongs to another table.
        EXPECT_EQ(refusal, std::string(c.mTable) + ": the db file is not this table's form (" +
                               std::to_string(c.mImage.size()) + " bytes, records of " +
                               std::to_string(RecordSize(c.mTable)) + ")");
    }
}

TEST(VHModTableTest, AGroupCountOfTwoHeadsAGroupOfThreeRows)
{
    const size_t tech = RecordSize("dbtechtree");
    Bytes image;
    PutU32(image, 2);
    for (uint32_t k = 0; k < 3; ++k) {
        // resize fills just the added bytes, so the records hold 0, 1 and 2 throughout and a
        // mix-up of rows would show in the saved image.
        image.resize(image.size() + tech, static_cast<uint8_t>(k));
        PutU32(image, 1);
        PutU32(image, 40 + k);
    }
    VHModTable table = Loaded("dbtechtree", image);
    ASSERT_EQ(table.mRows.size(), 3u);
    EXPECT_TRUE(table.mRows[0].mGroupHead);
    EXPECT_FALSE(table.mRows[1].mGroupHead);
    // The count leaves out the head: 2 means the head and two more rows, all in one group.
    EXPECT_EQ(table.CountGroups(), 1u);
    EXPECT_EQ(table.mRows[2].mList, (std::vector<uint32_t>{42}));
    EXPECT_EQ(Saved(table), image);
}

// A table of every type code, for the reading and writing of values.
const VHDTField kTestFields[] = {
    {"mS8", 0, 1, kVHDTS8, 0},      {"mU8", 1, 1, kVHDTU8, 0},    {"mFlag", 2, 1, kVHDTFlag, 0},
    {"mS16", 4, 1, kVHDTS16, 0},    {"mU16", 6, 1, kVHDTU16, 0},  {"mS32", 8, 1, kVHDTS32, 0},
    {"mU32", 12, 1, kVHDTU32, 0},   {"mF32", 16, 2, kVHDTF32, 1}, {"mPair", 24, 2, kVHDTF32Pair, 0},
    {"label", 40, 8, kVHDTText, 0},
};
// The fields cover 48 bytes: the two floats lie at 16 to 23, the two pairs at 24 to 39 and the
// text at 40 to 47. Byte 3 belongs to no field.
const VHDTStruct kTestRecord = {"Test", 48, kTestFields, 10, nullptr};
// The bare form has no count in front, so 48 bytes are one row and 144 are three.
const VHDTTable kTestTable = {"dbtest", kVHDTBare, 0, &kTestRecord, nullptr, 0, nullptr,
                              false,    nullptr,   0, nullptr};

// One call of Set with its expected outcome: either the refusal, or the bytes and the place in the
// record where they must lie.
struct ValueCase
{
    const char* mField;
    long mIndex;
    VHModValue mValue;
    const char* mRefusal; // null: taken
    size_t mOffset;       // where the value's bytes lie when taken
    Bytes mBytes;
};

// Each case starts from a fresh table, tries one Set and checks the bytes, the changed mark and,
// when the value is taken, what Get returns for it.
TEST(VHModTableTest, EachTypeCodeTakesItsRangeAndRefusesWhatIsOutside)
{
    const auto number = [](const double value) { return VHModValue::Number(value); };
    // Indexes count from 0 in the calls but from 1 in the messages: index 2 of mF32 is refused as
    // "there is no 3", and -1 as "no 0". An index steps through single floats, so mPair index 3
    // lies at 24 + 3 * 4 = 36. Seven characters are the most for the eight-byte label, as its zero
    // byte needs a place. Messages use the script name, "s8" for mS8.
    const ValueCase cases[] = {
        {"mS8", 0, number(127), nullptr, 0, {0x7F}},
        {"mS8", 0, number(-128), nullptr, 0, {0x80}},
        {"mS8", 0, number(128), "s8 takes a whole number from -128 to 127, not 128", 0, {}},
        {"mU8", 0, number(255), nullptr, 1, {0xFF}},
        {"mU8", 0, number(-1), "u8 takes a whole number from 0 to 255, not -1", 0, {}},
        {"mFlag", 0, number(1), nullptr, 2, {1}},
        {"mFlag", 0, number(2), "flag takes a whole number from 0 to 1, not 2", 0, {}},
        {"mS16", 0, number(-32768), nullptr, 4, {0x00, 0x80}},
        {"mS16",
         0,
         number(32768),
         "s16 takes a whole number from -32768 to 32767, not 32768",
         0,
         {}},
        {"mU16", 0, number(65535), nullptr, 6, {0xFF, 0xFF}},
        {"mU16", 0, number(65536), "u16 takes a whole number from 0 to 65535, not 65536", 0, {}},
        {"mS32", 0, number(-2147483648.0), nullptr, 8, {0, 0, 0, 0x80}},
        {"mS32",
         0,
         number(1.5),
         "s32 takes a whole number from -2147483648 to 2147483647, not 1.5",
         0,
         {}},
        {"mS32",
         0,
         number(NAN),
         "s32 takes a whole number from -2147483648 to 2147483647, not nan",
         0,
         {}},
        {"mU32", 0, number(4294967295.0), nullptr, 12, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"mU32",
         0,
         number(4294967296.0),
         "u32 takes a whole number from 0 to 4294967295, not 4294967296",
         0,
         {}},
        {"mF32", 1, number(0.5), nullptr, 20, {0, 0, 0, 0x3F}},
        {"mF32", 2, number(1), "f32 has 2 value(s), there is no 3.", 0, {}},
        {"mF32", -1, number(1), "f32 has 2 value(s), there is no 0.", 0, {}},
        {"mPair", 3, number(-2), nullptr, 36, {0, 0, 0, 0xC0}},
        {"mPair", 4, number(1), "pair has 4 value(s), there is no 5.", 0, {}},
        {"label",
         0,
         VHModValue::Text("seven77"),
         nullptr,
         40,
         {'s', 'e', 'v', 'e', 'n', '7', '7', 0}},
        {"LABEL", 0, VHModValue::Text("eight888"), "label holds at most 7 characters", 0, {}},
        {"label", 0, number(1), "label takes a text", 0, {}},
        {"mS8", 0, VHModValue::Text("1"), "s8 takes a number", 0, {}},
        {"mNone", 0, number(1), "no field mNone", 0, {}},
    };
    for (const ValueCase& c : cases) {
        VHModTable table;
        std::string refusal;
        // The record starts as 0xAA bytes, so a byte that Set should have written but did not,
        // such as the zero that ends a text, would show.
        ASSERT_TRUE(table.Load(kTestTable, Bytes(48, 0xAA), refusal));
        const Bytes before = table.mRows[0].mBytes;
        const bool taken = table.Set(0, c.mField, c.mIndex, c.mValue, refusal);
        EXPECT_EQ(taken, c.mRefusal == nullptr) << c.mField << " " << refusal;
        EXPECT_EQ(table.mChanged, taken) << c.mField;
        if (!taken) {
            EXPECT_EQ(refusal, c.mRefusal);
            // A refused value changes no byte of the row and leaves the table unmarked.
            EXPECT_EQ(table.mRows[0].mBytes, before) << c.mField;
            continue;
        }
        const Bytes& after = table.mRows[0].mBytes;
        EXPECT_EQ(Bytes(after.begin() + static_cast<long>(c.mOffset),
                        after.begin() + static_cast<long>(c.mOffset + c.mBytes.size())),
                  c.mBytes)
            << c.mField;
        VHModValue back;
        ASSERT_TRUE(table.Get(0, c.mField, c.mIndex, back, refusal)) << refusal;
        // Kind, number and text are all compared, so a number cannot come back as a text.
        EXPECT_EQ(back.mKind, c.mValue.mKind) << c.mField;
        EXPECT_EQ(back.mNumber, c.mValue.mNumber) << c.mField;
        EXPECT_EQ(back.mText, c.mValue.mText) << c.mField;
    }
}

TEST(VHModTableTest, GetReadsEachTypeAsItsSignAndRefusesAValuePastTheField)
{
    VHModTable table;
    std::string refusal;
    // With all bits set, signed fields must read as -1 and unsigned ones as their maximum. mFlag
    // reads as 255 although Set takes 0 and 1 there: reading does not apply the range of writing.
    // The float fields are left out, since these bits are a NaN, which equals nothing.
    ASSERT_TRUE(table.Load(kTestTable, Bytes(48, 0xFF), refusal));
    const struct
    {
        const char* mField;
        double mNumber;
    } expected[] = {{"mS8", -1},     {"mU8", 255}, {"mFlag", 255},        {"mS16", -1},
                    {"mU16", 65535}, {"mS32", -1}, {"mU32", 4294967295.0}};
    for (const auto& e : expected) {
        VHModValue value;
        ASSERT_TRUE(table.Get(0, e.mField, 0, value, refusal)) << e.mField;
        EXPECT_EQ(value.mNumber, e.mNumber) << e.mField;
    }
    VHModValue value;
    EXPECT_FALSE(table.Get(0, "mS8", 1, value, refusal));
    EXPECT_EQ(refusal, "s8 has 1 value(s), there is no 2.");
    EXPECT_FALSE(table.Get(0, "nothing", 0, value, refusal));
    EXPECT_EQ(refusal, "no field nothing");
    // A text without its zero byte ends at the field's end.
    ASSERT_TRUE(table.Get(0, "label", 0, value, refusal));
    EXPECT_EQ(value.mText, std::string(8, '\xFF'));
    // Two pairs count as four values, while a text counts as one whatever its length. An unknown
    // field gives -1, which no real count can be.
    EXPECT_EQ(table.GetFieldCount(0, "mPair"), 4);
    EXPECT_EQ(table.GetFieldCount(0, "label"), 1);
    EXPECT_EQ(table.GetFieldCount(0, "nothing"), -1);
}

TEST(VHModTableTest, FieldNamesMapToScriptNames)
{
    // The leading m goes only before a capital or a digit, so "mx" stays. A run of capitals holds
    // together up to the one that starts the next word: mAIScriptName gives ai_script_name. Digits
    // get no underscore before them, but a capital after a digit does: m2D gives 2_d.
    const std::pair<const char*, const char*> names[] = {
        {"mHitPoints", "hit_points"},
        {"mAIScriptName", "ai_script_name"},
        {"mSound1Frame0", "sound1_frame0"},
        {"mNameID", "name_id"},
        {"rowName", "row_name"},
        {"label", "label"},
        {"__mHP", "hp"},
        {"m", "m"},
        {"mx", "mx"},
        {"m2D", "2_d"},
    };
    for (const auto& [name, made] : names)
        EXPECT_EQ(VHModTable::MakeFieldName(name), made) << name;
    // The ending NameID counts in any case, but the name must start with m: NameID alone is not
    // taken.
    EXPECT_TRUE(VHModTable::HoldsStringID("mStringTable"));
    EXPECT_TRUE(VHModTable::HoldsStringID("mNameID"));
    EXPECT_TRUE(VHModTable::HoldsStringID("mTitleNAMEID"));
    EXPECT_FALSE(VHModTable::HoldsStringID("NameID"));
    EXPECT_FALSE(VHModTable::HoldsStringID("mstring"));
}

TEST(VHModTableTest, LeadTextsFollowTheirSpecificationsNamesAndAliases)
{
    const size_t record = RecordSize("dbgraphics");
    Bytes image;
    // The row count comes first, then the 33 texts, each with its length before it, and the fixed
    // record after them. Each text names its own position, so a value read back shows which one it
    // came from.
    PutU32(image, 1);
    for (int k = 0; k < 33; ++k) {
        const std::string text = "t" + std::to_string(k);
        PutU32(image, static_cast<uint32_t>(text.size()));
        image.insert(image.end(), text.begin(), text.end());
    }
    image.resize(image.size() + record, 0);
    VHModTable table = Loaded("dbgraphics", image);
    EXPECT_EQ(table.GetLeadCount(), 33u);
    std::vector<std::string> names;
    table.GetFieldNames(names);
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"rowName", "mFileName", "mTextureName", "mTextureNames",
                                        "mModelNames", "mShadowModelName", "mShadowTextureName"}));
    // Texture and model names take turns in the image: texture i lies at 3 + 2 * i and model i at
    // 4 + 2 * i. Texture 2 is therefore t7, model 1 is t6 and model 13 is lead 30. The two shadow
    // names follow as 31 and 32.
    EXPECT_EQ(table.GetFieldCount(0, "mModelNames"), 14);
    // The layout's own name is found in any case, but the script name only as it is spelled.
    EXPECT_EQ(table.FindLayoutName("model_names"), "mModelNames");
    EXPECT_EQ(table.FindLayoutName("MMODELNAMES"), "mModelNames");
    EXPECT_EQ(table.FindLayoutName("MODEL_NAMES"), "");
    VHModValue value;
    std::string refusal;
    ASSERT_TRUE(table.Get(0, "mTextureNames", 2, value, refusal));
    EXPECT_EQ(value.mText, "t7");
    ASSERT_TRUE(table.Get(0, "mModelNames", 1, value, refusal));
    EXPECT_EQ(value.mText, "t6");
    ASSERT_TRUE(table.Get(0, "mShadowTextureName", 0, value, refusal));
    EXPECT_EQ(value.mText, "t32");
    // Lead texts carry their length in the image and have no fixed width, so 300 characters fit,
    // unlike in a text field of the record.
    ASSERT_TRUE(table.Set(0, "mModelNames", 13, VHModValue::Text(std::string(300, 'x')), refusal));
    EXPECT_EQ(table.mRows[0].mLeads[30], std::string(300, 'x'));
    EXPECT_FALSE(table.Set(0, "rowName", 0, VHModValue::Number(1), refusal));
    EXPECT_EQ(refusal, "row_name takes a text");
    // The changed table reads back as it was changed.
    VHModTable back = Loaded("dbgraphics", Saved(table));
    EXPECT_EQ(back.mRows[0].mLeads, table.mRows[0].mLeads);
}

TEST(VHModTableTest, RowsAreFoundByNameOrByNumber)
{
    VHModTable table;
    std::string refusal;
    ASSERT_TRUE(table.Load(kTestTable, Bytes(48 * 3, 0), refusal));
    // The other rows keep an empty label, so that row 2 has to be named by its number.
    ASSERT_TRUE(table.Set(0, "label", 0, VHModValue::Text("Knight"), refusal));
    ASSERT_TRUE(table.Set(1, "label", 0, VHModValue::Text("#0"), refusal));
    EXPECT_EQ(table.GetRowName(0), "Knight");
    EXPECT_EQ(table.GetRowName(2), "#2");
    // After "#" only digits count: a sign, a letter or nothing at all finds no row, while the
    // leading zero of "#02" does no harm. "#3" is one past the last of the three rows.
    const std::pair<const char*, long> rows[] = {
        {"knight", 0}, {"KNIGHT", 0}, {"#2", 2},   {"#02", 2},  {"#3", -1},     {"#", -1},
        {"#a", -1},    {"#-1", -1},   {"#+1", -1}, {"#1x", -1}, {"nobody", -1},
    };
    for (const auto& [name, row] : rows)
        EXPECT_EQ(table.FindRow(name), row) << name;
    // A serial leads back to the row's present index, or to -1 when no row has it.
    EXPECT_EQ(table.FindRowBySerial(table.mRows[1].mSerial), 1);
    EXPECT_EQ(table.FindRowBySerial(99), -1);
}

// A dbevents image of one row whose signed list holds the values.
Bytes EventImage(const std::vector<int32_t>& list)
{
    // The record comes first, then the list's count and its values. The cast keeps the bits of
    // negative values: -3 is stored as 0xFFFFFFFD.
    Bytes image(RecordSize("dbevents"), 0);
    PutU32(image, static_cast<uint32_t>(list.size()));
    for (const int32_t value : list)
        PutU32(image, static_cast<uint32_t>(value));
    return image;
}

TEST(VHModTableTest, ListsGrowShrinkAndAreSetAllOrNothing)
{
    VHModTable table = Loaded("dbevents", EventImage({5, -3, 5}));
    std::string refusal;
    VHModValue value;
    ASSERT_TRUE(table.Get(0, "Effects", 1, value, refusal));
    EXPECT_EQ(value.mNumber, -3);
    // Removing takes out the first match alone: 5, -3, 5 becomes -3, 5.
    EXPECT_TRUE(table.ListRemove(0, "effects", 5, refusal));
    EXPECT_EQ(table.mRows[0].mList, (std::vector<uint32_t>{0xFFFFFFFD, 5}));
    EXPECT_FALSE(table.ListRemove(0, "effects", 9, refusal));
    EXPECT_EQ(refusal, "effects does not hold that value");
    // 1e300 fits no 32-bit integer, so it must be refused as a number and not converted first.
    EXPECT_FALSE(table.ListRemove(0, "effects", 1e300, refusal));
    // 2147483648 is one above the largest signed value; the list is signed although the row stores
    // its values as unsigned words.
    EXPECT_FALSE(table.ListAppend(0, "effects", 2147483648.0, refusal));
    EXPECT_EQ(refusal, "effects takes a whole number from -2147483648 to 2147483647, not "
                       "2147483648");
    EXPECT_EQ(table.mRows[0].mList.size(), 2u);
    EXPECT_TRUE(table.ListAppend(0, "effects", -7, refusal));
    EXPECT_FALSE(table.ListAppend(0, "mID", 1, refusal));
    EXPECT_EQ(refusal, "id is not a list that grows");
    const std::vector<uint32_t> before = table.mRows[0].mList;
    // The first two values are valid, but the third is out of range, and the old list must stay
    // whole.
    EXPECT_FALSE(table.SetList(0, "effects", {1, 2, 1e10}, refusal));
    EXPECT_EQ(table.mRows[0].mList, before);
    EXPECT_TRUE(table.SetList(0, "effects", {1, -2}, refusal));
    EXPECT_EQ(table.mRows[0].mList, (std::vector<uint32_t>{1, 0xFFFFFFFE}));
    // Equal to an image built afresh, so the count before the list has followed its new length.
    EXPECT_EQ(Saved(table), EventImage({1, -2}));
    EXPECT_EQ(table.GetFieldCount(0, "effects"), 2);
}

TEST(VHModTableTest, RemovingARowBlanksItWhereTheTableHasABlankRow)
{
    VHModTable objects = Loaded("dbobjects", CountedImage("dbobjects", 3));
    std::string refusal;
    // The row gets a value in its record and an own number beside it, to show that removal clears
    // both.
    ASSERT_TRUE(objects.Set(1, "mHitPoints", 0, VHModValue::Number(77), refusal));
    objects.Set(1, "goal_queues", 0, VHModValue::Number(3), refusal);
    const uint64_t serial = objects.mRows[1].mSerial;
    objects.RemoveRow(1);
    // In dbobjects the row stays as a blank one made from the specification's gap image, so the
    // rows after it keep their numbers.
    ASSERT_EQ(objects.mRows.size(), 3u);
    const VHDTTable& spec = Spec("dbobjects");
    EXPECT_EQ(objects.mRows[1].mBytes, Bytes(spec.gapImage, spec.gapImage + spec.record->size));
    // The blank row gets a new serial, so the old one no longer leads to this place.
    EXPECT_NE(objects.mRows[1].mSerial, serial);
    EXPECT_FALSE(objects.HasOwnNumber(1, "goal_queues"));
    // This table has no blank row: the row is taken out, and 3 rows become 2.
    VHModTable targets = Loaded("dbaiunittargeting", CountedImage("dbaiunittargeting", 3));
    targets.RemoveRow(0);
    EXPECT_EQ(targets.mRows.size(), 2u);
    EXPECT_TRUE(targets.mChanged);
}

// A dbtechtree image of groups, each a head with its first node id and rows with their ids.
Bytes TechImage(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& groups)
{
    const VHDTTable& spec = Spec("dbtechtree");
    const size_t size = static_cast<size_t>(spec.record->size);
    VHModTable table;
    // The fields are looked up by name in the specification, so that the ids land at the offsets
    // the layout gives.
    const VHDTField* first = nullptr;
    const VHDTField* id = nullptr;
    for (uint64_t k = 0; k < spec.record->fieldCount; ++k) {
        if (std::strcmp(spec.record->fields[k].name, "mFirstNodeID") == 0)
            first = &spec.record->fields[k];
        if (std::strcmp(spec.record->fields[k].name, "mID") == 0)
            id = &spec.record->fields[k];
    }
    EXPECT_NE(first, nullptr);
    EXPECT_NE(id, nullptr);
    Bytes image;
    // Appends a zero record with one field set, then a zero for the length of its empty list.
    const auto row = [&](const VHDTField* field, const int32_t value) {
        Bytes record(size, 0);
        std::memcpy(record.data() + field->offset, &value, 4);
        image.insert(image.end(), record.begin(), record.end());
        PutU32(image, 0);
    };
    for (const auto& [head, ids] : groups) {
        // The count covers the ids without the head: {10, {10, 11}} writes 2 and then three rows.
        PutU32(image, static_cast<uint32_t>(ids.size()));
        row(first, head);
        for (const int32_t value : ids)
            row(id, value);
    }
    return image;
}

TEST(VHModTableTest, TechnologyGroupsTakeRowsAndGiveFreeIds)
{
    // Rows 0 to 2 are the first group and rows 3 to 5 the second, with heads at 0 and 3.
    VHModTable tree = Loaded("dbtechtree", TechImage({{10, {10, 11}}, {20, {12, 20}}}));
    ASSERT_EQ(tree.mRows.size(), 6u);
    EXPECT_EQ(tree.CountGroups(), 2u);
    EXPECT_EQ(tree.FindGroupHead(2), 0u);
    EXPECT_EQ(tree.FindGroupHead(4), 3u);
    // 12 is used in the other group: the first free id after the group's own is 13.
    EXPECT_EQ(tree.FindFreeTechnologyID(0), 13);
    // The second group's highest id is 20, and 21 is free in both groups.
    EXPECT_EQ(tree.FindFreeTechnologyID(3), 21);
    // A row added after a template joins the end of its group.
    const size_t added = tree.AddRow(1, -1);
    // Row 1 is the template and its group ends at row 2, so the new row becomes 3 and pushes the
    // second head to 4.
    EXPECT_EQ(added, 3u);
    EXPECT_FALSE(tree.mRows[added].mGroupHead);
    EXPECT_TRUE(tree.mRows[4].mGroupHead);
    // The six loaded rows hold serials 1 to 6, so the next one is 7.
    EXPECT_EQ(tree.mRows[added].mSerial, 7u);
    // The target is given by a row of its group, here the head at 4. Taking row 3 out moves the
    // second group to 3 to 5, so the row lands at its end, 6.
    const size_t moved = tree.MoveToGroup(added, 4);
    EXPECT_EQ(moved, 6u);
    const size_t group = tree.AddGroup(0);
    EXPECT_TRUE(tree.mRows[group].mGroupHead);
    EXPECT_EQ(tree.CountGroups(), 3u);
    // The changed tree is read again as the same groups.
    VHModTable back = Loaded("dbtechtree", Saved(tree));
    ASSERT_EQ(back.mRows.size(), tree.mRows.size());
    for (size_t k = 0; k < back.mRows.size(); ++k) {
        // Heads are not stored in the image as marks but follow from the counts, so equal heads
        // show that the counts were rewritten for each move.
        EXPECT_EQ(back.mRows[k].mGroupHead, tree.mRows[k].mGroupHead) << k;
        EXPECT_EQ(back.mRows[k].mBytes, tree.mRows[k].mBytes) << k;
    }
    // Taking back the head that AddGroup made removes its group again.
    tree.TakeBackRow(group);
    EXPECT_EQ(tree.CountGroups(), 2u);
}

TEST(VHModTableTest, OwnNumbersListsAndMarksLiveBesideTheImage)
{
    VHModTable objects = Loaded("dbobjects", CountedImage("dbobjects", 2));
    const Bytes image = Saved(objects);
    std::string refusal;
    EXPECT_TRUE(objects.IsOwnNumber("goal_queues"));
    // Own numbers are matched by exact spelling, unlike the fields of the record.
    EXPECT_FALSE(objects.IsOwnNumber("Goal_Queues"));
    EXPECT_FALSE(objects.IsOwnNumber("run_on_load"));
    EXPECT_EQ(objects.FindLayoutName("work_radius"), "work_radius");
    EXPECT_FALSE(objects.Set(0, "goal_queues", 0, VHModValue::Text("x"), refusal));
    EXPECT_EQ(refusal, "goal_queues takes a number");
    EXPECT_TRUE(objects.Set(0, "goal_queues", 0, VHModValue::Number(4), refusal));
    EXPECT_TRUE(objects.Set(0, "work_radius", 0, VHModValue::Number(9), refusal));
    EXPECT_FALSE(objects.mChanged) << "an own number does not change the image";
    EXPECT_EQ(objects.GetOwnNumber(0, "goal_queues"), 4);
    // A number never set reads as 0; HasOwnNumber tells that apart from one that is there.
    EXPECT_EQ(objects.GetOwnNumber(1, "goal_queues"), 0);
    // Statistics: the marked record fields and own numbers are copied, the others are not.
    EXPECT_GT(objects.CopyStats(1, 0), 0);
    EXPECT_EQ(objects.GetOwnNumber(1, "goal_queues"), 4);
    EXPECT_FALSE(objects.HasOwnNumber(1, "work_radius"));
    objects.SetOwnList(1, {-1, 5});
    objects.SetOwnMark(0, true);
    EXPECT_TRUE(objects.mHasOwnLists);
    EXPECT_TRUE(objects.mHasOwnMarks);
    // The image equals the one saved at the start, although numbers, a list and a mark have been
    // set since.
    EXPECT_EQ(Saved(objects), image) << "own data is not written into the image";
    // A copy of row 0 put at index 0 pushes the original to 1. The own numbers and the mark come
    // along with it.
    const size_t copy = objects.AddRow(0, 0);
    EXPECT_EQ(copy, 0u);
    EXPECT_EQ(objects.GetOwnNumber(0, "goal_queues"), 4);
    EXPECT_TRUE(objects.mRows[0].mOwnMarkSet);
    EXPECT_STREQ(VHModGetOwnNumberName(kVHModOwnComputerFirstGoal), "computer_first_goal");
    // The count constant is one past the last name, and the null there can end a loop over the
    // names.
    EXPECT_EQ(VHModGetOwnNumberName(kVHModOwnNumberCount), nullptr);
}

// Rows changed, added and removed leave an image that the game's own reader of the table loads.
TEST(VHModTableTest, AnEditedTableLoadsInTheGamesReader)
{
    VHDbDataRoot::Folder root;
    for (const auto& [name, text] : VHDbDataRoot::TableTexts())
        root.Write(name, text);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.GameFolder()), true);
    Bytes image;
    ASSERT_TRUE(VHDbReadBaseFile(path, UString("db\\dbstartingresources.dat"), image));
    // The bytes are in image by now, so the path is no longer needed.
    path->Dereference();
    VHModTable table = Loaded("dbstartingresources", image);
    ASSERT_GE(table.mRows.size(), 2u);
    std::string refusal;
    ASSERT_TRUE(table.Set(0, "mFood", 0, VHModValue::Number(1234), refusal)) << refusal;
    // Row 1 is the template, and -1 puts the new row at the end, where the last check looks for
    // it.
    const size_t added = table.AddRow(1, -1);
    ASSERT_TRUE(table.Set(added, "mGold", 0, VHModValue::Number(999), refusal)) << refusal;
    ASSERT_TRUE(table.Set(added, "mIndex", 0, VHModValue::Number(50), refusal)) << refusal;
    // Removing row 1 shifts the indexes behind it, so it comes after the last use of added. The
    // first and last rows stay first and last.
    table.RemoveRow(1);
    const Bytes edited = Saved(table);
    // FSMemoryFile is given a writable block, so the edited bytes are copied into one of their
    // own.
    unsigned char* const block = new unsigned char[edited.size()];
    std::memcpy(block, edited.data(), edited.size());
    FSMemoryFile file(block, static_cast<unsigned long>(edited.size()), 1000, true);
    ASSERT_EQ(VHStartingResources::Load(&file), keseOK);
    const std::vector<VHStartingResources*>& loaded = VHStartingResources::sTable;
    // The reader must find as many rows as the table holds, which shows that the saved form
    // matches after both the addition and the removal.
    ASSERT_EQ(loaded.size(), table.mRows.size());
    EXPECT_EQ(loaded.front()->mFood, 1234);
    EXPECT_EQ(loaded.back()->mGold, 999);
    // The loaded rows live in a static table that would outlast the test; the references above
    // must not be used after this.
    VHStartingResources::Unload();
}

} // namespace
