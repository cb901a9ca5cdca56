// The texture manager: loads textures by name (or finds them already loaded) and reloads them after
// a display change. Also the settings read whenever textures are loaded.
#pragma once

#include "ESResult.h"
#include "GETexture.h"
#include "UString.h"

class FSPath;

class GETextureManager
{
public:
    virtual ~GETextureManager() = default;
    // The texture with one reference for the caller, or null when it cannot be loaded.
    virtual GETexture* LoadTexture(const UString& name,
                                   const GETextureDescription& description) = 0;
    // keseOK on success.
    virtual ESResult ReloadTexture(const UString& name,
                                   const GETextureDescription& description) = 0;
    // A texture that shows a surface the caller draws into, with one reference for the caller;
    // the texture holds a reference to the surface. Null for a null surface.
    virtual GETexture* MakeTexture(GESurface* surface) { return MakeSurfaceTexture(surface); }

    // Forgets every loaded texture; loads them again from their files after a display change
    // (keseOK); the folder list textures are looked up in.
    virtual void RemoveAllTextures() {}
    virtual ESResult RefreshAllTextures() { return keseOK; }
    virtual void SetTexturePath(FSPath* path) { (void)path; }

    // The texture record of a surface, as MakeTexture makes it when no display refines it.
    static GETexture* MakeSurfaceTexture(GESurface* surface)
    {
        if (surface == nullptr)
            return nullptr;
        GETexture* const texture =
            new GETexture(UString(), surface->GetWidth(), surface->GetHeight(), 0);
        surface->Reference();
        texture->mSurface = surface;
        return texture;
    }
};

// The running texture manager; null while the graphics engine is not started (nothing loads then).
inline GETextureManager* gTextureManager = nullptr;

inline unsigned long gTexturePixelDepth = 16;
inline unsigned long gTextureMipLevelsToDrop = 0;
inline unsigned long gTerrainMIPLevelsToDrop = 0;
inline bool gTrilinearFilter = false;
