// The toolkit's font interface: a descriptor (face, style bits, size in points) and the Font whose
// platform form measures and draws text (PlatGUIFont).
#pragma once

#include "GUIString.h"
#include "RefCount.h"

#include <string>
#include <utility>

namespace QORAPI {

class DisplayContext;

enum FontStyle : int32_t
{
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
};

struct FontDescriptor
{
    std::string mFace;
    int32_t mStyle = 0;
    int32_t mSize = 0;

    FontDescriptor() = default;
    FontDescriptor(std::string face, const int32_t style, const int32_t size)
        : mFace(std::move(face)), mStyle(style), mSize(size)
    {}

    // By size, then style, then the face without regard to ASCII case.
    bool operator<(const FontDescriptor& other) const;
    bool operator==(const FontDescriptor& other) const;
    bool operator!=(const FontDescriptor& other) const { return !(*this == other); }
};

class Font : public RefCount
{
public:
    Font(DisplayContext* context, const FontDescriptor& descriptor);
    ~Font() override;

    virtual void PrepareContext(DisplayContext* context);
    // Draws count characters from start with the top-left of the text line at (x, y).
    virtual void DrawString(DisplayContext* context, const GUIString& text, unsigned short start,
                            unsigned short count, int x, int y);
    virtual int GetStringWidth(const GUIString& text, unsigned short start, unsigned short count);
    virtual int GetCharacterWidth(int c);
    virtual int GetHeight();
    virtual int GetAscent();
    virtual int GetDescent();

    const FontDescriptor& GetDescriptor() const { return mDescriptor; }

protected:
    FontDescriptor mDescriptor;
};

} // namespace QORAPI
