// The game's mouse: its position in window pixels, kept inside its bounds, its pointer images for
// a screen and its sensitivity. Until the pointer is drawn, Load only marks it loaded.
#pragma once

#include "ESResult.h"

class VHMouse
{
public:
    // Makes the pointer images for the screen: keseOK.
    ESResult Load(unsigned long screen)
    {
        mScreen = screen;
        mLoaded = true;
        return keseOK;
    }
    void Release() { mLoaded = false; }
    void SetBounds(long left, long top, long right, long bottom)
    {
        mLeft = left;
        mTop = top;
        mRight = right;
        mBottom = bottom;
    }
    void SetPosition(long x, long y)
    {
        mX = x;
        mY = y;
    }
    // Moves the position into the bounds (right and bottom exclusive).
    void ClampPosition()
    {
        mX = mX < mLeft ? mLeft : (mX >= mRight ? mRight - 1 : mX);
        mY = mY < mTop ? mTop : (mY >= mBottom ? mBottom - 1 : mY);
    }

    bool IsLoaded() const { return mLoaded; }
    unsigned long GetScreen() const { return mScreen; }
    long GetX() const { return mX; }
    long GetY() const { return mY; }
    long GetRight() const { return mRight; }
    long GetBottom() const { return mBottom; }

    float mSensitivity = 1.0f;

private:
    bool mLoaded = false;
    unsigned long mScreen = 0;
    long mLeft = 0;
    long mTop = 0;
    long mRight = 0;
    long mBottom = 0;
    long mX = 0;
    long mY = 0;
};

inline VHMouse* gMouse = nullptr;
