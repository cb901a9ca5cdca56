// The fixed test font with 'O' one pixel wider (so "OK" measures 15 x 13) that also notes each
// drawn run into a paint recorder as "<colour letter> text <run> x,y", so caption colours and
// positions read in order with the other paint calls.
#pragma once

#include "FixedFont.h"
#include "PaintRecorder.h"

#include <string>

namespace QORAPI {

class NotingFont : public FixedFont
{
public:
    int GetCharacterWidth(const int c) override
    {
        return c == 'O' ? 8 : FixedFont::GetCharacterWidth(c);
    }
    void DrawString(DisplayContext* context, const GUIString& text, const unsigned short start,
                    const unsigned short count, const int x, const int y) override
    {
        FixedFont::DrawString(context, text, start, count, x, y);
        if (mRecorder != nullptr)
            mRecorder->mCalls.push_back(std::string(1, SchemeLetter(mRecorder->GetColor())) +
                                        " text " + mRuns.back().mText + " " + std::to_string(x) +
                                        "," + std::to_string(y));
    }

    PaintRecorder* mRecorder = nullptr;
};

} // namespace QORAPI
