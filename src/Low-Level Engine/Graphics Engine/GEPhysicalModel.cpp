/*
 * Decides whether a placed model tree can be seen, is hit by a line, or touches another model
 * tree. The line and model tests run sphere, box and triangle stages in that order, each entered
 * only if the one before it hit, and then descend into the submodels with the node's own
 * transformation as their placement. The impact test walks the other model's tree and calls the
 * model-against-model core, which walks this model's tree, so node pairs are tried until one hits.
 * The counted model pointer is changed through SetModel alone, which keeps the reference count
 * balanced.
 */
#include "GEPhysicalModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GEViewport.h"

namespace {

// Scales of this magnitude or less count as zero, which also keeps the division by squared scales
// in the impact test away from zero.
constexpr float kNegligible = 0.0001f;

// A hit counts on a segment only between its ends. The parameter is read after the test that
// wrote it.
template <typename Test>
bool SegmentRule(Test test, const bool segment, const float& t)
{
    // The test must run before t is read: t is a reference to the variable the test writes, so
    // taking it by value would judge the parameter from before the call.
    if (!test())
        return false;
    return !segment || (t >= 0.0f && t <= 1.0f);
}

GEBoundingBox BoxOf(const GE3DPoint& a, const GE3DPoint& b, const GE3DPoint& c)
{
    GEBoundingBox box;
    box.mMinimum =
        GE3DPoint(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z}));
    box.mMaximum =
        GE3DPoint(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}));
    // The corners were assigned directly, so the values derived from them have to be computed
    // again.
    box.ComputeDimensions();
    return box;
}

// Calls visit(p0, p1, p2) with the corners of every triangle of the level, material by
// material, until it answers true.
template <typename Visit>
bool ForEachTriangle(const GEModel& model, const unsigned long frame, const unsigned long level,
                     Visit visit)
{
    const GEModelVertexList* const vertices = model.GetVertexList(frame);
    const GEModelPolygonList* const polygons = model.GetPolygonList(level);
    if (vertices == nullptr || polygons == nullptr)
        return false;
    for (unsigned long m = 0; m < model.GetMaterialCount(); ++m) {
        const GEMaterial& material = *model.GetMaterial(m);
        // Materials may have differing numbers of levels; one without this level adds no
        // triangles.
        if (level >= material.mPolygonCounts.size())
            continue;
        for (unsigned long p = 0; p < material.mPolygonCounts[level]; ++p) {
            const GEModelPolygon& polygon = (*polygons)[material.mFirstPolygons[level] + p];
            // Polygon indices count from the material's first vertex: with mFirstVertex 100, index
            // 3 means vertex 103 of the frame's list.
            const GE3DPoint& p0 = (*vertices)[material.mFirstVertex + polygon.mIndices[0]].mPoint;
            const GE3DPoint& p1 = (*vertices)[material.mFirstVertex + polygon.mIndices[1]].mPoint;
            const GE3DPoint& p2 = (*vertices)[material.mFirstVertex + polygon.mIndices[2]].mPoint;
            if (visit(p0, p1, p2))
                return true;
        }
    }
    return false;
}

// The line against one triangle: the plane through p0 with normal (p1 - p0) x (p2 - p0), the
// point of the line on it, and whether that point lies inside the triangle.
bool LineMeetsTriangle(const GE3DLine& line, const GE3DPoint& p0, const GE3DPoint& p1,
                       const GE3DPoint& p2, float& t)
{
    GEVector e1;
    GEVector e2;
    p0.ComputeVectorTo(p1, e1);
    p0.ComputeVectorTo(p2, e2);
    GEVector normal;
    e1.CrossProduct(e2, normal);
    const double denominator = normal.DotProduct(line.mDirection);
    // Zero means the line runs parallel to the plane, or the triangle has no area and so no
    // normal. t is left unwritten here.
    if (denominator == 0.0)
        return false;
    GEVector toPlane;
    line.mStart.ComputeVectorTo(p0, toPlane);
    t = static_cast<float>(normal.DotProduct(toPlane) / denominator);
    const GE3DPoint h = line.GetPoint(t);
    // A point on the corner itself is a hit, and must be settled here because the line from p0 to
    // h below would have no direction.
    if (h == p0)
        return true;
    float a = 0.0f;
    float b = 0.0f;
    // The line from p0 through h is cut with the opposite edge. With b in 0..1 the cut lies on the
    // edge, and with a >= 1 it lies at or beyond h, so h is inside. For the triangle's centroid, a
    // is 1.5 and b is 0.5.
    return GE3DLine(p0, h).Intersects(GE3DLine(p1, p2), a, b) && a >= 1.0f && b >= 0.0f &&
           b <= 1.0f;
}

} // namespace

GEPhysicalModel::GEPhysicalModel(GEModel* const model, const GETransformation& transformation,
                                 const float scale)
    : mTransformation(transformation), mScale(scale)
{
    // mModel is still null from its member initializer, so there is no old model to release.
    SetModel(model);
}

GEPhysicalModel::GEPhysicalModel(const GEPhysicalModel& other)
    : mTransformation(other.mTransformation), mScale(other.mScale), mFrame(other.mFrame)
{
    // The pointer goes through SetModel rather than the initializer list so that the copy takes
    // its own reference.
    SetModel(other.mModel);
}

GEPhysicalModel& GEPhysicalModel::operator=(const GEPhysicalModel& other)
{
    // Self-assignment is harmless: SetModel returns at once for the same model and the other
    // members copy onto themselves.
    SetModel(other.mModel);
    mTransformation = other.mTransformation;
    mScale = other.mScale;
    mFrame = other.mFrame;
    return *this;
}

void GEPhysicalModel::SetModel(GEModel* const model)
{
    if (model == mModel)
        return;
    // Taking the new reference first keeps the new model alive even if releasing the old one drops
    // the last other reference to it, as could happen with a submodel of the old model.
    if (model != nullptr)
        model->Reference();
    GEModel* const old = mModel;
    mModel = model;
    if (old != nullptr)
        old->Dereference();
}

GETransformation GEPhysicalModel::NodeTransformation(const GETransformation& transformation,
                                                     const GEModel& model,
                                                     const unsigned long frame, const float scale)
{
    GETransformation n;
    transformation.Apply(model.GetTransformation(frame), n);
    // Submodels receive the scale through their parent's transformation; scaling them again would
    // turn a scale of 2 into 4 one level down. The position is then reset to that of the
    // placement, so a scaled top-level node does not take the translation of its frame
    // transformation.
    if (model.GetParent() == nullptr && scale != 1.0f) {
        n.Scale(scale, scale, scale);
        n.SetPosition(transformation.GetPosition());
    }
    return n;
}

unsigned long GEPhysicalModel::CollisionLevel(const GEModel& model)
{
    const unsigned long levels = model.GetLevelCount();
    if (levels == 0)
        return 0;
    // Ten levels start at index 8. One level rounds 0.8 up to 1 and two levels round 1.6 up to 2,
    // both past the end, hence the clamp below.
    unsigned long i = static_cast<unsigned long>(
        std::lround(static_cast<double>(levels) * static_cast<double>(0.8f)));
    if (i >= levels)
        i = levels - 1;
    // With triangle counts 400, 120 and 30 the start is index 2, and 30 is too few, so index 1 is
    // chosen. Index 0 is accepted whatever its count.
    while (i > 0 && model.GetPolygonCount(i) <= 49)
        --i;
    return i;
}

void GEPhysicalModel::GetViewSphere(GE3DPoint& centre, float& radius) const
{
    // Without a model the result is a sphere of radius 0 at the placement's position.
    centre = mTransformation.GetPosition();
    radius = 0.0f;
    if (mModel == nullptr)
        return;
    GETransformation n;
    mTransformation.Apply(mModel->GetTransformation(mFrame), n);
    if (mScale != 1.0f) {
        n.Scale(mScale, mScale, mScale);
        n.SetPosition(mTransformation.GetPosition());
    }
    n.Apply(mModel->mCenter, centre);
    radius = mModel->GetRadius(mFrame) * mScale;
}

bool GEPhysicalModel::IsSphereInView(const GEViewport& viewport, const GE3DPoint& centre,
                                     const float radius)
{
    GE3DPoint c;
    viewport.mWorldToCamera.Apply(centre, c);
    // In camera space y is the depth, so near and far are compared directly and the loop below
    // starts at plane 2.
    if (c.y + radius < viewport.mNear || c.y - radius > viewport.mFar)
        return false;
    for (int plane = 2; plane < 6; ++plane) {
        const GEVector& normal = viewport.mLocalPlanes[plane].mNormal;
        // This is the point of the sphere furthest towards the upper side of the plane. If even
        // that point is below, the whole sphere is outside. A centre 1 below the plane with radius
        // 2 gives a point 1 above it, so the sphere stays. This relies on normals of unit length.
        const GE3DPoint p(c.x + radius * normal.x, c.y + radius * normal.y,
                          c.z + radius * normal.z);
        if (!viewport.mLocalPlanes[plane].IsPointOnOrAbovePlane(p))
            return false;
    }
    return true;
}

bool GEPhysicalModel::Intersects(const GEViewport& viewport, const bool orthographic) const
{
    if (mModel == nullptr)
        return false;
    if (!orthographic) {
        GE3DPoint centre;
        float radius = 0.0f;
        GetViewSphere(centre, radius);
        return IsSphereInView(viewport, centre, radius);
    }
    GETransformation n;
    mTransformation.Apply(mModel->GetTransformation(mFrame), n);
    if (mScale != 1.0f) {
        n.Scale(mScale, mScale, mScale);
        n.SetPosition(mTransformation.GetPosition());
    }
    GETransformation v;
    // Combining both steps takes the model's box straight from model space to camera space in one
    // transformation.
    viewport.mWorldToCamera.Apply(n, v);
    GEBoundingBox box;
    mModel->GetBoundingBox(mFrame).Transform(v, box);
    const GERectangle& rectangle = viewport.mOrthographicRectangle;
    const float r = viewport.mHeightToWidth;
    if (box.mMaximum.y < viewport.mNear || viewport.mFar < box.mMinimum.y)
        return false;
    if (box.mMaximum.x < rectangle.left || rectangle.right < box.mMinimum.x)
        return false;
    // The rectangle's vertical axis runs opposite to camera z and is scaled by the height-to-width
    // ratio. With r = 0.75, top -10 and bottom 10, z from -7.5 to 7.5 is visible. Boxes that just
    // touch an edge count as visible.
    if (-r * rectangle.bottom > box.mMaximum.z || -r * rectangle.top < box.mMinimum.z)
        return false;
    return true;
}

bool GEPhysicalModel::Intersects(const GETransformation& transformation, const GEModel* const model,
                                 const unsigned long frame, const GE3DLine& line,
                                 const unsigned long level, float& t, const bool segment) const
{
    if (model == nullptr || std::fabs(mScale) <= kNegligible)
        return false;
    const GETransformation n = NodeTransformation(transformation, *model, frame, mScale);
    GE3DPoint centre;
    n.Apply(model->mCenter, centre);
    const float radius = model->GetRadius(frame) * mScale;
    // Each stage overwrites t and applies the segment rule anew, so t is meaningful to the caller
    // only when the function returns true.
    bool hit = SegmentRule([&] { return line.Intersects(centre, radius, t); }, segment, t);
    if (hit && level >= 1) {
        GEBoundingBox box;
        model->GetBoundingBox(frame).Transform(n, box);
        hit = SegmentRule([&] { return box.Intersects(line, t); }, segment, t);
    }
    if (hit && level >= 2) {
        // Triangles come from level 0 here, not from CollisionLevel, and are moved to world space
        // because the line is given there. The walk ends at the first triangle hit in list order,
        // which need not be the nearest.
        hit = ForEachTriangle(
            *model, frame, 0, [&](const GE3DPoint& a, const GE3DPoint& b, const GE3DPoint& c) {
                GE3DPoint p0;
                GE3DPoint p1;
                GE3DPoint p2;
                n.Apply(a, p0);
                n.Apply(b, p1);
                n.Apply(c, p2);
                return SegmentRule([&] { return LineMeetsTriangle(line, p0, p1, p2, t); }, segment,
                                   t);
            });
    }
    if (hit)
        return true;
    // Submodels are tried even when this node's sphere was missed, since they have spheres of
    // their own.
    for (unsigned long i = 0; i < model->GetSubModelCount(); ++i) {
        const GEModel* const child = model->GetSubModel(i);
        if (child != nullptr && Intersects(n, child, frame, line, level, t, segment))
            return true;
    }
    return false;
}

bool GEPhysicalModel::Intersects(const GETransformation& transformation, const GEModel* const model,
                                 const unsigned long frame, const GE3DLine& line,
                                 const bool segment, const unsigned long level, const float sx,
                                 const float sy, const float sz) const
{
    if (model == nullptr)
        return false;
    bool hit = false;
    // This guard covers the model-against-model part. A negligible mScale does not prevent the
    // segment test further down, which uses the other model's scale instead.
    if (std::fabs(sx) > kNegligible && std::fabs(sy) > kNegligible && std::fabs(sz) > kNegligible &&
        std::fabs(mScale) > kNegligible) {
        GETransformation t2;
        transformation.Apply(model->GetTransformation(frame), t2);
        if (model->GetParent() == nullptr && (sx != 1.0f || sy != 1.0f || sz != 1.0f)) {
            t2.Scale(sx, sy, sz);
            t2.SetPosition(transformation.GetPosition());
        }
        const double scales[3] = {sx, sy, sz};
        GETransformation inverse;
        // Row j of t2 carries the factor scales[j], so the transpose divided by its square undoes
        // both rotation and scale: under a scale of 2 an entry of 2 becomes 2 / 4 = 0.5.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inverse.m[i][j] = static_cast<float>(t2.m[j][i] / (scales[j] * scales[j]));
        // The inverse translation is the negated old position passed through the inverse 3x3 part,
        // so it must be computed after that part.
        for (int i = 0; i < 3; ++i)
            inverse.m[i][3] =
                static_cast<float>(-(static_cast<double>(inverse.m[i][0]) * t2.m[0][3] +
                                     static_cast<double>(inverse.m[i][1]) * t2.m[1][3] +
                                     static_cast<double>(inverse.m[i][2]) * t2.m[2][3]));
        // The bounding sphere takes the largest factor so that it still encloses a model stretched
        // unevenly: scales 1, 2 and 3 give 3.
        const float largest = std::max(sx, std::max(sy, sz));
        hit = mModel != nullptr &&
              Intersects(mTransformation, mModel, t2, inverse, largest, model, frame, level);
        for (unsigned long i = 0; !hit && i < model->GetSubModelCount(); ++i) {
            const GEModel* const child = model->GetSubModel(i);
            // Segment is passed as false because the segment test below, run once from the
            // top-level model, visits the submodels itself.
            if (child != nullptr)
                hit = Intersects(t2, child, frame, line, false, level, sx, sy, sz);
        }
    }
    const float smallest = std::min(sx, std::min(sy, sz));
    if (!hit && segment && model->GetParent() == nullptr && std::fabs(smallest) > kNegligible) {
        // The line test scales by its object's own mScale, so a temporary object carries the other
        // model's smallest factor. The cast is needed because the constructor counts a reference
        // on the model; the destructor gives it back.
        GEPhysicalModel probe(const_cast<GEModel*>(model), transformation, smallest);
        probe.mFrame = frame;
        float t = 0.0f;
        hit = probe.Intersects(transformation, model, frame, line, level, t, true);
    }
    return hit;
}

bool GEPhysicalModel::Intersects(const GETransformation& thisTransformation,
                                 const GEModel* const thisModel,
                                 const GETransformation& otherTransformation,
                                 const GETransformation& otherInverse, const float otherScale,
                                 const GEModel* const otherModel, const unsigned long otherFrame,
                                 const unsigned long level) const
{
    if (thisModel == nullptr || otherModel == nullptr)
        return false;
    const GETransformation n = NodeTransformation(thisTransformation, *thisModel, mFrame, mScale);
    GETransformation r;
    // r leads from this model's space to the other's, so the other model's boxes and triangles can
    // be used as they are stored.
    otherInverse.Apply(n, r);
    GE3DPoint a;
    GE3DPoint b;
    n.Apply(thisModel->mCenter, a);
    otherTransformation.Apply(otherModel->mCenter, b);
    // The spheres are compared in world space, hence the scales: radii 2 and 3 with scales 1 and 2
    // reach 8. Comparing squares, here against 64, avoids a square root.
    const double reach = static_cast<double>(otherScale) * otherModel->GetRadius(otherFrame) +
                         static_cast<double>(mScale) * thisModel->GetRadius(mFrame);
    bool hit = a.DistanceToSquared(b) <= reach * reach;
    if (hit && level >= 1) {
        GEBoundingBox box;
        thisModel->GetBoundingBox(mFrame).Transform(r, box);
        hit = box.Intersects(otherModel->GetBoundingBox(otherFrame));
    }
    if (hit && level >= 2) {
        const unsigned long thisLevel = CollisionLevel(*thisModel);
        const unsigned long otherLevel = CollisionLevel(*otherModel);
        std::vector<GEBoundingBox> otherBoxes;
        ForEachTriangle(*otherModel, otherFrame, otherLevel,
                        [&](const GE3DPoint& p0, const GE3DPoint& p1, const GE3DPoint& p2) {
                            // Answering false keeps the walk going, so the boxes of all the other
                            // model's triangles are gathered once and reused for each triangle of
                            // this model.
                            otherBoxes.push_back(BoxOf(p0, p1, p2));
                            return false;
                        });
        hit = ForEachTriangle(*thisModel, mFrame, thisLevel,
                              [&](const GE3DPoint& c0, const GE3DPoint& c1, const GE3DPoint& c2) {
                                  GE3DPoint p0;
                                  GE3DPoint p1;
                                  GE3DPoint p2;
                                  r.Apply(c0, p0);
                                  r.Apply(c1, p1);
                                  r.Apply(c2, p2);
                                  const GEBoundingBox box = BoxOf(p0, p1, p2);
                                  // Two triangles count as touching when their axis-aligned boxes
                                  // overlap in the other model's space, so a close miss can be
                                  // reported as a hit.
                                  for (const GEBoundingBox& other : otherBoxes)
                                      if (box.Intersects(other))
                                          return true;
                                  return false;
                              });
    }
    if (hit)
        return true;
    // Only this model's tree is descended here; the other node stays fixed, and its submodels are
    // the impact test's concern.
    for (unsigned long i = 0; i < thisModel->GetSubModelCount(); ++i) {
        const GEModel* const child = thisModel->GetSubModel(i);
        if (child != nullptr && Intersects(n, child, otherTransformation, otherInverse, otherScale,
                                           otherModel, otherFrame, level))
            return true;
    }
    return false;
}
