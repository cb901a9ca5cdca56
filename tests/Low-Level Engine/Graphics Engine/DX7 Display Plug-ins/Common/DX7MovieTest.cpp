#include "DX7Movie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "DX7MovieDecoder.h"
#include "DX7TestMovie.h"
#include "ESVerify.h"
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

// Movies in other containers than an MPEG program stream (written by ffmpeg as MP4 and Matroska,
// the MPEG-1 video of the player's own movies inside) are refused with a message that says so,
// from a file and from memory, and the player says it of the movie's file; they once read as
// damaged streams ("End of file").
TEST_F(DX7MovieTest, MoviesInOtherContainersAreRefusedAsNoProgramStream)
{
    if (access("/usr/bin/ffmpeg", X_OK) != 0)
        GTEST_SKIP() << "no ffmpeg program";
    for (const char* const name : {"intro.mp4", "intro.mkv"}) {
        SCOPED_TRACE(name);
        const std::string path = mFolder + "/" + name;
        const std::string command =
            "/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
            "color=c=0x4080C0:size=64x32:rate=25 -t 0.4 -c:v mpeg1video '" +
            path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        mFiles.push_back(path);
        std::string error;
        EXPECT_EQ(DX7MovieDecoder::OpenFile(path.c_str(), error), nullptr);
        EXPECT_EQ(error, "not an MPEG program stream");
        const std::vector<uint8_t> bytes = ReadAll(path);
        ASSERT_FALSE(bytes.empty());
        error.clear();
        EXPECT_EQ(DX7MovieDecoder::OpenMemory(bytes.data(), bytes.size(), error), nullptr);
        EXPECT_EQ(error, "not an MPEG program stream");
        // Under the name the player opens (".mpg"), the player refuses it with that reason.
        const std::string renamed = AddFile(std::string(name) + ".mpg", bytes);
        std::FILE* const log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        ESSetLogSink(log);
        EXPECT_EQ(DX7Movie::Create(DX7GameFile(renamed), 0), nullptr);
        ESClearLogSink();
        std::rewind(log);
        std::string logged;
        for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log))
            logged += static_cast<char>(c);
        std::fclose(log);
        EXPECT_NE(logged.find("cannot be played: not an MPEG program stream"), std::string::npos)
            << logged;
    }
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

// Movies decoded one after another in one process, damaged ones between whole ones. Every frame
// has the video's size; a whole movie's frames have its colour at every pixel up to the right
// edge, at widths that are no multiple of the scaler's groups of pixels and when the picture's
// size changes inside the stream (two movies end to end: the second one's pictures are scaled
// into the first one's size).
TEST_F(DX7MovieTest, MoviesOfAnySizeDecodeWholeOneAfterAnotherWithDamagedOnesBetween)
{
    constexpr uint32_t kBlue = 0x4080C0;
    constexpr uint32_t kOrange = 0xC08040;
    const std::string narrowPath =
        DX7MakeColourMovie(mFolder, "narrow.mpg", 36, 20, kBlue, 0.4, true);
    if (narrowPath.empty())
        GTEST_SKIP() << "no ffmpeg program";
    mFiles.push_back(narrowPath);
    const std::string widePath =
        DX7MakeColourMovie(mFolder, "wide.mpg", 50, 26, kOrange, 0.4, false);
    mFiles.push_back(widePath);
    const std::vector<uint8_t> narrow = ReadAll(narrowPath);
    const std::vector<uint8_t> wide = ReadAll(widePath);
    ASSERT_FALSE(narrow.empty());
    ASSERT_FALSE(wide.empty());
    const auto join = [](std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // Every 61st byte of the second half inverted.
    const auto damage = [](std::vector<uint8_t> bytes) {
        for (size_t index = bytes.size() / 2; index < bytes.size(); index += 61)
            bytes[index] = static_cast<uint8_t>(~bytes[index]);
        return bytes;
    };
    const auto cut = [](const std::vector<uint8_t>& bytes, const size_t size) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size));
    };
    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        unsigned long mWidth;
        unsigned long mHeight;
        // Whole: every frame has one of the colours, and each colour shows.
        std::vector<uint32_t> mColours;
    };
    const Case cases[] = {
        {"narrow", narrow, 36, 20, {kBlue}},
        {"narrow damaged", damage(narrow), 36, 20, {}},
        {"wide", wide, 50, 26, {kOrange}},
        {"wide then narrow, cut",
         cut(join(wide, narrow), wide.size() + narrow.size() / 3),
         50,
         26,
         {}},
        {"narrow then wide", join(narrow, wide), 36, 20, {kBlue, kOrange}},
        {"wide then narrow", join(wide, narrow), 50, 26, {kOrange, kBlue}},
        {"wide then narrow damaged", damage(join(wide, narrow)), 50, 26, {}},
        {"narrow looped", narrow, 36, 20, {kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        std::string error;
        const std::unique_ptr<DX7MovieDecoder> decoder(
            DX7MovieDecoder::OpenMemory(c.mBytes.data(), c.mBytes.size(), error));
        ASSERT_NE(decoder, nullptr) << error;
        ASSERT_EQ(decoder->GetWidth(), c.mWidth);
        ASSERT_EQ(decoder->GetHeight(), c.mHeight);
        const bool looped = std::string(c.mName).find("looped") != std::string::npos;
        decoder->SetLoop(looped);
        std::vector<unsigned long> shown(c.mColours.size(), 0);
        DX7MovieVideoFrame frame;
        unsigned long frames = 0;
        double last = -1.0;
        while (frames < 40 && decoder->NextVideoFrame(frame)) {
            ++frames;
            ASSERT_EQ(frame.mBGRA.size(), c.mWidth * c.mHeight * 4) << "frame " << frames;
            EXPECT_GE(frame.mTime, last);
            last = frame.mTime;
            if (c.mColours.empty())
                continue;
            // The colour of the frame's first pixel, then every pixel against it.
            const auto pixel = [&frame](const size_t at) {
                const uint8_t* const bgra = frame.mBGRA.data() + at * 4;
                return 0xFF000000u | static_cast<uint32_t>(bgra[2]) << 16 |
                       static_cast<uint32_t>(bgra[1]) << 8 | bgra[0];
            };
            size_t colour = c.mColours.size();
            for (size_t index = 0; index < c.mColours.size(); ++index)
                if (DX7NearColour(pixel(0), c.mColours[index] >> 16,
                                  (c.mColours[index] >> 8) & 0xFF, c.mColours[index] & 0xFF))
                    colour = index;
            ASSERT_LT(colour, c.mColours.size())
                << "frame " << frames << std::hex << " first pixel " << pixel(0);
            ++shown[colour];
            const uint32_t want = c.mColours[colour];
            for (size_t at = 0; at < c.mWidth * c.mHeight; ++at)
                ASSERT_TRUE(DX7NearColour(pixel(at), want >> 16, (want >> 8) & 0xFF, want & 0xFF))
                    << "frame " << frames << " x " << at % c.mWidth << " y " << at / c.mWidth
                    << std::hex << " pixel " << pixel(at);
        }
        for (size_t index = 0; index < shown.size(); ++index)
            EXPECT_GT(shown[index], 0ul) << "colour " << index;
        if (looped) {
            EXPECT_EQ(frames, 40ul) << "a looped movie goes on past its end";
        } else if (!c.mColours.empty()) {
            EXPECT_GE(frames, 8ul * c.mColours.size());
        }
        // Then its sound, in stereo pairs at times that never go back.
        DX7MovieAudioBlock block;
        last = -1.0;
        for (int index = 0; index < 20 && decoder->NextAudioBlock(block); ++index) {
            EXPECT_EQ(block.mSamples.size() % 2, 0u);
            EXPECT_GE(block.mTime, last);
            last = block.mTime;
        }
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
