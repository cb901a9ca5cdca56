// The interface tables: the synthetic root's tables read back row for row from their text forms
// (compiled by the database's lookup, installed as the table finder) and from their binary
// images (the toolkit's own lookup), and damaged images refused with a message naming the file.
#include "UIDbTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHDbFindFile.h"
#include "VHDbTestPacker.h"
#include "VHInterfaceRoot.h"

namespace {

// The caller owns the returned path and gives it up with Dereference() when its load is over, as
// both loaders and the missing table test below do.
FSPath* DataPath(const VHDbDataRoot::DataRoot& root)
{
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), false);
    return path;
}

// A memory file over the bytes.
FSMemoryFile* MemoryFile(const std::string& bytes)
{
    // An empty image still gets a block of one byte, while the file is told the true size of 0, so
    // the reader meets an empty file and not a missing block.
    unsigned char* const block = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    std::memcpy(block, bytes.data(), bytes.size());
    return new FSMemoryFile(block, static_cast<unsigned long>(bytes.size()), 1000, true);
}

// Walks both tables by index and compares them slot by slot: first that both slots are empty or
// both filled, then the records byte for byte. A failed ASSERT leaves only this helper, so the
// caller still goes on to its next table.
template <typename Rows>
void ExpectSameRows(const Rows& text, const Rows& binary, const char* table)
{
    // The loop takes its bound from the text table alone, so the counts have to agree before it
    // indexes both.
    ASSERT_EQ(text.GetRowCount(), binary.GetRowCount()) << table;
    for (long i = 0; i < static_cast<long>(text.GetRowCount()); ++i) {
        SCOPED_TRACE(std::string(table) + " row " + std::to_string(i));
        ASSERT_EQ(text.GetRow(i) == nullptr, binary.GetRow(i) == nullptr);
        if (text.GetRow(i) != nullptr) {
            // The size is that of the record, not of the pointer. The comparison covers padding
            // and the bytes behind a string's closing zero too, so both readers must fill those
            // alike.
            EXPECT_EQ(std::memcmp(text.GetRow(i), binary.GetRow(i), sizeof *text.GetRow(i)), 0);
        }
    }
}

class UIDbTablesTest : public testing::Test
{
protected:
    // The finder is shared by the whole program and outlives the fixture; without this reset a
    // later test would still read through the database's lookup.
    ~UIDbTablesTest() override { UISetTableFinder(nullptr); }

    // The tables of a root holding the text forms, read through the database's lookup.
    ESResult LoadTextForms(UIDbTables& tables)
    {
        VHInterfaceRoot::WriteInterfaceTables(mTextRoot);
        // The finder has to be in place before Load(), which looks the files up.
        UISetTableFinder(&VHDbFindFile);
        FSPath* const path = DataPath(mTextRoot);
        const ESResult result = tables.Load(path);
        path->Dereference();
        return result;
    }
    // The tables of a root holding the binary images, read through the toolkit's own lookup.
    ESResult LoadImages(UIDbTables& tables)
    {
        VHInterfaceRoot::WriteInterfaceImages(mBinaryRoot);
        // Needed even though no finder is set at the start: the row for row test loads the text
        // forms first, and their finder would otherwise serve this load as well.
        UISetTableFinder(nullptr);
        FSPath* const path = DataPath(mBinaryRoot);
        const ESResult result = tables.Load(path);
        path->Dereference();
        return result;
    }

    // Two separate roots keep the text forms and the images apart, so neither load can pick up the
    // other's files.
    VHDbDataRoot::DataRoot mTextRoot;
    VHDbDataRoot::DataRoot mBinaryRoot;
};

TEST_F(UIDbTablesTest, TextFormsAndBinaryImagesReadBackRowForRow)
{
    UIDbTables text;
    UIDbTables binary;
    ASSERT_EQ(LoadTextForms(text), keseOK) << text.mControls.GetError().GetText();
    ASSERT_EQ(LoadImages(binary), keseOK) << binary.mControls.GetError().GetText();
    ExpectSameRows(text.mFonts, binary.mFonts, "fonts");
    ExpectSameRows(text.mForms, binary.mForms, "forms");
    ExpectSameRows(text.mBackgrounds, binary.mBackgrounds, "backgrounds");
    ExpectSameRows(text.mControls, binary.mControls, "controls");
    ExpectSameRows(text.mControlEvents, binary.mControlEvents, "control events");
    ExpectSameRows(text.mFormEvents, binary.mFormEvents, "form events");
    ExpectSameRows(text.mHotKeys, binary.mHotKeys, "hot keys");
}

TEST_F(UIDbTablesTest, RowsKeepTheirIndexesAndSkippedRowsAreEmptySlots)
{
    UIDbTables tables;
    ASSERT_EQ(LoadTextForms(tables), keseOK);
    // Skipped rows count too. GetRow() gives null both for a skipped row and for an index out of
    // range, so the count and IsIndex() tell the two apart.
    ASSERT_EQ(tables.mControls.GetRowCount(), VHInterfaceRoot::kControlRows);
    EXPECT_EQ(tables.mControls.GetRow(0), nullptr); // mID -1
    ASSERT_NE(tables.mControls.GetRow(1), nullptr);
    EXPECT_EQ(tables.mControls.GetRow(1)->mID, 101);
    EXPECT_EQ(tables.mControls.GetRow(1)->mControlType, 0u);
    // Control types run one behind the rows at the points checked, because row 0 is a skipped one:
    // row 1 has type 0 and row 33 type 32.
    EXPECT_EQ(tables.mControls.GetRow(33)->mControlType, 32u);
    EXPECT_EQ(tables.mControls.GetRow(VHInterfaceRoot::kGameControlRow)->mControlType,
              VHInterfaceRoot::kGameControlType);
    EXPECT_EQ(tables.mControls.GetRow(VHInterfaceRoot::kControlRows), nullptr);
    EXPECT_EQ(tables.mControls.GetRow(-1), nullptr);
    EXPECT_FALSE(tables.mControls.IsIndex(VHInterfaceRoot::kControlRows));
    // A label that fills its field to the last byte still reads as text.
    EXPECT_EQ(std::strlen(tables.mControls.GetRow(1)->label), 99u);
    ASSERT_NE(tables.mFonts.GetRow(2), nullptr); // the status box's small face
    EXPECT_STREQ(tables.mFonts.GetRow(2)->mFontName, "small");
    EXPECT_EQ(tables.mFonts.GetRow(4), nullptr); // no name
    ASSERT_NE(tables.mFonts.GetRow(3), nullptr);
    EXPECT_STREQ(tables.mFonts.GetRow(3)->mFontName, "title");
    EXPECT_EQ(tables.mFonts.GetRow(3)->mBold, 1);
    EXPECT_EQ(tables.mForms.GetRow(2), nullptr); // form id 0
    EXPECT_EQ(tables.mForms.GetRow(1)->mFormID, VHInterfaceRoot::kDialogForm);
    EXPECT_EQ(tables.mForms.GetRow(1)->mUseExclusiveCoords, 1);
    EXPECT_FLOAT_EQ(tables.mForms.GetRow(1)->mRightOffset, 0.75f);
    EXPECT_EQ(tables.mBackgrounds.GetRow(1), nullptr); // no name
    EXPECT_FLOAT_EQ(tables.mBackgrounds.GetRow(0)->mOpacity, 0.75f);
    EXPECT_EQ(tables.mControlEvents.GetRow(3), nullptr);
    EXPECT_EQ(tables.mControlEvents.GetRow(0)->mEventType, 1008u);
    // The root's own 4 rows are followed by those of two further sets of forms; summing their
    // sizes keeps the check right when either set grows.
    EXPECT_EQ(tables.mFormEvents.GetRowCount(), 4u + VHSideScreenForms::FormEvents().size() +
                                                    VHCampaignEditorForms::FormEvents().size());
    EXPECT_EQ(tables.mHotKeys.GetRow(2), nullptr);
    const UIDbDataHotKeys* const pause = tables.mHotKeys.GetRow(1);
    ASSERT_NE(pause, nullptr);
    for (const uint32_t modifier : pause->mModifiers)
        EXPECT_EQ(modifier, kUINoModifier);
    EXPECT_EQ(tables.mHotKeys.GetRow(3)->mModifiers[1], 29u);
}

TEST_F(UIDbTablesTest, EveryRecordHasTheSizeOfItsTable)
{
    const std::pair<const char*, size_t> sizes[] = {
        {"dbuifonts", sizeof(UIDbDataFonts)},          {"dbuiforms", sizeof(UIDbDataForms)},
        {"dbuiback", sizeof(UIDbDataBackgrounds)},     {"dbuicontrols", sizeof(UIDbControl)},
        {"dbuicontrolevents", sizeof(UIDbDataEvents)}, {"dbuiformevents", sizeof(UIDbDataEvents)},
        {"dbuihotkey", sizeof(UIDbDataHotKeys)}};
    // This list, the names above and InterfaceTables() run in the same order and are matched by
    // index alone, so a new table needs its entry at the same place in each.
    const size_t expected[] = {128, 268, 308, 860, 116, 116, 124};
    const std::vector<VHInterfaceRoot::Table> tables = VHInterfaceRoot::InterfaceTables();
    ASSERT_EQ(tables.size(), 7u);
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].mName, sizes[i].first);
        EXPECT_EQ(sizes[i].second, expected[i]) << sizes[i].first;
        EXPECT_EQ(tables[i].mRecordSize, expected[i]) << sizes[i].first;
    }
}

TEST_F(UIDbTablesTest, AMissingTableIsNotFound)
{
    UISetTableFinder(nullptr);
    FSPath* const path = DataPath(mBinaryRoot);
    mBinaryRoot.RemoveData("db/dbuihotkey.csv");
    UIHotKeyRows rows;
    EXPECT_EQ(rows.Load(path, kUIHotKeysFile), keseNotFound);
    // A load that fails leaves the table with no rows.
    EXPECT_EQ(rows.GetRowCount(), 0u);
    EXPECT_NE(std::string(rows.GetError().GetText()).find("dbuihotkey.dat"), std::string::npos);
    path->Dereference();
}

struct ImageCase
{
    const char* name;
    std::string bytes;
    ESResult result;
    unsigned long rows;
};

// The count in the header and the number of records written are independent, so a case can make
// them disagree: Image(3, 2) is 4 + 2 * 116 = 236 bytes that claim three rows.
std::string Image(uint32_t count, uint32_t records, uint32_t size = 116)
{
    std::vector<uint8_t> image;
    VHDbTest::Append32(image, count);
    for (uint32_t i = 0; i < records; ++i)
        VHDbTest::Append(image,
                         VHDbTest::Record(size, {VHDbTest::I32(104, static_cast<int32_t>(i))}));
    return std::string(image.begin(), image.end());
}

class UIDbImageTest : public testing::TestWithParam<ImageCase>
{};

TEST_P(UIDbImageTest, ReadsOrRefusesTheImage)
{
    FSMemoryFile* const file = MemoryFile(GetParam().bytes);
    UIEventRows rows;
    // The checks are EXPECTs throughout, so a failing case still reaches the delete at the end.
    EXPECT_EQ(rows.Read(*file, kUIControlEventsFile), GetParam().result);
    EXPECT_EQ(rows.GetRowCount(), GetParam().rows);
    if (GetParam().result != keseOK) {
        EXPECT_NE(std::string(rows.GetError().GetText()).find("dbuicontrolevents.dat"),
                  std::string::npos)
            << rows.GetError().GetText();
    } else {
        EXPECT_STREQ(rows.GetError().GetText(), "");
    }
    delete file;
}

// Surplus bytes are accepted: a count of 1 before two records reads one row. A shortage refuses
// the whole image, even its complete records: TruncatedRecord keeps 170 bytes, the count, one full
// record and 50 of the next 116. NoCount has two of the count's four bytes, and passes its length
// because a plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIDbImageTest,
    testing::Values(ImageCase{"Empty", Image(0, 0), keseOK, 0},
                    ImageCase{"TwoRows", Image(2, 2), keseOK, 2},
                    ImageCase{"ExtraBytesAfterTheRecords", Image(1, 2), keseOK, 1},
                    ImageCase{"HugeCount", Image(0xFFFFFFFFu, 2), keseBadData, 0},
                    ImageCase{"CountOneTooMany", Image(3, 2), keseBadData, 0},
                    ImageCase{"TruncatedRecord", Image(2, 2).substr(0, 4 + 116 + 50), keseBadData,
                              0},
                    ImageCase{"NoCount", std::string("\x01\x00", 2), keseBadData, 0},
                    ImageCase{"NoBytes", std::string(), keseBadData, 0}),
    [](const testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

} // namespace
