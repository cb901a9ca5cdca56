// Movies that the display back end plays (MPEG-1 files): a movie decodes on a thread of its own
// and draws its newest frame per call until it ends. Movies are reference counted: the player
// thread holds a reference while it runs, and the caller gives its reference back with
// Dereference once it has stopped the movie. The movie maker opens them; the installed maker of
// a program without a display back end is the stand-in, which opens nothing, so every movie is
// skipped.
#pragma once

#include "ESResult.h"
#include "UReferenceCounter.h"
#include "UString.h"

class FSFileSpec;

// RenderFrame's answer when the movie has ended.
constexpr ESResult kGEMovieEnded = 7;

class GEMovie : public UReferenceCounter
{
public:
    ~GEMovie() override = default;
    // The movie's file; the flags of a movie that tells nothing are all false.
    virtual UString GetFilename() const { return UString(); }
    virtual bool GetIsLooping() const { return false; }
    virtual bool GetIsPlaying() const { return false; }
    // A first frame has been decoded.
    virtual bool GetIsReady() const { return false; }
    // The player thread has not begun playing yet.
    virtual bool GetJustStarted() const { return false; }
    // 0 when a frame was drawn and waits to be presented (or nothing was drawn this time),
    // kGEMovieEnded at the end, another result when the screen lost its surfaces.
    virtual ESResult RenderFrame() = 0;
    // Stops the movie and waits until its player has finished.
    virtual void Stop() = 0;
};

class GEMovieMaker
{
public:
    virtual ~GEMovieMaker() = default;
    // A new movie of the file on the screen of that index (the caller holds one reference), or
    // null when the file cannot be played. The stand-in opens nothing.
    virtual GEMovie* CreateMovie(FSFileSpec& file, unsigned long screenIndex);
};

GEMovieMaker& GEGetMovieMaker();
// Installs a maker; null goes back to the stand-in. The caller keeps it.
void GESetMovieMaker(GEMovieMaker* maker);
