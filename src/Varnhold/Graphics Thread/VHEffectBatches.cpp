/*
 * Collects camera-facing and flat sprites into two vertex arrays, draws each array in one call,
 * and builds the two one-unit plane models. BeginEffectBatches sets the texture for both batches,
 * the Add functions work out a quad's axes and colour for AddQuad, and the Flush functions set the
 * rasterizer's states and draw. The order within a frame is Begin, Add, FlushEffectBatches, End:
 * Begin resets the counts and End does not draw, so sprites not flushed in between are lost. The
 * buffers are globals that CreateEffectBatchBuffers must fill first; without vertex arrays AddQuad
 * drops its sprites.
 */
#include "VHEffectBatches.h"

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GEPolygonArray.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "GEVertexArray.h"
#include "GEViewport.h"
#include "VHEffect.h"
#include "VHRenderObject.h"
#include "VHWorld.h"

GEModel* gEffect2DModel = nullptr;
GEModel* gU4E8DF4 = nullptr;
// One index buffer serves both batches, because quad q uses vertices 4q to 4q + 3 in either of
// them.
GEPolygonArray* sEffectPolygons = nullptr;
VHEffectBatch sEffectBatch;
VHEffectBatch sEffectGroundBatch;

namespace {

constexpr unsigned long kColoredVertices = 1;
// The scene effect that the glow batch switches off while it draws.
constexpr unsigned long kGlowSceneEffect = 261;

// Builds a plane of four corners with one normal; the first material covers both triangles.
GEModel* CreatePlane(const GE3DPoint (&corners)[4], const GEVector& normal)
{
    if (gModelManager == nullptr)
        return nullptr;
    GEModel* const model =
        gModelManager->CreateModel(2, 4, 1, 0, 1, 0, "VHEffect::sHorizontalPlane", 1);
    if (model == nullptr)
        return nullptr;
    static const GETextureCoordinate kCoordinates[4] = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    if (GEModelVertexList* const vertices = model->GetVertexList(0)) {
        for (unsigned long i = 0; i < 4 && i < vertices->GetSize(); ++i) {
            vertices->SetPoint(corners[i], i);
            vertices->SetNormal(normal, i);
            vertices->SetTextureCoordinate(kCoordinates[i], i);
        }
    }
    if (GEModelPolygonList* const polygons = model->GetPolygonList(0)) {
        if (polygons->GetSize() >= 2) {
            // The corners come row by row, so the triangles 0-1-2 and 2-1-3 share the edge between
            // corners 1 and 2.
            polygons->SetVertexIndices(0, 0, 1, 2);
            polygons->SetVertexIndices(1, 2, 1, 3);
        }
    }
    if (model->GetMaterialCount() > 0) {
        GEMaterial* const material = model->GetMaterial(0);
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, 2);
        material->mFirstVertex = 0;
        material->mVertexCount = 4;
    }
    model->ComputeBoundingVolumes();
    // The manager's cache keeps its own reference; the global takes one more.
    model->Reference();
    return model;
}

void ReleaseModel(GEModel*& model)
{
    if (model != nullptr)
        model->Dereference();
    model = nullptr;
}

GERasterizer* Rasterizer()
{
    return gRasterizer;
}

// Takes a reference without giving back the one held before, so each Begin needs its End. The
// alpha reference starts at 1 because AddQuad only lowers it.
void SetTexture(VHEffectBatch& batch, GETexture* const texture)
{
    if (texture != nullptr)
        texture->Reference();
    batch.mTexture = texture;
    batch.mCount = 0;
    batch.mAlphaRef = 1.0f;
}

void DropTexture(VHEffectBatch& batch)
{
    if (batch.mTexture != nullptr)
        batch.mTexture->Dereference();
    batch.mTexture = nullptr;
}

void DrawBatch(GERasterizer& rasterizer, VHEffectBatch& batch)
{
    // Four vertices make two triangles, so the polygon count is half the vertex count: 3 quads are
    // 12 vertices and 6 triangles.
    if (sEffectPolygons != nullptr && batch.mVertices != nullptr)
        rasterizer.Draw(*sEffectPolygons, batch.mCount / 2, *batch.mVertices, batch.mCount,
                        batch.mTexture, gScreenIndex, gOrthographicView);
    batch.mCount = 0;
    batch.mAlphaRef = 1.0f;
}

// Writes one quad at the batch's end around the centre on the axes a and b; a full batch is
// drawn first.
void AddQuad(VHEffectBatch& batch, void (*flush)(), const GE3DPoint& c, const GEVector& a,
             const GEVector& b, const GEVector& normal, const GEColor& color, float opacity,
             float size, float alphaRef)
{
    if (batch.mVertices == nullptr)
        return;
    // A batch holds 2048 vertices. At 2044 the quad still fits exactly; at 2048 the flush comes
    // first, and mCount is then 0 for the writes below.
    if (batch.mCount + 4 > kVHEffectBatchVertices)
        flush();
    // The whole batch is drawn with one reference value, so it takes the lowest asked for: 0.5 and
    // then 0.1 give 0.1, and no sprite is drawn with a higher value than it asked for.
    if (alphaRef < batch.mAlphaRef)
        batch.mAlphaRef = alphaRef;
    const float h = size * 0.5f;
    // The corners run around the quad, which the index buffer's triangles 0-1-2 and 0-2-3 depend
    // on; the plane models use a different order.
    static const float kCorners[4][2] = {
        {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    static const GETextureCoordinate kCoordinates[4] = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (unsigned long i = 0; i < 4; ++i) {
        const float u = kCorners[i][0] * h;
        const float v = kCorners[i][1] * h;
        const GE3DPoint point(c.x + a.x * u + b.x * v, c.y + a.y * u + b.y * v,
                              c.z + a.z * u + b.z * v);
        batch.mVertices->SetVertex(color, point, normal, kCoordinates[i], opacity,
                                   batch.mCount + i);
    }
    batch.mCount += 4;
}

// The camera-facing orientation: the camera's yaw and pitch with the roll.
void FacingAxes(const float roll, GEVector& a, GEVector& b, GEVector& normal)
{
    GETransformation r;
    const float yaw = gWorld != nullptr ? gWorld->mCameraYaw : 0.0f;
    const float pitch = gWorld != nullptr ? gWorld->mCameraPitch : 0.0f;
    r.SetOrientationYPR(yaw, pitch, roll);
    // The matrix columns are the turned axes: columns 0 and 2 span the sprite and the reversed
    // column 1 is its normal, the same layout as the standing plane with its normal along -y.
    a = GEVector(r.m[0][0], r.m[1][0], r.m[2][0]);
    b = GEVector(r.m[0][2], r.m[1][2], r.m[2][2]);
    normal = GEVector(-r.m[0][1], -r.m[1][1], -r.m[2][1]);
}

GEColor Scaled(const GEColor& color, const float factor)
{
    return GEColor{color.red * factor, color.green * factor, color.blue * factor};
}

unsigned long CurrentFogMode()
{
    GERasterizer* const rasterizer = Rasterizer();
    GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(gScreenIndex) : nullptr;
    return state != nullptr ? static_cast<unsigned long>(state->mFogType) : 0;
}

} // namespace

void CreateHorizontalPlaneModel()
{
    ReleaseHorizontalPlaneModel();
    const GE3DPoint corners[4] = {
        {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    gU4E8DF4 = CreatePlane(corners, GEVector(0.0f, 0.0f, 1.0f));
}

void CreateStandingPlaneModel()
{
    ReleaseStandingPlaneModel();
    const GE3DPoint corners[4] = {
        {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}};
    gEffect2DModel = CreatePlane(corners, GEVector(0.0f, -1.0f, 0.0f));
}

void CreatePlaneModels()
{
    CreateHorizontalPlaneModel();
    CreateStandingPlaneModel();
}

void ReleaseHorizontalPlaneModel()
{
    ReleaseModel(gU4E8DF4);
}

void ReleaseStandingPlaneModel()
{
    ReleaseModel(gEffect2DModel);
}

void ReleasePlaneModels()
{
    ReleaseHorizontalPlaneModel();
    ReleaseStandingPlaneModel();
}

void CreateEffectBatchBuffers()
{
    // Releases earlier buffers first, so a second call does not leak them. Without a rasterizer
    // the pointers stay null.
    DeleteEffectBatchBuffers();
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr)
        return;
    sEffectPolygons = rasterizer->CreatePolygonArray(2 * kVHEffectBatchQuads);
    if (sEffectPolygons != nullptr) {
        for (unsigned long q = 0; q < kVHEffectBatchQuads; ++q) {
            // For q = 1 these are triangles 2 and 3 over vertices 4, 5, 6 and 4, 6, 7.
            sEffectPolygons->SetVertexIndices(2 * q, 4 * q, 4 * q + 1, 4 * q + 2);
            sEffectPolygons->SetVertexIndices(2 * q + 1, 4 * q, 4 * q + 2, 4 * q + 3);
        }
    }
    sEffectBatch.mVertices =
        rasterizer->CreateVertexArray(kColoredVertices, kVHEffectBatchVertices);
    sEffectGroundBatch.mVertices =
        rasterizer->CreateVertexArray(kColoredVertices, kVHEffectBatchVertices);
}

void DeleteEffectBatchBuffers()
{
    delete sEffectPolygons;
    sEffectPolygons = nullptr;
    delete sEffectBatch.mVertices;
    sEffectBatch.mVertices = nullptr;
    sEffectBatch.mCount = 0;
    delete sEffectGroundBatch.mVertices;
    sEffectGroundBatch.mVertices = nullptr;
    sEffectGroundBatch.mCount = 0;
}

void BeginEffectBatches(GETexture* const texture)
{
    SetTexture(sEffectBatch, texture);
    SetTexture(sEffectGroundBatch, texture);
}

void AddGlowSprite(const GE3DPoint& centre, const GEColor& color, const float roll,
                   const float size, const float intensity, const float brightness,
                   const float alphaRef)
{
    GEVector a;
    GEVector b;
    GEVector normal;
    FacingAxes(roll, a, b, normal);
    // The flush switches the rasterizer's fog off, so fog is applied to the colour here. In
    // additive blending a darker colour fades out: red 0.8 at intensity 0.5, brightness 1 and fog
    // 0.5 becomes 0.2.
    const float fog = GetEffectFogFactor(centre, CurrentFogMode());
    AddQuad(sEffectBatch, &FlushEffectBatch, centre, a, b, normal,
            Scaled(color, intensity * brightness * fog), 1.0f, size, alphaRef);
}

void AddGroundSprite(const GE3DPoint& centre, const GEColor& color, const float yaw,
                     const float size, const float opacity, const float brightness,
                     const float alphaRef)
{
    GETransformation r;
    r.SetOrientationYPR(yaw, 0.0f, 0.0f);
    // Columns 0 and 1 span the ground plane and column 2 points up, since only yaw is set.
    const GEVector a(r.m[0][0], r.m[1][0], r.m[2][0]);
    const GEVector b(r.m[0][1], r.m[1][1], r.m[2][1]);
    const GEVector normal(r.m[0][2], r.m[1][2], r.m[2][2]);
    AddQuad(sEffectGroundBatch, &FlushEffectGroundBatch, centre, a, b, normal,
            Scaled(color, brightness), opacity, size, alphaRef);
}

void AddBlendedSprite(const GE3DPoint& centre, const GEColor& color, const float roll,
                      const float size, const float opacity, const float brightness,
                      const float alphaRef)
{
    GEVector a;
    GEVector b;
    GEVector normal;
    FacingAxes(roll, a, b, normal);
    // Goes into the ground batch because that one blends by opacity; it therefore shares its draw
    // order with the flat sprites.
    AddQuad(sEffectGroundBatch, &FlushEffectGroundBatch, centre, a, b, normal,
            Scaled(color, brightness), opacity, size, alphaRef);
}

void FlushEffectBatch()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr) {
        // Emptying the batch matters even without drawing: AddQuad flushes a full batch and then
        // writes at mCount, which would otherwise lie past the array's end.
        sEffectBatch.mCount = 0;
        return;
    }
    const unsigned long screen = gScreenIndex;
    // Culling and fog are read before they are changed, so they can be put back after the draw.
    const unsigned long culling = static_cast<unsigned long>(rasterizer->mCullingMode);
    GERScreenState* const state = rasterizer->GetScreenState(screen);
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    rasterizer->SetCulling(0);
    rasterizer->SetFog(0, screen);
    rasterizer->SetAlphaTestingRefValue(sEffectBatch.mAlphaRef, screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetShadingColorSource(1, screen);
    rasterizer->SetBlending(1, 1, screen);
    rasterizer->SetEffect(kGlowSceneEffect, 0, screen);
    DrawBatch(*rasterizer, sEffectBatch);
    rasterizer->SetEffect(kGlowSceneEffect, 1, screen);
    rasterizer->SetFog(fog, screen);
    rasterizer->SetCulling(culling);
}

void FlushEffectGroundBatch()
{
    GERasterizer* const rasterizer = Rasterizer();
    if (rasterizer == nullptr) {
        sEffectGroundBatch.mCount = 0;
        return;
    }
    const unsigned long screen = gScreenIndex;
    const unsigned long culling = static_cast<unsigned long>(rasterizer->mCullingMode);
    rasterizer->SetCulling(0);
    rasterizer->SetAlphaTestingRefValue(sEffectGroundBatch.mAlphaRef, screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetShadingColorSource(1, screen);
    rasterizer->SetBlending(4, 5, screen);
    DrawBatch(*rasterizer, sEffectGroundBatch);
    rasterizer->SetCulling(culling);
}

void FlushEffectBatches()
{
    // The ground batch goes first so that the glow adds its light on top; drawn the other way
    // round, blended sprites would cover it. Empty batches cause no state changes.
    if (sEffectGroundBatch.mCount > 0)
        FlushEffectGroundBatch();
    if (sEffectBatch.mCount > 0)
        FlushEffectBatch();
}

void EndEffectBatches()
{
    // Gives back the references from BeginEffectBatches; the vertex arrays stay for the next
    // frame.
    DropTexture(sEffectBatch);
    DropTexture(sEffectGroundBatch);
}
