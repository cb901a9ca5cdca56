// The demo's figures: one low-polygon model for each kind of unit and building the demo shows,
// put together from boxes and roofs (four-sided pyramids) so that its outline tells its kind: a
// citizen with a basket, a soldier with shield and sword, an archer with a bow, a robed priest
// with a staff, the town centre's hall and tower, each building its own shape, a tree and a mine.
// A figure has two materials: "body", drawn with the figure's texture "<name>.tga", whose four
// quarters each hold one colour of the figure (a solid takes one quarter), and "player color",
// which the engine tints with the owner's colour, on the white quarter. Nature's figures (the
// tree, the mine) have no player colour. Test and demo data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GE3DPoint.h"

namespace VHDemoRoot {

// The player's colour: a solid on the white quarter of the "player color" material.
constexpr long kFigurePlayerColour = 3;

struct FigureSolid
{
    // A box from mLow to mHigh, or with mRoof a pyramid over the box's lower face rising to its
    // middle at mHigh's height.
    GE3DPoint mLow;
    GE3DPoint mHigh;
    bool mRoof;
    // The texture's quarter (0 to 2 the figure's colours, kFigurePlayerColour the player's).
    long mCell;
};

struct FigureTag
{
    const char* mName;
    GE3DPoint mPosition;
};

struct Figure
{
    // The graphics table's row name, the model's file name without ".cem" and the texture's
    // without ".tga".
    const char* mName;
    std::vector<FigureSolid> mSolids;
    std::vector<FigureTag> mTags;
    // The colours of the quarters 0 to 2, 0xRRGGBB.
    uint32_t mColours[3];
};

// The figures, in the order of their rows in the graphics table.
std::vector<Figure> DemoFigures();
// The figure's ".cem" bytes, written by the engine's model writer: every face with its own
// vertices and its outward normal (flat shading), counter-clockwise seen from outside, the body's
// solids first, then the player's colour.
std::string FigureModel(const Figure& figure);
// The figure's texture: 8 x 8 pixels, 24 bits, the quarters as FigureQuarter gives them.
std::string FigureTexture(const Figure& figure);
// The quarter (0 top left, 1 top right, 2 bottom left, 3 bottom right, top row of the image
// first) that the pixel at column x and row y (top row 0) of an 8 x 8 texture belongs to.
long FigureQuarter(unsigned x, unsigned y);
// Each figure's model and texture, by path under the data folder, with their bytes.
std::vector<std::pair<std::string, std::string>> DemoFigureFiles();

} // namespace VHDemoRoot
