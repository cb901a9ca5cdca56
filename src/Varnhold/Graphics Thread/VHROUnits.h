// The units layer: every unit and map object of the frame's render lists with its animation
// frame, team colour, turning parts and transparency, the shadow casters just outside the view,
// the building ghosts of placement previews with their footprint grids, and around the models the
// selection rings, the ring gauges, the status bars and the unit labels. It only reads the render
// records the render-list fill made in its frame start. The media of the markers are made and
// loaded with the game media.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "GE3DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "VHRenderLists.h"
#include "VHRenderObject.h"

class GEFont;
class GELine;
class GEModel;
class GERhombus;
class GETexture;
class GETransformation;

class VHROUnits : public VHRenderObject
{
public:
    void FrameStarting() override;
    void SceneStarting() override {}
    void RenderScene() override;
    void FrameDone() override;

    static void DrawUnitModels(VHRenderList<VHRenderUnit>& list);
    // Through its overridable slot; DrawUnitModelBody is the default.
    static void DrawUnitModel(VHRenderUnit* unit);
    static void DrawUnitModelBody(VHRenderUnit* unit);
    static void DrawObjectModels(VHRenderList<VHRenderShadow>& list);
    static void DrawObjectModel(GETransformation& orientation, VHRenderShadow* object);

    // The markers' media: bar quads, the placement grid's lines, the selection rings and the ring
    // gauge with their textures, and the command confirmations' textures.
    static void LoadMedia();
    static void ReleaseMedia();

    static void DrawObjectSelection();
    static void DrawSelection();
    static void DrawRings();
    static void DrawSelectionRings();
    static void DrawBars();
    static void DrawBar(VHRenderUnit* unit, const GEColor& full, const GEColor& empty, float f,
                        long row);
    static void DrawObjectBars(VHRenderShadow* object);
    static void DrawLabels(VHRenderUnit* records, unsigned long count);
    static void DrawPlacement(VHRenderUnitRecord& ghost);
};

// Projects a world point to window pixels through the prepared viewport.
void GetScreenPoint(const GE3DPoint& point, GE2DPoint& screen);
// The same through a given view (orthographic or perspective).
void GetScreenPoint(const GEViewport& view, bool orthographic, const GE3DPoint& point,
                    GE2DPoint& screen);

constexpr int kVHSelectionRings = 3;
constexpr int kVHPlacementGrid = static_cast<int>(kVHRenderGhostGrid);
constexpr unsigned long kVHPlacementLines = 64;
// The ring gauge has eight segments; a larger ring count lights them all.
constexpr long kVHRingSegments = 8;

extern GEModel* sSelectionModels[kVHSelectionRings];
extern GEModel* sRingModel;
extern GERhombus* sFGBar;
extern GERhombus* sBGBar;
extern GELine* sLines;
extern GETexture* sDottedLineTexture;
extern GETexture* sSelectionTexture;
extern GETexture* sAreaEffectTexture;
extern GETexture* sTexture4E0;
extern GETexture* sTexture4E4;
extern GETexture* sTexture4E8;
extern uint64_t sBarWidth;
extern float sBarHeight;
extern float sBarStep;

extern GEColor gRingColor;
extern GEColor gRingHighlightColor;
extern GEColor gU5294A0;
extern GEColor gU529490;
extern GEColor gSelectionRingDark;
extern GEColor gBarColor;
extern GEColor gBarBackColor;
extern GEColor gBarBorderColor;
extern GEColor gHealthColor;
extern GEColor gHealthBackColor;

// The segment count of the selection rings at a model detail setting.
unsigned long VHSelectionRingSegments(long modelDetail);
// The selection ring that serves a selection size.
int VHSelectionRingFor(float selectionSize);
// The bars' width, height and row step in a window of a size.
void VHBarSizes(unsigned long width, unsigned long height, uint64_t& barWidth, float& barHeight,
                float& barStep);

// One coloured span of a bar on the screen: from x0 to x1, the part's colour, and whether it is
// the first (three-quarter) section.
struct VHBarSection
{
    float mLeft;
    float mRight;
    const GEColor* mColor;
    bool mFirst;
};
// The sections of a unit bar at a left edge, a width and a filled fraction.
std::vector<VHBarSection> VHBarSections(float left, float width, float fraction,
                                        const GEColor& full, const GEColor& empty);

// The outline edges of a placement grid of n tiles a side with its tile flags (0 blocked): the
// outer square's edges (blocked false) and the edges left set by the blocked tiles' toggles
// (blocked true), each from grid corner (i0, j0) to (i1, j1).
struct VHGridEdge
{
    int mI0;
    int mJ0;
    int mI1;
    int mJ1;
    bool mBlocked;
};
std::vector<VHGridEdge>
VHPlacementEdges(long n, const uint8_t (&flags)[kVHPlacementGrid][kVHPlacementGrid]);

// The labels' clip areas: the upper area, and the lower one below the panel line (empty with the
// free camera), in a window of a size over the game view.
void VHLabelAreas(unsigned long width, unsigned long height, const GERectangle& view,
                  bool freeCamera, bool unitPanel, GERectangle& upper, GERectangle& lower,
                  float& cut);
// The areas a label of an anchor height and extent is drawn in: 1 the upper, 2 the lower, 3 both
// (upper first).
int VHLabelClips(float y, float extent, float cut);
// The labels' font size by the window's width: 16, 12 or 0 for the interface's default font.
int VHLabelFontSize(unsigned long width);
