// The game's mouse: the engine's pointer with the game's pointer kinds 10 to 23, the bounds the
// position is kept in, and the sensitivity taken from the preferences.
#pragma once

#include "RTSMouse.h"
#include "TSCriticalSection.h"

constexpr unsigned long kVHMouseFirstGameKind = 10;
constexpr unsigned long kVHMouseGameKinds = 14;
constexpr unsigned long kVHMouseKinds = kVHMouseFirstGameKind + kVHMouseGameKinds;

class VHMouse : public RTSMouse
{
public:
    ~VHMouse() override;

    // Loads kinds 10 to 23 (the first failure is the result), then the engine's kinds.
    ESResult Load(GEScreen* screen) override;
    void Release() override;
    // Null for kinds above 23.
    GESurface* GetPointerSurface(unsigned long kind) override;

    // The file of a pointer kind (0 to 23), null for another kind.
    static const char* GetPointerFile(unsigned long kind);

    // The clip rectangle (right and bottom exclusive) and the position, in window pixels.
    void SetBounds(long left, long top, long right, long bottom);
    void SetPosition(long x, long y);

    bool IsLoaded() const { return mLoaded; }
    // The interface thread moves the pointer and the graphics and pointer threads read it, all
    // under the mouse's input lock.
    long GetX() const
    {
        const TSCriticalSectionLock lock(GetInputLock());
        return static_cast<long>(mPosition.x);
    }
    long GetY() const
    {
        const TSCriticalSectionLock lock(GetInputLock());
        return static_cast<long>(mPosition.y);
    }
    long GetRight() const { return static_cast<long>(mClipRect.right); }
    long GetBottom() const { return static_cast<long>(mClipRect.bottom); }

    float mSensitivity = 1.0f;

private:
    GESurface* mGamePointerSurfaces[kVHMouseGameKinds] = {};
    bool mLoaded = false;
};

inline VHMouse* gMouse = nullptr;
