// Yaw, pitch and roll in radians: yaw turns about z, pitch about x, roll about y.
#pragma once

#include "ESResult.h"

class FSFile;

class GEOrientation
{
public:
    constexpr GEOrientation() = default;
    constexpr GEOrientation(float yaw, float pitch, float roll)
        : mYaw(yaw), mPitch(pitch), mRoll(roll)
    {}

    void SetYaw(float yaw) { mYaw = yaw; }
    void SetPitch(float pitch) { mPitch = pitch; }
    void SetRoll(float roll) { mRoll = roll; }
    // Brings each angle into [-π, π] by whole turns; ±π themselves stay.
    void Normalize();

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    float mYaw = 0.0f;
    float mPitch = 0.0f;
    float mRoll = 0.0f;
};
