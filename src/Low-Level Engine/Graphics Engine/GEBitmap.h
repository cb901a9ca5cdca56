// A sprite: a texture on a stage, four corner texture coordinates and a scale, drawn by the
// user-interface render objects.
#pragma once

#include "GEGeometry.h"
#include "GETexture.h"

class GEBitmap
{
public:
    void SetTexture(GETexture* texture, unsigned long stage)
    {
        mTexture = texture;
        mStage = stage;
    }
    // Upper left, upper right, lower left, lower right.
    void SetTextureCoordinates(const GE2DPoint& a, const GE2DPoint& b, const GE2DPoint& c,
                               const GE2DPoint& d)
    {
        mCoordinates[0] = a;
        mCoordinates[1] = b;
        mCoordinates[2] = c;
        mCoordinates[3] = d;
    }
    void ComputeRotation() { ++mRotationsComputed; }

    GETexture* mTexture = nullptr;
    unsigned long mStage = 0;
    GE2DPoint mCoordinates[4];
    float mHorizontalScale = 1.0f;
    float mVerticalScale = 1.0f;
    unsigned long mRotationsComputed = 0;
};
