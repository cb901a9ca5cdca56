// The check of a TrueType font's bytes before stb_truetype reads them. It follows the reader's own
// steps (the first table record of each tag, the last character map of a Unicode encoding, the
// location and outline walks) and checks each read against the bytes there are, so that a font
// that passes is read by the reader without leaving its data, recursing without end or building
// outlines larger than any glyph needs.
#include "PlatFontCheck.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr auto U16 = PlatFontU16;
constexpr auto S16 = PlatFontS16;
constexpr auto U32 = PlatFontU32;

// A table of the font: where it starts in the data and how many bytes it has.
struct Table
{
    size_t mOffset = 0;
    size_t mLength = 0;
};

// The bounds of a set of outline values, in font units.
struct Box
{
    double mMinX = 0, mMinY = 0, mMaxX = 0, mMaxY = 0;
    bool mEmpty = true;

    void Add(const double x, const double y)
    {
        mMinX = mEmpty ? x : std::min(mMinX, x);
        mMaxX = mEmpty ? x : std::max(mMaxX, x);
        mMinY = mEmpty ? y : std::min(mMinY, y);
        mMaxY = mEmpty ? y : std::max(mMaxY, y);
        mEmpty = false;
    }
};

// A component's placement: the reader maps (x, y) to (m (a x + c y + e), n (b x + d y + f)).
struct Placement
{
    double mA = 1, mB = 0, mC = 0, mD = 1, mE = 0, mF = 0, mM = 1, mN = 1;

    void AddTransformed(const Box& box, Box& into) const
    {
        if (box.mEmpty)
            return;
        for (const double x : {box.mMinX, box.mMaxX}) {
            for (const double y : {box.mMinY, box.mMaxY})
                into.Add(mM * (mA * x + mC * y + mE), mN * (mB * x + mD * y + mF));
        }
    }
};

// What the check knows of one glyph once it is walked.
struct GlyphSummary
{
    enum State : uint8_t
    {
        kUnseen,
        kOpen,
        kDone
    };
    State mState = kUnseen;
    int mHeight = 0;      // composite levels below it
    size_t mVertices = 0; // the most outline vertices the reader makes for it
    Box mPoints;          // its outline points
    Box mValues;          // every coordinate the reader stores for it (points, and the origin)
};

// The reader stores outline coordinates as 16-bit values; a placed component must stay this far
// inside them (float rounding of the placement).
constexpr double kCoordinateLimit = 32000;

class Checker
{
public:
    Checker(const uint8_t* data, size_t length) : mData(data), mLength(length) {}

    const char* Run();

private:
    const char* FindTable(const char* tag, size_t minimum, bool required, Table& table) const;
    const char* CheckMetrics();
    const char* CheckLocations();
    const char* CheckCharacterMap(const Table& cmap) const;
    const char* CheckSegments(size_t map, size_t end) const;
    const char* Visit(uint32_t glyph, int depth);
    const char* WalkSimple(const uint8_t* g, size_t size, int32_t contours, GlyphSummary& summary);
    const char* WalkComposite(const uint8_t* g, size_t size, int depth, GlyphSummary& summary);

    const uint8_t* const mData;
    const size_t mLength;
    size_t mStart = 0;
    Table mHead, mHhea, mHmtx, mMaxp, mLoca, mGlyf;
    uint32_t mGlyphCount = 0;
    bool mLongOffsets = false;
    std::vector<GlyphSummary> mGlyphs;
    std::vector<uint8_t> mFlags;
    std::vector<int16_t> mX, mY;
};

// The first record of the tag, as the reader takes it; an offset of 0 is no table to the reader.
const char* Checker::FindTable(const char* tag, size_t minimum, bool required, Table& table) const
{
    const uint32_t count = U16(mData + mStart + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* const record = mData + mStart + 12 + size_t(i) * 16;
        if (std::memcmp(record, tag, 4) != 0)
            continue;
        table.mOffset = U32(record + 8);
        table.mLength = U32(record + 12);
        if (table.mOffset == 0)
            break;
        if (table.mOffset > mLength || table.mLength > mLength - table.mOffset)
            return "a table lies outside the file";
        if (table.mLength < minimum)
            return "a table is shorter than its fixed fields";
        return nullptr;
    }
    table = Table{};
    return required ? "a table it needs is missing" : nullptr;
}

const char* Checker::CheckMetrics()
{
    mGlyphCount = U16(mData + mMaxp.mOffset + 4);
    if (mGlyphCount == 0)
        return "it has no glyphs";
    const uint32_t longMetrics = U16(mData + mHhea.mOffset + 34);
    if (longMetrics == 0)
        return "its hhea table gives no horizontal metrics";
    // Glyph indices from the character map are kept below the glyph count by the font code.
    const size_t needed = mGlyphCount <= longMetrics
                              ? size_t(mGlyphCount) * 4
                              : size_t(longMetrics) * 4 + size_t(mGlyphCount - longMetrics) * 2;
    if (mHmtx.mLength < needed)
        return "its hmtx table is shorter than its glyph count";
    return nullptr;
}

const char* Checker::CheckLocations()
{
    const uint32_t format = U16(mData + mHead.mOffset + 50);
    if (format > 1)
        return "its head table names an unknown glyph location format";
    mLongOffsets = format == 1;
    const size_t entry = mLongOffsets ? 4 : 2;
    if (mLoca.mLength / entry < size_t(mGlyphCount) + 1)
        return "its loca table is shorter than its glyph count";
    return nullptr;
}

// A segment-mapped character map (format 4): the reader's binary search, steered by the table's
// own search fields, must stay inside the segment arrays, and every glyph index array a segment
// names must lie inside the table.
const char* Checker::CheckSegments(const size_t map, const size_t end) const
{
    if (end - map < 16)
        return "its character map is cut short";
    const uint32_t segments = U16(mData + map + 6) >> 1;
    const uint32_t range = U16(mData + map + 8) >> 1;
    const uint32_t selector = U16(mData + map + 10);
    const uint32_t shift = U16(mData + map + 12) >> 1;
    if (segments == 0 || end - map < 16 + size_t(segments) * 8)
        return "its character map's segments run past the table";
    if (selector > 16)
        return "its character map's search fields are damaged";
    uint64_t reach = shift;
    for (uint32_t k = 1; k <= selector; ++k)
        reach += range >> k;
    if (reach >= segments)
        return "its character map's search fields lead outside the segments";
    const size_t ends = map + 14;
    const size_t starts = ends + size_t(segments) * 2 + 2;
    const size_t rangeOffsets = starts + size_t(segments) * 4;
    for (uint32_t item = 0; item < segments; ++item) {
        const uint32_t last = U16(mData + ends + 2 * item);
        const uint32_t first = U16(mData + starts + 2 * item);
        const uint32_t offset = U16(mData + rangeOffsets + 2 * item);
        if (offset == 0 || first > last)
            continue;
        const size_t lastEntry =
            rangeOffsets + 2 * size_t(item) + offset + 2 * size_t(last - first);
        if (lastEntry + 2 > end)
            return "its character map's glyph index array runs past the table";
    }
    return nullptr;
}

// The subtable the reader will use: the last record of a Unicode encoding.
const char* Checker::CheckCharacterMap(const Table& cmap) const
{
    const uint32_t count = U16(mData + cmap.mOffset + 2);
    if (cmap.mLength < 4 + size_t(count) * 8)
        return "its cmap table's records run past the table";
    size_t chosen = 0;
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* const record = mData + cmap.mOffset + 4 + size_t(i) * 8;
        const uint32_t platform = U16(record);
        const uint32_t encoding = U16(record + 2);
        if (platform == STBTT_PLATFORM_ID_UNICODE ||
            (platform == STBTT_PLATFORM_ID_MICROSOFT &&
             (encoding == STBTT_MS_EID_UNICODE_BMP || encoding == STBTT_MS_EID_UNICODE_FULL))) {
            // The reader reads every such record's offset as a signed value.
            chosen = U32(record + 4);
            if (chosen > cmap.mLength - 2)
                return "its character map lies outside the cmap table";
            found = true;
        }
    }
    if (!found)
        return "it has no Unicode character map";
    const size_t map = cmap.mOffset + chosen;
    const size_t end = cmap.mOffset + cmap.mLength;
    const size_t space = end - map;
    const uint32_t format = U16(mData + map);
    if (format == 4)
        return CheckSegments(map, end);
    // The other formats the reader knows: their fixed fields, then one array whose length they
    // give (bytes, 16-bit glyph indices, or groups of 12 bytes).
    const size_t fixed = format == 0 ? 6 : format == 6 ? 10 : format == 12 || format == 13 ? 16 : 0;
    if (fixed == 0)
        return "its character map has a format the reader does not know";
    if (space < fixed)
        return "its character map is cut short";
    const uint64_t extent = format == 0   ? U16(mData + map + 2)
                            : format == 6 ? 10 + uint64_t(U16(mData + map + 8)) * 2
                                          : 16 + uint64_t(U32(mData + map + 12)) * 12;
    if (extent > space)
        return "its character map runs past the table";
    // The groups' characters and glyphs are read as signed 32-bit values.
    for (size_t at = map + 16; format >= 12 && at < map + extent; at += 4) {
        if (U32(mData + at) > 0x7FFFFFFF)
            return "its character map's groups are damaged";
    }
    return nullptr;
}

// A glyph with contours: the end points, instructions, flags and coordinates must fit in its
// bytes, the contours must end in order, and no contour may be one point off the curve (the
// reader looks past such a point for the next one).
const char* Checker::WalkSimple(const uint8_t* g, const size_t size, const int32_t contours,
                                GlyphSummary& summary)
{
    size_t at = 10;
    if (at + size_t(contours) * 2 + 2 > size)
        return "a glyph's contour list runs past its bytes";
    int32_t previous = -1;
    for (int32_t k = 0; k < contours; ++k) {
        const int32_t last = int32_t(U16(g + at + 2 * size_t(k)));
        if (last <= previous)
            return "a glyph's contours end out of order";
        previous = last;
    }
    const size_t points = size_t(previous) + 1;
    at += size_t(contours) * 2;
    at += 2 + U16(g + at);
    if (at > size)
        return "a glyph's instructions run past its bytes";
    mFlags.resize(points);
    mX.resize(points);
    mY.resize(points);
    uint8_t flags = 0;
    uint32_t repeat = 0;
    for (size_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (at >= size)
                return "a glyph's flags run past its bytes";
            flags = g[at++];
            if ((flags & 8) != 0) {
                if (at >= size)
                    return "a glyph's flags run past its bytes";
                repeat = g[at++];
            }
        } else {
            --repeat;
        }
        mFlags[i] = flags;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const uint8_t shortBit = axis == 0 ? 2 : 4;
        const uint8_t sameBit = axis == 0 ? 16 : 32;
        std::vector<int16_t>& values = axis == 0 ? mX : mY;
        int32_t value = 0;
        for (size_t i = 0; i < points; ++i) {
            if ((mFlags[i] & shortBit) != 0) {
                if (at + 1 > size)
                    return "a glyph's coordinates run past its bytes";
                const int32_t delta = g[at++];
                value += (mFlags[i] & sameBit) != 0 ? delta : -delta;
            } else if ((mFlags[i] & sameBit) == 0) {
                if (at + 2 > size)
                    return "a glyph's coordinates run past its bytes";
                value += S16(g + at);
                at += 2;
            }
            values[i] = int16_t(value);
        }
    }
    size_t first = 0;
    for (int32_t k = 0; k < contours; ++k) {
        const size_t last = U16(g + 10 + 2 * size_t(k));
        if (last == first && (mFlags[first] & 1) == 0)
            return "a glyph has a contour of one point off the curve";
        first = last + 1;
    }
    summary.mVertices = points + 2 * size_t(contours);
    if (summary.mVertices > kPlatFontMaxGlyphVertices)
        return "a glyph has more outline points than the font code draws";
    summary.mValues.Add(0, 0);
    for (size_t i = 0; i < points; ++i) {
        summary.mPoints.Add(mX[i], mY[i]);
        summary.mValues.Add(mX[i], mY[i]);
    }
    return nullptr;
}

// A composite glyph: each component's fields must fit in its bytes, be placed by offsets (the
// reader cannot match points), and name a glyph whose outline, placed, stays inside the 16-bit
// coordinates; components nest at most kPlatFontMaxCompositeDepth deep and never refer back.
const char* Checker::WalkComposite(const uint8_t* g, const size_t size, const int depth,
                                   GlyphSummary& summary)
{
    size_t at = 10;
    for (bool more = true; more;) {
        if (at + 4 > size)
            return "a composite glyph's components run past its bytes";
        const uint32_t flags = U16(g + at);
        const uint32_t component = U16(g + at + 2);
        at += 4;
        if ((flags & 2) == 0)
            return "a composite glyph places a component by matching points";
        Placement place;
        const size_t offsets = (flags & 1) != 0 ? 4 : 2;
        const size_t scales = (flags & 8) != 0     ? 2
                              : (flags & 64) != 0  ? 4
                              : (flags & 128) != 0 ? 8
                                                   : 0;
        if (at + offsets + scales > size)
            return "a composite glyph's components run past its bytes";
        if (offsets == 4) {
            place.mE = S16(g + at);
            place.mF = S16(g + at + 2);
        } else {
            place.mE = int8_t(g[at]);
            place.mF = int8_t(g[at + 1]);
        }
        at += offsets;
        const auto scale = [&](size_t i) { return S16(g + at + 2 * i) / 16384.0; };
        if ((flags & 8) != 0) {
            place.mA = place.mD = scale(0);
        } else if ((flags & 64) != 0) {
            place.mA = scale(0);
            place.mD = scale(1);
        } else if ((flags & 128) != 0) {
            place.mA = scale(0);
            place.mB = scale(1);
            place.mC = scale(2);
            place.mD = scale(3);
        }
        at += scales;
        place.mM = std::sqrt(place.mA * place.mA + place.mB * place.mB);
        place.mN = std::sqrt(place.mC * place.mC + place.mD * place.mD);
        more = (flags & 32) != 0;
        // The reader draws a component beyond the glyph count as nothing.
        if (component >= mGlyphCount)
            continue;
        if (const char* const fault = Visit(component, depth + 1))
            return fault;
        const GlyphSummary& part = mGlyphs[component];
        if (depth + 1 + part.mHeight > kPlatFontMaxCompositeDepth)
            return "its composite glyphs nest too deep";
        summary.mHeight = std::max(summary.mHeight, part.mHeight + 1);
        summary.mVertices += part.mVertices;
        if (summary.mVertices > kPlatFontMaxGlyphVertices)
            return "a glyph has more outline points than the font code draws";
        place.AddTransformed(part.mPoints, summary.mPoints);
        place.AddTransformed(part.mValues, summary.mValues);
        if (!summary.mValues.mEmpty &&
            (summary.mValues.mMinX < -kCoordinateLimit ||
             summary.mValues.mMaxX > kCoordinateLimit ||
             summary.mValues.mMinY < -kCoordinateLimit || summary.mValues.mMaxY > kCoordinateLimit))
            return "a composite glyph places a component beyond the coordinate range";
    }
    return nullptr;
}

const char* Checker::Visit(const uint32_t glyph, const int depth)
{
    GlyphSummary& summary = mGlyphs[glyph];
    if (summary.mState == GlyphSummary::kDone)
        return nullptr;
    if (summary.mState == GlyphSummary::kOpen)
        return "its composite glyphs refer to each other";
    if (depth > kPlatFontMaxCompositeDepth)
        return "its composite glyphs nest too deep";
    summary.mState = GlyphSummary::kOpen;
    const uint8_t* const loca = mData + mLoca.mOffset;
    const size_t first =
        mLongOffsets ? U32(loca + 4 * size_t(glyph)) : U16(loca + 2 * size_t(glyph)) * 2;
    const size_t last =
        mLongOffsets ? U32(loca + 4 * size_t(glyph) + 4) : U16(loca + 2 * size_t(glyph) + 2) * 2;
    if (first > last || last > mGlyf.mLength)
        return "its loca table points outside the glyf table";
    const size_t size = last - first;
    const char* fault = nullptr;
    if (size > 0) {
        const uint8_t* const g = mData + mGlyf.mOffset + first;
        if (size < 10)
            return "a glyph is shorter than its header";
        const int32_t contours = S16(g);
        if (contours > 0)
            fault = WalkSimple(g, size, contours, mGlyphs[glyph]);
        else if (contours < 0)
            fault = WalkComposite(g, size, depth, mGlyphs[glyph]);
        // The glyph is drawn in the box of its header; an outline far outside it would be drawn
        // far larger than the box says.
        const Box& points = mGlyphs[glyph].mPoints;
        if (!fault && !points.mEmpty) {
            const double minX = S16(g + 2), minY = S16(g + 4), maxX = S16(g + 6), maxY = S16(g + 8);
            const double slack = std::max({maxX - minX, maxY - minY, 0.0}) + 2;
            if (points.mMinX < minX - slack || points.mMaxX > maxX + slack ||
                points.mMinY < minY - slack || points.mMaxY > maxY + slack)
                fault = "a glyph's outline lies far outside its box";
        }
    }
    mGlyphs[glyph].mState = GlyphSummary::kDone;
    return fault;
}

const char* Checker::Run()
{
    if (mLength < 12)
        return "it is shorter than a table directory";
    // The first font of a collection, as the reader finds it; its 32-bit fields are read as signed
    // values, so each must be below 2^31 (the offset, inside the file, always is).
    if (std::memcmp(mData, "ttcf", 4) == 0) {
        if (mLength < 16)
            return "its collection header is cut short";
        const uint32_t version = U32(mData + 4);
        if ((version != 0x00010000 && version != 0x00020000) || U32(mData + 8) == 0 ||
            U32(mData + 8) > 0x7FFFFFFF)
            return "its collection header is damaged";
        mStart = U32(mData + 12);
        if (mStart >= mLength)
            return "its collection header points outside the file";
    } else if (stbtt_GetFontOffsetForIndex(mData, 0) != 0) {
        return "it is not a TrueType font";
    }
    if (mStart > mLength - 12 || mLength - mStart - 12 < size_t(U16(mData + mStart + 4)) * 16)
        return "its table directory runs past the file";
    Table cmap;
    const char* fault = FindTable("glyf", 0, false, mGlyf);
    if (!fault && mGlyf.mOffset == 0)
        return "it has no TrueType outlines (glyf table)";
    // The tables the reader needs, each with the fixed fields it reads.
    const struct
    {
        const char* mTag;
        size_t mMinimum;
        Table* mTable;
    } needed[] = {{"head", 54, &mHead}, {"hhea", 36, &mHhea}, {"hmtx", 0, &mHmtx},
                  {"maxp", 6, &mMaxp},  {"loca", 0, &mLoca},  {"cmap", 4, &cmap}};
    for (const auto& table : needed) {
        if (!fault)
            fault = FindTable(table.mTag, table.mMinimum, true, *table.mTable);
    }
    // Tables the reader only finds: their offsets, read as signed values, must lie in the file.
    Table found;
    for (const char* const tag : {"kern", "GPOS"}) {
        if (!fault)
            fault = FindTable(tag, 0, false, found);
    }
    if (!fault)
        fault = CheckMetrics();
    if (!fault)
        fault = CheckLocations();
    if (!fault)
        fault = CheckCharacterMap(cmap);
    if (fault)
        return fault;
    mGlyphs.assign(mGlyphCount, GlyphSummary{});
    for (uint32_t glyph = 0; glyph < mGlyphCount; ++glyph) {
        if (const char* const found = Visit(glyph, 0))
            return found;
    }
    return nullptr;
}

} // namespace

const char* PlatFontCheck(const void* const data, const size_t length)
{
    if (!data)
        return "there is no data";
    Checker checker(static_cast<const uint8_t*>(data), length);
    return checker.Run();
}
