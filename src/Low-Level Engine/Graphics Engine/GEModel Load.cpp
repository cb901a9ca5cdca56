// Reading a model record: the header shared by both layouts, then the body of major version 2
// (major version 1 goes to the legacy reader). Every count of the file is checked against the
// bytes that are left before anything is allocated for it, and every polygon index against its
// material's vertex range, so a damaged record is refused with keseBadData and never read out of
// bounds. Child records nest at most kGEModelMaximumDepth levels, so reading a hierarchy never
// recurses deeper than that whatever the file holds.
#include <memory>
#include <string>

#include "FSMemoryFile.h"
#include "GEModel.h"
#include "GEModelFile.h"

namespace {

constexpr unsigned long kVertexBytes = 32;
constexpr unsigned long kFrameBytesWithoutData = 4 + 64 + 24;
// The least a child record can take: its header and its counts.
constexpr unsigned long kLeastRecordBytes = 8 + 28;

} // namespace

ESResult GEModel::Load(FSFileSpec& file, SharedFrameMap& sharedFrames, const bool buffer)
{
    mLoadFailure.clear();
    std::unique_ptr<FSMemoryFile> memory;
    FSFileSpec* source = &file;
    if (buffer && dynamic_cast<FSMemoryFile*>(&file) == nullptr) {
        if (!file.GetIsOpen())
            return keseNotOpen;
        unsigned long length = 0;
        unsigned long position = 0;
        ESResult result = file.GetLength(length);
        if (result == keseOK)
            result = file.GetPosition(position);
        if (result != keseOK)
            return result;
        memory = std::make_unique<FSMemoryFile>(1000, true, 1);
        result = memory->Load(file, position <= length ? length - position : 0);
        if (result != keseOK)
            return result == keseEndOfFile ? Refuse("the file ends before its length") : result;
        memory->SetPosition(0, 0, false);
        source = memory.get();
    }
    if (!source->GetIsOpen())
        return keseNotOpen;
    unsigned long start = 0;
    source->GetPosition(start);
    GEModelReader reader(*source);
    char magic[4] = {0, 0, 0, 0};
    ESResult result = reader.Bytes(magic, 4);
    if (result == keseOK && std::memcmp(magic, "MGMF", 4) != 0)
        result = Refuse("the record does not start with MGMF");
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    if (result == keseOK)
        result = reader.U16(major);
    if (result == keseOK) {
        sMajorVersion = major;
        if (major != 1 && major != 2)
            result = Refuse("major version " + std::to_string(major) + " is not 1 or 2");
    }
    if (result == keseOK)
        result = reader.U16(minor);
    if (result == keseOK) {
        sMinorVersion = minor;
        if (minor > 3)
            result = Refuse("minor version " + std::to_string(minor) + " is above 3");
    }
    if (result == keseOK)
        result = major == 2 ? LoadCurrentVersion(*source, sharedFrames)
                            : LoadLegacyVersion(*source, sharedFrames);
    if (result != keseOK) {
        // A failure that gave no reason is a read cut short by the end of the data, or one that
        // the file layer refused.
        Refuse(result == keseBadData ? "the data ends inside the record"
                                     : "the file could not be read");
        source->SetPosition(static_cast<long>(start), 0, false);
    }
    return result;
}

ESResult GEModel::Refuse(const std::string& reason)
{
    if (mLoadFailure.empty())
        mLoadFailure = reason;
    return keseBadData;
}

ESResult GEModel::LoadCurrentVersion(FSFileSpec& file, SharedFrameMap& sharedFrames)
{
    GEModelReader reader(file);
    std::uint32_t counts[7];
    for (std::uint32_t& count : counts) {
        const ESResult result = reader.U32(count);
        if (result != keseOK)
            return result;
    }
    const std::uint64_t p = counts[0], v = counts[1], t = counts[2], m = counts[3], f = counts[4],
                        c = counts[5], l = counts[6];
    if (p == 0 || v == 0 || m == 0 || f == 0 || l == 0)
        return Refuse("a count of polygons, vertices, materials, frames or levels is 0");
    if (f * v > kGEModelMaximumFrameVertices)
        return Refuse("frames x vertices is above the limit");
    // The least the body can take with these counts: empty strings, empty higher levels.
    const unsigned __int128 least =
        static_cast<unsigned __int128>(4 + 12) + 4 * l + 12 * p +
        static_cast<unsigned __int128>(m) * (4 + 4 + 8 * l + 8 + 4) + 4 * t +
        f * (kFrameBytesWithoutData + kVertexBytes * v + static_cast<unsigned __int128>(12) * t) +
        kLeastRecordBytes * c;
    if (least > reader.BytesLeft())
        return Refuse("the counts need more bytes than the file has left");

    mPolygonCount = static_cast<unsigned long>(p);
    mVertexCount = static_cast<unsigned long>(v);
    mTagPointCount = static_cast<unsigned long>(t);
    mMaterialCount = static_cast<unsigned long>(m);
    mFrameCount = static_cast<unsigned long>(f);
    mChildCount = static_cast<unsigned long>(c);
    mLevelCount = static_cast<unsigned long>(l);
    AllocateInternalData(0, sharedFrames);

    ESResult result = reader.String(mName);
    float centre[3];
    if (result == keseOK)
        result = reader.Floats(centre, 3);
    if (result != keseOK)
        return result;
    mCenter = GE3DPoint(centre[0], centre[1], centre[2]);

    for (unsigned long level = 0; level < mLevelCount; ++level) {
        std::uint32_t n = 0;
        result = reader.U32(n);
        if (result != keseOK)
            return result;
        if (level == 0 && n != p)
            return Refuse("level 0 holds another number of polygons than the counts give");
        if (12ull * n > reader.BytesLeft())
            return Refuse("a level's polygons need more bytes than the file has left");
        if (level > 0)
            mPolygonArrays[level] = std::make_unique<GEModelPolygonList>(n);
        GEModelPolygonList& polygons = *mPolygonArrays[level];
        const unsigned char* data = nullptr;
        result = reader.Block(12ull * n, data);
        if (result != keseOK)
            return result;
        // Indices are kept in 16 bits, the form the display draws; no material addresses more.
        for (std::uint32_t i = 0; i < n; ++i)
            for (int corner = 0; corner < 3; ++corner) {
                const std::uint32_t index = GEModelReader::DecodeU32(data + 12ull * i + 4 * corner);
                if (index > 0xFFFF)
                    return Refuse("a polygon index is beyond 16 bits");
                polygons[i].mIndices[corner] = static_cast<std::uint16_t>(index);
            }
    }

    for (unsigned long i = 0; i < mMaterialCount; ++i) {
        GEMaterial& material = *mMaterials[i];
        std::uint32_t value = 0;
        result = reader.String(material.mName);
        if (result == keseOK)
            result = reader.U32(value);
        material.mTextureIndex = value;
        for (unsigned long level = 0; level < mLevelCount && result == keseOK; ++level) {
            std::uint32_t first = 0;
            std::uint32_t count = 0;
            result = reader.U32(first);
            if (result == keseOK)
                result = reader.U32(count);
            material.mFirstPolygons[level] = first;
            material.mPolygonCounts[level] = count;
        }
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        if (result == keseOK)
            result = reader.U32(firstVertex);
        if (result == keseOK)
            result = reader.U32(vertexCount);
        material.mFirstVertex = firstVertex;
        material.mVertexCount = vertexCount;
        if (result == keseOK)
            result = reader.String(mTextureNames[i]);
        if (result != keseOK)
            return result;
    }
    result = CheckRanges();
    if (result != keseOK)
        return result;

    for (unsigned long i = 0; i < mTagPointCount; ++i) {
        result = reader.String(mTagPointNames[i]);
        if (result != keseOK)
            return result;
    }

    const std::uint64_t frameBytes = kFrameBytesWithoutData + kVertexBytes * v + 12 * t;
    for (unsigned long frame = 0; frame < mFrameCount; ++frame) {
        const unsigned char* data = nullptr;
        result = reader.Block(frameBytes, data);
        if (result != keseOK)
            return result;
        mRadii[frame] = GEModelReader::DecodeF32(data);
        const unsigned char* at = data + 4;
        if (mSharedFrames.count(frame) == 0) {
            GEModelVertexList& vertices = *mVertexArrays[frame];
            for (unsigned long i = 0; i < mVertexCount; ++i, at += kVertexBytes) {
                float x[8];
                for (int k = 0; k < 8; ++k)
                    x[k] = GEModelReader::DecodeF32(at + 4 * k);
                vertices[i] = GEModelVertex{GE3DPoint(x[0], x[1], x[2]), GEVector(x[3], x[4], x[5]),
                                            GETextureCoordinate(x[6], x[7])};
            }
            for (unsigned long i = 0; i < mTagPointCount; ++i, at += 12)
                (*mTagPoints[frame])[i] =
                    GE3DPoint(GEModelReader::DecodeF32(at), GEModelReader::DecodeF32(at + 4),
                              GEModelReader::DecodeF32(at + 8));
        } else {
            at += kVertexBytes * mVertexCount + 12 * mTagPointCount;
        }
        GETransformation& transformation = mFrameTransformations[frame];
        for (int k = 0; k < 16; ++k)
            transformation.m[k / 4][k % 4] = GEModelReader::DecodeF32(at + 4 * k);
        at += 64;
        GEBoundingBox& box = mBoundingBoxes[frame];
        box.mMinimum = GE3DPoint(GEModelReader::DecodeF32(at), GEModelReader::DecodeF32(at + 4),
                                 GEModelReader::DecodeF32(at + 8));
        box.mMaximum =
            GE3DPoint(GEModelReader::DecodeF32(at + 12), GEModelReader::DecodeF32(at + 16),
                      GEModelReader::DecodeF32(at + 20));
        box.ComputeDimensions();
    }
    return LoadChildren(file, sharedFrames);
}

// Every material's ranges inside the model's arrays, every polygon index inside its material's
// vertices, and no material larger than 16-bit indices can address. The materials of a level
// together name at most the polygons the level holds (in a sound record their ranges do not
// overlap), so the work of every walk over the materials' polygons stays within the file's size.
ESResult GEModel::CheckRanges()
{
    for (const GEMaterial* material : mMaterials)
        if (material->mVertexCount > kGEModelMaximumMaterialVertices ||
            material->mFirstVertex > mVertexCount ||
            material->mVertexCount > mVertexCount - material->mFirstVertex)
            return Refuse("a material's vertices lie outside the vertex list");
    for (unsigned long level = 0; level < mLevelCount; ++level) {
        const GEModelPolygonList& polygons = *mPolygonArrays[level];
        std::uint64_t named = 0;
        for (const GEMaterial* material : mMaterials) {
            const unsigned long first = material->mFirstPolygons[level];
            const unsigned long count = material->mPolygonCounts[level];
            if (first > polygons.GetSize() || count > polygons.GetSize() - first)
                return Refuse("a material's polygons lie outside their level");
            named += count;
            if (named > polygons.GetSize())
                return Refuse("the materials of a level name more polygons than it holds");
            for (unsigned long i = first; i < first + count; ++i)
                for (const std::uint32_t index : polygons[i].mIndices)
                    if (index >= material->mVertexCount)
                        return Refuse("a polygon index lies outside its material's vertices");
        }
    }
    return keseOK;
}

// Each child is a complete record of its own; one that fails to load fails the whole record. The
// depth is counted up the parents, which the child slots set before each child reads.
ESResult GEModel::LoadChildren(FSFileSpec& file, SharedFrameMap& sharedFrames)
{
    if (mChildCount == 0)
        return keseOK;
    unsigned long depth = 1;
    for (const GEModel* above = mParent; above != nullptr; above = above->mParent)
        ++depth;
    if (depth >= kGEModelMaximumDepth)
        return Refuse("the child records nest deeper than " + std::to_string(kGEModelMaximumDepth) +
                      " levels");
    for (unsigned long i = 0; i < mChildCount; ++i) {
        GEModel* const child = new GEModel(mManager);
        SetSubModel(child, i);
        child->UReferenceCounter::Dereference();
        const ESResult result = child->Load(file, sharedFrames, false);
        if (result != keseOK)
            return Refuse(child->mLoadFailure);
    }
    return keseOK;
}
