/*
 * Draws the world's mini-map inside a form and turns mouse input on it into a posted action or a
 * flare message. The pictures, the click bounds and the world extent are static, so one Update
 * serves every control, while location, scales and outline belong to each control. LoadMedia has
 * to run before Update for the map and world bitmaps to receive their textures; otherwise they
 * wait for the next Update. In each frame CopyData computes the scales and places pictures and
 * outline, and DrawPolygons then draws what it left. The mouse handlers use those same scales to
 * turn the pointer back into a mini-map point.
 */
#include "VHUIMiniMap.h"

#include <algorithm>
#include <cmath>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GEVertexArray.h"
#include "GETextureManager.h"
#include "ISEntity.h"
#include "RTSMiniMap.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIManager.h"
#include "VHALocalInput.h"
#include "VHAMiniMap.h"
#include "VHMChatMessages.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHMapView.h"
#include "VHUIFMainGame.h"
#include "VHUIFMainGameModes.h"
#include "VHUserInterface.h"

namespace {

// The main game form's state in which a left release sends a flare instead of posting the action.
// A flare that is sent puts the form back to state 0.
constexpr long kFlareState = 18;

// Applies the first two rows of the matrix with the third coordinate taken as 0; column 3 holds
// the translation.
GE2DPoint Apply(const GETransformation& t, float x, float y)
{
    return GE2DPoint(t.m[0][0] * x + t.m[0][1] * y + t.m[0][3],
                     t.m[1][0] * x + t.m[1][1] * y + t.m[1][3]);
}

void PlaceBitmap(GEBitmap* const bitmap, const GE2DPoint& location, const float sx, const float sy)
{
    if (bitmap == nullptr)
        return;
    bitmap->mLocation = location;
    bitmap->mScaleX = sx;
    bitmap->mScaleY = sy;
    bitmap->ComputeRotation();
}

// The window pixel of a design point under the draw mapping, rounded to the nearest.
float MapEdge(const float value, const float scale, const float offset)
{
    // Adding a half and taking the floor rounds halves upward on both sides of zero: 13.5 gives 14
    // and -2.5 gives -2. std::round would give -3 for the latter, so edges would shift unevenly
    // across zero.
    return std::floor(value * scale + offset + 0.5f);
}

} // namespace

VHUIMiniMap::VHUIMiniMap(unsigned long id, const GERectangle& rectangle, UIForm* form,
                         unsigned long formIndex, float inset)
    : UIControl(0, id, rectangle, form, formIndex, 0), mAction(new VHAMiniMap()), mInset(inset),
      mLocation(rectangle.left + inset, rectangle.top + inset)
{}

VHUIMiniMap::~VHUIMiniMap()
{
    // The action is reference counted, so the control gives up its reference instead of deleting
    // the object.
    mAction->Dereference();
}

void VHUIMiniMap::Update(const RTSMiniMap& miniMap, const long width, const long height)
{
    const long smaller = std::min(width, height);
    // A map of 48 by 100 tiles gives 48 / 64 = 0.75. From 64 tiles on the smaller side the value
    // stays at 1.
    sWorldExtent = smaller < 64 ? static_cast<float>(smaller) / 64.0f : 1.0f;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const GETransformation& t = miniMap.mTileToPixel;
    // Each edge needs a different point, because the transformation mixes both tile coordinates.
    // For a map of 100 by 100 the left edge is the x of (0.5, 99.5) and the right edge the x of
    // (199.5, 100.5). The edges may come out in either order, which ToMiniMap allows for.
    sBounds = GERectangle::FromEdges(Apply(t, 0.5f, h - 0.5f).x, Apply(t, 0.5f, h + 0.5f).y,
                                     Apply(t, w + h - 0.5f, w + 0.5f).x,
                                     Apply(t, w + h - 0.5f, w - 0.5f).y);
    gMiniMapTransformation = miniMap.mPixelToTile;
    if (sMapBitmap != nullptr)
        sMapBitmap->SetTexture(miniMap.mTerrainTexture, gScreenIndex);
    if (sWorldBitmap != nullptr) {
        sWorldBitmap->SetTexture(miniMap.mWorldTexture, gScreenIndex);
        const float e = sWorldExtent;
        // The corners go in the order top left, top right, bottom left, bottom right. With an
        // extent of 0.5 a quarter of the texture's area is drawn.
        sWorldBitmap->SetTextureCoordinates(
            GETextureCoordinate(0.0f, 0.0f), GETextureCoordinate(e, 0.0f),
            GETextureCoordinate(0.0f, e), GETextureCoordinate(e, e));
    }
}

void VHUIMiniMap::LoadMedia()
{
    // The map bitmap stands for the whole set: once it exists nothing is loaded again until
    // UnloadMedia has cleared it.
    if (sMapBitmap != nullptr)
        return;
    sMapBitmap = new GEBitmap();
    sWorldBitmap = new GEBitmap();
    sFlareBitmap = new GEBitmap();
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    sFlareTexture = gTextureManager != nullptr
                        ? gTextureManager->LoadTexture("textures\\Flare", description)
                        : nullptr;
    // Without the texture the three bitmaps stay in place and the flare bitmap has no picture. A
    // further LoadMedia does not try again, as the map bitmap already exists.
    if (sFlareTexture == nullptr)
        return;
    sFlareTexture->SetStageAlphaMode(2, kgeAllStages);
    sFlareTexture->SetStageColorMode(2, kgeAllStages);
    sFlareTexture->SetStageMinFilterMode(1, kgeAllStages);
    sFlareTexture->SetStageMagFilterMode(1, kgeAllStages);
    sFlareTexture->SetStageMipFilterMode(1, kgeAllStages);
    sFlareTexture->SetStageMipMapBias(0.0f, kgeAllStages);
    sFlareTexture->SetStageTextureAddressingMode(2, kgeAllStages);
    sFlareBitmap->SetTexture(sFlareTexture, gScreenIndex);
}

void VHUIMiniMap::UnloadMedia()
{
    // The loop runs over the addresses of the static pointers so that it can clear them. A null
    // pointer makes PlaceBitmap, Update and the drawing skip the picture, and lets LoadMedia start
    // afresh.
    for (GEBitmap** const bitmap : {&sMapBitmap, &sWorldBitmap, &sFlareBitmap}) {
        if (*bitmap != nullptr)
            (*bitmap)->Dereference();
        *bitmap = nullptr;
    }
    if (sFlareTexture != nullptr)
        sFlareTexture->Dereference();
    sFlareTexture = nullptr;
}

void VHUIMiniMap::GetScales(const bool formUnscaled, const GE2DPoint& window, const float share,
                            float& sx, float& sy)
{
    if (formUnscaled) {
        sx = 1.0f;
        sy = 1.0f;
        return;
    }
    // Only the horizontal scale is limited by the width. With a share of 1, a window of 1920 by
    // 1080 gives 1.8 for both, while 1200 by 1200 gives 2 vertically and 1.5 horizontally, so the
    // pictures become narrower than they are tall.
    sy = window.y * share / 600.0f;
    sx = std::min(window.x / 800.0f, sy);
}

GE2DPoint VHUIMiniMap::ToMiniMap(const GE2DPoint& pointer) const
{
    // Reverses the placement of the pictures: with the location at 10, a scale of 2 and the
    // pointer at 110, x is 50. The scales are those of the last CopyData or SetScales.
    const float x = (pointer.x - mLocation.x) / mScaleX;
    const float y = (pointer.y - mLocation.y) / mScaleY;
    // std::clamp is undefined when its lower limit exceeds the upper one, so the limits are sorted
    // first. The limits form an upright rectangle.
    return GE2DPoint(
        std::clamp(x, std::min(sBounds.left, sBounds.right), std::max(sBounds.left, sBounds.right)),
        std::clamp(y, std::min(sBounds.top, sBounds.bottom),
                   std::max(sBounds.top, sBounds.bottom)));
}

void VHUIMiniMap::PlaceOutline(const RTSMiniMap& miniMap)
{
    for (size_t i = 0; i < mOutline.size(); ++i) {
        const GE2DPoint& corner = miniMap.mViewCorners[i];
        // The result counts from the control's corner: corner 20, scale 2, location 10 and left
        // edge 8 give 42. CopyData adds the left edge again for the line, giving 50.
        mOutline[i] = GE2DPoint(mScaleX * corner.x + mLocation.x - mRectangle.left,
                                mScaleY * corner.y + mLocation.y - mRectangle.top);
    }
}

void VHUIMiniMap::CopyData()
{
    // The scales come first because both pictures and the outline below are placed with them.
    GetScales(false, VHMapViewServices().GetWindowSize(), UIAnchor::GetShare(GetForm()), mScaleX,
              mScaleY);
    VHMiniMap* const miniMap = gMiniMap;
    if (miniMap != nullptr)
        miniMap->UpdateWorldTexture();
    PlaceBitmap(sMapBitmap, mLocation, mScaleX, mScaleY);
    PlaceBitmap(sWorldBitmap, mLocation, 2.0f * mScaleX, 2.0f * mScaleY);
    // Clearing the flags first keeps the sides of an earlier frame from being drawn when there is
    // no mini-map.
    mSideShown.fill(false);
    if (miniMap != nullptr) {
        PlaceOutline(*miniMap);
        // A corner of a view that reaches above the horizon has no ground point; the sides that
        // touch it are left out.
        const auto finite = [](const GE2DPoint& p) {
            return std::isfinite(p.x) && std::isfinite(p.y);
        };
        for (size_t side = 0; side < mLines.size(); ++side) {
            const GE2DPoint& from = mOutline[side];
            // The remainder closes the outline: side 3 runs from corner 3 back to corner 0.
            const GE2DPoint& to = mOutline[(side + 1) % mOutline.size()];
            GEVertexArray* const vertices = mLines[side].GetVertices();
            vertices->SetPoint(GE3DPoint(from.x + mRectangle.left, from.y + mRectangle.top, 0.0f),
                               0);
            vertices->SetPoint(GE3DPoint(to.x + mRectangle.left, to.y + mRectangle.top, 0.0f), 1);
            mSideShown[side] = finite(from) && finite(to);
        }
    }
    UIControl::CopyData();
}

void VHUIMiniMap::DrawPolygons()
{
    VHMiniMap* const miniMap = gMiniMap;
    // The lock is kept in a local, so Leave acts on the section that was entered even if gMiniMap
    // changes meanwhile. It is released by hand at the end, so no return may be added in between.
    TSCriticalSection* const lock = miniMap != nullptr ? miniMap->mUnitCriticalSection : nullptr;
    if (lock != nullptr)
        lock->Enter();
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    const unsigned long screen = GetScreenIndex();
    GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(screen) : nullptr;
    if (state != nullptr) {
        for (GEBitmap* const bitmap : {sMapBitmap, sWorldBitmap}) {
            if (bitmap != nullptr && bitmap->GetTexture(screen) != nullptr)
                rasterizer->Draw(bitmap, screen);
        }
        // The outline is clipped to the control widened by a pixel, in window pixels; its lines
        // stay in the form's design space, which the mapping takes to the window with the
        // pictures. 2D drawing under a viewport counts its pixels from the viewport's corner,
        // so the mapping is moved back by the clip's corner while the sides are drawn.
        float scale = 1.0f, x = 0.0f, y = 0.0f;
        UIAnchor::GetDrawMapping(scale, x, y);
        const GEViewport saved = state->mViewport;
        GEViewport clip = saved;
        // The right edge is the last pixel inside, so its far side is right + 1 and the widening
        // makes that + 2. At scale 1.5 without offset, edges 10 and 109 give a clip from 14 to
        // 167.
        const float left = MapEdge(mRectangle.left - 1.0f, scale, x);
        const float top = MapEdge(mRectangle.top - 1.0f, scale, y);
        clip.SetViewRectangle(GERectangle::FromEdges(left, top,
                                                     MapEdge(mRectangle.right + 2.0f, scale, x),
                                                     MapEdge(mRectangle.bottom + 2.0f, scale, y)));
        rasterizer->SetViewport(clip, screen);
        // With that clip, design x 10 maps to 15 - 14 = 1 from the viewport's corner, which is
        // window pixel 15 as before.
        UIAnchor::SetDrawMapping(scale, x - left, y - top);
        for (size_t side = 0; side < mLines.size(); ++side) {
            if (mSideShown[side])
                rasterizer->Draw(&mLines[side], 1, screen);
        }
        // Both the mapping and the viewport go back to their earlier values, as whatever is drawn
        // next relies on them.
        UIAnchor::SetDrawMapping(scale, x, y);
        rasterizer->SetViewport(saved, screen);
    }
    if (lock != nullptr)
        lock->Leave();
}

void VHUIMiniMap::DrawBorder(const GERectangle& rectangle, const unsigned long thickness)
{
    float scale = 1.0f, x = 0.0f, y = 0.0f;
    UIAnchor::GetDrawMapping(scale, x, y);
    if (scale == 1.0f && x == 0.0f && y == 0.0f) {
        UIControl::DrawBorder(rectangle, thickness);
        return;
    }
    const float w = static_cast<float>(thickness);
    // The inner edge is mapped and rounded, then the thickness is added outward unscaled. With
    // thickness 2, scale 1.5 and no offset, left 10 gives 18 - 2 = 16 and right 109 gives 162 - 1
    // + 2 = 163.
    const GERectangle mapped = GERectangle::FromEdges(
        MapEdge(rectangle.left + w, scale, x) - w, MapEdge(rectangle.top + w, scale, y) - w,
        MapEdge(rectangle.right + 1.0f - w, scale, x) - 1.0f + w,
        MapEdge(rectangle.bottom + 1.0f - w, scale, y) - 1.0f + w);
    // The rectangle is already in window pixels, so the mapping is switched off while the base
    // draws; otherwise it would be applied twice.
    UIAnchor::SetDrawMapping(1.0f, 0.0f, 0.0f);
    UIControl::DrawBorder(mapped, thickness);
    UIAnchor::SetDrawMapping(scale, x, y);
}

void VHUIMiniMap::SetLocation(const GE2DPoint& point)
{
    UIControl::SetLocation(point);
    // The pictures and ToMiniMap both start from this point, so it has to follow the control with
    // the inset kept.
    mLocation = GE2DPoint(point.x + mInset, point.y + mInset);
}

bool VHUIMiniMap::InFlareMode() const
{
    const VHUIFMainGame* const form = dynamic_cast<const VHUIFMainGame*>(GetForm());
    return form != nullptr && form->GetUIState() == kFlareState;
}

void VHUIMiniMap::Post(const long mode)
{
    // The point comes from the pointer's current position, not from the event. The one action
    // object is refilled for every post; the left button uses mode 0 and the right button mode 1.
    mAction->mPoint = ToMiniMap(VHMapViewServices().GetPointer());
    mAction->mMode = mode;
    mAction->mModifiers = VHMapViewServices().GetModifiers();
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(mAction);
}

void VHUIMiniMap::MouseLButtonDown()
{
    // The press itself posts nothing: the action follows with the first move or the release, and
    // both require this capture.
    CaptureMouse();
}

void VHUIMiniMap::MouseMove(const GE2DPoint&)
{
    ISEntity* const left = UIManager::sLMouseButton;
    // The right button captures the mouse too, so the left button's state is checked as well;
    // without that a right drag would also post mode 0. Dragging in flare mode does nothing.
    if (!GetHasMouseCapture() || left == nullptr || left->GetValue() == 0 || InFlareMode())
        return;
    Post(0);
    SetDirty(true);
}

void VHUIMiniMap::MouseLButtonUp()
{
    // A release without the capture belongs to a press that began elsewhere.
    if (!GetHasMouseCapture())
        return;
    if (InFlareMode()) {
        const GE2DPoint pointer = VHMapViewServices().GetPointer();
        // A release outside the control sends no flare and leaves the flare mode on, so the player
        // can click again.
        if (mRectangle.Contains(pointer)) {
            const GE2DPoint local(pointer.x - mRectangle.left, pointer.y - mRectangle.top);
            float x = 0.0f;
            float y = 0.0f;
            VHAMiniMap::ToMap(local, x, y);
            VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
            // The floor matters below zero: a plain cast would turn -0.3 into tile 0, while this
            // gives -1.
            const long tileX = static_cast<long>(std::floor(x));
            const long tileY = static_cast<long>(std::floor(y));
            if (map != nullptr && map->GetTile(tileX, tileY) != nullptr) {
                VHSendLocalInput(VHLocalInput(
                    new VHMSendFlare(static_cast<int32_t>(tileX), static_cast<int32_t>(tileY))));
                VHMapViewServices().SetPointerKind(kVHPointerNormal);
                // The cast is used without a test because InFlareMode returns true only when the
                // same cast has succeeded.
                auto* const form = dynamic_cast<VHUIFMainGame*>(GetForm());
                form->SetUIState(0);
                form->SetCursorKindHeld(false);
            }
        }
    } else {
        // Posts the final position, which also covers a click without any movement.
        Post(0);
    }
    ReleaseCapturedMouse();
}

void VHUIMiniMap::MouseRButtonDown()
{
    // Unlike the left button, the right one acts at the press, and does so in flare mode too. The
    // capture is held only until the release.
    Post(1);
    CaptureMouse();
}

void VHUIMiniMap::MouseRButtonUp()
{
    ReleaseCapturedMouse();
}
