// Reading model records of major version 1 (minor 0 to 3) and converting them into the current
// data model. The old layout shares points between vertices, keeps texture coordinates on the
// polygon corners, gives materials as lists of polygon numbers and marks the player-colour
// polygons with a group. The conversion splits vertices at texture seams, splits the player-colour
// polygons of a material into a material of their own, sorts the polygons by material and makes
// the polygon indices relative to each material's vertices. Every count is checked against the
// bytes left and every point, vertex and polygon number against its array before it is used, and
// the converted vertex lists are held to the limit of the current layout. The conversion's work
// grows with the record's size, never with the product of two of its counts.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "GEModel.h"
#include "GEModelFile.h"

namespace {

// Loads an old-layout model body in two phases. First a GEModelReader fills a LegacyRecord in
// strict file order, while a few values, such as the name, radii and tag points, go straight into
// GEModel. Then LoadLegacyVersion renumbers polygon corners at the seams, forms material groups,
// gathers each group's vertices and writes the vertex lists, polygon list and materials. Those
// steps depend on one another: groups must see the renumbered corners, and the arrays must follow
// group order. Child models are loaded last.
constexpr const char* kPlayerColor = "player color";

struct LegacyCorner
{
    // Below mV once read; splitting at seams may later replace it with mV or above, which names an
    // added copy.
    std::uint32_t mVertex = 0;
    GETextureCoordinate mTextureCoordinate;
};

struct LegacyPolygon
{
    LegacyCorner mCorners[3];
};

// One frame as stored: mPoints is indexed by point number, mNormals by vertex number, so the two
// lengths usually differ.
struct LegacyFrame
{
    std::vector<GE3DPoint> mPoints;
    std::vector<GEVector> mNormals;
};

struct LegacyMaterial
{
    std::vector<std::uint32_t> mPolygons;
    UString mTextureName;
};

// Refers to a corner by polygon index and corner 0 to 2. It stays valid because the polygon array
// is not resized after reading.
struct LegacyCornerRef
{
    unsigned long mPolygon;
    int mCorner;
};

// One further coordinate of a vertex, with the corners that carry it and must be pointed at the
// copy.
struct LegacySplitVertex
{
    GETextureCoordinate mTextureCoordinate;
    std::vector<LegacyCornerRef> mCorners;
};

struct LegacyNewVertex
{
    // A vertex added by splitting: only its coordinate is its own. Point and normal come from
    // vertex mCopies, which is a vertex of the file (below mV) and not another copy.
    GETextureCoordinate mTextureCoordinate;
    std::uint32_t mCopies;
};

// One future material. mPolygons indexes the record's polygons; mVertices is ascending without
// repeats and may hold numbers from mV upwards, meaning added vertices.
struct LegacyMaterialGroup
{
    UString mName;
    UString mTextureName;
    std::vector<std::uint32_t> mPolygons;
    unsigned long mTextureIndex = 0;
    std::vector<std::uint32_t> mVertices;
};

bool SameCoordinate(const GETextureCoordinate& a, const GETextureCoordinate& b)
{
    // An exact comparison with no tolerance, so even a tiny difference makes a seam. A NaN differs
    // from everything, itself included.
    return a.u == b.u && a.v == b.v;
}

// The bits of a coordinate, for finding an equal one: two coordinates are equal exactly when
// their keys are (the two zeros share one key). A coordinate with a NaN equals none: no key.
bool CoordinateKey(const GETextureCoordinate& c, std::pair<std::uint32_t, std::uint32_t>& key)
{
    if (std::isnan(c.u) || std::isnan(c.v))
        return false;
    // -0.0 equals 0.0 but has other bits, so both are turned into 0.0 before the bits are taken.
    // Otherwise equal coordinates would get separate copies.
    const float u = c.u == 0.0f ? 0.0f : c.u;
    const float v = c.v == 0.0f ? 0.0f : c.v;
    std::memcpy(&key.first, &u, 4);
    std::memcpy(&key.second, &v, 4);
    return true;
}

// The working records of one legacy body.
struct LegacyRecord
{
    unsigned long mMinor = 0;
    // In file order: frames, materials, points, polygons, groups and vertices, then tag points
    // (from minor 1) and children (from minor 2). The last two stay 0 in older records.
    std::uint32_t mF = 0, mM = 0, mN = 0, mP = 0, mG = 0, mV = 0, mT = 0, mC = 0;
    std::vector<LegacyPolygon> mPolygons;
    // One list of polygon numbers for each group whose name equals kPlayerColor; other groups are
    // not kept.
    std::vector<std::vector<std::uint32_t>> mPlayerColorGroups;
    std::vector<LegacyMaterial> mMaterials;
    std::vector<std::uint32_t> mPointNumbers;
    std::vector<LegacyFrame> mFrames; // empty entries for shared frames
    // How often each polygon appears in the kept player-colour groups.
    std::vector<std::uint64_t> mPlayerColorUses;
    // Null while no check has refused the record. The caller uses it to tell refused content,
    // reported through Refuse, from a failed read, whose result is passed on as it is.
    const char* mFailure = nullptr;

    ESResult Bad(const char* const reason)
    {
        // The first reason wins, so the message names the original cause.
        if (mFailure == nullptr)
            mFailure = reason;
        return keseBadData;
    }

    // Reads the counts and refuses a record that cannot fit in the bytes left. This has to come
    // first, because later code sizes its arrays by these counts.
    ESResult ReadCounts(GEModelReader& reader)
    {
        std::uint32_t* const counts[6] = {&mF, &mM, &mN, &mP, &mG, &mV};
        for (std::uint32_t* count : counts) {
            const ESResult result = reader.U32(*count);
            if (result != keseOK)
                return result;
        }
        if (mMinor >= 1) {
            const ESResult result = reader.U32(mT);
            if (result != keseOK)
                return result;
        }
        if (mMinor >= 2) {
            const ESResult result = reader.U32(mC);
            if (result != keseOK)
                return result;
        }
        // Groups, tag points and children may be 0; the conversion needs at least one of each of
        // the others.
        if (mF == 0 || mM == 0 || mN == 0 || mP == 0 || mV == 0)
            return Bad("a count of frames, materials, points, polygons or vertices is 0");
        // Widened to 64 bits so that the product of two 32-bit counts cannot wrap before it is
        // compared with the limit.
        const std::uint64_t f = mF, m = mM, n = mN, p = mP, g = mG, v = mV, t = mT, c = mC;
        if (f * v > kGEModelMaximumFrameVertices || f * n > kGEModelMaximumFrameVertices)
            return Bad("frames x vertices is above the limit");
        // Bytes of one frame: radius 4, points 12 each, normals as 2-byte indices from minor 3 and
        // as three floats before, then the parts that depend on the minor version. Minor 0 with 8
        // points, 24 vertices and 12 polygons gives 4 + 96 + 288 + 144 = 532. The sum is 128 bits
        // wide because multiplying it by the frame count could pass 64 bits.
        const unsigned __int128 normals = mMinor >= 3 ? 2 * v : 12 * v;
        const unsigned __int128 frame = 4 + 12 * n + normals + (mMinor < 3 ? 12 * p : 0) +
                                        static_cast<unsigned __int128>(12) * t +
                                        (mMinor >= 2 ? 64 : 0) + (mMinor >= 3 ? 24 : 0);
        // The smallest possible size, with strings and number lists taken as empty. A polygon
        // needs 3 corners of 4 + 9 x 4 bytes, so 120; a group needs 8 for its two lengths; a
        // material needs 5 for its list length and texture flag. Filled lists need more, which
        // ReadNumbers checks for itself.
        const unsigned __int128 least = 4 + 12 + 1 + (mMinor >= 3 ? 4 * n : 0) + 120 * p + 8 * g +
                                        5 * m + 8 * v + 4 * t + f * frame + 36 * c;
        return least > reader.BytesLeft() ? Bad("the counts need more bytes than the file has left")
                                          : keseOK;
    }

    ESResult ReadPolygons(GEModelReader& reader)
    {
        mPolygons.resize(mP);
        for (LegacyPolygon& polygon : mPolygons) {
            for (LegacyCorner& corner : polygon.mCorners) {
                // Only the first two of the nine floats are kept, as the texture coordinate. The
                // other seven must still be read to reach the next corner.
                float values[9];
                ESResult result = reader.U32(corner.mVertex);
                if (result == keseOK)
                    result = reader.Floats(values, 9);
                if (result != keseOK)
                    return result;
                // Later steps index per-vertex arrays with this number and do not check it again.
                if (corner.mVertex >= mV)
                    return Bad("a polygon corner names a vertex beyond the vertex count");
                corner.mTextureCoordinate = GETextureCoordinate(values[0], values[1]);
            }
        }
        return keseOK;
    }

    // Reads a length and that many numbers, each required to be below limit. An empty list is
    // accepted.
    ESResult ReadNumbers(GEModelReader& reader, std::vector<std::uint32_t>& numbers,
                         const std::uint32_t limit)
    {
        std::uint32_t n = 0;
        ESResult result = reader.U32(n);
        if (result != keseOK)
            return result;
        // Tested before the resize, so a false length cannot cause a huge allocation. The product
        // is 64-bit: a length of 0x40000000 would give 0 in 32 bits and pass.
        if (4ull * n > reader.BytesLeft())
            return Bad("a list of polygon numbers needs more bytes than the file has left");
        numbers.resize(n);
        for (std::uint32_t& number : numbers) {
            result = reader.U32(number);
            if (result != keseOK)
                return result;
            if (number >= limit)
                return Bad("a polygon number lies beyond the polygon count");
        }
        return keseOK;
    }

    // Reads three consecutive parts: groups, materials and the point number of each vertex.
    // ReadPolygons must have run before it, as the polygons come first in the file.
    ESResult ReadGroupsAndMaterials(GEModelReader& reader)
    {
        for (std::uint32_t i = 0; i < mG; ++i) {
            UString name;
            std::vector<std::uint32_t> polygons;
            ESResult result = reader.String(name);
            if (result == keseOK)
                result = ReadNumbers(reader, polygons, mP);
            if (result != keseOK)
                return result;
            // The other groups had to be read, and their numbers checked, to get past them; they
            // are dropped here.
            if (name == kPlayerColor)
                mPlayerColorGroups.push_back(std::move(polygons));
        }
        // Counted once here, so that later questions about a polygon are a single lookup and not a
        // search through the groups.
        mPlayerColorUses.assign(mP, 0);
        for (const std::vector<std::uint32_t>& group : mPlayerColorGroups)
            for (const std::uint32_t member : group)
                ++mPlayerColorUses[member];
        mMaterials.resize(mM);
        for (LegacyMaterial& material : mMaterials) {
            bool textured = false;
            ESResult result = ReadNumbers(reader, material.mPolygons, mP);
            if (result == keseOK)
                result = reader.Bool(textured);
            // The texture name and the number after it are present only when the flag is set. A
            // material without texture keeps an empty name.
            if (result == keseOK && textured) {
                std::uint32_t unused = 0;
                result = reader.String(material.mTextureName);
                if (result == keseOK)
                    result = reader.U32(unused);
            }
            if (result != keseOK)
                return result;
        }
        mPointNumbers.resize(mV);
        for (std::uint32_t& number : mPointNumbers) {
            float unused = 0.0f;
            ESResult result = reader.U32(number);
            if (result == keseOK)
                result = reader.F32(unused);
            if (result != keseOK)
                return result;
            // The vertex lists built later use this number to index each frame's points without
            // another check.
            if (number >= mN)
                return Bad("a vertex names a point beyond the point count");
        }
        return keseOK;
    }

    bool InPlayerColorGroup(const std::uint32_t polygon) const
    {
        return mPlayerColorUses[polygon] > 0;
    }
};

// Reads three floats in x, y, z order. The frame loop also uses it for float normals and to step
// over 12-byte values that are not kept.
ESResult ReadPoint(GEModelReader& reader, GE3DPoint& point)
{
    float values[3];
    const ESResult result = reader.Floats(values, 3);
    point = GE3DPoint(values[0], values[1], values[2]);
    return result;
}

} // namespace

// Expects sMinorVersion to be set and the file to stand at the counts. Returns early on the first
// failed read or refusal, when part of the model may already be filled.
ESResult GEModel::LoadLegacyVersion(FSFileSpec& file, SharedFrameMap& sharedFrames)
{
    GEModelReader reader(file);
    LegacyRecord record;
    record.mMinor = sMinorVersion;
    // The flags build on each other: a minor 3 record also has what minors 1 and 2 added.
    const bool v11 = record.mMinor >= 1;
    const bool v12 = record.mMinor >= 2;
    const bool v13 = record.mMinor >= 3;
    ESResult result = record.ReadCounts(reader);
    if (result != keseOK)
        return record.mFailure != nullptr ? Refuse(record.mFailure) : result;
    // The material, polygon and vertex counts are the file's for now; the converted totals replace
    // them at the end. Frame, tag point and child counts stay.
    mFrameCount = record.mF;
    mMaterialCount = record.mM;
    mPolygonCount = record.mP;
    mVertexCount = record.mV;
    mTagPointCount = record.mT;
    mChildCount = record.mC;
    // The old layout has a single level, hence the index 0 for polygon arrays and material ranges
    // below.
    mLevelCount = 1;
    AllocateInternalData(0, sharedFrames);

    // Miscellaneous chunk.
    bool unusedFlag = false;
    // Each step runs only while result is keseOK, so the first failure skips the rest and reaches
    // the one check after the tag names.
    result = reader.String(mName);
    if (result == keseOK)
        result = ReadPoint(reader, mCenter);
    if (result == keseOK)
        result = reader.Bool(unusedFlag);
    // Minor 3 stores a 32-bit number per point that is not used but has to be read past.
    for (std::uint32_t i = 0; v13 && result == keseOK && i < record.mN; ++i) {
        std::uint32_t unused = 0;
        result = reader.U32(unused);
    }
    if (result == keseOK)
        result = record.ReadPolygons(reader);
    if (result == keseOK)
        result = record.ReadGroupsAndMaterials(reader);
    for (unsigned long i = 0; v11 && result == keseOK && i < mTagPointCount; ++i)
        result = reader.String(mTagPointNames[i]);
    if (result != keseOK)
        return record.mFailure != nullptr ? Refuse(record.mFailure) : result;

    // Frame chunk.
    record.mFrames.resize(mFrameCount);
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        // A shared frame's bytes are in the file like any other's, so they are read in full. Its
        // points, normals and tag points are not kept, while radius, transformation and box are
        // stored for it too.
        const bool own = mSharedFrames.count(f) == 0;
        LegacyFrame& frame = record.mFrames[f];
        frame.mPoints.resize(record.mN);
        frame.mNormals.resize(record.mV);
        result = reader.F32(mRadii[f]);
        for (GE3DPoint& point : frame.mPoints)
            if (result == keseOK)
                result = ReadPoint(reader, point);
        for (GEVector& normal : frame.mNormals) {
            if (result != keseOK)
                break;
            if (v13) {
                std::uint16_t index = 0;
                result = reader.U16(index);
                normal = *GEVector::GetQuantizedVector(index); // the zero vector past the table
            } else {
                GE3DPoint value;
                result = ReadPoint(reader, value);
                normal = GEVector(value.x, value.y, value.z);
            }
        }
        // Before minor 3 there are three floats per polygon here; they are only read past.
        for (std::uint32_t i = 0; !v13 && result == keseOK && i < record.mP; ++i) {
            GE3DPoint unused;
            result = ReadPoint(reader, unused);
        }
        for (unsigned long i = 0; v11 && result == keseOK && i < mTagPointCount; ++i) {
            GE3DPoint point;
            result = ReadPoint(reader, point);
            if (own)
                (*mTagPoints[f])[i] = point;
        }
        if (v12 && result == keseOK) {
            float values[16];
            result = reader.Floats(values, 16);
            // Fills row by row: value 6 goes to m[1][2].
            for (int k = 0; k < 16; ++k)
                mFrameTransformations[f].m[k / 4][k % 4] = values[k];
        }
        if (v13 && result == keseOK) {
            GEBoundingBox& box = mBoundingBoxes[f];
            result = ReadPoint(reader, box.mMinimum);
            if (result == keseOK)
                result = ReadPoint(reader, box.mMaximum);
            // The file holds just the two corners; the dimensions are worked out from them.
            box.ComputeDimensions();
        }
        if (result != keseOK)
            return result;
        // Frees the points and normals straight away, so memory does not grow with the number of
        // shared frames.
        if (!own)
            frame = LegacyFrame();
    }

    // Vertices of every frame that keeps its own data: the point of the point number and the
    // vertex's own normal; then the texture coordinate of each corner (a later polygon wins).
    std::vector<LegacyPolygon>& polygons = record.mPolygons;
    // The coordinate each vertex keeps for itself. If polygon 0 gives vertex 5 (0, 0) and polygon
    // 7 later gives it (1, 0), the vertex keeps (1, 0) and polygon 0's corner moves to a copy. A
    // vertex that no corner names keeps the default.
    std::vector<GETextureCoordinate> coordinates(record.mV);
    for (const LegacyPolygon& polygon : polygons)
        for (const LegacyCorner& corner : polygon.mCorners)
            coordinates[corner.mVertex] = corner.mTextureCoordinate;

    // Splitting at texture seams: a vertex whose corners carry another coordinate than its own
    // gets a copy per further coordinate, and those corners point at the copies. The first corner
    // of each polygon that names a vertex is listed under that vertex, in polygon order, once
    // for all vertices (renumbered corners name copies, which no later vertex looks for).
    const std::uint32_t vertexCount = record.mV;
    // The corners of vertex b will lie in cornersOf from cornersStart[b] up to, not including,
    // cornersStart[b + 1]. Counts are stored one place up so that the running sum turns them into
    // starts: 2, 0 and 3 corners give 0, 2, 0, 3 and then 0, 2, 2, 5.
    std::vector<std::uint32_t> cornersStart(static_cast<size_t>(vertexCount) + 1, 0);
    // True if no earlier corner of the same polygon names the same vertex. For a polygon 4, 4, 9
    // it holds for corners 0 and 2. It reads the corner numbers, so both passes using it must come
    // before any renumbering.
    const auto firstNaming = [&polygons](const unsigned long p, const int k) {
        const LegacyCorner* const corners = polygons[p].mCorners;
        return (k < 1 || corners[0].mVertex != corners[k].mVertex) &&
               (k < 2 || corners[1].mVertex != corners[k].mVertex);
    };
    for (unsigned long p = 0; p < polygons.size(); ++p)
        for (int k = 0; k < 3; ++k)
            if (firstNaming(p, k))
                ++cornersStart[polygons[p].mCorners[k].mVertex + 1];
    for (std::uint32_t b = 0; b < vertexCount; ++b)
        cornersStart[b + 1] += cornersStart[b];
    std::vector<LegacyCornerRef> cornersOf(cornersStart[vertexCount]);
    {
        // A write position per vertex, kept apart so that cornersStart still marks the ranges
        // afterwards.
        std::vector<std::uint32_t> next(cornersStart.begin(), cornersStart.end() - 1);
        for (unsigned long p = 0; p < polygons.size(); ++p)
            for (int k = 0; k < 3; ++k)
                if (firstNaming(p, k))
                    cornersOf[next[polygons[p].mCorners[k].mVertex]++] = LegacyCornerRef{p, k};
    }
    std::vector<LegacyNewVertex> newVertices;
    for (std::uint32_t b = 0; b < vertexCount; ++b) {
        const GETextureCoordinate c = coordinates[b];
        std::vector<LegacySplitVertex> splits;
        // Finds an existing split by coordinate without scanning the list, which keeps a vertex
        // with very many different coordinates from costing quadratic time.
        std::map<std::pair<std::uint32_t, std::uint32_t>, size_t> splitOf;
        for (std::uint32_t i = cornersStart[b]; i < cornersStart[b + 1]; ++i) {
            const LegacyCornerRef ref = cornersOf[i];
            const GETextureCoordinate& coordinate =
                polygons[ref.mPolygon].mCorners[ref.mCorner].mTextureCoordinate;
            if (SameCoordinate(coordinate, c))
                continue;
            std::pair<std::uint32_t, std::uint32_t> key;
            const bool comparable = CoordinateKey(coordinate, key);
            // A coordinate with a NaN has no key, counts as not found and so gets a copy for each
            // listed corner.
            const auto found = comparable ? splitOf.find(key) : splitOf.end();
            size_t split = 0;
            if (found != splitOf.end()) {
                split = found->second;
            } else {
                split = splits.size();
                splits.push_back(LegacySplitVertex{coordinate, {}});
                if (comparable)
                    splitOf[key] = split;
            }
            splits[split].mCorners.push_back(ref);
        }
        for (const LegacySplitVertex& split : splits) {
            newVertices.push_back(LegacyNewVertex{split.mTextureCoordinate, b});
            // Added vertices are numbered on from the file's. With mV = 100 the third one gets
            // 102. The 1 is taken off because the vertex has already been appended.
            const std::uint32_t number =
                record.mV + static_cast<std::uint32_t>(newVertices.size() - 1);
            for (const LegacyCornerRef& ref : split.mCorners)
                polygons[ref.mPolygon].mCorners[ref.mCorner].mVertex = number;
        }
    }
    const std::uint64_t allVertices = static_cast<std::uint64_t>(record.mV) + newVertices.size();
    // Turns a number of the combined range into the file's vertex that holds its point number and
    // normal. With mV = 100, 40 stays 40 and 102 gives newVertices[2].mCopies.
    auto sourceVertex = [&](const std::uint64_t e) {
        return e < record.mV ? static_cast<std::uint32_t>(e)
                             : newVertices[static_cast<size_t>(e - record.mV)].mCopies;
    };
    auto coordinateOf = [&](const std::uint64_t e) {
        return e < record.mV ? coordinates[static_cast<size_t>(e)]
                             : newVertices[static_cast<size_t>(e - record.mV)].mTextureCoordinate;
    };

    // Material groups: a material's polygons, with those of a kept player-colour group split off.
    std::vector<LegacyMaterialGroup> groups;
    // Numbers the materials that have polygons; empty ones are skipped and use up no number. Both
    // halves of a split material get the same one.
    unsigned long ordinal = 0;
    for (LegacyMaterial& material : record.mMaterials) {
        if (material.mPolygons.empty())
            continue;
        LegacyMaterialGroup first;
        first.mTextureName = material.mTextureName;
        first.mTextureIndex = ordinal++;
        // Adds up the player-colour uses of the material's polygons to choose the case. For 4
        // polygons, 0 leaves the material plain, 4 makes it the player-colour material as a whole,
        // and 3 splits it into two groups.
        std::uint64_t pairs = 0;
        for (const std::uint32_t p : material.mPolygons)
            pairs += record.mPlayerColorUses[p];
        if (pairs == 0) {
            first.mPolygons = material.mPolygons;
            groups.push_back(std::move(first));
        } else if (pairs == material.mPolygons.size()) {
            first.mName = kPlayerColor;
            first.mPolygons = material.mPolygons;
            groups.push_back(std::move(first));
        } else {
            LegacyMaterialGroup second;
            second.mName = kPlayerColor;
            second.mTextureName = first.mTextureName;
            second.mTextureIndex = first.mTextureIndex;
            // Each half keeps the polygons in the material's order.
            for (const std::uint32_t p : material.mPolygons)
                (record.InPlayerColorGroup(p) ? second : first).mPolygons.push_back(p);
            groups.push_back(std::move(first));
            groups.push_back(std::move(second));
        }
    }
    if (groups.empty())
        return Refuse("no material has polygons");

    // Vertices per group, in increasing vertex order; a vertex used by several groups is copied
    // once per group.
    std::vector<std::vector<std::uint32_t>> users(static_cast<size_t>(allVertices));
    // Groups are visited in ascending order, so looking at the last entry is enough to avoid
    // entering a group twice for one vertex.
    for (unsigned long g = 0; g < groups.size(); ++g)
        for (const std::uint32_t p : groups[g].mPolygons)
            for (const LegacyCorner& corner : polygons[p].mCorners)
                if (users[corner.mVertex].empty() || users[corner.mVertex].back() != g)
                    users[corner.mVertex].push_back(static_cast<std::uint32_t>(g));
    // Going through the vertices in ascending order is what makes each mVertices ascending. A
    // vertex that no group uses ends up in no list and drops out of the model.
    for (std::uint64_t e = 0; e < allVertices; ++e) {
        std::vector<std::uint32_t>& groupsOfVertex = users[static_cast<size_t>(e)];
        std::sort(groupsOfVertex.begin(), groupsOfVertex.end());
        groupsOfVertex.erase(std::unique(groupsOfVertex.begin(), groupsOfVertex.end()),
                             groupsOfVertex.end());
        for (const std::uint32_t g : groupsOfVertex)
            groups[g].mVertices.push_back(static_cast<std::uint32_t>(e));
    }
    unsigned long totalVertices = 0;
    unsigned long totalPolygons = 0;
    for (const LegacyMaterialGroup& group : groups) {
        // The limit applies to each group and not to the sum, because indices count from the
        // group's first vertex.
        if (group.mVertices.size() > kGEModelMaximumMaterialVertices)
            return Refuse("a material has more vertices than 16-bit indices address");
        totalVertices += static_cast<unsigned long>(group.mVertices.size());
        totalPolygons += static_cast<unsigned long>(group.mPolygons.size());
    }
    // Seams and shared materials copy vertices, in every frame: the copies are held to the limit a
    // record of the current layout has.
    const std::uint64_t ownFrames = mFrameCount - mSharedFrames.size();
    if (ownFrames * totalVertices > kGEModelMaximumFrameVertices)
        return Refuse("the converted frames x vertices is above the limit");

    // The converted arrays: vertices group by group in every frame that keeps its own data,
    // polygons group by group with indices relative to their group.
    std::vector<std::shared_ptr<GEModelVertexList>> lists(mFrameCount);
    for (unsigned long f = 0; f < mFrameCount; ++f) {
        if (mSharedFrames.count(f) != 0)
            continue;
        const LegacyFrame& frame = record.mFrames[f];
        lists[f] = std::make_shared<GEModelVertexList>(totalVertices);
        // Runs on across the groups without a reset, so each group's vertices start where
        // mFirstVertex is set below.
        unsigned long at = 0;
        for (const LegacyMaterialGroup& group : groups) {
            for (const std::uint32_t e : group.mVertices) {
                // Point and normal come from the source vertex, the coordinate from e itself, so
                // copies at a seam differ only in their coordinate.
                const std::uint32_t source = sourceVertex(e);
                (*lists[f])[at++] = GEModelVertex{frame.mPoints[record.mPointNumbers[source]],
                                                  frame.mNormals[source], coordinateOf(e)};
            }
        }
    }
    // The second value is an offset to the frame that is shared, not a frame number. Only the
    // pointer is copied, so both frames use one list. This has to follow the loop that creates the
    // lists.
    for (const auto& entry : mSharedFrames)
        lists[entry.first] = lists[entry.first + entry.second];
    mVertexArrays = std::move(lists);

    mPolygonArrays[0] = std::make_unique<GEModelPolygonList>(totalPolygons);
    // Releases the references to the materials held so far before the list is cleared and refilled
    // with one material per group.
    for (GEMaterial* material : mMaterials)
        material->UReferenceCounter::Dereference();
    mMaterials.clear();
    mTextureNames.clear();
    unsigned long firstPolygon = 0;
    unsigned long firstVertex = 0;
    // A group's polygons name only the group's vertices, so each group sets the entries it reads.
    std::vector<std::uint32_t> local(static_cast<size_t>(allVertices), 0);
    for (LegacyMaterialGroup& group : groups) {
        // Maps a vertex to its place in the group. With group vertices 3, 8 and 102, a corner
        // naming 102 becomes index 2. Entries left by earlier groups are overwritten where this
        // group needs them.
        for (unsigned long k = 0; k < group.mVertices.size(); ++k)
            local[group.mVertices[k]] = static_cast<std::uint32_t>(k);
        for (unsigned long i = 0; i < group.mPolygons.size(); ++i) {
            const LegacyPolygon& polygon = polygons[group.mPolygons[i]];
            // Groups past 16-bit indices were refused above.
            (*mPolygonArrays[0])
                .SetVertexIndices(firstPolygon + i, local[polygon.mCorners[0].mVertex],
                                  local[polygon.mCorners[1].mVertex],
                                  local[polygon.mCorners[2].mVertex]);
        }
        GEMaterial* const material = NewMaterial();
        // Empty for an ordinary group, kPlayerColor for a player-colour one.
        material->mName = group.mName;
        material->mTextureIndex = group.mTextureIndex;
        material->mFirstPolygons[0] = firstPolygon;
        material->mPolygonCounts[0] = group.mPolygons.size();
        // Has to be added to the group's polygon indices to find a vertex in a frame's list, since
        // those indices start at 0 in each group.
        material->mFirstVertex = firstVertex;
        material->mVertexCount = group.mVertices.size();
        mMaterials.push_back(material);
        // Pushed together with the material, so the two lists stay the same length and in the same
        // order.
        mTextureNames.push_back(group.mTextureName);
        firstPolygon += static_cast<unsigned long>(group.mPolygons.size());
        firstVertex += static_cast<unsigned long>(group.mVertices.size());
    }
    // From here on the counts describe the converted arrays: splitting adds materials and
    // vertices, while empty materials and unused vertices are gone.
    mMaterialCount = static_cast<unsigned long>(mMaterials.size());
    mVertexCount = totalVertices;
    mPolygonCount = totalPolygons;
    // The children come after the last frame, which is one more reason why unused values above are
    // read and not left in the file. Their result becomes the result of the whole load.
    return LoadChildren(file, sharedFrames);
}
