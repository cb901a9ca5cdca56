/*
 * Loads the pointer pictures, turns input into a clamped window position, and draws the pointer
 * into a surface by saving the pixels beneath it and copying them back later. A drawing pass opens
 * with BeginFrame or BeginThreadFrame and closes with EndFrame, and the frame lock is held in
 * between. SaveUnder fixes the clipped rectangle that Draw and RestoreUnder then reuse, while two
 * save-under records change places each pass. An atomic owner, changed only under the frame lock,
 * decides whether the frames or the pointer thread draws. The position is guarded by a separate
 * input lock.
 */
#include "RTSMouse.h"

#include <cmath>
#include <cstring>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "GETargaFile.h"
#include "GEVideoMode.h"
#include "GEWindow.h"
#include "ISEntity.h"
#include "ISMouse.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"
#include "VHPreferences.h"

// The index is the pointer kind, so the order must not change. Entry 8 is the default overlay.
// Entry 9 is the scratch kind: its loaded picture is overwritten whenever BeginFrame composes a
// pointer with an overlay.
const char* const RTSMouse::sPointerFiles[kRTSMousePointerKinds] = {
    "Textures\\Normal Pointer.tga",         "Textures\\Attack Pointer.tga",
    "Textures\\Invalid Target Pointer.tga", "Textures\\Target Too Close Pointer.tga",
    "Textures\\Gather Pointer.tga",         "Textures\\Build Pointer.tga",
    "Textures\\Blank Pointer.tga",          "Textures\\No LOS.tga",
    "Textures\\Plus Pointer.tga",           "Textures\\Blank Pointer.tga",
};
const GEColor RTSMouse::sTransparencyColor{0.0f, 0.0f, 1.0f};
std::atomic<unsigned long> RTSMouse::sPointerGeneration{0};

namespace {

constexpr unsigned long kWheelEntity = 2;
constexpr unsigned long kPictureSurfaceType = 1;

// Rounds a non-negative size: add 0.5, truncate.
long RoundSize(const float value)
{
    return static_cast<long>(value + 0.5f);
}

// The screen mode's pixel format and depth; a screen without a mode draws in 32-bit ARGB.
void ScreenFormat(GEScreen* const screen, unsigned long& format, unsigned long& depth)
{
    GEVideoMode mode;
    // A mode that reports a bit depth of 0 counts as no mode, so a surface is not described with a
    // zero depth.
    if (screen != nullptr && screen->GetCurrentMode(mode) == keseOK && mode.mBitDepth != 0) {
        format = static_cast<unsigned long>(mode.mPixelFormat);
        depth = static_cast<unsigned long>(mode.mBitDepth);
        return;
    }
    format = 0;
    depth = 32;
}

} // namespace

// A preference of 150 gives 1.5 whatever the window. With preference 0, a height of 1080 gives
// 1080 / 768 = 1.40625, and a height of 0 is lifted to 0.25. The upper bound of 6 matches the
// save-under side: a 32-pixel picture at scale 6 is exactly 192 pixels.
float RTSGetPointerScale(const float windowHeight)
{
    float scale =
        gMouseScale != 0 ? static_cast<float>(gMouseScale) * 0.01f : windowHeight / 768.0f;
    if (scale < 0.25f)
        scale = 0.25f;
    if (scale > 6.0f)
        scale = 6.0f;
    return scale;
}

float RTSGetGameWindowPointerScale()
{
    const float height =
        gGameWindow != nullptr ? static_cast<float>(gGameWindow->GetHeight()) : 768.0f;
    return RTSGetPointerScale(height);
}

RTSMouse::RTSMouse()
{
    ES_VERIFY(TSScheduler::CreateCriticalSection(mRenderLock) == keseOK);
    ES_VERIFY(TSScheduler::CreateCriticalSection(mInputLock) == keseOK);
}

RTSMouse::~RTSMouse()
{
    RTSMouse::Release();
    TSScheduler::DestroyCriticalSection(mRenderLock);
    TSScheduler::DestroyCriticalSection(mInputLock);
}

// Gives up one reference and nulls the caller's pointer, so releasing the same slot twice is
// harmless. Release and EndFrame both rely on this for the frame's picture.
void RTSMouse::ReleaseSurface(GESurface*& surface)
{
    if (surface != nullptr)
        surface->Dereference();
    surface = nullptr;
}

ESResult RTSMouse::LoadPointer(const char* const file, GEScreen* const screen,
                               GESurface** const surface)
{
    if (screen == nullptr)
        return keseNotFound;
    // A surface kept from an earlier load is refilled in place; a new one is made only for an
    // empty slot.
    if (*surface == nullptr) {
        GESurfaceDescription description;
        description.mType = kPictureSurfaceType;
        description.mWidth = kRTSMousePictureSide;
        description.mHeight = kRTSMousePictureSide;
        ScreenFormat(screen, description.mPixelFormat, description.mBitDepth);
        const ESResult made = screen->CreateSurface(description, surface);
        // Success without a surface is turned into keseFailed, so a keseOK from here means there
        // is a surface to load into.
        if (made != keseOK || *surface == nullptr) {
            *surface = nullptr;
            return made != keseOK ? made : keseFailed;
        }
    }
    FSFileSpec* found = nullptr;
    // The file spec that the search hands back is owned here and is deleted on both the failing
    // and the succeeding path.
    const ESResult searched = GEFindTargaFile(gTextureSearchPath, UString(file), found);
    if (searched != keseOK || found == nullptr) {
        delete found;
        return searched != keseOK ? searched : keseNotFound;
    }
    const ESResult loaded = (*surface)->LoadTGA(*found);
    found->Close();
    delete found;
    (*surface)->SetTransparencyColor(sTransparencyColor);
    return loaded;
}

ESResult RTSMouse::Load(GEScreen* const screen)
{
    ESResult result = keseOK;
    // Stops at the first failing kind; the kinds after it keep whatever their slots held before.
    for (unsigned long kind = 0; kind < kRTSMousePointerKinds && result == keseOK; ++kind)
        result = LoadPointer(sPointerFiles[kind], screen, &mPointerSurfaces[kind]);
    // Reaching this with keseOK also proves the screen is not null, because LoadPointer refuses a
    // null screen. A save-under surface that cannot be made leaves the result at keseOK.
    if (result == keseOK) {
        for (RTSSaveUnder* under : {&mUnderA, &mUnderB}) {
            if (under->mSurface != nullptr)
                continue;
            GESurfaceDescription description;
            description.mType = kPictureSurfaceType;
            description.mWidth = kRTSMouseSaveUnderSide;
            description.mHeight = kRTSMouseSaveUnderSide;
            ScreenFormat(screen, description.mPixelFormat, description.mBitDepth);
            // Without its save-under surfaces the renderer leaves its own pointer undrawn; the
            // system cursor and the overlay still show the pointer.
            if (screen->CreateSurface(description, &under->mSurface) != keseOK ||
                under->mSurface == nullptr) {
                under->mSurface = nullptr;
                ESDebugOut("The mouse pointer's save-under surface could not be made; the "
                           "renderer does not draw the pointer itself\n");
                ESReportMessage("The mouse pointer's save-under surface could not be made; the "
                                "renderer does not draw the pointer itself");
            }
        }
    }
    // This and the steps below run after a failed load too, since some of the pictures may already
    // have been replaced.
    mSkipRestore = true;
    // The save-under surfaces are new, and so are the surfaces drawn on after a screen change.
    mThreadTarget = nullptr;
    sPointerGeneration.fetch_add(1);
    return result;
}

// Nulling the save-under surfaces makes CanDrawOwnPointer false, so later SaveUnder and Draw calls
// do nothing until a Load succeeds in making them again. The thread target is only forgotten, not
// dereferenced, because no reference to it was taken.
void RTSMouse::Release()
{
    for (GESurface*& surface : mPointerSurfaces)
        ReleaseSurface(surface);
    ReleaseSurface(mUnderA.mSurface);
    ReleaseSurface(mUnderB.mSurface);
    ReleaseSurface(mFrameSurface);
    mThreadTarget = nullptr;
}

// BeginFrame fetches pictures through this virtual call, so a derived class can serve kinds of 10
// and above that yield null here.
GESurface* RTSMouse::GetPointerSurface(const unsigned long kind)
{
    return kind < kRTSMousePointerKinds ? mPointerSurfaces[kind] : nullptr;
}

void RTSMouse::Update()
{
    if (gISMouse == nullptr)
        return;
    ISEntity* wheel = nullptr;
    // The wheel is read before the frozen test, so it keeps following the device while the
    // position stands still.
    if (gISMouse->GetEntity(kWheelEntity, wheel) == keseOK && wheel != nullptr)
        mWheel = wheel->GetValue();
    if (mFrozen || gGameWindow == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (!gISMouse->GetPointer(x, y))
        return;
    // GetPointer's values are scaled by the window size: 0.5 across a window 1024 wide becomes
    // 512. When it returns false, the previous position stays.
    mPosition = GE2DPoint(x * static_cast<float>(gGameWindow->GetWidth()),
                          y * static_cast<float>(gGameWindow->GetHeight()));
    ClampPosition();
}

// With a right edge of 1024, a position of 1024 or more becomes 1023, the last whole pixel inside.
void RTSMouse::ClampPosition()
{
    if (mPosition.x < mClipRect.left)
        mPosition.x = mClipRect.left;
    else if (mPosition.x >= mClipRect.right)
        mPosition.x = mClipRect.right - 1.0f;
    if (mPosition.y < mClipRect.top)
        mPosition.y = mClipRect.top;
    else if (mPosition.y >= mClipRect.bottom)
        mPosition.y = mClipRect.bottom - 1.0f;
}

namespace {

// The frame's pointer scale, written by BeginFrame under the frame lock.
float sDrawnScale = 1.0f;

} // namespace

void RTSMouse::BeginFrame()
{
    // This hold lasts past the end of the method and is dropped by EndFrame, so each BeginFrame
    // needs its EndFrame on the same thread. The input lock is taken inside the frame lock;
    // DrawPass lets go of it before starting a frame, which keeps that order.
    mRenderLock->Enter();
    mInFrame = true;
    {
        // The position is updated under the input lock (by the interface thread and the pointer
        // thread); the frame takes its copy under it too.
        const TSCriticalSectionLock input(*mInputLock);
        mFramePosition = mPosition;
    }
    // Fixed once per frame so that SaveUnder and Draw convert sizes with the same factor even if
    // the window or the preference changes meanwhile.
    sDrawnScale = RTSGetGameWindowPointerScale();
    mFrameSurface = GetPointerSurface(mKind);
    // The frame holds its own reference to the picture until EndFrame, separate from the one held
    // by the pointer table.
    if (mFrameSurface != nullptr)
        mFrameSurface->Reference();
    GESurface* const scratch = GetPointerSurface(kRTSMouseScratchKind);
    GESurface* const overlay = GetPointerSurface(mOverlayKind);
    if (mOverlayShown && mFrameSurface != nullptr && scratch != nullptr && overlay != nullptr) {
        const GERectangle whole =
            GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(mFrameSurface->GetWidth()),
                                   static_cast<float>(mFrameSurface->GetHeight()));
        const GERectangle overlayWhole =
            GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(overlay->GetWidth()),
                                   static_cast<float>(overlay->GetHeight()));
        // The first copy replaces the old scratch contents and the second lays the overlay on top.
        // If either fails, the frame keeps the plain pointer. On success the frame's reference
        // moves from the plain picture to the scratch one.
        if (mFrameSurface->CopyTo(scratch, whole, whole, false) == keseOK &&
            overlay->CopyTo(scratch, overlayWhole, overlayWhole, true) == keseOK) {
            mFrameSurface->Dereference();
            mFrameSurface = scratch;
            mFrameSurface->Reference();
        }
    }
    // What the last frame saved becomes the previous record, and the other is free to be filled.
    // Starting with A current and B previous, the first frame saves into B; the second saves into
    // A and can restore B.
    RTSSaveUnder* const swap = mUnderCurrent;
    mUnderCurrent = mUnderPrevious;
    mUnderPrevious = swap;
}

void RTSMouse::SaveUnder(GESurface* const target, const GE2DPoint& offset)
{
    if (target == nullptr || !CanDrawOwnPointer())
        return;
    // Whole pixels keep the save, the draw and the restore on the same grid: 1000.7 becomes 1000.
    const long x = static_cast<long>(std::floor(mFramePosition.x));
    const long y = static_cast<long>(std::floor(mFramePosition.y));
    long w = 0;
    long h = 0;
    if (mFrameSurface != nullptr) {
        w = RoundSize(static_cast<float>(mFrameSurface->GetWidth()) * sDrawnScale);
        h = RoundSize(static_cast<float>(mFrameSurface->GetHeight()) * sDrawnScale);
    }
    const long targetWidth = static_cast<long>(target->GetWidth());
    const long targetHeight = static_cast<long>(target->GetHeight());
    // Clips at the right and bottom edges. At x = 1000 on a target 1024 wide, a 32-pixel pointer
    // is cut to 24.
    if (x + w > targetWidth)
        w = targetWidth - x;
    if (y + h > targetHeight)
        h = targetHeight - y;
    // The save-under surface holds at most its own side.
    const long side = static_cast<long>(kRTSMouseSaveUnderSide);
    w = w < 0 ? 0 : (w > side ? side : w);
    h = h < 0 ? 0 : (h > side ? side : h);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // Stored even when empty, so that Draw and PutBack find no area and do nothing instead of
    // using a rectangle from an older frame.
    mUnderCurrent->mRectangle = GERectangle::FromEdges(fx, fy, fx + fw, fy + fh);
    if (w == 0 || h == 0)
        return;
    target->CopyTo(mUnderCurrent->mSurface,
                   GERectangle::FromEdges(fx + offset.x, fy + offset.y, fx + fw + offset.x,
                                          fy + fh + offset.y),
                   GERectangle::FromEdges(0.0f, 0.0f, fw, fh), false);
}

void RTSMouse::Draw(GESurface* const target, const GE2DPoint& offset)
{
    if (target == nullptr || mFrameSurface == nullptr || !CanDrawOwnPointer())
        return;
    // Uses the rectangle SaveUnder stored, so SaveUnder must come first in the frame; pixels drawn
    // outside it could not be restored.
    const GERectangle& place = mUnderCurrent->mRectangle;
    const float w = place.right - place.left;
    const float h = place.bottom - place.top;
    if (w <= 0.0f || h <= 0.0f)
        return;
    // Maps the clipped size back to picture pixels, so a cut pointer is cropped and not squeezed.
    // At scale 1.40625, a width clipped to 24 reads RoundSize(17.07) = 17 source columns.
    const GERectangle source =
        GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(RoundSize(w / sDrawnScale)),
                               static_cast<float>(RoundSize(h / sDrawnScale)));
    mFrameSurface->CopyTo(target, source,
                          GERectangle::FromEdges(place.left + offset.x, place.top + offset.y,
                                                 place.right + offset.x, place.bottom + offset.y),
                          true);
}

void RTSMouse::PutBack(const RTSSaveUnder& record, GESurface* const target, const GE2DPoint& offset)
{
    GERectangle place = record.mRectangle;
    place.left += offset.x;
    place.right += offset.x;
    place.top += offset.y;
    place.bottom += offset.y;
    const float w = place.right - place.left;
    const float h = place.bottom - place.top;
    if (w <= 0.0f || h <= 0.0f)
        return;
    record.mSurface->CopyTo(target, GERectangle::FromEdges(0.0f, 0.0f, w, h), place, false);
}

void RTSMouse::RestoreUnder(GESurface* const target, const GE2DPoint& offset, const bool current)
{
    // The save-under of this frame was made after any load, so only the previous one can hold
    // pixels of surfaces that are gone: a frame that skipped its own restore would leave its
    // pointer in the picture, frozen there until that part is drawn again.
    if (!current && mSkipRestore) {
        mSkipRestore = false;
        return;
    }
    if (target == nullptr || !CanDrawOwnPointer())
        return;
    if (current) {
        // Both pointers now name the same record, so the swap in the next BeginFrame changes
        // nothing and the next save reuses that record.
        mUnderPrevious = mUnderCurrent;
        PutBack(*mUnderCurrent, target, GE2DPoint());
        return;
    }
    PutBack(*mUnderPrevious, target, offset);
}

void RTSMouse::TakePointerForFrames()
{
    mRenderLock->Enter();
    if (mOwner.load() == RTSPointerOwner::kPointerThread) {
        // The thread's last pass left its record as the current one, since records change places
        // only in BeginFrame. It is put back with the offset that pass drew with.
        if (mThreadTarget != nullptr && CanDrawOwnPointer())
            PutBack(*mUnderCurrent, mThreadTarget, mThreadOffset);
        mThreadTarget = nullptr;
        mOwner.store(RTSPointerOwner::kFrames);
    }
    mRenderLock->Leave();
}

void RTSMouse::HandPointerToThread()
{
    mRenderLock->Enter();
    if (mOwner.load() == RTSPointerOwner::kFrames) {
        mThreadTarget = nullptr;
        // The frames' last record has already been restored, so putting it back again would paint
        // stale pixels over the picture.
        mSkipRestore = true;
        mOwner.store(RTSPointerOwner::kPointerThread);
    }
    mRenderLock->Leave();
}

bool RTSMouse::BeginThreadFrame()
{
    // The frames hold the frame lock while they show a frame: a pass of the pointer thread does
    // not wait for them to learn that the pointer is theirs.
    if (mOwner.load() != RTSPointerOwner::kPointerThread)
        return false;
    mRenderLock->Enter();
    // Ownership may have moved to the frames between the first test and getting the lock, so it is
    // tested again where it can no longer change.
    if (mOwner.load() != RTSPointerOwner::kPointerThread) {
        mRenderLock->Leave();
        return false;
    }
    // BeginFrame enters the lock a second time on this thread, which relies on the lock being
    // re-entrant. The Leave below drops one of the two holds, and EndFrame drops the other.
    BeginFrame();
    mRenderLock->Leave();
    return true;
}

// No reference is taken, so the surface must stay alive for as long as it is recorded here.
void RTSMouse::SetThreadDrawn(GESurface* const target, const GE2DPoint& offset)
{
    mThreadTarget = target;
    mThreadOffset = offset;
}

void RTSMouse::EndFrame()
{
    // The picture is let go while the lock is still held, because mFrameSurface is shared by both
    // drawing threads.
    ReleaseSurface(mFrameSurface);
    mInFrame = false;
    mRenderLock->Leave();
}

// The lock itself is remembered, so the destructor leaves exactly what was entered here; the mouse
// must outlive the hold. Without a mouse both ends do nothing.
RTSMouseInputHold::RTSMouseInputHold(const RTSMouse* const mouse)
    : mLock(mouse != nullptr ? &mouse->GetInputLock() : nullptr)
{
    if (mLock != nullptr)
        mLock->Enter();
}

RTSMouseInputHold::~RTSMouseInputHold()
{
    if (mLock != nullptr)
        mLock->Leave();
}
