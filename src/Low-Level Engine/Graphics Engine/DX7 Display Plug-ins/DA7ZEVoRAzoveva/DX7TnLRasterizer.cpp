/*
 * Brings one screen up for drawing on a device with hardware transform and lighting.
 * GetIsScreenValid only asks whether such a device exists and keeps nothing it opens.
 * ActivateTheScreen creates the device on the surface to be drawn, stores it with its interface in
 * the screen's DX7RScreenState, and then calls CreateVertexBuffers, which relies on that stored
 * interface. The remaining fields of the state are filled last, so they keep their old values when
 * the buffer cannot be made.
 */
#include "DX7TnLRasterizer.h"

#include <cfloat>

#include "DX7Screen.h"
#include "DX7Surface.h"
#include "ESVerify.h"
#include "GESurface.h"
#include "GXDirectDraw.h"

namespace {

// Device capabilities: hardware transform and lighting, hardware rasterization.
constexpr uint64_t kDeviceTnL = 0x10000;
constexpr uint64_t kDeviceHardware = 0x80000;
constexpr GXIID kDeviceKindTnL = 3;
// Vertex format: position, normal, diffuse colour, one texture coordinate.
constexpr uint64_t kVertexFormat = 338;
constexpr uint64_t kVertexBufferWriteOnly = 0x10000;

constexpr uint64_t kFogLinear = 3;

// Called once for each enumerated device, with the caller's bool as context. The flag is only ever
// set, never cleared, so a device that does not match cannot undo an earlier match.
long FindDevice(const char*, const char*, GXDEVICEDESC* const device, void* const context)
{
    // Both bits must be present: the mask is 0x90000, and a device reporting only 0x10000 leaves
    // 0x10000, which does not compare equal.
    if ((device->deviceCaps & (kDeviceTnL | kDeviceHardware)) == (kDeviceTnL | kDeviceHardware)) {
        *static_cast<bool*>(context) = true;
        return 0;
    }
    return 1;
}

} // namespace

DX7TnLRasterizer::~DX7TnLRasterizer() = default;

bool DX7TnLRasterizer::GetIsScreenValid(DX7Screen* const screen)
{
    GXDirectDraw* direct3D = nullptr;
    GXResult result = screen->GetDirectDraw()->QueryInterface(kGXIIDDirect3D,
                                                              reinterpret_cast<void**>(&direct3D));
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return false;
    }
    bool found = false;
    result = direct3D->EnumDevices(FindDevice, &found);
    // Released before the result is looked at, so that the failing and the succeeding path both
    // give the reference back.
    direct3D->Release();
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return false;
    }
    return found;
}

// Needs mDirect3D in the screen's state, so ActivateTheScreen stores it first. The buffer pointer
// is overwritten without a release; the caller must have let go of an earlier buffer.
ESResult DX7TnLRasterizer::CreateVertexBuffers(const unsigned long screen)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr || state->mDirect3D == nullptr)
        return keseFailed;
    GXVERTEXBUFFERDESC desc;
    desc.caps = kVertexBufferWriteOnly;
    desc.vertexFormat = kVertexFormat;
    desc.vertexCount = kDX7VertexBufferSize;
    GXVertexBuffer* buffer = nullptr;
    const GXResult result = state->mDirect3D->CreateVertexBuffer(&desc, &buffer, 0);
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    // The buffer keeps no GPU copy: each draw copies its vertices into the GX layer's ring, so
    // that a wrap of this buffer within one submission never changes vertices already drawn.
    state->mVertexBuffer = buffer;
    // A new buffer holds no vertices yet, so writing starts at its beginning.
    state->mWriteOffset = 0;
    return keseOK;
}

ESResult DX7TnLRasterizer::ActivateTheScreen(const unsigned long screen, GESurface* const primary,
                                             GESurface* const render, GETextureManager*, GEWindow*)
{
    DX7RScreenState* const state = GetDX7ScreenState(screen);
    if (state == nullptr)
        return keseFailed;
    // The render surface is preferred and the primary is the substitute; the device, the viewport
    // size and all drawing then belong to that one surface.
    GESurface* const drawn = render != nullptr ? render : primary;
    if (drawn == nullptr)
        return keseFailed;
    GXSurface* const target = static_cast<DX7Surface*>(drawn)->GetGXSurface();
    GXDirectDraw* direct3D = nullptr;
    GXResult result = state->mScreen->GetDirectDraw()->QueryInterface(
        kGXIIDDirect3D, reinterpret_cast<void**>(&direct3D));
    if (result != kGXOK) {
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    GXDevice* device = nullptr;
    // The new device is created while the old one is still held. A failure up to here returns with
    // the previous activation untouched.
    result = direct3D->CreateDevice(kDeviceKindTnL, target, &device);
    if (result != kGXOK) {
        direct3D->Release();
        ESRecordNativeError(static_cast<uint32_t>(result));
        return keseFailed;
    }
    // A screen activated again gives up the device and buffer of its last activation.
    if (state->mVertexBuffer != nullptr)
        state->mVertexBuffer->Release();
    // Cleared at once because CreateVertexBuffers can still fail below; the state would otherwise
    // keep a pointer it has already released, and the next activation would release it again.
    state->mVertexBuffer = nullptr;
    if (state->mDevice != nullptr)
        state->mDevice->Release();
    if (state->mDirect3D != nullptr)
        state->mDirect3D->Release();
    // The state takes over the references from QueryInterface and CreateDevice; they are released
    // when the screen is activated again.
    state->mDirect3D = direct3D;
    state->mDevice = device;
    state->mViewport = GXVIEWPORT();
    state->mViewport.width = drawn->GetWidth();
    state->mViewport.height = drawn->GetHeight();
    device->SetViewport(&state->mViewport);
    device->SetRenderState(kGXRSSpecularEnable, 0);
    device->SetRenderState(kGXRSExtents, 0);
    device->SetRenderState(kGXRSClipping, 0);
    device->SetRenderState(kGXRSNormalizeNormals, 1);
    device->SetRenderState(kGXRSLocalViewer, 0);
    device->SetRenderState(kGXRSFogVertexMode, kFogLinear);
    device->SetRenderState(kGXRSSpecularMaterialSource, 0);
    device->SetRenderState(kGXRSEmissiveMaterialSource, 0);
    const ESResult buffers = CreateVertexBuffers(screen);
    if (buffers != keseOK)
        return buffers;
    // From here to the dirty flag the values are only recorded in the state; this function sends
    // none of them to the device.
    state->mCanModulateTextureAlpha = true;
    state->mStage1Disabled = 1;
    state->mDepthTest = 1;
    state->mDepthWrite = true;
    state->mBlending = true;
    state->mBlendSource = -16;
    state->mBlendDestination = -16;
    state->mBoundSurface = nullptr;
    state->mColorMode = kDX7NoTextureMode;
    state->mAlphaMode = kDX7NoTextureMode;
    state->mColorArg1 = -1;
    state->mColorArg2 = -1;
    state->mAlphaArg1 = -1;
    state->mAlphaArg2 = -1;
    state->mAddressing = 3;
    state->mMinFilter = 3;
    state->mMagFilter = 3;
    state->mMipFilter = 3;
    state->mMipBias = FLT_MAX;
    // The device is new and has been given no transforms here, so whatever was set on an earlier
    // one does not count.
    state->mTransformsDirty = true;
    device->SetTextureStageState(0, kGXTSSTexCoordIndex, 0);
    return keseOK;
}
