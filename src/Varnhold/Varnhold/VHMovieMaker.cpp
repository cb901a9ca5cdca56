#include "VHMovieMaker.h"

#include "DX7Movie.h"
#include "GERasterizer.h"

namespace {

VHMovieMaker sMaker;

} // namespace

GEMovie* VHMovieMaker::CreateMovie(FSFileSpec& file, const unsigned long screenIndex)
{
    if (GERasterizer::sActiveRasterizer == nullptr)
        return nullptr;
    return DX7Movie::Create(file, screenIndex);
}

void VHInstallMovieMaker()
{
    GESetMovieMaker(&sMaker);
}

void VHRemoveMovieMaker()
{
    GESetMovieMaker(nullptr);
}
