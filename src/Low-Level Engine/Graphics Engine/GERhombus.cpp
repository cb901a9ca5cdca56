/*
 * Keeps four owned vertices in step with a rectangle and its angle, recomputing them from the
 * unrotated bounds so that repeated turns do not accumulate.
 */
#include "GERhombus.h"

#include "GE2DPoint.h"
#include "GEDrawRequestVertices.h"
#include "GEVertexArray.h"

GERhombus::GERhombus() : mVertices(GEMakeRequestVertices(4))
{
    // The reset comes first because ComputeRotation leaves the z values alone.
    GEResetRequestVertices(*mVertices);
    ComputeRotation();
}

GERhombus::~GERhombus()
{
    delete mVertices;
}

void GERhombus::ComputeRotation()
{
    GE2DPoint corners[4] = {
        GE2DPoint(mBounds.left, mBounds.top),
        GE2DPoint(mBounds.right, mBounds.top),
        GE2DPoint(mBounds.left, mBounds.bottom),
        GE2DPoint(mBounds.right, mBounds.bottom),
    };
    GERotateQuad(*mVertices, corners, mRotation);
}
