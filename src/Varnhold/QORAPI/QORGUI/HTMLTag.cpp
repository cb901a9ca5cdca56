/*
 * Turns the text of HTML tag attributes into typed fields on tag objects. AddAttribute gathers a
 * tag's names and values in an HTMLTagAttributes, and a ParseAttributes method then pulls out what
 * that tag understands through getters for integers, lengths, colours and keywords, so the
 * attributes have to be complete before it runs. Unusable input raises no error: a getter returns
 * a marker or default, or leaves the caller's preset value alone, and the tag methods then clamp
 * many of the numbers. Two encodings run through the results: -1 stands for no colour, and a
 * negative length is a percentage.
 */
#include "HTMLTag.h"

#include "StringUtil.h"

#include <algorithm>
#include <cstring>

namespace QORAPI {

namespace {

struct ColorName
{
    const char* mName;
    // Packed as 0xRRGGBB, red in the high byte: "Red" is 0xFF0000 and "Blue" is 0x0000FF. No value
    // is negative, which leaves -1 free to mean not found.
    int32_t mValue;
};

// The colour names with their values; a name given twice takes its later value, which is the
// one kept here.
const ColorName aColorTable[] = {
    {"Black", 0x000000},
    {"Silver", 0xC0C0C0},
    {"Gray", 0x808080},
    {"White", 0xFFFFFF},
    {"Maroon", 0xB03060},
    {"Red", 0xFF0000},
    {"Purple", 0xA020F0},
    {"Fuchsia", 0xFF00FF},
    {"Green", 0x00FF00},
    {"Lime", 0x00FF00},
    {"Olive", 0x808000},
    {"Yellow", 0xFFFF00},
    {"Navy", 0x000080},
    {"Blue", 0x0000FF},
    {"Teal", 0x008080},
    {"Aqua", 0x00FFFF},
    {"Snow", 0xFFFAFA},
    {"GhostWhite", 0xF8F8FF},
    {"WhiteSmoke", 0xF5F5F5},
    {"Gainsboro", 0xDCDCDC},
    {"FloralWhite", 0xFFFAF0},
    {"OldLace", 0xFDF5E6},
    {"Linen", 0xFAF0E6},
    {"AntiqueWhite", 0xFAEBD7},
    {"PapayaWhip", 0xFFEFD5},
    {"BlanchedAlmond", 0xFFEBCD},
    {"Bisque", 0xFFE4C4},
    {"PeachPuff", 0xFFDAB9},
    {"NavajoWhite", 0xFFDEAD},
    {"Moccasin", 0xFFE4B5},
    {"Cornsilk", 0xFFF8DC},
    {"Ivory", 0xFFFFF0},
    {"LemonChiffon", 0xFFFACD},
    {"Seashell", 0xFFF5EE},
    {"Honeydew", 0xF0FFF0},
    {"MintCream", 0xF5FFFA},
    {"Azure", 0xF0FFFF},
    {"AliceBlue", 0xF0F8FF},
    {"lavender", 0xE6E6FA},
    {"LavenderBlush", 0xFFF0F5},
    {"MistyRose", 0xFFE4E1},
    {"DarkSlateGray", 0x2F4F4F},
    {"DimGrey", 0x696969},
    {"SlateGrey", 0x708090},
    {"LightSlateGray", 0x778899},
    {"Grey", 0xBEBEBE},
    {"LightGrey", 0xD3D3D3},
    {"MidnightBlue", 0x191970},
    {"NavyBlue", 0x000080},
    {"CornflowerBlue", 0x6495ED},
    {"DarkSlateBlue", 0x483D8B},
    {"SlateBlue", 0x6A5ACD},
    {"MediumSlateBlue", 0x7B68EE},
    {"LightSlateBlue", 0x8470FF},
    {"MediumBlue", 0x0000CD},
    {"RoyalBlue", 0x4169E1},
    {"DodgerBlue", 0x1E90FF},
    {"DeepSkyBlue", 0x00BFFF},
    {"SkyBlue", 0x87CEEB},
    {"LightSkyBlue", 0x87CEFA},
    {"SteelBlue", 0x4682B4},
    {"LightSteelBlue", 0xB0C4DE},
    {"LightBlue", 0xADD8E6},
    {"PowderBlue", 0xB0E0E6},
    {"PaleTurquoise", 0xAFEEEE},
    {"DarkTurquoise", 0x00CED1},
    {"MediumTurquoise", 0x48D1CC},
    {"Turquoise", 0x40E0D0},
    {"Cyan", 0x00FFFF},
    {"LightCyan", 0xE0FFFF},
    {"CadetBlue", 0x5F9EA0},
    {"MediumAquamarine", 0x66CDAA},
    {"Aquamarine", 0x7FFFD4},
    {"DarkGreen", 0x006400},
    {"DarkOliveGreen", 0x556B2F},
    {"DarkSeaGreen", 0x8FBC8F},
    {"SeaGreen", 0x2E8B57},
    {"MediumSeaGreen", 0x3CB371},
    {"LightSeaGreen", 0x20B2AA},
    {"PaleGreen", 0x98FB98},
    {"SpringGreen", 0x00FF7F},
    {"LawnGreen", 0x7CFC00},
    {"Chartreuse", 0x7FFF00},
    {"MedSpringGreen", 0x00FA9A},
    {"GreenYellow", 0xADFF2F},
    {"LimeGreen", 0x32CD32},
    {"YellowGreen", 0x9ACD32},
    {"ForestGreen", 0x228B22},
    {"OliveDrab", 0x6B8E23},
    {"DarkKhaki", 0xBDB76B},
    {"PaleGoldenrod", 0xEEE8AA},
    {"LtGoldenrodYello", 0xFAFAD2},
    {"LightYellow", 0xFFFFE0},
    {"Gold", 0xFFD700},
    {"LightGoldenrod", 0xEEDD82},
    {"goldenrod", 0xDAA520},
    {"DarkGoldenrod", 0xB8860B},
    {"RosyBrown", 0xBC8F8F},
    {"IndianRed", 0xCD5C5C},
    {"SaddleBrown", 0x8B4513},
    {"Sienna", 0xA0522D},
    {"Peru", 0xCD853F},
    {"Burlywood", 0xDEB887},
    {"Beige", 0xF5F5DC},
    {"Wheat", 0xF5DEB3},
    {"SandyBrown", 0xF4A460},
    {"Tan", 0xD2B48C},
    {"Chocolate", 0xD2691E},
    {"Firebrick", 0xB22222},
    {"Brown", 0xA52A2A},
    {"DarkSalmon", 0xE9967A},
    {"Salmon", 0xFA8072},
    {"LightSalmon", 0xFFA07A},
    {"Orange", 0xFFA500},
    {"DarkOrange", 0xFF8C00},
    {"Coral", 0xFF7F50},
    {"LightCoral", 0xF08080},
    {"Tomato", 0xFF6347},
    {"OrangeRed", 0xFF4500},
    {"HotPink", 0xFF69B4},
    {"DeepPink", 0xFF1493},
    {"Pink", 0xFFC0CB},
    {"LightPink", 0xFFB6C1},
    {"PaleVioletRed", 0xDB7093},
    {"MediumVioletRed", 0xC71585},
    {"VioletRed", 0xD02090},
    {"Magenta", 0xFF00FF},
    {"Violet", 0xEE82EE},
    {"Plum", 0xDDA0DD},
    {"Orchid", 0xDA70D6},
    {"MediumOrchid", 0xBA55D3},
    {"DarkOrchid", 0x9932CC},
    {"DarkViolet", 0x9400D3},
    {"BlueViolet", 0x8A2BE2},
    {"MediumPurple", 0x9370DB},
    {"Thistle", 0xD8BFD8},
    {"DarkGrey", 0xA9A9A9},
    {"DarkBlue", 0x00008B},
    {"DarkCyan", 0x008B8B},
    {"DarkMagenta", 0x8B008B},
    {"DarkRed", 0x8B0000},
    {"LightGreen", 0x90EE90},
};

using ColorMap = std::map<std::string, int32_t, StringLessNoCase>;

// Builds the lookup map from the table on the first call and hands out the same constant map
// afterwards. The map ignores case, so "lavender" and "Lavender" find the same row.
const ColorMap& GetColorMap()
{
    // Initialisation of a local static runs once, even when several threads arrive together.
    // Assigning through the index operator lets a later row replace an earlier one whose name
    // differs only in case.
    static const ColorMap map = [] {
        ColorMap m;
        for (const ColorName& row : aColorTable)
            m[row.mName] = row.mValue;
        return m;
    }();
    return map;
}

bool EqualsNoCase(const GUIString& value, const char* keyword)
{
    const size_t n = std::strlen(keyword);
    // The lengths must match before the loop, which indexes value by positions in keyword. It also
    // rules out prefixes: "LEFTMOST" is not "LEFT".
    if (value.length() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (FoldUpper(value.at(static_cast<int>(i))) != FoldUpper(static_cast<uint8_t>(keyword[i])))
            return false;
    return true;
}

// The case-sensitive counterpart of EqualsNoCase, needed for the TYPE of ordered lists, where "a"
// and "A" choose different numbering.
bool EqualsExactly(const GUIString& value, const char* keyword)
{
    return value == GUIString(keyword);
}

// Reads a decimal number from start: leading whitespace, a '-' (or, with plus, a '+'), then
// digits, saturating at the 32-bit bounds instead of overflowing. False when there are no digits.
bool ReadNumber(const GUIString& text, const int start, const bool plus, int& value)
{
    // Reading stops at the first character that does not fit, and the rest is ignored, so "12px"
    // gives 12.
    int i = start;
    const int n = text.length();
    // isspace is defined only for values an unsigned char can hold (and EOF), so wider characters
    // are excluded before the call.
    while (i < n && text.at(i) < 256 && std::isspace(static_cast<int>(text.at(i))))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == '-' || (plus && text.at(i) == '+'))) {
        negative = text.at(i) == '-';
        ++i;
    }
    // A sign must be followed directly by a digit: "-" and "- 5" both fail. value is not written
    // on failure, which lets callers put a default in it beforehand.
    if (i >= n || text.at(i) < '0' || text.at(i) > '9')
        return false;
    // Capping at 2^32 after each digit keeps the next multiplication by ten far inside 64 bits
    // however long the number is. The cap still lies beyond both 32-bit bounds, so the final clamp
    // gives the right limit: "99999999999" becomes 2147483647, and with a '-' it becomes
    // -2147483648.
    int64_t v = 0;
    for (; i < n && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (text.at(i) - '0'), int64_t{1} << 32);
    v = negative ? -v : v;
    value = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    return true;
}

// As "%d" reads.
bool ReadDecimal(const GUIString& text, const int start, int& value)
{
    return ReadNumber(text, start, true, value);
}

// GUIStringData::ToInt's reading (whitespace, optional '-', digits, 0 without), saturated.
int ToIntSaturated(const GUIString& text, const int start)
{
    int value = 0;
    return ReadNumber(text, start, false, value) ? value : 0;
}

// One accepted attribute value and the alignment it selects; several words may select the same
// alignment.
struct AlignKeyword
{
    const char* mName;
    HTMLAlign mAlign;
};

// Returns the alignment of the first keyword that equals the attribute's value, ignoring case. def
// covers both a missing attribute and an unlisted word. N is deduced from the array, so the
// keyword tables need no end marker.
template <size_t N>
HTMLAlign FindAlign(const HTMLTagAttributes& a, const GUIString& name,
                    const AlignKeyword (&keywords)[N], const HTMLAlign def)
{
    for (const AlignKeyword& k : keywords)
        if (a.Is(name, k.mName))
            return k.mAlign;
    return def;
}

} // namespace

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for any other character, so callers
// must test the sign before using the result: 'b' gives 11, 'g' gives -1.
int HexDigit(const uint32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Orders strings without regard to case. In a map sorted this way "href" and "HREF" are one key.
bool GUIStringLessNoCase::operator()(const GUIString& a, const GUIString& b) const
{
    return StringCompareNoCase(a.GetString(), b.GetString()) < 0;
}

// Returns -1 for an unknown name. Test the result with >= 0 rather than for non-zero, because
// "Black" is 0.
int LookUpHTMLColor(const GUIString& name)
{
    const ColorMap& map = GetColorMap();
    const auto it = map.find(name.GetString());
    return it == map.end() ? -1 : it->second;
}

// When a name is repeated, the later value replaces the earlier one.
void HTMLTagAttributes::AddAttribute(const GUIString& name, const GUIString& value)
{
    mAttributes[name] = value;
}

// Null means the attribute is absent, while an attribute without a value still yields a pointer to
// an empty string; flags such as NOSHADE and NOWRAP rely on that difference. The pointer refers to
// the stored value, so it must not outlive this object.
const GUIString* HTMLTagAttributes::GetAttribute(const GUIString& name) const
{
    const auto it = mAttributes.find(name);
    return it == mAttributes.end() ? nullptr : &it->second;
}

// Unlike GetIntParam, this overwrites value with an empty string when the attribute is missing, so
// no earlier text survives in the caller's field.
void HTMLTagAttributes::GetAttribute(const GUIString& name, GUIString& value) const
{
    const GUIString* found = GetAttribute(name);
    value = found ? *found : GUIString();
}

// Leaves value unchanged and returns false when the attribute is missing or does not start with a
// number. Callers depend on this: they store the default first and then call, often ignoring the
// result.
bool HTMLTagAttributes::GetIntParam(const GUIString& name, int& value) const
{
    const GUIString* found = GetAttribute(name);
    return found && ReadDecimal(*found, 0, value);
}

// Packs two kinds of length into one int: "120" gives 120 and "50%" gives -50. Missing, empty or
// non-numeric values give 0. The percent sign counts only as the very last character.
int HTMLTagAttributes::GetAbsOrPercentParam(const GUIString& name) const
{
    const GUIString* found = GetAttribute(name);
    if (!found || found->empty())
        return 0;
    const int n = ToIntSaturated(*found, 0);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; INT32_MAX
    // is used in its place.
    return found->at(found->length() - 1) == '%' ? (n == INT32_MIN ? INT32_MAX : -n) : n;
}

// Accepts a colour name or hexadecimal digits with or without '#', and returns 0xRRGGBB, or -1
// when there is no usable colour. A leading '#' skips the name lookup; otherwise names are tried
// first, and only an unknown name is read as digits.
int HTMLTagAttributes::GetColor(const GUIString& name) const
{
    const GUIString* found = GetAttribute(name);
    if (!found || found->empty())
        return -1;
    int start = 0;
    if (found->at(0) == '#') {
        start = 1;
    } else {
        const int named = LookUpHTMLColor(*found);
        if (named >= 0)
            return named;
    }
    int value = 0;
    int digits = 0;
    // At most six digits are read and anything after them is ignored. A character that is not a
    // digit among those six rejects the whole value.
    for (int i = start; i < found->length() && digits < 6; ++i, ++digits) {
        const int d = HexDigit(found->at(i));
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    // Without this test a lone "#" would come out as 0, which is black.
    if (digits == 0)
        return -1;
    // Short values are filled with zeros on the right: "#FF8" is read as 0xFF8 with three digits,
    // shifted left by 12 bits, and becomes 0xFF8000. Six digits shift by nothing.
    return value << (4 * (6 - digits));
}

// False for a missing attribute, so callers need no separate check. The whole value must match;
// surrounding spaces are not trimmed.
bool HTMLTagAttributes::Is(const GUIString& name, const char* keyword) const
{
    const GUIString* found = GetAttribute(name);
    return found && EqualsNoCase(*found, keyword);
}

// JUSTIFY is accepted but treated as LEFT.
HTMLAlign HTMLTagAttributes::GetBlockAlign(const GUIString& name, const HTMLAlign def) const
{
    static const AlignKeyword kKeywords[] = {{"LEFT", HTMLAlign_Left},
                                             {"JUSTIFY", HTMLAlign_Left},
                                             {"CENTER", HTMLAlign_Center},
                                             {"RIGHT", HTMLAlign_Right}};
    return FindAlign(*this, name, kKeywords, def);
}

HTMLAlign HTMLTagAttributes::GetStandardHAlign(const GUIString& name, const HTMLAlign def) const
{
    static const AlignKeyword kKeywords[] = {
        {"LEFT", HTMLAlign_Left}, {"CENTER", HTMLAlign_Center}, {"RIGHT", HTMLAlign_Right}};
    return FindAlign(*this, name, kKeywords, def);
}

// Differs from GetStandardHAlign in also taking MIDDLE as a word for centring.
HTMLAlign HTMLTagAttributes::GetTableDataHAlign(const GUIString& name, const HTMLAlign def) const
{
    static const AlignKeyword kKeywords[] = {{"LEFT", HTMLAlign_Left},
                                             {"CENTER", HTMLAlign_Center},
                                             {"MIDDLE", HTMLAlign_Center},
                                             {"RIGHT", HTMLAlign_Right}};
    return FindAlign(*this, name, kKeywords, def);
}

// CENTER and MIDDLE mean the same here.
HTMLAlign HTMLTagAttributes::GetTableDataVAlign(const GUIString& name, const HTMLAlign def) const
{
    static const AlignKeyword kKeywords[] = {{"TOP", HTMLAlign_Top},
                                             {"MIDDLE", HTMLAlign_Middle},
                                             {"CENTER", HTMLAlign_Middle},
                                             {"BOTTOM", HTMLAlign_Bottom}};
    return FindAlign(*this, name, kKeywords, def);
}

namespace {

// An absolute length kept within what the layout can hold; percentages (negative) stay.
int ClampLength(const int value)
{
    return value > kHTMLMaxLength ? kHTMLMaxLength : value;
}

// Spacing has no percentage form, so negative values become 0 instead of being kept as in
// ClampLength.
int ClampSpacing(const int value)
{
    return std::clamp(value, 0, kHTMLMaxSpacing);
}

} // namespace

HTMLTag::~HTMLTag() = default;

// A derived tag class without its own version ignores its attributes.
void HTMLTag::ParseAttributes(HTMLTagAttributes&) {}

void HTMLBodyTag::ParseAttributes(HTMLTagAttributes& a)
{
    mBGColor = a.GetColor("BGCOLOR");
    mTextColor = a.GetColor("TEXT");
    mLinkColor = a.GetColor("LINK");
    mALinkColor = a.GetColor("ALINK");
    a.GetAttribute("BACKGROUND", mBackground);
    // The shared margin is read first and copied to the opposite side, then the single-side
    // attributes below override it. MARGINWIDTH=10 with RIGHTMARGIN=4 gives left 10 and right 4;
    // reading them in the other order would lose the 4. Margins that are not given keep their
    // earlier values.
    if (a.GetIntParam("MARGINWIDTH", mLeftMargin))
        mRightMargin = mLeftMargin;
    if (a.GetIntParam("MARGINHEIGHT", mTopMargin))
        mBottomMargin = mTopMargin;
    a.GetIntParam("LEFTMARGIN", mLeftMargin);
    a.GetIntParam("RIGHTMARGIN", mRightMargin);
    a.GetIntParam("TOPMARGIN", mTopMargin);
    a.GetIntParam("BOTTOMMARGIN", mBottomMargin);
}

void HTMLAnchorTag::ParseAttributes(HTMLTagAttributes& a)
{
    a.GetAttribute("HREF", mHRef);
    a.GetAttribute("NAME", mName);
    // Any other TARGET, or none, gives false. The comparison ignores case.
    mOpenInBrowser = a.Is("TARGET", "_browser");
}

// Flags are only set here, never cleared, so a missing or unknown CLEAR leaves them as they were.
void HTMLLineBreakTag::ParseAttributes(HTMLTagAttributes& a)
{
    if (a.Is("CLEAR", "LEFT"))
        mClearLeft = true;
    else if (a.Is("CLEAR", "RIGHT"))
        mClearRight = true;
    else if (a.Is("CLEAR", "ALL"))
        mClearLeft = mClearRight = true;
}

void HTMLHorizontalRuleTag::ParseAttributes(HTMLTagAttributes& a)
{
    mSize = 0;
    a.GetIntParam("SIZE", mSize);
    // A missing, zero or negative SIZE becomes 2, and larger values are held to kHTMLMaxSize.
    mSize = mSize < 1 ? 2 : std::min(mSize, kHTMLMaxSize);
    mWidth = ClampLength(a.GetAbsOrPercentParam("WIDTH"));
    mNoShade = a.GetAttribute("NOSHADE") != nullptr;
    mAlign = HTMLAlign_Center;
    if (a.Is("ALIGN", "RIGHT"))
        mAlign = HTMLAlign_Right;
    else if (a.Is("ALIGN", "LEFT"))
        mAlign = HTMLAlign_Left;
}

void HTMLBlockTag::ParseAttributes(HTMLTagAttributes& a)
{
    // None as the default keeps a block without a recognised ALIGN apart from one that asks for
    // LEFT.
    mAlign = a.GetBlockAlign("ALIGN", HTMLAlign_None);
}

void HTMLHeadingTag::ParseAttributes(HTMLTagAttributes& a)
{
    mAlign = a.GetBlockAlign("ALIGN", HTMLAlign_None);
}

void HTMLFontTag::ParseAttributes(HTMLTagAttributes& a)
{
    a.GetAttribute("FACE", mFace);
    // Only the first name of a list is kept: "Arial, Helvetica" becomes "Arial".
    const int comma = mFace.GetData()->find(',', 0);
    if (comma >= 0)
        mFace.erase(comma, mFace.length() - comma);
    // 0 means no size was given. A signed SIZE is relative to 3: "+2" gives 5, "-1" gives 2, "+9"
    // stops at 7 and "-5" stops at 1. An unsigned one is stored as read.
    mSize = 0;
    const GUIString* size = a.GetAttribute("SIZE");
    if (size && !size->empty()) {
        if (size->at(0) == '+')
            mSize = static_cast<int>(std::min<int64_t>(int64_t{ToIntSaturated(*size, 1)} + 3, 7));
        else if (size->at(0) == '-')
            mSize = static_cast<int>(std::max<int64_t>(3 - int64_t{ToIntSaturated(*size, 1)}, 1));
        else
            mSize = ToIntSaturated(*size, 0);
    }
    mColor = a.GetColor("COLOR");
}

void HTMLImageMapTag::ParseAttributes(HTMLTagAttributes& a)
{
    a.GetAttribute("NAME", mName);
}

void HTMLAreaTag::ParseAttributes(HTMLTagAttributes& a)
{
    a.GetAttribute("HREF", mHRef);
    const GUIString* coords = a.GetAttribute("COORDS");
    if (coords) {
        // The coordinates are cleared to -1 first, so after a short list the unread ones are
        // recognisable: "10,20" leaves mRight and mBottom at -1. Without COORDS the rectangle,
        // mValid and mOpenInBrowser all keep their earlier values.
        int32_t* fields[4] = {&mLeft, &mTop, &mRight, &mBottom};
        for (int32_t* f : fields)
            *f = -1;
        // "%d,%d,%d,%d": each number after the comma that ends the one before.
        int pos = 0;
        int read = 0;
        for (int32_t* f : fields) {
            // From the second number on, a comma must stand exactly where the previous number
            // ended. "1, 2" is accepted because ReadDecimal skips the space, but "1 ,2" stops
            // after the first number.
            if (read > 0) {
                if (pos >= coords->length() || coords->at(pos) != ',')
                    break;
                ++pos;
            }
            int value = 0;
            if (!ReadDecimal(*coords, pos, value))
                break;
            *f = value;
            ++read;
            // ReadDecimal does not report where it stopped, so pos walks over the same whitespace,
            // sign and digits again. These steps must stay in line with ReadNumber, or the comma
            // test looks at the wrong character.
            while (pos < coords->length() && coords->at(pos) < 256 &&
                   std::isspace(static_cast<int>(coords->at(pos))))
                ++pos;
            if (pos < coords->length() && (coords->at(pos) == '-' || coords->at(pos) == '+'))
                ++pos;
            while (pos < coords->length() && coords->at(pos) >= '0' && coords->at(pos) <= '9')
                ++pos;
        }
        // All four numbers are required, and since -1 marks an unread field, a coordinate written
        // as -1 makes the area invalid too. Text after the fourth number is ignored.
        mValid = read == 4 && mLeft != -1 && mTop != -1 && mRight != -1 && mBottom != -1;
        if (mValid)
            mOpenInBrowser = a.Is("TARGET", "_browser");
    }
}

void HTMLImageTag::ParseAttributes(HTMLTagAttributes& a)
{
    a.GetAttribute("SRC", mSrc);
    const GUIString* map = a.GetAttribute("USEMAP");
    // Only a reference of the form "#name" is taken, and it is stored without the '#', the form in
    // which HTMLImageMapTag reads NAME. A bare "#" or any other text leaves mMapName unchanged.
    if (map && map->length() > 1 && map->at(0) == '#') {
        mMapName = *map;
        mMapName.erase(0, 1);
    }
    mAlign = HTMLAlign_None;
    mHSpace = 0;
    if (a.Is("ALIGN", "LEFT")) {
        mAlign = HTMLAlign_Left;
        // Left and right pictures get a gap of 3 by default. HSPACE is read further down so that
        // an explicit value, including 0, replaces it.
        mHSpace = 3;
    } else if (a.Is("ALIGN", "RIGHT")) {
        mAlign = HTMLAlign_Right;
        mHSpace = 3;
    } else if (a.Is("ALIGN", "MIDDLE")) {
        mAlign = HTMLAlign_Middle;
    } else if (a.Is("ALIGN", "TOP")) {
        mAlign = HTMLAlign_Top;
    }
    mVSpace = 0;
    mWidth = 0;
    mHeight = 0;
    // -1 records that no BORDER was given, as distinct from BORDER=0.
    mBorder = -1;
    a.GetIntParam("HSPACE", mHSpace);
    a.GetIntParam("VSPACE", mVSpace);
    a.GetIntParam("WIDTH", mWidth);
    a.GetIntParam("HEIGHT", mHeight);
    const bool border = a.GetIntParam("BORDER", mBorder);
    mWidth = std::clamp(mWidth, 0, kHTMLMaxLength);
    mHeight = std::clamp(mHeight, 0, kHTMLMaxLength);
    // Clamped only when a number was read, since clamping would turn the -1 marker into 0.
    if (border)
        mBorder = ClampSpacing(mBorder);
}

void HTMLInputTag::ParseAttributes(HTMLTagAttributes& a)
{
    // TYPE is consulted only while the type is still None; a type set beforehand stays. A missing
    // or unknown TYPE falls back to a text field.
    if (mInputType == HTMLInputType_None) {
        static const struct
        {
            const char* mName;
            HTMLInputType mType;
        } kinds[] = {{"Button", HTMLInputType_Button},     {"Submit", HTMLInputType_Submit},
                     {"Reset", HTMLInputType_Reset},       {"Radio", HTMLInputType_Radio},
                     {"Checkbox", HTMLInputType_Checkbox}, {"Hidden", HTMLInputType_Hidden},
                     {"Image", HTMLInputType_Image},       {"Select", HTMLInputType_Select},
                     {"Password", HTMLInputType_Password}};
        mInputType = HTMLInputType_Text;
        for (const auto& kind : kinds)
            if (a.Is("TYPE", kind.mName)) {
                mInputType = kind.mType;
                break;
            }
    }
    a.GetAttribute("VALUE", mValue);
    // The default captions depend on the type, so this follows the choice above. An empty VALUE
    // gets the caption as well as a missing one.
    if (mValue.empty() && mInputType == HTMLInputType_Submit)
        mValue = "Submit";
    if (mValue.empty() && mInputType == HTMLInputType_Reset)
        mValue = "Reset";
    if (mInputType == HTMLInputType_Image)
        a.GetAttribute("SRC", mSrc);
    if (mInputType == HTMLInputType_Password || mInputType == HTMLInputType_Text) {
        // Defaults go in before the reads and limits are applied after them, so SIZE=0 ends as 1
        // and a negative MAXLENGTH as 0. For other input types these fields are left untouched.
        mSize = 20;
        mMaxLength = 0;
        a.GetIntParam("SIZE", mSize);
        a.GetIntParam("MAXLENGTH", mMaxLength);
        mSize = std::clamp(mSize, 1, kHTMLMaxSize);
        mMaxLength = std::max(mMaxLength, 0);
        mReadOnly = a.GetAttribute("READONLY") != nullptr;
    }
}

void HTMLListTag::ParseAttributes(HTMLTagAttributes& a)
{
    const GUIString* type = a.GetAttribute("TYPE");
    // mType must already be set, because it decides how TYPE is read: by exact case for ordered
    // lists, without regard to case for the others. An unrecognised value leaves Decimal or Auto.
    if (mType == HTMLTagType_OrderedList) {
        mListStyle = HTMLListStyle_Decimal;
        if (type) {
            if (EqualsExactly(*type, "1"))
                mListStyle = HTMLListStyle_Decimal;
            else if (EqualsExactly(*type, "a"))
                mListStyle = HTMLListStyle_LowerAlpha;
            else if (EqualsExactly(*type, "A"))
                mListStyle = HTMLListStyle_UpperAlpha;
            else if (EqualsExactly(*type, "i"))
                mListStyle = HTMLListStyle_LowerRoman;
            else if (EqualsExactly(*type, "I"))
                mListStyle = HTMLListStyle_UpperRoman;
        }
    } else {
        mListStyle = HTMLListStyle_Auto;
        if (a.Is("TYPE", "disc"))
            mListStyle = HTMLListStyle_Disc;
        else if (a.Is("TYPE", "circle"))
            mListStyle = HTMLListStyle_Circle;
        else if (a.Is("TYPE", "square"))
            mListStyle = HTMLListStyle_Square;
    }
    mStart = 1;
    a.GetIntParam("START", mStart);
    // Numbering cannot start below 1, so START=0 or START=-4 becomes 1.
    mStart = std::max(mStart, 1);
}

// The style is Disc whatever attributes the item carries.
void HTMLListItemTag::ParseAttributes(HTMLTagAttributes&)
{
    mListStyle = HTMLListStyle_Disc;
}

void HTMLTableTag::ParseAttributes(HTMLTagAttributes& a)
{
    mCellSpacing = 2;
    mCellPadding = 1;
    a.GetIntParam("CELLSPACING", mCellSpacing);
    a.GetIntParam("CELLPADDING", mCellPadding);
    mCellSpacing = ClampSpacing(mCellSpacing);
    mCellPadding = ClampSpacing(mCellPadding);
    mBorder = 0;
    const GUIString* border = a.GetAttribute("BORDER");
    if (border) {
        mBorder = ToIntSaturated(*border, 0);
        // BORDER without a number still asks for a border: an empty value or "yes" reads as 0 and
        // becomes 1. A value beginning with '0', as in BORDER=0, stays at no border, and "-3" is
        // clamped to 0 below.
        if (mBorder == 0 && (border->empty() || border->at(0) != '0'))
            mBorder = 1;
        mBorder = ClampSpacing(mBorder);
    }
    mBGColor = a.GetColor("BGCOLOR");
    mWidth = ClampLength(a.GetAbsOrPercentParam("WIDTH"));
    mAlign = a.GetStandardHAlign("ALIGN", HTMLAlign_None);
}

void HTMLTableRowTag::ParseAttributes(HTMLTagAttributes& a)
{
    mBGColor = a.GetColor("BGCOLOR");
    mHAlign = a.GetTableDataHAlign("ALIGN", HTMLAlign_Left);
    mVAlign = a.GetTableDataVAlign("VALIGN", HTMLAlign_Middle);
}

void HTMLTableDataTag::ParseAttributes(HTMLTagAttributes& a)
{
    mNoWrap = a.GetAttribute("NOWRAP") != nullptr;
    mBGColor = a.GetColor("BGCOLOR");
    // 0 is only a starting value; the clamp raises a missing, zero or negative span to 1, so a
    // cell covers at least one row and column.
    mRowSpan = 0;
    mColSpan = 0;
    a.GetIntParam("ROWSPAN", mRowSpan);
    a.GetIntParam("COLSPAN", mColSpan);
    mRowSpan = std::clamp(mRowSpan, 1, kHTMLMaxRowSpan);
    mColSpan = std::clamp(mColSpan, 1, kHTMLMaxColSpan);
    mWidth = ClampLength(a.GetAbsOrPercentParam("WIDTH"));
    mHeight = 0;
    a.GetIntParam("HEIGHT", mHeight);
    mHeight = std::clamp(mHeight, 0, kHTMLMaxLength);
    // Header cells are centred by default and other cells go left, so mType has to be set before
    // this runs.
    mHAlign = a.GetTableDataHAlign("ALIGN", mType == HTMLTagType_TableHeader ? HTMLAlign_Center
                                                                             : HTMLAlign_Left);
    // The default is None here, where a row uses Middle, so a cell without a recognised VALIGN can
    // be told from one that names an alignment.
    mVAlign = a.GetTableDataVAlign("VALIGN", HTMLAlign_None);
}

} // namespace QORAPI
