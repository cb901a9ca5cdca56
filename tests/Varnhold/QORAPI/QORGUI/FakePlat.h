// The toolkit's platform table for tests: cursor recorders that keep the pixels and sizes they
// were given, a Latin-1 code page, and a box font "Box" of fixed advance (every character a solid
// box of half the em height wide and the full line high) beside the program's real faces. Made
// on the stack, it installs itself and puts back the table it replaced when it goes.
#pragma once

#include "PlatGUIPlatform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QORAPI {

struct FakeCursor
{
    std::vector<uint32_t> mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mHotX = 0;
    int32_t mHotY = 0;
    float mScale = 0;
    bool mDestroyed = false;
};

class FakePlat
{
public:
    FakePlat();
    ~FakePlat();
    FakePlat(const FakePlat&) = delete;
    FakePlat& operator=(const FakePlat&) = delete;

    static FakePlat& Current();

    // Cursors made, in order (they stay recorded after their destruction).
    std::vector<std::unique_ptr<FakeCursor>> mCursors;
    // The last PlatCursorSet (null: the default cursor) and PlatCursorSetSystem, and their counts.
    FakeCursor* mShownCursor = nullptr;
    int mCursorSets = 0;
    int mSystemShape = -1;
    int mSystemSets = 0;
    // Refuses to make cursors while set.
    bool mCursorsFail = false;

    // The box font's fixed advance for an em height p.
    static int BoxAdvance(int emHeight) { return emHeight / 2; }
    // The heights the box font was asked for, in order (negative: em heights).
    std::vector<int> mBoxHeights;

    FakeCursor* CursorOf(::PlatCursor* handle) const;

private:
    const PlatGUIFunctions* mPrevious;
};

} // namespace QORAPI
