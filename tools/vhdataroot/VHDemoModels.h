// The demo root's models: one small ".cem" file per model the graphics table names, written by the
// graphics engine's own model writer, with the tag points and boxes the units read (the attack
// point others face, the status bar, the launch points). Test and demo data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHDemoRoot {

// A cube of side 2 x half about the origin in one material of white, each face with its own four
// vertices and its outward normal (flat shading), in the ".cem" form; the drawing tests light it.
std::string FlatCubeModel(float half);

// A unit's box (x and y from -1 to 1, z from 0 to 2) with three "2dfire" tag points, at (-0.5, 0,
// 1), (0.5, 0, 1) and (0, 0.5, 2), where the effects of fires burn, in the ".cem" form.
std::string FireTagModel();

// A unit's body (x and y from -1 to 1, z from 0 to 1) with a turret part "turret_gun" on it, turning
// about the body's vertical axis, whose weapon mount stands at (1, 0, 1.25) when the turret faces
// along x, in the ".cem" form.
std::string TurretModel();

// Each model's path under the data folder with its bytes.
std::vector<std::pair<std::string, std::string>> DemoModels();

// The demo's graphics table: the fixture's rows (the knight and the tree), one row for each
// further model above, the farm field and the volcano, then from kDemoFirstFigureMedia on one row
// for each of the demo's figures (VHDemoFigures.h), under the figure's name, in their order.
constexpr long kDemoFirstFigureMedia = 10;
std::string DemoGraphicsRows();
// The media index of the figure of that name; -1 for none.
long DemoFigureGraphic(const std::string& figure);

// The media index of each demo class's graphic, by the fixture's row name: the classes show
// their figures (the arrow its model).
std::vector<std::pair<std::string, long>> DemoClassGraphics();

} // namespace VHDemoRoot
