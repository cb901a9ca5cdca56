// 500 texts of a 12-pixel font drawn through its glyph cache (one quad per character, the cache
// built once: every character a hit) against the same texts rasterised glyph by glyph into a
// 640 x 480 pixel buffer, which is what drawing a text costs without a cache (every character a
// miss). The rasterizer draws no quads, so the hits measure the cache's own work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FSPath.h"
#include "GEFont.h"
#include "GEFontBitmap.h"
#include "GEMemoryRasterizer.h"
#include "GEText.h"
#include "GETextureManager.h"
#include "PlatFont.h"

namespace {

constexpr int kTexts = 500;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A rasterizer of one memory screen whose pages the screen's texture manager holds.
class CacheRasterizer : public GERasterizer
{
public:
    CacheRasterizer() : GERasterizer(UString("Bench"))
    {
        mScreen.mTextureManager = &mTextures;
        Activate();
    }
    ~CacheRasterizer() override { Deactivate(); }
    ESResult ActivateRasterizer() override { return AddValidScreen(&mScreen); }

    // The manager's search path, released after the manager.
    struct Path
    {
        ~Path() { mPath->Dereference(); }
        FSPath* mPath = new FSPath();
    } mPath;
    GETextureManager mTextures{mPath.mPath};
    GEMemoryScreen mScreen;
};

// Texts of 12 to 40 characters of the printable range.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    uint32_t seed = 7;
    for (int index = 0; index < kTexts; ++index) {
        std::string text;
        const int length = 12 + index % 29;
        for (int character = 0; character < length; ++character) {
            seed = seed * 1664525u + 1013904223u;
            text += static_cast<char>(' ' + (seed >> 24) % 95);
        }
        texts.push_back(text);
    }
    return texts;
}

struct Fixture
{
    Fixture()
    {
        PlatFontRegisterBuiltIn();
        mFont = new GEFont(UString("Arial"), 12, 0, kGEFontAntialiased);
        for (const std::string& string : Texts()) {
            GEText text(0, mFont);
            text.mText = string.c_str();
            text.mColor = GEColor{1.0f, 1.0f, 1.0f};
            mTexts.push_back(text);
        }
    }
    ~Fixture() { mFont->Dereference(); }

    GEFont* mFont;
    std::vector<GEText> mTexts;
};

void BM_TextsThroughTheGlyphCache(benchmark::State& state)
{
    CacheRasterizer rasterizer;
    Fixture fixture;
    rasterizer.CreateFontBitmap(fixture.mFont, 0);
    GEFontBitmap* const cache = static_cast<GEFontBitmap*>(fixture.mFont->mFontBitmap);
    for (auto _ : state) {
        for (int index = 0; index < kTexts; ++index) {
            GEText& text = fixture.mTexts[static_cast<size_t>(index)];
            text.mLocation =
                GE2DPoint(static_cast<float>(index % 200), static_cast<float>(index % 460));
            benchmark::DoNotOptimize(cache->Draw(&text, &rasterizer, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsThroughTheGlyphCache)->Unit(benchmark::kMicrosecond);

void BM_TextsRasterisedGlyphByGlyph(benchmark::State& state)
{
    Fixture fixture;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    const PlatFontTarget target{pixels.data(), kWidth * 4, kWidth, kHeight, 0};
    for (auto _ : state) {
        for (int index = 0; index < kTexts; ++index) {
            const std::string text = fixture.mTexts[static_cast<size_t>(index)].mText.GetText();
            PlatFontDraw(fixture.mFont->mPlatformFont, text.c_str(), static_cast<int>(text.size()),
                         index % 200, index % 460, 0xFFFFFF, 0, 0, nullptr, &target);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsRasterisedGlyphByGlyph)->Unit(benchmark::kMicrosecond);

} // namespace
