#include "MSGraphicsUtil.h"

#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

struct PainterCase
{
    const char* name;
    std::function<void(Graphics&)> paint;
    Calls expected;
};

TEST(MSGraphicsUtil, PaintersDrawTheirExactCallSequences)
{
    const PainterCase cases[] = {
        {"raised 3D frame, 20 x 10 at 5,5",
         [](Graphics& g) { LobbyDraw3DFrame(g, 5, 5, 20, 10, false); },
         {"H rect 5,5,20,10", "D line 24,5,24,14", "D line 5,14,24,14", "S line 6,13,23,13",
          "S line 23,13,23,6"}},
        {"raised 3D frame, 7 x 5",
         [](Graphics& g) { LobbyDraw3DFrame(g, 0, 0, 7, 5, false); },
         {"H rect 0,0,7,5", "D line 6,0,6,4", "D line 0,4,6,4", "S line 1,3,5,3",
          "S line 5,3,5,1"}},
        {"sunken 3D frame",
         [](Graphics& g) { LobbyDraw3DFrame(g, 0, 0, 20, 10, true); },
         {"H rect 0,0,20,10", "D line 0,0,19,0", "D line 0,0,0,9", "F line 18,1,18,8",
          "F line 18,8,2,8", "S line 1,1,18,1", "S line 1,1,1,8"}},
        {"flat frame",
         [](Graphics& g) { LobbyDrawFrame(g, 0, 0, 20, 10, true); },
         {"S rect 0,0,20,10"}},
        {"thin frame",
         [](Graphics& g) { LobbyDrawFrame(g, 0, 0, 20, 10, false); },
         {"D line 19,0,19,9", "D line 0,9,19,9", "H line 1,1,1,8", "H line 1,1,18,1",
          "S line 1,8,18,8", "S line 18,8,18,1"}},
        {"field frame at 2,3",
         [](Graphics& g) { MSGraphicsUtil::DrawFrame3(g, 2, 3, 20, 10, true); },
         {"D rect 2,3,20,10", "H line 21,3,21,12", "H line 2,12,21,12", "S line 3,4,20,4",
          "S line 3,4,3,11", "F line 20,4,20,11", "F line 3,11,20,11"}},
        {"left arrow",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionLeft, 0, 0, 16, 16, false); },
         {"B line 6,8,6,8", "B line 7,7,7,9", "B line 8,6,8,10", "B line 9,5,9,11"}},
        {"disabled left arrow",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionLeft, 0, 0, 16, 16, true); },
         {"G line 6,8,6,8", "G line 7,7,7,9", "G line 8,6,8,10", "G line 9,5,9,11",
          "H line 10,6,10,12"}},
        {"disabled up arrow",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionUp, 0, 0, 16, 16, true); },
         {"G line 8,6,8,6", "G line 7,7,9,7", "G line 6,8,10,8", "G line 5,9,11,9",
          "H line 6,10,12,10"}},
        {"disabled right arrow",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionRight, 0, 0, 16, 16, true); },
         {"G line 9,8,9,8", "H line 9,9,9,10", "G line 8,7,8,9", "H line 8,10,8,11",
          "G line 7,6,7,10", "H line 7,11,7,12", "G line 6,5,6,11", "H pixel 10,9"}},
        {"disabled down arrow, 15 x 11",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionDown, 0, 0, 15, 11, true); },
         {"G line 4,3,10,3", "G line 5,4,9,4", "H line 10,4,11,4", "G line 6,5,8,5",
          "H line 9,5,10,5", "G line 7,6,7,6", "H line 8,6,9,6", "H pixel 8,7"}},
        {"down arrow",
         [](Graphics& g) { MSGraphicsUtil::DrawArrow(g, kDirectionDown, 0, 0, 15, 11, false); },
         {"B line 4,3,10,3", "B line 5,4,9,4", "B line 6,5,8,5", "B line 7,6,7,6"}},
        {"no such direction",
         [](Graphics& g) {
             MSGraphicsUtil::DrawArrow(g, static_cast<Direction>(7), 0, 0, 16, 16, false);
         },
         {}},
        {"tab",
         [](Graphics& g) { MSGraphicsUtil::DrawTab(g, 10, 0, 50, 20); },
         {"F fill 10,2,40,18", "F line 12,1,49,1", "F line 11,2,49,2", "H line 10,2,10,19",
          "H pixel 11,1", "H line 12,0,48,0", "S line 48,2,48,19", "D pixel 48,1",
          "D line 49,2,49,19"}},
        {"checked radio",
         [](Graphics& g) { MSGraphicsUtil::DrawRadio(g, 0, 0, 13, 13, false, true); },
         {"k fillellipse 0,0,13,13", "S arc 0,0,13,13,45,180", "D arc 1,1,11,11,45,180",
          "H arc 0,0,13,13,235,180", "F arc 1,1,11,11,235,180", "T fillellipse 4,4,4,4"}},
        {"pressed radio at 1,1",
         [](Graphics& g) { MSGraphicsUtil::DrawRadio(g, 1, 1, 12, 12, true, false); },
         {"F fillellipse 1,1,12,12", "S arc 1,1,12,12,45,180", "D arc 2,2,10,10,45,180",
          "H arc 1,1,12,12,235,180", "F arc 2,2,10,10,235,180"}},
        {"pressed unchecked check box",
         [](Graphics& g) { MSGraphicsUtil::DrawCheck(g, 0, 0, 13, 13, true, false); },
         {"F fill 0,0,13,13", "S line 0,0,12,0", "S line 0,0,0,12", "H line 12,0,12,12",
          "H line 0,12,12,12", "D line 1,1,11,1", "D line 1,1,1,11", "F line 11,1,11,11",
          "F line 1,11,11,11"}},
        {"checked check box, 16 high: mark from m = 8",
         [](Graphics& g) { MSGraphicsUtil::DrawCheck(g, 0, 0, 16, 16, false, true); },
         {"k fill 0,0,16,16", "S line 0,0,15,0", "S line 0,0,0,15", "H line 15,0,15,15",
          "H line 0,15,15,15", "D line 1,1,14,1", "D line 1,1,1,14", "F line 14,1,14,14",
          "F line 1,14,14,14", "T line 3,7,3,9", "T line 4,8,4,10", "T line 5,9,5,11",
          "T line 6,8,6,10", "T line 7,7,7,9", "T line 8,6,8,8", "T line 9,5,9,7"}},
    };
    for (const PainterCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder g;
        c.paint(g);
        EXPECT_EQ(g.mCalls, c.expected);
        EXPECT_EQ(g.GetTranslateX(), 0);
        EXPECT_EQ(g.GetTranslateY(), 0);
    }
}

TEST(MSGraphicsUtil, CallsCarryTheClipInForce)
{
    PaintRecorder g;
    g.PushClipRect(0, 0, 10, 4);
    LobbyDrawFrame(g, 0, 0, 20, 10, true);
    g.PopClipRect();
    EXPECT_EQ(g.mCalls, Calls{"S rect 0,0,20,10 clip 0,0,10,4"});
}

TEST(MSGraphicsUtil, ArrowIgnoresItsPositionArgumentsAndFollowsTheOrigin)
{
    PaintRecorder atZero;
    MSGraphicsUtil::DrawArrow(atZero, kDirectionUp, 0, 0, 16, 16, false);
    PaintRecorder atTen;
    MSGraphicsUtil::DrawArrow(atTen, kDirectionUp, 10, 10, 16, 16, false);
    EXPECT_EQ(atTen.mCalls, atZero.mCalls);

    PaintRecorder moved;
    moved.Translate(3, 4);
    MSGraphicsUtil::DrawArrow(moved, kDirectionUp, 0, 0, 16, 16, false);
    EXPECT_EQ(moved.mCalls.front(), "B line 11,10,11,10");
}

TEST(MSGraphicsUtil, CheckedCheckBoxMatchesItsPicture)
{
    ArtTarget target(13, 13);
    MSGraphicsUtil::DrawCheck(target.G(), 0, 0, 13, 13, false, true);
    const std::vector<std::string> expected = {
        "SSSSSSSSSSSSH", //
        "SDDDDDDDDDDFH", //
        "SDkkkkkkkkkFH", //
        "SDkkkkkkkTkFH", //
        "SDkkkkkkTTkFH", //
        "SDkTkkkTTTkFH", //
        "SDkTTkTTTkkFH", //
        "SDkTTTTTkkkFH", //
        "SDkkTTTkkkkFH", //
        "SDkkkTkkkkkFH", //
        "SDkkkkkkkkkFH", //
        "SFFFFFFFFFFFH", //
        "HHHHHHHHHHHHH", //
    };
    EXPECT_EQ(target.Art(), expected);
}

TEST(MSGraphicsUtil, CloseCrossAndDisabledArrowMatchTheirPictures)
{
    ArtTarget cross(12, 12);
    MSGraphicsUtil::DrawCloseX(cross.G(), 0, 0, 12, 12);
    const std::vector<std::string> x = {
        "............", "............", "..BB....BB..", "...BB..BB...",
        "....BBBB....", ".....BB.....", ".....BB.....", "....BBBB....",
        "...BB..BB...", "..BB....BB..", "............", "............",
    };
    EXPECT_EQ(cross.Art(), x);

    ArtTarget arrow(12, 12);
    MSGraphicsUtil::DrawArrow(arrow.G(), kDirectionRight, 0, 0, 12, 12, true);
    const std::vector<std::string> right = {
        "............", "............", "............", "....G.......",
        "....GG......", "....GGG.....", "....GGGG....", "....GGGHH...",
        "....GGHH....", "....GHH.....", ".....H......", "............",
    };
    EXPECT_EQ(arrow.Art(), right);
}

TEST(MSGraphicsUtil, DirectionNamesIgnoreCase)
{
    const struct
    {
        const char* word;
        bool known;
        Direction direction;
    } cases[] = {
        {"Left", true, kDirectionLeft},      {"RIGHT", true, kDirectionRight},
        {"up", true, kDirectionUp},          {"Down", true, kDirectionDown},
        {"Sideways", false, kDirectionLeft}, {"", false, kDirectionLeft},
    };
    for (const auto& c : cases) {
        Direction d = kDirectionLeft;
        EXPECT_EQ(DirectionFromName(c.word, d), c.known) << c.word;
        EXPECT_EQ(d, c.direction) << c.word;
    }
}

} // namespace
} // namespace QORAPI
