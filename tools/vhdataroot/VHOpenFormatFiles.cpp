/*
 * Builds small PNG, JPEG and glTF files in memory and writes a few of them into a root's Data
 * folder as replacement pictures and models. GltfBuilder gathers geometry in one buffer and notes
 * a view and an accessor for it; Json then describes what was gathered so far, so it has to come
 * after the geometry, and Glb wraps that JSON together with the same buffer. The hand-made PNGs
 * are strung together from chunks, while plain ones come from stb_image_write. The strings carry
 * binary data with zero bytes inside, so sizes are passed along instead of relying on a
 * terminator.
 */
#include "VHOpenFormatFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace VHDemoRoot {

namespace {

// Numbers keep the byte order of the machine that runs this; glTF buffers are little-endian, so
// the float and index views count on a little-endian host.
std::string Bytes(const void* const data, const size_t size)
{
    return std::string(static_cast<const char*>(data), size);
}

// PNG stores its numbers high byte first, GLB low byte first, hence the two writers.
void PutBig32(std::string& out, const uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i));
}

void PutLittle32(std::string& out, const uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// The CRC that PNG chunks end with, worked out bit by bit without a table. The term 0u - (crc &
// 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is applied without
// a branch. The four letters IEND alone give 0xAE426082.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// The type must have at least four characters, since exactly four are read.
std::string Chunk(const char* const type, const std::string& data)
{
    std::string chunk;
    PutBig32(chunk, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    chunk += body;
    PutBig32(chunk, Crc32(body));
    return chunk;
}

// The signature and the IHDR chunk of a picture with 8 bits per sample. The three zero bytes are
// the compression method, the filter method and no interlacing.
std::string Header(const uint32_t width, const uint32_t height, const uint8_t colourType)
{
    std::string data;
    PutBig32(data, width);
    PutBig32(data, height);
    data += static_cast<char>(8);
    data += static_cast<char>(colourType);
    data += std::string(3, '\0');
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", data);
}

// The writer callback for stb_image_write, which may hand over a file in several pieces; the
// context is the string that collects them.
void Append(void* const context, void* const data, const int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

} // namespace

// Turns three bytes into four digits and fills a short last group with '='. The single byte "M"
// (0x4D) becomes the group 0x4D0000, whose top digits are 19 and 16, so the result is "TQ==".
std::string Base64(const std::string& bytes)
{
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes first because a negative char would otherwise spread its sign
        // bits over the whole group.
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

// Pads the buffer before adding, so each view starts on a multiple of four as float data needs.
// The padding belongs to no view: after three 16-bit indices (6 bytes) the next view starts at 8.
int GltfBuilder::View(const std::string& bytes)
{
    while (mBuffer.size() % 4 != 0)
        mBuffer += '\0';
    mViews.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(mBuffer.size()) +
                     ",\"byteLength\":" + std::to_string(bytes.size()) + "}");
    mBuffer += bytes;
    return static_cast<int>(mViews.size() - 1);
}

// The count is in elements, not floats: 24 floats as VEC3 make 8. A type other than the four
// compared here is taken as 16 floats, which fits MAT4. The returned number is the accessor's, not
// the view's.
int GltfBuilder::Floats(const std::vector<float>& values, const char* const type)
{
    const size_t components = std::strcmp(type, "SCALAR") == 0 ? 1
                              : std::strcmp(type, "VEC2") == 0 ? 2
                              : std::strcmp(type, "VEC3") == 0 ? 3
                              : std::strcmp(type, "VEC4") == 0 ? 4
                                                               : 16;
    const int view = View(Bytes(values.data(), values.size() * sizeof(float)));
    mAccessors.push_back(
        "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":5126,\"count\":" +
        std::to_string(values.size() / components) + ",\"type\":\"" + type + "\"}");
    return static_cast<int>(mAccessors.size() - 1);
}

int GltfBuilder::Indices(const std::vector<uint16_t>& values)
{
    const int view = View(Bytes(values.data(), values.size() * sizeof(uint16_t)));
    mAccessors.push_back("{\"bufferView\":" + std::to_string(view) +
                         ",\"componentType\":5123,\"count\":" + std::to_string(values.size()) +
                         ",\"type\":\"SCALAR\"}");
    return static_cast<int>(mAccessors.size() - 1);
}

// The accessor names no base view, so by the glTF rules the elements not listed are zero. The
// indices and values must be equally long, as the sparse count is taken from the indices, and glTF
// wants the indices rising and below the count.
int GltfBuilder::SparseFloats(const uint32_t count, const std::vector<uint16_t>& indices,
                              const std::vector<float>& values)
{
    const int indexView = View(Bytes(indices.data(), indices.size() * sizeof(uint16_t)));
    const int valueView = View(Bytes(values.data(), values.size() * sizeof(float)));
    mAccessors.push_back(
        "{\"componentType\":5126,\"count\":" + std::to_string(count) +
        ",\"type\":\"SCALAR\",\"sparse\":{\"count\":" + std::to_string(indices.size()) +
        ",\"indices\":{\"bufferView\":" + std::to_string(indexView) +
        ",\"componentType\":5123},\"values\":{\"bufferView\":" + std::to_string(valueView) + "}}}");
    return static_cast<int>(mAccessors.size() - 1);
}

// The body holds the top-level members without outer braces and must not be empty, because a comma
// follows it. The uri is used for kExternal alone; a form that is neither kDataUri nor kExternal
// leaves the buffer without a uri, which is how glTF refers to the binary chunk of a GLB.
std::string GltfBuilder::Json(const std::string& body, const BufferForm form,
                              const std::string& uri) const
{
    std::string json = "{\"asset\":{\"version\":\"2.0\"}," + body + ",\"accessors\":[";
    for (size_t i = 0; i < mAccessors.size(); ++i)
        json += (i != 0 ? "," : "") + mAccessors[i];
    json += "],\"bufferViews\":[";
    for (size_t i = 0; i < mViews.size(); ++i)
        json += (i != 0 ? "," : "") + mViews[i];
    json += "],\"buffers\":[{\"byteLength\":" + std::to_string(mBuffer.size());
    if (form == kDataUri)
        json += ",\"uri\":\"data:application/octet-stream;base64," + Base64(mBuffer) + "\"";
    else if (form == kExternal)
        json += ",\"uri\":\"" + uri + "\"";
    return json + "}]}";
}

// Each call adds its own accessors to the builder. The text in more is put in just before the
// closing brace, so unless it is empty it has to start with a comma.
std::string GltfBuilder::CubePrimitive(const int morphTargets, const std::string& more)
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    // The three low bits of i choose the corner: i = 5 gives x = 1, y = -1, z = 1 and the texture
    // coordinate (1, 0).
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f;
        const float y = (i & 2) != 0 ? 1.0f : -1.0f;
        const float z = (i & 4) != 0 ? 1.0f : -1.0f;
        positions.insert(positions.end(), {x, y, z});
        // 0.57735 is one over the square root of three, which gives the diagonal normals length
        // one.
        normals.insert(normals.end(), {x * 0.57735f, y * 0.57735f, z * 0.57735f});
        uvs.insert(uvs.end(), {(i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f});
    }
    // Two triangles for each side, wound counter-clockwise as seen from outside, the front side in
    // glTF. Swapping two indices of a triangle would turn it inward.
    const std::vector<uint16_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    const int position = Floats(positions, "VEC3");
    const int normal = Floats(normals, "VEC3");
    const int uv = Floats(uvs, "VEC2");
    const int indices = Indices(faces);
    std::string primitive = "{\"attributes\":{\"POSITION\":" + std::to_string(position) +
                            ",\"NORMAL\":" + std::to_string(normal) +
                            ",\"TEXCOORD_0\":" + std::to_string(uv) +
                            "},\"indices\":" + std::to_string(indices) + ",\"mode\":4";
    if (morphTargets > 0) {
        primitive += ",\"targets\":[";
        for (int t = 0; t < morphTargets; ++t) {
            // Eight corners of three floats, of which only y (index 3 * i + 1) moves. Every corner
            // rises by the same amount: 0.5 in the first target, 1.0 in the second.
            std::vector<float> moves(24, 0.0f);
            for (int i = 0; i < 8; ++i)
                moves[3 * i + 1] = 0.5f * static_cast<float>(t + 1);
            primitive += (t != 0 ? "," : "") + std::string("{\"POSITION\":") +
                         std::to_string(Floats(moves, "VEC3")) + "}";
        }
        primitive += "]";
    }
    return primitive + more + "}";
}

// Both chunks are padded to four bytes, the JSON with spaces so that it still parses and the
// binary with zeros. The sizes written include the padding: 5 bytes of JSON and 6 of binary give
// 12 + 8 + 8 + 8 + 8 = 44. An empty bin leaves its chunk out.
std::string Glb(const std::string& json, const std::string& bin)
{
    std::string text = json;
    while (text.size() % 4 != 0)
        text += ' ';
    std::string data = bin;
    while (data.size() % 4 != 0)
        data += '\0';
    std::string out = "glTF";
    PutLittle32(out, 2);
    PutLittle32(out,
                static_cast<uint32_t>(12 + 8 + text.size() + (data.empty() ? 0 : 8 + data.size())));
    PutLittle32(out, static_cast<uint32_t>(text.size()));
    out += "JSON" + text;
    if (!data.empty()) {
        PutLittle32(out, static_cast<uint32_t>(data.size()));
        // The explicit length keeps the zero byte that ends the chunk type; without it the string
        // would stop after three letters.
        out += std::string("BIN\0", 4) + data;
    }
    return out;
}

// The pixels lie row after row without gaps, as the stride of width * channels says.
std::string Png(const int width, const int height, const int channels,
                const std::vector<uint8_t>& pixels)
{
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

// Quality 90 is still lossy, so decoded pixels come only close to the ones given.
std::string Jpeg(const int width, const int height, const std::vector<uint8_t>& rgb)
{
    std::string out;
    stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), 90);
    return out;
}

// The palette holds three bytes for each colour and the indices one byte for each pixel. There may
// be fewer alphas than colours; PNG treats the remaining colours as opaque.
std::string PalettePng(const int width, const int height, const std::vector<uint8_t>& palette,
                       const std::vector<uint8_t>& alphas, const std::vector<uint8_t>& indices)
{
    std::string rows;
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with its filter type, 0 for unfiltered; a 2 x 2 picture thus packs 6
        // bytes.
        rows += '\0';
        rows += Bytes(indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                      static_cast<size_t>(width));
    }
    int length = 0;
    // The compressor returns a buffer the caller owns, so it is copied into a string and then
    // freed.
    unsigned char* const packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(rows.data()),
                                                     static_cast<int>(rows.size()), &length, 8);
    const std::string compressed = Bytes(packed, static_cast<size_t>(length));
    STBIW_FREE(packed);
    std::string out = Header(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3);
    out += Chunk("PLTE", Bytes(palette.data(), palette.size()));
    if (!alphas.empty())
        out += Chunk("tRNS", Bytes(alphas.data(), alphas.size()));
    out += Chunk("IDAT", compressed);
    return out + Chunk("IEND", "");
}

std::string PngWithChunk(const std::string& png, const char* const type, const std::string& data)
{
    // The signature (8 bytes) and the IHDR chunk (4 + 4 + 13 + 4 bytes).
    const size_t afterHeader = 8 + 25;
    // The given PNG must start with the signature and IHDR; for one shorter than 33 bytes substr
    // throws.
    return png.substr(0, afterHeader) + Chunk(type, data) + png.substr(afterHeader);
}

// Returns a body for Json and adds the cube to this builder, so both calls need the same one. Node
// 0 is the scene's only root: other nodes are part of the scene only as its descendants. A node
// shows the cube by naming mesh 0.
std::string GltfBuilder::CubeScene(const std::string& nodes)
{
    const std::string primitive = CubePrimitive(0);
    return "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes +
           "],\"meshes\":[{\"primitives\":[" + primitive + "]}]";
}

namespace {

// The named files into the root's Data folder.
bool WriteDataFiles(const std::string& folder,
                    const std::vector<std::pair<const char*, std::string>>& files,
                    std::string& error)
{
    // The Data folder must already exist, because opening a stream creates no folders.
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    for (const auto& [name, bytes] : files) {
        std::ofstream out(data / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One check covers opening and writing, as a stream that failed to open stays failed
        // through the write. Files written before the failing one remain.
        if (!out) {
            error = (data / name).string() + ": cannot be written";
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteReplacements(const std::string& folder, std::string& error)
{
    GltfBuilder builder;
    // The body is made in a statement of its own because it fills the builder that Json and
    // mBuffer are read from below.
    const std::string body =
        builder.CubeScene("{\"name\":\"knight\",\"mesh\":0,"
                          "\"scale\":[0.3,0.9,0.3],\"children\":[1,2,3]},"
                          "{\"name\":\"attack\",\"translation\":[0,1.2,-0.5]},"
                          "{\"name\":\"status bar\",\"translation\":[0,2.1,0]},"
                          "{\"name\":\"weapon_mount\",\"translation\":[0.3,1,-0.2]}");
    // 192 bytes of a pattern that wraps at 256: byte 51 is 255 and byte 52 is 4.
    std::vector<uint8_t> pixels(8 * 8 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 5);
    // The tree's file is five letters without the glTF magic, so it cannot be read as a GLB, while
    // the soldier and the meadow are well formed.
    return WriteDataFiles(
        folder,
        {{"fig_soldier.glb", Glb(builder.Json(body, GltfBuilder::kBinaryChunk), builder.mBuffer)},
         {"fig_tree.glb", "hello"},
         {"meadow_1.png", Png(8, 8, 3, pixels)}},
        error);
}

bool WriteRefusedReplacement(const std::string& folder, std::string& error)
{
    GltfBuilder builder;
    // The soldier's figure under a parent that doubles it: no turn between axes, so the import refuses it.
    const std::string body =
        builder.CubeScene("{\"name\":\"double\",\"scale\":[2,2,2],\"children\":[1]},{\"name\":"
                          "\"knight\",\"mesh\":0}");
    return WriteDataFiles(
        folder,
        {{"fig_soldier.glb", Glb(builder.Json(body, GltfBuilder::kBinaryChunk), builder.mBuffer)}},
        error);
}

bool WriteNestedReplacement(const std::string& folder, std::string& error)
{
    GltfBuilder builder;
    // A chain of mesh nodes, each the only child of the one before, far deeper than any model
    // nests: a reader that followed it by recursion would run out of stack.
    constexpr int kNodes = 10000;
    std::string nodes;
    for (int i = 0; i < kNodes; ++i) {
        if (i != 0)
            nodes += ",";
        nodes += "{\"mesh\":0";
        // Node 9999 gets no children, since an index of 10000 would name a node that does not
        // exist.
        if (i + 1 < kNodes)
            nodes += ",\"children\":[" + std::to_string(i + 1) + "]";
        nodes += "}";
    }
    const std::string body = builder.CubeScene(nodes);
    return WriteDataFiles(
        folder,
        {{"fig_soldier.glb", Glb(builder.Json(body, GltfBuilder::kBinaryChunk), builder.mBuffer)}},
        error);
}

// Claims any size in 45 bytes (8 + 25 + 12) and has no pixel data, so a reader can be tested on
// the size alone.
std::string PngHeaderOnly(const uint32_t width, const uint32_t height)
{
    return Header(width, height, 2) + Chunk("IEND", "");
}

// Samples are given row by row with a pixel's channels side by side, one uint16_t each whatever
// the bit depth, and width * height * channels of them are needed. The plte and trns strings are
// the raw chunk contents.
std::string PngOfSamples(const int width, const int height, const int bitDepth,
                         const int colourType, const bool interlaced,
                         const std::vector<uint16_t>& samples, const std::string& plte,
                         const std::string& trns)
{
    // RGB has three channels, grey with alpha two, RGB with alpha four; plain grey and palette
    // pictures have one.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // The passes as (first column, first row, column step, row step); one pass when plain.
    struct Pass
    {
        int x, y, dx, dy;
    };
    // The seven passes of PNG's Adam7 interlacing. In an 8 x 8 picture they hold 1, 1, 2, 4, 8, 16
    // and 32 pixels, so each of the 64 is written once.
    const std::vector<Pass> passes =
        interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
    std::string rows;
    for (const Pass& pass : passes) {
        // A pass without pixels must leave no bytes at all. In a picture 4 wide the second pass
        // starts at column 4, and without this test its rows would still write their filter bytes.
        if (pass.x >= width || pass.y >= height)
            continue;
        for (int y = pass.y; y < height; y += pass.dy) {
            rows += '\0';
            uint32_t bits = 0;
            int count = 0;
            for (int x = pass.x; x < width; x += pass.dx) {
                for (int c = 0; c < channels; ++c) {
                    const uint16_t v =
                        samples[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                 static_cast<size_t>(x)) *
                                    static_cast<size_t>(channels) +
                                static_cast<size_t>(c)];
                    // Samples of 16 bits go out whole, high byte first, and bypass the bit packing
                    // below.
                    if (bitDepth == 16) {
                        rows += static_cast<char>(v >> 8);
                        rows += static_cast<char>(v);
                        continue;
                    }
                    // Smaller samples are packed from the high bits down: at depth 2 the samples
                    // 1, 2, 3, 0 make 0x6C. The depth has to be 1, 2, 4 or 8 so that the count
                    // lands on 8 exactly.
                    bits = bits << bitDepth | (v & ((1u << bitDepth) - 1));
                    count += bitDepth;
                    if (count == 8) {
                        rows += static_cast<char>(bits);
                        bits = 0;
                        count = 0;
                    }
                }
            }
            // Each row ends on a whole byte, with the leftover bits moved to the top: three 1-bit
            // samples 1, 0, 1 give 5 << 5 = 160.
            if (count != 0)
                rows += static_cast<char>(bits << (8 - count));
        }
    }
    int length = 0;
    unsigned char* const packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(rows.data()),
                                                     static_cast<int>(rows.size()), &length, 8);
    const std::string compressed = Bytes(packed, static_cast<size_t>(length));
    STBIW_FREE(packed);
    // IHDR is written out here because Header is fixed to 8 bits and no interlacing.
    std::string header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += std::string(2, '\0');
    header += static_cast<char>(interlaced ? 1 : 0);
    std::string out = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
    // PNG wants the palette before the transparency and both before the pixel data.
    if (!plte.empty())
        out += Chunk("PLTE", plte);
    if (!trns.empty())
        out += Chunk("tRNS", trns);
    out += Chunk("IDAT", compressed);
    return out + Chunk("IEND", "");
}

} // namespace VHDemoRoot
