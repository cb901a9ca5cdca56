// Decoding 1,920 x 1,200 pictures through the toolkit's PNG decoder (RGBA and palette) and JPEG
// decoder (colour 4:2:0 and grey) against the graphics engine's readers called directly on the
// same files, made here: the difference is the decoders' glue. Items are pixels.
#include <benchmark/benchmark.h>

#include "GEJPEGCodec.h"
#include "GEOpenFormats.h"
#include "JPGDecoder.h"
#include "PNGDecoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// The test pictures are generated in memory and then decoded repeatedly, once through the
// toolkit's decoder classes and once through the engine's functions. RgbaPng and Jpeg hand the
// samples to an encoder, while PalettePng assembles its PNG chunk by chunk. Each finished file is
// held in a function-local static, so both sides of a comparison read the same bytes. Decoder,
// EnginePng and EngineJpeg hold the timed loops, and their pixel counts rely on the pictures
// having the size set here.
constexpr int kWidth = 1920;
constexpr int kHeight = 1200;
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

void Append(void* const context, void* const data, const int size)
{
    // The context must be the address of a byte vector, as RgbaPng passes it. Appending keeps
    // earlier pieces if the writer delivers the file in several.
    auto* const out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

uint8_t Sample(const int x, const int y, const int c)
{
    // A gradient whose slopes depend on the channel, plus a step for each 64 x 64 block, cut to
    // the low 8 bits. For x = 100, y = 70, c = 1 this is 200 + 140 + 17 = 357, which becomes 101.
    return static_cast<uint8_t>((x * (c + 1) + y * (3 - c) + (x / 64) * (y / 64) * 17) & 0xFF);
}

std::vector<uint8_t> RgbaPng()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 4; ++c)
                pixels.push_back(Sample(x, y, c));
    std::vector<uint8_t> out;
    stbi_write_png_to_func(&Append, &out, kWidth, kHeight, 4, pixels.data(), kWidth * 4);
    return out;
}

void PutBig32(std::vector<uint8_t>& out, const uint32_t v)
{
    // Highest byte first, as PNG stores its integers: 1920 becomes 00 00 07 80.
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, but the checksum below covers the type and the data, which
    // is why the two are joined in body first. An empty chunk such as IEND still has four bytes to
    // check.
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, stbiw__crc32(body.data(), static_cast<int>(body.size())));
}

// A 256-colour palette picture with a tRNS chunk.
std::vector<uint8_t> PalettePng()
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < kHeight; ++y) {
        // Each PNG row starts with a filter byte; 0 means that the samples follow unfiltered. The
        // stream is therefore 1200 * 1921 bytes before compression.
        rows.push_back(0);
        for (int x = 0; x < kWidth; ++x)
            rows.push_back(Sample(x, y, 0));
    }
    int length = 0;
    unsigned char* const packed =
        stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &length, 8);
    // The compressor returns a buffer that the caller must release, so the bytes are copied out
    // before the matching free.
    const std::vector<uint8_t> compressed(packed, packed + length);
    STBIW_FREE(packed);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBig32(header, kWidth);
    PutBig32(header, kHeight);
    // Bit depth 8 and colour type 3 (palette), then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    std::vector<uint8_t> palette;
    std::vector<uint8_t> alphas;
    for (int i = 0; i < 256; ++i) {
        // The third component wraps at 256, so entry 100 has 300 - 256 = 44.
        palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                       static_cast<uint8_t>(i * 3)});
        // Setting the lowest bit keeps each alpha odd and so never 0: entries 2 and 3 both get 3,
        // and entry 255 stays opaque.
        alphas.push_back(static_cast<uint8_t>(i | 1));
    }
    // PNG requires this order: the palette before the transparency that refers to its entries, and
    // both before the image data.
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "tRNS", alphas);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> Jpeg(const unsigned long components)
{
    std::vector<uint8_t> samples;
    // Samples are interleaved by pixel, three per pixel for colour and one for grey, in the row
    // order the encoder is given.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (unsigned long c = 0; c < components; ++c)
                samples.push_back(Sample(x, y, static_cast<int>(c)));
    std::vector<uint8_t> out;
    GEEncodeJPEG(samples.data(), kWidth, kHeight, 85, out, components);
    return out;
}

void Decoder(benchmark::State& state, ImageDecoder& decoder, const std::vector<uint8_t>& file)
{
    for (auto _ : state) {
        const SmartPtr<RawImage> raw = decoder.DecodeRaw(file.data(), file.size());
        // SkipWithError does not leave the loop body, so the line after it still runs; it only
        // looks at the pointer, which may be null.
        if (!raw)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(raw.get());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void EnginePng(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state) {
        // The outputs are created anew in each pass, so each decode pays for its own allocation
        // and cannot reuse the buffer of the pass before.
        std::vector<uint32_t> words;
        uint32_t width = 0;
        uint32_t height = 0;
        bool transparent = false;
        std::string error;
        if (!GEOpenFormats::DecodePngWords(file.data(), file.size(), words, width, height,
                                           transparent, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void EngineJpeg(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state) {
        std::vector<uint8_t> rgb;
        unsigned long width = 0;
        unsigned long height = 0;
        unsigned long components = 0;
        size_t consumed = 0;
        if (GEDecodeJPEG(file.data(), file.size(), rgb, width, height, components, consumed) !=
            keseOK)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

const std::vector<uint8_t>& RgbaFile()
{
    // Built on the first call and kept until the program ends. The callers evaluate it as an
    // argument, before the timed loop starts, so encoding is not measured.
    static const std::vector<uint8_t> file = RgbaPng();
    return file;
}
const std::vector<uint8_t>& PaletteFile()
{
    static const std::vector<uint8_t> file = PalettePng();
    return file;
}
const std::vector<uint8_t>& ColourJpeg()
{
    static const std::vector<uint8_t> file = Jpeg(3);
    return file;
}
const std::vector<uint8_t>& GreyJpeg()
{
    static const std::vector<uint8_t> file = Jpeg(1);
    return file;
}

void BM_PNGDecoderRgba(benchmark::State& state)
{
    // One decoder object serves all passes, so its construction is outside the time.
    PNGDecoder decoder;
    Decoder(state, decoder, RgbaFile());
}
BENCHMARK(BM_PNGDecoderRgba)->Unit(benchmark::kMillisecond);

void BM_EnginePngRgba(benchmark::State& state)
{
    EnginePng(state, RgbaFile());
}
BENCHMARK(BM_EnginePngRgba)->Unit(benchmark::kMillisecond);

void BM_PNGDecoderPalette(benchmark::State& state)
{
    PNGDecoder decoder;
    Decoder(state, decoder, PaletteFile());
}
BENCHMARK(BM_PNGDecoderPalette)->Unit(benchmark::kMillisecond);

void BM_EnginePngPalette(benchmark::State& state)
{
    EnginePng(state, PaletteFile());
}
BENCHMARK(BM_EnginePngPalette)->Unit(benchmark::kMillisecond);

void BM_JPGDecoderColour(benchmark::State& state)
{
    JPGDecoder decoder;
    Decoder(state, decoder, ColourJpeg());
}
BENCHMARK(BM_JPGDecoderColour)->Unit(benchmark::kMillisecond);

void BM_EngineJpegColour(benchmark::State& state)
{
    EngineJpeg(state, ColourJpeg());
}
BENCHMARK(BM_EngineJpegColour)->Unit(benchmark::kMillisecond);

void BM_JPGDecoderGrey(benchmark::State& state)
{
    JPGDecoder decoder;
    Decoder(state, decoder, GreyJpeg());
}
BENCHMARK(BM_JPGDecoderGrey)->Unit(benchmark::kMillisecond);

void BM_EngineJpegGrey(benchmark::State& state)
{
    EngineJpeg(state, GreyJpeg());
}
BENCHMARK(BM_EngineJpegGrey)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
