// The lobby's format strings: tags of the form '<', a letter, a digit, '>' name an argument by its
// digit ('1' the first). GetStr fills in '<s1>'-style tags; LobbyAppendFormattedText writes a
// format into a text area as segments, with colour ('c'), font ('f'), caller segment ('l'), line
// break ('n') and string ('s') tags. '<<' is a literal '<'; other tags disappear.
#pragma once

#include "GUIString.h"

namespace QORAPI {

class Font;
class TextArea;
class TextSegmentBase;

class StringLocalize
{
public:
    // args holds count pointers, each may be null.
    static GUIString GetStr(const GUIString& format, const GUIString** args, int count);
};

GUIString LobbyFormatString(const GUIString& format, const GUIString& a1);
GUIString LobbyFormatString2(const GUIString& format, const GUIString& a1, const GUIString& a2);
GUIString LobbyFormatString3(const GUIString& format, const GUIString& a1, const GUIString& a2,
                             const GUIString& a3);

// The arrays may be null when their count is 0; entries of strings, fonts and segments may be
// null. A caller segment is added at its first tag only: the area owns it from then on.
void LobbyAppendFormattedText(TextArea* area, const GUIString& format,
                              const GUIString* const* strings, int numStrings, const int* colors,
                              int numColors, Font* const* fonts, int numFonts,
                              TextSegmentBase* const* segments, int numSegments, bool lineBreak);

} // namespace QORAPI
