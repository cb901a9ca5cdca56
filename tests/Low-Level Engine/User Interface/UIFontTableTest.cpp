// The font table: rows read with their faces from the numbered texts and their style bits, one
// shared font per face, style, quality and size, and the closest font for a pixel height.
#include "UIFontTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UITestTables.h"
#include "VHInterfaceRoot.h"
#include "UResourceFile.h"

namespace {

// Builds the font table anew for each test from its own texts and table files. The table, the
// string override and gResource are shared by the whole process, so the destructor has to clear or
// restore all three.
class UIFontTableTest : public testing::Test
{
protected:
    UIFontTableTest()
    {
        mSaved = gResource;
        // This has to come before Create, which looks up the face names through gResource while it
        // reads the rows.
        gResource = &mTexts;
        std::unique_ptr<FSFileSpec> file(mTables.Open(kUIFontsFile));
        // The result is kept for a test to check, because GoogleTest's ASSERT macros cannot be
        // used in a constructor.
        mRead = file ? UIFontTable::Create(*file, nullptr) : keseNotFound;
    }
    ~UIFontTableTest() override
    {
        UIFontTable::DeleteAll();
        UResourceFile::sStringOverride = nullptr;
        gResource = mSaved;
    }

    UResourceFile mTexts;
    UResourceFile* mSaved = nullptr;
    UITestTables mTables;
    ESResult mRead = keseOK;
};

TEST_F(UIFontTableTest, RowsTakeTheirFaceFromTheTextsAndTheirStyleBits)
{
    ASSERT_EQ(mRead, keseOK);
    // Rows are found by their number, counted from 0, so a table whose last row is kCountFontRow
    // has one slot more than that. Unused numbers keep an empty slot, for which GetRow answers
    // null.
    ASSERT_EQ(UIFontTable::sFontTable.size(), VHInterfaceRoot::kCountFontRow + 1);
    // Row 2 is the status box's small face.
    ASSERT_NE(UIFontTable::GetRow(VHInterfaceRoot::kStatusValueFont), nullptr);
    EXPECT_EQ(UIFontTable::GetRow(VHInterfaceRoot::kStatusValueFont)->mSize, 11u);
    // The rows without a name up to the count's face are none.
    EXPECT_EQ(UIFontTable::GetRow(4), nullptr);
    EXPECT_EQ(UIFontTable::GetRow(VHInterfaceRoot::kCountFontRow - 1), nullptr);
    EXPECT_EQ(UIFontTable::GetRow(VHInterfaceRoot::kCountFontRow + 1), nullptr);
    const UIFontTable* const count = UIFontTable::GetRow(VHInterfaceRoot::kCountFontRow);
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->mFaceName.GetText(), "Tahoma");
    EXPECT_EQ(count->mStyle, kUIFontBold);
    const UIFontTable* const body = UIFontTable::GetRow(1);
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(body->mFaceName.GetText(), "Tahoma");
    EXPECT_EQ(body->mStyle, 0u);
    EXPECT_EQ(body->mSize, 16u);
    EXPECT_EQ(body->mQuality, 2u);
    const UIFontTable* const title = UIFontTable::GetRow(3);
    EXPECT_STREQ(title->mFaceName.GetText(), "Arial");
    EXPECT_EQ(title->mStyle, kUIFontBold | kUIFontItalic);
    EXPECT_EQ(title->mSize, 24u);
}

TEST_F(UIFontTableTest, ARowOfAHugeSizeIsLeftOutAndTheTableNamedWithItsFault)
{
    // The body font (row 1) asks for a size of four billion pixels.
    std::string image;
    for (VHInterfaceRoot::Table& table : VHInterfaceRoot::InterfaceTables())
        if (table.mName == "dbuifonts") {
            // One cell changes and the whole image is rebuilt from the table, so row 1's size is
            // the sole difference from the normal file.
            for (VHInterfaceRoot::Cell& cell : table.mRows[1])
                if (cell.mColumn == "mSize")
                    cell.mValue = "4000000000";
            image = VHInterfaceRoot::BinaryImage(table);
        }
    mTables.mRoot.Write("Data/db/dbuifonts.dat", image);
    std::unique_ptr<FSFileSpec> file(mTables.Open(kUIFontsFile));
    ASSERT_NE(file, nullptr);
    UString error;
    // The result reports the fault, yet the other rows are still loaded, so keseBadData here does
    // not mean an empty table.
    EXPECT_EQ(UIFontTable::Create(*file, nullptr, &error), keseBadData);
    EXPECT_STREQ(error.GetText(),
                 "DB\\dbuifonts.dat: row 1 is left out: its size 4000000000 is more than 512");
    EXPECT_EQ(UIFontTable::GetRow(1), nullptr);
    EXPECT_NE(UIFontTable::GetRow(3), nullptr);
    // The refused row leaves its slot empty. Closing the gap would shift the later rows and give
    // their numbers to other fonts.
    EXPECT_EQ(UIFontTable::sFontTable.size(), VHInterfaceRoot::kCountFontRow + 1);
}

TEST_F(UIFontTableTest, EveryRequestForOneFontGetsTheSameObject)
{
    UIFont* const first = UIFontTable::GetFont(1);
    UIFont* const second = UIFontTable::GetFont(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // One reference belongs to the cache and one to each GetFont call, so 1 + 2 = 3. Each caller
    // has to give its own back.
    EXPECT_EQ(first->GetReferenceCount(), 3);
    EXPECT_EQ(UIFontTable::GetFonts().size(), 1u);
    UIFont* const other = UIFontTable::GetFont(0);
    EXPECT_NE(other, first);
    EXPECT_EQ(UIFontTable::GetFonts().size(), 2u);
    first->Dereference();
    second->Dereference();
    other->Dereference();
    // The cache still holds each until DeleteAll.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(UIFontTable::GetFont(4), nullptr);
}

TEST_F(UIFontTableTest, TheClosestFontOfAPixelHeight)
{
    // Each pair is pixels, then the expected size. All four fit three quarters of the height,
    // rounded down, plus one: 24 gives 18 + 1 = 19, 10 gives 7 + 1 = 8, and 1 gives 0 + 1 = 1.
    const std::pair<unsigned long, unsigned long> sizes[] = {{24, 19}, {10, 8}, {96, 73}, {1, 1}};
    for (const auto& [pixels, points] : sizes) {
        // Row 3 lends its face and style but not its own size of 24; the size comes from the pixel
        // height.
        UIFont* const font = UIFontTable::CreateClosestFont(3, pixels);
        ASSERT_NE(font, nullptr) << pixels;
        EXPECT_EQ(font->GetSize(), points) << pixels;
        EXPECT_EQ(font->GetStyle(), kUIFontBold | kUIFontItalic);
        EXPECT_TRUE(font->GetFace() == "Arial");
        font->Dereference();
    }
    // Row 4 is an empty slot and 99 lies past the end of the table; both answer null.
    EXPECT_EQ(UIFontTable::CreateClosestFont(4, 24), nullptr);
    EXPECT_EQ(UIFontTable::CreateClosestFont(99, 24), nullptr);
}

TEST_F(UIFontTableTest, ALanguageThatNamesAnotherFaceGetsAnotherFont)
{
    // This reference is held across the rebuild, so the old font cannot be freed and its address
    // reused, which would make the pointer comparison below meaningless.
    UIFont* const tahoma = UIFontTable::GetFont(1);
    // The override has to be set before Create, because a row copies its face name when it is
    // read. Text 4 is the one that names row 1's face.
    UResourceFile::sStringOverride = [](long id, UWideString& text) {
        if (id != 4)
            return false;
        text = "Courier New";
        return true;
    };
    std::unique_ptr<FSFileSpec> file(mTables.Open(kUIFontsFile));
    ASSERT_EQ(UIFontTable::Create(*file, nullptr), keseOK);
    EXPECT_STREQ(UIFontTable::GetRow(1)->mFaceName.GetText(), "Courier New");
    UIFont* const courier = UIFontTable::GetFont(1);
    ASSERT_NE(courier, nullptr);
    // The same row number now gives another object, since fonts are shared by what they look like
    // and not by row.
    EXPECT_NE(courier, tahoma);
    tahoma->Dereference();
    courier->Dereference();
}

TEST_F(UIFontTableTest, AFontOutlivesDeleteAllWhileHeld)
{
    UIFont* const font = UIFontTable::GetFont(1);
    UIFontTable::DeleteAll();
    EXPECT_TRUE(UIFontTable::GetFonts().empty());
    EXPECT_TRUE(UIFontTable::sFontTable.empty());
    // The cache has dropped its reference, taking the count from 2 to 1, and the one left is the
    // test's.
    EXPECT_EQ(font->GetReferenceCount(), 1);
    // Measuring still works with the table empty, so a held font does not depend on its row.
    EXPECT_GT(font->MeasureText("W", 1), 0);
    font->Dereference();
}

} // namespace
