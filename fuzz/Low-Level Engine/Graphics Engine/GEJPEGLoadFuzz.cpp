// JPEG images and JPEG-with-alpha blocks of any bytes, read into a memory surface: a damaged
// stream answers bad data and leaves the program running; a decoded image fits the surface.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "GEJPEGCodec.h"
#include "GEMemoryRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> rgb;
    unsigned long width = 0, height = 0, components = 0;
    size_t consumed = 0;
    if (GEDecodeJPEG(data, size, rgb, width, height, components, consumed) == keseOK &&
        (rgb.size() != static_cast<size_t>(width) * height * 3 || consumed > size))
        std::abort();
    GESurfaceDescription description;
    description.mWidth = 64;
    description.mHeight = 64;
    description.mBitDepth = 32;
    for (const unsigned char format : {kgeImageJPEG, kgeImageJPEGWithAlpha}) {
        unsigned char* const buffer = new unsigned char[size + 1];
        if (size > 0)
            std::memcpy(buffer, data, size);
        FSMemoryFile file(buffer, static_cast<unsigned long>(size), 1000, false);
        GEMemorySurface* const surface = new GEMemorySurface(description);
        surface->Load(file, format);
        unsigned long w = 0, h = 0, depth = 0;
        FSMemoryFile again(new unsigned char[size + 1], static_cast<unsigned long>(size), 1000,
                           false);
        if (size > 0)
            again.Write(data, static_cast<unsigned long>(size), w);
        again.SetPosition(0, kfsoStart, false);
        GESurface::GetImageFileAttributes(again, format, w, h, depth);
        surface->Dereference();
    }
    return 0;
}
