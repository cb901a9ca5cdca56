// The fixed box metrics the text tests measure with: every character 7 wide, a space 4, lines 13
// high with the baseline 10 below the top. Each drawn run is recorded with its text and its
// position on the target.
#pragma once

#include "Font.h"
#include "GUIString.h"

#include <string>
#include <vector>

namespace QORAPI {

class FixedFont : public Font
{
public:
    struct Run
    {
        std::string mText;
        int mX;
        int mY;
    };

    FixedFont() : Font(nullptr, FontDescriptor()) {}
    int GetCharacterWidth(const int c) override { return c == ' ' ? 4 : 7; }
    int GetStringWidth(const GUIString& text, const unsigned short start,
                       const unsigned short count) override
    {
        int w = 0;
        for (int i = start; i < start + count && i < text.length(); ++i)
            w += GetCharacterWidth(static_cast<int>(text.at(i)));
        return w;
    }
    int GetHeight() override { return 13; }
    int GetAscent() override { return 10; }
    int GetDescent() override { return 3; }
    void DrawString(DisplayContext*, const GUIString& text, const unsigned short start,
                    const unsigned short count, const int x, const int y) override
    {
        std::string run;
        for (int i = start; i < start + count && i < text.length(); ++i)
            run.push_back(static_cast<char>(text.at(i)));
        mRuns.push_back({run, x, y});
    }

    std::vector<Run> mRuns;
};

} // namespace QORAPI
