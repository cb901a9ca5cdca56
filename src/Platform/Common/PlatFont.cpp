// Font registry, font creation with Windows-style metrics, glyph making with stb_truetype, and text
// measuring and drawing into 32-bit pixel buffers.
#include "PlatFont.h"

#include "PlatCodePage.h"
#include "PlatFontCheck.h"
#include "PlatFontEmbedded.h"
#include "PlatText.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Holds a registered face. Fonts keep a plain pointer to it, so a Face must stay at one address
// and outlive them; the registry therefore stores each through a unique_ptr, and growing its
// vectors does not move it.
struct Face
{
    std::string mName;
    bool mBold = false;
    bool mItalic = false;
    // Borrowed, not copied: this and mInfo both point into the caller's font data.
    const uint8_t* mData = nullptr;
    size_t mLength = 0;
    stbtt_fontinfo mInfo{};
    // Never below 1 in a registered face, because ReadFace refuses 0; the scale divisions rely on
    // that.
    int32_t mUnitsPerEm = 0;
};

struct Alias
{
    std::string mFrom;
    std::string mTo;
};

// The lock guards the three lists. Order matters in all of them: ChooseFace gives ties to the
// earlier face, aliases are applied in sequence, and MakeGlyph prefers earlier fallbacks of equal
// weight.
struct Registry
{
    std::mutex mLock; // sFaceLock
    std::vector<std::unique_ptr<Face>> mFaces;
    std::vector<std::unique_ptr<Face>> mFallbacks;
    std::vector<Alias> mAliases;
};

Registry& TheRegistry()
{
    // Built on the first call, and the language makes that initialisation safe between threads.
    static Registry sRegistry;
    return sRegistry;
}

// A rendered glyph. mLeft and mTop are offsets from the pen position on the baseline, with
// negative mTop above it. An empty mBitmap means nothing is drawn, yet mAdvance still moves the
// pen, as for a space.
struct Glyph
{
    int32_t mAdvance = 0;
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mEmboldened = false;
    std::vector<uint8_t> mBitmap;
};

constexpr auto ReadU16 = PlatFontU16;
constexpr auto ReadS16 = PlatFontS16;
constexpr auto ReadU32 = PlatFontU32;

// A table of the face by its tag; null when absent or shorter than `minimum` bytes.
const uint8_t* FindTable(const Face& face, const char* tag, size_t minimum)
{
    // Uses mInfo.fontstart, so that field must be set before the first call. The font header takes
    // 12 bytes, with the table count at byte 4; records of 16 bytes follow, holding the tag at 0,
    // the offset at 8 and the length at 12.
    const size_t start = size_t(face.mInfo.fontstart);
    if (start + 12 > face.mLength)
        return nullptr;
    const uint8_t* const data = face.mData;
    const uint32_t count = ReadU16(data + start + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = start + 12 + size_t(i) * 16;
        if (record + 16 > face.mLength)
            return nullptr;
        if (std::memcmp(data + record, tag, 4) != 0)
            continue;
        const size_t offset = ReadU32(data + record + 8);
        const size_t length = ReadU32(data + record + 12);
        // The length is compared with what remains after the offset rather than added to it, so a
        // huge offset and length cannot wrap round and pass.
        if (offset > face.mLength || length > face.mLength - offset || length < minimum)
            return nullptr;
        return data + offset;
    }
    return nullptr;
}

// Folds A to Z and nothing else, independent of locale; other bytes must match exactly. Equal
// sizes are settled first, so one index serves both strings.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Reads the face; refuses data that stb_truetype cannot read, or that it would read beyond (the
// reader trusts every offset of the file, and fonts come from outside the program).
std::unique_ptr<Face> ReadFace(const char* name, bool bold, bool italic, const void* data,
                               size_t length)
{
    // PlatFontCheck returns null for data it accepts. It runs before stb_truetype sees a single
    // byte.
    if (!data || length < 12 || PlatFontCheck(data, length) != nullptr)
        return nullptr;
    auto face = std::make_unique<Face>();
    face->mName = name ? name : "";
    face->mBold = bold;
    face->mItalic = italic;
    face->mData = static_cast<const uint8_t*>(data);
    face->mLength = length;
    // Index 0 takes the first font when the data is a collection; a negative offset means no font
    // was recognised.
    const int offset = stbtt_GetFontOffsetForIndex(face->mData, 0);
    if (offset < 0 || size_t(offset) + 12 > length)
        return nullptr;
    // FindTable needs the start offset before stbtt_InitFont has run, so it is filled in by hand
    // here and the whole record is reset afterwards.
    face->mInfo.fontstart = offset;
    face->mInfo.data = const_cast<uint8_t*>(face->mData);
    // PlatFontCreate reads "head" and "hhea" without testing for null, which is sound because a
    // face lacking either, or with a shorter one, is refused here.
    const uint8_t* const head = FindTable(*face, "head", 54);
    if (!head || !FindTable(*face, "hhea", 36) || !FindTable(*face, "hmtx", 0) ||
        !FindTable(*face, "cmap", 4) || !FindTable(*face, "maxp", 6))
        return nullptr;
    face->mInfo = stbtt_fontinfo{};
    if (!stbtt_InitFont(&face->mInfo, face->mData, offset))
        return nullptr;
    face->mUnitsPerEm = int32_t(ReadU16(head + 18));
    if (face->mUnitsPerEm < 1)
        return nullptr;
    return face;
}

// Rounds halves upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

// A face whose metrics make the em larger than this (a damaged ascent, descent or unitsPerEm)
// is refused: its glyphs would take more memory than there is.
constexpr float kMaxEmPixels = 2.0f * float(kPlatFontMaxHeight);

// A glyph box with a side beyond this has damaged outline bounds: it is drawn as nothing.
int32_t MaxGlyphSide(float emPixels)
{
    // An em of 16 pixels allows a side of 4 * 16 + 64 = 128 pixels; the constant leaves room for
    // small sizes.
    return int32_t(4.0f * emPixels) + 64;
}

} // namespace

// After PlatFontCreate returns, mDoubleByte is the one member that still changes, and mLock guards
// it. The rest, including mGlyphs, is read without a lock. Entries 0 to 31 of mGlyphs are never
// made, so those bytes have no width and draw nothing.
struct PlatFont
{
    PlatFontMetrics mMetrics{};
    bool mAntialiased = false;
    bool mUnderline = false;
    bool mBold = false;
    int32_t mUnderlineOffset = 0;
    int32_t mUnderlineThickness = 0;
    const Face* mFace = nullptr;
    float mScale = 0;
    float mEmPixels = 0;
    Glyph mGlyphs[256];
    std::mutex mLock;
    std::unordered_map<uint16_t, Glyph> mDoubleByte;
};

int PlatFontRegister(const char* family, int bold, int italic, const void* data, size_t length)
{
    if (!family)
        return 0;
    // The face is read before the registry lock is taken, so other threads do not wait for the
    // parsing.
    std::unique_ptr<Face> face = ReadFace(family, bold != 0, italic != 0, data, length);
    if (!face)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    registry.mFaces.push_back(std::move(face));
    return 1;
}

int PlatFontRegisterFallback(int bold, const void* data, size_t length)
{
    // Fallbacks have no family name and live in their own list, so ChooseFace never picks one as a
    // font's main face.
    std::unique_ptr<Face> face = ReadFace("", bold != 0, false, data, length);
    if (!face)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    registry.mFallbacks.push_back(std::move(face));
    return 1;
}

int PlatFontAlias(const char* from, const char* to)
{
    if (!from || !to)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    registry.mAliases.push_back(Alias{from, to});
    return 1;
}

int PlatFontRegisterBuiltIn()
{
    static const char* const kFamilies[3] = {"Arial", "Times New Roman", "Courier New"};
    int accepted = 0;
    for (int i = 0; i < kPlatFontEmbeddedCount; ++i) {
        size_t size = 0;
        const unsigned char* const data = PlatFontEmbeddedData(i, &size);
        // Faces come in groups of four per family: regular, bold, italic, bold italic. Index 6 is
        // family 6 / 4 = 1, "Times New Roman", with style 2, italic but not bold. This order must
        // match the embedded data.
        const int style = i % 4;
        accepted +=
            PlatFontRegister(kFamilies[i / 4], style == 1 || style == 3, style >= 2, data, size);
    }
    PlatFontAlias("Tahoma", "Arial");
    PlatFontAlias("MS Sans Serif", "Arial");
    return accepted == kPlatFontEmbeddedCount ? 1 : 0;
}

namespace {

const Face* ChooseFace(const char* family, bool bold, bool italic)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mLock);
    std::string name = family ? family : "";
    // One pass in registration order, so it always ends. With A to B registered before B to C, a
    // request for A becomes C; registered the other way round, it stops at B.
    for (const Alias& alias : registry.mAliases) {
        if (SameName(alias.mFrom, name))
            name = alias.mTo;
    }
    const Face* best = nullptr;
    int bestScore = -1;
    for (const auto& face : registry.mFaces) {
        // The weights 4, 2 and 1 rank family over bold and bold over italic: the right family in
        // the wrong style scores 4 and beats another family in the right style, at 3. Scores start
        // at 0, so the result is null just when no face is registered.
        const int score = (SameName(face->mName, name) ? 4 : 0) + (face->mBold == bold ? 2 : 0) +
                          (face->mItalic == italic ? 1 : 0);
        if (score > bestScore) {
            best = face.get();
            bestScore = score;
        }
    }
    return best;
}

// The face's glyph index of a code point; 0 (no glyph) when its character map names a glyph the
// face does not have, whose metrics the reader would look for beyond its tables.
int GlyphIndex(const Face& face, uint32_t codePoint)
{
    const int index = stbtt_FindGlyphIndex(&face.mInfo, int(codePoint));
    return index > 0 && index < face.mInfo.numGlyphs ? index : 0;
}

// Renders one code point into an empty glyph, from the font's own face or else from a fallback.
// The font's face, scale, em size and bold flag must be set first. It takes the registry lock, so
// no caller may already hold it; NextGlyph calls it holding the font's lock, which fixes the order
// as font, then registry.
void MakeGlyph(const PlatFont& font, uint32_t codePoint, Glyph& glyph)
{
    const Face* face = font.mFace;
    float scale = font.mScale;
    bool emboldened = font.mBold && !face->mBold;
    int index = GlyphIndex(*face, codePoint);
    // Space and control codes never search the fallbacks. For others without a fallback glyph,
    // index stays 0 and the face's own missing-character glyph is used.
    if (codePoint > 32 && index == 0) {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mLock);
        const Face* taken = nullptr;
        int takenIndex = 0;
        for (const auto& fallback : registry.mFallbacks) {
            const int found = GlyphIndex(*fallback, codePoint);
            if (found == 0)
                continue;
            // The first fallback with the glyph is taken, then replaced once if a later one
            // matches the wanted weight. For a bold font, a regular fallback gives way to a bold
            // one that follows it.
            if (!taken || (fallback->mBold == font.mBold && taken->mBold != font.mBold)) {
                taken = fallback.get();
                takenIndex = found;
            }
        }
        if (taken) {
            face = taken;
            index = takenIndex;
            // Matches the em in pixels, not the scale, since faces divide the em differently: at
            // 16 pixels, a fallback of 1000 units gets 0.016.
            scale = font.mEmPixels / float(taken->mUnitsPerEm);
            emboldened = font.mBold && !taken->mBold;
        }
    }
    int advanceWidth = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face->mInfo, index, &advanceWidth, &leftBearing);
    // Synthetic bold is drawn twice, one pixel apart, so the advance grows by one to keep the next
    // character clear.
    glyph.mAdvance = int32_t(Round(scale * float(advanceWidth))) + (emboldened ? 1 : 0);
    glyph.mEmboldened = emboldened;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->mInfo, index, scale, scale, &x0, &y0, &x1, &y1);
    // The advance is already stored, so a glyph with no outline, or one refused below, still takes
    // its space.
    if (x1 <= x0 || y1 <= y0)
        return;
    // The sides are computed in 64 bits because damaged bounds could overflow a 32-bit
    // subtraction.
    const int64_t maxSide = MaxGlyphSide(font.mEmPixels);
    if (int64_t(x1) - x0 > maxSide || int64_t(y1) - y0 > maxSide)
        return;
    glyph.mLeft = x0;
    glyph.mTop = y0;
    glyph.mWidth = x1 - x0;
    glyph.mHeight = y1 - y0;
    glyph.mBitmap.assign(size_t(glyph.mWidth) * size_t(glyph.mHeight), 0);
    // Rows are packed with a stride equal to the width; Blend steps through the bitmap on that
    // basis.
    stbtt_MakeGlyphBitmap(&face->mInfo, glyph.mBitmap.data(), glyph.mWidth, glyph.mHeight,
                          glyph.mWidth, scale, scale, index);
}

// The code point of one or two bytes of game text: one wide unit, else '?'; C1 controls and the
// replacement character also become '?'.
uint32_t CodePointOf(const char* bytes, int32_t count)
{
    wchar_t wide[2] = {0, 0};
    const int32_t units = PlatTextToWide(bytes, count, wide, 2);
    if (units != 1)
        return '?';
    const uint32_t unit = uint32_t(wide[0]);
    if ((unit >= 0x80 && unit <= 0x9F) || unit == 0xFFFD)
        return '?';
    return unit;
}

// Returns the glyph at text[0] and sets consumed to 1 or 2 bytes. A lead byte at the very end of
// the text has no partner and is looked up as a single byte, so nothing past the length is read.
const Glyph& NextGlyph(PlatFont& font, const char* text, int remaining, int& consumed)
{
    const uint8_t first = uint8_t(text[0]);
    if (remaining >= 2 && PlatIsMbbLead(first)) {
        consumed = 2;
        // The two bytes form the map key, first byte high: 0x82 then 0xA0 gives 0x82A0.
        const uint16_t code = uint16_t(first * 256 + uint8_t(text[1]));
        const std::lock_guard<std::mutex> lock(font.mLock);
        auto found = font.mDoubleByte.find(code);
        if (found != font.mDoubleByte.end())
            return found->second;
        // The entry is inserted empty and filled under the same lock, so no other thread sees it
        // half made. The returned reference stays valid after the lock is released: an
        // unordered_map does not move its elements when it grows, and entries are not removed
        // while the font lives.
        Glyph& glyph = font.mDoubleByte[code];
        MakeGlyph(font, CodePointOf(text, 2), glyph);
        return glyph;
    }
    consumed = 1;
    return font.mGlyphs[first];
}

// 64-bit edges, so adding a text width to a position near the int limits cannot overflow. Right
// and bottom are exclusive.
struct Rect
{
    int64_t mLeft, mTop, mRight, mBottom;
};

// Does no clipping of its own: the area must already lie inside the target. An empty or inverted
// area paints nothing, which PlatFontDraw relies on when the text lies wholly outside the clip.
void Fill(const PlatFontTarget& target, const Rect& area, uint32_t color)
{
    for (int64_t row = area.mTop; row < area.mBottom; ++row) {
        uint8_t* pixel = target.pixels + row * target.pitch + area.mLeft * 4;
        for (int64_t column = area.mLeft; column < area.mRight; ++column, pixel += 4) {
            pixel[0] = uint8_t(color);
            pixel[1] = uint8_t(color >> 8);
            pixel[2] = uint8_t(color >> 16);
            pixel[3] = 255;
        }
    }
}

void Blend(const PlatFont& font, const Glyph& glyph, int64_t penX, int64_t baseline, uint32_t color,
           const Rect& clip, const PlatFontTarget& target)
{
    const bool blendAlpha = (target.flags & kPlatFontTargetBlendAlpha) != 0;
    const uint32_t text[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    for (int32_t j = 0; j < glyph.mHeight; ++j) {
        const int64_t y = baseline + glyph.mTop + j;
        if (y < clip.mTop || y >= clip.mBottom)
            continue;
        const uint8_t* coverage = glyph.mBitmap.data() + size_t(j) * size_t(glyph.mWidth);
        for (int32_t i = 0; i < glyph.mWidth; ++i) {
            const int64_t x = penX + glyph.mLeft + i;
            if (x < clip.mLeft || x >= clip.mRight)
                continue;
            uint32_t a = coverage[i];
            // Glyphs are stored with grey coverage in both modes; without antialiasing it becomes
            // all or nothing here, 127 giving 0 and 128 giving 255.
            if (!font.mAntialiased)
                a = a >= 128 ? 255 : 0;
            if (a == 0)
                continue;
            uint8_t* const pixel = target.pixels + y * target.pitch + x * 4;
            if (a == 255) {
                pixel[0] = uint8_t(text[0]);
                pixel[1] = uint8_t(text[1]);
                pixel[2] = uint8_t(text[2]);
                pixel[3] = 255;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                pixel[k] = uint8_t((a * text[k] + (255 - a) * pixel[k] + 127) / 255);
            // When alpha accumulates, coverage 128 over alpha 128 gives 128 + (127 * 128 + 127) /
            // 255 = 192; the sum cannot pass 255.
            pixel[3] = blendAlpha ? uint8_t(a + ((255 - a) * pixel[3] + 127) / 255) : 255;
        }
    }
}

} // namespace

PlatFont* PlatFontCreate(const char* family, int height, int bold, int italic, int underline,
                         int antialiased)
{
    // Every glyph is rendered at creation: a wild height (from a damaged table) would ask for more
    // memory than there is.
    if (height > kPlatFontMaxHeight || height < -kPlatFontMaxHeight)
        return nullptr;
    const Face* const face = ChooseFace(family, bold != 0, italic != 0);
    if (!face)
        return nullptr;
    // The unique_ptr frees the font on the early return below; ownership passes to the caller at
    // the end, to be ended with PlatFontDestroy.
    auto font = std::make_unique<PlatFont>();
    font->mFace = face;
    font->mBold = bold != 0;
    font->mUnderline = underline != 0;
    font->mAntialiased = antialiased != 0;

    const uint8_t* const head = FindTable(*face, "head", 54);
    const uint8_t* const hhea = FindTable(*face, "hhea", 36);
    const uint8_t* const os2 = FindTable(*face, "OS/2", 78);
    const int32_t unitsPerEm = int32_t(ReadU16(head + 18));
    const int32_t hheaAscender = ReadS16(hhea + 4);
    const int32_t hheaDescender = ReadS16(hhea + 6);
    const int32_t hheaLineGap = ReadS16(hhea + 8);
    // "hhea" gives the descender as a negative number below the baseline, hence the sign change.
    // The "OS/2" values, preferred when that table is present, count downwards as positive
    // already.
    int32_t ascent = hheaAscender;
    int32_t descent = -hheaDescender;
    int32_t averageSource = 0;
    if (os2) {
        ascent = int32_t(ReadU16(os2 + 74));
        descent = int32_t(ReadU16(os2 + 76));
        averageSource = ReadS16(os2 + 2);
    }

    float scale = 0;
    // For an em of 2048 units with ascent 1854 and descent 434, height -16 gives scale 16 / 2048
    // and an em of 16 pixels, while height 16 gives 16 / 2288 and an em of about 14.3.
    if (height < 1) {
        const float em = height == 0 ? 12.0f : -float(height);
        scale = em / float(unitsPerEm);
    } else {
        scale = ascent + descent > 0 ? float(height) / float(ascent + descent) : 0;
    }
    font->mScale = scale;
    font->mEmPixels = float(unitsPerEm) * scale;
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(font->mEmPixels <= kMaxEmPixels))
        return nullptr;

    PlatFontMetrics& metrics = font->mMetrics;
    // Height is the sum of the two rounded parts, so they always add up to it. At scale 16 / 2048,
    // 1854 and 434 units become 14 and 3, height 17, and internal leading 17 - 16 = 1.
    metrics.ascent = int32_t(Round(float(ascent) * scale));
    metrics.descent = int32_t(Round(float(descent) * scale));
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - int32_t(Round(font->mEmPixels)));
    metrics.externalLeading =
        std::max(0, int32_t(Round(float(hheaAscender - hheaDescender + hheaLineGap) * scale)) -
                        metrics.height);
    metrics.firstChar = 32;
    metrics.lastChar = 255;
    font->mUnderlineOffset = (metrics.descent + 1) / 2;
    font->mUnderlineThickness = std::max(1, int32_t(Round(font->mEmPixels / 14.0f)));

    // Comes after the face, scale and em size are stored, since MakeGlyph reads them. Fallbacks
    // registered later therefore do not affect these single-byte glyphs. The maximum width covers
    // this range and not double-byte glyphs.
    for (int code = 32; code < 256; ++code) {
        const char byte = char(code);
        MakeGlyph(*font, CodePointOf(&byte, 1), font->mGlyphs[code]);
        metrics.maxCharWidth = std::max(metrics.maxCharWidth, font->mGlyphs[code].mAdvance);
    }
    // Without a usable average from "OS/2", the width of 'x' (code 120) stands in, so the glyphs
    // must be made first.
    metrics.averageCharWidth = averageSource > 0 ? int32_t(Round(float(averageSource) * scale))
                                                 : font->mGlyphs[120].mAdvance;
    return font.release();
}

void PlatFontDestroy(PlatFont* font)
{
    delete font;
}

void PlatFontGetMetrics(const PlatFont* font, PlatFontMetrics* metrics)
{
    if (font && metrics)
        *metrics = font->mMetrics;
}

int PlatFontMeasure(const PlatFont* font, const char* text, int length)
{
    if (!font || !text)
        return 0;
    // Double-byte glyphs are made on first use; that changes only the font's glyph map.
    PlatFont& mutableFont = *const_cast<PlatFont*>(font);
    int64_t total = 0;
    for (int at = 0; at < length;) {
        int consumed = 1;
        total += NextGlyph(mutableFont, text + at, length - at, consumed).mAdvance;
        at += consumed;
    }
    // Summed in 64 bits and clamped, so a very long text yields the int limit instead of wrapping.
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void PlatFontDraw(const PlatFont* font, const char* text, int length, int x, int y, uint32_t color,
                  int opaque, uint32_t background, const PlatFontClip* clip,
                  const PlatFontTarget* target)
{
    if (!font || !text || !target || !target->pixels || target->width < 1 || target->height < 1)
        return;
    // The clip can shrink this area but never extend it past the target, so Fill and Blend may
    // write inside it without checking the buffer bounds again.
    Rect area{0, 0, target->width, target->height};
    if (clip) {
        if (clip->left > 0)
            area.mLeft = clip->left;
        if (clip->top > 0)
            area.mTop = clip->top;
        if (clip->right < area.mRight)
            area.mRight = clip->right;
        if (clip->bottom < area.mBottom)
            area.mBottom = clip->bottom;
    }
    if (area.mLeft >= area.mRight || area.mTop >= area.mBottom)
        return;

    PlatFont& mutableFont = *const_cast<PlatFont*>(font);
    // Measuring first also makes the double-byte glyphs, which the drawing loop below then finds
    // in the map.
    const int64_t total = PlatFontMeasure(font, text, length);
    const int64_t spanLeft = std::max<int64_t>(area.mLeft, x);
    const int64_t spanRight = std::min<int64_t>(int64_t(x) + total, area.mRight);

    // Background, glyphs, underline: this order matters, as each step paints over the one before.
    if (opaque) {
        const Rect cell{spanLeft, std::max<int64_t>(area.mTop, y), spanRight,
                        std::min<int64_t>(int64_t(y) + font->mMetrics.height, area.mBottom)};
        Fill(*target, cell, background);
    }

    const int64_t baseline = int64_t(y) + font->mMetrics.ascent;
    int64_t pen = x;
    for (int at = 0; at < length;) {
        int consumed = 1;
        const Glyph& glyph = NextGlyph(mutableFont, text + at, length - at, consumed);
        at += consumed;
        if (!glyph.mBitmap.empty()) {
            Blend(*font, glyph, pen, baseline, color, area, *target);
            if (glyph.mEmboldened)
                Blend(*font, glyph, pen + 1, baseline, color, area, *target);
        }
        pen += glyph.mAdvance;
    }

    if (font->mUnderline) {
        // The line covers the whole measured width, spaces included, and starts about halfway into
        // the descent: a descent of 3 puts it (3 + 1) / 2 = 2 pixels below the baseline.
        const int64_t top = baseline + font->mUnderlineOffset;
        const Rect line{spanLeft, std::max<int64_t>(area.mTop, top), spanRight,
                        std::min<int64_t>(top + font->mUnderlineThickness, area.mBottom)};
        Fill(*target, line, color);
    }
}
