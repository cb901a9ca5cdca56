/*
 * Loads textures from files on the search path and shares them through a map from file name to
 * texture. A request is turned into one or two keys, looked up in the map, and only on a miss
 * searched on the path, loaded and entered. The map, the byte count and the path are used under
 * one critical section, held through the whole load, so two threads asking for one name get one
 * texture. A reference count of 1 means that only the cache holds a texture, and removal depends
 * on that test.
 */
#include "GETextureManager.h"

#include <cstdio>
#include <vector>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEPixelFormat.h"
#include "GERasterizer.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"

// The number that goes into the next MakeTexture key; it only counts up, so that made textures get
// different keys.
unsigned long GETextureManager::sTextureNumber = 0;

namespace {

bool HasKxt(const UString& name)
{
    // Matches ".kxt" anywhere in the name, in lower case only.
    return std::string(name.GetText()).rfind(".kxt") != std::string::npos;
}

// The name a key is made from: a name that already ends in ".tga" (any letter case) without it,
// so that "rock" and "rock.tga" name the same texture.
std::string BaseName(const UString& name)
{
    std::string text = name.GetText();
    const size_t n = text.size();
    // Setting bit 0x20 turns an upper-case letter into its lower-case one, so "rock.TGA" (n = 8,
    // dot at 4) is cut to "rock". The length test comes first, since n - 4 would wrap around for
    // shorter names.
    if (n >= 4 && text[n - 4] == '.' && (text[n - 3] | 0x20) == 't' &&
        (text[n - 2] | 0x20) == 'g' && (text[n - 1] | 0x20) == 'a')
        text.resize(n - 4);
    return text;
}

std::string Suffixed(const UString& name, const char* suffix)
{
    return BaseName(name) + suffix;
}

// Opens the file, loads it into the texture and closes it: the load's result.
ESResult LoadFromFile(GETexture& texture, FSFileSpec& file, GESurfaceDescription& description,
                      GEScreen* const screen, const bool fullMipChain, const long mipSkip,
                      const unsigned long layout)
{
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    // The file is closed whether or not the load succeeded; the file object itself stays the
    // caller's to delete.
    result = texture.Load(file, description, screen, fullMipChain, mipSkip, layout);
    file.Close();
    return result;
}

} // namespace

GETextureManager::GETextureManager(FSPath* const path) : mTexturePath(path)
{
    if (mTexturePath != nullptr)
        mTexturePath->Reference();
    // The other methods dereference mCriticalSection without a null check, so a failed creation is
    // reported here.
    const ESResult theResult = TSScheduler::CreateCriticalSection(this->mCriticalSection);
    if (theResult != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mCriticalSection) == keseOK");
}

GETextureManager::~GETextureManager()
{
    // Drops what nobody uses; whatever is left in the map afterwards has at least one user besides
    // the cache.
    RemoveAllTextures();
    // Textures still in use outlive the manager as plain counted textures of their users.
    for (auto& entry : mCache) {
        // The manager's mark and pointer are cleared before the cache's reference goes, so that
        // the users' later releases do not reach for a destroyed manager.
        entry.second->mManaged = 0;
        entry.second->mManager = nullptr;
        entry.second->UReferenceCounter::Dereference();
    }
    mCache.clear();
    if (mTexturePath != nullptr)
        mTexturePath->Dereference();
    // Comes last, because RemoveAllTextures above still locks it.
    TSScheduler::DestroyCriticalSection(mCriticalSection);
}

// With a depth of 16 the alpha flag picks the pixel format, ARGB4444 or RGB565. With any other
// depth, 0 included, the surface is 32 bits deep and the alpha flag goes into mOpaque, inverted.
GESurfaceDescription
GETextureManager::SurfaceDescription(const GETextureDescription& description) const
{
    GESurfaceDescription surface;
    if (description.mBitDepth == 16) {
        surface.mPixelFormat =
            description.mAlpha != 0 ? kgePixelFormatARGB4444 : kgePixelFormatRGB565;
        surface.mBitDepth = 16;
    } else {
        surface.mPixelFormat = 0;
        surface.mBitDepth = 32;
        surface.mOpaque = description.mAlpha != 0 ? 0 : 1;
    }
    surface.mVolatility = description.mVolatility;
    surface.m3DRenderable = description.m3DRenderable;
    surface.mTransparencyEnabled = description.mTransparencyEnabled;
    return surface;
}

// Looks up the exact key, suffix included, and adds no reference: the pointer is good only while
// someone else keeps the texture.
GETexture* GETextureManager::FindCached(const UString& key)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    const auto found = mCache.find(key.GetText());
    return found != mCache.end() ? found->second : nullptr;
}

GETexture* GETextureManager::LoadTexture(const UString& name,
                                         const GETextureDescription& description)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    const bool kxt = HasKxt(name);
    // "rock" and "rock.tga" both give the keys "rock.tga" and "rock.kxt"; "rock.kxt" gives itself
    // and an empty second key, which the lookup skips.
    const std::string keys[2] = {kxt ? std::string(name.GetText()) : Suffixed(name, ".tga"),
                                 kxt ? std::string() : Suffixed(name, ".kxt")};
    for (const std::string& key : keys) {
        const auto found = key.empty() ? mCache.end() : mCache.find(key);
        if (found != mCache.end() && found->second != nullptr) {
            // The caller's reference is added while the lock is held, so the texture cannot be
            // removed between the lookup and the return.
            found->second->Reference();
            return found->second;
        }
    }

    // The search order: a converted replacement, the TGA file, the texture file.
    FSFileSpec* file = nullptr;
    bool converted = false;
    std::string key;
    if (!kxt &&
        GEFindTextureFile(mTexturePath, UString(keys[0].c_str()), file, converted) == keseOK &&
        file != nullptr)
        key = converted ? keys[1] : keys[0];
    if (key.empty()) {
        // The first search may have failed and still left a file object, so it is deleted before
        // the pointer is used again.
        delete file;
        file = nullptr;
        const std::string wanted = kxt ? keys[0] : keys[1];
        if (GEFindTextureFile(mTexturePath, UString(wanted.c_str()), file, converted) != keseOK ||
            file == nullptr) {
            delete file;
            return nullptr;
        }
        key = wanted;
    }

    GESurfaceDescription surface = SurfaceDescription(description);
    GETexture* texture = new GETexture(this);
    const ESResult result =
        LoadFromFile(*texture, *file, surface, mScreen, description.mFullMipChain != 0,
                     static_cast<long>(description.mMipSkip), description.mFrameLayout);
    delete file;
    if (result != keseOK) {
        // The texture is not in the cache and has no user yet, so the plain release of the base
        // class drops its first reference.
        texture->UReferenceCounter::Dereference();
        return nullptr;
    }
    // The reference from construction becomes the cache's; the one added below is the caller's, so
    // a new texture leaves with a count of 2.
    mCache[key] = texture;
    mAllocatedBytes += texture->GetAllocatedSize();
    texture->mManaged = 1;
    texture->Reference();
    return texture;
}

// The same texture object is filled again, so pointers held by its users stay valid.
ESResult GETextureManager::ReloadTexture(const UString& name,
                                         const GETextureDescription& description)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    auto found = mCache.find(Suffixed(name, ".tga"));
    if (found == mCache.end())
        found = mCache.find(Suffixed(name, ".kxt"));
    if (found == mCache.end())
        return keseNotFound;
    FSFileSpec* file = nullptr;
    bool converted = false;
    ESResult result =
        GEFindTextureFile(mTexturePath, UString(found->first.c_str()), file, converted);
    if (result != keseOK || file == nullptr) {
        delete file;
        return result != keseOK ? result : keseNotFound;
    }
    GETexture* const texture = found->second;
    GESurfaceDescription surface = SurfaceDescription(description);
    const unsigned long size = texture->GetAllocatedSize();
    // The old size is taken off before the load changes the surface. The subtraction stops at
    // zero, because the count is unsigned: 300 off a count of 200 gives 0 instead of wrapping
    // around.
    mAllocatedBytes -= size < mAllocatedBytes ? size : mAllocatedBytes;
    result = LoadFromFile(*texture, *file, surface, mScreen, description.mFullMipChain != 0,
                          static_cast<long>(description.mMipSkip), description.mFrameLayout);
    if (result == keseOK)
        mAllocatedBytes += texture->GetAllocatedSize();
    delete file;
    return result;
}

GETexture* GETextureManager::MakeTexture(GESurface* const surface)
{
    if (surface == nullptr)
        return nullptr;
    TSCriticalSectionLock lock(*mCriticalSection);
    GETexture* const texture = new GETexture(surface, this);
    // The text before the number takes 30 characters, a 64-bit number at most 20, then the bracket
    // and the terminator: 52 of the 64 bytes.
    char key[64];
    std::snprintf(key, sizeof key, "GETextureManager::MakeTexture(%ld)",
                  static_cast<long>(sTextureNumber++));
    texture->SetStageColorMode(2, kgeAllStages);
    texture->SetStageAlphaMode(2, kgeAllStages);
    texture->SetStageMinFilterMode(1, kgeAllStages);
    texture->SetStageMagFilterMode(1, kgeAllStages);
    texture->SetStageMipFilterMode(1, kgeAllStages);
    texture->SetStageMipMapBias(0.0f, kgeAllStages);
    texture->SetStageTextureAddressingMode(0, kgeAllStages);
    texture->mManaged = 1;
    // The surface's size is not added to mAllocatedBytes; Forget recognises the key's prefix and
    // takes nothing off in turn.
    mCache[key] = texture;
    texture->Reference();
    return texture;
}

// Needs the lock held and a texture that only the cache still references. The entry is invalid
// after the erase, so the texture pointer and the size are taken from it first.
void GETextureManager::Forget(const std::map<std::string, GETexture*>::iterator entry)
{
    GETexture* const texture = entry->second;
    // True when the key begins with the prefix that MakeTexture writes.
    const bool made = entry->first.rfind("GETextureManager::MakeTexture(", 0) == 0;
    const unsigned long size = made ? 0 : texture->GetAllocatedSize();
    mAllocatedBytes -= size < mAllocatedBytes ? size : mAllocatedBytes;
    mCache.erase(entry);
    texture->mManaged = 0;
    // The base class's release is called by name, to pass by GETexture::Dereference, which would
    // hand a managed texture back to the manager.
    texture->UReferenceCounter::Dereference();
}

ESResult GETextureManager::RemoveTexture(GETexture* const texture)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    // The map is ordered by name, so finding a texture by its pointer takes a walk through all
    // entries.
    for (auto entry = mCache.begin(); entry != mCache.end(); ++entry) {
        if (entry->second != texture)
            continue;
        if (texture->GetReferenceCount() != 1)
            return keseBusy;
        Forget(entry);
        return keseOK;
    }
    return keseNotFound;
}

ESResult GETextureManager::RemoveAllTextures()
{
    TSCriticalSectionLock lock(*mCriticalSection);
    ESResult result = keseOK;
    for (auto entry = mCache.begin(); entry != mCache.end();) {
        // Forget erases the entry, which invalidates its iterator but no other, so the next one is
        // taken beforehand.
        const auto next = std::next(entry);
        if (entry->second->GetReferenceCount() == 1)
            Forget(entry);
        else
            result = keseBusy;
        entry = next;
    }
    return result;
}

ESResult GETextureManager::RefreshAllTextures()
{
    TSCriticalSectionLock lock(*mCriticalSection);
    ESResult result = keseOK;
    for (auto& entry : mCache) {
        GETexture* const texture = entry.second;
        FSFileSpec* file = nullptr;
        bool converted = false;
        if (GEFindTextureFile(mTexturePath, UString(entry.first.c_str()), file, converted) !=
                keseOK ||
            file == nullptr) {
            delete file;
            // Keys without a file, such as those of MakeTexture, end here: the texture gets an
            // empty surface of the same description, and its contents have to be drawn again by
            // their owner.
            result = texture->Recreate(mScreen);
            continue;
        }
        // Without a surface there is no description to load with, so the texture is left as it is.
        if (texture->mSurface == nullptr) {
            delete file;
            continue;
        }
        const GESurfaceDescription& current = texture->mSurface->GetSurfaceDescription();
        // The wanted properties are copied out, since the load may replace the surface that
        // current refers to.
        GESurfaceDescription surface;
        surface.mPixelFormat = current.mPixelFormat;
        surface.mBitDepth = current.mBitDepth;
        surface.mVolatility = current.mVolatility;
        surface.m3DRenderable = current.m3DRenderable;
        surface.mTransparencyEnabled = current.mTransparencyEnabled;
        surface.mOpaque = current.mOpaque;
        // The old frames' modes go onto the new frames.
        std::vector<GETexture*> old;
        if (texture->mSingleSurface == 0 && texture->mFrames != nullptr)
            for (unsigned long i = 1; i < texture->mFrameCount; ++i) {
                // The extra reference keeps the old frame alive through the load, so that its
                // modes can still be read; it is given back after the copying.
                texture->mFrames[i]->Reference();
                old.push_back(texture->mFrames[i]);
            }
        // mSingleSurface serves as the layout argument: 1 equals kgeAtlasFrames and 0 equals
        // kgeSeparateFrames, so the texture keeps its layout.
        result = LoadFromFile(*texture, *file, surface, mScreen, texture->mFullMipChain != 0,
                              static_cast<long>(texture->mMipSkip), texture->mSingleSurface);
        for (GETexture* const frame : old) {
            texture->SetStageAlphaMode(frame->mAlphaMode, kgeAllStages);
            texture->SetStageColorMode(frame->mColorMode, kgeAllStages);
            texture->SetStageMagFilterMode(frame->mMagFilterMode, kgeAllStages);
            texture->SetStageMinFilterMode(frame->mMinFilterMode, kgeAllStages);
            texture->SetStageMipFilterMode(frame->mMipFilterMode, kgeAllStages);
            texture->SetStageMipMapBias(frame->mMipMapBias, kgeAllStages);
            texture->SetStageTextureAddressingMode(frame->mAddressingMode, kgeAllStages);
            frame->UReferenceCounter::Dereference();
        }
        delete file;
    }
    return result;
}

// Sets only a flag; null is accepted and gives keseOK as well.
ESResult GETextureManager::PromoteTexture(GETexture* const texture)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    if (texture != nullptr)
        texture->mPromoted = 1;
    return keseOK;
}

void GETextureManager::UpdateMIPFilterMode(const unsigned long mode)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    for (auto& entry : mCache)
        if (entry.second->mMipFilterMode != 0)
            entry.second->SetStageMipFilterMode(mode, kgeAllStages);
}

void GETextureManager::SetTexturePath(FSPath* const path)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    // The new path is referenced before the old one is released, so that setting the current path
    // again cannot delete it. Cached textures stay; the next search uses the new path.
    if (path != nullptr)
        path->Reference();
    if (mTexturePath != nullptr)
        mTexturePath->Dereference();
    mTexturePath = path;
}

ESResult GETextureManager::DumpAllLoadedMedia(FSFileSpec& file)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    if (file.mStream == nullptr)
        return keseNotOpen;
    std::fputs("\n\n*********Texture Manager - Current Loaded Files In Memory*********\n\n",
               file.mStream);
    for (const auto& entry : mCache)
        std::fprintf(file.mStream,
                     "The %s texture file is loaded in memory with a reference count of %ld.\n",
                     entry.first.c_str(), static_cast<long>(entry.second->GetReferenceCount()));
    return keseOK;
}
