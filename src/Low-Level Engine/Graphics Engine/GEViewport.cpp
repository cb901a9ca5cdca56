/*
 * Turns a screen rectangle, a camera, two clipping distances and a field of view into projection
 * matrices, their unprojections and the planes of the view frustum. The setters store a changed
 * input and then recompute what depends on it; the fields derived from the rectangle come first
 * because the matrices and planes read them. The frustum queries run a screen rectangle through
 * the unprojections to get world-space corners, and build planes from those corners.
 */
#include "GEViewport.h"

#include "GEConstants.h"

const GEVector GEViewport::sLocalLookAtVector(0.0f, 1.0f, 0.0f);
GEViewport gViewport;
bool gOrthographicView = false;

GEViewport::GEViewport() = default;

GEViewport::GEViewport(const GERectangle& viewRectangle, const GERectangle& orthographicRectangle,
                       const GETransformation& camera, float nearDistance, float farDistance,
                       float fieldOfView)
    : mOrthographicRectangle(orthographicRectangle), mViewRectangle(viewRectangle), mCamera(camera),
      mNear(nearDistance), mFar(farDistance)
{
    camera.Apply(sLocalLookAtVector, mLookVector);
    mFieldOfView = fieldOfView;
    // Must be set before DeriveViewFields, which divides by it.
    mTanHalfFieldOfView = static_cast<float>(UMTan(fieldOfView / 2.0f));
    DeriveViewFields();
    ComputeOrthographicMatrix();
    ComputePerspectiveMatrix();
    ComputePlanes();
}

// A rectangle of 640 by 480 at the origin gives half sizes 320 and 240, centre (320, 240), height
// to width 0.75 and aspect 1.333. A rectangle without height takes aspect 1 to avoid dividing by
// zero.
void GEViewport::DeriveViewFields()
{
    const GERectangle& r = mViewRectangle;
    mHalfWidth = (r.right - r.left) / 2.0f;
    mHalfHeight = (r.bottom - r.top) / 2.0f;
    mCenterX = (r.right + r.left) / 2.0f;
    mCenterY = (r.bottom + r.top) / 2.0f;
    mHeightToWidth = mHalfHeight / mHalfWidth;
    mAspect = r.top == r.bottom ? 1.0f : (r.right - r.left) / (r.bottom - r.top);
    mPerspectiveYScale = mAspect / mTanHalfFieldOfView;
}

void GEViewport::SetViewRectangle(const GERectangle& rectangle)
{
    if (rectangle == mViewRectangle)
        return;
    mViewRectangle = rectangle;
    DeriveViewFields();
    ComputeOrthographicMatrix();
    ComputePerspectiveMatrix();
    ComputePlanes();
}

void GEViewport::SetFieldOfView(float fieldOfView)
{
    if (fieldOfView == mFieldOfView)
        return;
    mFieldOfView = fieldOfView;
    mTanHalfFieldOfView = static_cast<float>(UMTan(fieldOfView / 2.0f));
    // Of the fields DeriveViewFields sets, only this one depends on the field of view. The
    // orthographic matrix does not use the angle, so it is left alone.
    mPerspectiveYScale = mAspect / mTanHalfFieldOfView;
    ComputePerspectiveMatrix();
    ComputePlanes();
}

void GEViewport::SetFrontClippingDistance(float d)
{
    // Keeps far beyond near, since the matrices divide by their difference: near 50 with far 40
    // moves far to 51.
    if (d >= mFar)
        mFar = d + 1.0f;
    mNear = d;
    ComputeOrthographicMatrix();
    ComputePerspectiveMatrix();
    ComputePlanes();
}

void GEViewport::SetRearClippingDistance(float d)
{
    // The same rule from the other side: far 10 with near 20 pulls near down to 5.
    if (d <= mNear)
        mNear = d * 0.5f;
    mFar = d;
    ComputeOrthographicMatrix();
    ComputePerspectiveMatrix();
    ComputePlanes();
}

void GEViewport::SetCameraTransformation(const GETransformation& camera)
{
    mCamera = camera;
    camera.Apply(sLocalLookAtVector, mLookVector);
    camera.MakeInverse(mWorldToCamera);
    // Both unprojections contain the camera, so they must follow it. The local planes are in
    // camera space and stay valid.
    ComputeOrthographicMatrix();
    ComputePerspectiveMatrix();
}

namespace {

// unprojection = camera · K, K mapping normalised (x, y, z) to camera-local
// (x · sideScale, z · depthScale + depthOffset, y · sideScale).
void Unprojection(const GETransformation& camera, double sideScale, double depthScale,
                  double depthOffset, GETransformation& out)
{
    // Depth is z in normalised space but y in camera space, so input y goes with the camera's up
    // column and input z with its forward column. The depth offset moves the origin forward along
    // the view direction.
    for (int row = 0; row < 4; ++row) {
        const float(&c)[4] = camera.m[row];
        out.m[row][0] = static_cast<float>(c[0] * sideScale);
        out.m[row][1] = static_cast<float>(c[2] * sideScale);
        out.m[row][2] = static_cast<float>(c[1] * depthScale);
        out.m[row][3] = static_cast<float>(c[1] * depthOffset + c[3]);
    }
}

void SetRows(GETransformation& t, const float rows[4][4])
{
    t = GETransformation(rows);
}

} // namespace

void GEViewport::ComputeOrthographicMatrix()
{
    // Without a far distance there is no depth range yet, and the matrices stay as they are.
    if (mFar == 0.0f)
        return;
    const float width = mOrthographicRectangle.right - mOrthographicRectangle.left;
    const float e = width == 0.0f ? 2.0f : 2.0f / width;
    mOrthographicXScale = e;
    // Depth runs from 0 at near to 1 at far: with near 1 and far 101, a depth of 51 gives 0.51 -
    // 0.01 = 0.5.
    mOrthographicZScale = 1.0f / (mFar - mNear);
    mOrthographicZOffset = -mNear / (mFar - mNear);
    Unprojection(mCamera, width / 2.0, static_cast<double>(mFar) - mNear, mNear,
                 mOrthographicUnprojection);
    const float rows[4][4] = {{e, 0.0f, 0.0f, 0.0f},
                              {0.0f, e / mHeightToWidth, 0.0f, 0.0f},
                              {0.0f, 0.0f, mOrthographicZScale, mOrthographicZOffset},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    SetRows(mOrthographicProjection, rows);
}

void GEViewport::ComputePerspectiveMatrix()
{
    if (mFar == 0.0f)
        return;
    const float a = static_cast<float>(1.0 / UMTan(mFieldOfView / 2.0f));
    mPerspectiveXScale = a;
    mPerspectiveZScale = mFar / (mFar - mNear);
    mPerspectiveZOffset = -mNear * mPerspectiveZScale;
    // The input is the projected point before the division by w, where z is 0 at near and mFar at
    // far; the depth scale and offset turn these back into mNear and mFar.
    Unprojection(mCamera, 1.0 / a, (static_cast<double>(mFar) - mNear) / mFar, mNear,
                 mPerspectiveUnprojection);
    const float rows[4][4] = {{a, 0.0f, 0.0f, 0.0f},
                              {0.0f, mPerspectiveYScale, 0.0f, 0.0f},
                              {0.0f, 0.0f, mPerspectiveZScale, mPerspectiveZOffset},
                              {0.0f, 0.0f, 1.0f, 0.0f}};
    SetRows(mPerspectiveProjection, rows);
}

void GEViewport::ComputePlanes()
{
    const float h = mFieldOfView / 2.0f;
    const float ch = UMCos(h);
    const float sh = GESin(h);
    // The field of view is horizontal, so the vertical half angle is found from the ratio of the
    // half sizes, each drawn in by one pixel.
    const float v = static_cast<float>(
        UMArcTan(static_cast<float>((mHalfHeight - 1.0f) * UMTan(h) / (mHalfWidth - 1.0f))));
    const float cv = UMCos(v);
    const float sv = GESin(v);
    const GE3DPoint origin;
    // The order is near, far, left, right, top, bottom, with the normals pointing into the
    // frustum. The four side planes pass through the camera's origin, so these planes describe the
    // perspective view only.
    const GEVector normals[6] = {GEVector(0.0f, 1.0f, 0.0f), GEVector(0.0f, -1.0f, 0.0f),
                                 GEVector(ch, sh, 0.0f),     GEVector(-ch, sh, 0.0f),
                                 GEVector(0.0f, sv, -cv),    GEVector(0.0f, sv, cv)};
    const GE3DPoint points[6] = {
        GE3DPoint(0.0f, mNear, 0.0f), GE3DPoint(0.0f, mFar, 0.0f), origin, origin, origin, origin};
    for (int i = 0; i < 6; ++i) {
        GEVector n = normals[i];
        n.Normalize();
        mLocalPlanes[i] = GE3DPlane(points[i], n);
    }
}

void GEViewport::GetFrustrumWorldPoints(const GERectangle& screen, std::vector<GE3DPoint>& points,
                                        bool orthographic) const
{
    // A rectangle narrower or lower than two pixels is widened to two, so that a single click
    // still encloses a volume and the corners do not coincide.
    const float right = screen.right - screen.left <= 2.0f ? screen.left + 2.0f : screen.right;
    const float bottom = screen.bottom - screen.top <= 2.0f ? screen.top + 2.0f : screen.bottom;
    const float left = (screen.left - mCenterX) / mHalfWidth;
    const float rightN = (right - mCenterX) / mHalfWidth;
    // Screen y grows downwards, hence the minus. Dividing by the half width matches the
    // unprojections, which scale both sides alike: the top of a 640 by 480 view gives 0.75, not 1.
    const float top = -(screen.top - mCenterY) / mHalfWidth;
    const float bottomN = -(bottom - mCenterY) / mHalfWidth;
    const float corners[4][2] = {{left, top}, {rightN, top}, {left, bottomN}, {rightN, bottomN}};
    for (const auto& corner : corners) {
        const float x = corner[0];
        const float y = corner[1];
        GE3DPoint nearPoint;
        GE3DPoint farPoint;
        if (orthographic) {
            mOrthographicUnprojection.Apply(GE3DPoint(x, y, 0.0f), nearPoint);
            mOrthographicUnprojection.Apply(GE3DPoint(x, y, 1.0f), farPoint);
        } else {
            mPerspectiveUnprojection.Apply(GE3DPoint(mNear * x, mNear * y, 0.0f), nearPoint);
            mPerspectiveUnprojection.Apply(GE3DPoint(mFar * x, mFar * y, mFar), farPoint);
        }
        // Points are appended as near and far pairs for top left, top right, bottom left and
        // bottom right; what the vector already held stays in front.
        points.push_back(nearPoint);
        points.push_back(farPoint);
    }
}

void GEViewport::GetFrustrumWorldPlanes(const GERectangle& screen, std::vector<GE3DPlane>& planes,
                                        bool orthographic) const
{
    // A fresh vector makes the indices below start at the first corner.
    std::vector<GE3DPoint> p;
    GetFrustrumWorldPoints(screen, p, orthographic);
    planes.resize(6);
    // The order here is near, far, top, bottom, left, right, which differs from mLocalPlanes. The
    // three points of each plane run in the same turning sense seen from outside, so swapping two
    // would flip that plane against the others.
    planes[0].Define(p[4], p[2], p[0]);
    planes[1].Define(p[1], p[3], p[5]);
    planes[2].Define(p[0], p[2], p[3]);
    planes[3].Define(p[4], p[5], p[7]);
    planes[4].Define(p[0], p[1], p[4]);
    planes[5].Define(p[6], p[7], p[2]);
}
