#include "GEMovie.h"

#include <atomic>

namespace {

GEMovieMaker sStandIn;
std::atomic<GEMovieMaker*> sMaker{nullptr};

} // namespace

GEMovie* GEMovieMaker::CreateMovie(FSFileSpec&, unsigned long)
{
    return nullptr;
}

GEMovieMaker& GEGetMovieMaker()
{
    GEMovieMaker* const maker = sMaker.load();
    return maker != nullptr ? *maker : sStandIn;
}

void GESetMovieMaker(GEMovieMaker* const maker)
{
    sMaker.store(maker);
}
