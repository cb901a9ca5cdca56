// The text and font of the toolkit's text benchmarks: words of 1 to 11 letters and a line break
// now and then, 20 KB in all, in the platform's Arial.
#pragma once

#include <string>

#include "GEFont.h"
#include "UIFontTable.h"

inline std::string UIBenchText()
{
    std::string text;
    unsigned long seed = 7;
    while (text.size() < 20000) {
        seed = seed * 1103515245u + 12345u;
        const unsigned long length = 1 + (seed >> 16) % 11;
        for (unsigned long letter = 0; letter < length; ++letter)
            text += static_cast<char>('a' + (seed >> (letter % 8)) % 26);
        text += (seed >> 24) % 23 == 0 ? '\n' : ' ';
    }
    return text;
}

// A new font (one reference for the caller).
inline GEFont* UIBenchFont(unsigned long size)
{
    UIFontTable::RegisterFaces();
    return new GEFont(UString("Arial"), size, 0, 0);
}
