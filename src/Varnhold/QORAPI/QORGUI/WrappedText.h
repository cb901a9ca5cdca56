// A text block in one font for the plain controls: measured, broken into lines at spaces and line
// breaks for a maximum width (a word wider than the width is cut where it overflows), optionally
// centred line by line, and painted in the colour the caller has set. The line ends are computed
// once per change of the text, font, wrap flag or width and kept for painting.
#pragma once

#include "Font.h"
#include "GUIString.h"
#include "RefCount.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class Graphics;

class WrappedText : public RefCount
{
public:
    struct BreakInfo
    {
        // Where the line's text ends; the character there (a space or line break) is not drawn.
        uint16_t mEnd;
        // Where the next line starts.
        uint16_t mNext;
        // The line's width in pixels.
        uint16_t mWidth;
    };

    WrappedText();
    explicit WrappedText(const GUIString& text);
    ~WrappedText() override;

    void Init();
    void SetText(const GUIString& text);
    void SetFont(Font* font);
    void SetWrap(bool wrap);
    void SetCentered(const bool centered) { mCentered = centered; }
    void SetMaxWidth(int width);
    void CalcWrap();
    // Paints the lines from (x, y) downwards in the graphics' current colour.
    void Paint(Graphics& g, int x, int y);

    GUIString mText;
    SmartPtr<Font> mFont;
    std::vector<BreakInfo> mBreaks;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mMaxWidth = 0;
    bool mWrap = true;
    bool mCentered = false;
};

} // namespace QORAPI
