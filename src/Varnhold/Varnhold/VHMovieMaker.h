// The application's movie maker: the display back end's movie player (DX7Movie) on the active
// rasterizer, installed with the application's hosts.
#pragma once

#include "GEMovie.h"

class VHMovieMaker : public GEMovieMaker
{
public:
    // A playing movie of the file on that screen, or null (the reason on the error log) when no
    // rasterizer is active or the file is missing or no playable movie.
    GEMovie* CreateMovie(FSFileSpec& file, unsigned long screenIndex) override;
};

void VHInstallMovieMaker();
void VHRemoveMovieMaker();
