// Presentation: the frame scaled into the window's picture area (letterboxed), the software
// mouse pointer over it, the frame statistics, the present check and the test hooks.
#pragma once

#include "GXSurface.h"

#include <string>
#include <vector>

// Sets, moves or (null pixels, a size below 1) removes the software pointer. Pixels are ARGB,
// not premultiplied; with `hardEdge` every alpha other than 255 becomes 0.
void GXSetPointerOverlay(const unsigned* pixels, int width, int height, float x, float y,
                         bool hardEdge);
// Frames presented with the pointer since it was last turned off; read without the lock.
unsigned GXPointerOverlayFrames();
// The premultiplied form of a pointer pixel.
unsigned GXPremultiplyPointerPixel(unsigned pixel, bool hardEdge);
// The pointer's top-left pixel in the target for a picture area at (x, y) of w x h.
void GXPointerPosition(float pointerX, float pointerY, int x, int y, int w, int h, int& left,
                       int& top);

// Releases the software pointer's surface (made again at the next presentation with a pointer);
// the core's shut-down calls it.
void GXReleasePointerSurface();

// Whether effect 7 (texture filtering) is on: a keyed blit stretched into another size is then
// sampled smoothly.
bool GXTextureFilteringOn();

// The last presentation mode offered that is Immediate or Mailbox, else Fifo.
WGPUPresentMode GXChooseNoVsyncMode(const WGPUPresentMode* modes, size_t count);

// The statistics line over a second of frames (intervals, waits, works), as it is written.
std::string GXFrameStatisticsLine(const std::vector<double>& intervals,
                                  const std::vector<double>& waits,
                                  const std::vector<double>& works, double span);

extern "C" {
// The hook called at the start of each presentation with the window's second native handle and
// the frame; null clears it.
void GXTestSetPresentHook(void (*hook)(void* layer, GXSurface* frame));
// The surface's size and, with a buffer of at least width x height x 4 bytes, its pixels as
// packed BGRA rows: 0, else 1.
unsigned long GXTestReadFrame(GXSurface* surface, unsigned char* buffer, unsigned long size,
                              unsigned long* width, unsigned long* height);
}
