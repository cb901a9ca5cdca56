/*
 * Installs one static movie maker that looks at gRasterizer anew for each movie, so a changed
 * rasterizer needs no new installation.
 */
#include "VHMovieMaker.h"

#include "GERasterizer.h"

namespace {

VHMovieMaker sMaker;

} // namespace

GEMovie* VHMovieMaker::CreateMovie(FSFileSpec& file, const unsigned long screenIndex)
{
    return gRasterizer != nullptr ? gRasterizer->CreateMovie(file, screenIndex) : nullptr;
}

void VHInstallMovieMaker()
{
    GESetMovieMaker(&sMaker);
}

void VHRemoveMovieMaker()
{
    GESetMovieMaker(nullptr);
}
