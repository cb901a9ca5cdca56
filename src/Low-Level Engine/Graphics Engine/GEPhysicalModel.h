// A model placed in the world: a placement transformation, the counted model it shows, a uniform
// scale and the animation frame shown now. The renderer asks it whether it can be seen, the unit
// picker whether the mouse ray hits it, and the projectile code whether another unit's model
// touches a projectile's model or path. The tests go from cheap to expensive and stop at the
// first answer: level 0 bounding spheres only, 1 also bounding boxes, 2 also triangles.
#pragma once

#include "GEModel.h"
#include "GETransformation.h"

class GEViewport;

class GEPhysicalModel
{
public:
    GEPhysicalModel() = default;
    // Takes a reference of the model (if any); frame 0.
    GEPhysicalModel(GEModel* model, const GETransformation& transformation, float scale);
    ~GEPhysicalModel() { SetModel(nullptr); }
    GEPhysicalModel(const GEPhysicalModel& other);
    GEPhysicalModel& operator=(const GEPhysicalModel& other);

    // Replaces the model: the new one is referenced, then the old one released.
    void SetModel(GEModel* model);
    GEModel* GetModel() const { return mModel; }

    // The world-space bounding sphere of the model in the current frame.
    void GetViewSphere(GE3DPoint& centre, float& radius) const;
    static bool IsSphereInView(const GEViewport& viewport, const GE3DPoint& centre, float radius);
    // Whether the model may be visible in the viewport.
    bool Intersects(const GEViewport& viewport, bool orthographic) const;
    // The line test (picking): the model placed with the transformation, at this scale. With
    // segment set only hits with 0 <= t <= 1 count; t holds the parameter of the last stage.
    bool Intersects(const GETransformation& transformation, const GEModel* model,
                    unsigned long frame, const GE3DLine& line, unsigned long level, float& t,
                    bool segment) const;
    // The impact test: the other model placed with the transformation and scaled by (sx, sy, sz)
    // against this (the projectile's) model; with segment set, a top-level model that nothing hit
    // is tried against the line as a segment.
    bool Intersects(const GETransformation& transformation, const GEModel* model,
                    unsigned long frame, const GE3DLine& line, bool segment, unsigned long level,
                    float sx, float sy, float sz) const;
    // The model-against-model core: this model placed with thisTransformation against the other
    // model placed with otherTransformation (otherInverse its inverse).
    bool Intersects(const GETransformation& thisTransformation, const GEModel* thisModel,
                    const GETransformation& otherTransformation,
                    const GETransformation& otherInverse, float otherScale,
                    const GEModel* otherModel, unsigned long otherFrame, unsigned long level) const;

    // The level of detail the triangle tests use: about four fifths down the levels, then back
    // towards more detail while the level has fewer than 50 triangles.
    static unsigned long CollisionLevel(const GEModel& model);

    GETransformation mTransformation;
    GEModel* mModel = nullptr;
    float mScale = 1.0f;
    unsigned long mFrame = 0;

private:
    // N: transformation x the node's frame transformation, scaled for a top-level node when the
    // scale is not 1 (the position kept).
    static GETransformation NodeTransformation(const GETransformation& transformation,
                                               const GEModel& model, unsigned long frame,
                                               float scale);
};
