/*
 * Loads, saves and switches textures of one or more frames. Load checks a header and then hands
 * the stream to LoadSeparateFrames, which gives each frame a texture and surface of its own, or to
 * LoadAtlas, which copies the frames into the cells of one surface. SetFrame later selects either
 * a frame texture or an offset into the atlas. SetSurface exchanges the counted surface together
 * with its rasterizer handle. A texture held by a manager is counted down under the manager's lock
 * and removed once only the cache's reference remains.
 */
#include "GETexture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "GEImageFile.h"
#include "GERasterizer.h"
#include "GETextureManager.h"
#include "TSCriticalSection.h"

GERasterizer* GETexture::sRasterizer = nullptr;

namespace {

// One byte for the kind, one for the stored images per frame, then frame count, width and height
// of four bytes each: 2 + 12 = 14. Load and Save must agree on these offsets.
constexpr size_t kHeaderSize = 14;
// Load's answer when a surface cannot be made.
constexpr ESResult kSurfaceNotMade = 8;
// The least bytes one stored image takes: its format byte and a TGA header.
constexpr unsigned long kLeastImageBytes = 19;
// These two limits also keep the products formed from header values small, such as the image count
// in Load and the atlas size.
constexpr unsigned long kMostStoredLevels = 16;
constexpr unsigned long kMostFrameSide = 65535;

// Setting bit 0x20 turns an upper-case letter into its lower-case one, so ".TGA" and ".tga" both
// match. Names under four characters are refused first, as the tail would start before the text.
bool NamesTarga(const UString& name)
{
    const char* const text = name.GetText();
    const size_t length = std::strlen(text);
    if (length < 4)
        return false;
    const char* const tail = text + length - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'g' &&
           (tail[3] | 0x20) == 'a';
}

// floor(log2(width)): how often the width halves before it reaches 1.
unsigned long HalvingCount(unsigned long width)
{
    unsigned long count = 0;
    while (width > 1) {
        width /= 2;
        ++count;
    }
    return count;
}

GERectangle Whole(GESurface& surface)
{
    return GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(surface.GetWidth()),
                                  static_cast<float>(surface.GetHeight()));
}

// Success without a surface is turned into an error, so a caller that sees keseOK can use the
// pointer unchecked. The description is taken by value, which leaves the caller's own untouched by
// the creation.
ESResult MakeSurface(GEScreen* const screen, GESurfaceDescription description, GESurface*& surface)
{
    surface = nullptr;
    if (screen == nullptr)
        return kSurfaceNotMade;
    const ESResult result = screen->CreateSurface(description, &surface);
    if (result == keseOK && surface == nullptr)
        return kSurfaceNotMade;
    return result;
}

// A TGA file has no format byte in front of its image, so nothing is read for it and the stream
// stays at the image's start.
ESResult ReadFormat(FSFileSpec& file, const bool targa, unsigned char& format)
{
    format = kgeImageTarga;
    return targa ? keseOK : GEReadExactly(file, &format, 1);
}

} // namespace

GETexture::GETexture(GETextureManager* const manager)
    : mStageTexture(this), mCurrentFrame(this), mManager(manager)
{
    // Each construction refreshes the one pointer that all textures share for their handle calls.
    sRasterizer = GERasterizer::sActiveRasterizer;
}

// The texture takes its own reference; the caller keeps the one it had. The delegated constructor
// makes no handle, which is why it is created here.
GETexture::GETexture(GESurface* const surface, GETextureManager* const manager) : GETexture(manager)
{
    mSurface = surface;
    if (surface != nullptr) {
        surface->Reference();
        mScreen = surface->GetParentScreen();
    }
    if (sRasterizer != nullptr)
        sRasterizer->CreateTextureHandle(this);
}

// The handle goes before the surface is released, so the rasterizer never holds a handle to a
// surface this texture has already given up.
GETexture::~GETexture()
{
    DropFrames();
    if (sRasterizer != nullptr)
        sRasterizer->DestroyTextureHandle(this);
    if (mSurface != nullptr)
        mSurface->Dereference();
}

void GETexture::DropFrames()
{
    if (mFrames != nullptr) {
        // Entry 0 is this texture itself, so releasing starts at 1. The qualified call skips the
        // override in this class, so frames are released directly and not through the manager.
        for (unsigned long i = 1; i < mFrameCount; ++i)
            if (mFrames[i] != nullptr)
                mFrames[i]->UReferenceCounter::Dereference();
        delete[] mFrames;
        mFrames = nullptr;
    }
    mCurrentFrame = this;
}

// For a managed texture the cache holds one reference of its own. Going from 3 to 2 leaves one
// user and returns; going from 2 to 1 means the last user has left, and the texture is removed
// while the lock is still held.
void GETexture::Dereference()
{
    if (mManaged == 0 || mManager == nullptr) {
        ReleaseUnmanaged();
        return;
    }
    TSCriticalSectionLock lock(*mManager->mCriticalSection);
    int64_t count = mReferenceCount.load();
    for (;;) {
        if (count >= 3) {
            // A failed exchange reloads count with the current value, and the loop then chooses
            // its case afresh. This matters because a reference may be added without this lock.
            if (mReferenceCount.compare_exchange_weak(count, count - 1))
                return;
        } else if (count == 2) {
            if (mReferenceCount.compare_exchange_weak(count, 1))
                break;
        } else {
            break;
        }
    }
    // Only the cache's reference is left: the manager deletes the texture.
    mManager->RemoveTexture(this);
}

// The qualified name reaches the base counter; a plain call would come back to Dereference and
// recurse.
void GETexture::ReleaseUnmanaged()
{
    UReferenceCounter::Dereference();
}

ESResult GETexture::SetFrame(const unsigned long frame)
{
    if (frame >= mFrameCount)
        return keseOutOfRange;
    mFrame = frame;
    // In an atlas the frame becomes a cell offset in texture units. With 4 frames per row, frame 6
    // gives q = 1.5, so row 1 and the offset (0.5, 0.25), the same cell that LoadAtlas fills for
    // it.
    if (mSingleSurface != 0) {
        const double perRow = static_cast<double>(mFramesPerRow);
        const double q = static_cast<double>(frame) / perRow;
        const double row = std::floor(q);
        mFrameOffset[0] = static_cast<float>(q - row);
        mFrameOffset[1] = static_cast<float>(row / perRow);
    } else if (mFrames != nullptr) {
        mCurrentFrame = mFrames[frame];
    }
    mChanged = 1;
    return keseOK;
}

// An atlas or a texture without a frame array stores the value in itself. Otherwise each frame
// gets it, this texture included as frame 0. Only a frame whose value differs is marked changed.
template <typename Value>
void GETexture::SetMode(Value GETexture::*const field, const Value value)
{
    if (mSingleSurface != 0 || mFrames == nullptr) {
        if (this->*field != value) {
            this->*field = value;
            mChanged = 1;
        }
        return;
    }
    for (unsigned long i = 0; i < mFrameCount; ++i) {
        GETexture* const frame = mFrames[i];
        if (frame->*field != value) {
            frame->*field = value;
            frame->mChanged = 1;
        }
    }
}

// As in the setters below, the unnamed second argument is ignored.
void GETexture::SetStageColorMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mColorMode, mode);
}

void GETexture::SetStageAlphaMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mAlphaMode, mode);
}

void GETexture::SetStageMinFilterMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mMinFilterMode, mode);
}

void GETexture::SetStageMagFilterMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mMagFilterMode, mode);
}

void GETexture::SetStageMipFilterMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mMipFilterMode, mode);
}

void GETexture::SetStageTextureAddressingMode(const unsigned long mode, unsigned long)
{
    SetMode(&GETexture::mAddressingMode, mode);
}

void GETexture::SetStageMipMapBias(const float bias, unsigned long)
{
    SetMode(&GETexture::mMipMapBias, bias);
}

// Only the pointer is stored, with no reference taken, so the given texture has to live as long as
// it is used here. The constructor sets the texture itself as the default.
void GETexture::SetStageTexture(GETexture* const texture, unsigned long)
{
    SetMode(&GETexture::mStageTexture, texture);
}

// Returning early for the same surface matters: the old one is released before the new one is
// referenced, which could otherwise destroy it in between. A null surface is accepted and clears
// the screen as well.
ESResult GETexture::SetSurface(GESurface* const surface)
{
    if (surface == mSurface)
        return keseAlready;
    if (mSurface != nullptr) {
        if (sRasterizer != nullptr)
            sRasterizer->DestroyTextureHandle(this);
        mSurface->Dereference();
    }
    mSurface = surface;
    if (surface != nullptr)
        surface->Reference();
    mScreen = surface != nullptr ? surface->GetParentScreen() : nullptr;
    mPromoted = 0;
    if (sRasterizer != nullptr)
        sRasterizer->CreateTextureHandle(this);
    mChanged = 1;
    return keseOK;
}

// Makes a surface with the same description on the given screen. The old pixels are not copied, so
// the content has to be filled in again. If the creation fails, the old surface stays in place.
ESResult GETexture::Recreate(GEScreen* const screen)
{
    if (mSurface == nullptr)
        return keseNotFound;
    GESurface* surface = nullptr;
    const ESResult result = MakeSurface(screen, mSurface->GetSurfaceDescription(), surface);
    if (result != keseOK)
        return result;
    SetSurface(surface);
    // SetSurface has taken its own reference, so the one from the creation is given back.
    surface->Dereference();
    return keseOK;
}

ESResult GETexture::Load(FSFileSpec& file, GESurfaceDescription& description,
                         GEScreen* const screen, const bool fullMipChain, const long mipSkip,
                         const unsigned long layout)
{
    // The layout is checked before anything is released, so a wrong value leaves the texture as it
    // was. The same holds for a failure to read the disk file below.
    if (layout != kgeSeparateFrames && layout != kgeAtlasFrames)
        return keseBadData;
    // A disk file is read into memory first: the images are read from there.
    FSMemoryFile* copy = nullptr;
    FSFileSpec* source = &file;
    if (dynamic_cast<FSMemoryFile*>(&file) == nullptr) {
        unsigned long start = 0;
        std::vector<uint8_t> bytes;
        const ESResult result = GEReadRest(file, start, bytes);
        if (result != keseOK)
            return result;
        unsigned char* const buffer = new unsigned char[bytes.size() + 1];
        std::memcpy(buffer, bytes.data(), bytes.size());
        copy = new FSMemoryFile(buffer, static_cast<unsigned long>(bytes.size()), 1000, false);
        copy->SetFile(file.GetFile());
        source = copy;
    }
    // From here on a failure no longer brings the old surface back. Clearing mSurface also keeps
    // the later SetSurface from destroying the handle and releasing the surface a second time.
    if (mSurface != nullptr) {
        if (sRasterizer != nullptr)
            sRasterizer->DestroyTextureHandle(this);
        mSurface->Dereference();
        mSurface = nullptr;
    }
    if (mSingleSurface == 0)
        DropFrames();
    mMipSkip = mipSkip > 0 ? static_cast<unsigned long>(mipSkip) : 0;
    mFullMipChain = fullMipChain ? 1 : 0;

    // The header: the texture file's own, or one made from a TGA file's.
    const bool targa = NamesTarga(file.GetFile());
    uint8_t header[kHeaderSize] = {};
    ESResult result = keseOK;
    if (targa) {
        uint8_t targaHeader[18];
        unsigned long start = 0;
        result = source->GetPosition(start);
        if (result == keseOK)
            result = GEReadExactly(*source, targaHeader, sizeof targaHeader);
        // The 18 bytes were only looked at for the size; the image loader needs to read the TGA
        // from its own header again.
        if (result == keseOK)
            result = source->SetPosition(static_cast<long>(start), kfsoStart, false);
        // The made-up header uses the same low-byte-first numbers as a texture file: one frame,
        // and a width of 256 arrives as the bytes 0 and 1. The upper bytes stay 0 from the
        // initialisation.
        header[2] = 1;
        header[6] = targaHeader[12];
        header[7] = targaHeader[13];
        header[10] = targaHeader[14];
        header[11] = targaHeader[15];
    } else {
        result = GEReadExactly(*source, header, kHeaderSize);
    }
    // The counts are checked against the bytes the file has left before anything is made.
    const unsigned long frames = GEReadU32(header + 2);
    const unsigned long width = GEReadU32(header + 6);
    const unsigned long height = GEReadU32(header + 10);
    const unsigned long stored = header[1];
    unsigned long position = 0;
    unsigned long length = 0;
    if (result == keseOK)
        result = source->GetPosition(position);
    if (result == keseOK)
        result = source->GetLength(length);
    // How many images each frame has in the stream. Separate frames read one and filter the lower
    // levels from it; only an atlas reads stored levels.
    const unsigned long images = layout == kgeAtlasFrames && !targa ? stored : 1;
    // Four frames with three images each need 12 images. With 200 bytes left, 200 / 19 = 10 is too
    // few, so the file is refused before large surfaces are made. A stored count of 0 is counted
    // as 1 here and refused by LoadAtlas.
    if (result == keseOK &&
        (frames == 0 || frames > kGETextureMaximumFrames || width == 0 || height == 0 ||
         width > kMostFrameSide || height > kMostFrameSide || images > kMostStoredLevels ||
         (length - position) / kLeastImageBytes < frames * (images > 0 ? images : 1)))
        result = keseBadData;
    if (result == keseOK)
        mKind = header[0];
    if (result == keseOK && layout == kgeSeparateFrames)
        result =
            LoadSeparateFrames(*source, header, targa, description, screen, fullMipChain, mipSkip);
    else if (result == keseOK)
        result = LoadAtlas(*source, header, targa, description, screen);
    delete copy;
    return result;
}

ESResult GETexture::LoadSeparateFrames(FSFileSpec& file, const uint8_t* const header,
                                       const bool targa, GESurfaceDescription& description,
                                       GEScreen* const screen, const bool fullMipChain,
                                       const long mipSkip)
{
    const unsigned long frames = GEReadU32(header + 2);
    const unsigned long width = GEReadU32(header + 6);
    const unsigned long height = GEReadU32(header + 10);
    mSingleSurface = 0;
    mFrameCount = frames;
    mFramesPerRow = 1;
    mFrameSize = 1.0f;
    mFrameOffset[0] = mFrameOffset[1] = 0.0f;
    // The array owns the frames from entry 1 on, and DropFrames releases them. They have no
    // surface or handle until their image is loaded, so a failure part-way leaves the remaining
    // ones empty.
    mFrames = new GETexture*[frames];
    mFrames[0] = this;
    for (unsigned long i = 1; i < frames; ++i)
        mFrames[i] = new GETexture(mManager);
    mCurrentFrame = this;
    mFrame = 0;

    // The chain length follows the width alone: 256 halves 8 times, which makes 9 levels. The skip
    // is capped at that number, so k never walks past the last level.
    const unsigned long levels = HalvingCount(width);
    const unsigned long skip = mipSkip > 0 ? static_cast<unsigned long>(mipSkip) : 0;
    const unsigned long k = skip < levels ? skip : levels;
    GESurfaceDescription loading = description;
    loading.mWidth = width;
    loading.mHeight = height;
    if (fullMipChain) {
        loading.mType = kgeSurfaceMipMappedTexture;
        loading.mMipLevels = levels + 1;
    } else if (k < 1) {
        loading.mType = kgeSurfaceTexture;
        loading.mMipLevels = 1;
    } else {
        // Without a full chain only the levels down to the kept one are needed: a skip of 2 takes
        // three, the last of which is copied out.
        loading.mType = kgeSurfaceMipMappedTexture;
        loading.mMipLevels = k + 1;
    }
    GESurfaceDescription reduced = loading;
    // The image is loaded at full size and then kept smaller. For 256 x 64 and a skip of 2 the
    // kept surface is 64 x 16, with 9 - 2 = 7 levels in a full chain or else 1. The shift can
    // reach 0 for the shorter side, hence the minimum of 1.
    if (k > 0) {
        if (skip < levels) {
            reduced.mWidth = width >> k > 0 ? width >> k : 1;
            reduced.mHeight = height >> k > 0 ? height >> k : 1;
            reduced.mType = fullMipChain ? kgeSurfaceMipMappedTexture : kgeSurfaceTexture;
            reduced.mMipLevels = fullMipChain ? levels + 1 - k : 1;
        } else {
            reduced.mWidth = reduced.mHeight = 1;
            reduced.mType = kgeSurfaceTexture;
            reduced.mMipLevels = 1;
        }
        description = reduced;
        mMipLevels = static_cast<long>(reduced.mMipLevels);
    }

    for (unsigned long f = 0; f < frames; ++f) {
        GESurface* surface = nullptr;
        ESResult result = MakeSurface(screen, loading, surface);
        if (result != keseOK)
            return result;
        unsigned char format = kgeImageTarga;
        result = ReadFormat(file, targa, format);
        if (result == keseOK)
            result = surface->Load(file, format);
        // Each lower level is a filtered copy of the one above.
        for (GESurface* level = surface; result == keseOK && level->GetAttachedSurfaceCount() > 0;
             level = level->GetAttachedSurface(0)) {
            GESurface* const next = level->GetAttachedSurface(0);
            result = level->CopyWithFilter(next, Whole(*level), Whole(*next));
        }
        if (result == keseOK && k > 0) {
            GESurface* kept = nullptr;
            result = MakeSurface(screen, reduced, kept);
            GESurface* from = surface;
            // Goes k levels down the loaded chain, to the level that becomes the top of the kept
            // surface. The loop after it copies level by level from there.
            for (unsigned long i = 0; result == keseOK && i < k && from != nullptr; ++i)
                from = from->GetAttachedSurface(0);
            GESurface* to = kept;
            for (long i = 0; result == keseOK && i < mMipLevels && from != nullptr && to != nullptr;
                 ++i) {
                result = from->CopyTo(to, Whole(*from), Whole(*from), false);
                from = from->GetAttachedSurface(0);
                to = to->GetAttachedSurface(0);
            }
            // The full-size surface is done with whether or not the copy worked. If the reduced
            // one could not be made, surface is now null, which the check below allows for.
            surface->Dereference();
            surface = kept;
        }
        if (result != keseOK) {
            if (surface != nullptr)
                surface->Dereference();
            return result;
        }
        // The frame takes its own reference and creates its handle; the local one is then dropped.
        // For f = 0 the frame is this texture.
        mFrames[f]->SetSurface(surface);
        surface->Dereference();
    }
    return keseOK;
}

ESResult GETexture::LoadAtlas(FSFileSpec& file, const uint8_t* const header, const bool targa,
                              GESurfaceDescription& description, GEScreen* const screen)
{
    const unsigned long frames = GEReadU32(header + 2);
    const unsigned long width = GEReadU32(header + 6);
    const unsigned long height = GEReadU32(header + 10);
    // A TGA file holds its one image; a texture file must store at least one per frame.
    const unsigned long stored = targa ? 1 : header[1];
    if (stored == 0)
        return keseBadData;
    // The smallest power of two whose square holds the frames: 5 frames give 4 per row, a grid of
    // 16 cells with a frame size of 0.25. Cells beyond the last frame are not written.
    unsigned long perRow = 1;
    while (perRow * perRow < frames)
        perRow *= 2;
    mSingleSurface = 1;
    mCurrentFrame = this;
    mFrameCount = frames;
    mFramesPerRow = perRow;
    mFrameSize = 1.0f / static_cast<float>(perRow);
    mFrameOffset[0] = mFrameOffset[1] = 0.0f;
    mFrame = 0;

    description.mWidth = width;
    description.mHeight = height;
    description.mType = stored < 2 ? kgeSurfaceTexture : kgeSurfaceMipMappedTexture;
    description.mMipLevels = stored < 2 ? 1 : stored;
    // Each image is decoded into this one-frame surface first and then copied to its cell, because
    // Load is called on a whole surface. Its levels match those of the atlas, so both chains are
    // walked side by side.
    GESurface* scratch = nullptr;
    ESResult result = MakeSurface(screen, description, scratch);
    if (result != keseOK)
        return result;
    GESurfaceDescription atlasDescription = description;
    atlasDescription.mWidth = perRow * width;
    atlasDescription.mHeight = perRow * height;
    GESurface* atlas = nullptr;
    result = MakeSurface(screen, atlasDescription, atlas);
    if (result != keseOK) {
        scratch->Dereference();
        return result;
    }
    for (unsigned long f = 0; result == keseOK && f < frames; ++f) {
        GESurface* from = scratch;
        GESurface* to = atlas;
        // The stream holds all levels of one frame before the next frame starts, so this order of
        // loops has to stay.
        for (unsigned long level = 0; result == keseOK && level < stored; ++level) {
            unsigned char format = kgeImageTarga;
            result = ReadFormat(file, targa, format);
            if (result == keseOK)
                result = from->Load(file, format);
            if (result == keseOK) {
                const float w = static_cast<float>(from->GetWidth());
                const float h = static_cast<float>(from->GetHeight());
                // The cell is measured in the current level's size, so it shrinks with the level:
                // frame 6 of 4 per row with 64 x 64 images lies at (128, 64) in level 0 and at
                // (64, 32) in level 1.
                const float x = static_cast<float>(f % perRow) * w;
                const float y = static_cast<float>(f / perRow) * h;
                result = from->CopyTo(to, Whole(*from), GERectangle::FromEdges(x, y, x + w, y + h),
                                      false);
            }
            if (from->GetAttachedSurfaceCount() > 0 && to->GetAttachedSurfaceCount() > 0) {
                from = from->GetAttachedSurface(0);
                to = to->GetAttachedSurface(0);
            }
        }
    }
    // The atlas is attached only when every image arrived. Both local references are dropped in
    // either case, which frees an atlas that was not attached.
    if (result == keseOK)
        SetSurface(atlas);
    atlas->Dereference();
    scratch->Dereference();
    return result;
}

ESResult GETexture::Save(FSFileSpec& file, const unsigned char format, long)
{
    if (mSurface == nullptr)
        return keseNotFound;
    // The cells of an atlas have no surfaces of their own to write.
    if (mSingleSurface != 0 && mFrameCount > 1)
        return keseBadData;
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaWrite, opened);
    if (result != keseOK)
        return result;
    uint8_t header[kHeaderSize] = {};
    header[0] = mKind;
    // One image per frame is written, the top level only. Loading with a full chain filters the
    // lower levels from it again.
    header[1] = 1;
    GEWriteU32(header + 2, static_cast<uint32_t>(mFrameCount));
    GEWriteU32(header + 6, static_cast<uint32_t>(mSurface->GetWidth()));
    GEWriteU32(header + 10, static_cast<uint32_t>(mSurface->GetHeight()));
    result = GEWriteAll(file, header, kHeaderSize);
    for (unsigned long f = 0; result == keseOK && f < mFrameCount; ++f) {
        // Without a frame array the texture is its own single frame. The sizes in the header come
        // from this texture's surface and stand for all frames.
        GETexture* const frame = mFrames != nullptr ? mFrames[f] : this;
        result = GEWriteAll(file, &format, 1);
        // A TGA image's trailer would sit where the next image's format byte is read.
        if (result == keseOK && frame->mSurface == nullptr)
            result = keseNotFound;
        else if (result == keseOK)
            result = format == kgeImageTarga ? frame->mSurface->SaveAsTGA(file, false)
                                             : frame->mSurface->Save(file, format);
    }
    return GEEndFileUse(file, opened, result);
}

unsigned long GETexture::GetAllocatedSize()
{
    if (mSurface == nullptr)
        return 0;
    const unsigned long size = mSurface->GetAllocatedSize();
    // An atlas holds all frames in its one surface, so it counts once. Separate frames are loaded
    // with one common description, so the first one's size is multiplied.
    return mSingleSurface != 0 ? size : size * mFrameCount;
}

// Gives access to this texture's own surface, which is frame 0 when the frames are separate. The
// outputs are cleared first, so they are null and 0 after a failure; the address is read only once
// the lock is held. A successful call needs a matching Unlock.
ESResult GETexture::Lock(unsigned char*& bits, unsigned long& bytesPerRow)
{
    bits = nullptr;
    bytesPerRow = 0;
    if (mSurface == nullptr)
        return keseNotFound;
    const ESResult result = mSurface->Lock();
    if (result != keseOK)
        return result;
    bits = static_cast<unsigned char*>(mSurface->GetMemoryAddress());
    bytesPerRow = mSurface->GetBytesPerRow();
    return keseOK;
}

ESResult GETexture::Unlock()
{
    return mSurface != nullptr ? mSurface->Unlock() : keseNotFound;
}

unsigned long GETexture::GetWidth() const
{
    return mSurface != nullptr ? mSurface->GetWidth() : 0;
}

unsigned long GETexture::GetHeight() const
{
    return mSurface != nullptr ? mSurface->GetHeight() : 0;
}
