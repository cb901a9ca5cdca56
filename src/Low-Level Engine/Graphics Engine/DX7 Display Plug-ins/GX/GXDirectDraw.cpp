// The DirectDraw object: display modes, device identification, surfaces and vertex buffers.
#include "GXDirectDraw.h"

#include "GXCore.h"
#include "GXDisplay.h"
#include "GXLock.h"
#include "GXPipeline.h"

#include "PlatWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Listed to callers in this order, ahead of the modes GXDisplayModes works out from the desktop
// size.
const GXMode kStandardModes[] = {
    {640, 480},  {800, 600},   {1024, 768},  {1152, 864},  {1280, 960}, {1600, 1200}, {1280, 720},
    {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1366, 768}, {1280, 1024}, {1920, 1200}};
// Width to height; entry 0 of a pair multiplies the height and entry 1 divides it.
const unsigned long kAspects[][2] = {{4, 3}, {16, 9}};

// Appends a mode unless the same size is already in the list, so the derived sizes in
// GXDisplayModes may repeat a standard one without showing twice.
void AddMode(std::vector<GXMode>& modes, const unsigned long width, const unsigned long height)
{
    for (const GXMode& mode : modes) {
        if (mode.width == width && mode.height == height)
            return;
    }
    modes.push_back({width, height});
}

// Both results are non-zero: if either side comes back as 0 or negative, the pair becomes 1024 x
// 768, not just the bad side.
void DesktopSize(unsigned long& width, unsigned long& height)
{
    int32_t w = 0;
    int32_t h = 0;
    PlatWindowGetDisplaySize(nullptr, &w, &h);
    width = w > 0 ? static_cast<unsigned long>(w) : 0;
    height = h > 0 ? static_cast<unsigned long>(h) : 0;
    if (width == 0 || height == 0) {
        width = 1024;
        height = 768;
    }
}

// Only its address matters: it is the non-null monitor value passed to the callback, the same for
// every adapter.
char sMonitor;

} // namespace

// Standard modes come first, then the desktop size, its whole fractions and the 4:3 and 16:9
// widths at full desktop height. For 3440 x 1440 the derived steps add 3440 x 1440, 1720 x 720 (k
// = 2) and 1920 x 1440 (4:3), while 2560 x 1440 (16:9) is already there.
std::vector<GXMode> GXDisplayModes(unsigned long width, unsigned long height)
{
    if (width == 0 || height == 0) {
        width = 1024;
        height = 768;
    }
    std::vector<GXMode> modes;
    for (const GXMode& mode : kStandardModes) {
        // 640 x 480 and 800 x 600 pass whatever the desktop size; the larger ones must fit it on
        // both sides.
        if (mode.width <= 800 || (mode.width <= width && mode.height <= height))
            modes.push_back(mode);
    }
    AddMode(modes, width, height);
    for (unsigned long k = 2; k <= 4; ++k) {
        // Both sides must divide evenly, and results under 720 lines are dropped: 3840 x 2160
        // gives 1920 x 1080 and 1280 x 720, but not 960 x 540.
        if (width % k == 0 && height % k == 0 && height / k >= 720)
            AddMode(modes, width / k, height / k);
    }
    for (const auto& aspect : kAspects) {
        // Only exact ratios count. At a height of 768, 4:3 gives 1024, but 768 * 16 leaves a
        // remainder of 3 when divided by 9, so 16:9 is skipped.
        if ((height * aspect[0]) % aspect[1] != 0 || height < 720)
            continue;
        const unsigned long modeWidth = height * aspect[0] / aspect[1];
        if (modeWidth <= width)
            AddMode(modes, modeWidth, height);
    }
    return modes;
}

// The desktop size stands in as the display mode, so GetDisplayMode has an answer before
// SetDisplayMode is called.
GXDirectDraw::GXDirectDraw()
{
    unsigned long width = 0;
    unsigned long height = 0;
    DesktopSize(width, height);
    mDisplayWidth = width;
    mDisplayHeight = height;
}

unsigned long GXDirectDraw::AddRef()
{
    GXLockGuard guard;
    return static_cast<unsigned long>(++mReferences);
}

// The count is copied to a local because the members are gone after the delete. The lock guard is
// a local too, so it can still unlock afterwards.
unsigned long GXDirectDraw::Release()
{
    GXLockGuard guard;
    const uint64_t count = --mReferences;
    if (count == 0)
        delete this;
    return static_cast<unsigned long>(count);
}

GXResult GXDirectDraw::QueryInterface(const GXIID iid, void** const out)
{
    GXLockGuard guard;
    // The same object serves as the Direct3D interface, so the caller gets another reference to it
    // and must release that one as well.
    if (iid == kGXIIDDirect3D) {
        ++mReferences;
        *out = this;
        return kGXOK;
    }
    *out = nullptr;
    return kGXNotImplemented;
}

GXResult GXDirectDraw::GetCaps(GXCAPS* const driver, GXCAPS* const emulation)
{
    if (driver != nullptr) {
        driver->caps = 1;
        driver->caps2 = 0x15420;
    }
    if (emulation != nullptr) {
        emulation->caps = 0;
        emulation->caps2 = 0;
    }
    return kGXOK;
}

// Goes through the whole mode list at 16 bits, then again at 32. A callback returning 0 ends both
// loops, and the result is still success. The description is a local rebuilt for each mode, so the
// callback must copy what it wants to keep.
GXResult GXDirectDraw::EnumDisplayModes(unsigned long, GXSURFACEDESC*, void* const context,
                                        long (*const callback)(GXSURFACEDESC*, void*))
{
    unsigned long width = 0;
    unsigned long height = 0;
    DesktopSize(width, height);
    const std::vector<GXMode> modes = GXDisplayModes(width, height);
    for (const unsigned long depth : {16ul, 32ul}) {
        for (const GXMode& mode : modes) {
            GXSURFACEDESC desc;
            desc.flags = 0x1006;
            desc.height = mode.height;
            desc.width = mode.width;
            desc.refreshRate = 60;
            desc.pixelFormat = GXDisplayFormat(depth);
            if (callback(&desc, context) == 0)
                return kGXOK;
        }
    }
    return kGXOK;
}

GXResult GXDirectDraw::GetDisplayMode(GXSURFACEDESC* const desc)
{
    *desc = GXSURFACEDESC();
    desc->flags = 0x1006;
    desc->width = mDisplayWidth;
    desc->height = mDisplayHeight;
    desc->refreshRate = 60;
    desc->pixelFormat = GXDisplayFormat(mDisplayDepth);
    return kGXOK;
}

// The values are stored as given, without a check against the listed modes. The refresh rate is
// ignored, and GetDisplayMode goes on reporting 60.
GXResult GXDirectDraw::SetDisplayMode(const unsigned long width, const unsigned long height,
                                      const unsigned long depth, unsigned long, unsigned long)
{
    mDisplayWidth = width;
    mDisplayHeight = height;
    mDisplayDepth = depth;
    return kGXOK;
}

GXResult GXDirectDraw::SetCooperativeLevel(PlatWindow* const window, const unsigned long flags)
{
    mWindow = window;
    mCooperativeFlags = flags;
    return kGXOK;
}

GXResult GXDirectDraw::CreateSurface(GXSURFACEDESC* const desc, GXSurface** const out, void*)
{
    GXLockGuard guard;
    return GXCreateSurface(*this, desc, out);
}

// Fixed figures, 512 MiB in total and 448 MiB free, whatever has been allocated.
GXResult GXDirectDraw::GetAvailableVidMem(GXSCAPS*, unsigned long* const total,
                                          unsigned long* const free)
{
    if (total != nullptr)
        *total = 0x20000000;
    if (free != nullptr)
        *free = 0x1C000000;
    return kGXOK;
}

GXResult GXDirectDraw::GetDeviceIdentifier(GXDEVICEIDENTIFIER* const id, unsigned long)
{
    GXLockGuard guard;
    std::memset(id, 0, sizeof *id);
    const WGPUAdapterInfo& info = GXGetCore().adapterInfo;
    // The adapter's name is a pointer with a length and need not end in a zero, hence the
    // precision in the format. A null pointer is replaced by an empty string.
    std::snprintf(id->description, sizeof id->description, "wgpu %.*s",
                  static_cast<int>(GXViewLength(info.device)),
                  info.device.data != nullptr ? info.device.data : "");
    id->vendorID = info.vendorID;
    id->deviceID = info.deviceID;
    return kGXOK;
}

GXResult GXDirectDraw::EnumDevices(long (*const callback)(const char*, const char*, GXDEVICEDESC*,
                                                          void*),
                                   void* const context)
{
    GXDEVICEDESC device;
    device.deviceCaps = 0x90001;
    device.second = 1280;
    // There is one device to report, so the callback's return value has nothing to stop and is not
    // read.
    callback("wgpu", "wgpu", &device, context);
    return kGXOK;
}

// The new buffer starts with one reference, which belongs to the caller, and lives in CPU memory
// until Optimize gives it a GPU copy.
GXResult GXDirectDraw::CreateVertexBuffer(GXVERTEXBUFFERDESC* const desc,
                                          GXVertexBuffer** const out, unsigned long)
{
    GXLockGuard guard;
    *out = new GXVertexBuffer(desc->vertexFormat, desc->vertexCount);
    return kGXOK;
}

GXResult GXCreateDirectDraw(const void*, GXDirectDraw** const out)
{
    GXLockGuard guard;
    *out = nullptr;
    if (!GXGetCore().Start())
        return kGXFailed;
    // A display made again after a display change goes on with the pipelines its end left.
    GXResumeWarmUp();
    *out = new GXDirectDraw;
    return kGXOK;
}

// The callback's return value is not read, so it cannot end the enumeration early.
GXResult GXDirectDrawEnumerateEx(long (*const callback)(const void*, const char*, const char*,
                                                        void*, void*),
                                 void* const context, unsigned long)
{
    const unsigned long count = GXGetAdapterCount();
    for (unsigned long i = 0; i < count; ++i)
        callback(nullptr, GXGetAdapterName(i), "display", context, &sMonitor);
    return kGXOK;
}

// The entry points of the display that the program calls directly.
ESResult GXDirectDrawCreate(const void* const guid, GXDirectDraw** const device)
{
    GXDirectDraw* created = nullptr;
    const GXResult result = GXCreateDirectDraw(guid, &created);
    // A caller passing null learns only whether creation works, and the object is released at
    // once. On failure a non-null `device` receives null.
    if (device != nullptr)
        *device = created;
    else if (created != nullptr)
        created->Release();
    return result;
}

void GXSetAdapterChoice(const long index)
{
    // Every negative index is passed on as the one value ~0ul.
    GXSetAdapterChoiceIndex(index >= 0 ? static_cast<unsigned long>(index) : ~0ul);
}

long GXGetActiveAdapter()
{
    return static_cast<long>(GXGetActiveAdapterIndex());
}

bool GXActiveAdapterIsSoftware()
{
    return GXIsActiveAdapterSoftware();
}

// Format bits other than these four add nothing. 0x112 gives 12 + 12 + 8 = 32 bytes, and 0x152,
// with the colour, gives 36.
uint64_t GXVertexSize(const uint64_t vertexFormat)
{
    return ((vertexFormat & 0x2) != 0 ? 12 : 0) + ((vertexFormat & 0x10) != 0 ? 12 : 0) +
           ((vertexFormat & 0x40) != 0 ? 4 : 0) + ((vertexFormat & 0x100) != 0 ? 8 : 0);
}

namespace {

// The vertex buffers made and not yet released (used with the GX lock held); only walked to let
// go of their GPU copies, where the order does not matter.
std::set<GXVertexBuffer*>& HeldVertexBuffers()
{
    // The set is allocated once and not deleted, so a buffer destroyed late in program exit can
    // still take itself out of it.
    static auto* const sHeld = new std::set<GXVertexBuffer*>;
    return *sHeld;
}

} // namespace

GXVertexBuffer::GXVertexBuffer(const uint64_t vertexFormat, const uint64_t vertexCount)
    : mVertexSize(GXVertexSize(vertexFormat)), mVertexCount(vertexCount)
{
    // Zeroed, with 4 spare bytes so that an upload end rounded up to a multiple of 4 stays inside
    // the allocation.
    mMemory = static_cast<uint8_t*>(std::calloc(mVertexSize * mVertexCount + 4, 1));
    // The set is shared and no lock is taken here, so whoever constructs or deletes a buffer must
    // hold the GX lock, as CreateVertexBuffer and Release do.
    HeldVertexBuffers().insert(this);
}

GXVertexBuffer::~GXVertexBuffer()
{
    HeldVertexBuffers().erase(this);
    std::free(mMemory);
}

// The CPU copy stays whole, so a later Optimize can build the GPU copy again. Clearing the pointer
// makes a second call, or a Write, do nothing.
void GXVertexBuffer::ReleaseGPUBuffer()
{
    if (mBuffer != nullptr)
        GXGetCore().ReleaseBuffer(mBuffer);
    mBuffer = nullptr;
}

// Buffers stay in the set, so the walk is not disturbed. The result counts every held buffer,
// including those that had no GPU copy.
size_t GXReleaseHeldVertexBuffers()
{
    for (GXVertexBuffer* const buffer : HeldVertexBuffers())
        buffer->ReleaseGPUBuffer();
    return HeldVertexBuffers().size();
}

// Hands out the whole array, whatever the flags, and takes no lock. The array is not reallocated,
// so the pointer stays good for the buffer's life.
GXResult GXVertexBuffer::Lock(unsigned long, void** const pointer, unsigned long* const size)
{
    *pointer = mMemory;
    if (size != nullptr)
        *size = static_cast<unsigned long>(mVertexSize * mVertexCount);
    return kGXOK;
}

// Takes byte offsets, which callers round to multiples of 4 because WebGPU queue writes require
// it. Without a GPU copy there is nothing to update.
void GXVertexBuffer::Write(const unsigned long start, const unsigned long end)
{
    if (mBuffer == nullptr || start >= end)
        return;
    gWGPU->wgpuQueueWriteBuffer(GXGetCore().queue, mBuffer, start, mMemory + start, end - start);
}

GXResult GXVertexBuffer::Unlock()
{
    GXLockGuard guard;
    // Uploads the whole array; UnlockRange is the cheaper way when few vertices changed.
    Write(0, (mVertexSize * mVertexCount + 3) & ~3ul);
    return kGXOK;
}

// Rounds outwards to 4 bytes and clamps the end to the buffer's rounded size. With 32-byte
// vertices, first 10 and count 5 give bytes 320 to 480.
void GXVertexBuffer::UploadRange(const unsigned long first, const unsigned long count,
                                 unsigned long& start, unsigned long& end) const
{
    const unsigned long whole = (mVertexSize * mVertexCount + 3) & ~3ul;
    start = (mVertexSize * first) & ~3ul;
    end = (mVertexSize * (first + count) + 3) & ~3ul;
    if (end > whole)
        end = whole;
}

GXResult GXVertexBuffer::UnlockRange(const unsigned long first, const unsigned long count)
{
    GXLockGuard guard;
    // Rejected before anything is uploaded. A count of 0 within range passes and uploads nothing,
    // as start and end come out equal.
    if (first + count > mVertexCount)
        return kGXInvalidArgument;
    unsigned long start = 0;
    unsigned long end = 0;
    UploadRange(first, count, start, end);
    Write(start, end);
    return kGXOK;
}

// The first call creates the GPU copy and later calls only refresh it. A buffer of size 0 is
// refused, and on failure the CPU copy remains usable.
GXResult GXVertexBuffer::Optimize(void*, unsigned long)
{
    GXLockGuard guard;
    if (mBuffer == nullptr) {
        const unsigned long size = (mVertexSize * mVertexCount + 3) & ~3ul;
        if (size == 0)
            return kGXInvalidArgument;
        if (!GXGetCore().Started())
            return kGXFailed;
        mBuffer = CreateBuffer(size, WGPUBufferUsage_Vertex);
        if (mBuffer == nullptr)
            return kGXFailed;
    }
    // Needed after creation too, since a new GPU buffer holds none of the vertices yet.
    Write(0, (mVertexSize * mVertexCount + 3) & ~3ul);
    return kGXOK;
}

unsigned long GXVertexBuffer::AddRef()
{
    GXLockGuard guard;
    return static_cast<unsigned long>(++mReferences);
}

unsigned long GXVertexBuffer::Release()
{
    GXLockGuard guard;
    const uint64_t count = --mReferences;
    if (count == 0) {
        // The GPU copy has to go here, before the delete, because the destructor frees only the
        // CPU memory.
        if (mBuffer != nullptr)
            GXGetCore().ReleaseBuffer(mBuffer);
        delete this;
    }
    return static_cast<unsigned long>(count);
}
