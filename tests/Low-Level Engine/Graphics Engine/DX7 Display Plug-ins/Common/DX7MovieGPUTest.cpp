// The movie player on the display back end's own rasterizer, on the WebGPU library and lavapipe:
// the test movie letterboxed into the 640 x 480 render surface without a mixer (it plays
// silently), to its end.
#include <cstdlib>

#include <unistd.h>

#include "DX7Movie.h"
#include "DX7RasterizerTestSupport.h"
#include "DX7TestMovie.h"
#include "SEMixer.h"

namespace {

// Plays a generated movie through the rasterizer's own CreateMovie and reads back the picture it
// leaves on the render surface. SetUp raises the base fixture first and then makes a temporary
// folder, the test writes the movie there and calls RenderFrame until it returns kGEMovieEnded,
// and TearDown undoes this in reverse.
class DX7MovieGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        // mkdtemp writes the folder's real name over the six X characters, so the pattern has to
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/vh-movie-gpu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        // rmdir removes only an empty folder, so the movie file has to go first.
        unlink((mFolder + "/intro.mpg").c_str());
        rmdir(mFolder.c_str());
        DX7RasterizerTest::TearDown();
    }

    std::string mFolder;
};

TEST_F(DX7MovieGPUTest, TheRasterizersMovieFillsTheMiddleRowsOfTheRenderSurfaceAndEnds)
{
    const std::string path = DX7MakeTestMovie(mFolder);
    if (path.empty())
        GTEST_SKIP() << "no ffmpeg program";
    ASSERT_EQ(SEMixer::sActiveMixer, nullptr);
    GEMovie* const movie = mRasterizer->CreateMovie(DX7GameFile(path), 0);
    ASSERT_NE(movie, nullptr);
    // 320 x 160 at scale 2: rows 80 to 399 over the whole width, black above and below.
    bool checked = false;
    unsigned long frames = 0;
    for (ESResult theResult = movie->RenderFrame(); theResult != kGEMovieEnded;
         theResult = movie->RenderFrame()) {
        ASSERT_EQ(theResult, keseOK);
        // The count goes up only when the movie is both ready and playing, so the picture is read
        // once, at the fifth such frame.
        if (!movie->GetIsReady() || !movie->GetIsPlaying() || ++frames < 5 || checked)
            continue;
        checked = true;
        const std::vector<uint32_t> pixels = ReadPixels(*Render());
        struct Row
        {
            const char* mName;
            unsigned long mY;
            bool mMovie;
        };
        const Row rows[] = {{"top row", 0, false},
                            {"last bar row above", 79, false},
                            {"first movie row", 80, true},
                            {"last movie row", 399, true},
                            {"first bar row below", 400, false},
                            {"bottom row", 479, false}};
        for (const Row& row : rows)
            for (const unsigned long x : {0ul, 320ul, 639ul}) {
                const uint32_t pixel = pixels[row.mY * kWidth + x];
                if (row.mMovie)
                    EXPECT_TRUE(DX7NearColour(pixel, 0x40, 0x80, 0xC0))
                        << row.mName << " x " << x << std::hex << " pixel " << pixel;
                else
                    EXPECT_EQ(pixel, 0u) << row.mName << " x " << x;
            }
    }
    // Without this a movie that ended before its fifth playing frame would pass with no pixel
    // looked at.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(movie->GetIsPlaying());
    EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
    movie->Stop();
    movie->Dereference();
}

} // namespace
