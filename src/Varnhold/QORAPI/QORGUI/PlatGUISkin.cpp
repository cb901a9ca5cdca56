/*
 * Keeps the game's textures in one map by name and, as a skin picture is decoded, returns a 32-bit
 * copy with parts of it replaced from them. A texture must be set before the pictures that need it
 * are decoded, since patching happens only then. PlatGUISkinPatch asks PlatGUISkinWants, converts
 * the picture and follows one of two tables: cell sheets have whole cells overwritten, frame
 * sheets have a border blended over them. Where a step does not apply it hands back the decoded
 * picture, so a picture that came in never turns into null.
 */
#include "PlatGUISkin.h"

#include <cstring>
#include <map>

namespace QORAPI {

// The digits are column, then row: "31" is column 3, row 1, whose texels start at (60, 20). CellOf
// steps three characters a code, so the blank that ends the first scroll bar string must stay
// where the two strings join. They hold 28 codes and 9 dashes, 37 in all.
const SkinCellSheet kSkinCells[5] = {
    {"radio.png", 8, "01 11 11 01 40 50 50 40"},
    {"checkbox.png", 8, "20 30 30 20 00 10 10 00"},
    {"closebutton.png", 4, "03 13 13 03"},
    {"combobutton.png", 4, "51 41 41 51"},
    {"scrollbar.png", 37,
     "32 22 22 32 02 12 12 02 21 31 31 21 51 41 41 51 42 42 42 42 42 42 42 42 42 42 42 42 "
     "-- -- -- -- -- -- -- -- --"},
};

// Each band is 7 pixels wide and starts at the given column or row: a right edge of 201 covers
// columns 201 to 207, the gold one's 203 covers 203 to 209, the last of 210.
const SkinFrameSheet kSkinFrames[3] = {
    {"silverdialog.png", "vhgenericback", 1, 201, 0, 202},
    {"dialog2.png", "vhgenericback", 1, 201, 0, 202},
    {"golddialog.png", "vhgenericback_gold", 0, 203, 0, 203},
};

namespace {

// Made on first use, so it is ready whenever the first texture comes. Map entries do not move, so
// a pointer from FindSkinTexture lasts until the textures are cleared, but setting the same name
// again changes the pixels behind it.
std::map<std::string, SkinTexture>& Textures()
{
    static std::map<std::string, SkinTexture> sSkinTextures;
    return sSkinTextures;
}

const SkinCellSheet* FindCells(const std::string& sheet)
{
    for (const SkinCellSheet& row : kSkinCells)
        if (sheet == row.mPicture)
            return &row;
    return nullptr;
}

const SkinFrameSheet* FindFrame(const std::string& sheet)
{
    for (const SkinFrameSheet& row : kSkinFrames)
        if (sheet == row.mPicture)
            return &row;
    return nullptr;
}

// The texture cell of code i of the row, false for "--" or a code out of range.
bool CellOf(const SkinCellSheet& row, const int i, int& column, int& line)
{
    const size_t at = static_cast<size_t>(i) * 3;
    // Both digits must lie inside the string: with 8 codes (23 characters) code 7 starts at 21 and
    // passes, code 8 starts at 24 and fails. A dash gives -3, which the range test below turns
    // down.
    if (at + 1 >= std::strlen(row.mCodes))
        return false;
    column = row.mCodes[at] - '0';
    line = row.mCodes[at + 1] - '0';
    return column >= 0 && column <= 5 && line >= 0 && line <= 3;
}

// Lays the texture over the copy by the texture's alpha, rounding to the nearest: 200 over 100 at
// alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
uint32_t Blend(const uint32_t texture, const uint32_t copy)
{
    const uint32_t a = texture >> 24;
    if (a == 0)
        return copy;
    // The copy keeps its own alpha, so a frame laid over a see-through pixel leaves it
    // see-through.
    uint32_t out = copy & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8)
        out |=
            ((((texture >> shift) & 0xFF) * a + ((copy >> shift) & 0xFF) * (255 - a) + 127) / 255)
            << shift;
    return out;
}

// The decoded picture as 32-bit words with alpha; null for a kind that does not convert.
SmartPtr<RawImage32> Convert(RawImage* const raw, bool& seeThrough)
{
    const int w = raw->GetWidth();
    const int h = raw->GetHeight();
    if (auto* const words = dynamic_cast<RawImage32*>(raw)) {
        SmartPtr<RawImage32> copy(new RawImage32(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t word = words->GetPixel(x, y);
                // Without transparency the top byte means nothing, so it is forced to opaque;
                // otherwise a zero there would make the pixel vanish in the copy.
                if (!words->HasTransparency()) {
                    word |= 0xFF000000;
                } else if ((word >> 24) == 0) {
                    word = 0;
                    seeThrough = true;
                } else if ((word >> 24) < 255) {
                    seeThrough = true;
                }
                copy->SetPixel(x, y, word);
            }
        return copy;
    }
    if (auto* const indexed = dynamic_cast<RawImage8*>(raw)) {
        SmartPtr<RawImage32> copy(new RawImage32(w, h));
        // No palette counts as zero colours, so the range test below catches every index before
        // the palette is read.
        const int count = indexed->GetPalette() != nullptr ? indexed->GetPalette()->GetCount() : 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t index = indexed->GetPixel(x, y);
                if (index >= count || index == indexed->GetTransparentIndex()) {
                    copy->SetPixel(x, y, 0);
                    seeThrough = true;
                } else {
                    copy->SetPixel(x, y, indexed->GetPalette()->GetColors()[index] | 0xFF000000);
                }
            }
        return copy;
    }
    return nullptr;
}

} // namespace

void PlatGUISetSkinTexture(const char* const name, const unsigned int* const pixels,
                           const int width, const int height)
{
    if (name == nullptr || pixels == nullptr || width <= 0 || height <= 0)
        return;
    // Multiplied in 64 bits, because 65536 x 65536 would wrap in 32; here it gives 4294967296 and
    // is refused.
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > UINT32_MAX)
        return;
    SkinTexture& texture = Textures()[name];
    texture.mPixels.assign(pixels, pixels + count);
    texture.mWidth = width;
    texture.mHeight = height;
}

void PlatGUIClearSkinTextures()
{
    Textures().clear();
}

// "Art\Skin\Radio.PNG" becomes "art/skin/radio.png" and yields "radio.png"; "skin/radio.png" works
// too, while a bare "radio.png" has no folder and yields an empty name.
std::string SkinSheetName(const char* const path)
{
    std::string text = path != nullptr ? path : "";
    for (char& c : text) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const size_t last = text.rfind('/');
    if (last == std::string::npos)
        return std::string();
    const std::string dir = text.substr(0, last);
    const size_t before = dir.rfind('/');
    const std::string folder = before == std::string::npos ? dir : dir.substr(before + 1);
    return folder == "skin" ? text.substr(last + 1) : std::string();
}

// The least size is what lets callers index the pixels without further checks, so it must cover
// the furthest texel they read.
const SkinTexture* FindSkinTexture(const char* const name, const int minWidth, const int minHeight)
{
    if (name == nullptr)
        return nullptr;
    const auto found = Textures().find(name);
    if (found == Textures().end() || found->second.mWidth < minWidth ||
        found->second.mHeight < minHeight)
        return nullptr;
    return &found->second;
}

bool PlatGUISkinWants(const char* const path)
{
    const std::string sheet = SkinSheetName(path);
    if (sheet.empty())
        return false;
    // 120 x 80 texels: the furthest cell a code can name, column 5 and row 3, ends at texel (119,
    // 79).
    if (FindCells(sheet) != nullptr)
        return FindSkinTexture("uicontrols", 6 * kSkinCellSize, 4 * kSkinCellSize) != nullptr;
    const SkinFrameSheet* const frame = FindFrame(sheet);
    return frame != nullptr && FindSkinTexture(frame->mTexture, 64, 64) != nullptr;
}

SmartPtr<RawImage> PlatGUISkinPatch(const char* const path, RawImage* const raw)
{
    if (raw == nullptr)
        return nullptr;
    // Once this passes, the texture look-ups below find their texture, as they ask for the same
    // names and sizes. Keep them in step, because the results are used without a null test.
    if (!PlatGUISkinWants(path))
        return SmartPtr<RawImage>(raw);
    const std::string sheet = SkinSheetName(path);
    bool seeThrough = false;
    const SmartPtr<RawImage32> copy = Convert(raw, seeThrough);
    if (!copy)
        return SmartPtr<RawImage>(raw);
    if (const SkinCellSheet* const cells = FindCells(sheet)) {
        const SkinTexture* const t =
            FindSkinTexture("uicontrols", 6 * kSkinCellSize, 4 * kSkinCellSize);
        // The height must match exactly, but a wider picture is accepted and keeps its pixels past
        // the last cell.
        if (raw->GetHeight() != kSkinCellSize ||
            raw->GetWidth() < cells->mCellCount * kSkinCellSize)
            return SmartPtr<RawImage>(raw);
        for (int i = 0; i < cells->mCellCount; ++i) {
            int column = 0;
            int line = 0;
            if (!CellOf(*cells, i, column, line))
                continue;
            for (int y = 0; y < kSkinCellSize; ++y)
                for (int x = 0; x < kSkinCellSize; ++x) {
                    // For code "31" and a texture 120 wide, the cell's first pixel is at (1 * 20 +
                    // 0) * 120 + 3 * 20 + 0 = 2460.
                    const uint32_t texel =
                        t->mPixels[static_cast<size_t>(line * kSkinCellSize + y) * t->mWidth +
                                   column * kSkinCellSize + x];
                    const uint32_t a = texel >> 24;
                    // Overwrites instead of blending, so nothing of the old control shows through
                    // the cell.
                    copy->SetPixel(i * kSkinCellSize + x, y, a == 0 ? 0 : texel);
                    if (a < 255)
                        seeThrough = true;
                }
        }
    } else if (const SkinFrameSheet* const frame = FindFrame(sheet)) {
        const SkinTexture* const t = FindSkinTexture(frame->mTexture, 64, 64);
        if (raw->GetWidth() != kSkinDialogSize || raw->GetHeight() != kSkinDialogSize)
            return SmartPtr<RawImage>(raw);
        const auto texel = [t](const int x, const int y) {
            return t->mPixels[static_cast<size_t>(y) * t->mWidth + x];
        };
        const auto blend = [&copy](const int x, const int y, const uint32_t word) {
            copy->SetPixel(x, y, Blend(word, copy->GetPixel(x, y)));
        };
        const int last = kSkinDialogSize - 1;
        // The side bands take texture columns 57 to 63 and repeat every 64 rows: row 130 of the
        // dialog takes texture row 2.
        for (int r = 0; r < kSkinDialogSize; ++r)
            for (int k = 0; k < 7; ++k) {
                blend(frame->mLeft + k, r, texel(57 + k, r % 64));
                blend(frame->mRight + k, r, texel(57 + k, r % 64));
            }
        // The same strip turned on its side: the offset across the band picks the texture column,
        // the position along it the row.
        for (int c = 0; c < kSkinDialogSize; ++c)
            for (int k = 0; k < 7; ++k) {
                blend(c, frame->mTop + k, texel(57 + k, c % 64));
                blend(c, frame->mBottom + k, texel(57 + k, c % 64));
            }
        // Corners come after the bands so that they cover the band ends. The texture's top left 29
        // x 40 texels are mirrored into each corner: l = 0 falls on column 0 and on column 209.
        for (int k = 0; k < 40; ++k)
            for (int l = 0; l < 29; ++l) {
                blend(l, k, texel(l, k));
                blend(last - l, k, texel(l, k));
                blend(l, last - k, texel(l, k));
                blend(last - l, last - k, texel(l, k));
            }
    }
    copy->SetTransparency(seeThrough);
    return SmartPtr<RawImage>(copy.get());
}

} // namespace QORAPI
