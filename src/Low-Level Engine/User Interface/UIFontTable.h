// The fonts of the interface: counted fonts by face name, style and size, each made once over the
// platform's font renderer (which carries "Arial", "Times New Roman" and "Courier New" and maps
// "Tahoma" and "MS Sans Serif" to them). The table keeps one reference on every font it made until
// the toolkit shuts down; every caller of FindOrCreateFont gets one more. The fonts can be made
// before the toolkit starts (the graphics set-up makes them first).
#pragma once

#include <vector>

#include "PlatFont.h"
#include "UReferenceCounter.h"
#include "UWideString.h"

constexpr long kUIFontRegular = 0;
constexpr long kUIFontBold = 1;

class UIFont : public UReferenceCounter
{
public:
    UIFont(const UWideString& face, long style, long quality, long size, PlatFont* font)
        : mFace(face), mStyle(style), mQuality(quality), mSize(size), mFont(font)
    {}
    ~UIFont() override { PlatFontDestroy(mFont); }
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const UWideString& GetFace() const { return mFace; }
    long GetStyle() const { return mStyle; }
    long GetQuality() const { return mQuality; }
    long GetSize() const { return mSize; }
    PlatFont* GetPlatformFont() const { return mFont; }

private:
    UWideString mFace;
    long mStyle;
    long mQuality;
    long mSize;
    PlatFont* mFont;
};

class UIFontTable
{
public:
    // The font of that face, style, quality and size with one reference for the caller, made on
    // first use; null when the platform has no face for it.
    static UIFont* FindOrCreateFont(const UWideString& face, long style, long quality, long size)
    {
        RegisterFaces();
        for (UIFont* const font : Fonts())
            if (font->GetFace() == face && font->GetStyle() == style &&
                font->GetQuality() == quality && font->GetSize() == size) {
                font->Reference();
                return font;
            }
        PlatFont* const platformFont = PlatFontCreate(face.GetText(), static_cast<int>(-size),
                                                      style == kUIFontBold, 0, 0, quality != 0);
        if (platformFont == nullptr)
            return nullptr;
        UIFont* const font = new UIFont(face, style, quality, size, platformFont);
        Fonts().push_back(font);
        font->Reference();
        return font;
    }
    // The fonts made, in the order they were made.
    static const std::vector<UIFont*>& GetFonts() { return Fonts(); }
    // Drops the table's reference on every font.
    static void Clear()
    {
        std::vector<UIFont*> fonts;
        fonts.swap(Fonts());
        for (UIFont* const font : fonts)
            font->Dereference();
    }

    // Makes the platform's built-in faces available, once a process (the platform keeps them).
    static void RegisterFaces()
    {
        static const int sRegistered = PlatFontRegisterBuiltIn();
        (void)sRegistered;
    }

private:
    static std::vector<UIFont*>& Fonts()
    {
        static std::vector<UIFont*> fonts;
        return fonts;
    }
};
