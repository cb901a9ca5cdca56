// The parts a graphic object files from its models when it loads: turret parts (sub-models named
// "turret_...") and colour groups (the materials named "player color" of one model), plus the table
// of tag-point kind names by which tag points are filed.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"

class GEModel;

// A turning part: its origin in the object's frame, its frame-0 transformation combined down the
// tree, and its model (no reference held: the graphic object holds the tree).
struct VHTurretPart
{
    GE3DPoint mPosition;
    GETransformation mTransformation;
    GEModel* mModel = nullptr;
};

// The materials of one model that take the owning player's colour (no model reference held).
struct VHColorGroup
{
    GEModel* mModel = nullptr;
    std::vector<uint64_t> mMaterials;
};

constexpr long kVHTagPointKindCount = 70;
constexpr unsigned long kVHTagPointKindNameSize = 64;
// By tag kind (the graphic-effect kinds); "invalid" for kinds that no tag point names.
extern const char gTagPointKindNames[kVHTagPointKindCount][kVHTagPointKindNameSize];
