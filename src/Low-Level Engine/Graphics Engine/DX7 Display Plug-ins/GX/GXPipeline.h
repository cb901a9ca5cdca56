// Render pipelines by 64-bit state key: the key a draw's state gives, the pipeline a key makes,
// the cache both the drawing thread and the warm-up thread fill, and the pipeline list
// "gx-pipelines.txt" in the configuration folder that remembers every key made at a draw so that
// the next start makes it ahead, on a thread, with the built-in keys.
#pragma once

#include "GXWebGPU.h"

#include <cstdint>
#include <string>
#include <vector>

struct GXDeviceData;
struct GXSurfaceData;

// Key fields.
constexpr uint64_t kGXKeyBlend = 1ull << 4;
constexpr uint64_t kGXKeyDepth = 1ull << 13;
constexpr uint64_t kGXKeyDepthWrite = 1ull << 18;
constexpr uint64_t kGXKeyFlat = 1ull << 19;
constexpr uint64_t kGXKeyDestinationAlpha = 1ull << 20;
constexpr uint64_t kGXKeyScene = 1ull << 21;
constexpr uint64_t kGXKeyMultisampled = 1ull << 22;
constexpr uint64_t kGXKeySceneDepthNoWrite = 1ull << 23;
constexpr uint64_t kGXKeyPart = 1ull << 24;

// What a draw's key depends on besides the device's render states.
struct GXDrawTarget
{
    bool depthSurface = false;
    bool targetAlpha = false;
    bool scene = false;
    bool sceneMultisampled = false;
    bool receiverEffect = false;
};

// The key of a draw of `primitive` (0 points, 1 lines, 2 triangles) with the device's state.
uint64_t GXDrawKey(const GXDeviceData& device, unsigned primitive, const GXDrawTarget& target);

// The picture target's colour and alpha blend factors of a key (blending on).
struct GXBlendFactors
{
    WGPUBlendFactor colourSource, colourDestination, alphaSource, alphaDestination;
};
GXBlendFactors GXKeyBlendFactors(uint64_t key);

// A new pipeline for the key (what the device returns, null on failure).
WGPURenderPipeline CreatePipeline(uint64_t key);

// Sets up a draw into `target` (and `depth`) with the key's pipeline: false when the viewport
// limited to the target is empty.
bool BeginDraw(const GXDeviceData& device, GXSurfaceData* target, GXSurfaceData* depth,
               uint64_t key);

// The keys made ahead before any list is read, in order.
extern const uint64_t kGXBuiltInPipelines[14];

// The keys of a pipeline list's text: hexadecimal numbers separated by white space, up to the
// first word that is not one.
std::vector<uint64_t> GXParsePipelineList(const std::string& text);
// The list file's path, or empty when the configuration path is unknown.
std::string GXPipelinesPath();

// Reads the list and starts the warm-up thread (once, at core start); a thread that cannot be
// started is logged and the program runs without warm-up. The thread is stopped and joined when
// the core goes.
void GXWarmPipelines();
// Waits until the warm-up thread has made its list; for tests.
void GXWaitForWarmUp();
// Asks the warm-up thread to stop after the pipeline it is making and joins it: the function the
// core runs when it goes at exit, so that the thread never outlives the cache it fills.
void GXStopWarmUp();
// Starts the warm-up thread again when a stop (the display let go at a display change) cut it
// short and the device lives on: it makes the listed keys still missing. The next display calls
// it when it is made.
void GXResumeWarmUp();
// Releases the cached pipelines and forgets the listed keys (read again at the next start); the
// core's shut-down calls it once the warm-up has been joined.
void GXReleasePipelines();
// True while a warm-up thread has not been joined.
bool GXWarmUpRunning();
// Makes the next start of the warm-up thread fail as when the system has no thread to give; for
// tests.
void GXSetWarmUpStartFailure(bool fail);
