/*
 * Checks how GEText measures its text, where it starts a line and how it shares its font. SetUp
 * gives each test a fresh bold font holding one reference and TearDown releases it, so whatever a
 * test adds must be released before its end. Expected widths are not constants: Measure asks the
 * platform font directly, so the tests hold for whatever face the platform supplies under the
 * name.
 */
#include "GEText.h"

#include <gtest/gtest.h>

#include <string>

#include "GEFont.h"
#include "PlatFont.h"

namespace {

class GETextTest : public ::testing::Test
{
protected:
    // The built-in faces are registered once for the suite, before SetUp makes a font by name.
    static void SetUpTestSuite() { ASSERT_EQ(PlatFontRegisterBuiltIn(), 1); }

    void SetUp() override
    {
        mFont = new GEFont(UString("Arial"), 16, kGEFontBold, kGEFontAntialiased);
        ASSERT_NE(mFont->mPlatformFont, nullptr);
    }
    void TearDown() override { mFont->Dereference(); }

    int Measure(const std::string& text) const
    {
        return PlatFontMeasure(mFont->mPlatformFont, text.c_str(), static_cast<int>(text.size()));
    }

    GEFont* mFont = nullptr;
};

TEST_F(GETextTest, FontTakesItsLineHeightFromThePlatformFont)
{
    PlatFontMetrics metrics{};
    PlatFontGetMetrics(mFont->mPlatformFont, &metrics);
    EXPECT_GT(mFont->mHeight, 0);
    EXPECT_EQ(mFont->mHeight, metrics.height);
    EXPECT_EQ(mFont->mStyle, kGEFontBold);
    // A face the platform cannot make leaves no platform font and no height.
    GEFont* const missing = new GEFont(UString("Arial"), 5000, 0, 0);
    EXPECT_EQ(missing->mPlatformFont, nullptr);
    EXPECT_EQ(missing->mHeight, 0);
    missing->Dereference();
}

TEST_F(GETextTest, ExtentIsTheMeasuredWidthInPiecesAndTheFontHeight)
{
    // An empty mFirstPiece means that the whole text is measured in one call.
    struct Case
    {
        std::string mText;
        std::string mFirstPiece; // measured apart, before the rest
    };
    const Case cases[] = {
        {"", ""},
        {"Varnhold", ""},
        // 300 characters: one piece of 256 and one of 44.
        {std::string(150, 'W') + std::string(150, 'i'),
         std::string(150, 'W') + std::string(106, 'i')},
    };
    for (const Case& c : cases) {
        GEText text(0, mFont);
        text.mText = c.mText.c_str();
        // The sevens make sure that every edge is written, even for the empty text, whose right
        // edge must become 0.
        text.mExtent = GERectangle::FromEdges(7, 7, 7, 7);
        text.ComputeTextExtent();
        // Pieces are measured apart and their widths added, since one call over the whole string
        // need not give the same sum. The cut falls after 150 W and 106 i, leaving 44 i.
        const int expected =
            c.mFirstPiece.empty()
                ? Measure(c.mText)
                : Measure(c.mFirstPiece) + Measure(c.mText.substr(c.mFirstPiece.size()));
        EXPECT_EQ(text.mExtent.left, 0.0f);
        EXPECT_EQ(text.mExtent.top, 0.0f);
        EXPECT_EQ(text.mExtent.right, static_cast<float>(expected)) << c.mText.size();
        EXPECT_EQ(text.mExtent.bottom, static_cast<float>(mFont->mHeight));
    }
}

TEST_F(GETextTest, WithoutAPlatformFontTheExtentStays)
{
    GEFont* const missing = new GEFont(UString("Arial"), 5000, 0, 0);
    GEText text(0, missing);
    text.mText = "abc";
    // Recognisable edges: 3 and 4 are still there afterwards only if the call leaves the extent
    // alone.
    text.mExtent = GERectangle::FromEdges(1, 2, 3, 4);
    text.ComputeTextExtent();
    EXPECT_EQ(text.mExtent.right, 3.0f);
    EXPECT_EQ(text.mExtent.bottom, 4.0f);
    missing->Dereference();
}

TEST_F(GETextTest, AlignmentPlacesTheStartAtTheLeftCentreOrRightEdge)
{
    GEText text(0, mFont);
    text.mLocation = GE2DPoint(100.0f, 5.0f);
    text.mExtent = GERectangle::FromEdges(0, 0, 41, 12);
    // Indexed by the alignment value itself, so the constants must run 0, 1, 2 as left, centre,
    // right. With a width of 41 the starts are 100, 100 - 20 and 100 - 41.
    const float starts[] = {100.0f, 80.0f, 59.0f}; // 41 / 2 in integers is 20
    for (unsigned long alignment = kGETextLeft; alignment <= kGETextRight; ++alignment) {
        text.mAlignment = alignment;
        EXPECT_EQ(text.GetStartX(), starts[alignment]);
    }
}

TEST_F(GETextTest, CopiesAndAssignmentsHoldTheirOwnFontReference)
{
    GEFont* const other = new GEFont(UString("Courier New"), 12, 0, 0);
    {
        GEText text(8, mFont);
        text.mText = "one";
        text.mColor = GEColor{1.0f, 0.0f, 0.0f};
        text.mAlignment = kGETextRight;
        text.mTransparentBackground = 0;
        EXPECT_EQ(mFont->GetReferenceCount(), 2);
        GEText copy(text);
        EXPECT_EQ(mFont->GetReferenceCount(), 3);
        GEText assigned(4, other);
        assigned = text;
        // The assignment released the font that assigned held before; the count left is this
        // test's own.
        EXPECT_EQ(other->GetReferenceCount(), 1);
        // One reference each for the fixture, text, copy and assigned.
        EXPECT_EQ(mFont->GetReferenceCount(), 4);
        EXPECT_STREQ(assigned.mText.GetText(), "one");
        EXPECT_EQ(assigned.mColor.red, 1.0f);
        EXPECT_EQ(assigned.mAlignment, kGETextRight);
        EXPECT_EQ(assigned.mTransparentBackground, 0u);
        // Self-assignment must neither drop the font nor count it twice.
        assigned = assigned;
        EXPECT_EQ(mFont->GetReferenceCount(), 4);
    }
    // The inner block has destroyed all three texts, so only the fixture's reference is left.
    EXPECT_EQ(mFont->GetReferenceCount(), 1);
    other->Dereference();
}

} // namespace
