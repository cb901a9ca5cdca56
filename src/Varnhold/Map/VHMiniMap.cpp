// The minimap's life cycle, its transformations, the view outline and the overlay's texture.
#include "VHMiniMap.h"

#include <algorithm>
#include <cmath>

#include "GE3DLine.h"
#include "GE3DPoint.h"
#include "GEViewport.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

GEVector gMiniMapLight(0.0f, 1.0f, 0.0f);
const GEColor gMiniMapAmbient{0.10274510f, 0.13254902f, 0.18823530f};

namespace {

constexpr float kSquareRootOfTwo = 1.4142135f;
constexpr float kQuarterTurn = 0.7853982f; // 45 degrees
constexpr float kViewPitch = -0.5235988f;  // -30 degrees
constexpr float kLowestViewHeight = 5.0f;
constexpr float kShortestViewSide = 32.0f;

// Tile space into a picture of `extent` pixels (or cells) a side: the map's diamond band turned
// upright, the band's corner (0, h) at the origin, and a short side centred. `reverse` undoes
// every step in the opposite order.
void BuildTransformations(long w, long h, float extent, GETransformation& forward,
                          GETransformation& reverse)
{
    const long n = w + h;
    const float s = (extent - 1.0f) / (static_cast<float>(std::max(w, h)) * kSquareRootOfTwo);
    forward.MakeIdentity();
    forward.Rotate(-kQuarterTurn, 0.0f, 0.0f);
    forward.Scale(1.0f, -s, 1.0f);
    GE3DPoint corner;
    forward.Apply(GE3DPoint(0.0f, static_cast<float>(h), 0.0f), corner);
    forward.Translate(GEVector(-corner.x, -corner.y, 0.0f));
    forward.Scale(s, 1.0f, 1.0f);

    GE3DPoint far;
    forward.Apply(GE3DPoint(static_cast<float>(n) + 0.5f, static_cast<float>(w) + 0.5f, 0.0f), far);
    const float marginX = extent - far.x - 1.0f;
    const float marginY = extent - far.y - 1.0f;
    const float dx = marginX >= 4.0f ? marginX / 2.0f : 0.0f;
    const float dy = marginY >= 4.0f ? marginY / 2.0f : 0.0f;
    forward.Translate(GEVector(dx, dy, 0.0f));

    reverse.MakeIdentity();
    reverse.Translate(GEVector(-dx, -dy, 0.0f));
    reverse.Scale(1.0f / s, 1.0f, 1.0f);
    reverse.Translate(GEVector(corner.x, corner.y, 0.0f));
    reverse.Scale(1.0f, -1.0f / s, 1.0f);
    reverse.Rotate(kQuarterTurn, 0.0f, 0.0f);
}

GE2DPoint Apply(const GETransformation& t, float x, float y)
{
    GE3DPoint out;
    t.Apply(GE3DPoint(x, y, 0.0f), out);
    return GE2DPoint(out.x, out.y);
}

} // namespace

VHMiniMap::VHMiniMap(GEScreen* screen, VHMap* map, VHPlayer* player)
    : RTSMiniMap(player, screen), mRememberedDots(new UList<MMPlayerUnit>[kCellCount]),
      mUnitDots(new UList<MMMapUnit>[kCellCount]), mSeenCounts(new uint16_t[kCellCount]())
{
    // Both pools keep their nodes while another minimap still holds some; then they stay as sized.
    UList<MMMapUnit>::sNodePool.SetSize(500, 40, 1);
    UList<MMPlayerUnit>::sNodePool.SetSize(500, 40, 1);
    const float length = std::sqrt(1.5f * 1.5f + 1.0f);
    gMiniMapLight = GEVector(0.0f, 1.5f / length, 1.0f / length);
    if (map != nullptr)
        SetMap(map);
}

VHMiniMap::~VHMiniMap()
{
    delete[] mRememberedDots;
    delete[] mUnitDots;
    delete[] mSeenCounts;
}

void VHMiniMap::SetMap(VHMap* map)
{
    mMap = map;
    if (map == nullptr)
        return;
    const long w = map->mMapWidth;
    const long h = map->mMapHeight;
    BuildTransformations(w, h, static_cast<float>(kRTSMiniMapPixels), mTileToPixel, mPixelToTile);
    const long k = std::min(std::min(w, h), kRTSMiniMapCells);
    BuildTransformations(w, h, static_cast<float>(k), mTileToCell, mCellToTile);

    // The tile-space extent of one pixel along each axis: the box around its four corners.
    float low[2] = {3.4e38f, 3.4e38f};
    float high[2] = {-3.4e38f, -3.4e38f};
    for (int corner = 0; corner < 4; ++corner) {
        const GE2DPoint p =
            Apply(mPixelToTile, static_cast<float>(corner & 1), static_cast<float>(corner >> 1));
        low[0] = std::min(low[0], p.x);
        high[0] = std::max(high[0], p.x);
        low[1] = std::min(low[1], p.y);
        high[1] = std::max(high[1], p.y);
    }
    mPixelTilesAcross = static_cast<long>(std::ceil(high[0] - low[0]));
    mPixelTilesDown = static_cast<long>(std::ceil(high[1] - low[1]));
    VHPresentation().MiniMapChanged(this);
    OpenOverlay(false);
}

void VHMiniMap::UpdateWorldTexture()
{
    CloseOverlay();
    CopyOverlayToWorld();
    OpenOverlay(false);
}

void VHMiniMap::ProjectToGround(const GEViewport& viewport, const GE2DPoint& screen, float height,
                                GE2DPoint& ground)
{
    GE3DLine line;
    VHMap::GetScreenLine(viewport, screen, line);
    float t = 0.0f;
    GE3DPoint point;
    if (!line.SolveForZ(height, t, point) || t < 0.0f)
        point = line.GetPoint(1.0f);
    ground = GE2DPoint(point.x, point.y);
}

void VHMiniMap::Refresh()
{
    // The outline is drawn as if the camera looked down at 30 degrees from at least height 5,
    // so that a camera turned up to the horizon still gives a closed shape. The camera is the
    // world's, which a camera move sets before it refreshes the outline; the global viewport takes
    // it only when the next frame is prepared, so it would leave the outline one move behind (and,
    // after the single move that places the camera as a game starts, at the viewport's origin).
    GEViewport view = gViewport;
    GETransformation camera = gWorld != nullptr ? gWorld->mCameraTransformation : gViewport.mCamera;
    GE3DPoint position = camera.GetPosition();
    position.z = std::max(position.z, kLowestViewHeight);
    camera.SetOrientationYPR(static_cast<float>(camera.GetYaw()), kViewPitch, 0.0f);
    camera.SetPosition(position);
    view.SetCameraTransformation(camera);

    const GERectangle& r = view.mViewRectangle;
    const GE2DPoint screen[4] = {GE2DPoint(r.left, r.top), GE2DPoint(r.right, r.top),
                                 GE2DPoint(r.right, r.bottom), GE2DPoint(r.left, r.bottom)};
    for (int i = 0; i < 4; ++i) {
        GE2DPoint ground;
        ProjectToGround(view, screen[i], 0.0f, ground);
        mViewCorners[i] = Apply(mTileToPixel, ground.x, ground.y);
    }
    const float top = static_cast<float>(mViewCorners[0].DistanceTo(mViewCorners[1]));
    const float longest = std::max(top, kShortestViewSide);
    // The side edges run from a top corner (0, 1) to its bottom corner (3, 2).
    const int sides[2][2] = {{0, 3}, {1, 2}};
    for (const auto& side : sides) {
        const GE2DPoint& from = mViewCorners[side[0]];
        GE2DPoint& to = mViewCorners[side[1]];
        const float length = static_cast<float>(from.DistanceTo(to));
        if (length > longest) {
            const float f = longest / length;
            to = GE2DPoint(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
        }
    }
}

void VHMiniMap::RefreshView()
{
    if (mMap != nullptr)
        Refresh();
}
