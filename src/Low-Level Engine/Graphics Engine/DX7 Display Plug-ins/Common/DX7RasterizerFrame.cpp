// The rasterizer's frame: the 2D and 3D transform set-ups, scenes, clears, the render target, the
// viewport, the shared dynamic vertex buffer and the answers about memory and capabilities.
#include <cmath>

#include "DX7Rasterizer.h"
#include "DX7Screen.h"
#include "DX7Surface.h"
#include "ESVerify.h"
#include "GESurface.h"
#include "GETransformation.h"
#include "GEViewport.h"
#include "GEWindow.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXSurface.h"
#include "PlatTime.h"
#include "TMTime.h"

namespace {

// Length of the averaging window in ShowScene: the per-frame and per-second figures change once
// every 12 shown frames and hold their values in between.
constexpr unsigned long kStatisticsFrames = 12;
constexpr uint64_t kVideoMemoryCaps = 0x4000;

// The cast is unchecked, so each surface handed to the rasterizer must really be a DX7Surface.
// Null passes through as null.
GXSurface* SurfaceOf(GESurface* const surface)
{
    return surface != nullptr ? static_cast<DX7Surface*>(surface)->GetGXSurface() : nullptr;
}

// Collapses every device failure to keseFailed. The native code survives only in the error record,
// so it is stored before returning.
ESResult Recorded(const GXResult result)
{
    if (result == kGXOK)
        return keseOK;
    ESRecordNativeError(static_cast<uint32_t>(result));
    return keseFailed;
}

GXMATRIX Identity()
{
    GXMATRIX matrix{};
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

// Drops the fraction: 0.5 gives 127.5 and so 127. Nothing is clamped, so the channel has to lie in
// 0 to 1; a larger value would spill into the neighbouring colour byte once shifted.
uint32_t Truncated(const float channel)
{
    return static_cast<uint32_t>(channel * 255.0f);
}

// Goes to the nearest integer under the current rounding mode. By default 0.5 gives 127.5 and so
// 128, one more than Truncated. The channel must lie in 0 to 1 here too.
uint32_t Rounded(const float channel)
{
    return static_cast<uint32_t>(std::nearbyint(channel * 255.0f));
}

// Takes the rectangle by value because RoundToNearest changes it in place; the caller's copy keeps
// its fractions.
GXRECT DeviceRectangle(GERectangle rectangle)
{
    rectangle.RoundToNearest();
    return GXRECT{static_cast<int64_t>(rectangle.left), static_cast<int64_t>(rectangle.top),
                  static_cast<int64_t>(rectangle.right), static_cast<int64_t>(rectangle.bottom)};
}

} // namespace

// Packs 0xAARRGGBB with opacity fixed at full. Red 1, green 0.5, blue 0 gives 0xFFFF7F00. Clear
// uses this variant.
uint32_t DX7TruncatedColor(const GEColor& colour)
{
    return 0xFF000000u | Truncated(colour.red) << 16 | Truncated(colour.green) << 8 |
           Truncated(colour.blue);
}

// Same layout as DX7TruncatedColor but with rounded channels: red 1, green 0.5, blue 0 gives
// 0xFFFF8000.
uint32_t DX7RoundedColor(const GEColor& colour)
{
    return 0xFF000000u | Rounded(colour.red) << 16 | Rounded(colour.green) << 8 |
           Rounded(colour.blue);
}

// Transposes, because the device multiplies row vectors and keeps translation in the last row.
// What stands in transformation.m[0][3] lands in matrix.m[3][0], the same place where Set2DMode
// puts its x offset.
void DX7Rasterizer::ConvertToD3DMatrix(const GETransformation& transformation, GXMATRIX& matrix)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix.m[row][column] = transformation.m[column][row];
}

// Makes vertex positions count as viewport pixels with the origin at the top left. Does nothing
// when the 2D transforms are already on the device and neither the viewport nor another draw has
// marked them dirty.
void DX7Rasterizer::Set2DMode(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr ||
        (!state->m3DMode && !state->mTransformsDirty))
        return;
    GXDevice& device = *state->mDevice;
    // Render states persist, and DrawModelHierarchy turns clipping off for models that do not
    // cross the view's edge, so it has to be turned on again here.
    device.SetRenderState(kGXRSClipping, 1);
    const GXMATRIX identity = Identity();
    device.SetTransform(kGXTransformWorld, &identity);
    device.SetTransform(kGXTransformView, &identity);
    GXMATRIX projection{};
    // Scale and offset map pixels to the range -1 to 1. In a viewport 640 wide, x = 160 becomes
    // 160 * 2 / 640 - 1 = -0.5. The y scale is negative because pixel rows count downwards: y = 0
    // becomes 1 and y = height becomes -1.
    projection.m[0][0] = 2.0f / static_cast<float>(state->mViewport.width);
    projection.m[1][1] = -2.0f / static_cast<float>(state->mViewport.height);
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    projection.m[3][0] = -1.0f;
    projection.m[3][1] = 1.0f;
    device.SetTransform(kGXTransformProjection, &projection);
    state->m3DMode = false;
    state->mTransformsDirty = false;
}

// Sends only the view and projection; the world transform is left to each draw, which sets its
// own. Draw3DLine replaces both matrices and marks them dirty, which makes the next call here send
// them again.
void DX7Rasterizer::Set3DMode(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr ||
        (state->m3DMode && !state->mTransformsDirty))
        return;
    // Camera-local x right, y forward, z up becomes view space x right, y up, z ahead.
    GETransformation swap;
    swap.m[1][1] = 0.0f;
    swap.m[1][2] = 1.0f;
    swap.m[2][1] = 1.0f;
    swap.m[2][2] = 0.0f;
    GETransformation view;
    // Points go through the camera transform first and the axis swap second: camera-local (2, 10,
    // 3) ends up as (2, 3, 10), with the forward distance in z.
    swap.Apply(base->mViewport.mWorldToCamera, view);
    const GETransformation& projection = base->mProjectionMode == 1
                                             ? base->mViewport.mPerspectiveProjection
                                             : base->mViewport.mOrthographicProjection;
    GXMATRIX viewMatrix;
    GXMATRIX projectionMatrix;
    ConvertToD3DMatrix(view, viewMatrix);
    ConvertToD3DMatrix(projection, projectionMatrix);
    state->mDevice->SetTransform(kGXTransformView, &viewMatrix);
    state->mDevice->SetTransform(kGXTransformProjection, &projectionMatrix);
    state->m3DMode = true;
    state->mTransformsDirty = false;
}

ESResult DX7Rasterizer::BeginScene(GESurface* const target, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    SetRenderTarget(target, screen);
    return Recorded(state->mDevice->BeginScene());
}

ESResult DX7Rasterizer::EndScene(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    return Recorded(state->mDevice->EndScene());
}

// Updates the statistics, then brings the picture to the primary surface: by a flip in full
// screen, or by copying the render surface to the window's place on the desktop.
ESResult DX7Rasterizer::ShowScene(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base->mPrimarySurface == nullptr)
        return keseFailed;
    if (++base->mFramesShown % kStatisticsFrames == 0) {
        const float frames = static_cast<float>(kStatisticsFrames);
        base->mPolygonsPerFrame = static_cast<float>(base->mPolygonsDrawn) / frames;
        base->mTextureChangesPerFrame = static_cast<float>(base->mTextureChanges) / frames;
        const uint64_t now = TMGetTime();
        const uint64_t elapsed = now - base->mLastEvaluationTime;
        // Times are in milliseconds: 12 frames in 200 ms give 12 * 1000 / 200 = 60 frames per
        // second. A window with no measurable time reports 0 instead of dividing by zero.
        base->mFramesPerSecond =
            elapsed == 0 ? 0.0f : frames * 1000.0f / static_cast<float>(elapsed);
        base->mPolygonsPerSecond = elapsed == 0 ? 0.0f
                                                : static_cast<float>(base->mPolygonsDrawn) *
                                                      1000.0f / static_cast<float>(elapsed);
        base->mLastEvaluationTime = now;
        base->mFramesShown = 0;
        base->mPolygonsDrawn = 0;
        base->mTextureChanges = 0;
    }
    if (state->mScreen->GetIsFullScreen())
        return base->mPrimarySurface->Flip(base->mWaitForVSync);
    // Without a separate render surface there is nothing to copy, which counts as success.
    GESurface* const render = base->mRenderSurface;
    if (render == nullptr || render == base->mPrimarySurface)
        return keseOK;
    GE2DPoint origin(0.0f, 0.0f);
    if (base->mWindow != nullptr)
        origin = base->mWindow->GetClientOrigin();
    const long x = std::lround(origin.x);
    const long y = std::lround(origin.y);
    const int32_t width = static_cast<int32_t>(render->GetWidth());
    const int32_t height = static_cast<int32_t>(render->GetHeight());
    RECT source{0, 0, width, height};
    // Same size as the source, so the copy is not scaled. Without a window it starts at 0, 0.
    RECT destination{static_cast<int32_t>(x), static_cast<int32_t>(y),
                     static_cast<int32_t>(x + width), static_cast<int32_t>(y + height)};
    return Recorded(SurfaceOf(base->mPrimarySurface)
                        ->Blt(&destination, SurfaceOf(render), &source, 0, nullptr));
}

// Touches only the colour of the render target; the depth buffer has its own call, ClearZBuffer.
ESResult DX7Rasterizer::Clear(const GEColor& colour, const GERectangle& rectangle,
                              const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    const GXRECT area = DeviceRectangle(rectangle);
    return Recorded(
        state->mDevice->Clear(1, &area, kGXClearTarget, DX7TruncatedColor(colour), 0.0f, 0));
}

ESResult DX7Rasterizer::ClearZBuffer(const float depth, const GERectangle& rectangle,
                                     const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return keseFailed;
    const GXRECT area = DeviceRectangle(rectangle);
    return Recorded(state->mDevice->Clear(1, &area, kGXClearZBuffer, 0, depth, 0));
}

// The screen state owns one reference to its target. Passing null releases that target without
// telling the device, and without a device the new surface is still remembered and counted.
ESResult DX7Rasterizer::SetRenderTarget(GESurface* const surface, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    GERScreenState* const base = GetScreenState(screen);
    if (state == nullptr || base->mRenderTarget == surface)
        return keseOK;
    if (surface != nullptr)
        surface->Reference();
    if (base->mRenderTarget != nullptr)
        base->mRenderTarget->Dereference();
    base->mRenderTarget = surface;
    if (state->mDevice == nullptr || surface == nullptr)
        return keseOK;
    ESResult result = Recorded(state->mDevice->SetRenderTarget(SurfaceOf(surface)));
    // Set2DMode derives its projection from this width and height, so a new target also makes the
    // transforms dirty, even if the device refused it.
    state->mViewport.width = surface->GetWidth();
    state->mViewport.height = surface->GetHeight();
    if (result == keseOK)
        result = Recorded(state->mDevice->SetViewport(&state->mViewport));
    state->mTransformsDirty = true;
    return result;
}

void DX7Rasterizer::SetViewport(const GEViewport& viewport, const unsigned long screen)
{
    GERasterizer::SetViewport(viewport, screen);
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return;
    // The edges are rounded before the size is taken, so views that share an edge still meet.
    // Edges at 10.4 and 20.6 become 10 and 21, a width of 11, where rounding the width of 10.2
    // would give 10.
    GERectangle view = viewport.mViewRectangle;
    view.RoundToNearest();
    state->mViewport.x = static_cast<uint64_t>(view.left);
    state->mViewport.y = static_cast<uint64_t>(view.top);
    state->mViewport.width = static_cast<uint64_t>(view.right - view.left);
    state->mViewport.height = static_cast<uint64_t>(view.bottom - view.top);
    state->mViewport.minZ = viewport.mMinimumDepth;
    state->mViewport.maxZ = viewport.mMaximumDepth;
    // The values are stored even without a device, since Set2DMode reads them later.
    if (state->mDevice != nullptr)
        state->mDevice->SetViewport(&state->mViewport);
    state->mTransformsDirty = true;
}

// Returns the start of the whole buffer, not of the free part: the caller adds mWriteOffset,
// writes, unlocks, draws from that offset and only then advances it by count. The count must not
// exceed kDX7VertexBufferSize; Draw refuses more and Draw3DLine caps its segments.
ESResult DX7Rasterizer::LockVB(const unsigned long count, const unsigned long screen,
                               GXVERTEX_STD_COLOR*& vertices)
{
    vertices = nullptr;
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mVertexBuffer == nullptr)
        return keseFailed;
    // Appending promises the device that vertices of earlier draws stay untouched, so it need not
    // wait for them. When the rest is too small, writing restarts at 0 and the old contents are
    // discarded. With 100 places left, 100 vertices still fit and 101 start over.
    unsigned long flags = kDX7LockNoOverwrite;
    if (count > kDX7VertexBufferSize - state->mWriteOffset) {
        state->mWriteOffset = 0;
        flags = kDX7LockDiscard;
    }
    void* memory = nullptr;
    // A lock may succeed yet give no memory; the thread then yields and tries again. A real error
    // ends the loop.
    while (true) {
        const GXResult result = state->mVertexBuffer->Lock(flags, &memory, nullptr);
        if (result != kGXOK)
            return Recorded(result);
        if (memory != nullptr)
            break;
        PlatSleep(0);
    }
    vertices = static_cast<GXVERTEX_STD_COLOR*>(memory);
    return keseOK;
}

// Has to come before the draw that reads the vertices. It leaves mWriteOffset alone, because that
// draw still needs it as its first vertex.
ESResult DX7Rasterizer::UnlockVB(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mVertexBuffer == nullptr)
        return keseFailed;
    return Recorded(state->mVertexBuffer->Unlock());
}

// Both results are zeroed before the screen is looked up, so an unknown screen yields 0. A
// successful query that reports a total of 0 is treated as no memory as well.
ESResult DX7Rasterizer::GetVideoMemory(const unsigned long screen, unsigned long& total,
                                       unsigned long& free)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    total = 0;
    free = 0;
    if (state == nullptr)
        return kDX7NoMemory;
    GXSCAPS caps;
    caps.caps = kVideoMemoryCaps;
    const GXResult result =
        state->mScreen->GetDirectDraw()->GetAvailableVidMem(&caps, &total, &free);
    if (result != kGXOK || total == 0)
        return kDX7NoMemory;
    return keseOK;
}

// Here bytes takes the free amount and the total is dropped; GetTotalVideoMemory does the reverse.
ESResult DX7Rasterizer::GetAvailableVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    unsigned long total = 0;
    const ESResult result = GetVideoMemory(screen, total, bytes);
    return result;
}

ESResult DX7Rasterizer::GetTotalVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    unsigned long free = 0;
    return GetVideoMemory(screen, bytes, free);
}

// Capabilities in the effect range are shifted down by 255 to an effect number, so 260 within it
// would ask for effect 5. Anything outside asks for effect 0. The screen number plays no part in
// the answer.
bool DX7Rasterizer::GetCaps(const unsigned long capability, unsigned long)
{
    const unsigned long effect =
        capability >= kDX7EffectFirst && capability <= kDX7EffectLast ? capability - 255 : 0;
    return GXEffectSupported(effect);
}

bool DX7Rasterizer::GetCanModulateTextureAlpha(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    return state != nullptr && state->mCanModulateTextureAlpha;
}

bool DX7Rasterizer::GetDirtyRectangleSupport(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    return state != nullptr && state->mDirtyRectangles;
}

// The device judges the state it currently has, so the texture is set first, and it stays set
// afterwards. The pass count is not reported, and a refusal also goes into the error record.
bool DX7Rasterizer::CanDoCurrentState(GETexture* const texture, const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDevice == nullptr)
        return false;
    SetTexture(texture, screen);
    unsigned long passes = 0;
    return Recorded(state->mDevice->ValidateDevice(&passes)) == keseOK;
}
