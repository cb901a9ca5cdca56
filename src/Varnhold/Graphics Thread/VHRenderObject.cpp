/*
 * Prepares each frame's view for the graphics thread: the camera, viewport, lighting, terrain and
 * the moving bars of cinematics. Fn10E8D1 runs its body through an overridable slot; the body
 * calls Fn10C036, which advances the clocks and the bars and publishes the viewport, and then
 * updates, lights and transforms the terrain mesh. File-level flags decide how much work a call
 * repeats, so VHClearFrameGuards has to run between frames for Fn10C036 to work again. The
 * remaining functions set up and release the scene, start bar movements and post the stack of
 * layers to draw.
 */
#include "VHRenderObject.h"

#include <limits>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETerrainMesh.h"
#include "GEWindow.h"
#include "VHMap.h"
#include "TMTime.h"
#include "UIAnchor.h"
#include "UMFastMath.h"
#include "VHEffectQueues.h"
#include "VHGameUtilities.h"
#include "VHGraphics.h"
#include "VHLighting.h"
#include "VHModOverridables.h"
#include "VHRenderLists.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHWorld.h"

bool sSceneInitialised = false;
std::atomic<bool> gB529066{false};
std::atomic<bool> gB529068{false};
std::atomic<bool> gCameraFollowing{false};
GEViewport gU4E8F08;
float gU4E9330 = 0.0f;
float gF4BE374 = 1.0f;
float sLetterboxStart = 1.0f;
bool sLetterboxDirection = false;
// Share of the move completed per millisecond, the reciprocal of its duration. A 500 ms move gives
// 0.002, so after 125 ms in sF529080 the share is 0.25.
float sF52907C = 0.0f;
float sF529080 = 0.0f;
bool sB529088 = false;
float gRenderCameraYaw = 0.0f;

namespace {

typedef void (*VHFrameFunction)();
VHModOverridable* const sFn10E8D1Slot = gVHModOverridables.Add(
    "VHRenderObject::Fn10E8D1", kVHOverridablePresentation, &VHRenderObject::Fn10E8D1Body);

constexpr float kDesignWidth = 1600.0f;
constexpr float kDesignHeight = 1200.0f;
constexpr float kOpenTop = 35.0f;
constexpr float kOpenBottom = 1085.0f;
// The closed edges add up to 1200, which centres the narrowed view on the design height; the open
// edges add up to 1120, so the open view sits above the centre.
constexpr float kClosedTop = 259.574462890625f;
constexpr float kClosedBottom = 940.425537109375f;
constexpr float kScrollRate = 0.8f;
constexpr uint32_t kCameraTransformInterval = 99;

// The rasterizer and screen the graphics thread draws with.
GERasterizer* FrameRasterizer()
{
    // The choice rests on gGraphics alone: when it exists but has no rasterizer the result is
    // null, even if gRasterizer is set. Callers therefore test the result.
    return gGraphics != nullptr ? gGraphics->GetRasterizer() : gRasterizer;
}

unsigned long FrameScreen()
{
    return gGraphics != nullptr ? gGraphics->GetScreenIndex() : 0;
}

// The game window's size, or the render surface's without a window.
void ViewSize(unsigned long& width, unsigned long& height)
{
    // Zeroed first, so that with neither a window nor a surface the caller gets 0 by 0 and not
    // leftover values.
    width = height = 0;
    if (gGameWindow != nullptr) {
        width = gGameWindow->GetWidth();
        height = gGameWindow->GetHeight();
        return;
    }
    GERasterizer* const rasterizer = FrameRasterizer();
    GESurface* const surface =
        rasterizer != nullptr ? rasterizer->GetRenderSurface(FrameScreen()) : nullptr;
    if (surface != nullptr) {
        width = surface->GetWidth();
        height = surface->GetHeight();
    }
}

// Clears the strip above the top edge (down to `extra` pixels below it) and the strip below the
// bottom edge, both across the whole width.
void ClearBars(const float top, const float bottom, const float extra)
{
    GERasterizer* const rasterizer = FrameRasterizer();
    if (rasterizer == nullptr)
        return;
    unsigned long width = 0;
    unsigned long height = 0;
    ViewSize(width, height);
    const float w = static_cast<float>(width);
    // GetVerticalPoint takes a fraction of the design height, hence the division: an edge at 300
    // of 1200 is passed as 0.25. The extra is added afterwards, so it is in window pixels and does
    // not scale.
    const float topPixel = UIAnchor::GetVerticalPoint(top / kDesignHeight, width, height) + extra;
    const float bottomPixel = UIAnchor::GetVerticalPoint(bottom / kDesignHeight, width, height);
    const GEColor black{0.0f, 0.0f, 0.0f};
    rasterizer->Clear(black, GERectangle::FromEdges(0.0f, 0.0f, w, topPixel), FrameScreen());
    rasterizer->Clear(black,
                      GERectangle::FromEdges(0.0f, bottomPixel, w, static_cast<float>(height)),
                      FrameScreen());
}

GETerrainMesh* FrameTerrainMesh()
{
    // The mesh is a member of the map, so the pointer is good only as long as the map is; it is
    // fetched anew on each call and not kept.
    if (gWorld == nullptr || gWorld->GetMap() == nullptr)
        return nullptr;
    return &gWorld->GetMap()->mTerrainMesh;
}

void StartLetterbox(const unsigned long duration, const bool in)
{
    // Starting from the openness last applied keeps the bars from jumping when a move is reversed
    // halfway. The new move still takes its full duration, however short the remaining way.
    sLetterboxStart = gF4BE374;
    sF529080 = 0.0f;
    sLetterboxDirection = in;
    sF52907C =
        duration == 0 ? std::numeric_limits<float>::max() : 1.0f / static_cast<float>(duration);
}

} // namespace

namespace {

std::atomic<uint32_t (*)()> sRenderClock{nullptr};

} // namespace

void VHSetRenderClock(uint32_t (*const clock)())
{
    sRenderClock.store(clock);
    GETerrainMesh::SetWaterClock(clock);
}

uint32_t VHRenderTime()
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread swaps the clock in between.
    uint32_t (*const clock)() = sRenderClock.load();
    return clock != nullptr ? clock() : TMGetTime();
}

GERasterizer* VHFrameRasterizer()
{
    return FrameRasterizer();
}

unsigned long VHFrameScreen()
{
    return FrameScreen();
}

void VHFrameViewSize(unsigned long& width, unsigned long& height)
{
    ViewSize(width, height);
}

GEModel* VHCreateLayerModel(const char* const name, const unsigned long polygons,
                            const unsigned long vertices)
{
    if (gModelManager == nullptr)
        return nullptr;
    GEModel* const model = gModelManager->CreateModel(polygons, vertices, 1, 0, 1, 0, name, 1);
    if (model == nullptr)
        return nullptr;
    // This reference belongs to the caller, who has to release it.
    model->Reference();
    if (model->GetMaterialCount() > 0) {
        GEMaterial* const material = model->GetMaterial(0);
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, polygons);
        material->mFirstVertex = 0;
        material->mVertexCount = vertices;
    }
    return model;
}

float VHLetterboxTop(const float t)
{
    // Linear between the closed and the open edge. At 0.5 the top is 147.29 and the bottom
    // 1012.71.
    return t * kOpenTop + (1.0f - t) * kClosedTop;
}

float VHLetterboxBottom(const float t)
{
    return t * kOpenBottom + (1.0f - t) * kClosedBottom;
}

void VHRenderObject::Fn10E8D1()
{
    sFn10E8D1Slot->Get<VHFrameFunction>()();
}

void VHRenderObject::Fn10E8D1Body()
{
    static bool sFirst = true;
    static uint32_t sLastTransform = 0;
    static bool sMadeWanted = true;
    if (sFirst) {
        sLastTransform = VHRenderTime();
        sFirst = false;
    }
    GERasterizer* const rasterizer = FrameRasterizer();
    GETerrainMesh* const mesh = FrameTerrainMesh();
    // The full preparation is skipped only when the view has been followed before, a mesh exists
    // and its mAllChanged equals the value recorded last time. A change of that flag in either
    // direction triggers it, and so does a missing mesh.
    const bool needed =
        !(gCameraFollowing.load() && mesh != nullptr && mesh->mAllChanged == sMadeWanted);
    if (needed) {
        // Recorded before UpdateVisibleTerrain runs, so a change of the flag from there on shows
        // up as a difference on the next call.
        if (mesh != nullptr)
            sMadeWanted = mesh->mAllChanged;
        // Has to come before the terrain update, which reads the gViewport that this call brings
        // up to date.
        Fn10C036();
        // The tiles under the new view, lit for this frame: the mesh belongs to the world's map,
        // so the world is there whenever the mesh is.
        if (mesh != nullptr)
            mesh->UpdateVisibleTerrain(gWorld->mCameraTransformation, gViewport, 2, 1, 3,
                                       gOrthographicView);
        if (mesh != nullptr && rasterizer != nullptr) {
            SetTerrainLighting();
            rasterizer->Light(*mesh, FrameScreen());
        }
    }
    const uint32_t now = VHRenderTime();
    // Without a full preparation the mesh is transformed again only once 100 ms or more have
    // passed. The unsigned subtraction stays right when the millisecond clock wraps.
    // sLastTransform moves only here, so skipped calls add to the seconds handed over.
    if (mesh != nullptr && rasterizer != nullptr &&
        (now - sLastTransform > kCameraTransformInterval || needed)) {
        rasterizer->TransformToCamera(*mesh, gViewport,
                                      static_cast<float>(now - sLastTransform) / 1000.0f,
                                      gOrthographicView, !gCameraFollowing.load());
        sLastTransform = now;
    }
    // Set last, because the transformation above still needs the old value for its final argument.
    gCameraFollowing.store(true);
}

void VHRenderObject::Fn10C036()
{
    static bool sFirst = true;
    static uint32_t sLast = 0;
    if (sFirst) {
        sLast = VHRenderTime();
        sFirst = false;
    }
    // Returns before the clock is read, so repeated calls in a frame do not shorten the next dt,
    // which spans the time between two real preparations.
    if (gB529066.load())
        return;
    const uint32_t now = VHRenderTime();
    const float dt = static_cast<float>(now - sLast);
    sLast = now;
    // With a phase of 0.9, a step of 250 ms adds 0.2 and gives 1.1, which wraps to 0.1.
    gU4E9330 += dt * kScrollRate / 1000.0f;
    if (gU4E9330 >= 1.0f)
        gU4E9330 -= 1.0f;

    VHAdvanceLightClocks(dt);

    sF529080 += dt;
    // The share of the fade that has passed; past its end (and for a fade of no duration, whose
    // rate is the largest float) it is the whole, so that a fade towards where the bars already
    // are never multiplies an infinite share by 0.
    float o = sF529080 * sF52907C;
    if (!(o < 1.0f))
        o = 1.0f;
    // Moving in scales the start down to 0, moving out covers the rest up to 1. From 0.5, half of
    // a move in gives 0.25; from 0.25, half of a move out gives 0.625. A finished move in
    // multiplies by exactly 0, so the comparisons with 0 below are reliable.
    float t = sLetterboxDirection ? (1.0f - o) * sLetterboxStart
                                  : o * (1.0f - sLetterboxStart) + sLetterboxStart;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float top = VHLetterboxTop(t);
    const float bottom = VHLetterboxBottom(t);
    if (sB529088 || t == 0.0f) {
        ClearBars(top, bottom, 0.0f);
        sB529088 = false;
    }
    // Up to the assignment at the end of this block gF4BE374 still holds the previous openness,
    // which is how the block tells that the bars are just leaving the fully open state.
    if (t != gF4BE374) {
        VHRendererHost& host = VHRenderer();
        host.SetGameViewRectangle(GERectangle::FromEdges(0.0f, top, kDesignWidth, bottom));
        ClearBars(top, bottom, 1.0f);
        if (t == 0.0f)
            sB529088 = true;
        if (t == 1.0f) {
            host.ShowAllBackgrounds();
            host.RedrawAllForms();
        }
        if (gF4BE374 == 1.0f) {
            host.HideAllBackgrounds();
            host.RedrawAllForms();
        }
        gF4BE374 = t;
    }

    // The order matters: camera first, then the matrices, and only then is gViewport given to the
    // rasterizer, copied and passed on as the projection, so that all of them get the same
    // finished view. Without a world the previous camera stays.
    if (gWorld != nullptr)
        gViewport.SetCameraTransformation(gWorld->mCameraTransformation);
    gViewport.ComputeOrthographicMatrix();
    gViewport.ComputePerspectiveMatrix();
    if (GERasterizer* const rasterizer = FrameRasterizer())
        rasterizer->SetViewport(gViewport, FrameScreen());
    gU4E8F08 = gViewport;
    VHSetCameraProjection(gViewport);
    const GETransformation& camera = gViewport.mCamera;
    gRenderCameraYaw = static_cast<float>(UMArcTan2(-camera.m[0][1], camera.m[1][1]));
    gRenderEnvironment.mCameraYaw = gRenderCameraYaw;
    // The lighting update of the frame ends the preparation.
    VHUpdateLighting();
    gB529066.store(true);
}

void VHSetCameraProjection(const GEViewport& view)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            gCameraProjection.mRows[r][c] = view.mWorldToCamera.m[r][c];
    gCameraProjection.mOrthographic[0] = view.mOrthographicXScale;
    gCameraProjection.mOrthographic[1] = view.mOrthographicZScale;
    gCameraProjection.mOrthographic[2] = view.mOrthographicZOffset;
    gCameraProjection.mPerspective[0] = view.mPerspectiveXScale;
    gCameraProjection.mPerspective[1] = view.mPerspectiveZScale;
    gCameraProjection.mPerspective[2] = view.mPerspectiveZOffset;
}

void VHClearFrameGuards()
{
    // gCameraFollowing is left alone, so while it is set and the mesh flag is unchanged,
    // Fn10E8D1Body still skips the full preparation.
    gB529066.store(false);
    gB529068.store(false);
}

void VHInitialiseScene()
{
    if (sSceneInitialised)
        return;
    // Start and openness of 1 with a rate of 0 keep the computed openness at 1, so the bars stay
    // still until a move is started.
    gF4BE374 = 1.0f;
    sLetterboxStart = 1.0f;
    sF52907C = 0.0f;
    sF529080 = 0.0f;
    sLetterboxDirection = false;
    gB529066.store(false);
    // Forces a full preparation on the next Fn10E8D1Body, whatever the mesh flag says.
    gCameraFollowing.store(false);
    gB529068.store(false);
    VHResetLighting();
    sSceneInitialised = true;
}

void VHReleaseScene()
{
    if (!sSceneInitialised)
        return;
    VHReleaseEffectQueues();
    VHUnloadRenderLists();
    sSceneInitialised = false;
}

namespace {

void PostGameStack(const bool withInterface)
{
    if (gGraphics == nullptr)
        return;
    // Cleared before the pushes, so layers of the previous stack do not remain among the new ones.
    // Layers that do not exist are left out without disturbing the order of the others.
    gGraphics->PostClearRenderObjects();
    for (RTSRenderObject* const layer :
         {static_cast<RTSRenderObject*>(gROEffects), static_cast<RTSRenderObject*>(gROTerrain),
          static_cast<RTSRenderObject*>(gROGroundShadows), static_cast<RTSRenderObject*>(gROUnits),
          static_cast<RTSRenderObject*>(gROWater)})
        if (layer != nullptr)
            gGraphics->PostPushRenderObject(layer);
    if (withInterface && gROUserInterface != nullptr)
        gGraphics->PostPushRenderObject(gROUserInterface);
}

} // namespace

void VHPostGraphicsAll()
{
    PostGameStack(true);
}

void VHPostGraphicsInterfaceOnly()
{
    if (gGraphics == nullptr)
        return;
    gGraphics->PostClearRenderObjects();
    if (gROUserInterface != nullptr)
        gGraphics->PostPushRenderObject(gROUserInterface);
}

void VHResetGraphicsValues()
{
    // Posts the world layers without the user interface; no other state is changed here.
    PostGameStack(false);
}

void VHStartLetterboxIn(const unsigned long duration)
{
    StartLetterbox(duration, true);
}

void VHStartLetterboxOut(const unsigned long duration)
{
    StartLetterbox(duration, false);
}
