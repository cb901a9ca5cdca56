/*
 * Turns rows of the fonts table into shared, counted fonts and pairs them with the fonts used for
 * drawing. Create fills the rows; GetFont and CreateClosestFont pass a row's values to
 * FindOrCreateFont, and GetDrawFont looks up the drawing counterpart of such a font. Both font
 * lists are searched linearly, and each successful request adds a reference that the caller must
 * give back.
 */
#include "UIFontTable.h"

#include "GEFont.h"
#include "UIDbTables.h"
#include "UResourceFile.h"

long UIFont::MeasureText(const char* const text, const long bytes) const
{
    return mFont != nullptr ? PlatFontMeasure(mFont, text, static_cast<int>(bytes)) : 0;
}

long UIFont::GetLineHeight() const
{
    if (mFont == nullptr)
        return 0;
    PlatFontMetrics metrics{};
    PlatFontGetMetrics(mFont, &metrics);
    return metrics.height;
}

ESResult UIFontTable::Create(FSFileSpec& file, UIManager* const manager, UString* const error)
{
    (void)manager;
    // The old rows go before the read, so a failed read does not leave them behind; fonts already
    // in the cache are untouched.
    for (UIFontTable* const row : sFontTable)
        delete row;
    sFontTable.clear();
    std::vector<UIDbDataFonts> rows;
    const ESResult result = UIReadRecords(file, kUIFontsFile, rows, error);
    // Sized in full first, so that a skipped row leaves a null and later rows keep their index.
    sFontTable.assign(rows.size(), nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const UIDbDataFonts& row = rows[i];
        if (row.mFontName[0] == 0)
            continue;
        UWideString face;
        if (gResource != nullptr)
            gResource->GetString(static_cast<long>(row.mStringID), face);
        // Any nonzero field sets its bit: bold with underline gives 1 | 4 = 5.
        const uint64_t style =
            (row.mBold != 0 ? kUIFontBold : 0) | (row.mItalic != 0 ? kUIFontItalic : 0) |
            (row.mUnderline != 0 ? kUIFontUnderline : 0) |
            (row.mStyle08 != 0 ? kUIFontStyle08 : 0) | (row.mStyle10 != 0 ? kUIFontStyle10 : 0);
        sFontTable[i] = new UIFontTable(UString(face.GetText()), style, row.mQuality, row.mSize);
    }
    return result;
}

const UIFontTable* UIFontTable::GetRow(const unsigned long row)
{
    return row < sFontTable.size() ? sFontTable[row] : nullptr;
}

UIFont* UIFontTable::GetFont(const unsigned long row)
{
    const UIFontTable* const entry = GetRow(row);
    if (entry == nullptr)
        return nullptr;
    return FindOrCreateFont(UWideString(entry->mFaceName.GetText()), entry->mStyle, entry->mQuality,
                            entry->mSize);
}

UIFont* UIFontTable::CreateClosestFont(const unsigned long row, const unsigned long pixelHeight)
{
    const UIFontTable* const entry = GetRow(row);
    if (entry == nullptr)
        return nullptr;
    // Integer arithmetic, rounded down before the 1 is added: 20 pixels give 1440 / 96 + 1 = 16.
    return FindOrCreateFont(UWideString(entry->mFaceName.GetText()), entry->mStyle, entry->mQuality,
                            pixelHeight * 72 / 96 + 1);
}

UIFont* UIFontTable::FindOrCreateFont(const UWideString& face, const unsigned long style,
                                      const unsigned long quality, const unsigned long size)
{
    RegisterFaces();
    for (UIFont* const font : sFont)
        if (font->GetQuality() == quality && font->GetStyle() == style && font->GetSize() == size &&
            font->GetFace() == face) {
            font->Reference();
            return font;
        }
    // The bits 8 and 16 are not passed to the platform, yet they still separate cache entries.
    PlatFont* const platformFont =
        PlatFontCreate(face.GetText(), -static_cast<int>(size), (style & kUIFontBold) != 0,
                       (style & kUIFontItalic) != 0, (style & kUIFontUnderline) != 0, quality != 0);
    // A failure is not cached, so the next request tries the platform again.
    if (platformFont == nullptr)
        return nullptr;
    UIFont* const font = new UIFont(face, style, quality, size, platformFont);
    sFont.push_back(font);
    // The reference from construction belongs to the cache; this one is the caller's.
    font->Reference();
    return font;
}

GEFont* UIFontTable::GetDrawFont(const UIFont* const font)
{
    if (font == nullptr)
        return nullptr;
    RegisterFaces();
    const UString face(font->GetFace().GetText());
    // The table's style bits are the drawing font's; any nonzero quality asks for antialiasing.
    const unsigned long quality = font->GetQuality() != 0 ? kGEFontAntialiased : 0;
    // Quality is compared as the reduced flag, so fonts that differ only in their nonzero quality
    // share one drawing font.
    for (GEFont* const drawFont : sDrawFont)
        if (drawFont->mSize == font->GetSize() && drawFont->mStyle == font->GetStyle() &&
            drawFont->mQuality == quality && drawFont->mFaceName == face) {
            drawFont->Reference();
            return drawFont;
        }
    GEFont* const made = new GEFont(face, font->GetSize(), font->GetStyle(), quality);
    sDrawFont.push_back(made);
    made->Reference();
    return made;
}

void UIFontTable::DeleteAll()
{
    // The list is emptied by the swap before any font is released, so it never holds a released
    // pointer.
    std::vector<GEFont*> drawFonts;
    drawFonts.swap(sDrawFont);
    for (GEFont* const drawFont : drawFonts)
        drawFont->Dereference();
    for (UIFontTable* const row : sFontTable)
        delete row;
    sFontTable.clear();
    std::vector<UIFont*> fonts;
    fonts.swap(sFont);
    for (UIFont* const font : fonts)
        font->Dereference();
}
