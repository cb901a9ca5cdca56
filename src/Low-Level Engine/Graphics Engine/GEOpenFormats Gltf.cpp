// glTF 2.0 models as engine model files: cgltf parses, validates and decodes the document; the
// importer picks the model node, maps its node tree, meshes, materials, morph targets and the first
// animation onto an engine model, reads the engine's own node extension "VH_model" and writes the
// model record with its children.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#define CGLTF_IMPLEMENTATION
#include <cgltf.h>

#include "GEOpenFormats.h"

namespace GEOpenFormats {

namespace {

// A primitive holds at most this many vertices: the engine's polygons index them in 16 bits.
constexpr size_t kMaximumPrimitiveVertices = 65536;
// The most triangles the finest level may span. Its ranges come from the document as 32-bit
// numbers, and AddLevels allocates three 4-byte indices for each triangle up to the highest range
// end, which is 3 GiB at this limit.
constexpr uint64_t kMaximumLevel0 = 1ull << 28;

// Eight packed floats, 32 bytes: RecordSize and WriteModel count on exactly this size for each
// vertex.
struct Vertex
{
    float mValues[8] = {}; // position, normal, u, v
};

// Compares the stored bytes, not the numbers, so 0.0 and -0.0 count as different. Two primitives
// may share a slot only if neither loses a bit by it.
bool SameBits(const Vertex& a, const Vertex& b)
{
    return std::memcmp(a.mValues, b.mValues, sizeof a.mValues) == 0;
}

// A run of triangles in one level's list, counted in triangles, not indices: a first of 10 starts
// at index 30. The 64-bit fields let the sum of two 32-bit numbers from the document be formed
// without overflow.
struct Range
{
    uint64_t mFirst = 0;
    uint64_t mCount = 0;
};

// One primitive of the mesh as the engine sees it. mFirstVertex and mVertexCount mark its vertices
// in every frame, and the indices inside its ranges count from mFirstVertex, not from the start of
// the frame.
struct Material
{
    std::string mName;
    std::string mTextureName;
    uint32_t mTextureIndex = 0;
    std::vector<Range> mRanges; // one per level
    uint64_t mFirstVertex = 0;
    uint64_t mVertexCount = 0;
};

// The model in memory between import and writing. mFrames, mRadii, mTagPositions, mTransforms and
// mBoxes must have one entry per frame, and all frames the same number of vertices, because
// WriteModel walks them with a single frame index and writes one vertex count.
struct Model
{
    std::string mName;
    float mCenter[3] = {};
    // Taken from the "polygonCount" hint when there is one, so it can differ from the triangle
    // count of the first level.
    uint64_t mPolygonCount = 0;
    std::vector<std::vector<uint32_t>> mLevels; // three indices a triangle
    std::vector<Material> mMaterials;
    std::vector<std::string> mTagNames;
    std::vector<float> mRadii;
    std::vector<std::vector<Vertex>> mFrames;
    std::vector<std::vector<float>> mTagPositions; // per frame, x, y, z per tag point
    std::vector<Matrix> mTransforms;
    std::vector<std::array<float, 6>> mBoxes;
    std::vector<Model> mChildren;
};

// One primitive's vertices in every frame and its triangles.
struct Primitive
{
    size_t mVertexCount = 0;
    std::vector<std::vector<Vertex>> mFrames;
    // Three a triangle, counted from the primitive's own first vertex; ReadPrimitive refuses an
    // index that is not below mVertexCount.
    std::vector<uint32_t> mIndices;
};

// Writes the low 32 bits, least significant byte first on every platform: 258 becomes the bytes 2,
// 1, 0, 0. Higher bits are dropped.
void PutU32(std::vector<uint8_t>& out, const uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& out, const float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// The length written includes the closing zero: "hut" becomes 4, then the three letters, then 0. A
// text with a zero byte inside is cut there, so the length and the bytes that follow agree.
void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    const size_t length = std::strlen(text.c_str());
    PutU32(out, length + 1);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    out.push_back(0);
}

// The bytes a model's record takes, its children's left out.
size_t RecordSize(const Model& model)
{
    // An upper estimate, used just to reserve memory. The fixed part is 53 bytes (8 at the start,
    // 28 of counts, 5 around the name, 12 for the center), rounded up to 64; a material likewise
    // takes 22 and is counted as 24.
    size_t size = 64 + model.mName.size();
    for (const std::vector<uint32_t>& level : model.mLevels)
        size += 4 + 4 * level.size();
    for (const Material& material : model.mMaterials)
        size +=
            24 + 8 * model.mLevels.size() + material.mName.size() + material.mTextureName.size();
    for (const std::string& name : model.mTagNames)
        size += 5 + name.size();
    const size_t vertices = model.mFrames.empty() ? 0 : model.mFrames[0].size();
    // Per frame: 4 bytes of radius, 32 a vertex, 12 a tag point, then 64 for the matrix and 24 for
    // the box, which make the 88.
    return size + model.mFrames.size() * (4 + 32 * vertices + 12 * model.mTagNames.size() + 88);
}

// Appends one record and then its children's records, each written by the same function, so the
// tree lies depth first in the output. The counts come before the lists they measure; a change of
// order or width here changes the file format and has to match the model reader.
void WriteModel(std::vector<uint8_t>& out, const Model& model)
{
    out.reserve(out.size() + RecordSize(model));
    out.insert(out.end(), {'M', 'G', 'M', 'F', 2, 0, 0, 0});
    const size_t frames = model.mFrames.size();
    PutU32(out, model.mPolygonCount);
    // Frame 0 speaks for all frames, since LayOutVertices gives every frame the same number of
    // vertices. A model without frames writes 0.
    PutU32(out, frames != 0 ? model.mFrames[0].size() : 0);
    PutU32(out, model.mTagNames.size());
    PutU32(out, model.mMaterials.size());
    PutU32(out, frames);
    PutU32(out, model.mChildren.size());
    PutU32(out, model.mLevels.size());
    PutString(out, model.mName);
    for (const float value : model.mCenter)
        PutF32(out, value);
    for (const std::vector<uint32_t>& level : model.mLevels) {
        // The list holds three indices a triangle and the record counts triangles, so the list
        // length must be a multiple of 3; AddLevels sees to that.
        PutU32(out, level.size() / 3);
        for (const uint32_t index : level)
            PutU32(out, index);
    }
    for (const Material& material : model.mMaterials) {
        PutString(out, material.mName);
        PutU32(out, material.mTextureIndex);
        for (size_t level = 0; level < model.mLevels.size(); ++level) {
            // A material with no range for this level writes an empty one, so the record keeps one
            // pair per level.
            const Range range = level < material.mRanges.size() ? material.mRanges[level] : Range();
            PutU32(out, range.mFirst);
            PutU32(out, range.mCount);
        }
        PutU32(out, material.mFirstVertex);
        PutU32(out, material.mVertexCount);
        PutString(out, material.mTextureName);
    }
    for (const std::string& name : model.mTagNames)
        PutString(out, name);
    for (size_t frame = 0; frame < frames; ++frame) {
        PutF32(out, model.mRadii[frame]);
        // The bulk of the file: every value in place, least significant byte first.
        const std::vector<Vertex>& vertices = model.mFrames[frame];
        // Grows the output once per frame and fills the bytes through a pointer instead of pushing
        // them one at a time. The pointer is taken after the resize, which may move the memory.
        const size_t start = out.size();
        out.resize(start + 32 * vertices.size());
        uint8_t* q = out.data() + start;
        for (const Vertex& vertex : vertices)
            for (const float value : vertex.mValues) {
                uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                q[0] = static_cast<uint8_t>(bits);
                q[1] = static_cast<uint8_t>(bits >> 8);
                q[2] = static_cast<uint8_t>(bits >> 16);
                q[3] = static_cast<uint8_t>(bits >> 24);
                q += 4;
            }
        for (const float value : model.mTagPositions[frame])
            PutF32(out, value);
        const Matrix& m = model.mTransforms[frame];
        // The matrix is stored by columns and written by rows: the translation in m[12], m[13] and
        // m[14] lands at the 4th, 8th and 12th written value.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                PutF32(out, static_cast<float>(m[4 * c + r]));
        for (const float value : model.mBoxes[frame])
            PutF32(out, value);
    }
    for (const Model& child : model.mChildren)
        WriteModel(out, child);
}

// Looks at set 0 of an attribute alone, so a second set of texture coordinates is passed over.
// Returns null when the type is missing; the caller decides whether that is an error or means
// zeros.
const cgltf_accessor* FindAttribute(const cgltf_attribute* const attributes, const size_t count,
                                    const cgltf_attribute_type type)
{
    for (size_t i = 0; i < count; ++i)
        if (attributes[i].type == type && attributes[i].index == 0)
            return attributes[i].data;
    return nullptr;
}

// A [first, count] pair of integers below 2^32.
bool ReadRange(const JValue& value, Range& range)
{
    if (value.mKind != JValue::kArray || value.mElements.size() != 2 ||
        !value.mElements[0].IsU32() || !value.mElements[1].IsU32())
        return false;
    range.mFirst = value.mElements[0].mUnsignedValue;
    range.mCount = value.mElements[1].mUnsignedValue;
    return true;
}

// One pair per primitive.
bool ReadRanges(const JValue* const value, const size_t primitives, std::vector<Range>& ranges)
{
    // On false the list may be empty or partly filled, so a caller must not use it then. A missing
    // value counts as false too.
    ranges.clear();
    if (value == nullptr || value->mKind != JValue::kArray || value->mElements.size() != primitives)
        return false;
    ranges.resize(primitives);
    for (size_t p = 0; p < primitives; ++p)
        if (!ReadRange(value->mElements[p], ranges[p]))
            return false;
    return true;
}

// Whether the node's placement in its parent is a translation and a positive uniform scale.
bool IsTranslationAndScale(const cgltf_node& node)
{
    // Elements 12 to 14, the translation, may have any value; all others must fit exactly, with no
    // tolerance. PlaceByHolder depends on this: it uses m[0] as the scale of all three axes and
    // leaves the normals alone.
    const Matrix m = Local(node);
    return m[1] == 0.0 && m[2] == 0.0 && m[3] == 0.0 && m[4] == 0.0 && m[6] == 0.0 && m[7] == 0.0 &&
           m[8] == 0.0 && m[9] == 0.0 && m[11] == 0.0 && m[15] == 1.0 && m[0] > 0.0 &&
           m[5] == m[0] && m[10] == m[0];
}

// Looks at the first animation only, the one FillSamplers reads. A channel of any kind on the node
// counts.
bool IsAnimated(const cgltf_data& data, const cgltf_node& node)
{
    if (data.animations_count == 0)
        return false;
    const cgltf_animation& animation = data.animations[0];
    for (size_t i = 0; i < animation.channels_count; ++i)
        if (animation.channels[i].target_node == &node)
            return true;
    return false;
}

// The mesh holder of a node without a mesh: its first child that has a mesh, no name, no children
// and no animation and is placed by a translation and a positive uniform scale only. Mesh
// quantization (KHR_mesh_quantization) moves the mesh of a node with children into such a child,
// whose placement turns the quantized positions back into the model's; the node then stands for
// the model, the holder for its mesh. Null when the node has a mesh or no such child.
const cgltf_node* MeshHolder(const cgltf_data& data, const cgltf_node& node)
{
    if (node.mesh != nullptr)
        return nullptr;
    // A holder's placement is worked into the vertices once by PlaceByHolder, which would be wrong
    // for a child that moves, turns or has children of its own. A named child is left to become a
    // child model.
    for (size_t c = 0; c < node.children_count; ++c) {
        const cgltf_node* const child = node.children[c];
        if (child->mesh != nullptr && child->children_count == 0 &&
            (child->name == nullptr || child->name[0] == '\0') && !IsAnimated(data, *child) &&
            IsTranslationAndScale(*child))
            return child;
    }
    return nullptr;
}

// A node that makes a model: it has a mesh of its own or a mesh holder.
bool MakesModel(const cgltf_data& data, const cgltf_node& node)
{
    return node.mesh != nullptr || MeshHolder(data, node) != nullptr;
}

// Turns nodes of one parsed document into Model trees. FillSamplers has to run before ImportModel,
// which looks up animated tag points and transforms, and LeftOut after it, since it reads the
// marks ImportModel sets. The document is not owned and must outlive the importer.
class Importer
{
public:
    explicit Importer(cgltf_data* const data) : mData(data), mImported(data->nodes_count, false) {}

    void FillSamplers();
    // The model of the node, at level (1 for the top model) of the model tree.
    Model ImportModel(const cgltf_node& node, const Matrix* axis, size_t level);
    // The nodes with a mesh of the document that the imported models leave out, in node order:
    // each name in double quotes, or "node" and its index for a node without one.
    std::string LeftOut() const;

private:
    const Sampler* FindSampler(const cgltf_node& node, const int property) const
    {
        // The property is a cgltf animation path type as an integer, the same key FillSamplers
        // stores under. Null means the first animation does not move this property, and the node's
        // own value holds.
        const auto found = mSamplers.find({cgltf_node_index(mData, &node), property});
        return found != mSamplers.end() ? &found->second : nullptr;
    }
    Primitive ReadPrimitive(const cgltf_primitive& primitive, size_t targets) const;
    void LayOutVertices(Model& model, const std::vector<Primitive>& primitives,
                        const JValue* hint) const;
    void ApplyFrameFixes(Model& model, const JValue* hint) const;
    void AddLevels(Model& model, const std::vector<Primitive>& primitives,
                   const JValue* extension) const;
    Material MakeMaterial(const cgltf_primitive& primitive) const;
    void SetTransforms(Model& model, const cgltf_node& node, const JValue* hint) const;

    cgltf_data* mData;
    std::map<std::pair<size_t, int>, Sampler> mSamplers;
    // By node index: whether the node's mesh was imported (model nodes and mesh holders).
    std::vector<bool> mImported;
};

// Decodes the first animation's channels into a table by node and property, so that ImportModel
// can sample them at each frame's time. Further animations are ignored, and a later channel for
// the same node and property replaces the earlier one.
void Importer::FillSamplers()
{
    if (mData->animations_count == 0)
        return;
    const cgltf_animation& animation = mData->animations[0];
    for (size_t i = 0; i < animation.channels_count; ++i) {
        const cgltf_animation_channel& channel = animation.channels[i];
        // A channel without a target node or sampler has nothing to look up by or to sample.
        if (channel.target_node == nullptr || channel.sampler == nullptr)
            continue;
        Sampler sampler;
        if (channel.sampler->input != nullptr)
            sampler.mTimes = Floats(*channel.sampler->input);
        if (channel.sampler->output != nullptr)
            sampler.mValues = Floats(*channel.sampler->output);
        sampler.mInterpolation = static_cast<int>(channel.sampler->interpolation);
        mSamplers[{cgltf_node_index(mData, channel.target_node),
                   static_cast<int>(channel.target_path)}] = std::move(sampler);
    }
}

// Expands a primitive into full vertices for every frame: frame 0 is the base mesh and frame t + 1
// is the base plus morph target t. A mesh with 2 targets thus gives 3 frames. Data that does not
// fit together throws a Failure, which ends the whole conversion.
Primitive Importer::ReadPrimitive(const cgltf_primitive& primitive, const size_t targets) const
{
    if (primitive.type != cgltf_primitive_type_triangles)
        throw Failure{"only triangle lists are supported"};
    // Every primitive has to supply vertices for every frame of the model, so its target count
    // must equal that of the mesh's first primitive.
    if (primitive.targets_count != targets)
        throw Failure{"primitives with different morph target counts"};
    const cgltf_accessor* const positions = FindAttribute(
        primitive.attributes, primitive.attributes_count, cgltf_attribute_type_position);
    if (positions == nullptr)
        throw Failure{"a primitive without POSITION"};
    const std::vector<float> position = Floats(*positions);
    const size_t v = position.size() / 3;
    // Exactly 65536 is still allowed, because the highest index is then 65535.
    if (v > kMaximumPrimitiveVertices)
        throw Failure{"a primitive with more than 65536 vertices"};
    const cgltf_accessor* const normals = FindAttribute(
        primitive.attributes, primitive.attributes_count, cgltf_attribute_type_normal);
    const cgltf_accessor* const coordinates = FindAttribute(
        primitive.attributes, primitive.attributes_count, cgltf_attribute_type_texcoord);
    // Missing normals and texture coordinates become zeros, so the loops below need no special
    // case.
    const std::vector<float> normal =
        normals != nullptr ? Floats(*normals) : std::vector<float>(3 * v, 0.0f);
    const std::vector<float> uv =
        coordinates != nullptr ? Floats(*coordinates) : std::vector<float>(2 * v, 0.0f);
    // Compared before the copy loop, which indexes all three lists by the vertex count of the
    // positions.
    if (normal.size() != 3 * v || uv.size() != 2 * v)
        throw Failure{"attribute counts differ"};

    Primitive result;
    result.mVertexCount = v;
    result.mFrames.resize(targets + 1);
    std::vector<Vertex>& base = result.mFrames[0];
    base.resize(v);
    for (size_t i = 0; i < v; ++i) {
        float* const out = base[i].mValues;
        for (int k = 0; k < 3; ++k) {
            out[k] = position[3 * i + k];
            out[3 + k] = normal[3 * i + k];
        }
        out[6] = uv[2 * i];
        out[7] = uv[2 * i + 1];
    }
    for (size_t t = 0; t < targets; ++t) {
        const cgltf_morph_target& target = primitive.targets[t];
        const cgltf_accessor* const moves = FindAttribute(
            target.attributes, target.attributes_count, cgltf_attribute_type_position);
        const cgltf_accessor* const turns =
            FindAttribute(target.attributes, target.attributes_count, cgltf_attribute_type_normal);
        const std::vector<float> move =
            moves != nullptr ? Floats(*moves) : std::vector<float>(3 * v, 0.0f);
        const std::vector<float> turn =
            turns != nullptr ? Floats(*turns) : std::vector<float>(3 * v, 0.0f);
        if (move.size() != 3 * v || turn.size() != 3 * v)
            throw Failure{"morph target counts differ"};
        std::vector<Vertex>& frame = result.mFrames[t + 1];
        // Starts from a copy of the base, because glTF stores targets as differences: a base x of
        // 1.5 and a move of 0.25 give 1.75. The texture coordinates stay those of the base.
        frame = base;
        for (size_t i = 0; i < v; ++i)
            for (int k = 0; k < 3; ++k) {
                frame[i].mValues[k] += move[3 * i + k];
                frame[i].mValues[3 + k] += turn[3 * i + k];
            }
    }
    if (primitive.indices != nullptr) {
        const size_t count = primitive.indices->count;
        if (count % 3 != 0)
            throw Failure{"an index count that is not a multiple of 3"};
        result.mIndices.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const size_t index = cgltf_accessor_read_index(primitive.indices, i);
            // Refused here, so later steps can use these indices without a test.
            if (index >= v)
                throw Failure{"an index out of range"};
            result.mIndices[i] = static_cast<uint32_t>(index);
        }
    } else {
        // Without an index list the vertices themselves are the triangles, three in a row, and the
        // indices are simply 0, 1, 2 and so on.
        if (v % 3 != 0)
            throw Failure{"an index count that is not a multiple of 3"};
        result.mIndices.resize(v);
        for (size_t i = 0; i < v; ++i)
            result.mIndices[i] = static_cast<uint32_t>(i);
    }
    return result;
}

// The primitives' vertices one after the other, or in the slots a usable "vertexStarts" hint
// gives them; the materials' first vertices follow the layout.
void Importer::LayOutVertices(Model& model, const std::vector<Primitive>& primitives,
                              const JValue* const hint) const
{
    const size_t frames = model.mFrames.size();
    const size_t count = primitives.size();
    size_t total = 0;
    for (const Primitive& primitive : primitives)
        total += primitive.mVertexCount;
    std::vector<uint64_t> starts;
    // The hint needs one start per primitive. When any test fails, the function falls through to
    // the plain layout at its end; a bad hint is not an error.
    bool usable =
        hint != nullptr && hint->mKind == JValue::kArray && hint->mElements.size() == count;
    // The number of slots is the highest end of any primitive. Starts 0 and 2 for two primitives
    // of 4 vertices give ends 4 and 6, so 6 slots, with slots 2 and 3 shared.
    uint64_t slots = 0;
    for (size_t p = 0; usable && p < count; ++p) {
        usable = hint->mElements[p].IsU32();
        if (usable) {
            starts.push_back(hint->mElements[p].mUnsignedValue);
            const uint64_t end = starts.back() + primitives[p].mVertexCount;
            slots = end > slots ? end : slots;
        }
    }
    // Every slot must be claimed, so there are never more slots than vertices.
    usable = usable && slots <= total;
    if (usable) {
        // Which primitive claimed each slot first, -1 for none. The vertices go into a separate
        // copy, so the model is untouched if the hint turns out to be unusable halfway.
        std::vector<int64_t> owner(slots, -1);
        std::vector<std::vector<Vertex>> laid(frames, std::vector<Vertex>(slots));
        for (size_t p = 0; usable && p < count; ++p)
            for (size_t i = 0; usable && i < primitives[p].mVertexCount; ++i) {
                const uint64_t slot = starts[p] + i;
                // A slot may be shared only when the vertex is the same, bit for bit, in every
                // frame; otherwise one primitive would change the other's shape.
                if (owner[slot] >= 0) {
                    for (size_t f = 0; usable && f < frames; ++f)
                        usable = SameBits(laid[f][slot], primitives[p].mFrames[f][i]);
                    continue;
                }
                owner[slot] = static_cast<int64_t>(p);
                for (size_t f = 0; f < frames; ++f)
                    laid[f][slot] = primitives[p].mFrames[f][i];
            }
        // Looks for gaps that the size test lets through: three primitives of 4 vertices at 0, 0
        // and 6 need 10 slots, no more than the 12 vertices, yet slots 4 and 5 belong to nobody.
        for (size_t s = 0; usable && s < slots; ++s)
            usable = owner[s] >= 0;
        if (usable) {
            model.mFrames = std::move(laid);
            for (size_t p = 0; p < count; ++p)
                model.mMaterials[p].mFirstVertex = starts[p];
            return;
        }
    }
    // The plain layout: primitives of 4 and 3 vertices start at 0 and 4, in every frame alike.
    for (std::vector<Vertex>& frame : model.mFrames) {
        frame.clear();
        frame.reserve(total);
    }
    uint64_t first = 0;
    for (size_t p = 0; p < count; ++p) {
        model.mMaterials[p].mFirstVertex = first;
        for (size_t f = 0; f < frames; ++f)
            model.mFrames[f].insert(model.mFrames[f].end(), primitives[p].mFrames[f].begin(),
                                    primitives[p].mFrames[f].end());
        first += primitives[p].mVertexCount;
    }
}

// Overwrites single position and normal values after the morph sums, which lets a document give
// the exact number where base plus difference is rounded. Entry k of the hint belongs to frame k +
// 1, so frame 0 cannot be changed, and null skips a frame. Entries beyond the last frame are
// ignored.
void Importer::ApplyFrameFixes(Model& model, const JValue* const hint) const
{
    if (hint == nullptr || hint->mKind != JValue::kArray)
        return;
    const size_t frames = model.mFrames.size();
    for (size_t k = 0; k < hint->mElements.size() && k + 1 < frames; ++k) {
        const JValue& element = hint->mElements[k];
        if (element.mKind == JValue::kNull)
            continue;
        std::vector<Vertex>& frame = model.mFrames[k + 1];
        const bool index = element.IsU32() && element.mUnsignedValue < mData->accessors_count;
        const cgltf_accessor* const accessor =
            index ? &mData->accessors[element.mUnsignedValue] : nullptr;
        const cgltf_component_type indexType = accessor != nullptr
                                                   ? accessor->sparse.indices_component_type
                                                   : cgltf_component_type_invalid;
        // The accessor must be a sparse list of single floats, six for each vertex of the laid-out
        // frame. Unlike an unusable "vertexStarts", a mismatch ends the conversion.
        if (accessor == nullptr || !accessor->is_sparse || accessor->type != cgltf_type_scalar ||
            accessor->component_type != cgltf_component_type_r_32f ||
            accessor->count != 6 * frame.size() ||
            accessor->sparse.indices_buffer_view == nullptr ||
            (indexType != cgltf_component_type_r_8u && indexType != cgltf_component_type_r_16u &&
             indexType != cgltf_component_type_r_32u))
            throw Failure{"VH_model frameFixes does not match the vertices"};
        const std::vector<float> values = Floats(*accessor);
        // The sparse index list tells which values are meant; only those are copied, since the
        // other elements of the accessor are not corrections.
        const uint8_t* const indices =
            cgltf_buffer_view_data(accessor->sparse.indices_buffer_view) +
            accessor->sparse.indices_byte_offset;
        for (size_t s = 0; s < accessor->sparse.count; ++s) {
            size_t j = 0;
            if (indexType == cgltf_component_type_r_8u) {
                j = indices[s];
            } else if (indexType == cgltf_component_type_r_16u) {
                uint16_t value = 0;
                // Copied with memcpy, which puts no alignment demand on the index bytes.
                std::memcpy(&value, indices + 2 * s, sizeof value);
                j = value;
            } else {
                uint32_t value = 0;
                std::memcpy(&value, indices + 4 * s, sizeof value);
                j = value;
            }
            // Six values a vertex: j = 15 is vertex 2, value 3, the first part of its normal. An
            // index beyond the list is skipped.
            if (j < values.size())
                frame[j / 6].mValues[j % 6] = values[j];
        }
    }
}

// Builds the finest level from the primitives' own triangles, then adds the coarser levels of the
// "lods" hint. The coarser levels are taken all together or not at all: the first bad entry
// returns with just the finest level in place.
void Importer::AddLevels(Model& model, const std::vector<Primitive>& primitives,
                         const JValue* const extension) const
{
    const size_t count = primitives.size();
    std::vector<Range> ranges;
    bool usable =
        ReadRanges(extension != nullptr ? extension->Get("lod0Ranges") : nullptr, count, ranges);
    // A range is believed only if its count is the primitive's real triangle count; otherwise the
    // copy below would not fit its range.
    for (size_t p = 0; usable && p < count; ++p)
        usable = ranges[p].mCount == primitives[p].mIndices.size() / 3;
    if (!usable) {
        ranges.assign(count, Range());
        uint64_t first = 0;
        for (size_t p = 0; p < count; ++p) {
            // Without usable ranges the primitives follow each other: 10 and 4 triangles give (0,
            // 10) and (10, 4).
            ranges[p] = {first, primitives[p].mIndices.size() / 3};
            first += ranges[p].mCount;
        }
    }
    // The level reaches to the highest range end. This is tested against the limit before the
    // allocation, because a range may start far beyond the real triangles.
    uint64_t size = 0;
    for (const Range& range : ranges)
        size = range.mFirst + range.mCount > size ? range.mFirst + range.mCount : size;
    if (size > kMaximumLevel0)
        throw Failure{"VH_model lod0Ranges too large"};
    // Triangles that no range covers stay 0, 0, 0, which has no area.
    model.mLevels.assign(1, std::vector<uint32_t>(3 * size, 0));
    for (size_t p = 0; p < count; ++p) {
        std::copy(primitives[p].mIndices.begin(), primitives[p].mIndices.end(),
                  model.mLevels[0].begin() + static_cast<std::ptrdiff_t>(3 * ranges[p].mFirst));
        model.mMaterials[p].mRanges.assign(1, ranges[p]);
    }

    const JValue* const lods = extension != nullptr ? extension->Get("lods") : nullptr;
    if (lods == nullptr || lods->mKind != JValue::kArray)
        return;
    // Collected apart from the model, so that returning on a bad entry leaves no half-added level
    // behind.
    std::vector<std::vector<uint32_t>> levels;
    std::vector<std::vector<Range>> levelRanges;
    for (const JValue& entry : lods->mElements) {
        std::vector<Range> these;
        if (entry.mKind != JValue::kObject || !ReadRanges(entry.Get("ranges"), count, these))
            return;
        std::vector<uint32_t> list;
        const JValue* const indices = entry.Get("indices");
        // A level without indices is allowed, but the range test below then accepts just the range
        // (0, 0) for each primitive.
        if (indices != nullptr && indices->mKind != JValue::kNull) {
            if (!indices->IsU32() || indices->mUnsignedValue >= mData->accessors_count)
                return;
            const cgltf_accessor& accessor = mData->accessors[indices->mUnsignedValue];
            if (accessor.type != cgltf_type_scalar ||
                (accessor.component_type != cgltf_component_type_r_8u &&
                 accessor.component_type != cgltf_component_type_r_16u &&
                 accessor.component_type != cgltf_component_type_r_32u))
                return;
            const std::vector<float> values = Floats(accessor);
            list.reserve(values.size());
            for (const float value : values)
                list.push_back(static_cast<uint32_t>(value));
        }
        // A level is written as whole triangles: a list that is not is refused.
        if (list.size() % 3 != 0)
            return;
        for (size_t p = 0; p < count; ++p) {
            // The range must end inside the list, for the loop below and for readers of the
            // record. The 64-bit sum cannot overflow, as both parts are below 2^32.
            if (3 * (these[p].mFirst + these[p].mCount) > list.size())
                return;
            for (uint64_t i = 3 * these[p].mFirst; i < 3 * (these[p].mFirst + these[p].mCount); ++i)
                if (list[i] >= primitives[p].mVertexCount)
                    return;
        }
        levels.push_back(std::move(list));
        levelRanges.push_back(std::move(these));
    }
    // Every entry has passed by now. Levels and ranges are added in step, so each material has one
    // range per level.
    for (size_t l = 0; l < levels.size(); ++l) {
        model.mLevels.push_back(std::move(levels[l]));
        for (size_t p = 0; p < count; ++p)
            model.mMaterials[p].mRanges.push_back(levelRanges[l][p]);
    }
}

// The name of an image's URI: percent-decoded, without folders and extension.
std::string UriName(const char* const uri)
{
    // JSON escapes are undone before the percent escapes. cgltf_decode_uri works in place, hence
    // the writable copy with its closing zero.
    std::string text = JParser::Unescape(uri);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    cgltf_decode_uri(buffer.data());
    text = buffer.data();
    // Folders go before the extension, so a dot in a folder name does no harm:
    // "set.1/Stone%20Wall.png" is "Stone Wall" when it reaches GameName.
    const size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos)
        text.erase(0, slash + 1);
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos)
        text.erase(dot);
    return GameName(text.c_str());
}

// Fills in the names and the texture index only; ImportModel adds the ranges and vertex numbers. A
// primitive without a material gives empty names and index 0.
Material Importer::MakeMaterial(const cgltf_primitive& primitive) const
{
    Material material;
    const cgltf_material* const source = primitive.material;
    if (source == nullptr)
        return material;
    material.mName = GameName(source->name);
    if (source->has_pbr_metallic_roughness) {
        const cgltf_texture* const texture =
            source->pbr_metallic_roughness.base_color_texture.texture;
        const cgltf_image* const image = texture != nullptr ? texture->image : nullptr;
        if (image != nullptr) {
            // An image's own name wins over its URI. A "data:" URI holds the picture itself and no
            // file name, so the texture name stays empty then.
            if (image->name != nullptr && image->name[0] != '\0')
                material.mTextureName = GameName(image->name);
            else if (image->uri != nullptr && image->uri[0] != '\0' &&
                     std::strncmp(image->uri, "data:", 5) != 0)
                material.mTextureName = UriName(image->uri);
        }
    }
    // Extras that cannot be parsed, or a "vh_textureIndex" that is not an unsigned 32-bit integer,
    // end the conversion; when the key is absent, the index stays 0.
    if (source->extras.data != nullptr) {
        JValue extras;
        if (!ParseWholeText(source->extras.data, extras))
            throw Failure{"material extras are not valid JSON"};
        const JValue* const index = extras.Get("vh_textureIndex");
        if (index != nullptr) {
            if (!index->IsU32())
                throw Failure{"vh_textureIndex is not an integer 0..2^32-1"};
            material.mTextureIndex = static_cast<uint32_t>(index->mUnsignedValue);
        }
    }
    return material;
}

// Sets one matrix per frame from the first source that serves: the "transforms" hint, the node's
// animation channels, or the node's fixed placement repeated for all frames.
void Importer::SetTransforms(Model& model, const cgltf_node& node, const JValue* const hint) const
{
    const size_t frames = model.mFrames.size();
    // The hint needs one list of 16 numbers for each frame. The matrices are gathered aside, so
    // one bad list discards the whole hint and not just its own frame.
    if (hint != nullptr && hint->mKind == JValue::kArray && hint->mElements.size() == frames) {
        std::vector<Matrix> transforms(frames);
        bool usable = true;
        for (size_t f = 0; usable && f < frames; ++f) {
            const std::vector<double> list = FloatList(&hint->mElements[f], 16, usable);
            if (usable)
                std::copy(list.begin(), list.end(), transforms[f].begin());
        }
        if (usable) {
            model.mTransforms = std::move(transforms);
            return;
        }
    }
    const Sampler* const translation = FindSampler(node, cgltf_animation_path_type_translation);
    const Sampler* const rotation = FindSampler(node, cgltf_animation_path_type_rotation);
    const Sampler* const scale = FindSampler(node, cgltf_animation_path_type_scale);
    model.mTransforms.assign(frames, Local(node));
    if (translation == nullptr && rotation == nullptr && scale == nullptr)
        return;
    for (size_t f = 0; f < frames; ++f) {
        // Frames are a tenth of a second apart. The time is rounded to float because glTF key
        // times are floats: frame 3 asks for the float nearest 0.3, the same number a key written
        // for 0.3 has.
        const double time = static_cast<float>(static_cast<double>(f) / 10.0);
        // Starts from no movement, no turn and scale 1, takes the node's own values, and then lets
        // a channel replace its property. A node with just a rotation channel so keeps its own
        // translation and scale.
        double t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
        for (int i = 0; i < 3; ++i) {
            if (node.has_translation)
                t[i] = node.translation[i];
            if (node.has_scale)
                s[i] = node.scale[i];
        }
        for (int i = 0; node.has_rotation && i < 4; ++i)
            r[i] = node.rotation[i];
        if (translation != nullptr) {
            const std::vector<double> v = translation->At(time, 3);
            std::copy(v.begin(), v.end(), t);
        }
        if (rotation != nullptr) {
            const std::vector<double> v = rotation->At(time, 4);
            std::copy(v.begin(), v.end(), r);
        }
        if (scale != nullptr) {
            const std::vector<double> v = scale->At(time, 3);
            std::copy(v.begin(), v.end(), s);
        }
        model.mTransforms[f] = Compose(t, r, s);
    }
}

// The node's engine extension "VH_model": true with its value when it has one.
bool ReadExtension(const cgltf_node& node, JValue& extension)
{
    // The first entry of that name with data decides. A value that is valid JSON but no object
    // still counts as found; ImportModel then uses no hints.
    for (size_t i = 0; i < node.extensions_count; ++i) {
        const cgltf_extension& candidate = node.extensions[i];
        if (candidate.name == nullptr || std::strcmp(candidate.name, "VH_model") != 0 ||
            candidate.data == nullptr)
            continue;
        if (!ParseWholeText(candidate.data, extension))
            throw Failure{"VH_model is not valid JSON"};
        return true;
    }
    return false;
}

// Places every frame's positions by the holder's translation and uniform scale; the normals keep
// their directions.
void PlaceByHolder(Model& model, const cgltf_node& holder)
{
    // MeshHolder has made sure of a uniform scale, so m[0] serves all three axes: with scale 0.5
    // and translation 10, a position of 4 becomes 12.
    const Matrix m = Local(holder);
    if (m == kIdentity)
        return;
    for (std::vector<Vertex>& frame : model.mFrames)
        for (Vertex& vertex : frame)
            for (int k = 0; k < 3; ++k)
                vertex.mValues[k] = static_cast<float>(m[0] * vertex.mValues[k] + m[12 + k]);
}

// Builds the model of one node and, by recursion, of its child models. The order matters: vertices
// are laid out, corrected and placed before the boxes are measured, the center needs the boxes,
// and the radii need the center. The axis matrix, when given, is applied to this model's
// transforms only.
Model Importer::ImportModel(const cgltf_node& node, const Matrix* const axis, const size_t level)
{
    const cgltf_node* const holder = MeshHolder(*mData, node);
    // Marks the node, and its holder if there is one, so that LeftOut does not name a mesh that
    // was imported.
    mImported[cgltf_node_index(mData, &node)] = true;
    if (holder != nullptr)
        mImported[cgltf_node_index(mData, holder)] = true;
    JValue extension;
    // The node's own extension wins; the holder's is read only when the node has none.
    if (!ReadExtension(node, extension) && holder != nullptr)
        ReadExtension(*holder, extension);
    const JValue* const hints = extension.mKind == JValue::kObject ? &extension : nullptr;
    // Gives null both for a missing extension and for a missing key, so every user of a hint
    // handles one case.
    const auto hint = [hints](const char* const key) {
        return hints != nullptr ? hints->Get(key) : nullptr;
    };

    Model model;
    model.mName = GameName(node.name);
    const cgltf_mesh& mesh = holder != nullptr ? *holder->mesh : *node.mesh;
    if (mesh.primitives_count == 0)
        throw Failure{"a mesh without primitives"};
    // The first primitive sets the number of frames for the whole model; ReadPrimitive refuses any
    // other that differs.
    const size_t targets = mesh.primitives[0].targets_count;
    const size_t frames = targets + 1;
    std::vector<Primitive> primitives;
    primitives.reserve(mesh.primitives_count);
    for (size_t p = 0; p < mesh.primitives_count; ++p)
        primitives.push_back(ReadPrimitive(mesh.primitives[p], targets));

    model.mFrames.resize(frames);
    // Sized before the layout and the levels, which write first vertices and ranges into the
    // materials by primitive number.
    model.mMaterials.resize(primitives.size());
    LayOutVertices(model, primitives, hint("vertexStarts"));
    // The fixes address vertices by their place in the layout, so they come after it. They come
    // before the holder's placement, which then applies to the corrected positions as well.
    ApplyFrameFixes(model, hint("frameFixes"));
    if (holder != nullptr)
        PlaceByHolder(model, *holder);
    AddLevels(model, primitives, hints);
    for (size_t p = 0; p < primitives.size(); ++p) {
        Material material = MakeMaterial(mesh.primitives[p]);
        // MakeMaterial returns a fresh object, so what the layout and the levels stored has to be
        // carried over before it replaces the old one.
        material.mRanges = std::move(model.mMaterials[p].mRanges);
        material.mFirstVertex = model.mMaterials[p].mFirstVertex;
        material.mVertexCount = primitives[p].mVertexCount;
        model.mMaterials[p] = std::move(material);
    }
    const JValue* const polygonCount = hint("polygonCount");
    model.mPolygonCount = polygonCount != nullptr && polygonCount->IsU32()
                              ? polygonCount->mUnsignedValue
                              : model.mLevels[0].size() / 3;

    std::vector<const cgltf_node*> meshChildren;
    std::vector<const cgltf_node*> tags;
    // Sorts the children: those that make a model become child models, all others become tag
    // points. The holder is neither, since its mesh is already this model's own.
    for (size_t c = 0; c < node.children_count; ++c) {
        const cgltf_node* const child = node.children[c];
        if (child == holder)
            continue;
        if (MakesModel(*mData, *child)) {
            meshChildren.push_back(child);
        } else {
            tags.push_back(child);
            model.mTagNames.push_back(GameName(child->name));
        }
    }
    model.mTagPositions.assign(frames, std::vector<float>());
    for (size_t f = 0; f < frames; ++f) {
        const double time = static_cast<float>(static_cast<double>(f) / 10.0);
        for (const cgltf_node* const tag : tags) {
            // A tag point keeps just a position per frame, from its translation channel or else
            // its fixed placement; its rotation and scale are not used.
            const Sampler* const sampler = FindSampler(*tag, cgltf_animation_path_type_translation);
            std::vector<double> position(3);
            if (sampler != nullptr) {
                position = sampler->At(time, 3);
            } else {
                const Matrix local = Local(*tag);
                position = {local[12], local[13], local[14]};
            }
            for (const double value : position)
                model.mTagPositions[f].push_back(static_cast<float>(value));
        }
    }

    SetTransforms(model, node, hint("transforms"));
    // Multiplied from the left, so the turn acts after the node's own placement. Child models get
    // no axis, because their transforms are relative to this model and turn with it.
    if (axis != nullptr)
        for (Matrix& transform : model.mTransforms) {
            transform = MatMul(*axis, transform);
            for (double& value : transform)
                value = static_cast<float>(value);
        }

    model.mBoxes.assign(frames, std::array<float, 6>());
    for (size_t f = 0; f < frames; ++f) {
        const std::vector<Vertex>& vertices = model.mFrames[f];
        // A frame without vertices keeps a box of zeros, as there is no first vertex to start
        // from.
        if (vertices.empty())
            continue;
        std::array<float, 6>& box = model.mBoxes[f];
        // Three minima, then three maxima, both starting at the first vertex; a later value can
        // therefore widen just one side, which is why the else below is enough.
        for (int k = 0; k < 3; ++k)
            box[k] = box[3 + k] = vertices[0].mValues[k];
        for (const Vertex& vertex : vertices)
            for (int k = 0; k < 3; ++k) {
                if (vertex.mValues[k] < box[k])
                    box[k] = vertex.mValues[k];
                else if (vertex.mValues[k] > box[3 + k])
                    box[3 + k] = vertex.mValues[k];
            }
    }
    bool usable = false;
    const std::vector<double> center = FloatList(hint("center"), 3, usable);
    if (usable) {
        for (int k = 0; k < 3; ++k)
            model.mCenter[k] = static_cast<float>(center[k]);
    } else {
        // Without a hint the center is the mean of the frames' box middles. Two frames with x from
        // 0 to 4 and from 2 to 6 give the sum 12 times 1/4, which is 3.
        const float factor = static_cast<float>(1.0 / (2.0 * static_cast<double>(frames)));
        for (int k = 0; k < 3; ++k) {
            float sum = 0.0f;
            for (const std::array<float, 6>& box : model.mBoxes)
                sum += box[k] + box[3 + k];
            model.mCenter[k] = sum * factor;
        }
    }
    const std::vector<double> radii = FloatList(hint("radii"), frames, usable);
    model.mRadii.assign(frames, 0.0f);
    for (size_t f = 0; f < frames; ++f) {
        if (usable) {
            model.mRadii[f] = static_cast<float>(radii[f]);
            continue;
        }
        // The radius reaches from the model's one center to the frame's farthest vertex. Squares
        // are compared and one root is taken at the end: an offset of 3, 4, 0 gives 25 and then 5.
        float largest = 0.0f;
        for (const Vertex& vertex : model.mFrames[f]) {
            float squared = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float d = vertex.mValues[k] - model.mCenter[k];
                squared += d * d;
            }
            largest = squared > largest ? squared : largest;
        }
        model.mRadii[f] = std::sqrt(largest);
    }

    // The recursion is bounded, and so are the model reader's and writer's after it.
    if (!meshChildren.empty() && level >= kMaximumModelLevels)
        throw Failure{"the models nest deeper than " + std::to_string(kMaximumModelLevels) +
                      " levels"};
    for (const cgltf_node* const child : meshChildren)
        model.mChildren.push_back(ImportModel(*child, nullptr, level + 1));
    return model;
}

std::string Importer::LeftOut() const
{
    // At most this many are named; the rest are counted.
    constexpr size_t kNamed = 8;
    std::string text;
    size_t count = 0;
    for (size_t i = 0; i < mData->nodes_count; ++i) {
        const cgltf_node& node = mData->nodes[i];
        // Nodes without a mesh, such as tag points, are not reported.
        if (node.mesh == nullptr || mImported[i])
            continue;
        // Counting goes on after the eighth name, so ten left-out nodes give eight names and " and
        // 2 more".
        if (++count > kNamed)
            continue;
        if (!text.empty())
            text += ", ";
        text += node.name != nullptr && node.name[0] != '\0' ? "\"" + std::string(node.name) + "\""
                                                             : "node " + std::to_string(i);
    }
    if (count > kNamed)
        text += " and " + std::to_string(count - kNamed) + " more";
    return text;
}

// The first node that makes a model (a mesh or a mesh holder), depth first in document order; the
// children of such a node are not searched.
const cgltf_node* FindModelNode(const cgltf_data& data)
{
    // Takes the document's default scene, or the first one if no default is set. Without any
    // scene, all nodes that have no parent are the starting points.
    const cgltf_scene* const scene =
        data.scene != nullptr ? data.scene : (data.scenes_count != 0 ? &data.scenes[0] : nullptr);
    std::vector<const cgltf_node*> pending;
    if (scene != nullptr) {
        // The list is used as a stack, so nodes are pushed in reverse to come off in document
        // order; the same holds for the children below.
        for (size_t i = scene->nodes_count; i > 0; --i)
            pending.push_back(scene->nodes[i - 1]);
    } else {
        for (size_t i = data.nodes_count; i > 0; --i)
            if (data.nodes[i - 1].parent == nullptr)
                pending.push_back(&data.nodes[i - 1]);
    }
    while (!pending.empty()) {
        const cgltf_node* const node = pending.back();
        pending.pop_back();
        if (MakesModel(data, *node))
            return node;
        for (size_t i = node->children_count; i > 0; --i)
            pending.push_back(node->children[i - 1]);
    }
    return nullptr;
}

bool Aligned(const cgltf_buffer_view* const view, const size_t offset, const size_t size)
{
    // With no data to read there is nothing to misalign, and a component size of 0 would divide by
    // zero below.
    if (view == nullptr || view->buffer == nullptr || view->buffer->data == nullptr || size == 0)
        return true;
    // The actual address in memory is tested, not just the offset in the file. The stride must be
    // a multiple too, or the second element would be off although the first is not; a stride of 0
    // passes.
    const uintptr_t address =
        reinterpret_cast<uintptr_t>(view->buffer->data) + view->offset + offset;
    return address % size == 0 && view->stride % size == 0;
}

// glTF wants every accessor's data aligned to its component size, and cgltf reads components
// through typed pointers: a document whose data is not aligned is not valid.
bool AccessorsAligned(const cgltf_data& data)
{
    for (size_t i = 0; i < data.accessors_count; ++i) {
        const cgltf_accessor& accessor = data.accessors[i];
        if (!Aligned(accessor.buffer_view, accessor.offset,
                     cgltf_component_size(accessor.component_type)))
            return false;
        // A sparse accessor has two more blocks: the indices, with a component size of their own,
        // and the values, with that of the accessor.
        if (accessor.is_sparse &&
            (!Aligned(accessor.sparse.indices_buffer_view, accessor.sparse.indices_byte_offset,
                      cgltf_component_size(accessor.sparse.indices_component_type)) ||
             !Aligned(accessor.sparse.values_buffer_view, accessor.sparse.values_byte_offset,
                      cgltf_component_size(accessor.component_type))))
            return false;
    }
    return true;
}

// The document and the buffers fetched for it, freed together.
struct Document
{
    cgltf_data* mData = nullptr;
    std::vector<std::vector<uint8_t>> mBuffers;
    ~Document()
    {
        // Runs before mBuffers is destroyed, so the document goes first and the bytes it points to
        // after it. This also happens when a Failure leaves Convert early.
        if (mData != nullptr)
            cgltf_free(mData);
    }
};

// Carries a document from bytes to engine record: parse, supply the buffers, validate, find the
// model node, work out the axis change, import and write. Each step relies on the checks before
// it, and each problem is thrown as a Failure. The output and the report are replaced only at the
// very end.
void Convert(const uint8_t* const bytes, const size_t size, const BufferCallback callback,
             void* const context, std::vector<uint8_t>& output, std::string* const report)
{
    cgltf_options options = {};
    Document document;
    if (cgltf_parse(&options, bytes, size, &document.mData) != cgltf_result_success)
        throw Failure{"not a glTF 2.0 file"};
    cgltf_data& data = *document.mData;
    document.mBuffers.resize(data.buffers_count);
    for (size_t i = 0; i < data.buffers_count; ++i) {
        cgltf_buffer& buffer = data.buffers[i];
        // A buffer without a URI is the binary part of a .glb file, which cgltf_load_buffers
        // attaches itself.
        if (buffer.data != nullptr || buffer.uri == nullptr)
            continue;
        if (std::strncmp(buffer.uri, "data:", 5) == 0) {
            // cgltf allocates a data buffer's byteLength before decoding its text, so a length
            // the text cannot hold (up to 3 bytes for every 4 characters) is refused first.
            const char* const comma = std::strchr(buffer.uri, ',');
            const size_t characters = comma == nullptr ? 0 : std::strlen(comma + 1);
            // The bound is rounded up by one group: 10 characters allow 10 / 4 * 3 + 3 = 9 bytes.
            // A URI without a comma has no characters and allows 3.
            if (buffer.size > characters / 4 * 3 + 3)
                throw Failure{"a data buffer is shorter than its byteLength"};
            continue;
        }
        // cgltf_decode_uri changes the text in place, so it gets a copy, closing zero included,
        // and the document's URI stays as it is.
        std::vector<char> uri(buffer.uri, buffer.uri + std::strlen(buffer.uri) + 1);
        cgltf_decode_uri(uri.data());
        const std::string decoded = uri.data();
        std::vector<uint8_t>& fetched = document.mBuffers[i];
        if (callback == nullptr || !callback(context, decoded, fetched))
            throw Failure{"buffer \"" + decoded + "\" not found"};
        // The accessors are checked against the stated byteLength, so fewer bytes than that would
        // let them read past the end.
        if (fetched.size() < buffer.size)
            throw Failure{"buffer \"" + decoded + "\" is shorter than its byteLength"};
        if (!fetched.empty()) {
            // cgltf_load_buffers skips a buffer that already has data. The free method keeps
            // cgltf_free away from memory that belongs to mBuffers.
            buffer.data = fetched.data();
            buffer.data_free_method = cgltf_data_free_method_none;
        }
    }
    if (cgltf_load_buffers(&options, &data, nullptr) != cgltf_result_success)
        throw Failure{"the glTF's buffers cannot be loaded"};
    // Alignment is tested first, because cgltf_validate itself reads index values through typed
    // pointers.
    if (!AccessorsAligned(data) || cgltf_validate(&data) != cgltf_result_success)
        throw Failure{"the glTF is not valid (cgltf_validate)"};
    const cgltf_node* const root = FindModelNode(data);
    if (root == nullptr)
        throw Failure{"no node with a mesh"};

    // Collected from the nearest parent upwards and multiplied from the far end, so the topmost
    // node's placement stands leftmost in the product.
    std::vector<const cgltf_node*> ancestors;
    for (const cgltf_node* parent = root->parent; parent != nullptr; parent = parent->parent)
        ancestors.push_back(parent);
    Matrix above = kIdentity;
    for (size_t i = ancestors.size(); i > 0; --i)
        above = MatMul(above, Local(*ancestors[i - 1]));
    // The turn from glTF's y up into the engine's z up, unless the nodes above make it already;
    // a parent written as the quaternion of that turn makes it up to rounding.
    Matrix axis = MatMul(Transpose(kAxes), above);
    // The matrix is passed to be snapped in place, so the exact comparison with the identity below
    // is meaningful.
    if (!SnapSignedPermutation(axis))
        throw Failure{"the transform above the root model is not an axis change"};
    // With no change the importer gets a null axis, and the transforms are neither multiplied nor
    // rounded again.
    const bool change = axis != kIdentity;

    Importer importer(&data);
    importer.FillSamplers();
    const Model model = importer.ImportModel(*root, change ? &axis : nullptr, 1);
    // Written into a vector of its own and swapped in when complete, so a failure on the way
    // leaves the caller's output as it was.
    std::vector<uint8_t> written;
    WriteModel(written, model);
    std::string leftOut = importer.LeftOut();
    if (!leftOut.empty())
        leftOut = "mesh nodes left out: " + leftOut;
    output.swap(written);
    if (report != nullptr)
        report->swap(leftOut);
}

} // namespace

bool GltfToCem(const uint8_t* const data, const size_t size, const BufferCallback callback,
               void* const context, std::vector<uint8_t>& output, std::string& error,
               std::string* const report)
{
    // Cleared before the conversion starts, so a failed one leaves no old report behind.
    if (report != nullptr)
        report->clear();
    return RunConversion([&] { Convert(data, size, callback, context, output, report); }, error);
}

} // namespace GEOpenFormats
