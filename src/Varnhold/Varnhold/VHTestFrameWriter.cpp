#include "VHTestFrameWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "VHGraphics.h"
#include "VHTestFixture.h"

namespace {

// A frame that takes longer than this to come is taken as never coming (the graphics thread
// paused or ended): the game goes on without its picture.
constexpr unsigned long kFrameWaitMilliseconds = 20000;

} // namespace

bool VHWriteFramePNG(const VHFrameCapture& frame, const std::string& path)
{
    const size_t count = static_cast<size_t>(frame.mWidth) * frame.mHeight;
    if (count == 0 || frame.mPixels.size() != count)
        return false;
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = frame.mPixels[i];
        rgb[3 * i] = static_cast<uint8_t>(pixel >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixel >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixel);
    }
    const int width = static_cast<int>(frame.mWidth);
    return stbi_write_png(path.c_str(), width, static_cast<int>(frame.mHeight), 3, rgb.data(),
                          width * 3) != 0;
}

void VHInstallTestFrameWriter()
{
    if (gTestFixture == nullptr || gTestFixture->GetFrameTicks().empty())
        return;
    gTestFixture->mWriteFrame = [](unsigned long, const std::string& path) {
        VHGraphics* const graphics = gGraphics;
        VHFrameCapture frame;
        return graphics != nullptr && graphics->CaptureFrame(frame, kFrameWaitMilliseconds) &&
               VHWriteFramePNG(frame, path);
    };
}
