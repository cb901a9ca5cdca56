// The rasterizer's 3D drawing of models, the sky, ready-made triangle lists and world-space line
// strips. A model hierarchy is walked with the transform stack: each node's transformation is its
// parent's applied to its own; the top-level node picks a level of detail from its size on the
// screen, and every material with polygons at that level becomes one part for the device's part
// batching, which keeps vertices and indices on the device while they do not change. The model's
// own vertex and triangle lists are in the device's layouts (32-byte vertices without colour,
// 16-bit indices), so parts point straight into them; a list with colour lists is drawn from
// 36-byte coloured vertices made from it.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "DX7Rasterizer.h"
#include "DX7VertexArrays.h"
#include "ESVerify.h"
#include "GEModel.h"
#include "GETexture.h"
#include "GEVertexArray.h"
#include "GEViewport.h"
#include "GXDevice.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"

namespace {

// The size on the screen against which a model's level of detail is chosen, in pixels across.
constexpr float kReferenceWidth = 800.0f;
// The most segments one line strip draws: two vertices each in the dynamic vertex buffer.
constexpr unsigned long kMaximumLineSegments = kDX7VertexBufferSize / 2;
constexpr uint32_t kLineColour = 0xFFFF0000;

ESResult RecordedResult(const GXResult result)
{
    if (result == kGXOK)
        return keseOK;
    ESRecordNativeError(static_cast<uint32_t>(result));
    return keseFailed;
}

// The rasterizer's drawing lock for the length of a draw (none when the rasterizer has none).
class DrawingAccess
{
public:
    explicit DrawingAccess(TSCriticalSection* const section)
    {
        if (section != nullptr)
            mLock.emplace(*section);
    }

private:
    std::optional<TSCriticalSectionLock> mLock;
};

// Keeps one transform-stack entry for the node being drawn, popped on every way out.
class StackEntry
{
public:
    StackEntry(GETransformation* const transformation, const float scale)
    {
        GERasterizer::sTransformStack.push_back(
            GERasterizer::TransformStack{transformation, scale});
    }
    ~StackEntry() { GERasterizer::sTransformStack.pop_back(); }
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;
};

// White diffuse and ambient, nothing else: the parts carry their own colours.
GXMATERIAL WhiteMaterial()
{
    GXMATERIAL material{};
    material.diffuse = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    material.ambient = GXCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    return material;
}

GXMATRIX IdentityMatrix()
{
    GXMATRIX matrix{};
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

// The view transform of world-space drawing done on the processor: camera-local x right, y
// forward, z up become view x right, y up, z ahead.
GXMATRIX AxisSwap()
{
    GXMATRIX matrix = IdentityMatrix();
    matrix.m[1][1] = 0.0f;
    matrix.m[1][2] = 1.0f;
    matrix.m[2][1] = 1.0f;
    matrix.m[2][2] = 0.0f;
    return matrix;
}

// Whether a material's ranges lie inside the model's lists (a model built by hand may not).
bool InsideLists(const GEMaterial& material, const unsigned long level,
                 const GEModelPolygonList& polygons, const GEModelVertexList& vertices)
{
    const unsigned long first = material.mFirstPolygons[level];
    const unsigned long count = material.mPolygonCounts[level];
    return first <= polygons.GetSize() && count <= polygons.GetSize() - first &&
           material.mFirstVertex <= vertices.GetSize() &&
           material.mVertexCount <= vertices.GetSize() - material.mFirstVertex;
}

// The coloured vertices of the vertex lists drawn with colours, made again at every draw into
// storage that stays in place, so the device's part batching finds unchanged vertices where it
// left them. Only the drawing thread, under the drawing lock, uses it; it is emptied before a
// top-level model once it holds more lists than a scene draws with colours, so lists no longer
// drawn do not pile up (the device copies what it keeps as a part is drawn).
constexpr std::size_t kMaximumColouredLists = 64;
std::map<const GEModelVertexList*, std::vector<GXVERTEX_STD_COLOR>> sColouredVertices;

// The device's coloured vertices of a list that has colour lists: point, normal, the vertex's
// colour and opacity as 0xAARRGGBB, texture coordinate.
const GXVERTEX_STD_COLOR* ColouredVertices(const GEModelVertexList& list)
{
    std::vector<GXVERTEX_STD_COLOR>& out = sColouredVertices[&list];
    out.resize(list.mVertices.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const GEModelVertex& vertex = list.mVertices[i];
        const float opacity = i < list.mOpacities.size() ? list.mOpacities[i] : 1.0f;
        const GEColor colour =
            i < list.mColors.size() ? list.mColors[i] : GEColor{1.0f, 1.0f, 1.0f};
        out[i] = GXVERTEX_STD_COLOR{vertex.mPoint.x,
                                    vertex.mPoint.y,
                                    vertex.mPoint.z,
                                    vertex.mNormal.x,
                                    vertex.mNormal.y,
                                    vertex.mNormal.z,
                                    DX7PackVertexColor(colour, opacity),
                                    vertex.mTextureCoordinate.u,
                                    vertex.mTextureCoordinate.v};
    }
    return out.data();
}

} // namespace

unsigned long DX7ModelLevel(const float ratio, const unsigned long levels)
{
    if (levels <= 1)
        return 0;
    const float r = std::min(ratio, 1.0f);
    const float scaled = std::floor((1.0f - r) * static_cast<float>(levels) + 0.5f);
    if (!(scaled > 0.0f))
        return 0;
    return std::min(static_cast<unsigned long>(scaled), levels - 1);
}

float DX7FoldLineCoordinate(const float v)
{
    if (v > 1.0f)
        return v - std::floor(v);
    if (v <= -1.0f)
        return std::ceil(v) - v;
    return v;
}

ESResult DX7Rasterizer::Draw(GEModel* const model, const unsigned long screen, const float detail,
                             const bool orthographic)
{
    const DrawingAccess access(GetDrawingAccess());
    Set3DMode(screen);
    return DrawModelHierarchy(model, screen, detail, orthographic);
}

ESResult DX7Rasterizer::DrawSky(GEModel* const model, const unsigned long screen,
                                const float detail, const bool orthographic)
{
    Draw(model, screen, detail, orthographic);
    return keseOK;
}

ESResult DX7Rasterizer::DrawModelHierarchy(GEModel* const model, const unsigned long screen,
                                           const float detail, const bool orthographic)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (model == nullptr)
        return keseOK;
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    GXDevice& device = *state->mDevice;
    const bool child = !sTransformStack.empty();
    if (!child && sColouredVertices.size() >= kMaximumColouredLists)
        sColouredVertices.clear();

    GETransformation transformation = model->mWorldTransformation;
    float scale = model->mScale;
    if (child) {
        const TransformStack& parent = sTransformStack.back();
        parent.mTransformation->Apply(model->mWorldTransformation, transformation);
        scale *= parent.mScale;
    }
    const StackEntry entry(&transformation, scale);

    bool visible = true;
    bool crossing = true;
    if (!mDrawWithoutVisibilityTest) {
        if (orthographic)
            IsOrthographicModelVisible(model, &base->mViewport, transformation, visible, crossing);
        else
            IsPerspectiveModelVisible(model, scale, &base->mViewport, transformation, visible,
                                      crossing);
    }

    ESResult result = keseOK;
    if (visible) {
        unsigned long level = 0;
        if (!child) {
            const GERectangle& view = base->mViewport.mViewRectangle;
            const float width = view.right - view.left;
            if (width > 0.0f && detail > 0.0f) {
                const float size =
                    GetPixelSize(model, &base->mViewport, transformation, scale, orthographic);
                level =
                    DX7ModelLevel(kReferenceWidth / width * size / detail, model->GetLevelCount());
            }
        }
        GXMATRIX world;
        ConvertToD3DMatrix(transformation, world);
        device.SetTransform(kGXTransformWorld, &world);
        device.SetRenderState(kGXRSClipping, crossing ? 1 : 0);
        const GXMATERIAL white = WhiteMaterial();
        device.SetMaterial(&white);

        const GEModelPolygonList* const polygons = model->GetPolygonList(level);
        const GEModelVertexList* const frameA = model->GetVertexList(model->mCurrentFrame);
        const GEModelVertexList* const frameB =
            model->mFramePosition != 0.0f ? model->GetVertexList(model->mNextFrame) : nullptr;
        // The current frame's colour lists colour the part; the next frame gives only its points
        // and normals to the blend.
        const bool coloured = frameA != nullptr && frameA->HasColors();
        const GXVERTEX_STD_COLOR* const colouredA = coloured ? ColouredVertices(*frameA) : nullptr;
        const GXVERTEX_STD_COLOR* const colouredB =
            coloured && frameB != nullptr ? ColouredVertices(*frameB) : nullptr;
        for (unsigned long m = 0; m < model->GetMaterialCount() && result == keseOK; ++m) {
            const GEMaterial& material = *model->GetMaterial(m);
            if (polygons == nullptr || frameA == nullptr ||
                level >= material.mPolygonCounts.size() || material.mPolygonCounts[level] == 0 ||
                !InsideLists(material, level, *polygons, *frameA) ||
                (frameB != nullptr && !InsideLists(material, level, *polygons, *frameB)))
                continue;
            const unsigned long count = material.mPolygonCounts[level];
            base->mPolygonsDrawn += count;
            SetTexture(material.GetTexture(screen), screen);
            GXPART part{};
            part.hasColours = coloured ? 1 : 0;
            part.frameA = coloured ? static_cast<const void*>(colouredA + material.mFirstVertex)
                                   : &(*frameA)[material.mFirstVertex];
            if (frameB != nullptr) {
                part.frameB = coloured ? static_cast<const void*>(colouredB + material.mFirstVertex)
                                       : &(*frameB)[material.mFirstVertex];
                part.blend = model->mFramePosition;
            }
            part.vertexCount = material.mVertexCount;
            part.indices = polygons->GetIndices(material.mFirstPolygons[level]);
            part.indexCount = 3ull * count;
            std::copy(&world.m[0][0], &world.m[0][0] + 16, &part.world[0][0]);
            const GEColor& colour = material.mColor;
            const float diffuse[4] = {colour.red, colour.green, colour.blue,
                                      material.mOpacity * model->mOpacity};
            const float ambient[4] = {colour.red, colour.green, colour.blue, 1.0f};
            std::copy(diffuse, diffuse + 4, part.diffuse);
            std::copy(ambient, ambient + 4, part.ambient);
            result = RecordedResult(device.DrawPart(&part));
        }
    }

    // Children are drawn also when their parent is out of sight.
    for (unsigned long c = 0; c < model->GetSubModelCount() && result == keseOK; ++c)
        result = DrawModelHierarchy(model->GetSubModel(c), screen, detail, orthographic);
    return result;
}

ESResult DX7Rasterizer::Draw(GEPolygonArray& polygons, const unsigned long polygonCount,
                             GEVertexArray& vertices, const unsigned long vertexCount,
                             GETexture* const texture, const unsigned long screen, const bool)
{
    const DrawingAccess access(GetDrawingAccess());
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    // More than the arrays hold, or than one draw of the dynamic vertex buffer takes, is refused.
    if (polygonCount > polygons.GetSize() || vertexCount > vertices.GetSize() ||
        vertexCount > kDX7VertexBufferSize)
        return keseOutOfRange;
    if (polygonCount == 0 || vertexCount == 0)
        return keseOK;
    GXDevice& device = *state->mDevice;
    Set3DMode(screen);
    const GXMATRIX identity = IdentityMatrix();
    device.SetTransform(kGXTransformWorld, &identity);
    device.SetRenderState(kGXRSClipping, 1);
    SetTexture(texture, screen);

    GXVERTEX_STD_COLOR* buffer = nullptr;
    ESResult result = LockVB(vertexCount, screen, buffer);
    if (result != keseOK)
        return result;
    DX7ReadVertices(vertices, buffer + state->mWriteOffset, vertexCount);
    result = UnlockVB(screen);
    if (result != keseOK)
        return result;

    std::vector<uint16_t> converted;
    const uint16_t* indices = nullptr;
    if (const auto* const own = dynamic_cast<const DX7PolygonArray*>(&polygons)) {
        indices = own->GetIndices();
    } else {
        converted.resize(3ull * polygonCount);
        for (unsigned long t = 0; t < polygonCount; ++t) {
            converted[3 * t] = static_cast<uint16_t>(polygons.GetVertexIndex1(t));
            converted[3 * t + 1] = static_cast<uint16_t>(polygons.GetVertexIndex2(t));
            converted[3 * t + 2] = static_cast<uint16_t>(polygons.GetVertexIndex3(t));
        }
        indices = converted.data();
    }
    GXResult drawn;
    while ((drawn = device.DrawIndexedPrimitiveVB(kGXTriangleList, state->mVertexBuffer,
                                                  static_cast<unsigned long>(state->mWriteOffset),
                                                  vertexCount, indices, 3 * polygonCount, 0)) ==
           kDX7StillDrawing)
        PlatSleep(0);
    state->mWriteOffset += vertexCount;
    GetScreenState(screen)->mPolygonsDrawn += polygonCount;
    return RecordedResult(drawn);
}

ESResult DX7Rasterizer::Draw3DLine(const GE3DLinePoints& points, GETexture* const texture, float v,
                                   const unsigned long screen, const bool orthographic)
{
    const DrawingAccess access(GetDrawingAccess());
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    GXDevice& device = *state->mDevice;
    const GXMATRIX identity = IdentityMatrix();
    const GXMATRIX view = AxisSwap();
    GXMATRIX projection;
    ConvertToD3DMatrix(orthographic ? base->mViewport.mOrthographicProjection
                                    : base->mViewport.mPerspectiveProjection,
                       projection);
    device.SetTransform(kGXTransformWorld, &identity);
    device.SetTransform(kGXTransformView, &view);
    device.SetTransform(kGXTransformProjection, &projection);
    state->mTransformsDirty = true;
    SetTexture(texture, screen);
    const GXMATERIAL white = WhiteMaterial();
    device.SetMaterial(&white);
    SetShadingColorSource(0, screen);
    if (points.size() < 2)
        return keseOK;

    const unsigned long segments =
        std::min(static_cast<unsigned long>(points.size() - 1), kMaximumLineSegments);
    GXVERTEX_STD_COLOR* buffer = nullptr;
    ESResult result = LockVB(2 * segments, screen, buffer);
    if (result != keseOK)
        return result;
    GXVERTEX_STD_COLOR* out = buffer + state->mWriteOffset;
    const GETransformation& toCamera = base->mViewport.mWorldToCamera;
    for (unsigned long k = 0; k < segments; ++k) {
        GE3DPoint a;
        GE3DPoint b;
        toCamera.Apply(points[k].first, a);
        toCamera.Apply(points[k + 1].first, b);
        const float step = points[k].second;
        *out++ = GXVERTEX_STD_COLOR{a.x, a.y, a.z, 0.0f, 0.0f, 0.0f, kLineColour, 0.0f, v};
        *out++ = GXVERTEX_STD_COLOR{b.x, b.y, b.z, 0.0f, 0.0f, 0.0f, kLineColour, 0.0f, v + step};
        v = DX7FoldLineCoordinate(v + step);
    }
    result = UnlockVB(screen);
    if (result != keseOK)
        return result;
    GXResult drawn;
    while ((drawn = device.DrawPrimitiveVB(kGXLineList, state->mVertexBuffer,
                                           static_cast<unsigned long>(state->mWriteOffset),
                                           2 * segments, 0)) == kDX7StillDrawing)
        PlatSleep(0);
    state->mWriteOffset += 2 * segments;
    return RecordedResult(drawn);
}
