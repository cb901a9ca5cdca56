#include "VHROGroundShadows.h"

#include <cmath>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "UMFastMath.h"
#include "VHEffectQueues.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPreferences.h"
#include "VHRenderLists.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

GEModel* sShadowModel = nullptr;

namespace {

constexpr unsigned long kSunShadowEffect = 259;
constexpr unsigned long kGroundEffect = 266;
constexpr int64_t kNoShadowCategory = 10;
// Shadows lie this far above the ground so that they win against it.
constexpr float kShadowLift = 0.01f;

// A missing preference counts as quality 0, which makes RenderScene leave out the squares.
long ShadowQuality()
{
    return gShadowQuality != nullptr ? *gShadowQuality : 0;
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The model at a place with a heading, a scale, an opacity and a texture, drawn at full detail.
void DrawShadow(GERasterizer& rasterizer, const unsigned long s, GEModel* const model,
                const GE3DPoint& at, const float yaw, const float scale, const float opacity,
                GETexture* const texture)
{
    // The same model serves many shadows, so placement, scale, opacity and texture are all set
    // anew for each draw; a value left out here would carry over from the shadow drawn before.
    // PrepareTransforms comes after the placement and scale it has to take in.
    GETransformation placement;
    placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
    placement.SetPosition(at);
    model->mPlacementTransformation = placement;
    model->mScale = scale;
    model->SetOpacity(opacity);
    model->SetTexture(texture, gScreenIndex);
    model->PrepareTransforms();
    rasterizer.Draw(model, s, 1.0f, gOrthographicView);
}

// Each list entry pairs a texture with the shadow drawn under it. sShadowModel is used unchecked,
// since RenderScene calls this only when it exists.
void DrawObjectShadows(GERasterizer& rasterizer, const unsigned long s)
{
    for (const auto& entry : VHRenderLists::sInstance.mObjectShadows.Get()) {
        const VHRenderShadow& b = *entry.second;
        // Written as a negated comparison so that a NaN width is skipped along with zero and
        // negative ones.
        if (!(b.mShadowWidth > 0.0f))
            continue;
        const GE3DPoint at(b.mPosition.x, b.mPosition.y, b.mPosition.z + kShadowLift);
        DrawShadow(rasterizer, s, sShadowModel, at, 0.0f, b.mShadowWidth, b.mOpacity, entry.first);
    }
}

// On a space map only a unit over an existing tile that is not space casts a shadow.
bool OverGround(const VHMap& map, const GE3DPoint& at)
{
    if (map.mSpaceMap == 0)
        return true;
    // Rounding down, not towards zero, keeps places just off the map off it: x = -0.5 gives tile
    // -1, where a plain cast would give tile 0.
    const RTSTile* const tile =
        map.GetTile(static_cast<long>(std::floor(at.x)), static_cast<long>(std::floor(at.y)));
    return tile != nullptr && tile->mTerrainType != kRTSTerrainSpace;
}

void DrawUnitShadows(GERasterizer& rasterizer, const unsigned long s, const VHMap& map)
{
    for (const auto& entry : VHRenderLists::sInstance.mUnitShadows.Get()) {
        const VHRenderUnit& r = *entry.second;
        if (r.mCategory == kNoShadowCategory || !(r.mShadowWidth > 0.0f))
            continue;
        const GE3DPoint position = r.mTransformation.GetPosition();
        if (!OverGround(map, position))
            continue;
        // The cast gives null for a missing object or one of another class; the unit then gets the
        // shared square and no texture.
        const VHGraphicObject* const graphic =
            dynamic_cast<const VHGraphicObject*>(r.mGraphicObject);
        const VHUnitClass* const unitClass = static_cast<const VHUnitClass*>(r.mUnitClass);
        GEModel* const model = graphic != nullptr && graphic->mShadowModel != nullptr
                                   ? graphic->mShadowModel
                                   : sShadowModel;
        if (model == nullptr)
            continue;
        // Height shrinks the shadow and leaves its opacity alone: the fade is a factor of the
        // scale below. A fade of 0 ends the work for this unit.
        const float fade = VHShadowHeightFade(position.z - r.mGroundHeight);
        if (!(fade > 0.0f))
            continue;
        const float classScale = unitClass != nullptr ? unitClass->mScale : 1.0f;
        // The model's scale relative to its class's scale sizes the shadow. With fade 0.5, model
        // scale 3, class scale 2 and width 1.5 the result is 0.5 * 1.5 * 1.5 = 1.125. A class
        // scale of 0 gives 0 instead of a division by zero.
        const float scale =
            fade * (classScale != 0.0f ? r.mModelScale / classScale : 0.0f) * r.mShadowWidth;
        // Only the heading is taken over, so the shadow stays level when the unit pitches or
        // rolls.
        const GETransformation& t = r.mTransformation;
        // The heading of the unit's transformation (its first column).
        const float yaw = static_cast<float>(UMArcTan2(t.m[1][0], t.m[0][0]));
        DrawShadow(rasterizer, s, model,
                   GE3DPoint(position.x, position.y, r.mGroundHeight + kShadowLift), yaw, scale,
                   r.mOpacity, graphic != nullptr ? graphic->mShadowTexture : nullptr);
    }
}

} // namespace

// Falls by a tenth per unit of height: 4 up gives 0.6. Below the ground the value would pass 1
// (1.2 at -2) and is held there.
float VHShadowHeightFade(const float heightAboveGround)
{
    const float f = 1.0f - 0.1f * heightAboveGround;
    return f > 1.0f ? 1.0f : (f < 0.0f ? 0.0f : f);
}

void VHROGroundShadows::CreateShadowModel()
{
    // Repeated calls keep the existing model. The global is set only at the end, so a failed
    // creation leaves it null and a later call tries again.
    if (sShadowModel != nullptr)
        return;
    GEModel* const model = VHCreateLayerModel("StaticShadow", 2, 4);
    if (model == nullptr)
        return;
    // A square of side 1 centred on the origin, so the scale given to DrawShadow is the shadow's
    // side length.
    static const GE3DPoint kCorners[4] = {GE3DPoint(-0.5f, 0.5f, 0.0f), GE3DPoint(0.5f, 0.5f, 0.0f),
                                          GE3DPoint(-0.5f, -0.5f, 0.0f),
                                          GE3DPoint(0.5f, -0.5f, 0.0f)};
    static const GETextureCoordinate kCoordinates[4] = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    if (GEModelVertexList* const vertices = model->GetVertexList(0))
        for (unsigned long i = 0; i < 4 && i < vertices->GetSize(); ++i) {
            vertices->SetPoint(kCorners[i], i);
            vertices->SetTextureCoordinate(kCoordinates[i], i);
        }
    if (GEModelPolygonList* const polygons = model->GetPolygonList(0))
        if (polygons->GetSize() >= 2) {
            // Both triangles share the diagonal from corner 0 to corner 3 and run counterclockwise
            // seen from above, so their normals point up.
            polygons->SetVertexIndices(0, 0, 3, 1);
            polygons->SetVertexIndices(1, 0, 2, 3);
        }
    if (model->GetMaterialCount() > 0)
        model->GetMaterial(0)->mColor = GEColor{1.0f, 1.0f, 1.0f};
    model->SetOpacity(1.0f);
    model->ComputeModelNormals();
    model->ComputeBoundingVolumes();
    sShadowModel = model;
}

void VHROGroundShadows::ReleaseShadowModel()
{
    if (sShadowModel != nullptr)
        sShadowModel->Dereference();
    sShadowModel = nullptr;
}

void VHROGroundShadows::FrameStarting()
{
    Fn10C036();
    FillRenderLists();
}

void VHROGroundShadows::RenderScene()
{
    GERasterizer* const rasterizer = VHFrameRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long s = VHFrameScreen();
    const GERScreenState* const state = rasterizer->GetScreenState(s);
    const float savedAlphaRef = state != nullptr ? state->mAlphaRefValue : 0.0f;
    SetWhiteLighting();
    SetSceneFog();
    rasterizer->SetAlphaTestingRefValue(0.0f, s);
    rasterizer->SetBlending(4, 5, s);
    rasterizer->SetZBuffer(2, s);
    rasterizer->SetShadingColorSource(0, s);
    rasterizer->SetCulling(0);

    const bool sunShadows = VHDrawsSunShadows();
    const long quality = ShadowQuality();
    // The value is 0 without sun shadows; with them it is 1 up to quality 2 and 2 above that.
    rasterizer->SetEffect(kSunShadowEffect, !sunShadows ? 0 : (quality > 2 ? 2 : 1), s);
    const VHMap* const map = Map();
    if (quality != 0 && !sunShadows && sShadowModel != nullptr && map != nullptr) {
        DrawObjectShadows(*rasterizer, s);
        DrawUnitShadows(*rasterizer, s, *map);
    }
    // The effect is on for pass 2 alone and is switched off right after, so later draws do not
    // inherit it.
    rasterizer->SetEffect(kGroundEffect, 1, s);
    VHRunEffectPass(2);
    rasterizer->SetEffect(kGroundEffect, 0, s);
    // Of the states changed above, only the alpha reference and the ground effect are put back;
    // blending, depth and culling stay as set here, so the next layer has to set its own.
    rasterizer->SetAlphaTestingRefValue(savedAlphaRef, s);
}
