// The toolkit's cursor on this platform: a system shape, or 32-bit pixels with a hot spot whose
// native cursor is made when it is first shown, at the pointer scale, and made again when that
// scale has changed. The cursor shown last is remembered so that Reapply shows it again.
#pragma once

#include "Cursor.h"

#include <cstdint>
#include <vector>

struct PlatCursor;

namespace QORAPI {

// The platform's system shapes: 0 arrow, 1 pointing hand, 2 text beam, 3 left-right, 4 up-down,
// 5 move.
using PlatSystemCursor = int32_t;

class PlatCursor : public Cursor
{
public:
    explicit PlatCursor(PlatSystemCursor shape);
    PlatCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY);
    ~PlatCursor() override;

    Cursor* GetNative() override { return this; }

    void Apply();
    // New pixels; shown at the next Apply (the default cursor until then if this one is shown).
    void SetPixels(const uint32_t* pixels, int width, int height, int hotX, int hotY);
    // Shows the cursor shown last again, at the current pointer scale.
    static void Reapply();
    static PlatCursor* GetApplied();

    bool IsSystem() const { return mSystem; }
    bool HasFailed() const { return mFailed; }
    ::PlatCursor* GetHandle() const { return mNative; }
    float GetMadeAtScale() const { return mMadeAtScale; }

private:
    void CopyPixels(const uint32_t* pixels, int width, int height, int hotX, int hotY);

    float mMadeAtScale = 1.0f;
    bool mSystem;
    PlatSystemCursor mShape = 0;
    std::vector<uint32_t> mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mHotX = 0;
    int32_t mHotY = 0;
    ::PlatCursor* mNative = nullptr;
    bool mFailed = false;
};

} // namespace QORAPI
