// The part of the standard WebGPU C interface (webgpu.h, the revision with string views,
// callback-info records with modes and texel-copy records) that the GX layer calls, with the
// names, record layouts and enumeration values of that interface. The implementation is a shared
// library opened at run time (GXWebGPULoader.cpp); its entry points are reached through the table
// `GXWebGPUProcs`, so that a missing library or entry point means "no adapter", never a crash.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Base of the flag types below. Values are joined with OR: a texture that is written by copies and
// sampled has usage 0x2 | 0x4 = 0x6.
typedef uint64_t WGPUFlags;
// Four bytes wide, unlike the one-byte C++ `bool`. The records below are passed to a C library by
// address, so replacing it with `bool` would shift the fields that follow.
typedef uint32_t WGPUBool;

// Put in the length of a string view to say that the text ends at its zero byte and has to be
// measured.
#define WGPU_STRLEN SIZE_MAX
// As a binding or buffer range size, it means everything from the offset to the end of the buffer.
#define WGPU_WHOLE_SIZE UINT64_MAX
// Required in a colour attachment whose view is not three-dimensional. Zero is not a substitute,
// because it names slice 0.
#define WGPU_DEPTH_SLICE_UNDEFINED UINT32_MAX
// Selects all levels from the base level onwards, so a view need not know how many the texture
// has.
#define WGPU_MIP_LEVEL_COUNT_UNDEFINED UINT32_MAX
// The same for array layers; the base layer still applies.
#define WGPU_ARRAY_LAYER_COUNT_UNDEFINED UINT32_MAX

// Text with an explicit length. The bytes need not end in zero, so `data` must not be handed to C
// string functions unless the length is `WGPU_STRLEN`.
typedef struct WGPUStringView
{
    const char* data;
    size_t length;
} WGPUStringView;

// The handles are pointers to incomplete types, so the compiler rejects a texture where a view is
// expected. The objects behind them are reference counted: each owned handle is given up once with
// its own Release entry point, and a pending GPU use keeps the object alive inside the library.
typedef struct WGPUAdapterImpl* WGPUAdapter;
typedef struct WGPUBindGroupImpl* WGPUBindGroup;
typedef struct WGPUBindGroupLayoutImpl* WGPUBindGroupLayout;
typedef struct WGPUBufferImpl* WGPUBuffer;
typedef struct WGPUCommandBufferImpl* WGPUCommandBuffer;
typedef struct WGPUCommandEncoderImpl* WGPUCommandEncoder;
typedef struct WGPUDeviceImpl* WGPUDevice;
typedef struct WGPUInstanceImpl* WGPUInstance;
typedef struct WGPUPipelineLayoutImpl* WGPUPipelineLayout;
// The table below resolves no call that creates one; the type is here because the render pass
// record has a field for it, which stays null.
typedef struct WGPUQuerySetImpl* WGPUQuerySet;
typedef struct WGPUQueueImpl* WGPUQueue;
typedef struct WGPURenderPassEncoderImpl* WGPURenderPassEncoder;
typedef struct WGPURenderPipelineImpl* WGPURenderPipeline;
typedef struct WGPUSamplerImpl* WGPUSampler;
typedef struct WGPUShaderModuleImpl* WGPUShaderModule;
typedef struct WGPUSurfaceImpl* WGPUSurface;
typedef struct WGPUTextureImpl* WGPUTexture;
typedef struct WGPUTextureViewImpl* WGPUTextureView;

// Enumerations (32-bit values).
typedef uint32_t WGPUAdapterType;
constexpr WGPUAdapterType WGPUAdapterType_DiscreteGPU = 1;
constexpr WGPUAdapterType WGPUAdapterType_IntegratedGPU = 2;
constexpr WGPUAdapterType WGPUAdapterType_CPU = 3;
constexpr WGPUAdapterType WGPUAdapterType_Unknown = 4;

typedef uint32_t WGPUAddressMode;
constexpr WGPUAddressMode WGPUAddressMode_ClampToEdge = 1;
constexpr WGPUAddressMode WGPUAddressMode_Repeat = 2;
constexpr WGPUAddressMode WGPUAddressMode_MirrorRepeat = 3;

typedef uint32_t WGPUBackendType;
// Leaves the choice of backend to the library when used in the adapter request.
constexpr WGPUBackendType WGPUBackendType_Undefined = 0;
constexpr WGPUBackendType WGPUBackendType_Null = 1;
constexpr WGPUBackendType WGPUBackendType_WebGPU = 2;
constexpr WGPUBackendType WGPUBackendType_D3D11 = 3;
constexpr WGPUBackendType WGPUBackendType_D3D12 = 4;
constexpr WGPUBackendType WGPUBackendType_Metal = 5;
constexpr WGPUBackendType WGPUBackendType_Vulkan = 6;
constexpr WGPUBackendType WGPUBackendType_OpenGL = 7;
constexpr WGPUBackendType WGPUBackendType_OpenGLES = 8;

typedef uint32_t WGPUBlendFactor;
// The factor Zero has the value 1, so a zero-filled blend record does not spell "multiply by
// zero"; factors have to be set explicitly.
constexpr WGPUBlendFactor WGPUBlendFactor_Zero = 1;
constexpr WGPUBlendFactor WGPUBlendFactor_One = 2;
constexpr WGPUBlendFactor WGPUBlendFactor_Src = 3;
constexpr WGPUBlendFactor WGPUBlendFactor_OneMinusSrc = 4;
constexpr WGPUBlendFactor WGPUBlendFactor_SrcAlpha = 5;
constexpr WGPUBlendFactor WGPUBlendFactor_OneMinusSrcAlpha = 6;
constexpr WGPUBlendFactor WGPUBlendFactor_Dst = 7;
constexpr WGPUBlendFactor WGPUBlendFactor_OneMinusDst = 8;
constexpr WGPUBlendFactor WGPUBlendFactor_DstAlpha = 9;
constexpr WGPUBlendFactor WGPUBlendFactor_OneMinusDstAlpha = 10;
constexpr WGPUBlendFactor WGPUBlendFactor_SrcAlphaSaturated = 11;

typedef uint32_t WGPUBlendOperation;
constexpr WGPUBlendOperation WGPUBlendOperation_Add = 1;

typedef uint32_t WGPUBufferBindingType;
// Zero marks the kind as unused, so a zero-filled layout entry needs only the one kind it binds to
// be filled in.
constexpr WGPUBufferBindingType WGPUBufferBindingType_BindingNotUsed = 0;
constexpr WGPUBufferBindingType WGPUBufferBindingType_Uniform = 2;
constexpr WGPUBufferBindingType WGPUBufferBindingType_ReadOnlyStorage = 4;

// Decides where a callback may run. WaitAnyOnly needs a wait call, which the table below does not
// resolve. AllowProcessEvents lets it run inside `wgpuInstanceProcessEvents`, on the caller's
// thread. AllowSpontaneous lets it run at other moments and on other threads, so its handler must
// be ready for that.
typedef uint32_t WGPUCallbackMode;
constexpr WGPUCallbackMode WGPUCallbackMode_WaitAnyOnly = 1;
constexpr WGPUCallbackMode WGPUCallbackMode_AllowProcessEvents = 2;
constexpr WGPUCallbackMode WGPUCallbackMode_AllowSpontaneous = 3;

// The numbers are those of the interface and have gaps here, because only part of the list is
// declared. A new constant needs its interface value, not the next free number.
typedef uint32_t WGPUCompareFunction;
constexpr WGPUCompareFunction WGPUCompareFunction_Undefined = 0;
constexpr WGPUCompareFunction WGPUCompareFunction_Never = 1;
constexpr WGPUCompareFunction WGPUCompareFunction_Less = 2;
constexpr WGPUCompareFunction WGPUCompareFunction_LessEqual = 4;
constexpr WGPUCompareFunction WGPUCompareFunction_GreaterEqual = 7;
constexpr WGPUCompareFunction WGPUCompareFunction_Always = 8;

typedef uint32_t WGPUCompositeAlphaMode;
constexpr WGPUCompositeAlphaMode WGPUCompositeAlphaMode_Auto = 0;

typedef uint32_t WGPUCullMode;
constexpr WGPUCullMode WGPUCullMode_None = 1;
constexpr WGPUCullMode WGPUCullMode_Front = 2;
constexpr WGPUCullMode WGPUCullMode_Back = 3;

typedef uint32_t WGPUErrorType;

typedef uint32_t WGPUFeatureLevel;
constexpr WGPUFeatureLevel WGPUFeatureLevel_Core = 2;

typedef uint32_t WGPUFilterMode;
constexpr WGPUFilterMode WGPUFilterMode_Nearest = 1;
constexpr WGPUFilterMode WGPUFilterMode_Linear = 2;

typedef uint32_t WGPUFrontFace;
constexpr WGPUFrontFace WGPUFrontFace_CCW = 1;

typedef uint32_t WGPUIndexFormat;
constexpr WGPUIndexFormat WGPUIndexFormat_Undefined = 0;
// Two bytes per index, so an index reaches vertices 0 to 65535 counted from the base vertex given
// to the draw call.
constexpr WGPUIndexFormat WGPUIndexFormat_Uint16 = 1;

// Load keeps the attachment's earlier contents, and Clear fills it with the clear value first. A
// pass that continues a picture must use Load or it wipes what earlier passes drew.
typedef uint32_t WGPULoadOp;
constexpr WGPULoadOp WGPULoadOp_Load = 1;
constexpr WGPULoadOp WGPULoadOp_Clear = 2;

typedef uint32_t WGPUMapAsyncStatus;
constexpr WGPUMapAsyncStatus WGPUMapAsyncStatus_Success = 1;

typedef uint32_t WGPUMipmapFilterMode;
constexpr WGPUMipmapFilterMode WGPUMipmapFilterMode_Nearest = 1;
constexpr WGPUMipmapFilterMode WGPUMipmapFilterMode_Linear = 2;

typedef uint32_t WGPUPowerPreference;
constexpr WGPUPowerPreference WGPUPowerPreference_LowPower = 1;
constexpr WGPUPowerPreference WGPUPowerPreference_HighPerformance = 2;

// Fifo, which waits for the display, is the mode every surface supports. The others have to be
// found in the surface's capabilities before they are configured.
typedef uint32_t WGPUPresentMode;
constexpr WGPUPresentMode WGPUPresentMode_Fifo = 1;
constexpr WGPUPresentMode WGPUPresentMode_FifoRelaxed = 2;
constexpr WGPUPresentMode WGPUPresentMode_Immediate = 3;
constexpr WGPUPresentMode WGPUPresentMode_Mailbox = 4;

// Only list topologies are declared, so `stripIndexFormat` in the primitive state stays Undefined.
typedef uint32_t WGPUPrimitiveTopology;
constexpr WGPUPrimitiveTopology WGPUPrimitiveTopology_PointList = 1;
constexpr WGPUPrimitiveTopology WGPUPrimitiveTopology_LineList = 2;
constexpr WGPUPrimitiveTopology WGPUPrimitiveTopology_TriangleList = 4;

typedef uint32_t WGPUQueueWorkDoneStatus;

typedef uint32_t WGPURequestAdapterStatus;
constexpr WGPURequestAdapterStatus WGPURequestAdapterStatus_Success = 1;

typedef uint32_t WGPURequestDeviceStatus;
constexpr WGPURequestDeviceStatus WGPURequestDeviceStatus_Success = 1;

// Tags for chained records. The library reads the tag to learn which record it has been given, so
// a wrong tag makes it read the memory as another layout.
typedef uint32_t WGPUSType;
constexpr WGPUSType WGPUSType_ShaderSourceWGSL = 2;
constexpr WGPUSType WGPUSType_SurfaceSourceMetalLayer = 4;
constexpr WGPUSType WGPUSType_SurfaceSourceWindowsHWND = 5;
constexpr WGPUSType WGPUSType_SurfaceSourceXlibWindow = 6;
constexpr WGPUSType WGPUSType_SurfaceSourceWaylandSurface = 7;

typedef uint32_t WGPUSamplerBindingType;
constexpr WGPUSamplerBindingType WGPUSamplerBindingType_BindingNotUsed = 0;
constexpr WGPUSamplerBindingType WGPUSamplerBindingType_Filtering = 2;
constexpr WGPUSamplerBindingType WGPUSamplerBindingType_Comparison = 4;

typedef uint32_t WGPUStatus;
constexpr WGPUStatus WGPUStatus_Success = 1;

typedef uint32_t WGPUStencilOperation;
constexpr WGPUStencilOperation WGPUStencilOperation_Keep = 1;

typedef uint32_t WGPUStorageTextureAccess;
constexpr WGPUStorageTextureAccess WGPUStorageTextureAccess_BindingNotUsed = 0;

typedef uint32_t WGPUStoreOp;
constexpr WGPUStoreOp WGPUStoreOp_Store = 1;
// Drops the contents when the pass ends, which suits depth that no later pass reads; a later Load
// would not bring it back.
constexpr WGPUStoreOp WGPUStoreOp_Discard = 2;

typedef uint32_t WGPUSurfaceGetCurrentTextureStatus;
// The two success values both come with a usable texture. Suboptimal means that it can be drawn
// and presented, but the surface would be better configured again.
constexpr WGPUSurfaceGetCurrentTextureStatus WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal = 1;
constexpr WGPUSurfaceGetCurrentTextureStatus WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal =
    2;

typedef uint32_t WGPUTextureAspect;
constexpr WGPUTextureAspect WGPUTextureAspect_All = 1;

typedef uint32_t WGPUTextureDimension;
constexpr WGPUTextureDimension WGPUTextureDimension_2D = 2;

typedef uint32_t WGPUTextureFormat;
constexpr WGPUTextureFormat WGPUTextureFormat_Undefined = 0;
constexpr WGPUTextureFormat WGPUTextureFormat_R8Unorm = 0x01;
constexpr WGPUTextureFormat WGPUTextureFormat_R32Float = 0x0C;
// RGBA8 and BGRA8 differ only in byte order. BGRA8 stores blue first, which on a little-endian
// machine is the 32-bit value 0xAARRGGBB.
constexpr WGPUTextureFormat WGPUTextureFormat_RGBA8Unorm = 0x12;
constexpr WGPUTextureFormat WGPUTextureFormat_BGRA8Unorm = 0x17;
// Has no stencil part, so the stencil fields of passes and pipelines that use it must stay
// neutral.
constexpr WGPUTextureFormat WGPUTextureFormat_Depth32Float = 0x2A;

typedef uint32_t WGPUVertexFormat;
// Four bytes that the shader sees as four floats, each divided by 255: byte 255 arrives as 1.0 and
// 51 as 0.2.
constexpr WGPUVertexFormat WGPUVertexFormat_Unorm8x4 = 0x09;
// Takes 8 bytes in the vertex, against 12 for Float32x3; the attribute offsets and the stride have
// to agree with these sizes.
constexpr WGPUVertexFormat WGPUVertexFormat_Float32x2 = 0x1D;
constexpr WGPUVertexFormat WGPUVertexFormat_Float32x3 = 0x1E;

// 1 is a buffer stepped per vertex in both numberings the implementation has used.
typedef uint32_t WGPUVertexStepMode;
constexpr WGPUVertexStepMode WGPUVertexStepMode_Vertex = 1;

typedef uint32_t WGPUTextureSampleType;
constexpr WGPUTextureSampleType WGPUTextureSampleType_BindingNotUsed = 0;
constexpr WGPUTextureSampleType WGPUTextureSampleType_Float = 2;
// For textures such as R32Float, which cannot be filtered without an optional device feature. A
// layout that declares Float for them, or pairs them with a filtering sampler, fails validation.
constexpr WGPUTextureSampleType WGPUTextureSampleType_UnfilterableFloat = 3;
constexpr WGPUTextureSampleType WGPUTextureSampleType_Depth = 4;

typedef uint32_t WGPUTextureViewDimension;
constexpr WGPUTextureViewDimension WGPUTextureViewDimension_Undefined = 0;
constexpr WGPUTextureViewDimension WGPUTextureViewDimension_2D = 2;
constexpr WGPUTextureViewDimension WGPUTextureViewDimension_2DArray = 3;

// The implementation's log levels (its logging extension).
typedef uint32_t WGPULoggingType;
constexpr WGPULoggingType WGPULoggingType_Verbose = 1;
constexpr WGPULoggingType WGPULoggingType_Info = 2;
constexpr WGPULoggingType WGPULoggingType_Warning = 3;
constexpr WGPULoggingType WGPULoggingType_Error = 4;

// Bit flags (64-bit).
typedef WGPUFlags WGPUBufferUsage;
// A buffer mapped for reading may otherwise be used only as a copy target. Reading pixels back
// therefore takes a separate MapRead | CopyDst buffer, 0x9, into which the texture is copied.
constexpr WGPUBufferUsage WGPUBufferUsage_MapRead = 0x1;
constexpr WGPUBufferUsage WGPUBufferUsage_CopySrc = 0x4;
// Also needed for `wgpuQueueWriteBuffer`, so a uniform or vertex buffer filled that way combines
// it with its own usage.
constexpr WGPUBufferUsage WGPUBufferUsage_CopyDst = 0x8;
constexpr WGPUBufferUsage WGPUBufferUsage_Index = 0x10;
constexpr WGPUBufferUsage WGPUBufferUsage_Vertex = 0x20;
constexpr WGPUBufferUsage WGPUBufferUsage_Uniform = 0x40;
constexpr WGPUBufferUsage WGPUBufferUsage_Storage = 0x80;

typedef WGPUFlags WGPUColorWriteMask;
constexpr WGPUColorWriteMask WGPUColorWriteMask_None = 0x0;
// One bit for each of red, green, blue and alpha: 1 + 2 + 4 + 8 = 15. None still runs the
// pipeline's depth work but leaves the colour alone.
constexpr WGPUColorWriteMask WGPUColorWriteMask_All = 0xF;

typedef WGPUFlags WGPUMapMode;
constexpr WGPUMapMode WGPUMapMode_Read = 0x1;

// Used as a mask in the layout entries: a binding read by both stages has visibility 0x1 | 0x2 =
// 0x3.
typedef WGPUFlags WGPUShaderStage;
constexpr WGPUShaderStage WGPUShaderStage_Vertex = 0x1;
constexpr WGPUShaderStage WGPUShaderStage_Fragment = 0x2;

// Fixed when the texture is created. Each later use is checked against it: uploads with
// `wgpuQueueWriteTexture` need CopyDst, and drawing into the texture needs RenderAttachment.
typedef WGPUFlags WGPUTextureUsage;
constexpr WGPUTextureUsage WGPUTextureUsage_CopySrc = 0x1;
constexpr WGPUTextureUsage WGPUTextureUsage_CopyDst = 0x2;
constexpr WGPUTextureUsage WGPUTextureUsage_TextureBinding = 0x4;
constexpr WGPUTextureUsage WGPUTextureUsage_RenderAttachment = 0x10;

// Records.
typedef struct WGPUChainedStruct
{
    // Extension records form a linked list ended by null. They only have to live until the call
    // that takes them returns.
    const struct WGPUChainedStruct* next;
    WGPUSType sType;
} WGPUChainedStruct;

// The variant for records that the library fills in, hence the pointer without `const`.
typedef struct WGPUChainedStructOut
{
    struct WGPUChainedStructOut* next;
    WGPUSType sType;
} WGPUChainedStructOut;

// Returned by the asynchronous calls to name the pending operation. The result itself arrives
// through the callback, so ignoring the future loses nothing when events are processed.
typedef struct WGPUFuture
{
    uint64_t id;
} WGPUFuture;

// Filled by `wgpuAdapterGetInfo`. The strings belong to the library until
// `wgpuAdapterInfoFreeMembers` gives them back, so any text that is kept must be copied before
// that call.
typedef struct WGPUAdapterInfo
{
    WGPUChainedStructOut* nextInChain;
    WGPUStringView vendor;
    WGPUStringView architecture;
    WGPUStringView device;
    WGPUStringView description;
    WGPUBackendType backendType;
    WGPUAdapterType adapterType;
    uint32_t vendorID;
    uint32_t deviceID;
} WGPUAdapterInfo;

// What to look for in an adapter. The power preference is a hint, while the backend type and the
// surface narrow the choice and can leave no adapter at all.
typedef struct WGPURequestAdapterOptions
{
    const WGPUChainedStruct* nextInChain;
    WGPUFeatureLevel featureLevel;
    WGPUPowerPreference powerPreference;
    // Asks for a fallback adapter, typically a software one; the request fails if there is none.
    WGPUBool forceFallbackAdapter;
    WGPUBackendType backendType;
    // Null when nothing has to be presented. Otherwise the surface must exist before the request,
    // which fixes the order: instance, surface, adapter, device.
    WGPUSurface compatibleSurface;
} WGPURequestAdapterOptions;

// The adapter is usable only with the status Success, and then belongs to the receiver. The
// message view is valid only during the call, so copy it to keep it.
typedef void (*WGPURequestAdapterCallback)(WGPURequestAdapterStatus status, WGPUAdapter adapter,
                                           WGPUStringView message, void* userdata1,
                                           void* userdata2);
// The two user pointers come back to the callback unchanged. What they point to must outlive the
// operation, which for a stack variable means processing events until the callback has run.
typedef struct WGPURequestAdapterCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUCallbackMode mode;
    WGPURequestAdapterCallback callback;
    void* userdata1;
    void* userdata2;
} WGPURequestAdapterCallbackInfo;

// Follows the same pattern as the adapter callback: check the status first, then take over the
// device.
typedef void (*WGPURequestDeviceCallback)(WGPURequestDeviceStatus status, WGPUDevice device,
                                          WGPUStringView message, void* userdata1, void* userdata2);
typedef struct WGPURequestDeviceCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUCallbackMode mode;
    WGPURequestDeviceCallback callback;
    void* userdata1;
    void* userdata2;
} WGPURequestDeviceCallbackInfo;

// The device comes as a pointer to the handle, unlike in the request callbacks, and the handle is
// not passed on for the receiver to release.
typedef void (*WGPUDeviceLostCallback)(const WGPUDevice* device, uint32_t reason,
                                       WGPUStringView message, void* userdata1, void* userdata2);
typedef struct WGPUDeviceLostCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUCallbackMode mode;
    WGPUDeviceLostCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUDeviceLostCallbackInfo;

// Receives validation and other errors that no error scope caught. Creation calls report trouble
// this way and can still return a non-null handle, so a null test alone does not show that they
// worked.
typedef void (*WGPUUncapturedErrorCallback)(const WGPUDevice* device, WGPUErrorType type,
                                            WGPUStringView message, void* userdata1,
                                            void* userdata2);
// Has no mode field, unlike the other device callback: it may run whenever the library finds an
// error, including in the middle of a call.
typedef struct WGPUUncapturedErrorCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUUncapturedErrorCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUUncapturedErrorCallbackInfo;

typedef struct WGPUQueueDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUQueueDescriptor;

// The lost and error callbacks are part of device creation, and the table below has no call to set
// them later. They must be ready before the device is requested.
typedef struct WGPUDeviceDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    size_t requiredFeatureCount;
    const uint32_t* requiredFeatures;
    // Kept untyped, as the limits record is not declared here. Null asks for the default limits.
    const void* requiredLimits;
    WGPUQueueDescriptor defaultQueue;
    WGPUDeviceLostCallbackInfo deviceLostCallbackInfo;
    WGPUUncapturedErrorCallbackInfo uncapturedErrorCallbackInfo;
} WGPUDeviceDescriptor;

// Gets the library's log lines with a level from `WGPULoggingType`. It is attached with
// `wgpuDeviceSetLoggingCallback` once the device exists.
typedef void (*WGPULoggingCallback)(WGPULoggingType type, WGPUStringView message, void* userdata1,
                                    void* userdata2);
typedef struct WGPULoggingCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPULoggingCallback callback;
    void* userdata1;
    void* userdata2;
} WGPULoggingCallbackInfo;

// Success means that `wgpuBufferGetConstMappedRange` may now be called. The pointer it returns is
// valid until `wgpuBufferUnmap`, and the GPU cannot use the buffer while it is mapped.
typedef void (*WGPUBufferMapCallback)(WGPUMapAsyncStatus status, WGPUStringView message,
                                      void* userdata1, void* userdata2);
typedef struct WGPUBufferMapCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUCallbackMode mode;
    WGPUBufferMapCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUBufferMapCallbackInfo;

// Runs when the work submitted before the request has finished, which lets the caller count the
// submissions still in flight.
typedef void (*WGPUQueueWorkDoneCallback)(WGPUQueueWorkDoneStatus status, WGPUStringView message,
                                          void* userdata1, void* userdata2);
typedef struct WGPUQueueWorkDoneCallbackInfo
{
    const WGPUChainedStruct* nextInChain;
    WGPUCallbackMode mode;
    WGPUQueueWorkDoneCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUQueueWorkDoneCallbackInfo;

// Size and usage cannot change after creation, so a buffer that has to grow is replaced, along
// with the bind groups that refer to it.
typedef struct WGPUBufferDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUBufferUsage usage;
    uint64_t size;
    // Gives a buffer that starts out mapped and must be unmapped before the GPU uses it; the size
    // must then be a multiple of 4.
    WGPUBool mappedAtCreation;
} WGPUBufferDescriptor;

// The last field must be 1 for a plain two-dimensional texture. A zero in any field makes a copy
// empty and a texture description invalid.
typedef struct WGPUExtent3D
{
    uint32_t width;
    uint32_t height;
    uint32_t depthOrArrayLayers;
} WGPUExtent3D;

typedef struct WGPUOrigin3D
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
} WGPUOrigin3D;

typedef struct WGPUTextureDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUTextureUsage usage;
    WGPUTextureDimension dimension;
    WGPUExtent3D size;
    WGPUTextureFormat format;
    // At least 1. A full chain halves the larger side down to 1: a 256 by 64 texture has 9 levels,
    // 256, 128, 64, 32, 16, 8, 4, 2, 1.
    uint32_t mipLevelCount;
    // 1 for ordinary textures; it must equal the `count` of pipelines that draw into the texture.
    uint32_t sampleCount;
    size_t viewFormatCount;
    // Further formats in which views may be made; with a count of zero only the texture's own
    // format, or a view of one of its aspects, is allowed.
    const WGPUTextureFormat* viewFormats;
} WGPUTextureDescriptor;

// A view selects levels and layers of a texture. A render attachment may cover only one level,
// while a sampling view can span the whole chain, so one texture often needs two views.
typedef struct WGPUTextureViewDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUTextureFormat format;
    WGPUTextureViewDimension dimension;
    uint32_t baseMipLevel;
    uint32_t mipLevelCount;
    uint32_t baseArrayLayer;
    uint32_t arrayLayerCount;
    WGPUTextureAspect aspect;
    // Zero takes over the usage of the texture.
    WGPUTextureUsage usage;
} WGPUTextureViewDescriptor;

// Samplers hold no reference to a texture, so one sampler can serve many textures that want the
// same filtering and addressing.
typedef struct WGPUSamplerDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUAddressMode addressModeU;
    WGPUAddressMode addressModeV;
    WGPUAddressMode addressModeW;
    WGPUFilterMode magFilter;
    WGPUFilterMode minFilter;
    WGPUMipmapFilterMode mipmapFilter;
    float lodMinClamp;
    float lodMaxClamp;
    // Undefined makes an ordinary sampler. Any other value makes a comparison sampler, whose
    // layout entry must be Comparison.
    WGPUCompareFunction compare;
    // Must be at least 1, so a zero-filled record is not valid. Values above 1 also require all
    // three filters to be Linear.
    uint16_t maxAnisotropy;
} WGPUSamplerDescriptor;

typedef struct WGPUBufferBindingLayout
{
    const WGPUChainedStruct* nextInChain;
    WGPUBufferBindingType type;
    // When set, each `wgpuRenderPassEncoderSetBindGroup` supplies an offset for this binding, so
    // one group can serve many slices of a large buffer. Offsets must be aligned, by default to
    // 256 bytes: a 100-byte block then occupies 256.
    WGPUBool hasDynamicOffset;
    // Zero postpones the size check to each draw; a real size lets it be made once, when the bind
    // group is created.
    uint64_t minBindingSize;
} WGPUBufferBindingLayout;

// A Filtering entry also accepts a sampler that uses only Nearest; a comparison sampler needs its
// own type.
typedef struct WGPUSamplerBindingLayout
{
    const WGPUChainedStruct* nextInChain;
    WGPUSamplerBindingType type;
} WGPUSamplerBindingLayout;

typedef struct WGPUTextureBindingLayout
{
    const WGPUChainedStruct* nextInChain;
    WGPUTextureSampleType sampleType;
    WGPUTextureViewDimension viewDimension;
    WGPUBool multisampled;
} WGPUTextureBindingLayout;

// Only the unused access value is declared, so storage textures cannot be described here. The
// record has to stay because it takes up space at the end of each layout entry.
typedef struct WGPUStorageTextureBindingLayout
{
    const WGPUChainedStruct* nextInChain;
    WGPUStorageTextureAccess access;
    WGPUTextureFormat format;
    WGPUTextureViewDimension viewDimension;
} WGPUStorageTextureBindingLayout;

// One slot of a bind group. Exactly one of the four nested records describes it; the others stay
// zero, which means not used.
typedef struct WGPUBindGroupLayoutEntry
{
    const WGPUChainedStruct* nextInChain;
    // Matches the number in the shader's `@binding`; the numbers may have gaps, and the order of
    // the entries does not matter.
    uint32_t binding;
    WGPUShaderStage visibility;
    uint32_t bindingArraySize;
    WGPUBufferBindingLayout buffer;
    WGPUSamplerBindingLayout sampler;
    WGPUTextureBindingLayout texture;
    WGPUStorageTextureBindingLayout storageTexture;
} WGPUBindGroupLayoutEntry;

typedef struct WGPUBindGroupLayoutDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    size_t entryCount;
    const WGPUBindGroupLayoutEntry* entries;
} WGPUBindGroupLayoutDescriptor;

// The position in the array is the shader's `@group` number and the index given to
// `wgpuRenderPassEncoderSetBindGroup`. Pipelines that share a layout can keep their groups bound
// across a pipeline change.
typedef struct WGPUPipelineLayoutDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    size_t bindGroupLayoutCount;
    const WGPUBindGroupLayout* bindGroupLayouts;
    uint32_t immediateSize;
} WGPUPipelineLayoutDescriptor;

// Fills one slot with a buffer range, a sampler or a view. Only the matching handle is set, and
// the other two stay null.
typedef struct WGPUBindGroupEntry
{
    const WGPUChainedStruct* nextInChain;
    uint32_t binding;
    WGPUBuffer buffer;
    uint64_t offset;
    // Used for buffers only. `WGPU_WHOLE_SIZE` takes the rest of the buffer after the offset; with
    // a dynamic offset a fixed size is needed, or there is no room left to move.
    uint64_t size;
    WGPUSampler sampler;
    WGPUTextureView textureView;
} WGPUBindGroupEntry;

// The entries must match the layout one for one. A group cannot be changed afterwards and keeps
// its resources alive, so replacing a texture view means making a new group.
typedef struct WGPUBindGroupDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUBindGroupLayout layout;
    size_t entryCount;
    const WGPUBindGroupEntry* entries;
} WGPUBindGroupDescriptor;

// Carries the shader text. `chain` must stay the first member, because the library gets a pointer
// to it and casts back to the whole record after reading the tag.
typedef struct WGPUShaderSourceWGSL
{
    WGPUChainedStruct chain;
    WGPUStringView code;
} WGPUShaderSourceWGSL;

// Holds no code itself: `nextInChain` points to the `chain` of a `WGPUShaderSourceWGSL` whose tag
// is `WGPUSType_ShaderSourceWGSL`.
typedef struct WGPUShaderModuleDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUShaderModuleDescriptor;

// Left incomplete, so the shader states can only point to an existing array or to null, with a
// count of zero.
typedef struct WGPUConstantEntry WGPUConstantEntry;

// One shader input. A vertex with a Float32x3 at 0, an Unorm8x4 at 12 and a Float32x2 at 16 has a
// stride of 24.
typedef struct WGPUVertexAttribute
{
    const WGPUChainedStruct* nextInChain;
    WGPUVertexFormat format;
    uint64_t offset;
    uint32_t shaderLocation;
} WGPUVertexAttribute;

typedef struct WGPUVertexBufferLayout
{
    const WGPUChainedStruct* nextInChain;
    WGPUVertexStepMode stepMode;
    // Distance in bytes between vertices, a multiple of 4. Attribute data for vertex 3 with stride
    // 24 and offset 12 is read at 3 * 24 + 12 = 84.
    uint64_t arrayStride;
    size_t attributeCount;
    const WGPUVertexAttribute* attributes;
} WGPUVertexBufferLayout;

// The buffer position in `buffers` is the slot number used by
// `wgpuRenderPassEncoderSetVertexBuffer`. The arrays need to live only until the pipeline has been
// created.
typedef struct WGPUVertexState
{
    const WGPUChainedStruct* nextInChain;
    WGPUShaderModule module;
    WGPUStringView entryPoint;
    size_t constantCount;
    const WGPUConstantEntry* constants;
    size_t bufferCount;
    const WGPUVertexBufferLayout* buffers;
} WGPUVertexState;

typedef struct WGPUPrimitiveState
{
    const WGPUChainedStruct* nextInChain;
    WGPUPrimitiveTopology topology;
    WGPUIndexFormat stripIndexFormat;
    WGPUFrontFace frontFace;
    WGPUCullMode cullMode;
    // Setting it needs an optional device feature; without that, geometry outside the depth range
    // is clipped.
    WGPUBool unclippedDepth;
} WGPUPrimitiveState;

// Keep is the only operation declared, so stencil contents pass through unchanged. With a format
// that lacks stencil, the comparison should be Always or Undefined.
typedef struct WGPUStencilFaceState
{
    WGPUCompareFunction compare;
    WGPUStencilOperation failOp;
    WGPUStencilOperation depthFailOp;
    WGPUStencilOperation passOp;
} WGPUStencilFaceState;

// Not the same as `WGPUBool`: the interface has a third state for "not given", so that leaving out
// the depth write setting can be told apart from False.
typedef uint32_t WGPUOptionalBool;
constexpr WGPUOptionalBool WGPUOptionalBool_False = 0;
constexpr WGPUOptionalBool WGPUOptionalBool_True = 1;

typedef struct WGPUDepthStencilState
{
    const WGPUChainedStruct* nextInChain;
    WGPUTextureFormat format;
    WGPUOptionalBool depthWriteEnabled;
    // Decides whether a fragment passes against the stored depth. Always, with writes off, gives
    // drawing that ignores depth while still fitting a pass that has a depth attachment.
    WGPUCompareFunction depthCompare;
    WGPUStencilFaceState stencilFront;
    WGPUStencilFaceState stencilBack;
    uint32_t stencilReadMask;
    uint32_t stencilWriteMask;
    // A constant offset in depth steps, joined by a part that grows with the slope of the
    // triangle. It applies to triangles only and must be zero for lines and points.
    int32_t depthBias;
    float depthBiasSlopeScale;
    float depthBiasClamp;
} WGPUDepthStencilState;

typedef struct WGPUMultisampleState
{
    const WGPUChainedStruct* nextInChain;
    uint32_t count;
    // One bit per sample; normally all ones. A zero mask discards every sample and nothing is
    // drawn.
    uint32_t mask;
    WGPUBool alphaToCoverageEnabled;
} WGPUMultisampleState;

// The result is source * srcFactor + destination * dstFactor. With SrcAlpha and OneMinusSrcAlpha,
// source 1.0 at alpha 0.25 over 0.4 gives 0.25 + 0.3 = 0.55.
typedef struct WGPUBlendComponent
{
    WGPUBlendOperation operation;
    WGPUBlendFactor srcFactor;
    WGPUBlendFactor dstFactor;
} WGPUBlendComponent;

typedef struct WGPUBlendState
{
    WGPUBlendComponent color;
    WGPUBlendComponent alpha;
} WGPUBlendState;

typedef struct WGPUColorTargetState
{
    const WGPUChainedStruct* nextInChain;
    WGPUTextureFormat format;
    // Null turns blending off, and the shader's output replaces the stored colour. The record
    // pointed to is read during pipeline creation.
    const WGPUBlendState* blend;
    WGPUColorWriteMask writeMask;
} WGPUColorTargetState;

typedef struct WGPUFragmentState
{
    const WGPUChainedStruct* nextInChain;
    WGPUShaderModule module;
    WGPUStringView entryPoint;
    size_t constantCount;
    const WGPUConstantEntry* constants;
    // The targets must agree in number, order and format with the colour attachments of each pass
    // that uses the pipeline.
    size_t targetCount;
    const WGPUColorTargetState* targets;
} WGPUFragmentState;

// Nearly all drawing state is fixed here, so another blend mode, cull mode or target format means
// another pipeline. Viewport, scissor, buffers and bind groups are set in the pass.
typedef struct WGPURenderPipelineDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUPipelineLayout layout;
    WGPUVertexState vertex;
    WGPUPrimitiveState primitive;
    // Null only for passes without a depth attachment. If the pass has one, this state is needed
    // even when depth is ignored.
    const WGPUDepthStencilState* depthStencil;
    WGPUMultisampleState multisample;
    // Null gives a pipeline without colour output, which writes depth only.
    const WGPUFragmentState* fragment;
} WGPURenderPipelineDescriptor;

// An encoder records commands without running them. Finishing it gives a command buffer, which
// takes effect when passed to `wgpuQueueSubmit` and can be submitted once.
typedef struct WGPUCommandEncoderDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUCommandEncoderDescriptor;

typedef struct WGPUCommandBufferDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUCommandBufferDescriptor;

// Doubles in red, green, blue, alpha order whatever the texture's byte order; for Unorm formats 0
// to 1 covers the full range.
typedef struct WGPUColor
{
    double r;
    double g;
    double b;
    double a;
} WGPUColor;

typedef struct WGPURenderPassColorAttachment
{
    const WGPUChainedStruct* nextInChain;
    WGPUTextureView view;
    uint32_t depthSlice;
    // Receives the averaged samples of a multisampled view when the pass ends; null for a view
    // with one sample.
    WGPUTextureView resolveTarget;
    WGPULoadOp loadOp;
    WGPUStoreOp storeOp;
    WGPUColor clearValue;
} WGPURenderPassColorAttachment;

// With a depth-only format both stencil operations must stay zero, meaning not given. The same
// goes for the depth operations when `depthReadOnly` is set.
typedef struct WGPURenderPassDepthStencilAttachment
{
    const WGPUChainedStruct* nextInChain;
    WGPUTextureView view;
    WGPULoadOp depthLoadOp;
    WGPUStoreOp depthStoreOp;
    float depthClearValue;
    WGPUBool depthReadOnly;
    WGPULoadOp stencilLoadOp;
    WGPUStoreOp stencilStoreOp;
    uint32_t stencilClearValue;
    WGPUBool stencilReadOnly;
} WGPURenderPassDepthStencilAttachment;

// Fixes the attachments for the whole pass, so changing the target means ending the pass and
// beginning another. A texture cannot be drawn into and sampled in the same pass.
typedef struct WGPURenderPassDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    size_t colorAttachmentCount;
    const WGPURenderPassColorAttachment* colorAttachments;
    const WGPURenderPassDepthStencilAttachment* depthStencilAttachment;
    WGPUQuerySet occlusionQuerySet;
    const void* timestampWrites;
} WGPURenderPassDescriptor;

typedef struct WGPUTexelCopyBufferLayout
{
    uint64_t offset;
    // Must be a multiple of 256 when an encoder copies between buffer and texture: rows of 100
    // four-byte pixels take 400 bytes and are padded to 512. `wgpuQueueWriteTexture` does not have
    // this restriction.
    uint32_t bytesPerRow;
    uint32_t rowsPerImage;
} WGPUTexelCopyBufferLayout;

typedef struct WGPUTexelCopyBufferInfo
{
    WGPUTexelCopyBufferLayout layout;
    WGPUBuffer buffer;
} WGPUTexelCopyBufferInfo;

// One side of a copy: a mip level and a starting corner. The extent is passed separately, and
// corner plus extent must stay inside that level.
typedef struct WGPUTexelCopyTextureInfo
{
    WGPUTexture texture;
    uint32_t mipLevel;
    WGPUOrigin3D origin;
    WGPUTextureAspect aspect;
} WGPUTexelCopyTextureInfo;

// The window sources are chained to a `WGPUSurfaceDescriptor`, each with its own tag. Here the
// window is an X11 number, not a pointer, and the display connection must outlive the surface.
typedef struct WGPUSurfaceSourceXlibWindow
{
    WGPUChainedStruct chain;
    void* display;
    uint64_t window;
} WGPUSurfaceSourceXlibWindow;

// Both fields are pointers to Wayland client objects, which must stay alive as long as the surface
// made from them.
typedef struct WGPUSurfaceSourceWaylandSurface
{
    WGPUChainedStruct chain;
    void* display;
    void* surface;
} WGPUSurfaceSourceWaylandSurface;

typedef struct WGPUSurfaceSourceWindowsHWND
{
    WGPUChainedStruct chain;
    void* hinstance;
    void* hwnd;
} WGPUSurfaceSourceWindowsHWND;

// Expects a `CAMetalLayer`, not the view or window that contains it.
typedef struct WGPUSurfaceSourceMetalLayer
{
    WGPUChainedStruct chain;
    void* layer;
} WGPUSurfaceSourceMetalLayer;

// Says nothing about the window by itself; creation depends on one of the source records hanging
// from `nextInChain`.
typedef struct WGPUSurfaceDescriptor
{
    const WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUSurfaceDescriptor;

// Filled by `wgpuSurfaceGetCapabilities` for one pair of surface and adapter. The arrays belong to
// the library and go back with `wgpuSurfaceCapabilitiesFreeMembers`, so choose a format and mode
// before that. The formats come in order of preference.
typedef struct WGPUSurfaceCapabilities
{
    WGPUChainedStructOut* nextInChain;
    WGPUTextureUsage usages;
    size_t formatCount;
    const WGPUTextureFormat* formats;
    size_t presentModeCount;
    const WGPUPresentMode* presentModes;
    size_t alphaModeCount;
    const WGPUCompositeAlphaMode* alphaModes;
} WGPUSurfaceCapabilities;

// Must be applied before the first texture is requested and again after the window changes size.
// Width and height must not be zero, so a minimised window has to be handled before configuring.
typedef struct WGPUSurfaceConfiguration
{
    const WGPUChainedStruct* nextInChain;
    WGPUDevice device;
    WGPUTextureFormat format;
    WGPUTextureUsage usage;
    uint32_t width;
    uint32_t height;
    size_t viewFormatCount;
    const WGPUTextureFormat* viewFormats;
    WGPUCompositeAlphaMode alphaMode;
    WGPUPresentMode presentMode;
} WGPUSurfaceConfiguration;

// Check `status` before using `texture`. The handle is a reference that the caller releases, and a
// fresh one has to be fetched for each frame, since presenting ends its use.
typedef struct WGPUSurfaceTexture
{
    WGPUChainedStructOut* nextInChain;
    WGPUTexture texture;
    WGPUSurfaceGetCurrentTextureStatus status;
} WGPUSurfaceTexture;

} // extern "C"

// The entry points the GX layer resolves by name, each a pointer of the interface's signature.
// X(name, return type, parameter list)
#define GX_WEBGPU_PROCS(X)                                                                         \
    X(wgpuCreateInstance, WGPUInstance, (const void* descriptor))                                  \
    X(wgpuInstanceRequestAdapter, WGPUFuture,                                                      \
      (WGPUInstance, const WGPURequestAdapterOptions*, WGPURequestAdapterCallbackInfo))            \
    X(wgpuInstanceProcessEvents, void, (WGPUInstance))                                             \
    X(wgpuInstanceCreateSurface, WGPUSurface, (WGPUInstance, const WGPUSurfaceDescriptor*))        \
    X(wgpuAdapterGetInfo, WGPUStatus, (WGPUAdapter, WGPUAdapterInfo*))                             \
    X(wgpuAdapterInfoFreeMembers, void, (WGPUAdapterInfo))                                         \
    X(wgpuAdapterRequestDevice, WGPUFuture,                                                        \
      (WGPUAdapter, const WGPUDeviceDescriptor*, WGPURequestDeviceCallbackInfo))                   \
    X(wgpuAdapterRelease, void, (WGPUAdapter))                                                     \
    X(wgpuDeviceSetLoggingCallback, void, (WGPUDevice, WGPULoggingCallbackInfo))                   \
    X(wgpuDeviceTick, void, (WGPUDevice))                                                          \
    X(wgpuDeviceGetQueue, WGPUQueue, (WGPUDevice))                                                 \
    X(wgpuDeviceCreateBuffer, WGPUBuffer, (WGPUDevice, const WGPUBufferDescriptor*))               \
    X(wgpuDeviceCreateTexture, WGPUTexture, (WGPUDevice, const WGPUTextureDescriptor*))            \
    X(wgpuTextureCreateView, WGPUTextureView, (WGPUTexture, const WGPUTextureViewDescriptor*))     \
    X(wgpuDeviceCreateSampler, WGPUSampler, (WGPUDevice, const WGPUSamplerDescriptor*))            \
    X(wgpuDeviceCreateBindGroupLayout, WGPUBindGroupLayout,                                        \
      (WGPUDevice, const WGPUBindGroupLayoutDescriptor*))                                          \
    X(wgpuDeviceCreatePipelineLayout, WGPUPipelineLayout,                                          \
      (WGPUDevice, const WGPUPipelineLayoutDescriptor*))                                           \
    X(wgpuDeviceCreateBindGroup, WGPUBindGroup, (WGPUDevice, const WGPUBindGroupDescriptor*))      \
    X(wgpuDeviceCreateShaderModule, WGPUShaderModule,                                              \
      (WGPUDevice, const WGPUShaderModuleDescriptor*))                                             \
    X(wgpuDeviceCreateRenderPipeline, WGPURenderPipeline,                                          \
      (WGPUDevice, const WGPURenderPipelineDescriptor*))                                           \
    X(wgpuDeviceCreateCommandEncoder, WGPUCommandEncoder,                                          \
      (WGPUDevice, const WGPUCommandEncoderDescriptor*))                                           \
    X(wgpuCommandEncoderBeginRenderPass, WGPURenderPassEncoder,                                    \
      (WGPUCommandEncoder, const WGPURenderPassDescriptor*))                                       \
    X(wgpuCommandEncoderCopyTextureToBuffer, void,                                                 \
      (WGPUCommandEncoder, const WGPUTexelCopyTextureInfo*, const WGPUTexelCopyBufferInfo*,        \
       const WGPUExtent3D*))                                                                       \
    X(wgpuCommandEncoderCopyBufferToTexture, void,                                                 \
      (WGPUCommandEncoder, const WGPUTexelCopyBufferInfo*, const WGPUTexelCopyTextureInfo*,        \
       const WGPUExtent3D*))                                                                       \
    X(wgpuCommandEncoderCopyTextureToTexture, void,                                                \
      (WGPUCommandEncoder, const WGPUTexelCopyTextureInfo*, const WGPUTexelCopyTextureInfo*,       \
       const WGPUExtent3D*))                                                                       \
    X(wgpuCommandEncoderFinish, WGPUCommandBuffer,                                                 \
      (WGPUCommandEncoder, const WGPUCommandBufferDescriptor*))                                    \
    X(wgpuRenderPassEncoderSetPipeline, void, (WGPURenderPassEncoder, WGPURenderPipeline))         \
    X(wgpuRenderPassEncoderSetBindGroup, void,                                                     \
      (WGPURenderPassEncoder, uint32_t, WGPUBindGroup, size_t, const uint32_t*))                   \
    X(wgpuRenderPassEncoderSetVertexBuffer, void,                                                  \
      (WGPURenderPassEncoder, uint32_t, WGPUBuffer, uint64_t, uint64_t))                           \
    X(wgpuRenderPassEncoderSetIndexBuffer, void,                                                   \
      (WGPURenderPassEncoder, WGPUBuffer, WGPUIndexFormat, uint64_t, uint64_t))                    \
    X(wgpuRenderPassEncoderSetViewport, void,                                                      \
      (WGPURenderPassEncoder, float, float, float, float, float, float))                           \
    X(wgpuRenderPassEncoderSetScissorRect, void,                                                   \
      (WGPURenderPassEncoder, uint32_t, uint32_t, uint32_t, uint32_t))                             \
    X(wgpuRenderPassEncoderDraw, void,                                                             \
      (WGPURenderPassEncoder, uint32_t, uint32_t, uint32_t, uint32_t))                             \
    X(wgpuRenderPassEncoderDrawIndexed, void,                                                      \
      (WGPURenderPassEncoder, uint32_t, uint32_t, uint32_t, int32_t, uint32_t))                    \
    X(wgpuRenderPassEncoderEnd, void, (WGPURenderPassEncoder))                                     \
    X(wgpuQueueWriteBuffer, void, (WGPUQueue, WGPUBuffer, uint64_t, const void*, size_t))          \
    X(wgpuQueueWriteTexture, void,                                                                 \
      (WGPUQueue, const WGPUTexelCopyTextureInfo*, const void*, size_t,                            \
       const WGPUTexelCopyBufferLayout*, const WGPUExtent3D*))                                     \
    X(wgpuQueueSubmit, void, (WGPUQueue, size_t, const WGPUCommandBuffer*))                        \
    X(wgpuQueueOnSubmittedWorkDone, WGPUFuture, (WGPUQueue, WGPUQueueWorkDoneCallbackInfo))        \
    X(wgpuBufferMapAsync, WGPUFuture,                                                              \
      (WGPUBuffer, WGPUMapMode, size_t, size_t, WGPUBufferMapCallbackInfo))                        \
    X(wgpuBufferGetConstMappedRange, const void*, (WGPUBuffer, size_t, size_t))                    \
    X(wgpuBufferUnmap, void, (WGPUBuffer))                                                         \
    X(wgpuSurfaceGetCapabilities, WGPUStatus,                                                      \
      (WGPUSurface, WGPUAdapter, WGPUSurfaceCapabilities*))                                        \
    X(wgpuSurfaceCapabilitiesFreeMembers, void, (WGPUSurfaceCapabilities))                         \
    X(wgpuSurfaceConfigure, void, (WGPUSurface, const WGPUSurfaceConfiguration*))                  \
    X(wgpuSurfaceGetCurrentTexture, void, (WGPUSurface, WGPUSurfaceTexture*))                      \
    X(wgpuSurfacePresent, WGPUStatus, (WGPUSurface))                                               \
    X(wgpuSurfaceUnconfigure, void, (WGPUSurface))                                                 \
    X(wgpuAdapterAddRef, void, (WGPUAdapter))                                                      \
    X(wgpuBufferRelease, void, (WGPUBuffer))                                                       \
    X(wgpuTextureRelease, void, (WGPUTexture))                                                     \
    X(wgpuTextureViewRelease, void, (WGPUTextureView))                                             \
    X(wgpuBindGroupRelease, void, (WGPUBindGroup))                                                 \
    X(wgpuCommandBufferRelease, void, (WGPUCommandBuffer))                                         \
    X(wgpuCommandEncoderRelease, void, (WGPUCommandEncoder))                                       \
    X(wgpuRenderPassEncoderRelease, void, (WGPURenderPassEncoder))                                 \
    X(wgpuRenderPipelineRelease, void, (WGPURenderPipeline))                                       \
    X(wgpuSurfaceRelease, void, (WGPUSurface))                                                     \
    X(wgpuSamplerRelease, void, (WGPUSampler))                                                     \
    X(wgpuBindGroupLayoutRelease, void, (WGPUBindGroupLayout))                                     \
    X(wgpuPipelineLayoutRelease, void, (WGPUPipelineLayout))                                       \
    X(wgpuShaderModuleRelease, void, (WGPUShaderModule))                                           \
    X(wgpuQueueRelease, void, (WGPUQueue))                                                         \
    X(wgpuDeviceDestroy, void, (WGPUDevice))                                                       \
    X(wgpuDeviceRelease, void, (WGPUDevice))                                                       \
    X(wgpuInstanceRelease, void, (WGPUInstance))

// The resolved entry points; every member is non-null once `GXWebGPULoad` succeeded.
struct GXWebGPUProcs
{
// Turns each row of the list into a function pointer of the same name; the `wgpuQueueRelease` row
// becomes `void(*wgpuQueueRelease)(WGPUQueue);`. Calls therefore read
// `gWGPU->wgpuQueueRelease(queue)`.
#define GX_WEBGPU_MEMBER(name, result, parameters) result(*name) parameters;
    // The same list can drive the loading by name, so a row added to `GX_WEBGPU_PROCS` adds its
    // member here without a second edit. Its signature must match the library's exactly, as
    // nothing checks it at run time.
    GX_WEBGPU_PROCS(GX_WEBGPU_MEMBER)
#undef GX_WEBGPU_MEMBER
};

// Opens the implementation's library once: `VH_WGPU_LIBRARY` when set (only that file), else
// "libwebgpu_wrapper.so" in the program's folder, else the one the set-up installed. Null when no
// library opens or an entry point is missing; the reason is written with GXLog.
const GXWebGPUProcs* GXWebGPULoad();
// The loaded table (null before a successful load); the GX layer calls through it.
extern const GXWebGPUProcs* gWGPU;

// A string view of a zero-terminated text, and the length of a view given to the GX layer (a
// view whose length is the zero-terminated marker is measured; a missing text is empty).
WGPUStringView GXView(const char* text);
// Useful for the messages given to callbacks, which need not end in zero: print them with this
// length rather than as plain C strings.
size_t GXViewLength(WGPUStringView view);
