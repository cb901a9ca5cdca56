// The editor's painting tools: user actions that gather brush rectangles while the designer drags
// and work them off, newest first, each time the user-interface thread runs them. The paint
// surface makes one action on the button press, gives it a rectangle per brush position and posts
// it again whenever SetArea answered that there is work. Paint actions are never undone.
#pragma once

#include <cstdint>
#include <deque>

#include "GERectangle.h"
#include "VHAction.h"

class VHMap;

// A brush rectangle in tiles: a brush of radius r at (x, y) gives (x - r, y + r, x + r, y - r).
struct VHSEAPaintRect
{
    int64_t mXMin;
    int64_t mYMax;
    int64_t mXMax;
    int64_t mYMin;
};

class VHSEAPaint : public VHAction
{
public:
    explicit VHSEAPaint(VHMap* map) : mMap(map) {}

    // Adds a rectangle; whether the action has work to do.
    virtual bool SetArea(long xMin, long yMax, long xMax, long yMin) = 0;
    void Virtual8() override {}

protected:
    // Clears the renderer's camera flags, as every paint run does.
    static void ClearCameraFlags();

    VHMap* mMap;
    std::deque<VHSEAPaintRect> mPending;
};

// The elevation tools of the elevation page, by their buttons.
enum class VHSEElevationTool
{
    kHills,
    kCliffs,
    kCliffPaths,
};

// Raises or lowers the ground of the painted rectangles to a level: a hill level of
// 1 / (2 sqrt 6) each, a cliff level of 2 / sqrt 6 each; cliff paths only smooth and spread.
class VHSEAPaintElevation : public VHSEAPaint
{
public:
    VHSEAPaintElevation(VHMap* map, VHSEElevationTool tool, int8_t level)
        : VHSEAPaint(map), mTool(tool), mLevel(level)
    {}

    // True (and the rectangle kept) when some existing vertex of the rectangle, one vertex wider
    // on the high sides, differs from the level's target height; cliff paths always paint.
    bool SetArea(long xMin, long yMax, long xMax, long yMin) override;
    void Virtual4() override;

    // The height a level stands for with the tool.
    static float TargetHeight(VHSEElevationTool tool, int8_t level);

    VHSEElevationTool mTool;
    int8_t mLevel;
    // Every rectangle applied, as the tool widened it.
    std::deque<VHSEAPaintRect> mDone;
    // The last rectangle applied by the last run (all zero when none was pending).
    VHSEAPaintRect mLastChanged{};
};

// The bulldozer: removes every unit standing on the painted tiles, once each.
class VHSEAPaintMoutains : public VHSEAPaint
{
public:
    explicit VHSEAPaintMoutains(VHMap* map) : VHSEAPaint(map) {}

    // Always true: every rectangle is bulldozed.
    bool SetArea(long xMin, long yMax, long xMax, long yMin) override;
    void Virtual4() override;
};

// Paints a terrain with a colour group over the rectangles and scatters the terrain's ambient units
// (for the world player) over the painted tiles; an ambients-only terrain only plants.
class VHSEAPaintTerrain : public VHSEAPaint
{
public:
    VHSEAPaintTerrain(VHMap* map, long terrain, long colorGroup)
        : VHSEAPaint(map), mTerrain(terrain), mColorGroup(colorGroup)
    {}

    // Queues the rectangle when it touches a tile of the map.
    bool SetArea(long xMin, long yMax, long xMax, long yMin) override;
    void Virtual4() override;
    // Rolls the terrain's ambient chance on each tile of the rectangle and plants a random
    // ambient class where the world player may place it.
    void PlantTerrainUnits(long xMin, long xMax, long yMax, long yMin);

    int64_t mTerrain;
    int64_t mColorGroup;
};

// The rectangle of a scenario area while the designer drags it in the area editor: from the tile
// where the drag started to the last corner. Each run hands it to the area's receiver (the editor
// form's paint area, shown by the brush group).
class VHSEAPaintArea : public VHAction
{
public:
    typedef void (*Receiver)(const GERectangle& area);

    // The one-tile rectangle at (x, y); posts itself.
    VHSEAPaintArea(long x, long y, Receiver receiver);
    // Moves the corner and posts the action again; the same corner again posts nothing.
    void SetCorner(long x, long y);
    void Virtual4() override;
    void Virtual8() override {}

    GERectangle mArea;
    int64_t mAnchorX;
    int64_t mAnchorY;
    int64_t mCornerX;
    int64_t mCornerY;
    Receiver mReceiver;
};

// The seed of the editor's own random numbers (ambient planting, the map page's seeds): the
// interface clock's time unless a test fixed it. The simulation's generator is never used.
uint32_t VHSEEditorSeed();
// Fixes the seed (a test's); with no argument the clock's time again.
void VHSESetEditorSeed(bool fixed, uint32_t seed = 0);

// The unit type that the bulldozer removes before every other.
constexpr int64_t kVHSEBulldozerFirstType = 223;
