// The test fixture's pictures of the running game: a frame that the graphics thread copies out
// (VHGraphics::CaptureFrame) written as an RGB PNG file, and the fixture's frame hook that draws
// and writes the frames of VH_TEST_FRAMES.
#pragma once

#include <string>

struct VHFrameCapture;
class GE3DPoint;
class VHUnit;

// The world point of the middle of the unit's shown model (its bounding box at the model's scale,
// placed by its physical model); false when the unit shows no model.
bool VHUnitModelMiddle(const VHUnit& unit, GE3DPoint& world);

// Writes the frame as a PNG image of its size; false when it is empty or the file cannot be
// written.
bool VHWriteFramePNG(const VHFrameCapture& frame, const std::string& path);

// Gives the program's test fixture (when it has frames to draw) the hook that takes the next
// frame of the graphics thread and writes it.
void VHInstallTestFrameWriter();
