/*
 * Adds the game's pointer images to the engine's mouse by splitting the pointer kinds into two
 * ranges: the game's kinds index a table of files and a matching array of surfaces, the others go
 * to RTSMouse. Load fills the array and Release empties it together with the engine's part.
 */
#include "VHMouse.h"

#include "GESurface.h"

namespace {

// The order is fixed by the kind numbers: entry i belongs to kind 10 + i, so kind 23 reads entry
// 13, the last.
constexpr const char* kGamePointerFiles[kVHMouseGameKinds] = {
    "Textures\\Convert Pointer.tga",
    "Textures\\Board Transport Pointer.tga",
    "Textures\\Leave Transport Pointer.tga",
    "Textures\\Calamity Pointer.tga",
    "Textures\\Invalid Calamity Pointer.tga",
    "Textures\\Rally Point Pointer.tga",
    "Textures\\Protected Conversion Pointer.tga",
    "Textures\\Protected Calamity Pointer.tga",
    "Textures\\Heal.tga",
    "Textures\\Invalid Heal.tga",
    "Textures\\Patrol Pointer.tga",
    "Textures\\Garrison Pointer.tga",
    "Textures\\Flare Pointer.tga",
    "Textures\\Attack Ground Pointer.tga",
};

} // namespace

VHMouse::~VHMouse()
{
    VHMouse::Release();
}

const char* VHMouse::GetPointerFile(const unsigned long kind)
{
    if (kind < kRTSMousePointerKinds)
        return sPointerFiles[kind];
    // The subtraction relies on kRTSMousePointerKinds being at least kVHMouseFirstGameKind; a
    // smaller kind would wrap round to a huge unsigned index.
    return kind < kVHMouseKinds ? kGamePointerFiles[kind - kVHMouseFirstGameKind] : nullptr;
}

ESResult VHMouse::Load(GEScreen* const screen)
{
    mLoaded = false;
    for (unsigned long i = 0; i < kVHMouseGameKinds; ++i) {
        const ESResult result =
            LoadPointer(kGamePointerFiles[i], screen, &mGamePointerSurfaces[i]);
        // Surfaces loaded before a failure stay in the array until Release, and mLoaded stays
        // false.
        if (result != keseOK)
            return result;
    }
    const ESResult result = RTSMouse::Load(screen);
    mLoaded = result == keseOK;
    return result;
}

void VHMouse::Release()
{
    for (GESurface*& surface : mGamePointerSurfaces)
        ReleaseSurface(surface);
    RTSMouse::Release();
    mLoaded = false;
}

GESurface* VHMouse::GetPointerSurface(const unsigned long kind)
{
    if (kind >= kVHMouseFirstGameKind && kind < kVHMouseKinds)
        return mGamePointerSurfaces[kind - kVHMouseFirstGameKind];
    return RTSMouse::GetPointerSurface(kind);
}

void VHMouse::SetBounds(const long left, const long top, const long right, const long bottom)
{
    mClipRect = GERectangle::FromEdges(static_cast<float>(left), static_cast<float>(top),
                                       static_cast<float>(right), static_cast<float>(bottom));
}

// Stores the point as given, without holding it inside mClipRect.
void VHMouse::SetPosition(const long x, const long y)
{
    mPosition = GE2DPoint(static_cast<float>(x), static_cast<float>(y));
}
