/*
 * Expands tagged format strings, either into one string or into the segments of a text area. Both
 * expanders walk the format the same way: copy the text up to the next '<', turn a doubled one
 * into a literal, act on the tag's letter and digit, then go on after the closing '>'. Inserted
 * text is not scanned for tags, since the walk runs over the format alone. The small helpers hold
 * the bounds checks that both walks rely on.
 */
#include "StringLocalize.h"

#include "TextArea.h"

#include <string>
#include <vector>

namespace QORAPI {

namespace {

// Folds ASCII capitals only, so that '<S1>' works like '<s1>'; other characters pass unchanged.
uint32_t Lower(const uint32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

void Append(std::wstring& out, const GUIString& text, const int from, const int to)
{
    for (int i = from; i < to; ++i)
        out.push_back(static_cast<wchar_t>(text.at(i)));
}

int FindFrom(const GUIString& text, const uint32_t c, const int from)
{
    // A start at or past the end finds nothing, so callers may pass t + 1 without a check of their
    // own.
    for (int i = from; i < text.length(); ++i) {
        if (text.at(i) == c)
            return i;
    }
    return -1;
}

// The argument index of the tag at t, or -1 when the format ends before its digit.
int TagIndex(const GUIString& format, const int t)
{
    if (t + 2 >= format.length())
        return -1;
    // '1' gives 0 and '0' gives -1. A character that is no digit can give any number, so callers
    // test the range. Only one digit is read: '<s12>' names the first argument.
    return static_cast<int>(format.at(t + 2)) - '1';
}

} // namespace

GUIString StringLocalize::GetStr(const GUIString& format, const GUIString** const args,
                                 const int count)
{
    const int length = format.length();
    std::wstring result;
    int p = 0;
    while (true) {
        const int t = FindFrom(format, '<', p);
        if (t < 0) {
            Append(result, format, p, length);
            break;
        }
        Append(result, format, p, t);
        // For 'a<<b' the text 'a' and one '<' are written, and the walk resumes at 'b'.
        if (t + 1 < length && format.at(t + 1) == '<') {
            result.push_back(L'<');
            p = t + 2;
            continue;
        }
        if (t + 1 < length && Lower(format.at(t + 1)) == 's') {
            const int i = TagIndex(format, t);
            // A tag without a usable argument leaves nothing in its place.
            if (args != nullptr && i >= 0 && i < count && args[i] != nullptr)
                Append(result, *args[i], 0, args[i]->length());
        }
        const int g = FindFrom(format, '>', t + 1);
        // With no closing '>' only the '<' is dropped and the rest is kept as text, although the
        // tag has already acted: 'a<s1' with 'X' gives 'aXs1'.
        if (g < 0) {
            Append(result, format, t + 1, length);
            break;
        }
        p = g + 1;
    }
    return GUIString(result);
}

GUIString LobbyFormatString(const GUIString& format, const GUIString& a1)
{
    // The array holds the addresses of the parameters, which outlive the call. A tag with a digit
    // above the count passed gives nothing.
    const GUIString* args[] = {&a1};
    return StringLocalize::GetStr(format, args, 1);
}

GUIString LobbyFormatString2(const GUIString& format, const GUIString& a1, const GUIString& a2)
{
    const GUIString* args[] = {&a1, &a2};
    return StringLocalize::GetStr(format, args, 2);
}

GUIString LobbyFormatString3(const GUIString& format, const GUIString& a1, const GUIString& a2,
                             const GUIString& a3)
{
    const GUIString* args[] = {&a1, &a2, &a3};
    return StringLocalize::GetStr(format, args, 3);
}

void LobbyAppendFormattedText(TextArea* const area, const GUIString& format,
                              const GUIString* const* const strings, const int numStrings,
                              const int* const colors, const int numColors,
                              Font* const* const fonts, const int numFonts,
                              TextSegmentBase* const* const segments, const int numSegments,
                              const bool lineBreak)
{
    if (area == nullptr)
        return;
    const int length = format.length();
    int color = area->GetTextColor();
    // The area's own font is settled when its first segment is made; until then null means it.
    Font* font = area->GetTextFont();
    // Text gathered since the last segment; it goes out with the colour and font in force at that
    // moment.
    std::wstring pending;
    // A negative count is taken as 0, since it would otherwise turn into a huge size.
    std::vector<bool> segmentUsed(static_cast<size_t>(numSegments > 0 ? numSegments : 0), false);
    const auto flush = [&](const bool withBreak) {
        area->AddSegment(GUIString(pending), color, font, withBreak);
        pending.clear();
        if (font == nullptr)
            font = area->GetTextFont();
    };
    int p = 0;
    while (true) {
        const int t = FindFrom(format, '<', p);
        if (t < 0)
            break;
        Append(pending, format, p, t);
        if (t + 1 < length && format.at(t + 1) == '<') {
            pending.push_back(L'<');
            p = t + 2;
            continue;
        }
        if (t + 1 < length) {
            // Text before the tag is written first, so that it keeps the old colour and font: in
            // 'ab<c1>cd' only 'cd' takes the new colour.
            if (!pending.empty())
                flush(false);
            const uint32_t c = Lower(format.at(t + 1));
            const int i = TagIndex(format, t);
            switch (c) {
            case 'c':
                if (colors != nullptr && i >= 0 && i < numColors)
                    color = colors[i];
                break;
            case 'f':
                if (fonts != nullptr && i >= 0 && i < numFonts && fonts[i] != nullptr)
                    font = fonts[i];
                break;
            case 'l':
                // A segment belongs to one place in the area: a second tag naming it is skipped.
                if (segments != nullptr && i >= 0 && i < numSegments && segments[i] != nullptr &&
                    !segmentUsed[static_cast<size_t>(i)]) {
                    segmentUsed[static_cast<size_t>(i)] = true;
                    area->AddSegment(segments[i]);
                }
                break;
            case 'n': area->LineBreak(0); break;
            case 's':
                if (strings != nullptr && i >= 0 && i < numStrings && strings[i] != nullptr) {
                    // pending is empty here because of the flush above, so assigning loses
                    // nothing. The string becomes a segment of its own, even when it is empty.
                    pending.assign(strings[i]->GetWString());
                    flush(false);
                }
                break;
            default: break;
            }
        }
        const int g = FindFrom(format, '>', t + 1);
        if (g < 0) {
            // The text after an unclosed '<' is left for the final append below.
            p = t + 1;
            break;
        }
        p = g + 1;
    }
    Append(pending, format, p, length);
    // The line break travels with a segment, so asking for one adds a last segment even without
    // text.
    if (lineBreak || !pending.empty())
        flush(lineBreak);
}

} // namespace QORAPI
