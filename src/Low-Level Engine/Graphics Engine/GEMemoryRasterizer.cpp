#include "GEMemoryRasterizer.h"

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GETargaImage.h"

GEMemorySurface::GEMemorySurface(const GESurfaceDescription& description)
    : mWidth(description.mWidth), mHeight(description.mHeight),
      mPixels(static_cast<size_t>(description.mWidth) * description.mHeight)
{}

ESResult GEMemorySurface::Load(FSFileSpec& file, const unsigned char type)
{
    if (type != kgeImageTarga)
        return keseBadData;
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    unsigned long length = 0;
    result = file.GetLength(length);
    std::vector<uint8_t> bytes(result == keseOK ? length : 0);
    unsigned long count = 0;
    if (result == keseOK && length > 0)
        result = file.Read(bytes.data(), length, count);
    file.Close();
    if (result != keseOK)
        return result;
    if (count != length)
        return keseBadData;
    unsigned long width = 0;
    unsigned long height = 0;
    std::vector<uint32_t> pixels;
    result = GEDecodeTarga(bytes.data(), bytes.size(), width, height, pixels);
    if (result != keseOK)
        return result;
    mWidth = width;
    mHeight = height;
    mPixels.swap(pixels);
    return keseOK;
}

ESResult GEMemoryScreen::CreateSurface(GESurfaceDescription& description, GESurface** surface)
{
    if (description.mWidth > kGETargaMaximumSide || description.mHeight > kGETargaMaximumSide) {
        *surface = nullptr;
        return keseBadData;
    }
    *surface = new GEMemorySurface(description);
    return keseOK;
}
