// The glyph texture cache of a font: every character of the font's range rendered once, through
// the rasterizer's own text drawing, into 256 x 256 pages (ARGB 4444 textures of white glyphs
// with their coverage in alpha), so that a text is drawn as one textured quad per character.
// The cache registers itself with its font (which holds one reference of it); the creator keeps
// the reference it got from construction.
#pragma once

#include <vector>

#include "ESResult.h"
#include "GERectangle.h"
#include "GETextureCoordinate.h"
#include "UReferenceCounter.h"

class GEBitmap;
class GEFont;
class GERasterizer;
class GEScreen;
class GESurface;
class GEText;
class GETexture;

// The edge of a glyph page in pixels.
constexpr unsigned long kGEFontPageSize = 256;

// Where one character lies on its page.
struct GEFBCharacter
{
    GETextureCoordinate mTopLeft;
    GETextureCoordinate mBottomRight;
    // The glyph's pixels on its page: left and top inclusive, right and bottom exclusive; the
    // width is the character's advance, the height the font's.
    GERectangle mCell;
    // One counted reference; null for a character that was never placed.
    GETexture* mPage = nullptr;
    // The sprite scales that draw the cell at its natural size.
    float mScaleX = 0.0f;
    float mScaleY = 0.0f;
};

class GEFontBitmap : public UReferenceCounter
{
public:
    // Renders the font's characters on that screen of the rasterizer and stores the cache in the
    // font. The screen's blend state is the same afterwards as before.
    GEFontBitmap(GERasterizer* rasterizer, GEFont* font, unsigned long screen);
    // Releases the sprite and every character's page reference.
    ~GEFontBitmap() override;
    GEFontBitmap(const GEFontBitmap&) = delete;
    GEFontBitmap& operator=(const GEFontBitmap&) = delete;

    // Draws the text's characters as quads, cut to the clip rectangle (inclusive edges);
    // characters outside the cached range are skipped without moving the pen. The result of the
    // last quad drawn, keseOK when none is drawn.
    ESResult Draw(GEText* text, const GERectangle& clip, GERasterizer* rasterizer,
                  unsigned long screen);
    // The same without clipping.
    ESResult Draw(GEText* text, GERasterizer* rasterizer, unsigned long screen);

    // One empty page on the screen, cleared to opaque black, wrapped by the screen's texture
    // manager (the caller gets one reference).
    static GETexture* CreateNewFontTexture(GEScreen* screen);
    // Turns a page's rendered white glyphs into white with their green channel as alpha, and
    // every other pixel into transparent black. keseOK.
    static ESResult CreateSurfaceAlpha(GESurface* surface);

    bool operator==(const GEFont&) const { return true; }

    // The entry of a character code, null outside the cached range.
    const GEFBCharacter* GetCharacter(unsigned long code) const;
    unsigned long GetFirstCharacter() const { return mFirstCharacter; }
    unsigned long GetCharacterCount() const
    {
        return static_cast<unsigned long>(mCharacters.size());
    }

private:
    // Shared by both draws: a null clip draws every cached character.
    ESResult DrawCharacters(GEText* text, const GERectangle* clip, GERasterizer* rasterizer,
                            unsigned long screen);
    // Ends the page's text drawing and converts its glyphs into alpha.
    static void FinishPage(GETexture* page);

    // Index = code - first character.
    std::vector<GEFBCharacter> mCharacters;
    // Draws every glyph; one reference.
    GEBitmap* mSprite = nullptr;
    unsigned long mFirstCharacter = 0;
};
