/*
 * Renders a font's characters once into shared texture pages and later draws texts as quads cut
 * from them. The constructor packs the glyphs in rows, opens a new page when one is full, and
 * keeps each character's cell, texture coordinates and scales. A page has its brightness turned
 * into alpha only after its last glyph is drawn. Drawing looks up each character and places one
 * shared sprite, which therefore carries state from quad to quad. Pages live by counted
 * references, one per character on them.
 */
#include "GEFontBitmap.h"

#include <algorithm>
#include <cstdint>

#include "ESVerify.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GEPixelFormat.h"
#include "GERasterizer.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "GEText.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "PlatFont.h"
#include "PlatText.h"

namespace {

// Blending while glyphs are rendered: source alpha and inverse source alpha.
constexpr unsigned long kBlendSourceAlpha = 4;
constexpr unsigned long kBlendInverseSourceAlpha = 5;

} // namespace

GEFontBitmap::GEFontBitmap(GERasterizer* const rasterizer, GEFont* const font,
                           const unsigned long screen)
{
    GEText text(0, font);
    text.mLocation = GE2DPoint(0.0f, 0.0f);
    text.mBackgroundColor = GEColor{1.0f, 1.0f, 1.0f};
    text.mAlignment = kGETextLeft;
    mSprite = new GEBitmap();

    // The blend state is saved here and put back at the end, since the glyph drawing in between
    // needs its own.
    GERScreenState* const state = rasterizer->GetScreenState(screen);
    const unsigned long blendSource = static_cast<unsigned long>(state->mBlendSource);
    const unsigned long blendDestination = static_cast<unsigned long>(state->mBlendDestination);
    rasterizer->SetBlending(kBlendSourceAlpha, kBlendInverseSourceAlpha, screen);

    text.mColor = GEColor{1.0f, 1.0f, 1.0f};
    text.mTransparentBackground = 1;

    PlatFontMetrics metrics{};
    PlatFontGetMetrics(font->mPlatformFont, &metrics);
    mFirstCharacter = metrics.firstChar;
    // Both ends of the range count: 32 to 255 gives 224 entries. A reversed range leaves the cache
    // empty, and the loop below then makes no page.
    if (metrics.lastChar >= metrics.firstChar)
        mCharacters.resize(static_cast<size_t>(metrics.lastChar - metrics.firstChar + 1));

    const float pageSize = static_cast<float>(kGEFontPageSize);
    GEScreen* const device = rasterizer->GetScreen(screen);
    GETexture* page = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float rowHeight = 0.0f;
    for (size_t index = 0; index < mCharacters.size(); ++index) {
        const char one[2] = {static_cast<char>(mFirstCharacter + index), '\0'};
        text.mText = one;
        text.ComputeTextExtent();
        const float width = text.mExtent.right - text.mExtent.left;
        const float height = text.mExtent.bottom - text.mExtent.top;
        if (page == nullptr) {
            page = CreateNewFontTexture(device);
            x = 0.0f;
            y = 0.0f;
            rowHeight = 0.0f;
        } else {
            // A cell that would reach the page edge starts a new row: at x = 250 a width of 6
            // gives 256 and wraps, a width of 5 stays.
            if (x + width >= pageSize) {
                x = 0.0f;
                y += std::max(height, rowHeight);
                rowHeight = 0.0f;
            }
            // Tested after the row step, which may have moved y too far down. With glyphs 16 high,
            // a row at 224 still fits, while one at 240 would reach 256 and goes to a new page.
            if (y + height >= pageSize) {
                // The page's glyphs are complete here, so it can be converted. The characters on
                // it hold their own references and keep it alive after this one is released.
                FinishPage(page);
                page->Dereference();
                page = CreateNewFontTexture(device);
                x = 0.0f;
                y = 0.0f;
                rowHeight = 0.0f;
            }
        }
        rowHeight = std::max(rowHeight, height);

        GEFBCharacter& character = mCharacters[index];
        character.mCell = GERectangle::FromEdges(x, y, x + width, y + height);
        text.mLocation = GE2DPoint(x, y);
        rasterizer->Draw(&text, page->mSurface);

        character.mPage = page;
        page->Reference();
        mSprite->SetTexture(page, screen);
        // The box has inclusive edges and the cell exclusive ones: a glyph 10 wide at x = 20 has
        // the cell 20 to 30 and the box 20 to 29.
        const GERectangle box = GERectangle::FromEdges(x, y, x + width - 1.0f, y + height - 1.0f);
        mSprite->ComputeStretchedCoordsAndScale(box, box, character.mCell, screen);
        // The two middle corners are dropped, as DrawCharacters rebuilds them from the top-left
        // and bottom-right ones.
        GETextureCoordinate t1, t2;
        mSprite->GetTextureCoordinatesPerVertex(character.mTopLeft, t1, t2, character.mBottomRight);
        character.mScaleX = mSprite->mScaleX;
        character.mScaleY = mSprite->mScaleY;
        x += width;
    }

    // The font stores a bare pointer, so its reference is counted by hand; the GEFont destructor
    // gives it back.
    font->mFontBitmap = this;
    Reference();
    // The loop converts a page only when it moves on to the next, so the last one is finished
    // here.
    if (page != nullptr) {
        FinishPage(page);
        page->Dereference();
    }
    rasterizer->SetBlending(blendSource, blendDestination, screen);
    text.SetFont(nullptr);
}

GEFontBitmap::~GEFontBitmap()
{
    if (mSprite != nullptr)
        mSprite->Dereference();
    for (GEFBCharacter& character : mCharacters) {
        if (character.mPage != nullptr)
            character.mPage->Dereference();
        character.mPage = nullptr;
    }
}

const GEFBCharacter* GEFontBitmap::GetCharacter(const unsigned long code) const
{
    // The first test keeps the unsigned subtraction from wrapping. With a first character of 32,
    // code 65 is entry 33.
    if (code < mFirstCharacter || code - mFirstCharacter >= mCharacters.size())
        return nullptr;
    return &mCharacters[code - mFirstCharacter];
}

ESResult GEFontBitmap::Draw(GEText* const text, const GERectangle& clip,
                            GERasterizer* const rasterizer, const unsigned long screen)
{
    return DrawCharacters(text, &clip, rasterizer, screen);
}

ESResult GEFontBitmap::Draw(GEText* const text, GERasterizer* const rasterizer,
                            const unsigned long screen)
{
    return DrawCharacters(text, nullptr, rasterizer, screen);
}

ESResult GEFontBitmap::DrawCharacters(GEText* const text, const GERectangle* const clip,
                                      GERasterizer* const rasterizer, const unsigned long screen)
{
    mSprite->SetColor(text->mColor);
    const char* position = text->mText.GetText();
    if (position == nullptr || *position == '\0')
        return keseOK;
    ESResult theResult = keseOK;
    float x = text->mLocation.x;
    const float y = text->mLocation.y;
    for (; *position != '\0'; position = PlatMbsInc(position)) {
        // The cast keeps bytes above 127 positive, so they can match cached codes. Only the byte
        // at the position is looked up, while PlatMbsInc sets the step to the next character.
        const GEFBCharacter* const character = GetCharacter(static_cast<unsigned char>(*position));
        if (character == nullptr)
            continue;
        const float width = character->mCell.GetWidth();
        const float height = character->mCell.GetHeight();
        mSprite->SetTexture(character->mPage, screen);
        GERectangle box = GERectangle::FromEdges(x, y, x + width - 1.0f, y + height - 1.0f);
        bool placed = false;
        if (clip == nullptr || (box.left >= clip->left && box.right <= clip->right &&
                                box.top >= clip->top && box.bottom <= clip->bottom)) {
            const GETextureCoordinate& tl = character->mTopLeft;
            const GETextureCoordinate& br = character->mBottomRight;
            mSprite->SetTextureCoordinates(tl, GETextureCoordinate(br.u, tl.v),
                                           GETextureCoordinate(tl.u, br.v), br);
            mSprite->mScaleX = character->mScaleX;
            mSprite->mScaleY = character->mScaleY;
            mSprite->mLocation = GE2DPoint(x, y);
            placed = true;
        } else if (box.left <= clip->right && box.right >= clip->left && box.top <= clip->bottom &&
                   box.bottom >= clip->top) {
            // Source and box are cut by the same amount, so the visible part keeps its scale. With
            // a box of 95 to 104 and a clip right edge of 100, both lose 4 and 6 columns remain.
            GERectangle source = character->mCell;
            if (box.top < clip->top) {
                source.top += clip->top - box.top;
                box.top = clip->top;
            }
            if (box.left < clip->left) {
                source.left += clip->left - box.left;
                box.left = clip->left;
            }
            if (box.right > clip->right) {
                source.right -= box.right - clip->right;
                box.right = clip->right;
            }
            if (box.bottom > clip->bottom) {
                source.bottom -= box.bottom - clip->bottom;
                box.bottom = clip->bottom;
            }
            mSprite->ComputeStretchedCoordsAndScale(box, box, source, screen);
            mSprite->mLocation = GE2DPoint(box.left, box.top);
            placed = true;
        }
        if (placed) {
            mSprite->ComputeRotation();
            theResult = rasterizer->Draw(mSprite, screen);
        }
        // The pen moves by the full advance even when the glyph was cut or lies outside the clip,
        // so later characters keep their places.
        x += width;
    }
    return theResult;
}

GETexture* GEFontBitmap::CreateNewFontTexture(GEScreen* const screen)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mPixelFormat = kgePixelFormatARGB4444;
    description.mVolatility = 1;
    description.mWidth = kGEFontPageSize;
    description.mHeight = kGEFontPageSize;
    description.mMipLevels = 0;
    description.mBitDepth = 16;
    GESurface* surface = nullptr;
    const ESResult theResult = screen->CreateSurface(description, &surface);
    if (theResult != keseOK || surface == nullptr) {
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
        return nullptr;
    }
    // Black is the background that CreateSurfaceAlpha turns transparent, so the page is cleared
    // before glyphs are drawn.
    surface->Clear(GEColor{0.0f, 0.0f, 0.0f}, 1.0f);
    GETexture* const theTexture = screen->mTextureManager != nullptr
                                      ? screen->mTextureManager->MakeTexture(surface)
                                      : nullptr;
    surface->Dereference();
    if (theTexture == nullptr) {
        ESVerify(__FILE__, __LINE__, "theTexture != NULL");
        return nullptr;
    }
    theTexture->SetStageMinFilterMode(0, kgeAllStages);
    theTexture->SetStageMagFilterMode(0, kgeAllStages);
    theTexture->SetStageMipFilterMode(0, kgeAllStages);
    theTexture->SetStageTextureAddressingMode(0, kgeAllStages);
    theTexture->SetStageAlphaMode(1, kgeAllStages);
    theTexture->SetStageColorMode(2, kgeAllStages);
    return theTexture;
}

// Works in place and must run only once per page: afterwards each glyph pixel has full green, so a
// second pass would make soft edges opaque.
ESResult GEFontBitmap::CreateSurfaceAlpha(GESurface* const surface)
{
    if (surface->Lock() != keseOK)
        return keseOK;
    uint8_t* row = static_cast<uint8_t*>(surface->GetMemoryAddress());
    const unsigned long width = surface->GetWidth();
    const unsigned long height = surface->GetHeight();
    const unsigned long pitch = surface->GetBytesPerRow();
    for (unsigned long line = 0; line < height; ++line, row += pitch) {
        uint16_t* const pixels = reinterpret_cast<uint16_t*>(row);
        for (unsigned long column = 0; column < width; ++column) {
            // White text on black has equal channels, so green alone gives the coverage: a
            // half-bright edge pixel becomes white at about half alpha. Zero is written whole,
            // because packing it would leave white under zero alpha.
            const unsigned long green = GEUnpackGreen(kgePixelFormatARGB4444, pixels[column]);
            pixels[column] = green != 0 ? static_cast<uint16_t>(GEPackColor(kgePixelFormatARGB4444,
                                                                            255, 255, 255, green))
                                        : 0;
        }
    }
    surface->Unlock();
    return keseOK;
}

void GEFontBitmap::FinishPage(GETexture* const page)
{
    GESurface* const surface = page->mSurface;
    // The text lock is ended before CreateSurfaceAlpha takes its own lock on the same surface.
    if (surface->GetIsTextLocked())
        surface->TextUnlock();
    CreateSurfaceAlpha(surface);
}
