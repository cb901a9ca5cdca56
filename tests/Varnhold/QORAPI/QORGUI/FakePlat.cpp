#include "FakePlat.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace QORAPI {

namespace {

FakePlat* sCurrent = nullptr;

// The box font: an em height of p pixels, a line of p + p / 4 (descent p / 4).
struct BoxFont
{
    int mEm;
};

std::set<const void*>& BoxFonts()
{
    static std::set<const void*> sFonts;
    return sFonts;
}

bool IsBox(const PlatFont* const font)
{
    return BoxFonts().count(font) != 0;
}

PlatFont* FontCreate(const char* const face, const int height, const int bold, const int italic,
                     const int underline, const int antialiased)
{
    if (face != nullptr && std::strcmp(face, "Box") == 0) {
        sCurrent->mBoxHeights.push_back(height);
        BoxFont* const font = new BoxFont{height < 0 ? -height : height};
        BoxFonts().insert(font);
        return reinterpret_cast<PlatFont*>(font);
    }
    return PlatGUIDefaultFunctions().mFontCreate(face, height, bold, italic, underline,
                                                 antialiased);
}

void FontDestroy(PlatFont* const font)
{
    if (IsBox(font)) {
        BoxFonts().erase(font);
        delete reinterpret_cast<BoxFont*>(font);
        return;
    }
    PlatGUIDefaultFunctions().mFontDestroy(font);
}

void FontGetMetrics(const PlatFont* const font, PlatFontMetrics* const metrics)
{
    if (!IsBox(font)) {
        PlatGUIDefaultFunctions().mFontGetMetrics(font, metrics);
        return;
    }
    const int em = reinterpret_cast<const BoxFont*>(font)->mEm;
    *metrics = PlatFontMetrics{};
    metrics->descent = em / 4;
    metrics->height = em + em / 4;
    metrics->ascent = em;
}

int FontMeasure(const PlatFont* const font, const char* const text, const int length)
{
    if (!IsBox(font))
        return PlatGUIDefaultFunctions().mFontMeasure(font, text, length);
    return length * FakePlat::BoxAdvance(reinterpret_cast<const BoxFont*>(font)->mEm);
}

void FontDraw(const PlatFont* const font, const char* const text, const int length, const int x,
              const int y, const uint32_t color, const int opaque, const uint32_t background,
              const PlatFontClip* const clip, const PlatFontTarget* const target)
{
    if (!IsBox(font)) {
        PlatGUIDefaultFunctions().mFontDraw(font, text, length, x, y, color, opaque, background,
                                            clip, target);
        return;
    }
    const int em = reinterpret_cast<const BoxFont*>(font)->mEm;
    const int right = std::min({clip->right, target->width, x + length * FakePlat::BoxAdvance(em)});
    const int bottom = std::min({clip->bottom, target->height, y + em + em / 4});
    for (int row = std::max({y, clip->top, 0}); row < bottom; ++row) {
        uint32_t* const pixels = reinterpret_cast<uint32_t*>(target->pixels + row * target->pitch);
        for (int column = std::max({x, clip->left, 0}); column < right; ++column)
            pixels[column] = (color & 0xFFFFFF) | 0xFF000000;
    }
}

::PlatCursor* CursorCreateScaled(const uint32_t* const pixels, const int32_t width,
                                 const int32_t height, const int32_t hotX, const int32_t hotY,
                                 const float scale)
{
    FakePlat& plat = *sCurrent;
    if (plat.mCursorsFail || pixels == nullptr || width < 1 || height < 1)
        return nullptr;
    auto cursor = std::make_unique<FakeCursor>();
    cursor->mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    cursor->mWidth = width;
    cursor->mHeight = height;
    cursor->mHotX = hotX;
    cursor->mHotY = hotY;
    cursor->mScale = scale;
    plat.mCursors.push_back(std::move(cursor));
    return reinterpret_cast<::PlatCursor*>(plat.mCursors.back().get());
}

void CursorDestroy(::PlatCursor* const handle)
{
    if (FakeCursor* const cursor = sCurrent->CursorOf(handle))
        cursor->mDestroyed = true;
}

void CursorSet(::PlatCursor* const handle)
{
    sCurrent->mShownCursor = sCurrent->CursorOf(handle);
    ++sCurrent->mCursorSets;
}

int CursorSetSystem(const int32_t shape)
{
    sCurrent->mShownCursor = nullptr;
    sCurrent->mSystemShape = shape;
    ++sCurrent->mSystemSets;
    return 1;
}

// Latin-1: one byte a character below 256, '?' for the others.
int32_t WideToText(const wchar_t* const text, const int32_t count, char* const buffer,
                   const int32_t bytes)
{
    const int32_t n = count < 0 ? static_cast<int32_t>(std::wcslen(text)) : count;
    if (buffer == nullptr)
        return n;
    const int32_t made = std::min(n, bytes);
    for (int32_t i = 0; i < made; ++i)
        buffer[i] = text[i] < 256 ? static_cast<char>(text[i]) : '?';
    if (made < bytes)
        buffer[made] = '\0';
    return made;
}

int32_t TextToWide(const char* const text, const int32_t bytes, wchar_t* const buffer,
                   const int32_t units)
{
    const int32_t n = bytes < 0 ? static_cast<int32_t>(std::strlen(text)) : bytes;
    if (buffer == nullptr)
        return n;
    const int32_t made = std::min(n, units);
    for (int32_t i = 0; i < made; ++i)
        buffer[i] = static_cast<wchar_t>(static_cast<uint8_t>(text[i]));
    if (made < units)
        buffer[made] = L'\0';
    return made;
}

const PlatGUIFunctions kFakeFunctions = {
    FontCreate,    FontDestroy, FontGetMetrics,  FontMeasure, FontDraw,  CursorCreateScaled,
    CursorDestroy, CursorSet,   CursorSetSystem, WideToText,  TextToWide};

} // namespace

FakePlat::FakePlat() : mPrevious(PlatGUISetFunctions(&kFakeFunctions))
{
    sCurrent = this;
}

FakePlat::~FakePlat()
{
    PlatGUISetFunctions(mPrevious);
    sCurrent = nullptr;
}

FakePlat& FakePlat::Current()
{
    return *sCurrent;
}

FakeCursor* FakePlat::CursorOf(::PlatCursor* const handle) const
{
    for (const auto& cursor : mCursors)
        if (reinterpret_cast<::PlatCursor*>(cursor.get()) == handle)
            return cursor.get();
    return nullptr;
}

} // namespace QORAPI
