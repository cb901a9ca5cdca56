// The camera: where on the screen the scene is drawn, how it is projected (perspective or
// orthographic), the camera transformation and the frustum derived from them.
//
// Camera-local space has x to the right, y forward and z up. The projections take view space with
// x right, y up and z ahead, that is the camera-local x, z and y. The unprojections map a point of
// the normalised volume to the world: orthographic (x, y, depth) to camera-local
// (x · w/2, near + depth · (far − near), y · w/2) with w the orthographic width, perspective
// (x, y, z) to (x · t, near + z · (far − near) / far, y · t) with t = tan(fov / 2), then through the
// camera.
#pragma once

#include <vector>

#include "GE3DPlane.h"
#include "GERectangle.h"
#include "GETransformation.h"
#include "GEVector.h"

class GEViewport
{
public:
    // Zero rectangles, identity matrices, near 1, far 10, a field of view of π/2; nothing computed.
    GEViewport();
    GEViewport(const GERectangle& viewRectangle, const GERectangle& orthographicRectangle,
               const GETransformation& camera, float nearDistance, float farDistance,
               float fieldOfView);

    // Stores the rectangle (nothing happens when it is the current one) and recomputes the half
    // sizes, centre, aspect, both projections and the planes.
    void SetViewRectangle(const GERectangle& rectangle);
    // Stores the horizontal field of view (nothing happens when it is the current one) and
    // recomputes the perspective and the planes.
    void SetFieldOfView(float fieldOfView);
    // Near; far moves to d + 1 when d reaches it.
    void SetFrontClippingDistance(float d);
    // Far; near moves to d / 2 when d does not exceed it.
    void SetRearClippingDistance(float d);
    // The camera, its look vector and its inverse, and both projections; the local planes do not
    // depend on the camera.
    void SetCameraTransformation(const GETransformation& camera);

    void ComputeOrthographicMatrix();
    void ComputePerspectiveMatrix();
    // The camera-local frustum: near, far, left, right, top, bottom, normals pointing inside.
    void ComputePlanes();

    // Appends the eight world-space corners of the part of the view volume under the screen
    // rectangle: near-left-top, far-left-top, near-right-top, far-right-top, then the same four at
    // the bottom. A rectangle narrower or lower than two pixels is widened to two.
    void GetFrustrumWorldPoints(const GERectangle& screen, std::vector<GE3DPoint>& points,
                                bool orthographic) const;
    // Exactly six world-space planes around that volume (near, far, top, bottom, left, right);
    // a point is inside when it is on or above all six.
    void GetFrustrumWorldPlanes(const GERectangle& screen, std::vector<GE3DPlane>& planes,
                                bool orthographic) const;

    // The camera-local forward direction.
    static const GEVector sLocalLookAtVector;

    GERectangle
        mOrthographicRectangle; // world extent of the orthographic view; only the width counts
    GERectangle mViewRectangle; // on the screen, in pixels
    GE3DPlane mLocalPlanes[6];  // near, far, left, right, top, bottom
    GETransformation mCamera;   // camera to world
    GETransformation mWorldToCamera;
    GETransformation mOrthographicUnprojection; // normalised orthographic volume to world
    GETransformation mPerspectiveUnprojection;  // normalised perspective volume to world
    GETransformation mOrthographicProjection;   // view space to clip space
    GETransformation mPerspectiveProjection;
    GEVector mLookVector = GEVector(0.0f, 1.0f, 0.0f); // the camera's forward, in world space
    float mOrthographicXScale = 0.0f;
    float mOrthographicZScale = 0.0f;
    float mOrthographicZOffset = 0.0f;
    float mPerspectiveXScale = 0.0f;
    float mPerspectiveZScale = 0.0f;
    float mPerspectiveZOffset = 0.0f;
    float mAspect = 1.0f;
    float mPerspectiveYScale = 1.0f;
    float mFieldOfView = 1.5707964f;
    float mTanHalfFieldOfView = 1.0f;
    float mNear = 1.0f;
    float mHalfHeight = 0.0f;
    float mHalfWidth = 0.0f;
    float mFar = 10.0f;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    float mHeightToWidth = 1.0f;
    float mMinimumDepth = 0.0f;
    float mMaximumDepth = 1.0f;

private:
    void DeriveViewFields();
};

// The game view's camera, and whether it projects orthographically.
extern GEViewport gViewport;
extern bool gOrthographicView;
