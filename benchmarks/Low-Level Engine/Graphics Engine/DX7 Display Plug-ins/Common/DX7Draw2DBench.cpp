// The CPU side of the rasterizer's 2D drawing on the WebGPU library and lavapipe, into a
// 640 x 480 render surface: 5,000 bitmaps over 4 textures that change every 125 bitmaps, drawn
// through the 2D batch against each drawn alone (goal: batched at most 0.25 times the time of
// drawing them alone); and 500 texts drawn by the platform font renderer, the same texts every
// frame (their images come from the surface text cache) against texts that change every frame
// (each rendered anew). The submission and the wait for the GPU after a frame are not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DX7Screen.h"
#include "DX7TnLRasterizer.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GESurface.h"
#include "GEText.h"
#include "GETexture.h"
#include "GEWindow.h"
#include "GXCore.h"
#include "GXLock.h"
#include "PlatFont.h"

namespace {

// Draws prepared bitmaps or texts into a real rasterizer's render surface and times only the calls
// that record the drawing. RunBitmaps and RunTexts follow the same course: Open a Scene, draw one
// untimed frame, loop over timed frames, then Close. EndFrame runs with the timer paused and waits
// for the GPU, so work from one frame does not spill into the next. If Open fails, the benchmark
// is skipped with an error.
constexpr int kBitmaps = 5000;
constexpr int kTextures = 4;
constexpr int kRun = 125;
constexpr int kTexts = 500;

class Scene
{
public:
    bool Open()
    {
        // A configuration named by the environment is respected. Otherwise a temporary folder is
        // made and named before the rasterizer exists, so that it is in place for whatever the
        // rasterizer reads.
        if (std::getenv("VH_CONFIG") == nullptr) {
            char folder[] = "/tmp/dx7-bench-XXXXXX";
            if (mkdtemp(folder) != nullptr) {
                mConfigFolder = folder;
                setenv("VH_CONFIG", (mConfigFolder + "/config.ini").c_str(), 1);
            }
        }
        mRasterizer = new DX7TnLRasterizer(UString("Direct3D Hardware TnL"));
        if (mRasterizer->Activate() != keseOK || mRasterizer->GetScreenCount() == 0)
            return false;
        mWindow = new GEWindow(nullptr, 0, 0, 640, 480);
        if (mRasterizer->ActivateScreen(0, nullptr, mWindow, 1, false, 0) != keseOK)
            return false;
        DX7Screen& screen = *static_cast<DX7Screen*>(mRasterizer->GetScreen(0));
        for (int index = 0; index < kTextures; ++index) {
            GESurfaceDescription description;
            description.mType = kgeSurfaceTexture;
            description.mPixelFormat = 0;
            description.mBitDepth = 32;
            description.mWidth = 16;
            description.mHeight = 16;
            GESurface* surface = nullptr;
            if (screen.CreateSurface(description, &surface) != keseOK)
                return false;
            // Red separates the four textures: 0, 0.25, 0.5 and 0.75.
            surface->Clear(GEColor{0.25f * static_cast<float>(index), 0.5f, 1.0f}, 1.0f);
            mTextures.push_back(new GETexture(surface, nullptr));
            // Gives up the reference held here, after the texture has been constructed with the
            // surface.
            surface->Dereference();
        }
        for (int index = 0; index < kBitmaps; ++index) {
            GEBitmap* const bitmap = new GEBitmap();
            // Bitmaps 0 to 124 use texture 0, 125 to 249 texture 1, and 500 comes back to texture
            // 0. That makes 40 runs over the 5,000 bitmaps.
            bitmap->SetTexture(mTextures[(index / kRun) % kTextures], 0);
            // A grid of 40 columns and 30 rows, 16 pixels apart, fills 640 x 480. Bitmap 45 lies
            // at (80, 16), and bitmap 1,200 starts again at (0, 0), so the surface is covered a
            // little over four times.
            bitmap->mLocation = GE2DPoint(static_cast<float>(index % 40 * 16),
                                          static_cast<float>(index / 40 % 30 * 16));
            bitmap->ComputeRotation();
            mBitmaps.push_back(bitmap);
        }
        // Registers the fonts before one is asked for by name.
        PlatFontRegisterBuiltIn();
        mFont = new GEFont(UString("Arial"), 12, 0, 2);
        for (int index = 0; index < kTexts; ++index) {
            GEText* const text = new GEText(32, mFont);
            text->mColor = GEColor{1.0f, 1.0f, 1.0f};
            // Ten columns 64 pixels apart and 50 rows 9 pixels apart: the last text, 499, starts
            // at (576, 441), still on the surface.
            text->mLocation = GE2DPoint(static_cast<float>(index % 10 * 64),
                                        static_cast<float>(index / 10 * 9));
            mTexts.push_back(text);
        }
        return true;
    }

    // Call only after a successful Open. The GPU's work is finished first, then users go before
    // what they use: texts before the font, bitmaps before the textures, and the rasterizer before
    // its window.
    void Close()
    {
        EndFrame();
        for (GEText* const text : mTexts)
            delete text;
        if (mFont != nullptr)
            mFont->Dereference();
        for (GEBitmap* const bitmap : mBitmaps)
            bitmap->Dereference();
        for (GETexture* const texture : mTextures)
            texture->Dereference();
        mRasterizer->Deactivate();
        delete mRasterizer;
        delete mWindow;
        if (!mConfigFolder.empty())
            std::filesystem::remove_all(mConfigFolder);
    }

    // The count must not exceed kBitmaps, since the vector is indexed unchecked. The batch opens
    // and closes inside the scene.
    void Bitmaps(const bool batched, const size_t count = kBitmaps)
    {
        mRasterizer->BeginScene(mRasterizer->GetRenderSurface(0), 0);
        if (batched)
            mRasterizer->Begin2DBatch(0);
        for (size_t index = 0; index < count; ++index)
            mRasterizer->Draw(mBitmaps[index], 0);
        if (batched)
            mRasterizer->End2DBatch(0);
        mRasterizer->EndScene(0);
    }

    // Every text gets a number of this frame's, or the same number every frame.
    void SetTexts(const unsigned long frame)
    {
        for (size_t index = 0; index < mTexts.size(); ++index) {
            char characters[32];
            // Frame 0 numbers the texts 0 to 499 and frame 1 numbers them 500 to 999, so
            // successive frames share no text. The longest result, five characters and 20 digits,
            // fits the buffer.
            std::snprintf(characters, sizeof characters, "Text %lu", frame * kTexts + index);
            mTexts[index]->mText = UWideString(characters);
        }
    }

    void Texts()
    {
        GESurface* const render = mRasterizer->GetRenderSurface(0);
        mRasterizer->BeginScene(render, 0);
        // The cleared surface is the GPU's: its texts are kept as images.
        mRasterizer->Clear(GEColor{}, GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f), 0);
        for (GEText* const text : mTexts)
            mRasterizer->Draw(text, render);
        mRasterizer->EndScene(0);
    }

    static void EndFrame()
    {
        // The lock is held across both calls, so that no other holder of it can come between the
        // submission and the wait.
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
    }

private:
    DX7TnLRasterizer* mRasterizer = nullptr;
    GEWindow* mWindow = nullptr;
    std::vector<GETexture*> mTextures;
    std::vector<GEBitmap*> mBitmaps;
    GEFont* mFont = nullptr;
    std::vector<GEText*> mTexts;
    // Stays empty unless Open made the folder, so Close never removes a configuration the caller
    // supplied.
    std::string mConfigFolder;
};

void RunBitmaps(benchmark::State& state, const bool batched, const size_t count = kBitmaps)
{
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no WebGPU device");
        return;
    }
    // An untimed frame, completed before the loop, keeps first-use costs out of the results.
    scene.Bitmaps(batched, count);
    scene.EndFrame();
    for (auto _ : state) {
        scene.Bitmaps(batched, count);
        state.PauseTiming();
        scene.EndFrame();
        state.ResumeTiming();
    }
    scene.Close();
}

void BM_BitmapsBatched(benchmark::State& state)
{
    RunBitmaps(state, true);
}
BENCHMARK(BM_BitmapsBatched)->Unit(benchmark::kMillisecond);

void BM_BitmapsEachDrawnAlone(benchmark::State& state)
{
    RunBitmaps(state, false);
}
BENCHMARK(BM_BitmapsEachDrawnAlone)->Unit(benchmark::kMillisecond);

// The frame's fixed cost: one batched bitmap.
void BM_OneBitmapFrame(benchmark::State& state)
{
    // Open still prepares all the bitmaps, but only the first is drawn, so the result can be set
    // against the batched time to judge the cost per bitmap.
    RunBitmaps(state, true, 1);
}
BENCHMARK(BM_OneBitmapFrame)->Unit(benchmark::kMillisecond);

void RunTexts(benchmark::State& state, const bool hits)
{
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no WebGPU device");
        return;
    }
    unsigned long frame = 0;
    scene.SetTexts(frame);
    scene.Texts();
    scene.EndFrame();
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed frame used number 0, so the first timed frame of misses uses 1 and finds
        // none of its texts already drawn. With hits the texts are left untouched. Either way the
        // formatting is not timed.
        if (!hits)
            scene.SetTexts(++frame);
        state.ResumeTiming();
        scene.Texts();
        state.PauseTiming();
        scene.EndFrame();
        state.ResumeTiming();
    }
    scene.Close();
}

void BM_TextsCacheHits(benchmark::State& state)
{
    RunTexts(state, true);
}
BENCHMARK(BM_TextsCacheHits)->Unit(benchmark::kMillisecond);

void BM_TextsCacheMisses(benchmark::State& state)
{
    RunTexts(state, false);
}
BENCHMARK(BM_TextsCacheMisses)->Unit(benchmark::kMillisecond);

} // namespace
