/*
 * Turns mouse drags over the game view into paint actions on the map. A left press creates one
 * action for the whole stroke, each move adds the squares between the last tile and the current
 * one, and the action is posted whenever an area was accepted. The elevation kind chooses tool and
 * level for that action and adds a right drag, which raises or lowers the grabbed ground. Both
 * drags share the mouse capture and the pointer clip, so each release handler has to leave alone
 * what the other button still needs.
 */
#include "VHUIFSEPaint.h"

#include <cmath>
#include <vector>

#include "GE3DLine.h"
#include "GE3DPlane.h"
#include "ISEntity.h"
#include "RTSTile.h"
#include "UIEntity.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "VHMap.h"
#include "VHMapView.h"
#include "VHSEAPaint.h"
#include "VHSEServices.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kSpaceKey = 57;
// 2 sqrt 6 and sqrt 1.5: a height's hill and cliff levels.
constexpr double kHillLevels = 4.898979485566356;
// The ratio of the two is 4, so one cliff level is as high as four hill levels; Lift uses this for
// its limits.
constexpr double kCliffLevels = 1.224744871391589;
// Added before rounding down, so that a level of 2.999995, a little low from float arithmetic,
// counts as 3 and not 2.
constexpr double kRoundUp = 0.00001;

VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool IsDown(ISEntity* entity)
{
    return entity != nullptr && entity->GetValue() != 0;
}

int8_t LevelOf(const double value)
{
    // Rounds towards minus infinity, so -0.5 gives -1. The limits are applied before the cast,
    // because converting a double outside the range of int8_t is undefined.
    const double level = std::floor(value + kRoundUp);
    return static_cast<int8_t>(level < -128.0 ? -128.0 : (level > 127.0 ? 127.0 : level));
}

// The elevation of a map tile, 0 where there is none.
float TileElevation(const VHMap& map, int64_t x, int64_t y)
{
    const RTSTile* const tile = map.GetTile(static_cast<long>(x), static_cast<long>(y));
    return tile != nullptr ? tile->mElevation : 0.0f;
}

} // namespace

bool VHSEIsTopForm(const UIForm* form)
{
    return form != nullptr && form->GetManager() != nullptr &&
           form->GetManager()->GetTopForm() == form;
}

bool VHSEInGameView(const GE2DPoint& point)
{
    const GERectangle view = VHMapViewServices().GetViewRectangle();
    return point.x >= view.left && point.x <= view.right && point.y >= view.top &&
           point.y <= view.bottom;
}

VHUIFSEPaint::VHUIFSEPaint(VHUIFSEBrushGroup* group, const unsigned long id,
                           const GERectangle& rectangle, UIForm* form, const unsigned long order)
    : UIControl(0, id, rectangle, form, order, 0), mGroup(group)
{
    SetAlwaysDirty(true);
}

VHUIFSEPaint::~VHUIFSEPaint()
{
    // A stroke may still be under way when the control is destroyed, and its reference is then
    // dropped here.
    if (mAction != nullptr)
        mAction->Dereference();
}

bool VHUIFSEPaint::FindTile(const GE2DPoint& window, int64_t& x, int64_t& y, GE2DPoint& world) const
{
    const VHMap* const map = CurrentMap();
    if (map == nullptr)
        return false;
    GE3DPoint ground;
    VHMapViewServices().PointUnitOrTile(window, false, ground);
    world = GE2DPoint(ground.x, ground.y);
    // Tile mode shifts the point by half a tile: 3.2 becomes 2.7 and finds tile 2, where the other
    // mode finds 3.
    const double px = mTileMode ? ground.x - 0.5 : ground.x;
    const double py = mTileMode ? ground.y - 0.5 : ground.y;
    x = static_cast<int64_t>(std::trunc(px));
    y = static_cast<int64_t>(std::trunc(py));
    const int64_t side = static_cast<int64_t>(map->mGridSize);
    // Tests px and py rather than x and y, because truncation turns -0.4 into 0 and would take a
    // point just outside the map for tile 0. On a miss, x and y still hold the position that was
    // found.
    return px >= 0.0 && py >= 0.0 && x < side && y < side &&
           map->GetTile(static_cast<long>(x), static_cast<long>(y)) != nullptr;
}

bool VHUIFSEPaint::PaintAt(const int64_t x, const int64_t y)
{
    // The square has 2r + 1 tiles on a side: radius 2 around (10, 10) covers 8 to 12 both ways.
    // The radius is not read again during a drag, so a new brush size waits for a later press.
    const int64_t r = mRadius;
    return mAction != nullptr &&
           mAction->SetArea(static_cast<long>(x - r), static_cast<long>(y + r),
                            static_cast<long>(x + r), static_cast<long>(y - r));
}

void VHUIFSEPaint::ClampPointer(const bool clamp) const
{
    // The edges that scroll narrow to the game view while the pointer is held in it.
    if (auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(GetForm()))
        editor->SetScrollRegion(clamp);
    VHMapView& view = VHMapViewServices();
    if (clamp) {
        view.SetPointerClip(view.GetViewRectangle());
        return;
    }
    // The last pixel is one less than the size: a window 1920 wide is clipped to 0 through 1919.
    const GE2DPoint size = view.GetWindowSize();
    view.SetPointerClip(GERectangle::FromEdges(0.0f, 0.0f, size.x - 1.0f, size.y - 1.0f));
}

void VHUIFSEPaint::MouseLButtonDown()
{
    CaptureMouse();
    ClampPointer(true);
    // Drops an action left over from a stroke that never saw its release.
    if (mAction != nullptr)
        mAction->Dereference();
    // Comes before FindTile, because creating the action may set mTileMode, which FindTile reads.
    mAction = CreatePaintAction();
    int64_t x = 0;
    int64_t y = 0;
    GE2DPoint world;
    if (FindTile(VHMapViewServices().GetPointer(), x, y, world)) {
        mRadius = static_cast<int64_t>(mGroup->GetRadius());
        if (PaintAt(x, y))
            VHSEGame().PostAction(mAction);
    }
    mLastX = x;
    mLastY = y;
}

void VHUIFSEPaint::MouseMove(const GE2DPoint&)
{
    // Without an action no stroke is running, and the move neither paints nor highlights.
    if (mAction == nullptr)
        return;
    int64_t x = 0;
    int64_t y = 0;
    GE2DPoint world;
    if (FindTile(VHMapViewServices().GetPointer(), x, y, world) && (x != mLastX || y != mLastY)) {
        // A fast drag can skip tiles between two moves, so the whole line is painted. The loop
        // starts at 1 because the first point is the tile where the last move ended.
        std::vector<GE2DPoint> line;
        GE2DPoint(static_cast<float>(mLastX), static_cast<float>(mLastY))
            .InterpolateTo(GE2DPoint(static_cast<float>(x), static_cast<float>(y)), 1.0f, line);
        bool work = false;
        for (size_t i = 1; i < line.size(); ++i) {
            const bool painted = PaintAt(static_cast<int64_t>(std::lround(line[i].x)),
                                         static_cast<int64_t>(std::lround(line[i].y)));
            // PaintAt has already run in its own statement, so an earlier success cannot
            // short-circuit it and leave gaps in the line.
            work = painted || work;
        }
        if (work)
            VHSEGame().PostAction(mAction);
    }
    // Also kept off the map, so that a drag coming back in is joined to the place where it was
    // outside.
    mLastX = x;
    mLastY = y;
    mGroup->SetHighlight(world.x, world.y, mTileMode);
}

void VHUIFSEPaint::MouseLButtonUp()
{
    ReleaseCapturedMouse();
    if (mAction != nullptr)
        mAction->Dereference();
    // The null pointer is what ends the stroke for MouseMove.
    mAction = nullptr;
    ClampPointer(false);
}

void VHUIFSEPaint::CopyData()
{
    // Repeats the move even for a still mouse, since the view may have scrolled and put another
    // tile under the pointer. The call is virtual, so a right drag goes on to Lift as well.
    MouseMove(GetMouseLocation());
    UIControl::CopyData();
}

void VHUIFSEPaint::StoreMouseTile()
{
    int64_t x = 0;
    int64_t y = 0;
    GE2DPoint world;
    // Unlike the press and move handlers, this keeps the old tile when the pointer is off the map.
    if (FindTile(VHMapViewServices().GetPointer(), x, y, world)) {
        mLastX = x;
        mLastY = y;
    }
}

// ---- the elevation kind ----

VHUIFSEPaintElevation::VHUIFSEPaintElevation(VHUIFSEBrushGroup* group, const GERectangle& rectangle,
                                             UIForm* form, const unsigned long order,
                                             UIRadioButton* hills, UIRadioButton* cliffs,
                                             UISlider* hillLevel, UISlider* cliffLevel)
    : VHUIFSEPaint(group, 161, rectangle, form, order), mHills(hills), mCliffs(cliffs),
      mHillLevel(hillLevel), mCliffLevel(cliffLevel)
{}

bool VHUIFSEPaintElevation::Hills() const
{
    return mHills != nullptr && mHills->GetChecked();
}

bool VHUIFSEPaintElevation::Cliffs() const
{
    return mCliffs != nullptr && mCliffs->GetChecked();
}

int8_t VHUIFSEPaintElevation::HillLevel(const UISlider& slider)
{
    // The slider runs backwards: its maximum value gives -24 and 0 gives the highest level. A
    // maximum of 64 would give -24 to 40, the range Lift accepts.
    return static_cast<int8_t>(slider.GetMaximum() -
                               static_cast<int64_t>(slider.GetCurrentValue()) - 24);
}

int8_t VHUIFSEPaintElevation::CliffLevel(const UISlider& slider)
{
    // The same reversal in cliff levels; the lowest, -6, is as high as hill level -24.
    return static_cast<int8_t>(slider.GetMaximum() -
                               static_cast<int64_t>(slider.GetCurrentValue()) - 6);
}

VHSEAPaint* VHUIFSEPaintElevation::CreatePaintAction()
{
    mTileMode = false;
    VHMap* const map = CurrentMap();
    const VHSEElevationTool tool = Hills()    ? VHSEElevationTool::kHills
                                   : Cliffs() ? VHSEElevationTool::kCliffs
                                              : VHSEElevationTool::kCliffPaths;
    int8_t level = 0;
    // A left press during a right drag paints with the height of the grabbed tile and takes
    // precedence over the space key. Elevation 2.5 gives hill level 12 (12.25 rounded down) or
    // cliff level 3 (3.06); the cliff path tool keeps 0.
    if (IsDown(UIManager::sRMouseButton) && mRightDrag && map != nullptr) {
        const double elevation = TileElevation(*map, mRightX, mRightY);
        if (tool == VHSEElevationTool::kHills)
            level = LevelOf(elevation * kHillLevels);
        else if (tool == VHSEElevationTool::kCliffs)
            level = LevelOf(elevation * kCliffLevels);
    } else if (IsDown(UIKeyboardEntity(kSpaceKey)) && map != nullptr) {
        // With the space key held, the level comes from the tile under the pointer instead of a
        // slider, and stays 0 off the map.
        int64_t x = 0;
        int64_t y = 0;
        GE2DPoint world;
        if (FindTile(VHMapViewServices().GetPointer(), x, y, world))
            level = LevelOf(TileElevation(*map, x, y) / (map->mElevationStep * 0.5));
    } else if (tool == VHSEElevationTool::kHills) {
        level = mHillLevel != nullptr ? HillLevel(*mHillLevel) : 0;
    } else {
        // Cliffs and cliff paths share this slider.
        level = mCliffLevel != nullptr ? CliffLevel(*mCliffLevel) : 0;
    }
    return new VHSEAPaintElevation(map, tool, level);
}

void VHUIFSEPaintElevation::MouseLButtonUp()
{
    VHUIFSEPaint::MouseLButtonUp();
    // The base class has just released the capture and the pointer clip. If the right button is
    // still held, its drag starts afresh from the tile now under the pointer.
    if (IsDown(UIManager::sRMouseButton))
        MouseRButtonDown();
}

void VHUIFSEPaintElevation::MouseRButtonDown()
{
    const VHMap* const map = CurrentMap();
    GE3DPoint ground;
    if (map == nullptr ||
        !VHMapViewServices().PointUnitOrTile(VHMapViewServices().GetPointer(), false, ground))
        return;
    mRightX = static_cast<int64_t>(std::trunc(ground.x));
    mRightY = static_cast<int64_t>(std::trunc(ground.y));
    if (map->GetTile(static_cast<long>(mRightX), static_cast<long>(mRightY)) == nullptr)
        return;
    CaptureMouse();
    ClampPointer(true);
    const float elevation = TileElevation(*map, mRightX, mRightY);
    // Kept in hill levels whichever tool is checked; Lift converts it back to a height.
    mStartLevel = LevelOf(elevation * kHillLevels);
    mPlanePoint = GE3DPoint(ground.x, ground.y, elevation);
    mRightRadius = static_cast<int64_t>(mGroup->GetRadius());
    mRightDrag = true;
}

void VHUIFSEPaintElevation::MouseMove(const GE2DPoint& point)
{
    // With the left button down as well, the move falls through to painting.
    if (mRightDrag && GetHasMouseCapture() && IsDown(UIManager::sRMouseButton) &&
        !IsDown(UIManager::sLMouseButton)) {
        Lift();
        return;
    }
    VHUIFSEPaint::MouseMove(point);
}

void VHUIFSEPaintElevation::Lift()
{
    VHMap* const map = CurrentMap();
    if (map == nullptr || (!Hills() && !Cliffs()))
        return;
    GE3DLine line;
    map->GetScreenLine(VHMapViewServices().GetPointer(), line);
    // An upright plane through the grabbed point. Where the pointer's line meets it, the
    // difference in z tells how far the ground has been pulled; a line that misses it changes
    // nothing.
    const GE3DPlane plane(mPlanePoint, GEVector(1.0f, -1.0f, 0.0f));
    float t = 0.0f;
    if (!line.Intersects(plane, t))
        return;
    const GE3DPoint at = line.GetPoint(t);
    // From start level 10 (height 2.04), a pull of 0.5 gives 2.54, which is hill level 12 or cliff
    // level 3.
    const double h = static_cast<double>(mStartLevel) / kHillLevels + (at.z - mPlanePoint.z);
    const int8_t a = Hills() ? LevelOf(h * kHillLevels) : LevelOf(h * kCliffLevels);
    // Expressed in hill levels so that one pair of limits serves both tools: -24 to 40 for hills
    // is -6 to 10 for cliffs.
    const long b = Hills() ? a : 4l * a;
    const double elevation = TileElevation(*map, mRightX, mRightY);
    if (a == LevelOf(elevation * std::sqrt(6.0)) || b < -24 || b > 40)
        return;
    VHSEAPaintElevation* const step = new VHSEAPaintElevation(
        map, Hills() ? VHSEElevationTool::kHills : VHSEElevationTool::kCliffs, a);
    // The square stays around the tile grabbed at the press, with the radius from that moment,
    // however far the pointer moves.
    const int64_t r = mRightRadius;
    if (step->SetArea(static_cast<long>(mRightX - r), static_cast<long>(mRightY + r),
                      static_cast<long>(mRightX + r), static_cast<long>(mRightY - r)))
        VHSEGame().PostAction(step);
    step->Dereference();
}

void VHUIFSEPaintElevation::MouseRButtonUp()
{
    if (!mRightDrag)
        return;
    mRightDrag = false;
    // While the left button is down, the capture and the clip belong to its stroke, and its
    // release gives them up.
    if (GetHasMouseCapture() && !IsDown(UIManager::sLMouseButton)) {
        ReleaseCapturedMouse();
        ClampPointer(false);
    }
}
