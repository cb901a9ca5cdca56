/*
 * Draws the field of a farm unit as a ground grid that follows the terrain, with rows of upright
 * crop strips that sway once the unit is complete. The geometry exists twice: a ground model with
 * the crops as its submodel 0, which the step changes and hands to the unit, and two display
 * models, which are drawn. Step relays the field after a move and turns the crops, Queue copies
 * the result into the display models and picks what the local player may see, and DrawPass2 draws
 * that. The crops hang below the ground model, so a new ground model needs its crops built again.
 * A saved farm gets its models only in RepairPointers, because the record holds no geometry.
 */
#include "VHE3DFarm.h"

#include <algorithm>
#include <cmath>

#include "GEMaterial.h"
#include "GEModel.h"
#include "GEModelArrays.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHDoppelganger.h"
#include "VHDoppelgangerManager.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRenderObjects.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHE3DFarm: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// The model built behind this slot is the one StepBase hands to the complex unit; of the four
// slots it alone is registered as simulation.
VHModOverridable* const sBuildGroundModelSlot = ModSlot<&VHE3DFarm::BuildGroundModelBase>::Add(
    "VHE3DFarm::BuildGroundModel", kVHOverridableSimulation);

VHModOverridable* const sBuildCropsSlot =
    ModSlot<&VHE3DFarm::BuildCropsBase>::Add("VHE3DFarm::BuildCrops", kVHOverridablePresentation);
VHModOverridable* const sDrawPass2Slot =
    ModSlot<&VHE3DFarm::DrawPass2Base>::Add("VHE3DFarm::DrawPass2", kVHOverridablePresentation);
VHModOverridable* const sStepSlot =
    ModSlot<&VHE3DFarm::StepBase>::Add("VHE3DFarm::Step", kVHOverridablePresentation);

} // namespace

// Shared by all farms and given in model units. The first step of any farm fills it, and the flag
// below keeps later steps from building it again.
std::vector<VHE3DFarm::SwayOffset> VHE3DFarm::sCircle;
bool VHE3DFarm::sCircleBuilt = false;

namespace {

// The position of a unit that stands on no tile.
constexpr long kOffMap = -10000;
// A saved footprint beyond this distance from the map's origin lies on no map.
constexpr float kFarthest = 4096.0f;
// Animations of the graphic object: the ground's texture and the crops'.
constexpr unsigned long kGroundAnimation = 0;
constexpr unsigned long kCropAnimation = 13;
// Vertex kinds of the model manager.
constexpr unsigned long kPlainVertices = 0;
constexpr unsigned long kColoredVertices = 1;
// Heights stand this far above the terrain so that the field is not hidden by it.
constexpr float kLift = 0.001f;

// Gives null when the unit is refused; the result is passed on to that check and is not written
// here. Otherwise the caller receives a farm with placeholder models, which still needs SetUp for
// its media and terrain shape.
VHEffect* MakeFarm(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long,
                   long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DFarm(unit, effect);
}

// An empty farm without unit or models: Load fills its fields, then RepairPointers finds the unit
// and builds the geometry.
VHEffect* MakeSavedFarm()
{
    return new VHE3DFarm();
}

// Null as long as there is no world, so the callers test it or pass it to helpers that do.
VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// A missing map or vertex counts as height 0, so the builders can run over the edge of the map
// without a test of their own.
float Height(const VHMap* map, const long x, const long y)
{
    const float* const height = map != nullptr ? map->GetVertexHeight(x, y) : nullptr;
    return height != nullptr ? *height : 0.0f;
}

GEVector Normal(const VHMap* map, const long x, const long y)
{
    const GETMPoint* const point = map != nullptr ? map->mTerrainMesh.GetPoint(x, y) : nullptr;
    return point != nullptr && point->mNormal != nullptr ? *point->mNormal : GEVector();
}

// One material over all polygons and vertices of a model.
void CoverAll(GEModel* const model, const unsigned long polygons, const unsigned long vertices)
{
    if (model == nullptr || model->GetMaterialCount() == 0)
        return;
    GEMaterial* const material = model->GetMaterial(0);
    // A single range that starts at polygon 0. The counts must match the model's lists: a ground
    // of size 3 has 18 polygons and 16 vertices.
    material->mFirstPolygons.assign(1, 0);
    material->mPolygonCounts.assign(1, polygons);
    material->mFirstVertex = 0;
    material->mVertexCount = vertices;
}

// Tiny transparent triangles at the origin, shown until the real geometry is written.
void StandIn(GEModel* const model)
{
    GEModelVertexList* const vertices = model->GetVertexList(0);
    GEModelPolygonList* const polygons = model->GetPolygonList(0);
    const GE3DPoint corners[3] = {GE3DPoint(0.0f, 0.0f, 0.0f), GE3DPoint(0.0001f, 0.0f, 0.0f),
                                  GE3DPoint(0.0f, 0.0001f, 0.0f)};
    const unsigned long count = vertices != nullptr ? vertices->GetSize() : 0;
    for (unsigned long v = 0; v < count; ++v) {
        vertices->SetPoint(corners[v % 3], v);
        vertices->SetOpacity(0.0f, v);
    }
    const unsigned long faces = polygons != nullptr ? polygons->GetSize() : 0;
    // The indices wrap because a grid shares its vertices: a ground of size 1 has 4 vertices and 2
    // polygons, so the second triangle takes 3, 0 and 1. The test of count keeps the remainder
    // from dividing by zero.
    for (unsigned long p = 0; p < faces && count > 0; ++p)
        polygons->SetVertexIndices(p, (3 * p) % count, (3 * p + 1) % count, (3 * p + 2) % count);
}

// A new model of the manager with one reference for the farm.
GEModel* NewModel(const unsigned long polygons, const unsigned long vertices,
                  const unsigned long children, const char* name, const unsigned long kind)
{
    if (gModelManager == nullptr)
        return nullptr;
    GEModel* const model =
        gModelManager->CreateModel(polygons, vertices, 1, 0, 1, children, name, kind);
    if (model == nullptr)
        return nullptr;
    model->Reference();
    CoverAll(model, polygons, vertices);
    return model;
}

// Gives back the reference taken in NewModel and clears the caller's pointer, so a second call on
// the same pointer does nothing.
void Drop(GEModel*& model)
{
    if (model != nullptr)
        model->Dereference();
    model = nullptr;
}

GETexture* AnimationTexture(const VHGraphicObject* object, const unsigned long animation)
{
    return object != nullptr ? object->mTextures[animation] : nullptr;
}

// The display model placed at the field's middle, scaled by the tile size.
void Place(GEModel* const model, const GETransformation& t, const long size)
{
    // The geometry is written in units of the footprint, from -0.5 to 0.5 across. The scale brings
    // it back to world units: with size 3 it spans -1.5 to 1.5 around the position. The transforms
    // are prepared last, once position and scale are set.
    model->ComputeBoundingVolumes();
    model->mPlacementTransformation = t;
    model->mScale = static_cast<float>(size);
    model->PrepareTransforms();
}

} // namespace

// The same effect type is registered twice: once for farms made from a living unit, once for the
// empty farms that a saved record fills.
void VHRegisterFarmClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DFarm::kEffectType, &MakeFarm);
    gSavedEffectClasses.RegisterOwn(VHE3DFarm::kEffectType, &MakeSavedFarm);
}

// Only placeholder geometry exists after this. The real ground needs the graphic object's textures
// and is written in SetUp.
VHE3DFarm::VHE3DFarm(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{
    PlaceArea();
    BuildGroundModels();
}

VHE3DFarm::VHE3DFarm() : VHEffect3D(kEffectType) {}

// The crop submodel needs no release here, since it hangs below mGroundModel and the farm took no
// reference of its own to it.
VHE3DFarm::~VHE3DFarm()
{
    VHDropGraphicObject(mGraphicObject);
    Drop(mGroundModel);
    Drop(mDisplayGroundModel);
    Drop(mDisplayCropModel);
}

// At least 1 in every case, also without a unit, so the builders can divide by it.
long VHE3DFarm::TileSize() const
{
    const VHUnitClass* const unitClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    // A class without a footprint still covers its own tile.
    return unitClass != nullptr ? static_cast<long>(std::max<int64_t>(1, unitClass->mTileSize)) : 1;
}

long VHE3DFarm::Column() const
{
    return mUnit != nullptr ? static_cast<long>(mUnit->mTileX) : kOffMap;
}

long VHE3DFarm::Row() const
{
    return mUnit != nullptr ? static_cast<long>(mUnit->mTileY) : kOffMap;
}

// A unit that is not a complex unit counts as unfinished.
bool VHE3DFarm::UnitBuilt() const
{
    const VHComplexUnit* const complex = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr;
    return complex != nullptr && complex->mIsComplete;
}

// The rectangle names whole tiles, both edges included, with the larger y as its top. Size 3 at
// column 10, row 20 gives left 10, top 22, right 12, bottom 20, a centre of (12, 22) and a grid of
// 4 vertices a side.
void VHE3DFarm::PlaceArea()
{
    const long size = TileSize();
    const long column = Column();
    const long row = Row();
    mFarmRectangle =
        GERectangle::FromEdges(static_cast<float>(column), static_cast<float>(row + size - 1),
                               static_cast<float>(column + size - 1), static_cast<float>(row));
    mFarmCenter = GE3DPoint(static_cast<float>(column + (size + 1) / 2),
                            static_cast<float>(row + (size + 1) / 2), 0.0f);
    mGridSize = size + 1;
}

// Repeats the rounding of PlaceArea, and the two must stay alike or a resting farm would be
// rebuilt in every step. With size 3 and a stored centre x of 12, column 10 gives 12 and has not
// moved, while column 11 gives 13 and has.
bool VHE3DFarm::HasMoved() const
{
    const long size = TileSize();
    return static_cast<long>(std::floor(mFarmCenter.x)) != Column() + (size + 1) / 2 ||
           static_cast<long>(std::floor(mFarmCenter.y)) != Row() + (size + 1) / 2;
}

void VHE3DFarm::BuildGroundModels()
{
    // Sized by the class's footprint, which the geometry is written for.
    const unsigned long w = static_cast<unsigned long>(TileSize());
    const unsigned long g = w + 1;
    // Crop lines per tile, with a negative setting taken as none. Size 3 with 4 lines makes 12
    // lines of 8 vertices, so 96 vertices and 72 polygons. BuildCropsBase writes its submodel and
    // the display model with the same indices, so both places must compute the same counts.
    const unsigned long n =
        mGraphicEffect != nullptr
            ? static_cast<unsigned long>(std::max<int64_t>(0, mGraphicEffect->mIntParam1))
            : 0;
    Drop(mDisplayGroundModel);
    Drop(mDisplayCropModel);
    mDisplayGroundModel =
        NewModel(2 * w * w, g * g, 0, "graphics farm ground model", kColoredVertices);
    mDisplayCropModel =
        NewModel(2 * n * w * w, 2 * n * w * g, 0, "graphics farm stalk model", kColoredVertices);
    for (GEModel* const model : {mDisplayGroundModel, mDisplayCropModel})
        if (model != nullptr)
            StandIn(model);
}

void VHE3DFarm::BuildGroundModelBase()
{
    // The crop submodel goes with the old model, so whoever calls this for a finished farm has to
    // call BuildCrops afterwards.
    Drop(mGroundModel);
    const long size = TileSize();
    const long column = Column();
    const long row = Row();
    const unsigned long g = static_cast<unsigned long>(size + 1);
    const unsigned long polygons = 2 * static_cast<unsigned long>(size * size);
    mGroundModel = NewModel(polygons, g * g, 1, "farm ground model", kPlainVertices);
    if (mGroundModel == nullptr || mDisplayGroundModel == nullptr)
        return;
    // Submodel 0 thus exists before the crops do. It has only 3 vertices, which is why Queue
    // copies the crops only for a finished farm.
    GEModel* const standIn =
        gModelManager->CreateSubModel(1, 3, 1, 0, 1, 0, kPlainVertices, 0, mGroundModel);
    if (standIn != nullptr) {
        CoverAll(standIn, 1, 3);
        StandIn(standIn);
    }
    const VHMap* const map = Map();
    const float s = static_cast<float>(size);
    // Heights are stored relative to this vertex, and the position set below adds it back. With
    // size 3, a base of 2 and a terrain height of 2.5, z is 0.501 / 3 = 0.167, which is drawn at
    // 2.501.
    const float base = Height(map, column, row + size - 1);
    const float half = s / 2.0f;
    GEModelVertexList* const lists[2] = {mGroundModel->GetVertexList(0),
                                         mDisplayGroundModel->GetVertexList(0)};
    GEModelPolygonList* const faces[2] = {mGroundModel->GetPolygonList(0),
                                          mDisplayGroundModel->GetPolygonList(0)};
    // Vertices run from the upper edge down and from left to right. For size 3 at column 10, row
    // 20, point (10, 23) is vertex 0 and point (12, 21) is (23 - 21) * 4 + 2 = 10.
    const auto index = [&](const long x, const long y) {
        return static_cast<unsigned long>((row + size - y) * (size + 1) + (x - column));
    };
    unsigned long polygon = 0;
    for (long y = row + size - 1; y >= row; --y)
        for (long x = column; x < column + size; ++x) {
            // Neighbouring tiles share corners, so inner vertices are written several times, each
            // time with the same values.
            for (const long cy : {y, y + 1})
                for (const long cx : {x, x + 1}) {
                    const GE3DPoint point(static_cast<float>(cx - column) / s - half / s,
                                          static_cast<float>(cy - row) / s - half / s,
                                          (Height(map, cx, cy) - base + kLift) / s);
                    const GEVector normal = Normal(map, cx, cy);
                    // The texture is stretched once over the whole field, with v = 0 at the upper
                    // edge.
                    const GETextureCoordinate uv(static_cast<float>(cx - column) / s,
                                                 static_cast<float>(row + size - cy) / s);
                    for (GEModelVertexList* const list : lists) {
                        const unsigned long v = index(cx, cy);
                        list->SetPoint(point, v);
                        list->SetNormal(normal, v);
                        list->SetTextureCoordinate(uv, v);
                        list->SetOpacity(1.0f, v);
                    }
                }
            for (GEModelPolygonList* const list : faces) {
                // The tile is split along the diagonal from (x, y) to (x + 1, y + 1). Both
                // triangles run clockwise seen from above, and a change to one order must keep
                // that.
                list->SetVertexIndices(polygon, index(x, y), index(x + 1, y + 1), index(x + 1, y));
                list->SetVertexIndices(polygon + 1, index(x, y), index(x, y + 1),
                                       index(x + 1, y + 1));
            }
            polygon += 2;
        }
    mGroundModel->ComputeBoundingVolumes();
    GETransformation t;
    // This is the exact middle, 11.5 for size 3 at column 10, and not mFarmCenter, which is
    // rounded to whole numbers for the test in HasMoved.
    t.SetPosition(
        GE3DPoint(static_cast<float>(column) + half, static_cast<float>(row) + half, base));
    Place(mDisplayGroundModel, t, size);
    mTransformation = t;
    MoveToTransformation(t);
    // The model's radius is in footprint units and has to be scaled to world units by hand.
    mRadius = mGroundModel->GetRadius(0) * s;
    GETexture* const texture = AnimationTexture(mGraphicObject, kGroundAnimation);
    for (GEModel* const model : {mGroundModel, mDisplayGroundModel})
        model->GetMaterial(0)->SetTexture(texture, gScreenIndex);
}

// Writes the same strips into submodel 0 and the display model. It needs the ground model as
// parent, so it does nothing until BuildGroundModel has run.
void VHE3DFarm::BuildCropsBase()
{
    if (mGroundModel == nullptr || mDisplayCropModel == nullptr || gModelManager == nullptr)
        return;
    const long size = TileSize();
    const long column = Column();
    const long row = Row();
    const long n = mGraphicEffect != nullptr
                       ? static_cast<long>(std::max<int64_t>(0, mGraphicEffect->mIntParam1))
                       : 0;
    const unsigned long g = static_cast<unsigned long>(size + 1);
    const unsigned long polygons = 2 * static_cast<unsigned long>(n * size * size);
    const unsigned long vertices = 2 * static_cast<unsigned long>(n * size) * g;
    GEModel* const crops = gModelManager->CreateSubModel(polygons, vertices, 1, 0, 1, 0,
                                                         kPlainVertices, 0, mGroundModel);
    if (crops == nullptr)
        return;
    CoverAll(crops, polygons, vertices);
    CoverAll(mDisplayCropModel, polygons, vertices);
    // One fixed slanted normal for the whole crop, so the light on the strips does not change with
    // the slope below them.
    GEVector normal(1.0f, -1.0f, 1.0f);
    normal.Normalize();
    const VHMap* const map = Map();
    const float s = static_cast<float>(size);
    const float half = s / 2.0f;
    const float base = Height(map, column, row + size - 1);
    // Divided by the size because the model scale multiplies it again: a height of 0.6 on a field
    // of size 3 is stored as 0.2.
    const float height = mGraphicEffect != nullptr ? mGraphicEffect->mHeight / s : 0.0f;
    GEModelVertexList* const lists[2] = {crops->GetVertexList(0),
                                         mDisplayCropModel->GetVertexList(0)};
    GEModelPolygonList* const faces[2] = {crops->GetPolygonList(0),
                                          mDisplayCropModel->GetPolygonList(0)};
    unsigned long line = 0;
    unsigned long polygon = 0;
    for (long y = row + size - 1; y >= row; --y)
        for (long j = 0; j < n; ++j, ++line) {
            // Lines lie evenly from just below the tile's upper edge down to its lower edge. With
            // 4 lines on tile 22 they stand at 22.75, 22.5, 22.25 and 22, so the neighbouring tile
            // does not repeat one.
            const float yLine =
                static_cast<float>(y + 1) - static_cast<float>(j + 1) / static_cast<float>(n);
            // Each line owns 2 * g vertices, first the g tops and then the g feet, so a foot lies
            // exactly g after its top. StepBase relies on this layout to find them.
            const unsigned long first = line * 2 * g;
            for (long x = column; x < column + size; ++x) {
                const unsigned long c = static_cast<unsigned long>(x - column);
                for (const unsigned long k : {c, c + 1}) {
                    const float px = static_cast<float>(x) + static_cast<float>(k - c);
                    // The feet stand between terrain vertices, so the height is taken from the
                    // mesh surface and not from a vertex.
                    const float ground =
                        map != nullptr ? map->mTerrainMesh.GetMeshZ(px, yLine) : 0.0f;
                    const GE3DPoint foot((px - static_cast<float>(column)) / s - half / s,
                                         (yLine - static_cast<float>(row)) / s - half / s,
                                         (ground - base + kLift) / s);
                    const GE3DPoint top(foot.x, foot.y, foot.z + height);
                    // Two texture widths per tile. The coordinate runs past 1, up to 6 on a field
                    // of size 3, so the crop texture's addressing mode, set below, matters.
                    const float u = 2.0f * static_cast<float>(k);
                    for (GEModelVertexList* const list : lists) {
                        list->SetPoint(top, first + k);
                        list->SetPoint(foot, first + g + k);
                        list->SetTextureCoordinate(GETextureCoordinate(u, 1.0f), first + k);
                        list->SetTextureCoordinate(GETextureCoordinate(u, 0.0f), first + g + k);
                        for (const unsigned long v : {first + k, first + g + k}) {
                            list->SetOpacity(1.0f, v);
                            list->SetNormal(normal, v);
                        }
                    }
                }
                for (GEModelPolygonList* const list : faces) {
                    list->SetVertexIndices(polygon, first + g + c, first + c, first + g + c + 1);
                    list->SetVertexIndices(polygon + 1, first + c, first + c + 1,
                                           first + g + c + 1);
                }
                polygon += 2;
            }
        }
    crops->ComputeBoundingVolumes();
    Place(mDisplayCropModel,
          mDisplayGroundModel != nullptr ? mDisplayGroundModel->mPlacementTransformation
                                         : mTransformation,
          size);
    GETexture* const texture = AnimationTexture(mGraphicObject, kCropAnimation);
    if (texture != nullptr)
        texture->SetStageTextureAddressingMode(2, kgeAllStages);
    for (GEModel* const model : {crops, mDisplayCropModel})
        model->GetMaterial(0)->SetTexture(texture, gScreenIndex);
}

void VHE3DFarm::BuildCircle(const long size, const float radius)
{
    sCircle.clear();
    // The offsets are added to model points, so the radius is converted to footprint units: 0.3 on
    // a field of size 3 becomes 0.1.
    const float r = radius / static_cast<float>(std::max(1L, size));
    constexpr float kStep = 3.14159265f / 32.0f;
    constexpr float kFull = 2.0f * 3.14159265f;
    constexpr float kQuarter = 3.14159265f / 2.0f;
    // Rounding in the running sum decides whether one more entry fits just before the full turn,
    // so the exact count is not assured; StepBase compares it with kSwayPlaces before indexing.
    // The cosine of a quarter turn less the angle serves as the sine.
    for (float a = 0.0f; a < kFull; a += kStep)
        sCircle.push_back(SwayOffset{UMCos(a) * r, UMCos(kQuarter - a) * r});
    sCircleBuilt = true;
}

ESResult VHE3DFarm::SetUp()
{
    // The media come first because BuildGroundModel reads its texture from the graphic object. If
    // they fail, the previous ground model stays and the failure is the result.
    const ESResult result = VHRetakeGraphicObject(*this, mGraphicObject);
    if (result == keseOK)
        BuildGroundModel();
    mIsBuilt = UnitBuilt();
    mSwayTime = 0.0f;
    mSwayPhaseDown = 0;
    mSwayPhaseUp = 0;
    return result;
}

// PlaceArea stores the new place, after which HasMoved is false again. The crops come last because
// SetUp may have replaced the ground model they hang on. An unfinished farm gets no crops here.
void VHE3DFarm::Rebuild()
{
    PlaceArea();
    SetUp();
    if (UnitBuilt()) {
        BuildCrops();
        mCropsPending = false;
    }
}

ESResult VHE3DFarm::StepBase()
{
    const long size = TileSize();
    if (!sCircleBuilt)
        BuildCircle(size, mGraphicEffect != nullptr ? mGraphicEffect->mParams[2] : 0.0f);
    if (mUnit == nullptr)
        return kVHEffectFinished;
    VHMap* const map = Map();
    VHTile* const tile =
        map != nullptr ? static_cast<VHTile*>(map->GetTile(Column(), Row())) : nullptr;
    // A destroyed farm lives on as long as a doppelganger at its tile still remembers it, so
    // players who have not seen the loss keep the picture. No player is named here, unlike in
    // IsTileVisible.
    if (mUnit->GetHitPoints() < 1 &&
        (gDoppelgangerManager == nullptr || !gDoppelgangerManager->HasDoppelganger(tile, mUnit)))
        return kVHEffectFinished;
    // A farm made before it was set down (a player's new building is made off the map and
    // placed later) or moved since lays its field again at its tile.
    if ((mMovePending || HasMoved()) && Column() != kOffMap && Row() != kOffMap)
        Rebuild();
    // Cleared even when the unit has no tile: HasMoved compares against the stored centre and
    // notices the new place once there is one.
    mMovePending = false;
    if (mCropsPending && UnitBuilt()) {
        BuildCrops();
        mCropsPending = false;
    }
    mIsBuilt = UnitBuilt();
    GEModel* const crops = mGroundModel != nullptr && mGroundModel->GetSubModelCount() > 0
                               ? mGroundModel->GetSubModel(0)
                               : nullptr;
    if (mIsBuilt && crops != nullptr) {
        const float step = mGraphicEffect != nullptr ? mGraphicEffect->mParams[1] : 0.0f;
        // Without a step time the crops sway one place a tick.
        mSwayTime += step > 0.0f ? VHEffectTickMs() / step : 2.0f;
        if (mSwayTime > 1.0f) {
            mSwayTime -= 1.0f;
            // Adding kSwayPlaces - 1 steps back by one without going negative: from 0 it goes to
            // the last place.
            mSwayPhaseDown = (mSwayPhaseDown + kSwayPlaces - 1) % kSwayPlaces;
            mSwayPhaseUp = (mSwayPhaseUp + 1) % kSwayPlaces;
            GEModelVertexList* const list = crops->GetVertexList(0);
            const unsigned long g = static_cast<unsigned long>(size + 1);
            const unsigned long count = list != nullptr ? list->GetSize() : 0;
            for (unsigned long i = 0; i < count && sCircle.size() >= kSwayPlaces; ++i) {
                // Skips the feet, which stay on the ground. With size 3 the blocks are 8 long: 0
                // to 3 are tops, 4 to 7 feet. The second test keeps i + g inside the list.
                if (i % (2 * g) > static_cast<unsigned long>(size) || i + g >= count)
                    continue;
                // Blocks have an even length, so odd and even here mean odd and even columns:
                // neighbouring tops turn in opposite directions.
                const SwayOffset& offset =
                    sCircle[static_cast<size_t>(i % 2 == 1 ? mSwayPhaseDown : mSwayPhaseUp)];
                GE3DPoint foot;
                GE3DPoint top;
                list->GetPoint(foot, i + g);
                list->GetPoint(top, i);
                // Measured from the foot and not from the top's last place, so the sway cannot add
                // up and carry the crops away. The height is kept.
                list->SetPoint(GE3DPoint(foot.x + offset.x, foot.y + offset.y, top.z), i);
            }
            crops->ComputeBoundingVolumes();
        }
    }
    // Handed over in each step, because a rebuild replaces the ground model and the unit must not
    // go on with the old one.
    if (VHComplexUnit* const complex = mUnit->GetComplexUnit(); complex != nullptr)
        complex->SetScaledModel(mGroundModel);
    return keseOK;
}

ESResult VHE3DFarm::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    if (mDisplayGroundModel == nullptr || mDisplayCropModel == nullptr || mGroundModel == nullptr)
        return kVHEffectNotQueued;
    VHMap* const map = Map();
    VHTile* const tile =
        map != nullptr ? static_cast<VHTile*>(map->GetTile(Column(), Row())) : nullptr;
    const long local = gWorld != nullptr ? static_cast<long>(gWorld->mLocalPlayer) : 0;
    VHDoppelganger* const memory = tile != nullptr && gDoppelgangerManager != nullptr
                                       ? gDoppelgangerManager->GetDoppelganger(tile, mUnit, local)
                                       : nullptr;
    const VHPlayer* const player = gWorld != nullptr ? gWorld->GetPlayer(local) : nullptr;
    const bool seesAll = player != nullptr && player->mWorldVisible;
    // Where the local player has only a memory of the farm, it is shown as remembered: crops only
    // if it was finished then, and dimmed by DrawPass2. A free camera or a player who sees the
    // whole world gets the present state.
    if (memory != nullptr && !gFreeCamera && !seesAll) {
        mShowCrops = memory->IsBuilt();
        mShowFogMemory = true;
    } else {
        mShowFogMemory = false;
        mShowCrops = mIsBuilt;
    }
    // Copies only positions and, for the ground, normals; texture coordinates and opacity stay as
    // the builders wrote them. The smaller count is the limit, so lists of different length are
    // not overrun.
    const auto copy = [](const GEModel* from, GEModel* to, const bool normals) {
        const GEModelVertexList* const source = from != nullptr ? from->GetVertexList(0) : nullptr;
        GEModelVertexList* const target = to->GetVertexList(0);
        if (source == nullptr || target == nullptr)
            return;
        const unsigned long count = std::min(source->GetSize(), target->GetSize());
        for (unsigned long v = 0; v < count; ++v) {
            GE3DPoint point;
            source->GetPoint(point, v);
            target->SetPoint(point, v);
            if (normals)
                target->SetNormal(source->mVertices[v].mNormal, v);
        }
        to->ComputeBoundingVolumes();
    };
    if (mIsBuilt && mGroundModel->GetSubModelCount() > 0)
        copy(mGroundModel->GetSubModel(0), mDisplayCropModel, false);
    copy(mGroundModel, mDisplayGroundModel, true);
    // The index is the pass number less 2. The whole farm is filed under its ground texture,
    // although the crops are drawn with another.
    queues[2 - 2][AnimationTexture(mGraphicObject, kGroundAnimation)].push_back(this);
    return keseOK;
}

ESResult VHE3DFarm::DrawPass2Base()
{
    // Drawing only notes the move; the geometry is laid again in the next step.
    if (gFreeCamera && HasMoved() && Column() != kOffMap && Row() != kOffMap)
        mMovePending = true;
    if ((gFreeCamera && (mUnit == nullptr || mUnit->GetHitPoints() < 1)) || Column() == kOffMap ||
        Row() == kOffMap)
        return keseOK;
    GERasterizer* const rasterizer = gRasterizer;
    const unsigned long screen = gScreenIndex;
    const GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(screen) : nullptr;
    if (state == nullptr || mDisplayGroundModel == nullptr)
        return keseOK;
    // These values are read before the first change so that they can be put back after drawing,
    // whatever Draw returns. The shading colour source is not saved but set to 1 at the end.
    const float alphaReference = state->mAlphaRefValue;
    const uint64_t depth = state->mZBuffer;
    const uint64_t source = state->mBlendSource;
    const uint64_t destination = state->mBlendDestination;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(3, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    if (mShowFogMemory)
        DimUnitLighting();
    else
        SetTerrainLighting();
    ESResult drawn = rasterizer->Draw(mDisplayGroundModel, screen, 1.0f, gOrthographicView);
    if (mShowCrops && mDisplayCropModel != nullptr)
        drawn = rasterizer->Draw(mDisplayCropModel, screen, 1.0f, gOrthographicView);
    rasterizer->SetAlphaTestingRefValue(alphaReference, screen);
    rasterizer->SetZBuffer(static_cast<unsigned long>(depth), screen);
    rasterizer->SetBlending(static_cast<unsigned long>(source),
                            static_cast<unsigned long>(destination), screen);
    rasterizer->SetShadingColorSource(1, screen);
    return drawn;
}

// Expects x1 <= x2 and y1 >= y2, and counts touching edges as overlap. A field with left 10, right
// 12, top 22 and bottom 20 is rebuilt for x 12 to 14 and y 20 to 18, since tile (12, 20) belongs
// to both.
ESResult VHE3DFarm::ElevationChanged(const long x1, const long y1, const long x2, const long y2)
{
    const bool overlaps = mFarmRectangle.right >= static_cast<float>(x1) &&
                          mFarmRectangle.left <= static_cast<float>(x2) &&
                          mFarmRectangle.top >= static_cast<float>(y2) &&
                          mFarmRectangle.bottom <= static_cast<float>(y1);
    if (overlaps)
        Rebuild();
    return keseOK;
}

// While the unit lives, one visible tile of its footprint is enough, whichever tile was asked
// about. Afterwards the farm counts as visible only where the local player still has a
// doppelganger of it on the given tile.
bool VHE3DFarm::IsTileVisible(VHTile* const tile)
{
    VHMap* const map = Map();
    if (map == nullptr)
        return false;
    if (mUnit != nullptr && mUnit->GetHitPoints() > 0) {
        const long size = TileSize();
        const long side = static_cast<long>(map->mGridSize);
        for (long y = Row(); y < Row() + size; ++y)
            for (long x = Column(); x < Column() + size; ++x) {
                // A footprint may reach over the map's edge, or lie wholly outside it for a unit
                // without a tile; such tiles are passed over.
                if (x < 0 || y < 0 || x >= side || y >= side)
                    continue;
                VHTile* const at = static_cast<VHTile*>(map->GetTile(x, y));
                if (at != nullptr && VHEffect3D::IsTileVisible(at))
                    return true;
            }
        return false;
    }
    const long local = gWorld != nullptr ? static_cast<long>(gWorld->mLocalPlayer) : 0;
    return gDoppelgangerManager != nullptr &&
           gDoppelgangerManager->HasDoppelganger(tile, mUnit, local);
}

ESResult VHE3DFarm::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // The order of the values must match Load: area, pending crops, spare flag. Models and sway
    // are left out, since RepairPointers makes them anew.
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        VHWriteArea(out, mFarmRectangle, mFarmCenter);
        out.Bool(mCropsPending);
        // The spare flag is always written clear.
        out.Bool(false);
    });
}

ESResult VHE3DFarm::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult loaded =
        VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
            // The media's result does not stop the load: the field then shows untextured.
            VHDropGraphicObject(mGraphicObject);
            mGraphicObject = VHTakeGraphicObject(*this);
            VHReadArea(in, mFarmRectangle, mFarmCenter);
            mCropsPending = in.Bool();
            in.Bool();
            mSpareFlag = false;
        });
    if (loaded != keseOK)
        return loaded;
    // The footprint names tiles: a value that is not a finite number, or one far beyond any map,
    // is damaged data.
    return VHCheckLoadedPlace({mFarmRectangle.left, mFarmRectangle.top, mFarmRectangle.right,
                               mFarmRectangle.bottom, mFarmCenter.x, mFarmCenter.y, mFarmCenter.z},
                              kFarthest);
}

ESResult VHE3DFarm::RepairPointers()
{
    // The unit can be used only after this call, so everything that depends on its class or tile
    // waits until here and is not done in Load.
    const ESResult base = VHEffect::RepairPointers();
    if (base != keseOK)
        return base;
    // A field stands only on a complex unit: a record naming another unit is damaged.
    if (mUnit == nullptr || mUnit->GetComplexUnit() == nullptr)
        return keseBadData;
    const long size = TileSize();
    mGridSize = size + 1;
    const float extent = static_cast<float>(size - 1);
    // A saved area that is too large in both directions is cut to the footprint, keeping left and
    // top. With size 3, left 10, right 13, top 23 and bottom 20 become right 12 and bottom 21.
    if (mFarmRectangle.right - mFarmRectangle.left > extent &&
        mFarmRectangle.top - mFarmRectangle.bottom > extent) {
        mFarmRectangle.right = mFarmRectangle.left + extent;
        mFarmRectangle.bottom = mFarmRectangle.top - extent;
    }
    // The display models must exist first, because BuildGroundModel fills them together with its
    // own and stops early without them.
    BuildGroundModels();
    BuildGroundModel();
    mIsBuilt = UnitBuilt();
    if (mIsBuilt) {
        BuildCrops();
        mCropsPending = false;
    } else {
        // StepBase looks at this flag and plants the crops in the first step that finds the unit
        // complete.
        mCropsPending = true;
    }
    mSwayTime = 0.0f;
    return keseOK;
}

// Code in this class calls this name and not the Base body, since a direct call would pass by
// whatever the slot holds. The same goes for the three forwarders below.
void VHE3DFarm::BuildGroundModel()
{
    ModSlot<&VHE3DFarm::BuildGroundModelBase>::Call(sBuildGroundModelSlot, this);
}

void VHE3DFarm::BuildCrops()
{
    ModSlot<&VHE3DFarm::BuildCropsBase>::Call(sBuildCropsSlot, this);
}

ESResult VHE3DFarm::DrawPass2()
{
    return ModSlot<&VHE3DFarm::DrawPass2Base>::Call(sDrawPass2Slot, this);
}

ESResult VHE3DFarm::Step()
{
    return ModSlot<&VHE3DFarm::StepBase>::Call(sStepSlot, this);
}
