// The texture manager: loads textures by name (or finds them already loaded) and reloads them after
// a display change. Also the settings read whenever textures are loaded.
#pragma once

#include "ESResult.h"
#include "GETexture.h"
#include "UString.h"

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
};

// The running texture manager; null while the graphics engine is not started (nothing loads then).
inline GETextureManager* gTextureManager = nullptr;

inline unsigned long gTexturePixelDepth = 16;
inline unsigned long gTextureMipLevelsToDrop = 0;
inline unsigned long gTerrainMIPLevelsToDrop = 0;
inline bool gTrilinearFilter = false;
