// The units layer's markers: selection rings, ring gauges, status bars, labels and the
// footprint grids of placement previews, and the media they are drawn with.
#include <algorithm>
#include <cmath>

#include "ESVerify.h"
#include "GELine.h"
#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "GEVertexArray.h"
#include "UIAnchor.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHPreferences.h"
#include "VHROUnits.h"
#include "VHROUserInterface.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

// Makes, loads and frees the shared marker media and draws the markers from the frame's render
// lists. One small set of models, quads and lines serves all units: a draw method moves, scales or
// recolours the shared item just before handing it to the rasterizer. World anchors reach the
// window through GetScreenPoint, while the free functions that work out sizes, sections, edges and
// clip areas take plain values and draw nothing. LoadMedia has to run before the draw methods have
// anything to draw with, and DrawBars refreshes the bar sizes that DrawLabels also reads.
GEModel* sSelectionModels[kVHSelectionRings] = {};
GEModel* sRingModel = nullptr;
GERhombus* sFGBar = nullptr;
GERhombus* sBGBar = nullptr;
GELine* sLines = nullptr;
GETexture* sDottedLineTexture = nullptr;
GETexture* sSelectionTexture = nullptr;
GETexture* sAreaEffectTexture = nullptr;
GETexture* sTexture4E0 = nullptr;
GETexture* sTexture4E4 = nullptr;
GETexture* sTexture4E8 = nullptr;
// These starting values equal the lower limits in VHBarSizes. DrawBars recomputes all three from
// the window size on each call that has a rasterizer.
uint64_t sBarWidth = 24;
float sBarHeight = 2.0f;
float sBarStep = 5.0f;

GEColor gRingColor{0.0f, 1.0f, 0.0f};
GEColor gRingHighlightColor{0.537f, 0.678f, 1.0f};
GEColor gU5294A0{1.0f, 0.75f, 0.5f};
GEColor gU529490{1.0f, 0.56f, 0.25f};
GEColor gSelectionRingDark{1.0f, 0.375f, 0.0f};
// This pair also colours the placement grid: gBarColor for the outer square and gBarBackColor for
// the outline of blocked tiles, so a change here shows in both places.
GEColor gBarColor{0.0f, 1.0f, 0.0f};
GEColor gBarBackColor{1.0f, 0.0f, 0.0f};
GEColor gBarBorderColor{0.9f, 0.9f, 0.9f};
GEColor gHealthColor{0.0f, 0.0f, 0.7f};
GEColor gHealthBackColor{1.0f, 1.0f, 1.0f};

namespace {

// Upper limits of the selection size for each ring. Only the first two are compared, so sizes
// above 1.5 all take the last ring.
constexpr float kSelectionSizes[kVHSelectionRings] = {0.75f, 1.5f, 100.0f};
// Band widths in model units, where the ring's outer diameter is 1. They are scaled along with the
// ring, so the rings for larger units use a thinner share to keep the band from growing too broad.
constexpr float kSelectionWidths[kVHSelectionRings] = {0.08f, 0.05f, 0.025f};
constexpr float kSelectionScale = 1.3f;
constexpr float kPi = 3.14159265358979f;
constexpr unsigned long kRingVertices = 26;
constexpr unsigned long kRingTriangles = 10;
// Which turn k of the half disc's rim each of the gauge's vertices takes; -1 the centre.
constexpr int kRingRim[kRingVertices] = {-1, 3, 4,  -1, 4, 5,  -1, 2, 3, -1, 5,  6, -1,
                                         1,  2, -1, 6,  7, -1, 0,  1, 7, -1, -1, 0, -1};
// The vertices are grouped in threes by segment, and the first seven segments run from the middle
// of the rim outwards: 3-4, 4-5, 2-3, 5-6, 1-2, 6-7, 0-1. Reordering either table changes the
// order in which a count fills the gauge.
constexpr unsigned long kRingIndices[kRingTriangles][3] = {
    {0, 1, 2},    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {12, 13, 14},
    {15, 16, 17}, {18, 19, 20}, {21, 22, 25}, {25, 22, 23}, {25, 23, 24}};
constexpr float kLabelCut = 0.7135417f;
constexpr float kLabelPanelFraction = 185.0f / 1024.0f;
constexpr float kOwnerNameRaise = 10.0f;

GERasterizer* Rasterizer()
{
    return VHFrameRasterizer();
}

// Returns null when there is no texture manager or the load fails. The caller's pointer then stays
// null, so the next LoadMedia tries that texture again.
GETexture* LoadMarkerTexture(const char* name, const bool flags, const float bias,
                             const unsigned long filter)
{
    if (gTextureManager == nullptr)
        return nullptr;
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = 16;
    // One switch turns on both the alpha channel and the full mip chain; of the markers, only the
    // dotted line goes without them.
    description.mAlpha = flags ? 1 : 0;
    description.mFullMipChain = flags ? 1 : 0;
    GETexture* const texture = gTextureManager->LoadTexture(name, description);
    if (texture == nullptr)
        return nullptr;
    texture->SetStageAlphaMode(2, kgeAllStages);
    texture->SetStageColorMode(2, kgeAllStages);
    texture->SetStageMinFilterMode(filter, kgeAllStages);
    texture->SetStageMagFilterMode(filter, kgeAllStages);
    texture->SetStageMipFilterMode(filter, kgeAllStages);
    texture->SetStageMipMapBias(bias, kgeAllStages);
    texture->SetStageTextureAddressingMode(2, kgeAllStages);
    return texture;
}

// Drops this file's reference and clears the pointer, which is what lets LoadMedia build the item
// again later.
void Release(GEModel*& model)
{
    if (model != nullptr)
        model->Dereference();
    model = nullptr;
}

void Release(GETexture*& texture)
{
    if (texture != nullptr)
        texture->Dereference();
    texture = nullptr;
}

// A point turned about the vertical axis.
GE3DPoint Turned(const GE3DPoint& p, const float angle)
{
    // A positive angle turns from the x axis towards the y axis; the height is left alone.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return GE3DPoint(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
}

// Builds the half disc that DrawRings recolours for each unit. Vertices are not shared between the
// first seven wedges, even where they lie on the same point, so that each wedge can have a flat
// colour of its own.
void BuildRingGauge()
{
    sRingModel = VHCreateLayerModel("area effect", kRingTriangles, kRingVertices);
    if (sRingModel == nullptr)
        return;
    GEModelVertexList* const vertices = sRingModel->GetVertexList(0);
    for (unsigned long v = 0; v < kRingVertices && v < vertices->GetSize(); ++v) {
        // Rim step k lies at minus k sevenths of a half turn, so k = 0 is at (0.5, 0), k = 7 at
        // (-0.5, 0), and the steps between them bulge towards negative y.
        const GE3DPoint p = kRingRim[v] < 0 ? GE3DPoint(0.0f, 0.0f, 0.0f)
                                            : Turned(GE3DPoint(0.5f, 0.0f, 0.0f),
                                                     static_cast<float>(kRingRim[v]) * -kPi / 7.0f);
        vertices->SetPoint(p, v);
        // Maps the unit square around the centre onto the texture with v running against y. As y
        // is never positive here, the half disc uses just the half of the texture from v = 0.5 to
        // 1.
        vertices->SetTextureCoordinate(GETextureCoordinate{p.x + 0.5f, 0.5f - p.y}, v);
        vertices->SetColor(gRingHighlightColor, v);
        vertices->SetOpacity(1.0f, v);
    }
    GEModelPolygonList* const polygons = sRingModel->GetPolygonList(0);
    for (unsigned long t = 0; t < kRingTriangles && t < polygons->GetSize(); ++t)
        polygons->SetVertexIndices(t, kRingIndices[t][0], kRingIndices[t][1], kRingIndices[t][2]);
    sRingModel->SetTexture(sAreaEffectTexture, gScreenIndex);
    sRingModel->ComputeModelNormals();
    sRingModel->ComputeBoundingVolumes();
}

// The colours of a selection ring's vertex pairs: 0 light, 1 middle, 2 dark.
const GEColor& PairColor(const unsigned long n, const unsigned long pair)
{
    // One table per segment count that VHSelectionRingSegments can return. Each pattern repeats
    // after half a turn, so opposite sides of the ring match; with 8 segments, pairs 0 and 4 are
    // both light.
    static const int k6[6] = {0, 2, 2, 0, 2, 2};
    static const int k8[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    static const int k10[10] = {0, 1, 2, 2, 1, 0, 1, 2, 2, 1};
    const int shade = n == 6 ? k6[pair % 6] : (n == 8 ? k8[pair % 8] : k10[pair % 10]);
    return shade == 0 ? gU5294A0 : (shade == 1 ? gU529490 : gSelectionRingDark);
}

// Builds a closed band from n pairs of an outer and an inner vertex, with two triangles between
// neighbouring pairs. For n = 6 that is 12 vertices and 12 triangles: 10 from the loop and 2 that
// close the ring.
void BuildSelectionRing(const int k, const unsigned long n)
{
    GEModel* const model = VHCreateLayerModel("unit selection", 2 * n, 2 * n);
    sSelectionModels[k] = model;
    if (model == nullptr)
        return;
    GEModelVertexList* const vertices = model->GetVertexList(0);
    const GE3DPoint outer(0.0f, 0.5f, 0.0f);
    // The outer radius is 0.5, so the scale given to DrawMarker is the ring's outer diameter in
    // world units.
    const GE3DPoint inner(0.0f, 0.5f - kSelectionWidths[k], 0.0f);
    for (unsigned long j = 0; j < n; ++j) {
        const float angle = static_cast<float>(j) * 2.0f * kPi / static_cast<float>(n);
        vertices->SetPoint(Turned(outer, angle), 2 * j);
        vertices->SetPoint(Turned(inner, angle), 2 * j + 1);
        vertices->SetTextureCoordinate(GETextureCoordinate{0.5f, 0.0f}, 2 * j);
        vertices->SetTextureCoordinate(GETextureCoordinate{0.5f, 1.0f}, 2 * j + 1);
        for (unsigned long v = 2 * j; v <= 2 * j + 1; ++v) {
            vertices->SetColor(PairColor(n, j), v);
            vertices->SetOpacity(1.0f, v);
        }
    }
    GEModelPolygonList* const polygons = model->GetPolygonList(0);
    unsigned long t = 0;
    for (unsigned long j = 0; j + 1 < n; ++j) {
        polygons->SetVertexIndices(t++, 2 * j, 2 * j + 2, 2 * j + 1);
        polygons->SetVertexIndices(t++, 2 * j + 1, 2 * j + 2, 2 * j + 3);
    }
    // The last pair joins back to pair 0. The loop stops one pair short because its 2 * j + 2
    // would point past the last vertex here.
    polygons->SetVertexIndices(t++, 2 * n - 2, 0, 2 * n - 1);
    polygons->SetVertexIndices(t++, 2 * n - 1, 0, 1);
    model->SetTexture(sSelectionTexture, gScreenIndex);
    model->ComputeModelNormals();
    model->ComputeBoundingVolumes();
}

// Sets both ends of a line in window pixels. It leaves the line unchanged when the vertex array is
// missing or has fewer than two entries.
void SetLine(GELine& line, const GE2DPoint& a, const GE2DPoint& b, const GEColor& color,
             const float phase)
{
    GEVertexArray* const v = line.GetVertices();
    if (v == nullptr || v->GetSize() < 2)
        return;
    v->SetPoint(GE3DPoint(a.x, a.y, 0.0f), 0);
    v->SetPoint(GE3DPoint(b.x, b.y, 0.0f), 1);
    v->SetColor(color, 0);
    v->SetColor(color, 1);
    // The texture coordinate advances by 3 along each line whatever its length, so short edges
    // show a denser pattern. Changing the phase slides the pattern along the line.
    v->SetTextureCoordinate(GETextureCoordinate{phase, 0.0f}, 0);
    v->SetTextureCoordinate(GETextureCoordinate{phase + 3.0f, 0.0f}, 1);
}

// A model placed with a transformation's rotation (or none) at a point, scaled, drawn whole.
void DrawMarker(GERasterizer& rasterizer, GEModel* const model, const GETransformation& placement,
                const float scale)
{
    if (model == nullptr)
        return;
    // The model is shared between units, so its placement and scale still hold the previous unit's
    // values. Both must be set before PrepareTransforms.
    model->mPlacementTransformation = placement;
    model->mScale = scale;
    model->PrepareTransforms();
    rasterizer.Draw(model, VHFrameScreen(), 1.0f, gOrthographicView);
}

GETransformation At(const GE3DPoint& point)
{
    GETransformation t;
    t.SetPosition(point);
    return t;
}

// A unit without a class counts as not flying and so gets its ring from DrawSelection rather than
// DrawSelectionRings.
bool Flying(const VHRenderUnit& r)
{
    const VHUnitClass* const unitClass = static_cast<const VHUnitClass*>(r.mUnitClass);
    return unitClass != nullptr && unitClass->mCanFly;
}

void MarkerStates(GERasterizer& rasterizer, const unsigned long s)
{
    rasterizer.SetBlending(4, 5, s);
    rasterizer.SetCulling(0);
    SetWhiteLighting();
}

// Segment k owns vertices 3k to 3k + 2, for example 6, 7 and 8 for segment 2. This relies on the
// grouping in kRingRim.
void ColourSegment(GEModelVertexList& vertices, const long segment, const GEColor& color)
{
    for (unsigned long v = static_cast<unsigned long>(3 * segment);
         v < static_cast<unsigned long>(3 * segment + 3) && v < vertices.GetSize(); ++v)
        vertices.SetColor(color, v);
}

// Draws one screen rectangle with a colour for each corner. The bounds and rotation are reset on
// every call because the same quad is reused for many bars and sections.
void DrawQuad(GERasterizer& rasterizer, GERhombus& quad, const float left, const float top,
              const float right, const float bottom, const GEColor (&colors)[4])
{
    quad.mBounds = GERectangle::FromEdges(left, top, right, bottom);
    quad.mRotation = 0.0f;
    quad.ComputeRotation();
    if (GEVertexArray* const v = quad.GetVertices())
        for (unsigned long i = 0; i < 4 && i < v->GetSize(); ++i)
            v->SetColor(colors[i], i);
    rasterizer.Draw(&quad, VHFrameScreen());
}

// Gives the bar's anchor in model space, already multiplied by the model scale; the caller still
// has to apply the unit's placement. Media that is null or of another type gives the origin, which
// puts the bar at the unit's own position.
GE3DPoint StatusBarPoint(const VHMedia* const media, const float scale)
{
    const VHGraphicObject* const graphic = dynamic_cast<const VHGraphicObject*>(media);
    if (graphic == nullptr)
        return GE3DPoint(0.0f, 0.0f, 0.0f);
    const GE3DPoint& p = graphic->mStatusBarPoint;
    return GE3DPoint(p.x * scale, p.y * scale, p.z * scale);
}

// Stacks a unit's bars from row 0 upwards. A negative progress means no progress bar, and the
// health bars then start at row 0; with progress 0.4 and two health fractions, rows 0, 1 and 2 are
// used.
void DrawUnitBars(VHRenderUnit* const r)
{
    long row = 0;
    if (r->mProgress >= 0.0f)
        VHROUnits::DrawBar(r, gHealthColor, gHealthBackColor, r->mProgress, row++);
    for (const float fraction : r->mHealthFractions)
        VHROUnits::DrawBar(r, gBarColor, gBarBackColor, fraction, row++);
}

} // namespace

unsigned long VHSelectionRingSegments(const long modelDetail)
{
    return modelDetail == 0 ? 6 : (modelDetail == 1 ? 8 : 10);
}

// Takes the first ring whose limit is not below the size: 0.75 gives ring 0, 1.0 gives ring 1 and
// 2.0 gives ring 2.
int VHSelectionRingFor(const float selectionSize)
{
    for (int k = 0; k < kVHSelectionRings - 1; ++k)
        if (selectionSize <= kSelectionSizes[k])
            return k;
    return kVHSelectionRings - 1;
}

// Scales from a 1024 by 768 window and never goes below the sizes for it. At 1280 by 1024 the
// width is 30, the height about 2.67 and the row step about 6.67.
void VHBarSizes(const unsigned long width, const unsigned long height, uint64_t& barWidth,
                float& barHeight, float& barStep)
{
    barWidth = std::max<uint64_t>(
        static_cast<uint64_t>(std::floor(static_cast<float>(width) / 1024.0f * 24.0f)), 24);
    barHeight = std::max(2.0f * static_cast<float>(height) / 768.0f, 2.0f);
    barStep = std::max(5.0f * static_cast<float>(height) / 768.0f, 5.0f);
}

// Splits the filled and the empty part three quarters to one quarter each. With x0 = 100, w = 24
// and f = 0.5, the sections are 100 to 109 and 109 to 112 filled, then 112 to 121 and 121 to 124
// empty.
std::vector<VHBarSection> VHBarSections(const float x0, const float w, const float f,
                                        const GEColor& full, const GEColor& empty)
{
    // A full or empty bar has one colour and needs two sections only. The negated test also sends
    // a fraction that is not a number to the empty bar.
    if (f >= 1.0f || !(f > 0.0f)) {
        const GEColor* const color = f >= 1.0f ? &full : &empty;
        return {{x0, x0 + 0.75f * w, color, true}, {x0 + 0.75f * w, x0 + w, color, false}};
    }
    // The one-pixel minimums keep a nearly empty bar visible: with x0 = 100, w = 24 and f = 0.01,
    // the filled sections end at 101 and 102 instead of 100.18 and 100.24.
    const float filled1 = std::max(x0 + 0.75f * w * f, x0 + 1.0f);
    const float filled2 = std::max(x0 + w * f, filled1 + 1.0f);
    const float empty1 = std::max(filled2 + 0.75f * (w - w * f), filled2 + 1.0f);
    return {{x0, filled1, &full, true},
            {filled1, filled2, &full, false},
            {filled2, empty1, &empty, true},
            {empty1, x0 + w, &empty, false}};
}

// Lists the outer square first and the blocked outline after it, so DrawPlacement submits the
// blocked edges later. A clear footprint of 3 gives 12 edges; a fully blocked one gives the same
// 12 again as blocked edges.
std::vector<VHGridEdge> VHPlacementEdges(long n,
                                         const uint8_t (&flags)[kVHPlacementGrid][kVHPlacementGrid])
{
    // The edge tables have a row per grid line, so a footprint is at most one less than the
    // table's side.
    n = std::clamp<long>(n, 0, kVHPlacementGrid - 1);
    std::vector<VHGridEdge> edges;
    const int m = static_cast<int>(n);
    for (int i = 0; i < m; ++i) {
        edges.push_back({i, 0, i + 1, 0, false});
        edges.push_back({i, m, i + 1, m, false});
        edges.push_back({0, i, 0, i + 1, false});
        edges.push_back({m, i, m, i + 1, false});
    }
    // Horizontal edges (i, j)-(i + 1, j) and vertical edges (i, j)-(i, j + 1).
    bool horizontal[kVHPlacementGrid][kVHPlacementGrid] = {};
    bool vertical[kVHPlacementGrid][kVHPlacementGrid] = {};
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            if (flags[i][j] == 0) {
                // Each blocked tile flips its four sides, so a side shared by two blocked tiles is
                // flipped twice and disappears. Two blocked neighbours therefore leave one outline
                // of 6 edges instead of two squares of 4.
                horizontal[i][j] = !horizontal[i][j];
                horizontal[i][j + 1] = !horizontal[i][j + 1];
                vertical[i][j] = !vertical[i][j];
                vertical[i + 1][j] = !vertical[i + 1][j];
            }
    // Runs up to and including m, because the far sides of the last tiles lie on grid line m.
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= m; ++j) {
            if (horizontal[i][j])
                edges.push_back({i, j, i + 1, j, true});
            if (vertical[i][j])
                edges.push_back({i, j, i, j + 1, true});
        }
    return edges;
}

// Splits the view at a cut line so that labels can be clipped separately above and below it. With
// the free camera the whole view is the upper area and the cut is its bottom edge.
void VHLabelAreas(const unsigned long width, const unsigned long height, const GERectangle& view,
                  const bool freeCamera, const bool unitPanel, GERectangle& upper,
                  GERectangle& lower, float& cut)
{
    upper = view;
    lower = GERectangle::FromEdges(0.0f, 0.0f, 0.0f, 0.0f);
    cut = view.bottom;
    if (freeCamera)
        return;
    // The cut is a fixed share of the window height: about 548 pixels at a height of 768.
    cut = static_cast<float>(height) * kLabelCut;
    upper.bottom = cut;
    const float d = UIAnchor::GetPoint(6, kLabelPanelFraction, width, height);
    // The right edge is always inset by d, but the left edge only while the unit panel is up;
    // otherwise it follows the view.
    lower = GERectangle::FromEdges(unitPanel ? d : view.left, cut, static_cast<float>(width) - d,
                                   view.bottom);
}

// The result is a bit mask that DrawLabels tests bit by bit. With a cut of 548 and an extent of
// 16, a height of 530 gives 1, 570 gives 2 and 540 gives 3; a label that just touches the cut also
// gives 3.
int VHLabelClips(const float y, const float extent, const float cut)
{
    if (y + extent < cut)
        return 1;
    if (y - extent > cut)
        return 2;
    return 3;
}

int VHLabelFontSize(const unsigned long width)
{
    return width >= 1600 ? 16 : (width >= 1280 ? 12 : 0);
}

void GetScreenPoint(const GE3DPoint& p, GE2DPoint& screen)
{
    GetScreenPoint(gU4E8F08, gOrthographicView, p, screen);
}

// Turns the point into camera space, where the rows of the matrix give right, forward and up, and
// scales it around the view's centre. The result is relative to the view rectangle's top left
// corner, with y growing downwards.
void GetScreenPoint(const GEViewport& view, const bool ortho, const GE3DPoint& p,
                    GE2DPoint& screen)
{
    const auto& m = view.mWorldToCamera.m;
    const float right = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    const float forward = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    const float up = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    float w = ortho ? 1.0f : forward;
    // A point level with the camera has no depth to divide by, so 1 stands in and the result stays
    // finite.
    if (w == 0.0f)
        w = 1.0f;
    // With the absolute depth, a point behind the camera keeps its left or right side instead of
    // being mirrored. The caller gets no sign that the point was behind.
    w = std::fabs(w);
    const float k = ortho ? view.mOrthographicXScale : view.mPerspectiveXScale;
    // The half width scales both axes, so a world length covers the same number of pixels across
    // and up. With a half width of 512, k = 1, right = 2 and forward = 10, the point lies 102.4
    // pixels right of the centre.
    const float s = view.mHalfWidth;
    screen.x = view.mCenterX - view.mViewRectangle.left + s * k * right / w;
    screen.y = view.mCenterY - view.mViewRectangle.top - s * k * up / w;
}

// Creates only what is still null, so a repeated call fills gaps and leaves the rest alone. The
// textures come before the lines and models because those are given the texture pointers as they
// are built.
void VHROUnits::LoadMedia()
{
    if (sBGBar == nullptr)
        sBGBar = new GERhombus();
    ES_VERIFY(sBGBar != NULL);
    if (sFGBar == nullptr)
        sFGBar = new GERhombus();
    ES_VERIFY(sFGBar != NULL);
    if (sDottedLineTexture == nullptr)
        sDottedLineTexture = LoadMarkerTexture("textures\\DottedLine", false, 0.0f, 0);
    if (sTexture4E0 == nullptr)
        sTexture4E0 = LoadMarkerTexture("textures\\UnitCommandConfirmation", true, -1.0f, 1);
    if (sTexture4E4 == nullptr)
        sTexture4E4 = LoadMarkerTexture("textures\\PathCommandConfirmation", true, -1.0f, 1);
    if (sTexture4E8 == nullptr)
        sTexture4E8 = LoadMarkerTexture("textures\\ClickCommandConfirmation", true, -1.0f, 1);
    if (sSelectionTexture == nullptr)
        sSelectionTexture = LoadMarkerTexture("textures\\UnitSelection", true, -1.0f, 1);
    if (sAreaEffectTexture == nullptr)
        sAreaEffectTexture = LoadMarkerTexture("textures\\UnitAreaEffectCircle", true, -1.0f, 1);
    if (sLines == nullptr) {
        sLines = new GELine[kVHPlacementLines];
        for (unsigned long i = 0; i < kVHPlacementLines; ++i) {
            SetLine(sLines[i], GE2DPoint{0.0f, 0.0f}, GE2DPoint{0.0f, 0.0f}, gBarColor, 0.0f);
            sLines[i].SetTexture(sDottedLineTexture, gScreenIndex);
        }
    }
    if (sRingModel == nullptr)
        BuildRingGauge();
    // The detail setting matters only while a ring is being built; a changed setting shows after
    // ReleaseMedia and a new LoadMedia. Without a setting, 2 is assumed, which gives 10 segments.
    const unsigned long segments =
        VHSelectionRingSegments(gModelDetail != nullptr ? *gModelDetail : 2);
    for (int k = 0; k < kVHSelectionRings; ++k)
        if (sSelectionModels[k] == nullptr)
            BuildSelectionRing(k, segments);
}

// Clears every pointer it frees, so a second call finds nothing to do and LoadMedia can start
// afresh.
void VHROUnits::ReleaseMedia()
{
    delete sBGBar;
    delete sFGBar;
    sBGBar = sFGBar = nullptr;
    delete[] sLines;
    sLines = nullptr;
    Release(sSelectionTexture);
    Release(sDottedLineTexture);
    Release(sAreaEffectTexture);
    Release(sTexture4E0);
    Release(sTexture4E4);
    Release(sTexture4E8);
    Release(sRingModel);
    for (GEModel*& model : sSelectionModels)
        Release(model);
}

void VHROUnits::DrawObjectSelection()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    MarkerStates(*rasterizer, VHFrameScreen());
    // Objects use ring 0 at any size, without rotation and without the enlargement that
    // DrawSelection gives to units on the ground.
    for (const VHRenderShadow* const b : VHRenderLists::sInstance.mObjectsWithBars)
        if (b->mSelectionSize > 0.0f)
            DrawMarker(*rasterizer, sSelectionModels[0], At(b->mPosition), b->mSelectionSize);
}

// Rings the selected units that do not fly and leaves the flying ones to DrawSelectionRings, so no
// unit is ringed by both.
void VHROUnits::DrawSelection()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    MarkerStates(*rasterizer, VHFrameScreen());
    rasterizer->SetAlphaTestingRefValue(0.0f, VHFrameScreen());
    for (const VHRenderUnit* const r : VHRenderLists::sInstance.mUnitsWithBars) {
        const float size = r->mSelectionSize;
        if (!(size > 0.0f) || Flying(*r))
            continue;
        // The ring is chosen by the plain size and only then enlarged: a size of 1.0 takes ring 1,
        // drawn with an outer diameter of 1.3.
        DrawMarker(*rasterizer, sSelectionModels[VHSelectionRingFor(size)], r->mTransformation,
                   kSelectionScale * size);
    }
    // The collision-sphere display: the smallest ring at each solid unit's inner sphere.
    if (gWorld == nullptr || !gWorld->mShowCollisionSpheres)
        return;
    for (const auto& entry : VHRenderLists::sInstance.mOpaqueUnits.Get()) {
        const VHRenderUnit& r = *entry.second;
        const auto* const unitClass = static_cast<const VHUnitClass*>(r.mUnitClass);
        if (unitClass == nullptr || r.mCategory < 2 || r.mModelVariant == 4 ||
            r.mModelVariant == 5 || !(unitClass->mInnerCollisionSphere > 0.0f))
            continue;
        DrawMarker(*rasterizer, sSelectionModels[0], r.mTransformation,
                   unitClass->mInnerCollisionSphere);
    }
}

void VHROUnits::DrawSelectionRings()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    MarkerStates(*rasterizer, s);
    // Flying units get a different depth mode from ground units, which is why they have a pass of
    // their own. The mode stays set when the method returns.
    rasterizer->SetZBuffer(2, s);
    rasterizer->SetAlphaTestingRefValue(0.0f, s);
    for (const VHRenderUnit* const r : VHRenderLists::sInstance.mUnitsWithBars)
        if (r->mSelectionSize > 0.0f && Flying(*r))
            DrawMarker(*rasterizer, sSelectionModels[0], r->mTransformation, r->mSelectionSize);
}

void VHROUnits::DrawRings()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr || sRingModel == nullptr)
        return;
    MarkerStates(*rasterizer, VHFrameScreen());
    GEModelVertexList* const vertices = sRingModel->GetVertexList(0);
    GETransformation placement;
    // The gauge takes the camera's yaw instead of the unit's, so the half disc keeps its open side
    // in the same direction on the screen however the unit or the camera turns.
    placement.SetOrientationYPR(gRenderEnvironment.mCameraYaw, 0.0f, 0.0f);
    for (const auto& entry : VHRenderLists::sInstance.mOpaqueUnits.Get()) {
        const VHRenderUnit& r = *entry.second;
        if (r.mRingCount <= 0 || !(r.mSelectionSize > 0.0f))
            continue;
        // Eight segments show counts up to 8; a larger count lights them all.
        const long c = std::min<long>(static_cast<long>(r.mRingCount), kVHRingSegments);
        // The previous unit's colours are still in the shared model, so these segments are written
        // again for each unit. A count of 3 puts the ring colour on segments 0 to 2, the middle
        // wedge and its two neighbours, and the highlight colour on 3 to 6.
        for (long segment = 0; segment < kVHRingSegments - 1; ++segment)
            ColourSegment(*vertices, segment, segment < c ? gRingColor : gRingHighlightColor);
        if (c == kVHRingSegments)
            ColourSegment(*vertices, kVHRingSegments - 1, gRingColor);
        placement.SetPosition(r.mTransformation.GetPosition());
        DrawMarker(*rasterizer, sRingModel, placement, r.mSelectionSize);
    }
}

void VHROUnits::DrawBars()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    rasterizer->SetBlending(1, 0, VHFrameScreen());
    rasterizer->SetCulling(0);
    SetWhiteLighting();
    unsigned long w = 0;
    unsigned long h = 0;
    VHFrameViewSize(w, h);
    // The sizes must be set before the first bar, since DrawBar and DrawObjectBars read them from
    // the shared variables.
    VHBarSizes(w, h, sBarWidth, sBarHeight, sBarStep);
    VHRenderLists& lists = VHRenderLists::sInstance;
    for (VHRenderUnit* const r : lists.mUnitsWithBars)
        DrawUnitBars(r);
    for (VHRenderShadow* const b : lists.mObjectsWithBars)
        DrawObjectBars(b);
    // The hovered unit and object come last, so their bars are drawn over those of the lists.
    if (lists.mHoveredUnit != nullptr)
        DrawUnitBars(lists.mHoveredUnit);
    if (lists.mHoveredObject != nullptr)
        DrawObjectBars(lists.mHoveredObject);
}

// Draws one bar of a unit, with higher rows further up the screen. It sets no blending itself and
// relies on the state DrawBars has set.
void VHROUnits::DrawBar(VHRenderUnit* const r, const GEColor& full, const GEColor& empty,
                        const float f, const long row)
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr || r == nullptr || sFGBar == nullptr)
        return;
    GE3DPoint anchor;
    r->mTransformation.Apply(StatusBarPoint(r->mGraphicObject, r->mModelScale), anchor);
    GE2DPoint p;
    GetScreenPoint(anchor, p);
    const float width = static_cast<float>(sBarWidth);
    // Rounding down puts the bar's left and top edges on whole pixels. An anchor at (400.6, 300.2)
    // with width 24, step 5 and row 2 gives a left edge of 388 and a top of 290.
    const float left = std::floor(p.x - std::floor(width / 2.0f));
    const float top = std::floor(p.y - static_cast<float>(row) * sBarStep);
    for (const VHBarSection& section : VHBarSections(left, width, f, full, empty)) {
        const GEColor& c = *section.mColor;
        const GEColor& b = gBarBorderColor;
        // The two arrays differ only in which corner takes the border colour, and mFirst picks
        // between them for filled and empty sections alike.
        const GEColor first[4] = {c, b, c, c};
        const GEColor second[4] = {b, c, c, c};
        DrawQuad(*rasterizer, *sFGBar, section.mLeft, top, section.mRight, top + sBarHeight,
                 section.mFirst ? first : second);
    }
}

// Draws an object's single health bar one row step above its anchor. Unlike DrawBar it sets the
// blending itself and puts the earlier factors back.
void VHROUnits::DrawObjectBars(VHRenderShadow* const b)
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr || b == nullptr || sFGBar == nullptr || sBGBar == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    // Without a screen state to read, the factors put back afterwards are the pair that
    // MarkerStates uses.
    const uint64_t source = state != nullptr ? state->mBlendSource : 4;
    const uint64_t destination = state != nullptr ? state->mBlendDestination : 5;
    rasterizer->SetBlending(1, 0, s);
    const GE3DPoint bar = StatusBarPoint(b->mGraphicObject, b->mModelScale);
    GE2DPoint p;
    // Objects have a position but no rotation here, so the scaled bar point is simply added to it.
    GetScreenPoint(
        GE3DPoint(bar.x + b->mPosition.x, bar.y + b->mPosition.y, bar.z + b->mPosition.z), p);
    const float width = static_cast<float>(sBarWidth);
    const float x = p.x - std::floor(width / 2.0f);
    const float y = p.y - sBarStep;
    const float f = b->mHealthFraction;
    const GEColor full[4] = {gBarColor, gBarColor, gBarColor, gBarColor};
    const GEColor empty[4] = {gBarBackColor, gBarBackColor, gBarBackColor, gBarBackColor};
    // Full and empty bars need one quad; anything between is split at the fraction. With x = 100,
    // width 24 and f = 0.25, the full part runs from 100 to 106 and the empty part from 106 to
    // 124.
    if (f >= 1.0f) {
        DrawQuad(*rasterizer, *sFGBar, x, y, x + width, y + sBarHeight, full);
    } else if (!(f > 0.0f)) {
        DrawQuad(*rasterizer, *sBGBar, x, y, x + width, y + sBarHeight, empty);
    } else {
        DrawQuad(*rasterizer, *sFGBar, x, y, x + width * f, y + sBarHeight, full);
        DrawQuad(*rasterizer, *sBGBar, x + width * f, y, x + width, y + sBarHeight, empty);
    }
    rasterizer->SetBlending(static_cast<unsigned long>(source),
                            static_cast<unsigned long>(destination), s);
}

// Walks the records and draws a label for those with a state text, or for the one record that
// gU529044 points to. That record is recognised by its address, so the array passed in must be the
// one the pointer refers to and not a copy.
void VHROUnits::DrawLabels(VHRenderUnit* const records, const unsigned long count)
{
    if (records == nullptr || count == 0)
        return;
    unsigned long w = 0;
    unsigned long h = 0;
    VHFrameViewSize(w, h);
    const int font = VHLabelFontSize(w);
    GERectangle upper;
    GERectangle lower;
    float cut = 0.0f;
    VHLabelAreas(w, h, gU4E8F08.mViewRectangle, gFreeCamera, gUnitPanelActive, upper, lower, cut);
    VHRendererHost& host = VHRenderer();
    const GEColor white{1.0f, 1.0f, 1.0f};
    for (unsigned long i = 0; i < count; ++i) {
        VHRenderUnit& r = records[i];
        const UWideString* text = nullptr;
        const GEColor* color = &white;
        GE3DPoint anchor = r.mTransformation.GetPosition();
        if (r.mStateKind != 0) {
            // Such a label is shown only when its text begins with a blank.
            const char* const label = r.mLabel.GetText();
            if (label == nullptr || label[0] != ' ')
                continue;
            text = &r.mLabel;
        } else if (&r == gU529044) {
            r.mTransformation.Apply(StatusBarPoint(r.mGraphicObject, r.mModelScale), anchor);
            text = &gU529030;
            color = &r.mTeamColor;
        } else {
            continue;
        }
        GE2DPoint p;
        GetScreenPoint(anchor, p);
        // Lifts this label clear of the bars, by 10 pixels plus one row step per health bar: with
        // two bars and a step of 5 it moves up 20 pixels. The step is the one left by the latest
        // DrawBars.
        if (&r == gU529044)
            p.y -= kOwnerNameRaise + sBarStep * static_cast<float>(r.mHealthFractions.size());
        // With the free camera the upper area is the whole view, so one draw is enough and the
        // height need not be measured.
        if (gFreeCamera) {
            host.DrawLabel(*text, font, *color, p, upper, true);
            continue;
        }
        const float extent = host.LabelHeight(*text, font);
        // A label that crosses the cut is drawn twice, once clipped to each area, so that both
        // parts show.
        const int clips = VHLabelClips(p.y, extent, cut);
        if ((clips & 1) != 0)
            host.DrawLabel(*text, font, *color, p, upper, false);
        if ((clips & 2) != 0)
            host.DrawLabel(*text, font, *color, p, lower, false);
    }
}

// Draws the ghost model, tinted red where it cannot be placed, and then the footprint grid for
// land buildings. It writes to the record it is given, setting its opacity to full.
void VHROUnits::DrawPlacement(VHRenderUnitRecord& ghost)
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    ghost.mOpacity = 1.0f;
    // A model scale of zero leaves out the model but not the grid below.
    if (ghost.mModelScale != 0.0f) {
        rasterizer->SetShadingColorSource(0, s);
        SetUnitLighting();
        const GERScreenState* const state = rasterizer->GetScreenState(s);
        if (ghost.mGhostCanPlace || state == nullptr) {
            DrawUnitModel(&ghost);
        } else {
            // The fog settings are copied out before the calls below change them, so the exact
            // values can be put back after the red ghost.
            const uint64_t fog = state->mFog;
            const uint64_t type = state->mFogType;
            const GEColor color = state->mFogColor;
            const float start = state->mFogStart;
            const float end = state->mFogEnd;
            float d = 0.0f;
            if (const VHGraphicObject* const graphic =
                    dynamic_cast<const VHGraphicObject*>(ghost.mGraphicObject))
                if (ghost.mModelVariant >= 0 &&
                    ghost.mModelVariant < static_cast<int64_t>(kVHGraphicSlotCount))
                    if (const GEModel* const model = graphic->mModels[ghost.mModelVariant]) {
                        // Takes the depth of the model's centre as the camera sees it. If the
                        // variant has no model, d stays 0.
                        GE3DPoint world;
                        ghost.mTransformation.Apply(model->mCenter, world);
                        GE3DPoint camera;
                        gU4E8F08.mWorldToCamera.Apply(world, camera);
                        d = camera.y;
                    }
            rasterizer->SetFog(1, s);
            rasterizer->SetFogColor(GEColor{1.0f, 0.0f, 0.0f}, s);
            // The fog range moves with the ghost, so the tint does not depend on its distance from
            // the camera. The model's centre lies 300 units into a range of 500, three fifths of
            // the way to full red.
            rasterizer->SetFogRange(d - 300.0f, d + 200.0f, s);
            DrawUnitModel(&ghost);
            rasterizer->SetFog(static_cast<unsigned long>(fog), s);
            rasterizer->SetFogType(static_cast<unsigned long>(type), s);
            rasterizer->SetFogColor(color, s);
            rasterizer->SetFogRange(start, end, s);
        }
    }
    VHUnitClass* const unitClass =
        const_cast<VHUnitClass*>(static_cast<const VHUnitClass*>(ghost.mUnitClass));
    if (unitClass == nullptr || !unitClass->IsLandBuilding() || sLines == nullptr)
        return;
    SetWhiteLighting();
    rasterizer->SetFog(0, s);
    rasterizer->SetShadingColorSource(1, s);
    // A depth range of zero width puts the grid lines at the very front, so ground and models in
    // front of them do not hide them.
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 0.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    rasterizer->SetZBuffer(2, s);
    rasterizer->SetZCompare(1, s);

    const long n = std::clamp<long>(static_cast<long>(ghost.mFootprint), 0, kVHPlacementGrid - 1);
    // Centres the footprint on the ghost's tile. At tile 10 a footprint of 3 starts at 9 and
    // covers tiles 9 to 11; a footprint of 4 starts at 8 and covers 8 to 11, one more tile on the
    // lower side.
    const long half = (n / 2 * 2) / 2;
    const long x0 = static_cast<long>(ghost.mGhostTileX) - half;
    const long y0 = static_cast<long>(ghost.mGhostTileY) - half;
    unsigned long batch = 0;
    for (const VHGridEdge& edge : VHPlacementEdges(n, ghost.mGhostSquares)) {
        GE2DPoint a;
        GE2DPoint b;
        // Each corner has a height of its own, so the grid follows the heights stored in the ghost
        // instead of lying flat.
        GetScreenPoint(GE3DPoint(static_cast<float>(x0 + edge.mI0),
                                 static_cast<float>(y0 + edge.mJ0),
                                 ghost.mGhostHeights[edge.mI0][edge.mJ0]),
                       a);
        GetScreenPoint(GE3DPoint(static_cast<float>(x0 + edge.mI1),
                                 static_cast<float>(y0 + edge.mJ1),
                                 ghost.mGhostHeights[edge.mI1][edge.mJ1]),
                       b);
        SetLine(sLines[batch++], a, b, edge.mBlocked ? gBarBackColor : gBarColor, gU4E9330);
        // The line array is drawn and refilled from the start whenever it is full: 70 edges go out
        // as 64 and then 6. The remainder is drawn after the loop.
        if (batch == kVHPlacementLines) {
            rasterizer->Draw(sLines, batch, s);
            batch = 0;
        }
    }
    if (batch != 0)
        rasterizer->Draw(sLines, batch, s);
    // Puts back fixed values, not saved ones: the full depth range and the depth modes 3 and 2.
    // The viewport must be handed over again for the new range to reach the rasterizer.
    gU4E8F08.mMinimumDepth = 0.0f;
    gU4E8F08.mMaximumDepth = 1.0f;
    rasterizer->SetViewport(gU4E8F08, s);
    rasterizer->SetZBuffer(3, s);
    rasterizer->SetZCompare(2, s);
}
