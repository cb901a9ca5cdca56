// The texture manager: loads textures by name from its search path, keeps each in a cache keyed by
// its file name, hands the same texture to every caller of the same name and unloads it when its
// last user lets it go. It also wraps surfaces made by program code into managed textures, reloads
// one or all textures (after the display device was replaced) and lists what is loaded.
//
// Keys: a name containing ".kxt" is the texture file itself; any other name (with or without a
// final ".tga") is looked up as name.tga before name.kxt, and found on the path in the order: a
// converted replacement image (cached as name.kxt), name.tga, name.kxt.
//
// The cache holds the first reference of every texture in it; LoadTexture and MakeTexture add the
// caller's reference inside the manager's lock, and the caller gives it back with
// GETexture::Dereference, the last of which unloads the texture.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ESResult.h"
#include "GETexture.h"
#include "UString.h"

class FSFileSpec;
class FSPath;
class GEScreen;
class TSCriticalSection;

// What a caller asks of a texture.
struct GETextureDescription
{
    // Copied to the surface: nonzero for images that rarely change.
    unsigned long mVolatility = 0;
    unsigned long mFrameLayout = kgeSeparateFrames;
    // 16 selects a 16-bit pixel format, anything else 32 bits.
    unsigned long mBitDepth = 0;
    // Top mip levels dropped (texture detail reduction).
    int64_t mMipSkip = 0;
    uint8_t m3DRenderable = 0;
    uint8_t mTransparencyEnabled = 0;
    uint8_t mAlpha = 0;
    uint8_t mFullMipChain = 0;
};

// Finds the file of a texture name on the path: keseOK and a new file object (the caller deletes
// it), with converted set when a PNG replacement (frames "@N.png" after it) was converted into a
// texture file in memory; keseBadData, reported, for a replacement that cannot be converted
// (GEOpenFormatsFile.cpp).
ESResult GEFindTextureFile(FSPath* path, const UString& name, FSFileSpec*& file, bool& converted);

class GETextureManager
{
public:
    // Takes a reference to the path (which may be null).
    explicit GETextureManager(FSPath* path);
    // The database's tests replace the loads; everything else is the manager's own.
    virtual ~GETextureManager();
    GETextureManager(const GETextureManager&) = delete;
    GETextureManager& operator=(const GETextureManager&) = delete;

    // The cached or newly loaded texture with one reference for the caller, or null.
    virtual GETexture* LoadTexture(const UString& name, const GETextureDescription& description);
    // Reloads a cached texture in place: keseNotFound when the name is not cached.
    virtual ESResult ReloadTexture(const UString& name, const GETextureDescription& description);
    // A new managed texture around the surface, with one reference for the caller; null for a
    // null surface.
    GETexture* MakeTexture(GESurface* surface);
    // keseOK removed and deleted, keseBusy still in use, keseNotFound not in the cache.
    ESResult RemoveTexture(GETexture* texture);
    // keseOK, or keseBusy when some texture was still in use (it stays).
    ESResult RemoveAllTextures();
    // Reloads every cached texture from its file (surfaces made by program code are made anew).
    ESResult RefreshAllTextures();
    ESResult PromoteTexture(GETexture* texture);
    // The mip filter of every cached texture that filters mip levels at all.
    void UpdateMIPFilterMode(unsigned long mode);
    void SetTexturePath(FSPath* path);
    FSPath* GetTexturePath() const { return mTexturePath; }
    // Writes the list of loaded textures to the file's open stream.
    ESResult DumpAllLoadedMedia(FSFileSpec& file);

    void SetScreen(GEScreen* screen) { mScreen = screen; }
    GEScreen* GetScreen() const { return mScreen; }
    unsigned long GetAllocatedBytes() const { return mAllocatedBytes; }
    // The cached texture of a key, null when there is none.
    GETexture* FindCached(const UString& key);

private:
    friend class GETexture;

    GESurfaceDescription SurfaceDescription(const GETextureDescription& description) const;
    // Deletes a texture with no user left and forgets it.
    void Forget(std::map<std::string, GETexture*>::iterator entry);

    std::map<std::string, GETexture*> mCache;
    TSCriticalSection* mCriticalSection = nullptr;
    FSPath* mTexturePath = nullptr;
    GEScreen* mScreen = nullptr;
    unsigned long mAllocatedBytes = 0;

    static unsigned long sTextureNumber;
};

// The running texture manager; null while the graphics engine is not started (nothing loads then).
inline GETextureManager* gTextureManager = nullptr;

inline unsigned long gTexturePixelDepth = 16;
inline unsigned long gTextureMipLevelsToDrop = 0;
inline unsigned long gTerrainMIPLevelsToDrop = 0;
inline bool gTrilinearFilter = false;
