/*
 * Holds the model hierarchy in memory: it allocates the data of frames, materials and children,
 * manages their references, derives bounds, normals and transformations, and answers queries.
 * AllocateInternalData sizes the arrays from the count members, so the counts must be set before
 * it runs, and the Add methods grow arrays and counts together. Most operations handle the model's
 * own data and then recurse into its children, skipping empty slots. Frames may share one vertex
 * list and one tag point list through shared pointers, so a write to such a frame shows in its
 * source as well.
 */
#include "GEModel.h"

#include <cmath>

#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "TSCriticalSection.h"

namespace {

// The box a frame has until its bounds are loaded or computed: the unit cube from 0 to 1. The
// dimensions are derived from the corners, so they are computed after both are set.
GEBoundingBox DefaultBox()
{
    GEBoundingBox box;
    box.mMinimum = GE3DPoint(0.0f, 0.0f, 0.0f);
    box.mMaximum = GE3DPoint(1.0f, 1.0f, 1.0f);
    box.ComputeDimensions();
    return box;
}

// Polygon indices count from the material's first vertex, not from the start of the list: with
// mFirstVertex 100, index 5 means vertex 105. Nothing is checked here; for loaded records
// CheckRanges has already tested the ranges.
GE3DPoint Corner(const GEModelVertexList& vertices, const GEMaterial& material,
                 const GEModelPolygon& polygon, const int corner)
{
    return vertices[material.mFirstVertex + polygon.mIndices[corner]].mPoint;
}

GEVector Between(const GE3DPoint& from, const GE3DPoint& to)
{
    return GEVector(to.x - from.x, to.y - from.y, to.z - from.z);
}

} // namespace

GEModel::GEModel(GEModelManager* const manager) : mManager(manager) {}

GEModel::GEModel(const UString& name) : mName(name) {}

// The counts are stored first because AllocateInternalData reads them from the members. No frames
// are shared, so each frame gets lists of its own.
GEModel::GEModel(const unsigned long polygons, const unsigned long vertices,
                 const unsigned long materials, const unsigned long tagPoints,
                 const unsigned long frames, const unsigned long children, const UString& name,
                 const unsigned long vertexKind, GEModelManager* const manager)
    : mName(name), mManager(manager), mChildCount(children), mFrameCount(frames),
      mMaterialCount(materials), mPolygonCount(polygons), mVertexCount(vertices),
      mTagPointCount(tagPoints)
{
    AllocateInternalData(vertexKind, SharedFrameMap());
}

GEModel::~GEModel()
{
    for (GEMaterial* material : mMaterials)
        if (material != nullptr)
            material->UReferenceCounter::Dereference();
    // A child may outlive this model when someone else still holds a reference, so its parent
    // pointer is cleared before the reference is given up. The call goes through
    // GEModel::Dereference, which also deals with the child's manager.
    for (GEModel* child : mChildren) {
        if (child != nullptr) {
            child->mParent = nullptr;
            child->Dereference();
        }
    }
}

// The count passed on is one more than the number of screens, so 2 screens give 3, and without an
// active rasterizer it is still 1. The material is also sized by mLevelCount, which must be final
// by then. The caller owns the new object and has to release it.
GEMaterial* GEModel::NewMaterial() const
{
    const GERasterizer* const rasterizer = GERasterizer::sActiveRasterizer;
    const unsigned long screens =
        rasterizer != nullptr ? const_cast<GERasterizer*>(rasterizer)->GetScreenCount() : 0;
    return new GEMaterial(screens + 1, mLevelCount);
}

// Rebuilds the model's arrays from the count members and drops the former contents, including
// children and materials. mLevelCount must be at least 1, because entry 0 of the polygon arrays is
// filled unconditionally.
ESResult GEModel::AllocateInternalData(const unsigned long vertexKind,
                                       const SharedFrameMap& sharedFrames)
{
    (void)vertexKind; // the CPU-side lists have one layout; the rasterizer converts when drawing
    mCurrentFrame = 0;
    mSharedFrames.clear();
    // An entry maps a frame to the signed distance to its source: frame 3 with -2 uses the data of
    // frame 1. The last condition looks in the requested map, not the accepted one, so the outcome
    // does not depend on the order of the entries, and sharing never forms chains.
    for (const auto& entry : sharedFrames) {
        const long long source = static_cast<long long>(entry.first) + entry.second;
        // Only a frame that keeps its own data can be shared; anything else keeps its own.
        if (entry.first < mFrameCount && source >= 0 &&
            source < static_cast<long long>(mFrameCount) && entry.second != 0 &&
            sharedFrames.count(static_cast<unsigned long>(source)) == 0)
            mSharedFrames[entry.first] = entry.second;
    }
    mVertexArrays.assign(mFrameCount, nullptr);
    mTagPoints.assign(mFrameCount, nullptr);
    // Frames with their own data come first. A source may have a higher number than the frame that
    // uses it, so the sharing frames are linked only once these lists exist. Without tag points
    // the tag list stays null, which readers have to expect.
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        if (mSharedFrames.count(f) != 0)
            continue;
        mVertexArrays[f] = std::make_shared<GEModelVertexList>(mVertexCount);
        if (mTagPointCount > 0)
            mTagPoints[f] = std::make_shared<std::vector<GE3DPoint>>(mTagPointCount);
    }
    for (const auto& entry : mSharedFrames) {
        const unsigned long source = static_cast<unsigned long>(entry.first + entry.second);
        mVertexArrays[entry.first] = mVertexArrays[source];
        mTagPoints[entry.first] = mTagPoints[source];
    }
    // Only level 0 gets a list here. Higher levels stay null until the loader learns their sizes,
    // so users of a polygon list must allow for null.
    mPolygonArrays.clear();
    mPolygonArrays.resize(mLevelCount);
    mPolygonArrays[0] = std::make_unique<GEModelPolygonList>(mPolygonCount);
    mFrameTransformations.assign(mFrameCount, GETransformation());
    // Former children are detached as in the destructor, since they may live on under another
    // owner.
    for (GEModel* child : mChildren)
        if (child != nullptr) {
            child->mParent = nullptr;
            child->Dereference();
        }
    mChildren.assign(mChildCount, nullptr);
    mBoundingBoxes.assign(mFrameCount, DefaultBox());
    mRadii.assign(mFrameCount, 0.0f);
    for (GEMaterial* material : mMaterials)
        material->UReferenceCounter::Dereference();
    mMaterials.clear();
    for (unsigned long m = 0; m < mMaterialCount; ++m)
        mMaterials.push_back(NewMaterial());
    mTextureNames.assign(mMaterialCount, UString());
    mTagPointNames.assign(mTagPointCount, UString());
    return keseOK;
}

// Puts a child into an existing slot and takes a reference of its own, so a caller that created
// the child still has to drop its one, as LoadChildren does. A null child empties the slot. An
// index beyond the slots, or the child already there, changes nothing and takes no reference.
void GEModel::SetSubModel(GEModel* const child, const unsigned long index)
{
    if (index >= mChildren.size() || mChildren[index] == child)
        return;
    // The new child is referenced before the old one is released, and its parent is set at once,
    // because LoadChildren counts the nesting depth up the parents while the child loads.
    if (child != nullptr) {
        child->Reference();
        child->mParent = this;
    }
    GEModel* const old = mChildren[index];
    mChildren[index] = child;
    if (old != nullptr) {
        old->mParent = nullptr;
        old->Dereference();
    }
}

// Gives up one reference. A model that its manager holds is handed to RemoveModel once the count
// is down to 1; a model without a manager, or one the manager does not hold, is counted down in
// the ordinary way.
void GEModel::Dereference()
{
    GEModelManager* const manager = mManager;
    if (manager == nullptr) {
        UReferenceCounter::Dereference();
        return;
    }
    // The lock spans the lookup, the count and the removal, so they act as one step for other code
    // that takes the same lock.
    TSCriticalSectionLock lock(manager->GetCriticalSection());
    if (!manager->Holds(this)) {
        UReferenceCounter::Dereference();
        return;
    }
    int64_t count = mReferenceCount.load();
    // A failed exchange loads the current value into count, so the next pass decides on the fresh
    // number. From 3 the count drops to 2 and the model stays; from 2 it drops to 1 and the model
    // is removed. At 1 or below it is left as it is and the model is removed too.
    for (;;) {
        if (count >= 3) {
            if (mReferenceCount.compare_exchange_weak(count, count - 1))
                return;
        } else if (count == 2) {
            if (mReferenceCount.compare_exchange_weak(count, 1))
                break;
        } else {
            break;
        }
    }
    manager->RemoveModel(this);
}

// The number is stored unchecked, because children may have fewer frames than their parent.
// GetTransformation limits it when reading: frame 12 of a child with 5 frames yields frame 4.
void GEModel::SetGraphicsCurrentFrame(const unsigned long frame)
{
    mCurrentFrame = frame;
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SetGraphicsCurrentFrame(frame);
}

void GEModel::SetGraphicsNextFrame(const unsigned long frame)
{
    mNextFrame = frame;
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SetGraphicsNextFrame(frame);
}

void GEModel::SetFractionalFramePosition(const float position)
{
    mFramePosition = position;
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SetFractionalFramePosition(position);
}

// The value replaces the opacity of each child; it is not multiplied with what the child had.
void GEModel::SetOpacity(const float opacity)
{
    mOpacity = opacity;
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SetOpacity(opacity);
}

void GEModel::SetTexture(GETexture* const texture, const unsigned long screen)
{
    for (GEMaterial* material : mMaterials)
        material->SetTexture(texture, screen);
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SetTexture(texture, screen);
}

// Returns keseOK even when textures are missing; such a material is simply left without one for
// this screen. Names and materials are matched by index, so both arrays must keep the same length.
ESResult GEModel::LoadTexturesForScreen(const GETextureDescription& description,
                                        const unsigned long screen)
{
    for (unsigned long m = 0; m < mMaterials.size(); ++m) {
        // Cleared first, so that an empty name or a failed load does not leave the previous
        // texture in place.
        mMaterials[m]->SetTexture(nullptr, screen);
        if (mTextureNames[m].IsEmpty() || gTextureManager == nullptr)
            continue;
        GETexture* const texture = gTextureManager->LoadTexture(mTextureNames[m], description);
        if (texture == nullptr)
            continue;
        mMaterials[m]->SetTexture(texture, screen);
        texture->SetStageMinFilterMode(1, kgeAllStages);
        texture->SetStageMagFilterMode(1, kgeAllStages);
        texture->SetStageMipFilterMode(1, kgeAllStages);
    }
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->LoadTexturesForScreen(description, screen);
    return keseOK;
}

// Builds the world transformation from the current frame's transformation, the local one, the
// scale and the placement. It has to run again after any of these changes. Children use their own
// members; nothing of the parent's result is passed down here.
void GEModel::PrepareTransforms()
{
    GETransformation a;
    GetTransformation(mCurrentFrame).Apply(mLocalTransformation, a);
    // Only the upper 3 x 3 part is scaled, so the translation in the last column keeps its size.
    // The bottom row is then reset to 0, 0, 0, 1.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            a.m[row][column] *= mScale;
    a.m[3][0] = a.m[3][1] = a.m[3][2] = 0.0f;
    a.m[3][3] = 1.0f;
    mPlacementTransformation.Apply(a, mWorldTransformation);
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->PrepareTransforms();
}

// Fits each frame's box to its vertices. A frame without vertices keeps the box it had.
void GEModel::ComputeBoundingBoxes()
{
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        const GEModelVertexList* const vertices = mVertexArrays[f].get();
        if (vertices == nullptr || vertices->GetSize() == 0)
            continue;
        GEBoundingBox& box = mBoundingBoxes[f];
        // Starting from a real vertex keeps the origin out of the box unless the model reaches it.
        // It also keeps the minimum at or below the maximum, so a coordinate can pass only one of
        // them and the else below is enough. The x values 2, 5 and 1 give 1 to 5.
        box.mMinimum = box.mMaximum = (*vertices)[0].mPoint;
        for (unsigned long v = 0; v < vertices->GetSize(); ++v) {
            const GE3DPoint& p = (*vertices)[v].mPoint;
            const float coordinates[3] = {p.x, p.y, p.z};
            float* minimum[3] = {&box.mMinimum.x, &box.mMinimum.y, &box.mMinimum.z};
            float* maximum[3] = {&box.mMaximum.x, &box.mMaximum.y, &box.mMaximum.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (coordinates[axis] < *minimum[axis])
                    *minimum[axis] = coordinates[axis];
                else if (coordinates[axis] > *maximum[axis])
                    *maximum[axis] = coordinates[axis];
            }
        }
        box.ComputeDimensions();
    }
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->ComputeBoundingBoxes();
}

// Derives one centre for the whole model and a radius per frame. The boxes must be current first,
// because the centre comes from them, and the radii are measured from that centre.
void GEModel::ComputeBoundingVolumes()
{
    ComputeBoundingBoxes();
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->ComputeBoundingVolumes();
    // Without frames the factor below would divide by zero.
    if (mFrameCount == 0)
        return;
    double sum[3] = {0.0, 0.0, 0.0};
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        const GEBoundingBox& box = mBoundingBoxes[f];
        sum[0] += static_cast<double>(box.mMinimum.x) + box.mMaximum.x;
        sum[1] += static_cast<double>(box.mMinimum.y) + box.mMaximum.y;
        sum[2] += static_cast<double>(box.mMinimum.z) + box.mMaximum.z;
    }
    // The sums hold minimum plus maximum, twice the midpoint, hence the 2. Frames spanning 0 to 2
    // and 4 to 6 on an axis add up to 12; times 1/4 that is 3, the mean of the midpoints 1 and 5.
    const double factor = 1.0 / (2.0 * static_cast<double>(mFrameCount));
    mCenter = GE3DPoint(static_cast<float>(sum[0] * factor), static_cast<float>(sum[1] * factor),
                        static_cast<float>(sum[2] * factor));
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        const GEModelVertexList* const vertices = mVertexArrays[f].get();
        // Squared distances are compared, so one root per frame is enough. A frame without
        // vertices gets radius 0.
        double largest = 0.0;
        for (unsigned long v = 0; vertices != nullptr && v < vertices->GetSize(); ++v)
            largest = std::max(largest, mCenter.DistanceToSquared((*vertices)[v].mPoint));
        mRadii[f] = static_cast<float>(std::sqrt(largest));
    }
}

// Gives each vertex the normalized sum of the normals of the level 0 polygons that use it, frame
// by frame. Vertices at the same position but with different indices are not merged, so an edge
// between them stays hard. Children are not visited.
void GEModel::ComputeModelNormals()
{
    const GEModelPolygonList* const polygons = GetPolygonList(0);
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        GEModelVertexList* const vertices = mVertexArrays[f].get();
        if (vertices == nullptr)
            continue;
        std::vector<GEVector> sums(vertices->GetSize());
        for (const GEMaterial* material : mMaterials) {
            for (unsigned long p = 0; polygons != nullptr && p < material->mPolygonCounts[0]; ++p) {
                const GEModelPolygon& polygon = (*polygons)[material->mFirstPolygons[0] + p];
                const GE3DPoint p0 = Corner(*vertices, *material, polygon, 0);
                const GE3DPoint p1 = Corner(*vertices, *material, polygon, 1);
                const GE3DPoint p2 = Corner(*vertices, *material, polygon, 2);
                GEVector normal;
                // The product is left unnormalized: its length is twice the polygon's area, so
                // larger polygons weigh more in the sum. Swapping the two edges would turn the
                // normals around.
                Between(p0, p2).CrossProduct(Between(p0, p1), normal);
                for (int corner = 0; corner < 3; ++corner)
                    sums[material->mFirstVertex + polygon.mIndices[corner]] += normal;
            }
        }
        for (unsigned long v = 0; v < vertices->GetSize(); ++v) {
            const double length = sums[v].GetMagnitude();
            GEVector normal;
            // Very short sums are not divided, and the vertex keeps a default vector. This also
            // affects tiny geometry: a lone right triangle with legs of 0.01 and 0.005 has a sum
            // of length 0.00005 and falls below the limit.
            if (length > 0.0001)
                normal = GEVector(static_cast<float>(sums[v].x / length),
                                  static_cast<float>(sums[v].y / length),
                                  static_cast<float>(sums[v].z / length));
            vertices->SetNormal(normal, v);
        }
    }
}

// Starts at this model with an identity parent and factors of 1, so it is meant for the top of a
// hierarchy; RemoveModelScale carries the accumulated factors down. Afterwards the whole hierarchy
// stands at frame 0.
void GEModel::RemoveScale()
{
    for (unsigned long f = 0; f < mFrameCount; ++f)
        RemoveModelScale(f, GETransformation(), 1.0f, 1.0f, 1.0f);
    SetGraphicsCurrentFrame(0);
}

// Moves the scale of one frame's transformation into the geometry. A child with fewer frames stops
// here, and its own children are not reached for that frame.
void GEModel::RemoveModelScale(const unsigned long frame, const GETransformation& parent,
                               const float sx, const float sy, const float sz)
{
    if (frame >= mFrameCount)
        return;
    GETransformation& t = mFrameTransformations[frame];
    GETransformation w;
    parent.Apply(t, w);
    double lengths[3];
    for (int column = 0; column < 3; ++column)
        lengths[column] = std::sqrt(static_cast<double>(t.m[0][column]) * t.m[0][column] +
                                    static_cast<double>(t.m[1][column]) * t.m[1][column] +
                                    static_cast<double>(t.m[2][column]) * t.m[2][column]);
    // The column lengths are this model's own scale, and sx, sy and sz are what its parents had.
    // With a parent scaled by 2 and a child by 3, the child's points grow by 6, so x = 1.5 becomes
    // 9.
    const float g = static_cast<float>(lengths[0] * sx);
    const float h = static_cast<float>(lengths[1] * sy);
    const float k = static_cast<float>(lengths[2] * sz);
    GETransformation s;
    s.SetScale(g, h, k);
    // There is one centre for all frames, so it is scaled with frame 0 alone and not again for
    // each further frame.
    if (frame == 0)
        s.Apply(mCenter, mCenter);
    // A sphere has a single radius, so the largest factor is used to keep the scaled points
    // inside.
    mRadii[frame] *= std::max(g, std::max(h, k));
    mBoundingBoxes[frame].Transform(s, mBoundingBoxes[frame]);
    if (GEModelVertexList* const vertices = mVertexArrays[frame].get()) {
        for (unsigned long v = 0; v < vertices->GetSize(); ++v) {
            GEModelVertex& vertex = (*vertices)[v];
            vertex.mPoint =
                GE3DPoint(vertex.mPoint.x * g, vertex.mPoint.y * h, vertex.mPoint.z * k);
            vertex.mNormal =
                GEVector(vertex.mNormal.x * g, vertex.mNormal.y * h, vertex.mNormal.z * k);
        }
    }
    if (std::vector<GE3DPoint>* const tags = mTagPoints[frame].get())
        for (GE3DPoint& p : *tags)
            p = GE3DPoint(p.x * g, p.y * h, p.z * k);
    GE3DPoint origin;
    GE3DPoint worldOrigin;
    GE3DPoint parentOrigin;
    w.Apply(origin, worldOrigin);
    parent.Apply(origin, parentOrigin);
    GETransformation result;
    for (int row = 0; row < 3; ++row) {
        const double divisor = lengths[row] != 0.0 ? lengths[row] : 1.0;
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = static_cast<float>(t.m[row][column] / divisor);
    }
    // The offset is the distance between the two origins with the old scales still applied, so it
    // contains the scale being removed: a child at x = 5 under a top model scaled by 2 is stored
    // at x = 10.
    result.m[0][3] = worldOrigin.x - parentOrigin.x;
    result.m[1][3] = worldOrigin.y - parentOrigin.y;
    result.m[2][3] = worldOrigin.z - parentOrigin.z;
    t = result;
    // Children receive w, composed before t was replaced, because their offsets must be worked out
    // with the original scales.
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->RemoveModelScale(frame, w, g, h, k);
}

// Selection sort by the first character of the name alone, compared as signed, so bytes from 0x80
// up come before ASCII. Names with the same first character can change places: b1, b2, a becomes
// a, b2, b1. Indices returned by AddTagPoint may no longer fit afterwards.
void GEModel::SortTagPoints()
{
    for (unsigned long i = 0; i + 1 < mTagPointCount; ++i) {
        unsigned long smallest = i;
        for (unsigned long j = i + 1; j < mTagPointCount; ++j)
            if (static_cast<signed char>(mTagPointNames[j][0]) <
                static_cast<signed char>(mTagPointNames[smallest][0]))
                smallest = j;
        if (smallest == i)
            continue;
        std::swap(mTagPointNames[i], mTagPointNames[smallest]);
        // Sharing frames point to the same list as their source, so swapping there too would undo
        // the swap.
        for (unsigned long f = 0; f < mFrameCount; ++f)
            if (mSharedFrames.count(f) == 0 && mTagPoints[f] != nullptr)
                std::swap((*mTagPoints[f])[i], (*mTagPoints[f])[smallest]);
    }
    for (GEModel* child : mChildren)
        if (child != nullptr)
            child->SortTagPoints();
}

// Reports false if a level 0 polygon has two corners at equal positions in any frame, here or in a
// child. Positions are compared, not indices, so two separate vertices in one place count as well.
// A model without a level 0 list passes this test for itself.
bool GEModel::Verify() const
{
    const GEModelPolygonList* const polygons = GetPolygonList(0);
    for (unsigned long f = 0; f < mFrameCount && polygons != nullptr; ++f) {
        const GEModelVertexList* const vertices = mVertexArrays[f].get();
        if (vertices == nullptr)
            continue;
        for (const GEMaterial* material : mMaterials) {
            for (unsigned long p = 0; p < material->mPolygonCounts[0]; ++p) {
                const GEModelPolygon& polygon = (*polygons)[material->mFirstPolygons[0] + p];
                const GE3DPoint a = Corner(*vertices, *material, polygon, 0);
                const GE3DPoint b = Corner(*vertices, *material, polygon, 1);
                const GE3DPoint c = Corner(*vertices, *material, polygon, 2);
                if (a == b || b == c || a == c)
                    return false;
            }
        }
    }
    for (const GEModel* child : mChildren)
        if (child != nullptr && !child->Verify())
            return false;
    return true;
}

// Adds up what the materials name, which can be less than the level's list holds. A level the
// materials do not have yields 0.
unsigned long GEModel::GetPolygonCount(const unsigned long level) const
{
    unsigned long count = 0;
    for (const GEMaterial* material : mMaterials)
        if (level < material->mPolygonCounts.size())
            count += material->mPolygonCounts[level];
    return count;
}

unsigned long GEModel::GetPolygonCountOfHierarchy(const unsigned long level) const
{
    unsigned long count = GetPolygonCount(level);
    for (const GEModel* child : mChildren)
        if (child != nullptr)
            count += child->GetPolygonCountOfHierarchy(level);
    return count;
}

// Estimates the memory of the model with its children. Sharing frames are skipped, so common
// vertex and tag data counts once. The model's name adds only its allocation, because the string
// object is already part of sizeof(GEModel).
unsigned long GEModel::SizeOf() const
{
    unsigned long size = sizeof(GEModel) + mName.GetAllocation();
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        if (mSharedFrames.count(f) != 0)
            continue;
        if (mVertexArrays[f] != nullptr)
            size += mVertexArrays[f]->SizeOf();
        size += static_cast<unsigned long>(mTagPointCount * sizeof(GE3DPoint));
    }
    for (const auto& polygons : mPolygonArrays)
        if (polygons != nullptr)
            size += polygons->SizeOf();
    size += static_cast<unsigned long>(
        mFrameCount * (sizeof(GETransformation) + sizeof(GEBoundingBox) + sizeof(float)));
    for (const GEMaterial* material : mMaterials)
        size += material->SizeOf();
    for (const UString& name : mTextureNames)
        size += name.GetAllocation() + static_cast<unsigned long>(sizeof(UString));
    for (const UString& name : mTagPointNames)
        size += name.GetAllocation() + static_cast<unsigned long>(sizeof(UString));
    for (const GEModel* child : mChildren)
        if (child != nullptr)
            size += child->SizeOf();
    return size;
}

// A frame past the end yields the last one. The empty case is handled first, as size() - 1 would
// wrap around. The reference points into the array and does not survive AddFrame or
// AllocateInternalData.
const GETransformation& GEModel::GetTransformation(const unsigned long frame) const
{
    static const GETransformation kIdentity;
    if (mFrameTransformations.empty())
        return kIdentity;
    return mFrameTransformations[std::min<unsigned long>(frame, mFrameTransformations.size() - 1)];
}

const GEBoundingBox& GEModel::GetBoundingBox(const unsigned long frame) const
{
    static const GEBoundingBox kEmpty;
    if (mBoundingBoxes.empty())
        return kEmpty;
    return mBoundingBoxes[std::min<unsigned long>(frame, mBoundingBoxes.size() - 1)];
}

float GEModel::GetRadius(const unsigned long frame) const
{
    if (mRadii.empty())
        return 0.0f;
    return mRadii[std::min<unsigned long>(frame, mRadii.size() - 1)];
}

// The frame is limited to the last one, but an unknown index yields a default point, as does a
// frame whose tag list is null.
GE3DPoint GEModel::GetTagPointPosition(const unsigned long index, const unsigned long frame) const
{
    if (mTagPoints.empty() || index >= mTagPointCount)
        return GE3DPoint();
    const std::vector<GE3DPoint>* const points =
        mTagPoints[std::min<unsigned long>(frame, mTagPoints.size() - 1)].get();
    return points != nullptr && index < points->size() ? (*points)[index] : GE3DPoint();
}

// Unlike the other getters this does not fall back to the last frame but returns null. The list
// still belongs to the model, and for a sharing frame it is the source's list, so changes reach
// both.
GEModelVertexList* GEModel::GetVertexList(const unsigned long frame) const
{
    return frame < mVertexArrays.size() ? mVertexArrays[frame].get() : nullptr;
}

// Appends a frame that starts as a copy of the last one's vertices and tag points. The copy is a
// new list, so editing it leaves the earlier frame alone. The radius stays 0 until
// ComputeBoundingVolumes runs.
void GEModel::AddFrame(const GETransformation& transformation, const GEBoundingBox& box)
{
    const bool first = mFrameCount == 0;
    mFrameTransformations.push_back(transformation);
    mBoundingBoxes.push_back(box);
    mRadii.push_back(0.0f);
    mVertexArrays.push_back(first ? std::make_shared<GEModelVertexList>(mVertexCount)
                                  : std::make_shared<GEModelVertexList>(*mVertexArrays.back()));
    // The test for the first frame must come first, since back() may not be called on an empty
    // array.
    mTagPoints.push_back(first || mTagPoints.back() == nullptr
                             ? std::make_shared<std::vector<GE3DPoint>>(mTagPointCount)
                             : std::make_shared<std::vector<GE3DPoint>>(*mTagPoints.back()));
    ++mFrameCount;
    if (mPolygonArrays.empty())
        mPolygonArrays.push_back(std::make_unique<GEModelPolygonList>(mPolygonCount));
}

unsigned long GEModel::AddTagPoint(const UString& name, const std::vector<GE3DPoint>& positions)
{
    mTagPointNames.push_back(name);
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        if (mTagPoints[f] == nullptr)
            mTagPoints[f] = std::make_shared<std::vector<GE3DPoint>>(mTagPointCount);
        // When there are fewer positions than frames, the last one is repeated: with 2 positions,
        // frames 2 and 3 use position 1. An empty list gives default points.
        const GE3DPoint position =
            positions.empty() ? GE3DPoint() : positions[std::min<size_t>(f, positions.size() - 1)];
        mTagPoints[f]->push_back(position);
    }
    // Raised only now, because a list created in the loop needs the old count before the new point
    // is appended.
    return mTagPointCount++;
}

unsigned long GEModel::AddMaterial(const UString& name)
{
    GEMaterial* const material = NewMaterial();
    material->mName = name;
    mMaterials.push_back(material);
    // The empty name keeps the texture names in step with the materials; LoadTexturesForScreen
    // skips it.
    mTextureNames.push_back(UString());
    return mMaterialCount++;
}

// Adds a slot at the end, where SetSubModel fills an existing one. No reference is taken here, yet
// the destructor releases one for each child, so the slot uses up a reference of the caller's. The
// child must not be null.
void GEModel::AddSubModel(GEModel* const child)
{
    child->mParent = this;
    mChildren.push_back(child);
    ++mChildCount;
}
