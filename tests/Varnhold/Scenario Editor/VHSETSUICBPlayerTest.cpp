// The player box's lines for its styles and player counts, and its line-to-code and code-to-line
// mappings both ways, with a code past the box's lines selecting nothing.
#include <gtest/gtest.h>

#include <vector>

#include "VHSETSUICBPlayer.h"

namespace {

TEST(VHSETSUICBPlayerTest, EachStyleListsItsGroupsThenItsPlayers)
{
    struct Case
    {
        uint64_t mStyle;
        long mPlayers;
        std::vector<long> mCodes;
    };
    const Case cases[] = {
        {231, 4, {0, 1, 2, 5, 6, 7, 8, 9, 10}},
        {231, 2, {0, 1, 2, 5, 6, 7, 8}},
        {130, 2, {1, 7, 8}},
        {130, 4, {1, 7, 8, 9, 10}},
        {127, 4, {0, 1, 2, 3, 4, 5, 6}},
        {128, 0, {}},
        // Any bit above 7 offers the players too.
        {256 + 1, 2, {0, 7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VHSEPlayerBoxCodes(c.mStyle, c.mPlayers), c.mCodes)
            << c.mStyle << " with " << c.mPlayers;
        for (size_t line = 0; line < c.mCodes.size(); ++line) {
            const long code = VHSEPlayerBoxCode(c.mStyle, c.mPlayers, static_cast<int64_t>(line));
            EXPECT_EQ(code, c.mCodes[line]) << c.mStyle << " line " << line;
            EXPECT_EQ(VHSEPlayerBoxLine(c.mStyle, c.mPlayers, code), static_cast<int64_t>(line))
                << c.mStyle << " code " << code;
        }
    }
}

TEST(VHSETSUICBPlayerTest, NoSelectionIsTheWorldAndCodesWithoutALineSelectNothing)
{
    EXPECT_EQ(VHSEPlayerBoxCode(231, 4, -1), 0);
    EXPECT_EQ(VHSEPlayerBoxCode(231, 4, 3), 5);
    EXPECT_EQ(VHSEPlayerBoxCode(231, 4, 5), 7);
    EXPECT_EQ(VHSEPlayerBoxLine(231, 4, 8), 6);
    // Code 0 selects the first line whatever it shows.
    EXPECT_EQ(VHSEPlayerBoxLine(130, 2, 0), 0);
    // A group the style does not offer selects the line where it would stand.
    EXPECT_EQ(VHSEPlayerBoxLine(231, 4, 3), 3);
    // Player 5 of a box of 4 (a record of a scenario with more players) and codes out of range.
    EXPECT_EQ(VHSEPlayerBoxLine(231, 4, 11), -1);
    EXPECT_EQ(VHSEPlayerBoxLine(231, 4, -3), -1);
    EXPECT_EQ(VHSEPlayerBoxLine(128, 0, 0), -1);
}

} // namespace
