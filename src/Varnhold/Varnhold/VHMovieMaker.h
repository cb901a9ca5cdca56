// The application's movie maker: the running rasterizer's movies (the display back end's movie
// player, DX7Movie; a rasterizer without a display makes none), installed with the application's
// hosts.
#pragma once

#include "GEMovie.h"

class VHMovieMaker : public GEMovieMaker
{
public:
    // A playing movie of the file on that screen, or null when no rasterizer runs, it makes no
    // movies, or the file is missing or no playable movie (the reason then on the error log).
    GEMovie* CreateMovie(FSFileSpec& file, unsigned long screenIndex) override;
};

void VHInstallMovieMaker();
void VHRemoveMovieMaker();
