// Fitting text to a width with a font: where a text must be cut so that it fits, and how it breaks
// into lines. Each character is measured alone; a carriage return is 0 wide and a tab as wide as
// four spaces. Positions count characters, not bytes (a multibyte character or a tab counts once).
#pragma once

#include <vector>

#include "UWideString.h"

class UIFont;

// How many characters of `text` fit in `width` pixels. With breakAtSpaces a text that overflows
// is cut after its last white space that fitted; with stopAtNewline a newline ends the walk (the
// characters before it). A first character wider than the width gives the whole length (0 for a
// stopping newline there).
unsigned long UIGetStringCutOffIndex(const UWideString& text, const UIFont* font,
                                     unsigned long width, bool breakAtSpaces, bool stopAtNewline);
// Appends the lines of `text` broken at spaces to `width`; a line keeps the space it broke after,
// and each newline starts a new line (two in a row give an empty one).
void UICreateMultilineTextFromString(const UWideString& text, const UIFont* font,
                                     unsigned long width, std::vector<UWideString>& lines);
