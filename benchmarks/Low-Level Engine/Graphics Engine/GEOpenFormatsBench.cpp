// The open-format import against the libraries it stands on, on the same bytes: the conversion of
// a 50,000-vertex ".glb" with 4 morph targets against cgltf's parse and validate alone (with its
// buffers loaded) and against the same with every accessor unpacked, and the conversion of a
// 1024 x 1024 RGBA PNG against stb_image's decode alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <cgltf.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "GEOpenFormats.h"
#include "VHOpenFormatFiles.h"

namespace {

constexpr size_t kVertices = 50000;
constexpr int kMorphTargets = 4;
constexpr int kSide = 1024;

std::vector<float> Pattern(const size_t count, uint32_t seed)
{
    std::vector<float> values(count);
    for (float& value : values) {
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<float>(seed >> 8) / 16777216.0f;
    }
    return values;
}

// One primitive of kVertices vertices in a strip of triangles, with normals, texture coordinates
// and kMorphTargets position displacements.
const std::vector<uint8_t>& Glb()
{
    static const std::vector<uint8_t> bytes = [] {
        VHDemoRoot::GltfBuilder builder;
        const int position = builder.Floats(Pattern(3 * kVertices, 1), "VEC3");
        const int normal = builder.Floats(Pattern(3 * kVertices, 2), "VEC3");
        const int uv = builder.Floats(Pattern(2 * kVertices, 3), "VEC2");
        // A strip of triangles over all the vertices, as a list.
        std::vector<uint16_t> strip;
        for (size_t i = 0; i + 2 < kVertices; ++i)
            strip.insert(strip.end(), {static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1),
                                       static_cast<uint16_t>(i + 2)});
        const int indices = builder.Indices(strip);
        std::string targets;
        for (int t = 0; t < kMorphTargets; ++t)
            targets += std::string(t != 0 ? "," : "") + "{\"POSITION\":" +
                       std::to_string(builder.Floats(Pattern(3 * kVertices, 10 + t), "VEC3")) + "}";
        const std::string body =
            "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"big\",\"mesh\":0}],"
            "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" +
            std::to_string(position) + ",\"NORMAL\":" + std::to_string(normal) +
            ",\"TEXCOORD_0\":" + std::to_string(uv) + "},\"indices\":" + std::to_string(indices) +
            ",\"targets\":[" + targets + "]}]}]";
        const std::string glb = VHDemoRoot::Glb(
            builder.Json(body, VHDemoRoot::GltfBuilder::kBinaryChunk), builder.mBuffer);
        return std::vector<uint8_t>(glb.begin(), glb.end());
    }();
    return bytes;
}

const std::vector<uint8_t>& Png()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
        uint32_t seed = 7;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Smooth gradients with some noise, so that the image compresses like a texture.
            seed = seed * 1664525u + 1013904223u;
            pixels[i] =
                static_cast<uint8_t>((i / 4 % kSide) / 4 + (i / 4 / kSide) / 8 + (seed >> 29));
        }
        const std::string png = VHDemoRoot::Png(kSide, kSide, 4, pixels);
        return std::vector<uint8_t>(png.begin(), png.end());
    }();
    return bytes;
}

void BM_GltfToCem(benchmark::State& state)
{
    const std::vector<uint8_t>& glb = Glb();
    std::vector<uint8_t> output;
    std::string error;
    for (auto _ : state) {
        const bool ok =
            GEOpenFormats::GltfToCem(glb.data(), glb.size(), nullptr, nullptr, output, error);
        if (!ok)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * glb.size()));
}
BENCHMARK(BM_GltfToCem)->Unit(benchmark::kMillisecond);

// The document parsed, its buffers loaded and validated by cgltf (the caller frees it).
cgltf_data* ParseAndValidate(benchmark::State& state, const std::vector<uint8_t>& glb)
{
    cgltf_options options = {};
    cgltf_data* data = nullptr;
    if (cgltf_parse(&options, glb.data(), glb.size(), &data) != cgltf_result_success ||
        cgltf_load_buffers(&options, data, nullptr) != cgltf_result_success ||
        cgltf_validate(data) != cgltf_result_success)
        state.SkipWithError("cgltf refuses the file");
    return data;
}

void BM_CgltfParseAndValidate(benchmark::State& state)
{
    const std::vector<uint8_t>& glb = Glb();
    for (auto _ : state) {
        cgltf_data* const data = ParseAndValidate(state, glb);
        benchmark::DoNotOptimize(data);
        cgltf_free(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * glb.size()));
}
BENCHMARK(BM_CgltfParseAndValidate)->Unit(benchmark::kMillisecond);

// The same, with every accessor unpacked into floats as the conversion needs them: what the
// conversion adds beyond decoding is the engine model's layout and its file.
void BM_CgltfParseValidateAndUnpack(benchmark::State& state)
{
    const std::vector<uint8_t>& glb = Glb();
    std::vector<float> floats;
    for (auto _ : state) {
        cgltf_data* const data = ParseAndValidate(state, glb);
        for (size_t i = 0; data != nullptr && i < data->accessors_count; ++i) {
            floats.resize(cgltf_accessor_unpack_floats(&data->accessors[i], nullptr, 0));
            cgltf_accessor_unpack_floats(&data->accessors[i], floats.data(), floats.size());
            benchmark::DoNotOptimize(floats.data());
        }
        cgltf_free(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * glb.size()));
}
BENCHMARK(BM_CgltfParseValidateAndUnpack)->Unit(benchmark::kMillisecond);

void BM_PngToKxt(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> frames = {Png()};
    std::vector<uint8_t> output;
    std::string error;
    for (auto _ : state) {
        if (!GEOpenFormats::PngToKxt(frames, output, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_PngToKxt)->Unit(benchmark::kMillisecond);

void BM_StbiLoadFromMemory(benchmark::State& state)
{
    const std::vector<uint8_t>& png = Png();
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* const pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()),
                                                      &width, &height, &channels, 4);
        if (pixels == nullptr)
            state.SkipWithError("stb_image refuses the file");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}
BENCHMARK(BM_StbiLoadFromMemory)->Unit(benchmark::kMillisecond);

} // namespace
