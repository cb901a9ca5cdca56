// The checks of interface table rows: each count, size, offset, border, string range, colour and
// opacity at its limit passes and one step beyond it is the row's fault; rows that their reader
// skips are never faulted; a bad row read through a table becomes an empty slot and the table's
// message names its file, the row and the fault.
#include "UIRowChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "FSMemoryFile.h"
#include "UIDbTables.h"
#include "VHInterfaceRoot.h"

namespace {

// NaN compares false with every number, so a check that merely asks whether a value is above its
// limit would let it through. The NaN cases hold the checks to refusing it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Row `index` of the synthetic root's table `name`, as its binary image holds it.
template <typename Record>
Record RootRow(const std::string& name, const size_t index)
{
    // Zeroed, so a name that matches no table, or an index past the end of the image, still
    // returns a defined row.
    Record row{};
    for (const VHInterfaceRoot::Table& table : VHInterfaceRoot::InterfaceTables())
        if (table.mName == name) {
            const std::string image = VHInterfaceRoot::BinaryImage(table);
            // Records start after 4 leading bytes, so row 2 ends at 4 + 3 * sizeof row. EXPECT_GE
            // records a failure but carries on, which is why the same condition is tested again
            // before the copy.
            EXPECT_GE(image.size(), 4 + (index + 1) * sizeof row) << name;
            if (image.size() >= 4 + (index + 1) * sizeof row)
                std::memcpy(&row, image.data() + 4 + index * sizeof row, sizeof row);
        }
    return row;
}

// The root's main menu form and the list box of its control test form.
UIDbDataForms GoodForm()
{
    return RootRow<UIDbDataForms>("dbuiforms", 0);
}

UIDbControl GoodControl()
{
    // The cases depend on what this row holds: StringRangeAtTheLimit sets only the end, to 10 +
    // kTexts - 1, which is exactly kTexts texts when the range begins at 10, both ends counted.
    // Picking another row means checking those cases again.
    return RootRow<UIDbControl>("dbuicontrols", VHInterfaceRoot::kTestFormFirstRow + 9);
}

// One change to a good form row or a good control row, and the fault it gives.
struct RowCase
{
    // Becomes the last part of the gtest name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    // Exactly one of `form` and `control` is set. The test sees an empty `form` as false and then
    // calls `control`, so a case with neither would throw.
    std::function<void(UIDbDataForms&)> form;
    std::function<void(UIDbControl&)> control;
    const char* fault; // a part of the fault, or "" for none
};

RowCase Form(const char* name, std::function<void(UIDbDataForms&)> change, const char* fault)
{
    return RowCase{name, std::move(change), nullptr, fault};
}

RowCase Control(const char* name, std::function<void(UIDbControl&)> change, const char* fault)
{
    return RowCase{name, nullptr, std::move(change), fault};
}

class UIRowFaultTest : public testing::TestWithParam<RowCase>
{};

// Each case changes its own fresh copy of a good row, so a fault can come only from that one
// change and no case affects another.
TEST_P(UIRowFaultTest, TheRowPassesOrNamesItsFault)
{
    std::string fault;
    if (GetParam().form) {
        UIDbDataForms row = GoodForm();
        GetParam().form(row);
        fault = UIRowFault(row);
    } else {
        UIDbControl row = GoodControl();
        GetParam().control(row);
        fault = UIRowFault(row);
    }
    // An empty string is found in any string, so a search could not tell "no fault" from some
    // fault; a case that expects none has to compare the whole text.
    if (std::string(GetParam().fault).empty())
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

// Changes use the UIRowLimits constants, while several expected texts spell the limit out, such as
// 4096 or 65536. Changing such a limit therefore fails the cases that quote it, and their texts
// must be changed with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRowFaultTest,
    testing::Values(
        Form(
            "FormGood", [](UIDbDataForms&) {}, ""),
        Form(
            "ControlsAtTheLimit",
            [](UIDbDataForms& r) { r.mControlCount = UIRowLimits::kFormControls; }, ""),
        Form(
            "ControlsBeyond",
            [](UIDbDataForms& r) { r.mControlCount = UIRowLimits::kFormControls + 1; },
            "its control count 4097 is more than 4096"),
        Form(
            "ControlsHuge", [](UIDbDataForms& r) { r.mControlCount = 0xFFFFFFFFu; },
            "its control count 4294967295 is more than 4096"),
        Form(
            "GroupsAtTheLimit",
            [](UIDbDataForms& r) { r.mControlGroupCount = UIRowLimits::kFormGroups; }, ""),
        Form(
            "GroupsHuge", [](UIDbDataForms& r) { r.mControlGroupCount = 0x7FFFFFFFu; },
            "its group count 2147483647 is more than 1024"),
        Form(
            "DesignedHeightHuge",
            [](UIDbDataForms& r) { r.mDesignedHeight = UIRowLimits::kDesignedSide + 1; },
            "its designed height"),
        Form(
            "DesignedWidthHuge",
            [](UIDbDataForms& r) { r.mDesignedWidth = UIRowLimits::kDesignedSide + 1; },
            "its designed width"),
        Form(
            "OffsetAtTheLimit", [](UIDbDataForms& r) { r.mTopOffset = -UIRowLimits::kOffset; }, ""),
        Form(
            "OffsetNaN", [](UIDbDataForms& r) { r.mLeftOffset = kNaN; }, "its left offset nan"),
        Form(
            "OffsetInfinite", [](UIDbDataForms& r) { r.mBottomOffset = -kInfinity; },
            "its bottom offset -inf"),
        Form(
            "OffsetBeyond", [](UIDbDataForms& r) { r.mRightOffset = 4.8e30f; }, "its right offset"),
        Form(
            "SkippedFormRowIsNotLookedAt",
            [](UIDbDataForms& r) {
                // A form ID of 0 marks a row the reader skips. The count set next is the one that
                // ControlsHuge expects to be refused, so an empty fault shows that the ID is
                // considered first.
                r.mFormID = 0;
                r.mControlCount = 0xFFFFFFFFu;
            },
            ""),
        Control(
            "ControlGood", [](UIDbControl&) {}, ""),
        Control(
            "BottomOffsetBeyond2To24", [](UIDbControl& r) { r.mBottomOffset = 4.8e30f; },
            "its bottom offset 4.8e+30 is not a number within 65536"),
        Control(
            "TopOffsetNaN", [](UIDbControl& r) { r.mTopOffset = -kNaN; }, "its top offset nan"),
        Control(
            "StringRangeAtTheLimit",
            [](UIDbControl& r) { r.mStringTableEnd = 10 + UIRowLimits::kTexts - 1; }, ""),
        Control(
            "StringRangeHuge",
            [](UIDbControl& r) {
                // Counting both ends, this range names 1981022208 - 328965 + 1 = 1980693244 texts,
                // far above 4096.
                r.mStringTableBegin = 328965;
                r.mStringTableEnd = 1981022208;
            },
            "its string range 328965 to 1981022208 names more than 4096 texts"),
        Control(
            "ReversedStringRangeNamesNoText",
            [](UIDbControl& r) { r.mStringTableBegin = 1981022208; }, ""),
        Control(
            "ANumberLabelsRangeEndIsNoRange",
            [](UIDbControl& r) {
                // For control type 20 the two fields are not a range of texts, so 1 to 2000000000
                // passes here although its span is far beyond kTexts.
                r.mControlType = 20;
                r.mStringTableBegin = 1;
                r.mStringTableEnd = 2000000000;
            },
            ""),
        Control(
            "BorderNegative", [](UIDbControl& r) { r.mBorderThickness = -858993408; },
            "its border -858993408 is outside 0 to 256"),
        Control(
            "BorderBeyond", [](UIDbControl& r) { r.mBorderThickness = UIRowLimits::kBorder + 1; },
            "its border 257"),
        Control(
            "LongestTextNegative", [](UIDbControl& r) { r.mMaxChars = -1; }, "its longest text -1"),
        Control(
            "OpacityNaN", [](UIDbControl& r) { r.mTextBoxOpacity = kNaN; },
            "its text box opacity nan is outside 0 to 1"),
        Control(
            "OpacityAboveOne", [](UIDbControl& r) { r.mScrollBarBgOpacity = 1.5f; },
            "its scroll bar opacity 1.5"),
        Control(
            "ColourAbove255", [](UIDbControl& r) { r.mFocusedLineBlue = 256; },
            "its focus line colour"),
        Control(
            "SourceRectangleBeyond",
            [](UIDbControl& r) { r.mPressedBottom = UIRowLimits::kSourceCoordinate + 1; },
            "its pressed source rectangle"),
        Control(
            "UnusedControlRowIsNotLookedAt",
            [](UIDbControl& r) {
                // An ID of -1 marks an unused control row, so even a NaN offset gives no fault.
                r.mID = -1;
                r.mBottomOffset = kNaN;
            },
            "")),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// The fault of the record at `bytes`.
template <typename Record>
std::string FaultOf(const char* const bytes)
{
    // Copied out rather than read through a cast pointer, because a record inside a byte image
    // need not be aligned for its type. The caller must have sizeof(Record) bytes at `bytes`.
    Record row;
    std::memcpy(&row, bytes, sizeof row);
    return UIRowFault(row);
}

// Guards the other direction: a limit set too tight would refuse rows that the root's own tables
// contain.
TEST(UIRowChecksRootTest, EveryRowOfTheRootsTablesPasses)
{
    for (const VHInterfaceRoot::Table& table : VHInterfaceRoot::InterfaceTables()) {
        const std::string image = VHInterfaceRoot::BinaryImage(table);
        // The 4 leading bytes are taken off before dividing; an image of 1004 bytes with 100-byte
        // records would give 10 rows.
        const size_t rows = (image.size() - 4) / table.mRecordSize;
        for (size_t i = 0; i < rows; ++i) {
            const char* const record = image.data() + 4 + i * table.mRecordSize;
            // Stays empty for a table whose name is none of the three below, so its rows pass
            // without a check.
            std::string fault;
            if (table.mName == "dbuiforms")
                fault = FaultOf<UIDbDataForms>(record);
            else if (table.mName == "dbuicontrols")
                fault = FaultOf<UIDbControl>(record);
            else if (table.mName == "dbuifonts")
                fault = FaultOf<UIDbDataFonts>(record);
            EXPECT_EQ(fault, "") << table.mName << " row " << i;
        }
    }
}

TEST(UIFontRowTest, ASizeBeyondTheLimitIsTheRowsFault)
{
    UIDbDataFonts row{};
    // The row needs a name before its size counts, since a font row with an empty name is skipped.
    std::strcpy(row.mFontName, "body");
    row.mSize = UIRowLimits::kFontSize;
    EXPECT_EQ(UIRowFault(row), "");
    row.mSize = UIRowLimits::kFontSize + 1;
    EXPECT_EQ(UIRowFault(row), "its size 513 is more than 512");
    // The size is still 513; emptying the name alone makes the fault go away.
    row.mFontName[0] = 0;
    EXPECT_EQ(UIRowFault(row), "");
}

// A control table of the given rows as a memory file.
FSMemoryFile* ControlsFile(const std::vector<UIDbControl>& rows)
{
    // The layout is a 4-byte row count followed by the records with no gap between them.
    const size_t size = 4 + rows.size() * sizeof(UIDbControl);
    unsigned char* const block = new unsigned char[size];
    // Narrowed to 32 bits first, so the 4 bytes copied are the whole count whatever the width of
    // size_t.
    const uint32_t count = static_cast<uint32_t>(rows.size());
    std::memcpy(block, &count, 4);
    for (size_t i = 0; i < rows.size(); ++i)
        std::memcpy(block + 4 + i * sizeof(UIDbControl), &rows[i], sizeof(UIDbControl));
    // The caller deletes the returned file. The block is handed to it and is not freed here.
    return new FSMemoryFile(block, static_cast<unsigned long>(size), 1000, true);
}

TEST(UIRowChecksTableTest, BadRowsBecomeEmptySlotsAndOneLineNamesTheFileTheFirstRowAndTheRest)
{
    UIDbControl nan = GoodControl();
    nan.mBottomOffset = kNaN;
    UIDbControl border = GoodControl();
    border.mBorderThickness = -1;
    // The bad rows sit at 1 and 3 with a good one between them, so the test also shows that
    // reading goes on after a bad row.
    FSMemoryFile* const file = ControlsFile({GoodControl(), nan, GoodControl(), border});
    UIControlRows rows;
    // The error result does not mean an empty table: the good rows are kept and can still be
    // fetched.
    EXPECT_EQ(rows.Read(*file, kUIControlsFile), keseBadData);
    // The file goes before the rows are looked at, so the table must not depend on the file's
    // memory.
    delete file;
    // Bad rows still count, which keeps each index equal to the row's place in the file. Code that
    // walks the table must therefore expect null from GetRow.
    EXPECT_EQ(rows.GetRowCount(), 4u);
    EXPECT_NE(rows.GetRow(0), nullptr);
    EXPECT_EQ(rows.GetRow(1), nullptr);
    EXPECT_NE(rows.GetRow(2), nullptr);
    EXPECT_EQ(rows.GetRow(3), nullptr);
    // Rows are numbered from 0, and only the first bad one has its fault spelled out; the border
    // of -1 in row 3 appears just as the "1 more rows".
    EXPECT_STREQ(rows.GetError().GetText(),
                 "DB\\dbuicontrols.dat: row 1 is left out: its bottom offset nan is not a number "
                 "within 65536 either way (and 1 more rows)");
}

} // namespace
