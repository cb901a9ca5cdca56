/*
 * Sets up the minimap's surfaces and textures, opens the overlay's pixels for writing and records
 * pinged cells. Overlay cells are written between OpenOverlay and CloseOverlay, and
 * CopyOverlayToWorld carries them into the world texture's surface. The pixel pointer doubles as
 * the open flag, so it is set only while OpenOverlay's lock is held. Ping works on a countdown
 * byte per cell and a list of cells, which have to agree.
 */
#include "RTSMiniMap.h"

#include <cstring>

#include "ESVerify.h"
#include "GE3DPoint.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GEPixelFormat.h"
#include "GETextureManager.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"

namespace {

// Texture stage settings of the minimap's pictures: point filtering, clamped addressing.
constexpr unsigned long kPointFilter = 1;
constexpr unsigned long kClampAddressing = 3;

GESurface* MakeSurface(GEScreen& screen, unsigned long side, unsigned long format)
{
    // A texture's surface: a surface of the default kind would be the screen's primary one,
    // which cannot be written nor sampled as a picture.
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mVolatility = 1;
    description.mMipLevels = 0;
    description.mPixelFormat = format;
    description.mWidth = side;
    description.mHeight = side;
    // RGB565 and ARGB4444, the two formats asked for here, both take 16 bits a pixel; the overlay
    // code's 2 bytes per cell depend on it.
    description.mBitDepth = 16;
    GESurface* surface = nullptr;
    const ESResult theResult = screen.CreateSurface(description, &surface);
    ES_VERIFY(theResult == keseOK);
    return surface;
}

GETexture* MakeTexture(GESurface* surface)
{
    // Without a texture manager the texture is made directly, and a null surface then gives a null
    // texture, which skips the stage settings.
    GETexture* const texture =
        gTextureManager != nullptr
            ? gTextureManager->MakeTexture(surface)
            : (surface != nullptr ? new GETexture(surface, nullptr) : nullptr);
    if (texture != nullptr) {
        texture->SetStageMinFilterMode(kPointFilter, kgeAllStages);
        texture->SetStageMagFilterMode(kPointFilter, kgeAllStages);
        texture->SetStageTextureAddressingMode(kClampAddressing, kgeAllStages);
    }
    return texture;
}

} // namespace

RTSMiniMap::RTSMiniMap(RTSPlayer* player, GEScreen* screen) : mPlayer(player)
{
    if (screen != nullptr) {
        GESurface* const terrain = MakeSurface(*screen, kRTSMiniMapPixels, kgePixelFormatRGB565);
        GESurface* const world = MakeSurface(*screen, kRTSMiniMapCells, kgePixelFormatARGB4444);
        // The overlay has no texture to hold it, so the reference from its creation is kept until
        // the destructor.
        mOverlaySurface = MakeSurface(*screen, kRTSMiniMapCells, kgePixelFormatARGB4444);
        mTerrainTexture = MakeTexture(terrain);
        ES_VERIFY(this->mTerrainTexture != NULL);
        mWorldTexture = MakeTexture(world);
        ES_VERIFY(this->mWorldTexture != NULL);
        // The textures hold the surfaces now.
        if (terrain != nullptr)
            terrain->Dereference();
        if (world != nullptr)
            world->Dereference();
        // Zeroes the overlay once, so that a copy made before anything is drawn carries blank
        // cells.
        OpenOverlay(true);
        CloseOverlay();
    }
    ES_VERIFY(TSScheduler::CreateCriticalSection(this->mTerrainCriticalSection) == keseOK);
    ES_VERIFY(TSScheduler::CreateCriticalSection(this->mUnitCriticalSection) == keseOK);
    // The empty parentheses zero the bytes, and Ping reads 0 as "not listed". The size is the full
    // 64 x 64 whatever mCellsAcross and mCellsDown say, because Ping's index has a fixed stride of
    // 64.
    mPingTimers = new uint8_t[kRTSMiniMapCells * kRTSMiniMapCells]();
}

RTSMiniMap::~RTSMiniMap()
{
    // An overlay still open must be unlocked before its surface is released below.
    CloseOverlay();
    if (mOverlaySurface != nullptr)
        mOverlaySurface->Dereference();
    if (mWorldTexture != nullptr)
        mWorldTexture->Dereference();
    if (mTerrainTexture != nullptr)
        mTerrainTexture->Dereference();
    TSScheduler::DestroyCriticalSection(mTerrainCriticalSection);
    TSScheduler::DestroyCriticalSection(mUnitCriticalSection);
    delete[] mPingTimers;
    mPings.Clear();
}

void RTSMiniMap::Ping(const GE2DPoint& tile)
{
    GE3DPoint cell;
    mTileToCell.Apply(GE3DPoint(tile.x + 0.5f, tile.y + 0.5f, 0.0f), cell);
    // Flares bring their points from other machines: a cell outside the grid is ignored.
    if (!(cell.x >= 0.0f && cell.y >= 0.0f && cell.x < static_cast<float>(mCellsAcross) &&
          cell.y < static_cast<float>(mCellsDown)))
        return;
    // Example: cell (3.7, 2.2) truncates to (3, 2), uses timer 3 + 64 * 2 = 131 and is listed as 3
    // | (2 << 8) = 515.
    const long x = static_cast<long>(cell.x);
    const long y = static_cast<long>(cell.y);
    uint8_t& timer = mPingTimers[x + kRTSMiniMapCells * y];
    // A running timer means the cell is already listed, so a repeated ping only restarts the
    // countdown. Code that brings a timer to 0 must also take the cell off the list, or the next
    // ping lists it twice.
    if (timer == 0) {
        UListNode<RTSMiniMapCell>* last = mPings.GetHead();
        while (last != nullptr && last->mNext != nullptr)
            last = last->mNext;
        mPings.InsertAfter(last, static_cast<RTSMiniMapCell>(x | (y << 8)));
    }
    timer = kRTSMiniMapPingStart;
}

void RTSMiniMap::OpenOverlay(bool clear)
{
    // An overlay that is already open stays as it is, and a request to clear it is ignored too.
    if (mOverlaySurface == nullptr || mOverlayPixels != nullptr)
        return;
    if (mOverlaySurface->Lock() != keseOK)
        return;
    mOverlayPixels = static_cast<uint16_t*>(mOverlaySurface->GetMemoryAddress());
    // Turns the row length from bytes into 16-bit pixels: 256 bytes a row give a pitch of 128.
    mOverlayPitch = static_cast<long>(mOverlaySurface->GetBytesPerRow() / 2);
    // Without memory the lock is given back at once, since CloseOverlay unlocks only when the
    // pointer is set.
    if (mOverlayPixels == nullptr) {
        mOverlaySurface->Unlock();
        return;
    }
    if (clear) {
        for (long y = 0; y < kRTSMiniMapCells; ++y)
            std::memset(mOverlayPixels + y * mOverlayPitch, 0, kRTSMiniMapCells * 2);
    }
}

void RTSMiniMap::CloseOverlay()
{
    if (mOverlayPixels == nullptr)
        return;
    mOverlayPixels = nullptr;
    mOverlaySurface->Unlock();
}

void RTSMiniMap::CopyOverlayToWorld()
{
    GESurface* const world = mWorldTexture != nullptr ? mWorldTexture->mSurface : nullptr;
    if (world == nullptr || mOverlaySurface == nullptr || world->Lock() != keseOK)
        return;
    if (mOverlaySurface->Lock() == keseOK) {
        const uint8_t* const from =
            static_cast<const uint8_t*>(mOverlaySurface->GetMemoryAddress());
        uint8_t* const to = static_cast<uint8_t*>(world->GetMemoryAddress());
        const unsigned long fromPitch = mOverlaySurface->GetBytesPerRow();
        const unsigned long toPitch = world->GetBytesPerRow();
        if (from != nullptr && to != nullptr) {
            // Copies row by row, 128 bytes each, because the two surfaces may pad their rows
            // differently.
            for (long y = 0; y < kRTSMiniMapCells; ++y)
                std::memcpy(to + y * toPitch, from + y * fromPitch, kRTSMiniMapCells * 2);
        }
        mOverlaySurface->Unlock();
    }
    world->Unlock();
}

GESurface* RTSMiniMap::TerrainSurface() const
{
    return mTerrainTexture != nullptr ? mTerrainTexture->mSurface : nullptr;
}
