// The terrain operations of the rasterizer: the chunked ground and water (DX7Ground), lighting and
// camera transform of the visible terrain, the per-polygon path and the highlight over the tiles.
#include <algorithm>
#include <cmath>

#include "DX7Ground.h"
#include "DX7Rasterizer.h"
#include "GETerrainMesh.h"
#include "GEViewport.h"
#include "PlatTime.h"

// The table through which DrawTerrainMaterial calls its implementation. Replacing the entry
// redirects the drawing for every rasterizer, since there is one table for all of them.
DX7RasterizerSlots gDX7RasterizerSlots = {DX7BuiltInDrawTerrainMaterial};
// A copy of the initial table. It must be defined after gDX7RasterizerSlots, and it keeps the
// built-in function when the entry above is replaced.
const DX7RasterizerSlots kDX7RasterizerBuiltInSlots = gDX7RasterizerSlots;

namespace {

// The phase of the water and seabed ripples, advanced by TransformToCamera.
float sWaterTime = 0.0f;

// Clamps first and then rounds to nearest, so 0.5 gives 127.5 and becomes 128, and 2.0 becomes
// 255. The clamp also keeps the result within 8 bits, which the callers rely on when they shift
// four channels into one word.
uint32_t Channel(double v)
{
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Repeats the draw for as long as the device reports that it is still drawing. Any other result,
// including an error, ends the loop and is not passed on.
void DrawRetrying(GXDevice& device, GXVertexBuffer* buffer, unsigned long type, unsigned long first,
                  unsigned long count)
{
    while (device.DrawPrimitiveVB(type, buffer, first, count, 0) == kDX7StillDrawing)
        PlatSleep(0);
}

// The camera-local clip flags of a point: near, far, then on or below the left, right, top and
// bottom planes.
unsigned long ClipFlags(const GEViewport& viewport, const GE3DPlane (&sides)[4],
                        const GE3DPoint& local)
{
    // Bits 1 and 2 stand for near and far, and bits 4, 8, 16 and 32 for the four side planes, so
    // 63 means outside all six. A point exactly on a plane counts as outside. A point too near and
    // also beyond the left plane gets 1 | 4 = 5.
    unsigned long flags = 0;
    if (local.y <= viewport.mNear)
        flags |= 1;
    if (local.y >= viewport.mFar)
        flags |= 2;
    for (int i = 0; i < 4; ++i) {
        if (sides[i].IsPointOnOrBelowPlane(local))
            flags |= 4ul << i;
    }
    return flags;
}

// The side planes the terrain is classified against: the viewport's left and right ones, and top
// and bottom planes through the camera at t = atan(tan(fov / 2) x half height / (half width - 1))
// above and below its forward axis. A viewport no more than 2 pixels wide keeps its own planes.
void TerrainSidePlanes(const GEViewport& viewport, GE3DPlane (&sides)[4])
{
    // Copies local planes 2 to 5 into sides 0 to 3; the last two are replaced below unless the
    // viewport is too narrow.
    for (int i = 0; i < 4; ++i)
        sides[i] = viewport.mLocalPlanes[2 + i];
    // A half width of exactly 1 would make the divisor below zero. Written as a negated
    // comparison, the test also returns for a NaN width.
    if (!(viewport.mHalfWidth > 1.0f))
        return;
    // The field of view is in radians. With a right angle and half sizes of 320 and 240 this is
    // atan(1 x 240 / 319), about 0.645; dividing by 320 would give 0.6435, so the planes open
    // slightly wider than the plain ratio.
    const double t = std::atan(std::tan(static_cast<double>(viewport.mFieldOfView) / 2.0) *
                               viewport.mHalfHeight / (viewport.mHalfWidth - 1.0));
    const float s = static_cast<float>(std::sin(t));
    const float c = static_cast<float>(std::cos(t));
    // Both normals have a positive y part, so a point straight ahead of the camera lies on the
    // inner side of both planes. The opposite signs of c tilt one plane up and the other down.
    sides[2] = GE3DPlane(GE3DPoint(), GEVector(0.0f, s, -c));
    sides[3] = GE3DPlane(GE3DPoint(), GEVector(0.0f, s, c));
}

// Splits a material's triangles into the unclipped and clipped work lists by their corners' clip
// flags; triangles wholly outside one plane are dropped. Each list ends with a null entry and its
// last entry holds its count.
void SplitByClipFlags(GETMMaterial& material)
{
    // Two entries more than there are triangles leave room for the null and the count even if all
    // of them land in one list. Five triangles give lists of seven: at most indexes 0 to 4 are
    // filled, 5 stays null and 6 holds the count.
    const size_t size = material.mPolygons.size() + 2;
    material.mUnclippedList.assign(size, nullptr);
    material.mClippedList.assign(size, nullptr);
    size_t unclipped = 0;
    size_t clipped = 0;
    for (GETMPolygon* polygon : material.mPolygons) {
        const unsigned long a = polygon->mVertices[0]->mClipFlags;
        const unsigned long b = polygon->mVertices[1]->mClipFlags;
        const unsigned long c = polygon->mVertices[2]->mClipFlags;
        // A flag shared by all three corners puts the triangle outside that plane, and it is
        // dropped: 4, 5 and 4 share bit 4. Corners 4, 8 and 16 share nothing, so the triangle is
        // kept as clipped, since it may still cross the view although no corner is inside. Sharing
        // all six flags is the exception that is kept as well.
        if ((a | b | c) == 0)
            material.mUnclippedList[unclipped++] = polygon;
        else if (a == 0 || b == 0 || c == 0 || (a & b & c) == 0 || (a & b & c) == 63)
            material.mClippedList[clipped++] = polygon;
    }
    // The count is a number stored in a pointer's place and must never be dereferenced.
    // DX7BuiltInDrawTerrainMaterial casts it back to learn how many triangles to draw.
    material.mUnclippedList.back() = reinterpret_cast<GETMPolygon*>(unclipped);
    material.mClippedList.back() = reinterpret_cast<GETMPolygon*>(clipped);
}

} // namespace

// The phase is one variable for the whole program, so all screens and meshes ripple in step.
float DX7Rasterizer::GetWaterTime()
{
    return sWaterTime;
}

void DX7Rasterizer::SetWaterTime(const float time)
{
    // Replaces the phase outright; TransformToCamera goes on adding to whatever is stored here.
    sWaterTime = time;
}

// Creates the screen's ground on first use and keeps it in the screen state; callers must not
// delete it. Null is returned only for an unknown screen, and no device is needed. Draw and Light
// create the ground this way, while DrawWater just looks whether it exists.
DX7Ground* DX7Rasterizer::GetGround(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return nullptr;
    if (state->mGround == nullptr)
        state->mGround = new DX7Ground();
    return state->mGround;
}

// Loads the three device matrices for terrain drawing. Pass withCamera as true for vertices in
// world coordinates, as for the chunked ground, and false for those already in camera space, such
// as mesh.mRenderVertices; a wrong choice applies the camera twice or not at all.
void DX7Rasterizer::SetTerrainTransforms(const unsigned long screen, const bool orthographic,
                                         const bool withCamera)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base == nullptr || state->mDevice == nullptr)
        return;
    // Camera-local x right, y forward, z up becomes view x right, y up, z ahead.
    GETransformation swap;
    // Exchanges the y and z rows: the camera-local point (2, 10, 3), ten units ahead and three up,
    // becomes (2, 3, 10) in view space.
    swap.m[1][1] = 0.0f;
    swap.m[1][2] = 1.0f;
    swap.m[2][1] = 1.0f;
    swap.m[2][2] = 0.0f;
    GETransformation view = swap;
    // Joins the world-to-camera transform and the axis swap in one view matrix, so the world
    // matrix can stay the identity.
    if (withCamera)
        swap.Apply(base->mViewport.mWorldToCamera, view);
    const GETransformation& projection = orthographic ? base->mViewport.mOrthographicProjection
                                                      : base->mViewport.mPerspectiveProjection;
    GXMATRIX world;
    GXMATRIX viewMatrix;
    GXMATRIX projectionMatrix;
    ConvertToD3DMatrix(GETransformation(), world);
    ConvertToD3DMatrix(view, viewMatrix);
    ConvertToD3DMatrix(projection, projectionMatrix);
    state->mDevice->SetTransform(kGXTransformWorld, &world);
    state->mDevice->SetTransform(kGXTransformView, &viewMatrix);
    state->mDevice->SetTransform(kGXTransformProjection, &projectionMatrix);
    state->m3DMode = true;
    // The matrices that were on the device before have just been overwritten, and the flag records
    // that.
    state->mTransformsDirty = true;
}

// Draws a flat black strip at height 0 that reaches from near the camera towards the horizon, for
// a mesh without visible rows. The corners are computed in camera space, so Draw loads the
// transforms without the camera first. Draw has also checked the screen and its device, which are
// not checked again here.
ESResult DX7Rasterizer::DrawFallbackGround(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    const GEViewport& viewport = base->mViewport;
    // The camera's right and forward directions flattened onto the ground, in camera space.
    const GETransformation& toCamera = viewport.mWorldToCamera;
    // Columns 0, 1 and 3 of the camera matrix hold its right direction, forward direction and
    // position. Dropping z and normalizing keeps the strip level and its distances true when the
    // camera is pitched.
    GEVector right(viewport.mCamera.m[0][0], viewport.mCamera.m[1][0], 0.0f);
    GEVector forward(viewport.mCamera.m[0][1], viewport.mCamera.m[1][1], 0.0f);
    right.Normalize();
    forward.Normalize();
    const GE3DPoint eye(viewport.mCamera.m[0][3], viewport.mCamera.m[1][3], 0.0f);
    const float nearReach = 7.071067f;
    // The far edge lies at the far distance times the square root of 2: a far distance of 100 puts
    // it at about 141.
    const float farReach = 1.4142135f * viewport.mFar;
    // Builds a corner from a sideways and a forward distance on the ground, then moves it into
    // camera space.
    const auto at = [&](float side, float ahead) {
        const GE3DPoint world(eye.x + right.x * side + forward.x * ahead,
                              eye.y + right.y * side + forward.y * ahead, 0.0f);
        GE3DPoint local;
        toCamera.Apply(world, local);
        return GXVERTEX_STD_COLOR{local.x, local.y,     local.z, 0.0f, 0.0f,
                                  0.0f,    0xFF000000u, 0.0f,    0.0f};
    };
    const GXVERTEX_STD_COLOR corners[6] = {at(-1000.0f, nearReach), at(0.0f, nearReach),
                                           at(1000.0f, nearReach),  at(-1000.0f, farReach),
                                           at(0.0f, farReach),      at(1000.0f, farReach)};
    // Corners 0 to 2 form the near edge and 3 to 5 the far edge, each from left to right. The
    // first six indexes make the left quad (0, 3, 4, 1) and the rest the right quad (1, 4, 5, 2).
    static constexpr int kTriangles[12] = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2};
    GXVERTEX_STD_COLOR* vertices = nullptr;
    ESResult result = LockVB(12, screen, vertices);
    if (result != keseOK)
        return result;
    // LockVB's pointer refers to the start of the buffer, so the write offset has to be added. The
    // draw below starts at the same offset.
    for (int i = 0; i < 12; ++i)
        vertices[state->mWriteOffset + static_cast<uint64_t>(i)] = corners[kTriangles[i]];
    result = UnlockVB(screen);
    SetTexture(nullptr, screen);
    DrawRetrying(*state->mDevice, state->mVertexBuffer, kGXTriangleList,
                 static_cast<unsigned long>(state->mWriteOffset), 12);
    // Moves past the vertices just drawn so that the next batch does not overwrite them. Twelve
    // vertices are the four triangles counted below.
    state->mWriteOffset += 12;
    base->mPolygonsDrawn += 4;
    return result;
}

ESResult DX7Rasterizer::Draw(GETerrainMesh& mesh, const unsigned long screen,
                             const bool orthographic)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base == nullptr || state->mDevice == nullptr)
        return keseFailed;
    // With nothing visible the fallback ground is drawn and the mesh's mBuildPolygons flag stays
    // as it is.
    if (mesh.mVisibleRows.empty()) {
        SetTerrainTransforms(screen, orthographic, false);
        return DrawFallbackGround(screen);
    }
    DX7Ground* const ground = GetGround(screen);
    // From here on Light stops after handing the lights to the ground, and TransformToCamera stops
    // after advancing the water time when it is not forced.
    mesh.mBuildPolygons = false; // the per-polygon path is not needed again
    SetTerrainTransforms(screen, orthographic, true);
    base->mPolygonsDrawn +=
        ground->DrawTerrain(*this, state->mDirect3D, state->mDevice, mesh, screen, sWaterTime,
                            mWaterWaveHeight, mSeabedRippleHeight);
    state->mTransformsDirty = true;
    return keseOK;
}

// Draws the water of the ground object that Draw or Light has created. If there is none, or no row
// is visible, nothing is drawn and the call still succeeds. The phase and heights are the same
// ones Draw passes on, so water and seabed move together.
ESResult DX7Rasterizer::DrawWater(GETerrainMesh& mesh, const unsigned long screen,
                                  const bool orthographic)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base == nullptr || state->mDevice == nullptr)
        return keseFailed;
    if (mesh.mVisibleRows.empty() || state->mGround == nullptr)
        return keseOK;
    SetTerrainTransforms(screen, orthographic, true);
    base->mPolygonsDrawn += state->mGround->DrawWater(
        *this, state->mDevice, mesh, screen, sWaterTime, mWaterWaveHeight, mSeabedRippleHeight);
    state->mTransformsDirty = true;
    return keseOK;
}

// Collects the directional lights, hands them to the ground and, while the mesh still builds
// polygons, also colours each visible point itself. The lights are read back from the device, so
// what counts is what AddLight and UpdateLight have sent.
ESResult DX7Rasterizer::Light(GETerrainMesh& mesh, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    if (mesh.mVisibleRows.empty())
        return keseOK;
    float directions[8][3] = {};
    float colors[8][3] = {};
    unsigned long count = 0;
    for (unsigned slot = 0; slot < 8; ++slot) {
        GXLIGHT light{};
        // Unused slots, failed reads, point lights and black lights are passed over. The remaining
        // lights are packed together: lights in slots 0 and 5 end up at indexes 0 and 1.
        if (gLightsInUse[slot] == 0 || state->mDevice->GetLight(slot, &light) != kGXOK ||
            light.type != kGXLightDirectional ||
            (light.diffuse.r == 0.0f && light.diffuse.g == 0.0f && light.diffuse.b == 0.0f))
            continue;
        const float c[3] = {light.diffuse.r, light.diffuse.g, light.diffuse.b};
        for (int k = 0; k < 3; ++k) {
            colors[count][k] = c[k];
            directions[count][k] = -light.direction[k]; // towards the light
        }
        ++count;
    }
    const float ambient[3] = {mEffectiveAmbientColor.red, mEffectiveAmbientColor.green,
                              mEffectiveAmbientColor.blue};
    // Done before the early return, because the chunked ground needs the lights whether or not the
    // per-polygon path runs.
    GetGround(screen)->SetLights(ambient, count, directions, colors);
    if (!mesh.mBuildPolygons)
        return keseOK;
    // The per-polygon path: the lit colour of every visible window point.
    double water[3] = {ambient[0], ambient[1], ambient[2]};
    // Water is lit as a level surface with its normal straight up, so the cosine is just the z
    // part of the direction, and lights from below add nothing. Ambient 0.2 and a white light with
    // z 0.5 give 0.7, before the water colour is applied.
    for (unsigned long i = 0; i < count; ++i) {
        if (directions[i][2] > 0.0f) {
            for (int k = 0; k < 3; ++k)
                water[k] += static_cast<double>(directions[i][2]) * colors[i][k];
        }
    }
    for (long dc = 0; dc < mesh.mVisibleWidth + 2; ++dc) {
        for (long dr = 0; dr < mesh.mVisibleHeight + 2; ++dr) {
            // The window arrays are stored column by column with a fixed stride of kWindowSize.
            // One slot further is the next row, and kWindowSize further is the next column.
            const unsigned long slot = static_cast<unsigned long>(dc) * GETerrainMesh::kWindowSize +
                                       static_cast<unsigned long>(dr);
            const GETMPoint* const point =
                mesh.GetPoint(mesh.mVisibleColumn + dc, mesh.mVisibleRow + dr);
            // The window can reach past the map, where there is no point to colour.
            if (point == nullptr)
                continue;
            const GEColor& tint = mesh.mColorTable[point->mColorLookup];
            if (mesh.mVisiblePoints[slot] != 0) {
                double lit[3] = {ambient[0], ambient[1], ambient[2]};
                // A point without a normal receives the ambient light alone.
                for (unsigned long i = 0; i < count && point->mNormal != nullptr; ++i) {
                    const GEVector& n = *point->mNormal;
                    // Lights behind the surface count as zero; a negative cosine would otherwise
                    // darken the ambient part.
                    const double d = std::max(0.0, static_cast<double>(n.x) * directions[i][0] +
                                                       static_cast<double>(n.y) * directions[i][1] +
                                                       static_cast<double>(n.z) * directions[i][2]);
                    for (int k = 0; k < 3; ++k)
                        lit[k] += d * colors[i][k];
                }
                // The light is clamped before it is multiplied by the tint, so strong light cannot
                // push a point beyond its own colour: light 1.5 on a tint of 0.4 gives 0.4, not
                // 0.6.
                mesh.mRenderVertices[slot].mColor =
                    GEColor{static_cast<float>(std::clamp(lit[0], 0.0, 1.0)) * tint.red,
                            static_cast<float>(std::clamp(lit[1], 0.0, 1.0)) * tint.green,
                            static_cast<float>(std::clamp(lit[2], 0.0, 1.0)) * tint.blue};
            }
            if (mesh.mVisibleWaterPoints[slot] != 0)
                mesh.mWaterRenderVertices[slot].mColor = GEColor{
                    static_cast<float>(std::clamp(water[0], 0.0, 1.0)) * mesh.mWaterColor.red,
                    static_cast<float>(std::clamp(water[1], 0.0, 1.0)) * mesh.mWaterColor.green,
                    static_cast<float>(std::clamp(water[2], 0.0, 1.0)) * mesh.mWaterColor.blue};
        }
    }
    return keseOK;
}

// Advances the water and places the window's vertices in camera space. With force, ground, edges
// and water are all placed anew; without it, just the parts that the water moves. It must run
// before the material lists, the highlight or the grid are drawn, since those use the positions
// and flags written here.
ESResult DX7Rasterizer::TransformToCamera(GETerrainMesh& mesh, GEViewport& viewport,
                                          const float scale, const bool, const bool force)
{
    if (mesh.mVisibleRows.empty())
        return keseOK;
    const bool waterOnly = !force;
    // With no animation speed or no visible water, an unforced call returns before the time
    // advances, so the phase stands still.
    if (waterOnly && (mWaterAnimationSpeed == 0.0f || mesh.mVisibleWater == 0.0f))
        return keseOK;
    // Advanced before the next check on purpose: the chunked ground takes its ripple phase from
    // this value even when no vertices are placed here.
    sWaterTime += scale * mWaterAnimationSpeed;
    if (waterOnly && !mesh.mBuildPolygons)
        return keseOK;
    const GETransformation& toCamera = viewport.mWorldToCamera;
    GE3DPlane sides[4];
    TerrainSidePlanes(viewport, sides);
    // Position and clip flags are always written together, so the flags that SplitByClipFlags
    // reads match the position.
    const auto place = [&](GETMRenderVertex& vertex, float x, float y, float z) {
        GE3DPoint local;
        toCamera.Apply(GE3DPoint(x, y, z), local);
        vertex.mPosition[0] = local.x;
        vertex.mPosition[1] = local.y;
        vertex.mPosition[2] = local.z;
        vertex.mClipFlags = ClipFlags(viewport, sides, local);
    };
    for (long dc = 0; dc < mesh.mVisibleWidth + 2; ++dc) {
        for (long dr = 0; dr < mesh.mVisibleHeight + 2; ++dr) {
            const unsigned long slot = static_cast<unsigned long>(dc) * GETerrainMesh::kWindowSize +
                                       static_cast<unsigned long>(dr);
            if (mesh.mVisiblePoints[slot] == 0 && mesh.mVisibleWaterPoints[slot] == 0)
                continue;
            const long c = mesh.mVisibleColumn + dc;
            const long r = mesh.mVisibleRow + dr;
            const GETMPoint* const point = mesh.GetPoint(c, r);
            if (point == nullptr)
                continue;
            const float z = point->mZ;
            // The product of row and column shifts the phase from point to point, so neighbours do
            // not rise and fall together. The result lies between -1 and 1.
            const float wave = std::sin(static_cast<float>(r * c) + sWaterTime);
            // Ground deeper than -0.5 ripples and the rest stays still, which is why an unforced
            // pass can skip the higher points. With depth -2, wave 0.5 and ripple height 0.2 the
            // point is placed at -2.1. On a forced pass ground is placed even without
            // mBuildPolygons, since the highlight and the grid read these vertices.
            if (mesh.mVisiblePoints[slot] != 0 && (!waterOnly || z < -0.5f))
                place(mesh.mRenderVertices[slot], static_cast<float>(c), static_cast<float>(r),
                      z >= -0.5f ? z : z - wave * mSeabedRippleHeight);
            // Over submerged ground the surface swings both ways around 0. At points on or above 0
            // the wave is shifted and halved so that it does not rise above 0: with wave 0.5 and
            // height 0.2 the first case gives 0.1 and the second -0.05.
            if (mesh.mBuildPolygons && mesh.mVisibleWaterPoints[slot] != 0)
                place(mesh.mWaterRenderVertices[slot], static_cast<float>(c), static_cast<float>(r),
                      z < 0.0f ? wave * mWaterWaveHeight : (wave - 1.0f) * mWaterWaveHeight * 0.5f);
        }
    }
    // Edge points do not take part in the waves, so they are placed on a forced pass alone. The
    // loop stops at the shorter of the two lists.
    if (!waterOnly) {
        for (size_t i = 0; i < mesh.mEdgeRenderVertices.size() && i < mesh.mEdgeWorldPoints.size();
             ++i) {
            const GE3DPoint& p = mesh.mEdgeWorldPoints[i];
            place(*mesh.mEdgeRenderVertices[i], p.x, p.y, p.z);
        }
    }
    // Has to follow all placing, because the sorting reads the flags of all three corners. Ground
    // materials are sorted again on an unforced pass too, since the seabed may have moved across a
    // plane.
    for (GETMMaterial& material : mesh.mMaterials)
        SplitByClipFlags(material);
    for (GETMMaterial& material : mesh.GetWaterMaterialList())
        SplitByClipFlags(material);
    return keseOK;
}

ESResult DX7Rasterizer::DrawTerrainMaterial(GEViewport* viewport,
                                            const std::vector<GETMPolygon*>& polygons,
                                            const unsigned long screen)
{
    // Goes through the table on each call, so a replaced entry takes effect at once.
    return gDX7RasterizerSlots.mDrawTerrainMaterial(*this, viewport, polygons, screen);
}

// Draws one work list in batches that fit the vertex buffer. The list must have the layout
// SplitByClipFlags produces, with the count in its last entry; in an ordinary list the last
// polygon's address would be taken for the count. The positions are camera-local, and no matrices
// are set here.
ESResult DX7BuiltInDrawTerrainMaterial(DX7Rasterizer& rasterizer, GEViewport*,
                                       const std::vector<GETMPolygon*>& polygons,
                                       const unsigned long screen)
{
    DX7RScreenState* const state = rasterizer.GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr || polygons.empty())
        return keseFailed;
    const size_t n = reinterpret_cast<size_t>(polygons.back());
    size_t next = 0;
    // Whole triangles per buffer; the division drops a remainder that could not hold a complete
    // one.
    constexpr unsigned long kBatch = kDX7VertexBufferSize / 3;
    // Three limits apply: the stored count, the last entry, which is not a polygon, and the null
    // that ends the list.
    while (next < n && next + 1 < polygons.size() && polygons[next] != nullptr) {
        const size_t count = std::min<size_t>(kBatch, n - next);
        GXVERTEX_STD_COLOR* vertices = nullptr;
        const ESResult result =
            rasterizer.LockVB(static_cast<unsigned long>(count * 3), screen, vertices);
        if (result != keseOK)
            return result;
        GXVERTEX_STD_COLOR* at = vertices + state->mWriteOffset;
        size_t written = 0;
        for (; written < count && polygons[next + written] != nullptr; ++written) {
            const GETMPolygon& polygon = *polygons[next + written];
            for (int k = 0; k < 3; ++k) {
                const GETMRenderVertex& v = *polygon.mVertices[k];
                // Fog scales red, green and blue but not alpha, so the vertex fades to black and
                // keeps its opacity. Red 0.8 with fog 0.5 gives 0.4, which is sent as 102.
                const double fog = v.mFog;
                *at++ = GXVERTEX_STD_COLOR{
                    v.mPosition[0],
                    v.mPosition[1],
                    v.mPosition[2],
                    0.0f,
                    0.0f,
                    0.0f,
                    Channel(polygon.mAlpha[k]) << 24 | Channel(v.mColor.red * fog) << 16 |
                        Channel(v.mColor.green * fog) << 8 | Channel(v.mColor.blue * fog),
                    polygon.mTexCoords[k].u,
                    polygon.mTexCoords[k].v};
            }
        }
        rasterizer.UnlockVB(screen);
        DrawRetrying(*state->mDevice, state->mVertexBuffer, kGXTriangleList,
                     static_cast<unsigned long>(state->mWriteOffset),
                     static_cast<unsigned long>(written * 3));
        state->mWriteOffset += written * 3;
        next += written;
        // A short batch means that the null entry was reached, so nothing is left to draw.
        if (written < count)
            break;
    }
    return keseOK;
}

// Lays a tint of one colour and opacity over the given tiles, two triangles for each. It reuses
// the camera-space vertices that TransformToCamera placed, so it follows the ground as last
// transformed, and tiles outside the window are left out.
ESResult DX7Rasterizer::DrawTerrainHighlight(GETerrainMesh& mesh, const U2DRectangle<long>& tiles,
                                             const unsigned long screen, const bool orthographic,
                                             const GEColor& colour, const float opacity)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    if (mesh.mVisibleRows.empty())
        return keseOK;
    SetTexture(nullptr, screen);
    SetTerrainTransforms(screen, orthographic, false);
    const uint32_t word = Channel(opacity) << 24 | Channel(colour.red) << 16 |
                          Channel(colour.green) << 8 | Channel(colour.blue);
    // Expects a point inside the window: a column or row before its start would turn into a huge
    // index through the unsigned conversion. The loop below checks this before calling.
    const auto slotOf = [&](long c, long r) {
        return static_cast<unsigned long>(c - mesh.mVisibleColumn) * GETerrainMesh::kWindowSize +
               static_cast<unsigned long>(r - mesh.mVisibleRow);
    };
    std::vector<GXVERTEX_STD_COLOR> batch;
    batch.reserve(kDX7HighlightTilesPerBatch * 6);
    ESResult result = keseOK;
    // Writes the collected vertices to the buffer and draws them. An empty batch is a no-op, so
    // the final call does no harm when the last tile has just filled a batch.
    const auto flush = [&]() {
        if (batch.empty())
            return;
        GXVERTEX_STD_COLOR* vertices = nullptr;
        result = LockVB(static_cast<unsigned long>(batch.size()), screen, vertices);
        if (result != keseOK)
            return;
        std::copy(batch.begin(), batch.end(), vertices + state->mWriteOffset);
        UnlockVB(screen);
        DrawRetrying(*state->mDevice, state->mVertexBuffer, kGXTriangleList,
                     static_cast<unsigned long>(state->mWriteOffset),
                     static_cast<unsigned long>(batch.size()));
        state->mWriteOffset += batch.size();
        batch.clear();
    };
    // Top and bottom may come in either order. Left and right are not sorted, so a rectangle with
    // left greater than right highlights nothing.
    const long top = std::min(tiles.mTop, tiles.mBottom);
    const long bottom = std::max(tiles.mTop, tiles.mBottom);
    for (long r = top; r <= bottom; ++r) {
        for (long c = tiles.mLeft; c <= tiles.mRight; ++c) {
            // The last column allowed is the window's start plus its width. The tile's far corners
            // are one further, which still fits because the window holds width + 2 points.
            if (mesh.GetTile(c, r) == nullptr || c < mesh.mVisibleColumn || r < mesh.mVisibleRow ||
                c > mesh.mVisibleColumn + mesh.mVisibleWidth ||
                r > mesh.mVisibleRow + mesh.mVisibleHeight)
                continue;
            const unsigned long corners[4] = {slotOf(c, r), slotOf(c, r + 1), slotOf(c + 1, r),
                                              slotOf(c + 1, r + 1)};
            // Points that are not marked visible have not been placed by TransformToCamera, so a
            // tile is skipped unless its four corners are marked.
            if (!std::all_of(corners, corners + 4,
                             [&](unsigned long s) { return mesh.mVisiblePoints[s] != 0; }))
                continue;
            // The corners are (c, r), (c, r + 1), (c + 1, r) and (c + 1, r + 1). The triangles
            // 0-1-2 and 1-3-2 meet along the diagonal from corner 1 to corner 2.
            static constexpr int kOrder[6] = {0, 1, 2, 1, 3, 2};
            for (const int k : kOrder) {
                const GETMRenderVertex& v = mesh.mRenderVertices[corners[k]];
                batch.push_back(GXVERTEX_STD_COLOR{v.mPosition[0], v.mPosition[1], v.mPosition[2],
                                                   0.0f, 0.0f, 0.0f, word, 0.0f, 0.0f});
            }
            if (batch.size() >= kDX7HighlightTilesPerBatch * 6)
                flush();
        }
    }
    flush();
    state->mTransformsDirty = true;
    return result;
}

// Draws opaque red lines from each visible point to its neighbours in the next row and the next
// column, so that each edge is drawn once. The stored vertices are already in camera space, hence
// the transforms without the camera.
ESResult DX7Rasterizer::DrawTerrainGrid(GETerrainMesh& mesh, const unsigned long screen,
                                        const bool orthographic)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    if (mesh.mVisibleRows.empty())
        return keseOK;
    SetTerrainTransforms(screen, orthographic, false);
    const auto vertexAt = [&](unsigned long slot) {
        const GETMRenderVertex& v = mesh.mRenderVertices[slot];
        return GXVERTEX_STD_COLOR{v.mPosition[0], v.mPosition[1], v.mPosition[2], 0.0f, 0.0f,
                                  0.0f,           0xFFFF0000u,    0.0f,           0.0f};
    };
    ESResult result = keseOK;
    // The window's points with a neighbour to the right and below: the points of the window's
    // last column and row have none inside it.
    for (long dc = 0; dc + 1 < mesh.mVisibleWidth + 2; ++dc) {
        for (long dr = 0; dr + 1 < mesh.mVisibleHeight + 2; ++dr) {
            const unsigned long slot = static_cast<unsigned long>(dc) * GETerrainMesh::kWindowSize +
                                       static_cast<unsigned long>(dr);
            const unsigned long right = slot + GETerrainMesh::kWindowSize;
            const unsigned long below = slot + 1;
            // The point and both neighbours must be visible; if one is missing, neither of its two
            // lines is drawn.
            if (mesh.mVisiblePoints[slot] == 0 || mesh.mVisiblePoints[right] == 0 ||
                mesh.mVisiblePoints[below] == 0)
                continue;
            GXVERTEX_STD_COLOR* vertices = nullptr;
            // Each point locks and draws its own four vertices, and a failed lock ends the whole
            // grid with that error.
            result = LockVB(4, screen, vertices);
            if (result != keseOK)
                return result;
            GXVERTEX_STD_COLOR* const at = vertices + state->mWriteOffset;
            at[0] = vertexAt(slot);
            at[1] = vertexAt(below);
            at[2] = vertexAt(slot);
            at[3] = vertexAt(right);
            UnlockVB(screen);
            DrawRetrying(*state->mDevice, state->mVertexBuffer, kGXLineList,
                         static_cast<unsigned long>(state->mWriteOffset), 4);
            state->mWriteOffset += 4;
        }
    }
    state->mTransformsDirty = true;
    return result;
}

// Draws textured lines between pairs of mesh points given as column and row. All accepted lines
// are collected first and sent with a single lock and draw.
ESResult DX7Rasterizer::DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines,
                                      GETexture* const texture, const float v,
                                      const unsigned long screen, const bool orthographic)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base == nullptr || state->mDevice == nullptr)
        return keseFailed;
    if (mesh.mVisibleRows.empty())
        return keseOK;
    SetTerrainTransforms(screen, orthographic, false);
    SetTexture(texture, screen);
    // The white material is set by hand because SetShadingColorSource sets one for nonzero sources
    // alone. Source 0 then takes the colour from the material instead of the vertices.
    GXMATERIAL material{};
    material.diffuse = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    material.ambient = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    state->mDevice->SetMaterial(&material);
    SetShadingColorSource(0, screen);
    // The upper limits include the window's last point, at width + 1. The bounds are tested first,
    // since the slot is meaningful just for points inside them.
    const auto inWindow = [&](const U2DPoint<long>& p) {
        if (p.mX < mesh.mVisibleColumn || p.mY < mesh.mVisibleRow ||
            p.mX > mesh.mVisibleColumn + mesh.mVisibleWidth + 1 ||
            p.mY > mesh.mVisibleRow + mesh.mVisibleHeight + 1)
            return false;
        const unsigned long slot =
            static_cast<unsigned long>(p.mX - mesh.mVisibleColumn) * GETerrainMesh::kWindowSize +
            static_cast<unsigned long>(p.mY - mesh.mVisibleRow);
        // Testing for a null point here is what allows vertexAt to use GetPoint without checking
        // again.
        return mesh.mVisiblePoints[slot] != 0 && mesh.GetPoint(p.mX, p.mY) != nullptr;
    };
    const GETransformation& toCamera = base->mViewport.mWorldToCamera;
    const auto vertexAt = [&](const U2DPoint<long>& p, float tv) {
        // Over submerged ground the line stays at height 0 instead of following the seabed: a
        // point at -3 is drawn at 0.
        const float height = std::max(mesh.GetPoint(p.mX, p.mY)->mZ, 0.0f);
        GE3DPoint local;
        toCamera.Apply(GE3DPoint(static_cast<float>(p.mX), static_cast<float>(p.mY), height),
                       local);
        return GXVERTEX_STD_COLOR{local.x, local.y,     local.z, 0.0f, 0.0f,
                                  0.0f,    0xFFFF0000u, 0.0f,    tv};
    };
    std::vector<GXVERTEX_STD_COLOR> drawn;
    const size_t most = std::min<size_t>(lines.size(), kDX7GridLinesMost);
    // The loop stops while there is still room for two more vertices, so the lines fit into one
    // buffer. Lines beyond that, or beyond kDX7GridLinesMost, are left out.
    for (size_t i = 0; i < most && drawn.size() + 2 <= kDX7VertexBufferSize; ++i) {
        const U2DPoint<long>& a = lines[i].first;
        const U2DPoint<long>& b = lines[i].second;
        // A line with one end outside the window is dropped whole, not cut at the border.
        if (!inWindow(a) || !inWindow(b))
            continue;
        // The texture's second coordinate runs from v to v + 1 along each line, whatever its
        // length, so changing v between calls slides the texture along the lines.
        drawn.push_back(vertexAt(a, v));
        drawn.push_back(vertexAt(b, v + 1.0f));
    }
    ESResult result = keseOK;
    // With no line accepted, the buffer is neither locked nor drawn and the call succeeds.
    if (!drawn.empty()) {
        GXVERTEX_STD_COLOR* vertices = nullptr;
        result = LockVB(static_cast<unsigned long>(drawn.size()), screen, vertices);
        if (result != keseOK)
            return result;
        std::copy(drawn.begin(), drawn.end(), vertices + state->mWriteOffset);
        UnlockVB(screen);
        DrawRetrying(*state->mDevice, state->mVertexBuffer, kGXLineList,
                     static_cast<unsigned long>(state->mWriteOffset),
                     static_cast<unsigned long>(drawn.size()));
        state->mWriteOffset += drawn.size();
    }
    state->mTransformsDirty = true;
    return result;
}
