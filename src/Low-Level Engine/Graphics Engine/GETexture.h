// A texture of the graphics engine: a reference-counted surface with its stage settings. The
// users raise the count directly; Dereference drops one and the last frees the texture.
#pragma once

#include <cstdint>

#include "GESurface.h"
#include "UReferenceCounter.h"
#include "UString.h"

struct GETextureDescription
{
    unsigned long mKind = 0;
    unsigned long mSecond = 0;
    unsigned long mPixelDepth = 0;
    unsigned long mMipLevelsToDrop = 0;
    uint16_t mSixteen = 0;
    bool mHasAlpha = false;
    bool mCreateMipMaps = false;
};

class GETexture : public UReferenceCounter
{
public:
    GETexture(const UString& name, unsigned long width, unsigned long height,
              unsigned long levelsDropped)
        : mName(name), mWidth(width), mHeight(height), mMipLevelsDropped(levelsDropped)
    {}
    ~GETexture() override
    {
        if (mSurface != nullptr)
            mSurface->Dereference();
    }
    GETexture(const GETexture&) = delete;
    GETexture& operator=(const GETexture&) = delete;

    const UString& GetName() const { return mName; }
    // The surface's size as loaded (after dropped mip levels).
    unsigned long GetWidth() const { return mWidth; }
    unsigned long GetHeight() const { return mHeight; }
    unsigned long GetMipLevelsDropped() const { return mMipLevelsDropped; }

    void SetFrame(unsigned long frame) { mFrame = frame; }

    // Stage settings; a stage of -1 (all ones) means every stage.
    void SetStageAlphaMode(unsigned long mode, unsigned long) { mAlphaMode = mode; }
    void SetStageColorMode(unsigned long mode, unsigned long) { mColorMode = mode; }
    void SetStageMinFilterMode(unsigned long mode, unsigned long) { mMinFilter = mode; }
    void SetStageMagFilterMode(unsigned long mode, unsigned long) { mMagFilter = mode; }
    void SetStageMipFilterMode(unsigned long mode, unsigned long) { mMipFilter = mode; }
    void SetStageTextureAddressingMode(unsigned long mode, unsigned long)
    {
        mAddressingMode = mode;
    }
    void SetStageMipMapBias(float bias, unsigned long) { mMipMapBias = bias; }

    UString mName;
    unsigned long mWidth;
    unsigned long mHeight;
    unsigned long mMipLevelsDropped;
    unsigned long mFrame = 0;
    unsigned long mAlphaMode = 0;
    unsigned long mColorMode = 0;
    unsigned long mMinFilter = 0;
    unsigned long mMagFilter = 0;
    unsigned long mMipFilter = 0;
    unsigned long mAddressingMode = 0;
    float mMipMapBias = 0.0f;
    // The surface a texture made from a surface shows (one reference held), or null.
    GESurface* mSurface = nullptr;
};

constexpr unsigned long kgeAllStages = static_cast<unsigned long>(-1);
