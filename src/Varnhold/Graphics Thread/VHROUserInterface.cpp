/*
 * Refreshes the UI manager's copied data and the selection flag as the frame starts; SceneStarting
 * then reads that flag, so FrameStarting has to come first. The two panel functions supply the
 * rectangles whose depth is cleared, both starting at the same height. RenderScene sets up its own
 * device states and a full-surface viewport before handing over to the manager.
 */
#include "VHROUserInterface.h"

#include "GERasterizer.h"
#include "GESurface.h"
#include "UIAnchor.h"
#include "UIManager.h"
#include "VHGroup.h"
#include "VHPlayer.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHSelectedGroup.h"
#include "VHWorld.h"

bool gUnitPanelActive = false;
GEViewport gUIViewport;

namespace {

constexpr float kPanelTop = 0.71666664f;
constexpr float kLowerRightLeft = 0.8275f;
constexpr float kUnitPanelRight = 0.17f;

bool LocalPlayerHasSelection()
{
    if (gWorld == nullptr)
        return false;
    const VHPlayer* const local = gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer));
    if (local == nullptr)
        return false;
    // The selection this machine shows.
    if (local->mSyncedSelection != nullptr && local->mSyncedSelection->GetFirstUnit() != nullptr)
        return true;
    // A viewed unit counts by itself, even when the selection group is missing or has no first
    // unit.
    return local->mSyncedViewedUnit != nullptr;
}

} // namespace

GERectangle VHLowerRightPanel(const unsigned long w, const unsigned long h, const GERectangle& view)
{
    // Only the left and top edges depend on the window size; the right and bottom ones follow the
    // view rectangle, so the panel reaches the view's corner.
    return GERectangle::FromEdges(UIAnchor::GetPoint(8, kLowerRightLeft, w, h),
                                  UIAnchor::GetVerticalPoint(kPanelTop, w, h), view.right,
                                  view.bottom);
}

GERectangle VHUnitPanel(const unsigned long w, const unsigned long h, const GERectangle& view)
{
    return GERectangle::FromEdges(0.0f, UIAnchor::GetVerticalPoint(kPanelTop, w, h),
                                  UIAnchor::GetPoint(6, kUnitPanelRight, w, h), view.bottom);
}

void VHROUserInterface::FrameStarting()
{
    if (mManager != nullptr)
        mManager->CopyData();
    gUnitPanelActive = LocalPlayerHasSelection();
}

void VHROUserInterface::SceneStarting()
{
    const long state = VHRenderer().MainGameUIState();
    // In these states the depth is left alone, so the scene is still drawn where the panels would
    // be.
    if (gFreeCamera || state < 0 || state == kVHCinematicUIState)
        return;
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    unsigned long w = 0;
    unsigned long h = 0;
    VHFrameViewSize(w, h);
    const GERectangle& view = gU4E8F08.mViewRectangle;
    const unsigned long s = VHFrameScreen();
    rasterizer->ClearZBuffer(0.0f, VHLowerRightPanel(w, h, view), s);
    if (gUnitPanelActive)
        rasterizer->ClearZBuffer(0.0f, VHUnitPanel(w, h, view), s);
}

void VHROUserInterface::RenderScene()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr) {
        if (mManager != nullptr)
            mManager->DrawPolygons();
        return;
    }
    const unsigned long s = VHFrameScreen();
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    // Read before the setters below replace them. Without a screen state both values are 0, and 0
    // is what the end of the method then sets.
    const uint64_t fog = state != nullptr ? state->mFog : 0;
    const float alphaRef = state != nullptr ? state->mAlphaRefValue : 0.0f;
    rasterizer->SetFog(0, s);
    rasterizer->SetShadingColorSource(1, s);
    rasterizer->SetLighting(0, s);
    rasterizer->SetAlphaTestingRefValue(0.0f, s);
    rasterizer->SetZBuffer(0, s);
    rasterizer->SetCulling(0);
    // Without a surface the global viewport keeps the rectangle of an earlier frame. A 1920 by
    // 1080 surface gives the edges 0, 0, 1920, 1080.
    if (GESurface* const surface = rasterizer->GetRenderSurface(s))
        gUIViewport.mViewRectangle =
            GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(surface->GetWidth()),
                                   static_cast<float>(surface->GetHeight()));
    rasterizer->SetViewport(gUIViewport, s);
    if (mManager != nullptr)
        mManager->DrawPolygons();
    // Lighting, Z buffer, culling, shading source and viewport stay as set above; code drawing
    // after this must set its own.
    rasterizer->SetFog(static_cast<unsigned long>(fog), s);
    rasterizer->SetAlphaTestingRefValue(alphaRef, s);
}

void VHROUserInterface::FrameDone()
{
    if (mManager != nullptr)
        mManager->DrawText();
}
