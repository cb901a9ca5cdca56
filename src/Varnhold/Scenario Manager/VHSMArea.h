// A scenario area: a numbered rectangle of the map that triggers name. Its edges are kept as map
// coordinates; the stored tile coordinates hold -10000 while no rectangle has been set.
#pragma once

constexpr long kVHSMAreaUnset = -10000;

class VHSMArea
{
public:
    virtual ~VHSMArea() = default;

    bool IsUnset() const { return mTileLeft == kVHSMAreaUnset || mTileBottom == kVHSMAreaUnset; }

    long mNumber = 0;
    float mLeft = 0.0f;
    float mRight = 0.0f;
    float mBottom = 0.0f;
    float mTop = 0.0f;
    long mTileLeft = kVHSMAreaUnset;
    long mTileBottom = kVHSMAreaUnset;
};
