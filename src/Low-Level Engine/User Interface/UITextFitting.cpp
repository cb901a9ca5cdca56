/*
 * Walks a text character by character, adding up widths until the limit is passed, and cuts it
 * there or after the last space. UICreateMultilineTextFromString repeats that walk on what is left
 * of the text, taking one line each time. Counts are in characters, so PlatMbsInc and PlatMbsNInc
 * turn them into byte positions.
 */
#include "UITextFitting.h"

#include <cstring>

#include "PlatText.h"
#include "UIFontTable.h"

namespace {

// The character code of the character at `position` (lead byte first for two bytes).
uint32_t CharacterCode(const char* position, const char* next)
{
    uint32_t code = 0;
    for (const char* byte = position; byte < next; ++byte)
        code = (code << 8) | static_cast<unsigned char>(*byte);
    return code;
}

// Without a font the widths are 0, so a text is then cut only by newlines or its end.
long Measure(const UIFont* font, const char* text, long bytes)
{
    return font != nullptr ? font->MeasureText(text, bytes) : 0;
}

} // namespace

// Example: characters 8 wide, width 40 and "ab cdef". The sum reaches 40 at 'd' and passes it at
// 'e', index 5. With breakAtSpaces the result is 3, just after the space; without it, 5.
unsigned long UIGetStringCutOffIndex(const UWideString& text, const UIFont* const font,
                                     const unsigned long width, const bool breakAtSpaces,
                                     const bool stopAtNewline)
{
    const unsigned long length = static_cast<unsigned long>(text.GetLength());
    const long limit = static_cast<long>(width);
    const long space = Measure(font, " ", 1);
    long sum = 0;
    long remembered = -1;
    unsigned long index = 0;
    for (const char* position = text.GetText(); *position != 0 && index < length; ++index) {
        const char* const next = PlatMbsInc(position);
        const uint32_t code = CharacterCode(position, next);
        const bool stoppingNewline = stopAtNewline && code == '\n';
        // The steps of the character: a tab is followed by four spaces.
        long steps[5] = {0, 0, 0, 0, 0};
        int stepCount = 1;
        if (code == '\t') {
            for (int i = 1; i < 5; ++i)
                steps[i] = space;
            stepCount = 5;
        } else if (code != '\r') {
            steps[0] = Measure(font, position, static_cast<long>(next - position));
        }
        for (int step = 0; step < stepCount; ++step) {
            sum += steps[step];
            if (sum <= limit)
                continue;
            if (index == 0)
                return stoppingNewline ? 0 : length;
            // A stopping newline that overflows ends the line where it stands, without going back
            // to the last space.
            if (remembered >= 0 && !stoppingNewline)
                return static_cast<unsigned long>(remembered);
            return index;
        }
        if (stoppingNewline)
            return index;
        // Reached only after the space itself has fitted; -1 in remembered means none so far.
        if (breakAtSpaces && PlatIsMbcSpace(code))
            remembered = static_cast<long>(index) + 1;
        position = next;
    }
    return index;
}

void UICreateMultilineTextFromString(const UWideString& text, const UIFont* const font,
                                     const unsigned long width, std::vector<UWideString>& lines)
{
    UWideString rest(text);
    while (!rest.IsEmpty()) {
        unsigned long count = UIGetStringCutOffIndex(rest, font, width, true, true);
        // Makes sure that at least one character is taken, so the loop moves on. A leading newline
        // may give 0, since it is skipped below.
        if (rest.GetText()[0] != '\n' && count == 0)
            count = 1;
        UWideString line;
        line.CopyString(rest, count);
        lines.push_back(line);
        const char* after = PlatMbsNInc(rest.GetText(), count);
        // The newline belongs to neither line: "a\n\nb" gives "a", an empty line and "b", while a
        // newline at the very end adds no line.
        if (*after == '\n')
            ++after;
        rest = UWideString(after);
    }
}
