// Texture files of any bytes, in both frame layouts: a load either succeeds with a surface or
// answers a failure; nothing is read or written outside the buffers and nothing leaks.
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "GEMemoryRasterizer.h"
#include "GETexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GEMemoryScreen screen;
    for (const unsigned long layout : {kgeSeparateFrames, kgeAtlasFrames}) {
        unsigned char* const buffer = new unsigned char[size + 1];
        if (size > 0)
            std::memcpy(buffer, data, size);
        FSMemoryFile file(buffer, static_cast<unsigned long>(size), 1000, false);
        file.SetFile(UString("fuzz.kxt"));
        GESurfaceDescription description;
        description.mBitDepth = (size > 0 && (data[0] & 1) != 0) ? 16 : 32;
        description.mPixelFormat = description.mBitDepth == 16 ? 2 : 0;
        GETexture* const texture = new GETexture(static_cast<GETextureManager*>(nullptr));
        const ESResult result = texture->Load(file, description, &screen, false, 1, layout);
        if (result == keseOK && texture->mSurface == nullptr)
            std::abort();
        texture->Dereference();
    }
    return 0;
}
