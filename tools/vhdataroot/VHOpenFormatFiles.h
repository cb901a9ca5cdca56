// Replacement files for the tests of the open-format import and for the demo root: glTF documents
// made of hand-written JSON with the builder's buffer (embedded as a base64 data URI, external, or
// as the binary chunk of a ".glb"), and PNG images written by stb_image_write or, for palettes,
// by a small chunk writer, with a chunk inserter for text and transparency chunks. Test and demo
// data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHDemoRoot {

std::string Base64(const std::string& bytes);

// One glTF buffer with its views and accessors.
class GltfBuilder
{
public:
    enum BufferForm
    {
        kDataUri,
        kExternal,
        kBinaryChunk
    };

    // A float accessor ("SCALAR", "VEC2", "VEC3", "VEC4", "MAT4") of the values: its index.
    int Floats(const std::vector<float>& values, const char* type);
    // An unsigned 16-bit SCALAR accessor: its index.
    int Indices(const std::vector<uint16_t>& values);
    // A sparse float SCALAR accessor of count zeros with the values at the (16-bit) indices.
    int SparseFloats(uint32_t count, const std::vector<uint16_t>& indices,
                     const std::vector<float>& values);
    // The whole document: the body's members (scenes, nodes, meshes...), then the accessors, views
    // and the one buffer in the form given (uri names the external file).
    std::string Json(const std::string& body, BufferForm form, const std::string& uri = "") const;

    // The cube of 8 vertices and 12 triangles (glTF coordinates, y up) with one POSITION
    // displacement per morph target: the primitive's JSON object.
    std::string CubePrimitive(int morphTargets, const std::string& more = "");
    // The members of a document whose scene 0 holds node 0 of the nodes (JSON objects, comma
    // separated) and whose mesh 0 is the cube.
    std::string CubeScene(const std::string& nodes);

    std::string mBuffer;

private:
    int View(const std::string& bytes);

    std::vector<std::string> mViews;
    std::vector<std::string> mAccessors;
};

// A binary glTF: the 12-byte header, the JSON chunk (padded with blanks) and the BIN chunk.
std::string Glb(const std::string& json, const std::string& bin);

// A PNG of the pixels (rows top first; 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA channels).
std::string Png(int width, int height, int channels, const std::vector<uint8_t>& pixels);
// A baseline JPEG of the RGB pixels (rows top first) at quality 90.
std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb);
// A palette PNG (8 bits an index) with the palette's RGB triples and, when alphas is not empty, a
// tRNS chunk of them.
std::string PalettePng(int width, int height, const std::vector<uint8_t>& palette,
                       const std::vector<uint8_t>& alphas, const std::vector<uint8_t>& indices);
// The PNG with one more chunk right after its IHDR chunk.
std::string PngWithChunk(const std::string& png, const char* type, const std::string& data);
// A PNG holding only a header that declares the size, and its end.
std::string PngHeaderOnly(uint32_t width, uint32_t height);
// A PNG of any sample depth (1, 2, 4, 8 or 16 bits) and colour type (0 grey, 2 RGB, 3 palette,
// 4 grey and alpha, 6 RGBA), plain or Adam7-interlaced: samples holds each pixel's channels in
// order, rows top first. plte and trns, when not empty, are the palette and tRNS chunks' data.
std::string PngOfSamples(int width, int height, int bitDepth, int colourType, bool interlaced,
                         const std::vector<uint16_t>& samples, const std::string& plte = {},
                         const std::string& trns = {});

// The demo root's replacement files, each beside the asset it replaces: the soldier's figure as
// a binary glTF (a cube, unlike fig_soldier.cem beside it, so that the loaded geometry tells which
// file it came from), the tree's figure as a damaged one, and the first meadow texture as a PNG.
bool WriteReplacements(const std::string& folder, std::string& error);
// The soldier's figure beside fig_soldier.cem, in a form the import refuses: a valid binary glTF whose mesh node
// lies under a node of scale 2, which is no change of axes.
bool WriteRefusedReplacement(const std::string& folder, std::string& error);
// The soldier's figure beside fig_soldier.cem as a chain of 10,000 mesh nodes, each the child of
// the one before, which the import refuses as nested too deep.
bool WriteNestedReplacement(const std::string& folder, std::string& error);

} // namespace VHDemoRoot
