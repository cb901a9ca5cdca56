// A texture of the graphics engine: a reference-counted surface with its mip levels, optionally
// several animation frames (cells of one atlas surface, or separate textures), and the stage modes
// the rasterizer applies when the texture is set on a texture stage. Textures read and write the
// engine's texture file (".kxt") and plain TGA files.
//
// The texture file, integers little-endian: kind byte (0), m (images stored per frame in the atlas
// layout: m of 2 or more stores m mip levels, largest first), u32 frame count, u32 width and u32
// height of one frame, then per frame (and per stored level) an image format byte and the image.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "GESurface.h"
#include "UReferenceCounter.h"

class FSFileSpec;
class GERasterizer;
class GEScreen;
class GETextureManager;

// The stage argument of the stage-mode setters (ignored: the modes are the texture's).
constexpr unsigned long kgeAllStages = static_cast<unsigned long>(-1);

// Frame layouts of GETexture::Load.
constexpr unsigned long kgeSeparateFrames = 0;
constexpr unsigned long kgeAtlasFrames = 1;

// The longest frame list a texture file may declare.
constexpr unsigned long kGETextureMaximumFrames = 4096;

class GETexture : public UReferenceCounter
{
public:
    // An empty one-frame texture without a surface.
    explicit GETexture(GETextureManager* manager);
    // Wraps a surface (one reference taken).
    GETexture(GESurface* surface, GETextureManager* manager);
    ~GETexture() override;
    GETexture(const GETexture&) = delete;
    GETexture& operator=(const GETexture&) = delete;

    // Drops one user reference. A managed texture goes back to its manager when only the cache's
    // reference would remain (the manager deletes it); the whole step runs under the manager's
    // lock, so that a load of the same name on another thread sees either the texture with its
    // users or no texture. An unmanaged texture is released plainly.
    void Dereference();

    ESResult SetFrame(unsigned long frame);
    void SetStageColorMode(unsigned long mode, unsigned long stage);
    void SetStageAlphaMode(unsigned long mode, unsigned long stage);
    void SetStageMinFilterMode(unsigned long mode, unsigned long stage);
    void SetStageMagFilterMode(unsigned long mode, unsigned long stage);
    void SetStageMipFilterMode(unsigned long mode, unsigned long stage);
    void SetStageTextureAddressingMode(unsigned long mode, unsigned long stage);
    void SetStageMipMapBias(float bias, unsigned long stage);
    void SetStageTexture(GETexture* texture, unsigned long stage);

    // keseAlready when it is the surface already held, else keseOK.
    ESResult SetSurface(GESurface* surface);
    // A new empty surface of the same description on the screen.
    ESResult Recreate(GEScreen* screen);
    // Reads a texture file (or a TGA file, by a name ending ".tga") in the layout; see the file's
    // description above. keseBadData for a damaged file, 8 when a surface cannot be made.
    ESResult Load(FSFileSpec& file, GESurfaceDescription& description, GEScreen* screen,
                  bool fullMipChain, long mipSkip, unsigned long layout);
    // Writes the texture file with every image in the format.
    ESResult Save(FSFileSpec& file, unsigned char format, long unused);
    unsigned long GetAllocatedSize();
    ESResult Lock(unsigned char*& bits, unsigned long& bytesPerRow);
    ESResult Unlock();
    ESResult Demote() { return keseOK; }

    // The size of the surface (after dropped mip levels), 0 without one.
    unsigned long GetWidth() const;
    unsigned long GetHeight() const;

    uint8_t mManaged = 0;
    GETexture* mStageTexture;
    unsigned long mColorMode = 1;
    unsigned long mAlphaMode = 1;
    unsigned long mAddressingMode = 0;
    unsigned long mMinFilterMode = 0;
    unsigned long mMagFilterMode = 0;
    unsigned long mMipFilterMode = 1;
    float mMipMapBias = 0.0f;
    float mFrameOffset[2] = {0.0f, 0.0f};
    GEScreen* mScreen = nullptr;
    GESurface* mSurface = nullptr;
    GETexture* mCurrentFrame;
    GETexture** mFrames = nullptr;
    GETextureManager* mManager;
    unsigned long mHandle = 0;
    float mFrameSize = 1.0f;
    unsigned long mSingleSurface = 1;
    unsigned long mFrame = 0;
    unsigned long mFrameCount = 1;
    unsigned long mFramesPerRow = 1;
    long mMipLevels = 0;
    unsigned long mMipSkip = 0;
    uint8_t mKind = 0;
    uint8_t mPromoted = 0;
    uint8_t mChanged = 1;
    uint8_t mFullMipChain = 0;

    // The rasterizer that makes and drops the texture handles: the active one when the texture
    // was made.
    static GERasterizer* sRasterizer;

private:
    // Drops one user reference of a texture that is not in a cache.
    void ReleaseUnmanaged();
    void DropFrames();
    template <typename Value>
    void SetMode(Value GETexture::*field, Value value);
    ESResult LoadSeparateFrames(FSFileSpec& file, const uint8_t* header, bool targa,
                                GESurfaceDescription& description, GEScreen* screen,
                                bool fullMipChain, long mipSkip);
    ESResult LoadAtlas(FSFileSpec& file, const uint8_t* header, bool targa,
                       GESurfaceDescription& description, GEScreen* screen);
};
