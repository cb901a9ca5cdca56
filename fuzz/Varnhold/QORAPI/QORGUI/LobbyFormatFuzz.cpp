// The lobby's format strings from any bytes: the first byte's low bit is the line-break argument
// and the rest is NUL-separated fields, a format then up to three string arguments. Each input is
// filled in by GetStr and appended three times to a text area with a small character limit, so
// that adding trims; the area's numbering must stay contiguous from 0 and its line tops too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "StringLocalize.h"
#include "TextArea.h"

using namespace QORAPI;

namespace {

// Fixed metrics without a display: 7 per character, lines 13 high.
class FixedFont : public Font
{
public:
    FixedFont() : Font(nullptr, FontDescriptor()) {}
    int GetCharacterWidth(int) override { return 7; }
    int GetStringWidth(const GUIString&, unsigned short, const unsigned short count) override
    {
        return 7 * count;
    }
    int GetHeight() override { return 13; }
    int GetAscent() override { return 10; }
    void DrawString(DisplayContext*, const GUIString&, unsigned short, unsigned short, int,
                    int) override
    {}
};

void Check(const TextArea& area)
{
    int expected = 0;
    for (const SmartPtr<TextSegmentBase>& s : area.mSegments) {
        if (s->mStartChar != expected || s->mEndChar < s->mStartChar)
            std::abort();
        expected = s->mEndChar;
    }
    int top = 0;
    for (const SmartPtr<TextLine>& line : area.mLines) {
        if (line->mTop != top)
            std::abort();
        top += line->mHeight;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool lineBreak = (data[0] & 1) != 0;
    std::vector<std::string> fields(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && fields.size() < 4)
            fields.emplace_back();
        else
            fields.back().push_back(static_cast<char>(data[i]));
    }
    const GUIString format(fields[0]);
    std::vector<GUIString> args;
    for (size_t i = 1; i < fields.size(); ++i)
        args.emplace_back(fields[i]);
    std::vector<const GUIString*> pointers;
    for (const GUIString& a : args)
        pointers.push_back(&a);
    pointers.push_back(nullptr);
    const GUIString filled =
        StringLocalize::GetStr(format, pointers.data(), static_cast<int>(pointers.size()));
    if (filled.length() > kGUIStringMaxLength)
        std::abort();

    const SmartPtr<FixedFont> font(new FixedFont());
    const SmartPtr<TextArea> area(new TextArea());
    area->SetFont(font.get());
    area->SetLinkFont(font.get());
    area->SetSize(120, 60);
    area->NotifyRootVisibility(true);
    area->SetMaxChars(200);
    const int colors[] = {1, 2, 3};
    Font* fonts[] = {font.get(), nullptr};
    for (int round = 0; round < 3; ++round) {
        const SmartPtr<TextLink> link(new TextLink());
        link->mText = GUIString("link");
        link->mFont = font.get();
        TextSegmentBase* segments[] = {link.get(), nullptr};
        LobbyAppendFormattedText(area.get(), format, pointers.data(),
                                 static_cast<int>(pointers.size()), colors, 3, fonts, 2, segments,
                                 2, lineBreak);
        Check(*area);
    }
    area->AddFormatedText(filled, lineBreak);
    Check(*area);
    area->mSelStart = 0;
    area->mSelEnd = area->mSegments.empty() ? 0 : area->mSegments.back()->mEndChar;
    area->GetSelectedText();
    return 0;
}
