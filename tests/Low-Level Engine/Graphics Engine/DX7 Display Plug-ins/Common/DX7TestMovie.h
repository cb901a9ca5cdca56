// The movies of the movie player's tests, made at test time by Debian's ffmpeg program. The test
// movie: 2 seconds of 320 x 160 MPEG-1 video of one colour (red 0x40, green 0x80, blue 0xC0) at 25 frames a second
// with a 440 Hz tone in MPEG audio layer 2 at 44.1 kHz, in a program stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "FSFileSpec.h"
#include "PlatPath.h"

// Writes a movie of one colour (0xRRGGBB) at 25 frames a second into the folder and answers its
// native path; empty without the program. With sound: the 440 Hz tone in MPEG audio layer 2 at
// 44.1 kHz.
inline std::string DX7MakeColourMovie(const std::string& folder, const std::string& name,
                                      const unsigned long width, const unsigned long height,
                                      const uint32_t colour, const double seconds, const bool sound)
{
    if (access("/usr/bin/ffmpeg", X_OK) != 0)
        return std::string();
    char video[96];
    std::snprintf(video, sizeof video, " -f lavfi -i color=c=0x%06X:size=%lux%lu:rate=25",
                  static_cast<unsigned>(colour & 0xFFFFFF), width, height);
    const std::string path = folder + "/" + name;
    const std::string command =
        std::string("/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -y") + video +
        (sound ? " -f lavfi -i sine=frequency=440:sample_rate=44100" : "") + " -t " +
        std::to_string(seconds) + " -c:v mpeg1video -q:v 2" +
        (sound ? " -c:a mp2 -b:a 192k" : " -an") + " -f mpeg '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// Writes the movie into the folder and answers its native path; empty without the program.
inline std::string DX7MakeTestMovie(const std::string& folder)
{
    return DX7MakeColourMovie(folder, "intro.mpg", 320, 160, 0x4080C0, 2.0, true);
}

// The game form of a native path, as a movie's file.
inline FSFileSpec DX7GameFile(const std::string& native)
{
    char game[kPlatMaxPath + 1] = {};
    EXPECT_NE(PlatPathFromNative(native.c_str(), game, sizeof game), 0u) << native;
    return FSFileSpec(UString(game));
}

// Whether a 0xAARRGGBB pixel is opaque and its colour within 12 of each channel.
inline bool DX7NearColour(const uint32_t pixel, const uint32_t red, const uint32_t green,
                          const uint32_t blue)
{
    const auto close = [](const uint32_t a, const uint32_t b) {
        return (a > b ? a - b : b - a) <= 12;
    };
    return close((pixel >> 16) & 0xFF, red) && close((pixel >> 8) & 0xFF, green) &&
           close(pixel & 0xFF, blue);
}
