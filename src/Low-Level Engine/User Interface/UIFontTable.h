// The fonts of the interface. The fonts table describes them by row: a face (the numbered text of
// the row, so that each language can choose its face), style bits, quality and size; a row becomes
// a font through the font cache, which keeps one counted font per distinct face, style, quality
// and size, so that every control asking for the same font gets the same object. The cache holds
// one reference on every font until DeleteAll; every caller of FindOrCreateFont gets one more. The
// cache also serves the fonts the graphics start-up makes before the table is read.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "PlatFont.h"
#include "UReferenceCounter.h"
#include "UString.h"
#include "UWideString.h"

class FSFileSpec;
class GEFont;
class UIManager;

// Style bits of a font.
constexpr unsigned long kUIFontRegular = 0;
constexpr unsigned long kUIFontBold = 1;
constexpr unsigned long kUIFontItalic = 2;
constexpr unsigned long kUIFontUnderline = 4;
constexpr unsigned long kUIFontStyle08 = 8;
constexpr unsigned long kUIFontStyle10 = 16;

// A counted font over the platform's font renderer: the face, style bits, quality and size it was
// asked for, and what measures text with it.
class UIFont : public UReferenceCounter
{
public:
    UIFont(const UWideString& face, unsigned long style, unsigned long quality, unsigned long size,
           PlatFont* font)
        : mFace(face), mStyle(style), mQuality(quality), mSize(size), mFont(font)
    {}
    ~UIFont() override
    {
        if (mFont != nullptr)
            PlatFontDestroy(mFont);
    }
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const UWideString& GetFace() const { return mFace; }
    unsigned long GetStyle() const { return mStyle; }
    unsigned long GetQuality() const { return mQuality; }
    unsigned long GetSize() const { return mSize; }
    PlatFont* GetPlatformFont() const { return mFont; }

    // The width in pixels of `bytes` bytes of game text, and the line height.
    virtual long MeasureText(const char* text, long bytes) const;
    virtual long GetLineHeight() const;

private:
    UWideString mFace;
    unsigned long mStyle;
    unsigned long mQuality;
    unsigned long mSize;
    PlatFont* mFont;
};

class UIFontTable
{
public:
    UIFontTable(const UString& face, uint64_t style, uint64_t quality, uint64_t size)
        : mFaceName(face), mStyle(style), mQuality(quality), mSize(size)
    {}
    virtual ~UIFontTable() = default;

    // Reads the fonts table into sFontTable (a null entry for each row without a name), the face
    // of a row being the text of its text id: the result of the table's read, with `error` naming
    // the fault of a damaged table. The manager is not needed; the texts are gResource's.
    static ESResult Create(FSFileSpec& file, UIManager* manager, UString* error = nullptr);
    // The font of a filled row with one reference for the caller; null for an empty or missing row.
    static UIFont* GetFont(unsigned long row);
    // The row's face, style and quality at the point size pixelHeight x 72 / 96 + 1, with one
    // reference for the caller; null for an empty or missing row.
    static UIFont* CreateClosestFont(unsigned long row, unsigned long pixelHeight);
    // The cached font of that face, style, quality and size with one reference added for the
    // caller, made on first use; null when the platform has no face for it.
    static UIFont* FindOrCreateFont(const UWideString& face, unsigned long style,
                                    unsigned long quality, unsigned long size);
    // Adds a font made elsewhere to the cache, which takes over the caller's reference.
    static void AddToCache(UIFont* font) { sFont.push_back(font); }
    // The drawing font (the controls' texts draw with it) of the same face, style, quality and
    // size as `font`, made once and kept until DeleteAll, with one reference for the caller; null
    // for a null font.
    static GEFont* GetDrawFont(const UIFont* font);
    // Deletes every row and releases the cache's reference on every cached font and drawing font.
    static void DeleteAll();
    // The row at `row`, null for an empty or missing row.
    static const UIFontTable* GetRow(unsigned long row);
    // The fonts of the cache, in the order they were made.
    static const std::vector<UIFont*>& GetFonts() { return sFont; }

    // Makes the platform's built-in faces available, once a process (the platform keeps them).
    static void RegisterFaces()
    {
        static const int sRegistered = PlatFontRegisterBuiltIn();
        (void)sRegistered;
    }

    UString mFaceName;
    uint64_t mStyle;
    uint64_t mQuality;
    uint64_t mSize;

    static inline std::vector<UIFontTable*> sFontTable;
    static inline std::vector<UIFont*> sFont;
    static inline std::vector<GEFont*> sDrawFont;
};
