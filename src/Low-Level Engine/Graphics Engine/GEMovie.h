// Movies that the display back end plays full-window (MPEG-1 files): a movie draws one frame per
// call until it ends. The movie maker opens them; until the decoder is part of the program the
// installed maker is the stand-in, which opens nothing, so every movie is skipped.
#pragma once

#include "ESResult.h"

class FSFileSpec;

// RenderFrame's answer when the movie has ended.
constexpr ESResult kGEMovieEnded = 7;

class GEMovie
{
public:
    virtual ~GEMovie() = default;
    // 0 when a frame was drawn and waits to be presented, kGEMovieEnded at the end, another
    // result when the screen lost its surfaces.
    virtual ESResult RenderFrame() = 0;
    virtual void Stop() = 0;
};

class GEMovieMaker
{
public:
    virtual ~GEMovieMaker() = default;
    // A new movie of the file on the screen of that index (the caller deletes it), or null when
    // the file cannot be played. The stand-in opens nothing.
    virtual GEMovie* CreateMovie(FSFileSpec& file, unsigned long screenIndex);
};

GEMovieMaker& GEGetMovieMaker();
// Installs a maker; null goes back to the stand-in. The caller keeps it.
void GESetMovieMaker(GEMovieMaker* maker);
