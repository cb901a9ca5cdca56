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

#include "FSMemoryFile.h"
#include "UIDbTables.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A form row the reader would make a form of.
UIDbDataForms GoodForm()
{
    UIDbDataForms row{};
    row.mFormID = 7;
    row.mControlCount = 8;
    row.mControlGroupCount = 2;
    row.mDesignedWidth = 640;
    row.mDesignedHeight = 480;
    row.mRightOffsetType = 3;
    row.mBottomOffsetType = 3;
    return row;
}

// A control row the reader would keep: a list box of three texts.
UIDbControl GoodControl()
{
    UIDbControl row{};
    row.mID = 3;
    row.mFormID = 7;
    row.mControlType = 9;
    row.mBorderThickness = 1;
    row.mStringTableBegin = 10;
    row.mStringTableEnd = 12;
    row.mMaxChars = 32;
    row.mBackgroundOpacity = 0.5f;
    row.mTextBoxOpacity = 1.0f;
    row.mBackgroundRed = 255;
    row.mLeftOffset = 0.1f;
    row.mRightOffset = 0.3f;
    return row;
}

struct FormCase
{
    const char* name;
    std::function<void(UIDbDataForms&)> change;
    const char* fault; // a part of the fault, or "" for none
};

class UIFormRowTest : public testing::TestWithParam<FormCase>
{};

TEST_P(UIFormRowTest, TheRowPassesOrNamesItsFault)
{
    UIDbDataForms row = GoodForm();
    GetParam().change(row);
    const std::string fault = UIRowFault(row);
    if (std::string(GetParam().fault).empty())
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIFormRowTest,
    testing::Values(
        FormCase{"Good", [](UIDbDataForms&) {}, ""},
        FormCase{"ControlsAtTheLimit",
                 [](UIDbDataForms& r) { r.mControlCount = kUIMaxFormControls; }, ""},
        FormCase{"ControlsBeyond",
                 [](UIDbDataForms& r) { r.mControlCount = kUIMaxFormControls + 1; },
                 "its control count 4097 is more than 4096"},
        FormCase{"ControlsHuge", [](UIDbDataForms& r) { r.mControlCount = 0xFFFFFFFFu; },
                 "its control count 4294967295 is more than 4096"},
        FormCase{"GroupsAtTheLimit",
                 [](UIDbDataForms& r) { r.mControlGroupCount = kUIMaxFormGroups; }, ""},
        FormCase{"GroupsHuge", [](UIDbDataForms& r) { r.mControlGroupCount = 0x7FFFFFFFu; },
                 "its group count"},
        FormCase{"DesignedHeightHuge",
                 [](UIDbDataForms& r) { r.mDesignedHeight = kUIMaxDesignedSide + 1; },
                 "its designed height"},
        FormCase{"DesignedWidthHuge",
                 [](UIDbDataForms& r) { r.mDesignedWidth = kUIMaxDesignedSide + 1; },
                 "its designed width"},
        FormCase{"OffsetAtTheLimit", [](UIDbDataForms& r) { r.mTopOffset = -kUIMaxRowOffset; }, ""},
        FormCase{"OffsetNaN", [](UIDbDataForms& r) { r.mLeftOffset = kNaN; },
                 "its left offset nan"},
        FormCase{"OffsetInfinite", [](UIDbDataForms& r) { r.mBottomOffset = -kInfinity; },
                 "its bottom offset -inf"},
        FormCase{"OffsetBeyond", [](UIDbDataForms& r) { r.mRightOffset = 4.8e30f; },
                 "its right offset"},
        FormCase{"SkippedRowIsNotLookedAt",
                 [](UIDbDataForms& r) {
                     r.mFormID = 0;
                     r.mControlCount = 0xFFFFFFFFu;
                 },
                 ""}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

struct ControlCase
{
    const char* name;
    std::function<void(UIDbControl&)> change;
    const char* fault;
};

class UIControlRowTest : public testing::TestWithParam<ControlCase>
{};

TEST_P(UIControlRowTest, TheRowPassesOrNamesItsFault)
{
    UIDbControl row = GoodControl();
    GetParam().change(row);
    const std::string fault = UIRowFault(row);
    if (std::string(GetParam().fault).empty())
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIControlRowTest,
    testing::Values(
        ControlCase{"Good", [](UIDbControl&) {}, ""},
        ControlCase{"BottomOffsetBeyond2To24", [](UIDbControl& r) { r.mBottomOffset = 4.8e30f; },
                    "its bottom offset 4.8e+30 is not a number within 65536"},
        ControlCase{"TopOffsetNaN", [](UIDbControl& r) { r.mTopOffset = kNaN; },
                    "its top offset nan"},
        ControlCase{"StringRangeAtTheLimit",
                    [](UIDbControl& r) { r.mStringTableEnd = 10 + kUIMaxRowTexts - 1; }, ""},
        ControlCase{"StringRangeHuge",
                    [](UIDbControl& r) {
                        r.mStringTableBegin = 328965;
                        r.mStringTableEnd = 1981022208;
                    },
                    "its string range 328965 to 1981022208 names more than 4096 texts"},
        ControlCase{"ReversedStringRangeNamesNoText",
                    [](UIDbControl& r) {
                        r.mStringTableBegin = 1981022208;
                        r.mStringTableEnd = 3;
                    },
                    ""},
        ControlCase{"ANumberLabelsRangeEndIsNoRange",
                    [](UIDbControl& r) {
                        r.mControlType = 20;
                        r.mStringTableBegin = 1;
                        r.mStringTableEnd = 2000000000;
                    },
                    ""},
        ControlCase{"BorderNegative", [](UIDbControl& r) { r.mBorderThickness = -858993408; },
                    "its border -858993408 is outside 0 to 256"},
        ControlCase{"BorderBeyond", [](UIDbControl& r) { r.mBorderThickness = kUIMaxBorder + 1; },
                    "its border 257"},
        ControlCase{"LongestTextNegative", [](UIDbControl& r) { r.mMaxChars = -1; },
                    "its longest text -1"},
        ControlCase{"OpacityNaN", [](UIDbControl& r) { r.mTextBoxOpacity = kNaN; },
                    "its text box opacity nan is outside 0 to 1"},
        ControlCase{"OpacityAboveOne", [](UIDbControl& r) { r.mScrollBarBgOpacity = 1.5f; },
                    "its scroll bar opacity 1.5"},
        ControlCase{"ColourAbove255", [](UIDbControl& r) { r.mFocusedLineBlue = 256; },
                    "its focus line colour (0, 0, 256)"},
        ControlCase{"SourceRectangleBeyond",
                    [](UIDbControl& r) { r.mPressedBottom = kUIMaxSourceCoordinate + 1; },
                    "its pressed source rectangle"},
        ControlCase{"UnusedRowIsNotLookedAt",
                    [](UIDbControl& r) {
                        r.mID = -1;
                        r.mBottomOffset = kNaN;
                    },
                    ""}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST(UIFontRowTest, ASizeBeyondTheLimitIsTheRowsFault)
{
    UIDbDataFonts row{};
    std::strcpy(row.mFontName, "body");
    row.mSize = kUIMaxFontSize;
    EXPECT_EQ(UIRowFault(row), "");
    row.mSize = kUIMaxFontSize + 1;
    EXPECT_EQ(UIRowFault(row), "its size 513 is more than 512");
    row.mFontName[0] = 0;
    EXPECT_EQ(UIRowFault(row), "");
}

// A control table of the given rows as a memory file.
FSMemoryFile* ControlsFile(const std::vector<UIDbControl>& rows)
{
    const size_t size = 4 + rows.size() * sizeof(UIDbControl);
    unsigned char* const block = new unsigned char[size];
    const uint32_t count = static_cast<uint32_t>(rows.size());
    std::memcpy(block, &count, 4);
    for (size_t i = 0; i < rows.size(); ++i)
        std::memcpy(block + 4 + i * sizeof(UIDbControl), &rows[i], sizeof(UIDbControl));
    return new FSMemoryFile(block, static_cast<unsigned long>(size), 1000, true);
}

TEST(UIRowChecksTableTest, BadRowsBecomeEmptySlotsAndOneLineNamesTheFileTheFirstRowAndTheRest)
{
    UIDbControl nan = GoodControl();
    nan.mBottomOffset = kNaN;
    UIDbControl border = GoodControl();
    border.mBorderThickness = -1;
    FSMemoryFile* const file = ControlsFile({GoodControl(), nan, GoodControl(), border});
    UIControlRows rows;
    EXPECT_EQ(rows.Read(*file, kUIControlsFile), keseBadData);
    delete file;
    EXPECT_EQ(rows.GetRowCount(), 4u);
    EXPECT_NE(rows.GetRow(0), nullptr);
    EXPECT_EQ(rows.GetRow(1), nullptr);
    EXPECT_NE(rows.GetRow(2), nullptr);
    EXPECT_EQ(rows.GetRow(3), nullptr);
    EXPECT_STREQ(rows.GetError().GetText(),
                 "DB\\dbuicontrols.dat: row 1 is left out: its bottom offset nan is not a number "
                 "within 65536 either way (and 1 more rows)");
}

} // namespace
