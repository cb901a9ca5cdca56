// A font of fixed metrics for exact text layout: every character (a two-byte one too) is
// mWidth pixels wide and a line mHeight high.
#pragma once

#include "PlatText.h"
#include "UIFontTable.h"

class UITestFont : public UIFont
{
public:
    UITestFont(long width, long height)
        : UIFont(UWideString("Fixed"), 0, 0, static_cast<unsigned long>(height), nullptr),
          mWidth(width), mHeight(height)
    {}

    long MeasureText(const char* text, long bytes) const override
    {
        return mWidth * static_cast<long>(PlatMbsNCCnt(text, static_cast<size_t>(bytes)));
    }
    long GetLineHeight() const override { return mHeight; }

private:
    long mWidth;
    long mHeight;
};
