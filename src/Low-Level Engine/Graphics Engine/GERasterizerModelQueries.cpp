// The rasterizer's questions about a model on the screen: how many pixels its bounding sphere
// covers (the level of detail follows it) and whether it can be seen at all, with the sides of
// the view volume it crosses (the display back end clips only those).
#include "GEBoundingBox.h"
#include "GEModel.h"
#include "GEPhysicalModel.h"
#include "GERasterizer.h"

namespace {

// The flags' places in GEModel::mClipFlags.
enum
{
    // Indices into the flag array, not bit masks; the loops that sum up the flags run from 0 to 5
    // and need exactly these six.
    kClipNear,
    kClipFar,
    kClipTop,
    kClipBottom,
    kClipLeft,
    kClipRight
};

// The sphere of centre c (world space) and radius r across the screen, in pixels.
float SpherePixelSize(const GEViewport& viewport, const GE3DPoint& c, const float r,
                      const bool orthographic)
{
    // Depth is y in camera space. The x terms cancel, leaving 2 * r * scale, divided by the depth
    // in perspective, in units of half the viewport's width: r = 2, p = 1, d = 10 and a half width
    // of 400 give 0.4 * 400 = 160 pixels.
    GE3DPoint camera;
    viewport.mWorldToCamera.Apply(c, camera);
    const float x = camera.x;
    float size = 0.0f;
    if (orthographic) {
        const float s = viewport.mOrthographicXScale;
        size = (r + x) * s - (x - r) * s;
    } else if (camera.y != 0.0f) {
        const float p = viewport.mPerspectiveXScale;
        const float d = camera.y;
        size = (r + x) * p / d - (x - r) * p / d;
    }
    // With a positive radius and scale, a negative size means a centre behind the camera; two half
    // widths count it as filling the viewport's width. A centre at depth 0 skips the division and
    // keeps size 0.
    if (size < 0.0f)
        size = 2.0f;
    return viewport.mHalfWidth * size;
}

} // namespace

float GERasterizer::GetPixelSize(const GEModel* const model, const GEViewport* const viewport,
                                 const GETransformation& transformation, const float scale,
                                 const bool orthographic)
{
    if (model == nullptr || viewport == nullptr)
        return 0.0f;
    GE3DPoint c;
    transformation.Apply(model->mCenter, c);
    // The scale widens only the radius, which is that of frame 0 whichever frame is current; the
    // centre goes through the transformation as given.
    return SpherePixelSize(*viewport, c, scale * model->GetRadius(0), orthographic);
}

float GERasterizer::GetPixelSize(const GEPhysicalModel& model, const GEViewport& viewport,
                                 const bool orthographic)
{
    const GEModel* const shown = model.mModel;
    if (shown == nullptr)
        return 0.0f;
    GETransformation n;
    model.mTransformation.Apply(shown->GetTransformation(shown->mCurrentFrame), n);
    const float s = model.mScale;
    if (s != 1.0f) {
        n.Scale(s, s, s);
        // Set after the scaling, so that a scaled model sits at the physical model's own position
        // whatever Scale did to it.
        n.SetPosition(model.mTransformation.GetPosition());
    }
    GE3DPoint c;
    n.Apply(shown->mCenter, c);
    return SpherePixelSize(viewport, c, s * shown->GetRadius(shown->mCurrentFrame), orthographic);
}

void GERasterizer::IsPerspectiveModelVisible(GEModel* const model, const float scale,
                                             const GEViewport* const viewport,
                                             const GETransformation& transformation, bool& visible,
                                             bool& clipped)
{
    // Both results are set before any test, so an early return reports a hidden, unclipped model
    // and leaves mClipFlags as an earlier query set them.
    visible = false;
    clipped = false;
    if (model == nullptr || viewport == nullptr)
        return;
    GE3DPoint world;
    transformation.Apply(model->mCenter, world);
    GE3DPoint c;
    viewport->mWorldToCamera.Apply(world, c);
    const float r = scale * model->GetRadius(model->mCurrentFrame);
    const float d = c.y;
    // With the near plane at 1 and r = 2, a centre at depth -2 reaches only to 0 and is hidden;
    // one at depth 2 spans 0 to 4, stays, and later sets the near flag.
    if (d + r < viewport->mNear || d - r > viewport->mFar)
        return;
    // The side planes in the viewport's order: left, right, top, bottom.
    const int sideFlags[4] = {kClipLeft, kClipRight, kClipTop, kClipBottom};
    for (int side = 0; side < 4; ++side) {
        const GE3DPlane& plane = viewport->mLocalPlanes[2 + side];
        const GEVector& n = plane.mNormal;
        // This is the sphere's furthest point along the normal; if even that is below the plane,
        // the whole sphere is outside. It needs unit normals pointing into the view volume, and
        // planes in camera space like c.
        if (!plane.IsPointOnOrAbovePlane(GE3DPoint(c.x + r * n.x, c.y + r * n.y, c.z + r * n.z)))
            return;
    }
    visible = true;
    unsigned char* const flags = model->mClipFlags;
    flags[kClipNear] = d - r < viewport->mNear;
    flags[kClipFar] = d + r > viewport->mFar;
    for (int side = 0; side < 4; ++side) {
        const GE3DPlane& plane = viewport->mLocalPlanes[2 + side];
        const GEVector& n = plane.mNormal;
        // The opposite point of the sphere: on or below the plane, the sphere crosses or touches
        // that side. Planes and flags are ordered differently, so side 0 reads plane 2 but writes
        // flag 4.
        flags[sideFlags[side]] =
            plane.IsPointOnOrBelowPlane(GE3DPoint(c.x - r * n.x, c.y - r * n.y, c.z - r * n.z));
    }
    for (int flag = 0; flag < 6; ++flag)
        clipped = clipped || flags[flag] != 0;
}

void GERasterizer::IsOrthographicModelVisible(GEModel* const model,
                                              const GEViewport* const viewport,
                                              const GETransformation& transformation, bool& visible,
                                              bool& clipped)
{
    visible = true;
    clipped = false;
    if (model == nullptr || viewport == nullptr) {
        visible = false;
        return;
    }
    GETransformation toCamera;
    viewport->mWorldToCamera.Apply(transformation, toCamera);
    GEBoundingBox box;
    model->GetCurrentBoundingBox().Transform(toCamera, box);
    const GE3DPoint& low = box.mMinimum;
    const GE3DPoint& high = box.mMaximum;
    unsigned char* const flags = model->mClipFlags;
    if (high.y < viewport->mNear || low.y > viewport->mFar) {
        visible = false;
        return;
    }
    // Flags are written axis by axis, so a model rejected on a later axis has already changed
    // some; they hold a full answer only when visible is true.
    flags[kClipNear] = low.y < viewport->mNear;
    flags[kClipFar] = high.y > viewport->mFar;

    const GERectangle& rectangle = viewport->mOrthographicRectangle;
    if (high.x < rectangle.left || low.x > rectangle.right) {
        visible = false;
        return;
    }
    flags[kClipLeft] = low.x < rectangle.left;
    flags[kClipRight] = high.x > rectangle.right;

    // Rectangle y grows downwards and camera z upwards, hence the negation: a ratio of 0.75 with
    // top -1 and bottom 1 gives b = -0.75 and t = 0.75.
    const float b = -(viewport->mHeightToWidth * rectangle.bottom);
    const float t = -(viewport->mHeightToWidth * rectangle.top);
    if (high.z < b || low.z > t) {
        visible = false;
        return;
    }
    flags[kClipBottom] = low.z < b;
    flags[kClipTop] = high.z > t;
    for (int flag = 0; flag < 6; ++flag)
        clipped = clipped || flags[flag] != 0;
}
