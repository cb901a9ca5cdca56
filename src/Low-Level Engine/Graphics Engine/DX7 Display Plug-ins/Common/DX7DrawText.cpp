// Texts drawn by the platform's font renderer into the target surface through the GX layer's
// surface text, which keeps the image of a text drawn on a GPU-resident surface under a key of
// everything that shapes it, so an unchanged text is drawn again by one blit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "DX7Rasterizer.h"
#include "DX7Surface.h"
#include "GEFont.h"
#include "GEFontBitmap.h"
#include "GESurface.h"
#include "GEText.h"
#include "GXSurface.h"
#include "PlatFont.h"

namespace {

constexpr unsigned long kShadowColourDark = 0x000000;
constexpr unsigned long kShadowColourLight = 0xFFFFFF;

// Carries the request through the untyped pointer of the surface text to DrawTextPlat and the
// outcome back. It lives on the stack of DX7DrawText and borrows both pointers, so it is valid
// only during that call.
struct TextContext
{
    GEText* mText;
    const tagRECT* mClip;
    ESResult mResult;
};

// Packs red, green and blue from the top byte down, cutting fractions off: red 1, green 0.5, blue
// 0 give 0xFF7F00. Channels must lie between 0 and 1, or they spill into their neighbours.
uint32_t RGBWord(const GEColor& colour)
{
    return static_cast<uint32_t>(colour.red * 255.0f) << 16 |
           static_cast<uint32_t>(colour.green * 255.0f) << 8 |
           static_cast<uint32_t>(colour.blue * 255.0f);
}

// Tells colours that get a dark shadow from those so near black that only a light one would show.
bool IsBright(const GEColor& colour)
{
    return colour.red + colour.green + colour.blue > 0.1f;
}

const char* TextOf(const GEText& text)
{
    return text.mText.GetText() != nullptr ? text.mText.GetText() : "";
}

// Where the text starts and how wide and high it is.
void TextPlacement(const GEText& text, long& x, long& y, long& width, long& height)
{
    width = 0;
    height = 0;
    const GEFont* const font = text.mFont;
    if (font != nullptr && font->mPlatformFont != nullptr) {
        PlatFontMetrics metrics{};
        PlatFontGetMetrics(font->mPlatformFont, &metrics);
        height = metrics.height;
        const char* const characters = TextOf(text);
        width = PlatFontMeasure(font->mPlatformFont, characters,
                                static_cast<int>(std::strlen(characters)));
    }
    // The width has to be measured first, because right-aligned and centred texts start to the
    // left of their location. Without a font the size is zero and the location is still returned.
    x = DX7TextStart(static_cast<long>(text.mLocation.x), text.mAlignment, width);
    y = static_cast<long>(text.mLocation.y);
}

// Positions are in surface coordinates, while the target's own origin lies at ox, oy, so both are
// subtracted throughout. The return value is true even without a font; that failure travels in the
// context.
bool DrawTextPlat(const PlatFontTarget& target, const long ox, const long oy, void* const user)
{
    TextContext& context = *static_cast<TextContext*>(user);
    GEText& text = *context.mText;
    GEFont* const font = text.mFont;
    if (font == nullptr || font->mPlatformFont == nullptr) {
        context.mResult = keseFailed;
        return true;
    }
    font->Reference();
    // Without a clip the whole target may be drawn on. Otherwise the edges move with the origin: a
    // left edge of 100 on a target starting at 90 becomes 10.
    PlatFontClip clip{0, 0, target.width, target.height};
    if (context.mClip != nullptr)
        clip = PlatFontClip{static_cast<int32_t>(context.mClip->left - ox),
                            static_cast<int32_t>(context.mClip->top - oy),
                            static_cast<int32_t>(context.mClip->right - ox),
                            static_cast<int32_t>(context.mClip->bottom - oy)};
    long x = 0, y = 0, width = 0, height = 0;
    TextPlacement(text, x, y, width, height);
    const uint32_t colour = RGBWord(text.mColor);
    const uint32_t background = RGBWord(text.mBackgroundColor);
    const int opaque = text.mTransparentBackground != 0 ? 0 : 1;
    const char* const characters = TextOf(text);
    const int length = static_cast<int>(std::strlen(characters));
    // Drawn before the text and one pixel to the right and below, so the characters end up on top
    // of their shadow.
    if ((font->mStyle & kGEFontDropShadow) != 0)
        PlatFontDraw(font->mPlatformFont, characters, length, static_cast<int>(x - ox + 1),
                     static_cast<int>(y - oy + 1),
                     IsBright(text.mColor) ? kShadowColourDark : kShadowColourLight, opaque,
                     background, &clip, &target);
    PlatFontDraw(font->mPlatformFont, characters, length, static_cast<int>(x - ox),
                 static_cast<int>(y - oy), colour, opaque, background, &clip, &target);
    font->Dereference();
    return true;
}

} // namespace

// For x 100 and width 31, right alignment starts at 69 and centring at 85, as the half width is
// cut to 15.
long DX7TextStart(const long x, const unsigned long alignment, const long width)
{
    if (alignment == kGETextRight)
        return x - width;
    if (alignment == kGETextCentred)
        return x - width / 2;
    return x;
}

tagRECT DX7TextBox(const long x, const long y, const long width, const long height,
                   const tagRECT* const clip)
{
    // Leaves room for glyphs that reach beyond the measured width and for the shadow. Height 16
    // gives 10 pixels on either side, 2 above and 3 below. A clip that lies apart from the text
    // leaves a box with its edges crossed.
    const long margin = height / 2 + 2;
    tagRECT box{static_cast<int32_t>(x - margin), static_cast<int32_t>(y - 2),
                static_cast<int32_t>(x + width + margin), static_cast<int32_t>(y + height + 3)};
    if (clip != nullptr) {
        box.left = std::max(box.left, clip->left);
        box.top = std::max(box.top, clip->top);
        box.right = std::min(box.right, clip->right);
        box.bottom = std::min(box.bottom, clip->bottom);
    }
    return box;
}

ESResult DX7Rasterizer::Draw(GEText* const text, GESurface* const target)
{
    return DX7DrawText(text, nullptr, target);
}

ESResult DX7Rasterizer::Draw(GEText* const text, const GERectangle& clip, GESurface* const target)
{
    // A font with a glyph cache draws its characters as textured quads on screen 0.
    if (text != nullptr && text->mFont != nullptr && text->mFont->mFontBitmap != nullptr)
        return static_cast<GEFontBitmap*>(text->mFont->mFontBitmap)->Draw(text, clip, this, 0);
    // Rounds down even below zero, so -0.5 becomes -1 where a plain cast would give 0.
    const tagRECT edges{static_cast<int32_t>(std::floor(clip.left)),
                        static_cast<int32_t>(std::floor(clip.top)),
                        static_cast<int32_t>(std::floor(clip.right)),
                        static_cast<int32_t>(std::floor(clip.bottom))};
    return DX7DrawText(text, &edges, target);
}

ESResult DX7Rasterizer::DX7DrawText(GEText* const text, const tagRECT* const clip,
                                    GESurface* const target)
{
    if (text == nullptr || target == nullptr)
        return keseFailed;
    long x = 0, y = 0, width = 0, height = 0;
    TextPlacement(*text, x, y, width, height);
    const tagRECT box = DX7TextBox(x, y, width, height, clip);
    GXSurface* const surface = static_cast<DX7Surface*>(target)->GetGXSurface();
    const GEFont* const font = text->mFont;
    std::string key;
    // For other surfaces, or without a font, the key stays empty and is passed as null.
    if (surface->IsGPUResident() && font != nullptr && font->mPlatformFont != nullptr) {
        char head[256];
        // The position goes in relative to the box, so a text that merely moves keeps its key. The
        // brightness needs its own entry: channels of 0.033 and 0.0335 both pack to 8, yet their
        // sums fall on different sides of 0.1 and give different shadows.
        std::snprintf(head, sizeof head, "%p %lx %lx %lx %d %lx %ld %ld|",
                      static_cast<const void*>(font->mPlatformFont),
                      static_cast<unsigned long>(RGBWord(text->mColor)),
                      static_cast<unsigned long>(RGBWord(text->mBackgroundColor)),
                      IsBright(text->mColor) ? 1ul : 0ul, text->mTransparentBackground != 0 ? 0 : 1,
                      font->mStyle, x - box.left, y - box.top);
        key = head;
        if (clip != nullptr) {
            char edges[128];
            std::snprintf(
                edges, sizeof edges, "%ld %ld %ld %ld|", static_cast<long>(clip->left - box.left),
                static_cast<long>(clip->top - box.top), static_cast<long>(clip->right - box.left),
                static_cast<long>(clip->bottom - box.top));
            key += edges;
        }
        // The characters come last, after the separators, so digits in the text cannot be taken
        // for one of the numbers.
        key += TextOf(*text);
    }
    TextContext context{text, clip, keseOK};
    const GXResult result =
        surface->DrawText(box, DrawTextPlat, &context, key.empty() ? nullptr : key.c_str(),
                          static_cast<unsigned long>(key.size()));
    // The callback's own failure comes first, since the surface call may succeed although nothing
    // was drawn.
    if (context.mResult != keseOK)
        return context.mResult;
    return result != kGXOK ? keseFailed : keseOK;
}
