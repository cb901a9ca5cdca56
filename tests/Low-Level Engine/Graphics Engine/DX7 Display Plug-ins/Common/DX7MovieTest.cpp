#include "DX7Movie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "DX7MovieDecoder.h"
#include "DX7TestMovie.h"
#include "FSFileSpec.h"
#include "GERecordingRasterizer.h"
#include "Mixer.h"
#include "MixerTestPump.h"
#include "PIMModule.h"
#include "PlatPath.h"
#include "SEMixer.h"
#include "SEStartup.h"
#include "UConfigTestStore.h"

namespace {

// The rate the held mixer reports and mixes at.
constexpr uint32_t kMixerRate = 48000;
// Frames of one pump of the mixer.
constexpr uint64_t kPumpFrames = 512;

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The pixel (0xAARRGGBB) at (x, y) of an 800 x 600 render surface.
uint32_t PixelAt(GESurface* const surface, const unsigned long x, const unsigned long y)
{
    return static_cast<GEMemorySurface*>(surface)->mPixels[y * surface->GetWidth() + x];
}

bool Near(const uint32_t pixel, const uint32_t red, const uint32_t green, const uint32_t blue)
{
    return (pixel >> 24) == 0xFF && DX7NearColour(pixel, red, green, blue);
}

// A rasterizer with an 800 x 600 memory render surface, the mixer plug-in active and held at
// kMixerRate so that only the test mixes, and the test movie (DX7TestMovie.h).
class DX7MovieTest : public UConfigTestStore
{
protected:
    void SetUp() override
    {
        UConfigTestStore::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(mRasterizer.Activate(), keseOK);
        ASSERT_EQ(mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 800, 600), keseOK);
        PIMModule::RegisterPlugin(&gPIMPluginMixer);
        ASSERT_EQ(SEInitializeMixers(FSFileSpec(), nullptr), keseOK);
        SEMixer* mixer = nullptr;
        ASSERT_EQ(SEMixer::GetMixer(0, mixer), keseOK);
        ASSERT_EQ(SEMixer::UseMixer(mixer), keseOK);
        MixerTestHoldDevice(kMixerRate);
        char pattern[] = "/tmp/vh-movie-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        SEShutdown(true);
        MixerTestHoldDevice(0);
        for (const std::string& file : mFiles)
            unlink(file.c_str());
        if (!mFolder.empty())
            rmdir(mFolder.c_str());
    }

    // The movie file's native path; empty without the ffmpeg program.
    std::string MakeMovie()
    {
        const std::string path = DX7MakeTestMovie(mFolder);
        if (!path.empty())
            mFiles.push_back(path);
        return path;
    }
    std::string AddFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = mFolder + "/" + name;
        WriteAll(path, bytes);
        mFiles.push_back(path);
        return path;
    }

    // Plays the movie to its end: each frame is drawn, the sound in the ring is mixed; the
    // frames drawn and the mixed left channel.
    unsigned long PlayToEnd(DX7Movie& movie, std::vector<float>* heard,
                            bool* letterboxChecked = nullptr)
    {
        unsigned long frames = 0;
        for (ESResult theResult = movie.RenderFrame(); theResult != kGEMovieEnded;
             theResult = movie.RenderFrame()) {
            EXPECT_EQ(theResult, keseOK);
            if (movie.GetIsReady() && movie.GetIsPlaying())
                ++frames;
            if (letterboxChecked != nullptr && !*letterboxChecked && frames > 10)
                *letterboxChecked = CheckLetterbox();
            // The ring is mixed while it holds a whole pump; once the player has left the mixer
            // a pump gives silence and takes nothing from the ring any more.
            while (heard != nullptr && movie.GetAvailableSamples() >= 2 * kPumpFrames + 4) {
                std::vector<float> block(2 * kPumpFrames, 0.0f);
                MixerTestPump(block.data(), kPumpFrames);
                bool silent = true;
                for (uint64_t index = 0; index < kPumpFrames; ++index) {
                    heard->push_back(block[2 * index]);
                    silent = silent && block[2 * index] == 0.0f;
                }
                if (silent)
                    break;
            }
            if (frames > 5000)
                break;
        }
        return frames;
    }

    // The frame fills rows 100 to 499 over the whole width, with black bars above and below.
    bool CheckLetterbox()
    {
        GESurface* const render = mRasterizer.GetRenderSurface(0);
        struct Row
        {
            const char* mName;
            unsigned long mY;
            bool mMovie;
        };
        const Row rows[] = {{"top row", 0, false},
                            {"last bar row above", 99, false},
                            {"first movie row", 100, true},
                            {"last movie row", 499, true},
                            {"first bar row below", 500, false},
                            {"bottom row", 599, false}};
        for (const Row& row : rows) {
            for (const unsigned long x : {0ul, 400ul, 799ul}) {
                const uint32_t pixel = PixelAt(render, x, row.mY);
                if (row.mMovie)
                    EXPECT_TRUE(Near(pixel, 0x40, 0x80, 0xC0))
                        << row.mName << " x " << x << std::hex << " pixel " << pixel;
                else
                    EXPECT_EQ(pixel, 0xFF000000u) << row.mName << " x " << x;
            }
        }
        return true;
    }

    GERecordingRasterizer mRasterizer;
    std::string mFolder;
    std::vector<std::string> mFiles;
};

TEST_F(DX7MovieTest, MoviePlaysLetterboxedWithItsSoundAtTheMixersRateAndEnds)
{
    const std::string path = MakeMovie();
    if (path.empty())
        GTEST_SKIP() << "no ffmpeg program";
    DX7Movie* const movie = DX7Movie::Create(DX7GameFile(path), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->GetIsLooping());
    std::vector<float> heard;
    bool letterboxChecked = false;
    const unsigned long frames = PlayToEnd(*movie, &heard, &letterboxChecked);
    EXPECT_TRUE(letterboxChecked);
    EXPECT_GT(frames, 10ul);
    EXPECT_DOUBLE_EQ(movie->GetSoundStep(), 44100.0 / 48000.0);

    // The tone, counted by its sign changes at the mixer's rate after the first tenth of a
    // second: 440 Hz, not the 479 Hz of samples played unstepped.
    ASSERT_GT(heard.size(), 48000u);
    unsigned long changes = 0;
    double energy = 0.0;
    for (size_t index = 4801; index < heard.size(); ++index) {
        changes += (heard[index - 1] < 0.0f) != (heard[index] < 0.0f) ? 1 : 0;
        energy += static_cast<double>(heard[index]) * heard[index];
    }
    const double seconds = static_cast<double>(heard.size() - 4801) / kMixerRate;
    EXPECT_NEAR(changes / 2.0 / seconds, 440.0, 8.0);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(heard.size() - 4801)), 0.01);

    // After the end: not playing, 7 on every call, and each stop returns.
    EXPECT_FALSE(movie->GetIsPlaying());
    EXPECT_FALSE(movie->GetJustStarted());
    EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
    EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
    movie->Stop();
    movie->Stop();
    movie->Dereference();
}

TEST_F(DX7MovieTest, DamagedOrTruncatedMoviesFailOrEndEarly)
{
    const std::string path = MakeMovie();
    if (path.empty())
        GTEST_SKIP() << "no ffmpeg program";
    const std::vector<uint8_t> whole = ReadAll(path);
    ASSERT_GT(whole.size(), 3000u);
    const std::string text = "this is no movie at all, only words";
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        bool mOpens;
    };
    const Case cases[] = {
        {"first 64 bytes", std::vector<uint8_t>(whole.begin(), whole.begin() + 64), false},
        {"words", std::vector<uint8_t>(text.begin(), text.end()), false},
        {"first third", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 3),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string file =
            AddFile(std::string("cut-") + std::to_string(mFiles.size()) + ".mpg", c.mBytes);
        DX7Movie* const movie = DX7Movie::Create(DX7GameFile(file), 0);
        ASSERT_EQ(movie != nullptr, c.mOpens);
        if (movie == nullptr)
            continue;
        PlayToEnd(*movie, nullptr);
        EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
        movie->Stop();
        movie->Dereference();
    }
    EXPECT_EQ(DX7Movie::Create(DX7GameFile(mFolder + "/missing.mpg"), 0), nullptr);
}

TEST_F(DX7MovieTest, APathIsAlwaysALocalFileAndMemoryOpensLikeTheFile)
{
    const std::string path = MakeMovie();
    if (path.empty())
        GTEST_SKIP() << "no ffmpeg program";
    std::string error;
    DX7MovieDecoder* const file = DX7MovieDecoder::OpenFile(path.c_str(), error);
    ASSERT_NE(file, nullptr) << error;
    const std::vector<uint8_t> bytes = ReadAll(path);
    DX7MovieDecoder* const memory = DX7MovieDecoder::OpenMemory(bytes.data(), bytes.size(), error);
    ASSERT_NE(memory, nullptr) << error;
    for (const DX7MovieDecoder* const decoder : {file, memory}) {
        EXPECT_EQ(decoder->GetVideoStreamCount(), 1ul);
        EXPECT_EQ(decoder->GetAudioStreamCount(), 1ul);
        EXPECT_EQ(decoder->GetWidth(), 320ul);
        EXPECT_EQ(decoder->GetHeight(), 160ul);
        EXPECT_EQ(decoder->GetSampleRate(), 44100ul);
    }
    delete file;
    delete memory;
    // A name that reads like another protocol's address is a file name like any other.
    for (const std::string& name : {"concat:" + path + "|" + path, "subfile:" + path}) {
        error.clear();
        EXPECT_EQ(DX7MovieDecoder::OpenFile(name.c_str(), error), nullptr) << name;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(DX7MovieTest, StoppingAPlayingMovieEndsItsFramesAndEveryWait)
{
    const std::string path = MakeMovie();
    if (path.empty())
        GTEST_SKIP() << "no ffmpeg program";
    // Looping, into a rectangle of its own.
    DX7Movie* const movie =
        DX7Movie::Create(DX7GameFile(path), 0, GERectangle::FromEdges(10, 20, 170, 100), true);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->GetIsLooping());
    while (!movie->GetIsReady())
        ASSERT_EQ(movie->RenderFrame(), keseOK);
    ASSERT_EQ(movie->RenderFrame(), keseOK);
    GESurface* const render = mRasterizer.GetRenderSurface(0);
    EXPECT_TRUE(Near(PixelAt(render, 10, 20), 0x40, 0x80, 0xC0));
    EXPECT_TRUE(Near(PixelAt(render, 169, 99), 0x40, 0x80, 0xC0));
    EXPECT_EQ(PixelAt(render, 170, 99), 0u) << "the surface outside the rectangle is not cleared";
    movie->Stop();
    EXPECT_FALSE(movie->GetIsPlaying());
    EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
    movie->Stop();
    movie->Dereference();
}

TEST_F(DX7MovieTest, MoviePathTakesTheMpegExtensionInTheFileNameOnly)
{
    struct Case
    {
        std::string mPath;
        std::string mOpened;
    };
    const Case cases[] = {
        {"C:\\Data\\Movies\\intro.avi", "C:\\Data\\Movies\\intro.mpg"},
        {"C:\\Data\\Mo.vies\\intro", "C:\\Data\\Mo.vies\\intro"},
        {"C:\\intro", "C:\\intro"},
        // Cut to 259 characters, which leave no dot; a dot with just room for ".mpg".
        {"C:\\" + std::string(300, 'a') + ".avi", "C:\\" + std::string(256, 'a')},
        {"C:\\" + std::string(252, 'a') + ".avi", "C:\\" + std::string(252, 'a') + ".mpg"},
        {"C:\\" + std::string(253, 'a') + ".av", "C:\\" + std::string(253, 'a') + ".av"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DX7Movie::GetMoviePath(c.mPath), c.mOpened) << c.mPath;
}

TEST_F(DX7MovieTest, FramePixelsTakeTheSurfaceFormat)
{
    struct Case
    {
        unsigned long mFormat;
        uint32_t mPixel; // of red 0x48, green 0x8C, blue 0xD2
    };
    const Case cases[] = {
        {0, 0xFF488CD2}, {1, 0xFF488CD2}, {2, 0xF48D}, {3, 0xA63A}, {5, 0xA63A},
        {4, 0x4C75},     {6, 0x4C75},     {7, 0x4C7A}, {9, 0x4C7A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DX7Movie::ConvertPixel(c.mFormat, 0x48, 0x8C, 0xD2), c.mPixel) << c.mFormat;
}

TEST_F(DX7MovieTest, TheSoundRingInterpolatesAtTheStepAndDropsWhatDoesNotFit)
{
    // A movie of no decoder has ended at once: its waits return, its ring still works.
    DX7Movie* const movie = new DX7Movie(nullptr, UString("none"), 0, nullptr, false);
    EXPECT_FALSE(movie->GetOpenError().empty());
    EXPECT_FALSE(movie->GetJustStarted());
    EXPECT_EQ(movie->RenderFrame(), kGEMovieEnded);
    movie->Stop();

    const float samples[8] = {0.0f, 10.0f, 1.0f, 11.0f, 2.0f, 12.0f, 3.0f, 13.0f};
    movie->DecodedSamples(samples, 4);
    EXPECT_EQ(movie->GetAvailableSamples(), 8ul);
    movie->SetSoundStep(0.5);
    float out[8] = {100.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    DX7Movie::MixSound(movie, out, 4);
    // Added to what was there; halfway steps; the last pair stays until a later one arrives.
    const float expected[8] = {100.0f, 110.0f, 0.5f, 10.5f, 1.0f, 11.0f, 1.5f, 11.5f};
    for (int index = 0; index < 8; ++index)
        EXPECT_FLOAT_EQ(out[index], expected[index]) << index;
    EXPECT_EQ(movie->GetAvailableSamples(), 4ul);

    // A full ring drops the rest until some is mixed.
    std::vector<float> many(2 * kDX7MovieRingSize, 0.25f);
    movie->DecodedSamples(many.data(), kDX7MovieRingSize);
    EXPECT_EQ(movie->GetAvailableSamples(), kDX7MovieRingSize);
    movie->Dereference();
}

} // namespace
