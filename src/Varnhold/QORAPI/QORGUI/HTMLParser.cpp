/*
 * Turns page characters into tags appended to mDocument. Parse repeats GetNextTag, which reads one
 * text run and then, at a '<', hands over to GetActualTag for the tag, its attributes or a
 * comment. All of them read through GetChar, which empties the mPushback stack before it touches
 * mFile; a text is simply loaded into that stack, so files and texts share one path. Looking ahead
 * means reading and putting back, last character first. CloseFile empties both sources, so it has
 * to run before new input is set, and Parse runs it again at the end.
 */
#include "HTMLParser.h"

#include "PlatFile.h"
#include "StringUtil.h"

#include <cctype>
#include <cstring>

namespace QORAPI {

// The order of rows counts where names differ only in case, as the later row wins the lookup
// without case: "AGRAVE" gives 0x00E0 from "agrave", while "LARR" gives 0x21D0 from "lArr". Moving
// rows changes what such spellings mean.
const HTMLEntity anEntityTable[252] = {
    {"nbsp", 0x00A0},    {"iexcl", 0x00A1},   {"cent", 0x00A2},     {"pound", 0x00A3},
    {"curren", 0x00A4},  {"yen", 0x00A5},     {"brvbar", 0x00A6},   {"sect", 0x00A7},
    {"uml", 0x00A8},     {"copy", 0x00A9},    {"ordf", 0x00AA},     {"laquo", 0x00AB},
    {"not", 0x00AC},     {"shy", 0x00AD},     {"reg", 0x00AE},      {"macr", 0x00AF},
    {"deg", 0x00B0},     {"plusmn", 0x00B1},  {"sup2", 0x00B2},     {"sup3", 0x00B3},
    {"acute", 0x00B4},   {"micro", 0x00B5},   {"para", 0x00B6},     {"middot", 0x00B7},
    {"cedil", 0x00B8},   {"sup1", 0x00B9},    {"ordm", 0x00BA},     {"raquo", 0x00BB},
    {"frac14", 0x00BC},  {"frac12", 0x00BD},  {"frac34", 0x00BE},   {"iquest", 0x00BF},
    {"Agrave", 0x00C0},  {"Aacute", 0x00C1},  {"Acirc", 0x00C2},    {"Atilde", 0x00C3},
    {"Auml", 0x00C4},    {"Aring", 0x00C5},   {"AElig", 0x00C6},    {"Ccedil", 0x00C7},
    {"Egrave", 0x00C8},  {"Eacute", 0x00C9},  {"Ecirc", 0x00CA},    {"Euml", 0x00CB},
    {"Igrave", 0x00CC},  {"Iacute", 0x00CD},  {"Icirc", 0x00CE},    {"Iuml", 0x00CF},
    {"ETH", 0x00D0},     {"Ntilde", 0x00D1},  {"Ograve", 0x00D2},   {"Oacute", 0x00D3},
    {"Ocirc", 0x00D4},   {"Otilde", 0x00D5},  {"Ouml", 0x00D6},     {"times", 0x00D7},
    {"Oslash", 0x00D8},  {"Ugrave", 0x00D9},  {"Uacute", 0x00DA},   {"Ucirc", 0x00DB},
    {"Uuml", 0x00DC},    {"Yacute", 0x00DD},  {"THORN", 0x00DE},    {"szlig", 0x00DF},
    {"agrave", 0x00E0},  {"aacute", 0x00E1},  {"acirc", 0x00E2},    {"atilde", 0x00E3},
    {"auml", 0x00E4},    {"aring", 0x00E5},   {"aelig", 0x00E6},    {"ccedil", 0x00E7},
    {"egrave", 0x00E8},  {"eacute", 0x00E9},  {"ecirc", 0x00EA},    {"euml", 0x00EB},
    {"igrave", 0x00EC},  {"iacute", 0x00ED},  {"icirc", 0x00EE},    {"iuml", 0x00EF},
    {"eth", 0x00F0},     {"ntilde", 0x00F1},  {"ograve", 0x00F2},   {"oacute", 0x00F3},
    {"ocirc", 0x00F4},   {"otilde", 0x00F5},  {"ouml", 0x00F6},     {"divide", 0x00F7},
    {"oslash", 0x00F8},  {"ugrave", 0x00F9},  {"uacute", 0x00FA},   {"ucirc", 0x00FB},
    {"uuml", 0x00FC},    {"yacute", 0x00FD},  {"thorn", 0x00FE},    {"yuml", 0x00FF},
    {"quot", 0x0022},    {"amp", 0x0026},     {"lt", 0x003C},       {"gt", 0x003E},
    {"OElig", 0x0152},   {"oelig", 0x0153},   {"Scaron", 0x0160},   {"scaron", 0x0161},
    {"Yuml", 0x0178},    {"circ", 0x02C6},    {"tilde", 0x02DC},    {"ensp", 0x2002},
    {"emsp", 0x2003},    {"thinsp", 0x2009},  {"zwnj", 0x200C},     {"zwj", 0x200D},
    {"lrm", 0x200E},     {"rlm", 0x200F},     {"ndash", 0x2013},    {"mdash", 0x2014},
    {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"sbquo", 0x201A},    {"ldquo", 0x201C},
    {"rdquo", 0x201D},   {"bdquo", 0x201E},   {"dagger", 0x2020},   {"Dagger", 0x2021},
    {"permil", 0x2030},  {"lsaquo", 0x2039},  {"rsaquo", 0x203A},   {"euro", 0x20AC},
    {"fnof", 0x0192},    {"Alpha", 0x0391},   {"Beta", 0x0392},     {"Gamma", 0x0393},
    {"Delta", 0x0394},   {"Epsilon", 0x0395}, {"Zeta", 0x0396},     {"Eta", 0x0397},
    {"Theta", 0x0398},   {"Iota", 0x0399},    {"Kappa", 0x039A},    {"Lambda", 0x039B},
    {"Mu", 0x039C},      {"Nu", 0x039D},      {"Xi", 0x039E},       {"Omicron", 0x039F},
    {"Pi", 0x03A0},      {"Rho", 0x03A1},     {"Sigma", 0x03A3},    {"Tau", 0x03A4},
    {"Upsilon", 0x03A5}, {"Phi", 0x03A6},     {"Chi", 0x03A7},      {"Psi", 0x03A8},
    {"Omega", 0x03A9},   {"alpha", 0x03B1},   {"beta", 0x03B2},     {"gamma", 0x03B3},
    {"delta", 0x03B4},   {"epsilon", 0x03B5}, {"zeta", 0x03B6},     {"eta", 0x03B7},
    {"theta", 0x03B8},   {"iota", 0x03B9},    {"kappa", 0x03BA},    {"lambda", 0x03BB},
    {"mu", 0x03BC},      {"nu", 0x03BD},      {"xi", 0x03BE},       {"omicron", 0x03BF},
    {"pi", 0x03C0},      {"rho", 0x03C1},     {"sigmaf", 0x03C2},   {"sigma", 0x03C3},
    {"tau", 0x03C4},     {"upsilon", 0x03C5}, {"phi", 0x03C6},      {"chi", 0x03C7},
    {"psi", 0x03C8},     {"omega", 0x03C9},   {"thetasym", 0x03D1}, {"upsih", 0x03D2},
    {"piv", 0x03D6},     {"bull", 0x2022},    {"hellip", 0x2026},   {"prime", 0x2032},
    {"Prime", 0x2033},   {"oline", 0x203E},   {"frasl", 0x2044},    {"weierp", 0x2118},
    {"image", 0x2111},   {"real", 0x211C},    {"trade", 0x2122},    {"alefsym", 0x2135},
    {"larr", 0x2190},    {"uarr", 0x2191},    {"rarr", 0x2192},     {"darr", 0x2193},
    {"harr", 0x2194},    {"crarr", 0x21B5},   {"lArr", 0x21D0},     {"uArr", 0x21D1},
    {"rArr", 0x21D2},    {"dArr", 0x21D3},    {"hArr", 0x21D4},     {"forall", 0x2200},
    {"part", 0x2202},    {"exist", 0x2203},   {"empty", 0x2205},    {"nabla", 0x2207},
    {"isin", 0x2208},    {"notin", 0x2209},   {"ni", 0x220B},       {"prod", 0x220F},
    {"sum", 0x2211},     {"minus", 0x2212},   {"lowast", 0x2217},   {"radic", 0x221A},
    {"prop", 0x221D},    {"infin", 0x221E},   {"ang", 0x2220},      {"and", 0x2227},
    {"or", 0x2228},      {"cap", 0x2229},     {"cup", 0x222A},      {"int", 0x222B},
    {"there4", 0x2234},  {"sim", 0x223C},     {"cong", 0x2245},     {"asymp", 0x2248},
    {"ne", 0x2260},      {"equiv", 0x2261},   {"le", 0x2264},       {"ge", 0x2265},
    {"sub", 0x2282},     {"sup", 0x2283},     {"nsub", 0x2284},     {"sube", 0x2286},
    {"supe", 0x2287},    {"oplus", 0x2295},   {"otimes", 0x2297},   {"perp", 0x22A5},
    {"sdot", 0x22C5},    {"lceil", 0x2308},   {"rceil", 0x2309},    {"lfloor", 0x230A},
    {"rfloor", 0x230B},  {"lang", 0x2329},    {"rang", 0x232A},     {"loz", 0x25CA},
    {"spades", 0x2660},  {"clubs", 0x2663},   {"hearts", 0x2665},   {"diams", 0x2666},
};

namespace {

// A GUIString holds at most kGUIStringMaxLength characters; a longer run goes on in the next
// word.
constexpr size_t kMaxWord = kGUIStringMaxLength;

// The range test has to come first: std::isspace is undefined for values that fit neither an
// unsigned char nor EOF, and c may be any character code. The end mark -1 and characters above 255
// count as no space.
bool IsSpace(const int c)
{
    return c >= 0 && c <= 255 && std::isspace(c) != 0;
}

// Two indexes over the same table, because case carries meaning in entity names: mExact keeps
// "Eacute" and "eacute" apart, mNoCase answers for spellings such as "NBSP" that mExact lacks.
struct EntityMaps
{
    std::map<std::string, uint32_t> mExact;
    std::map<std::string, uint32_t, StringLessNoCase> mNoCase;
};

const EntityMaps& GetEntityMaps()
{
    // A local static is filled once, on the first call, even when several threads arrive together.
    static const EntityMaps maps = [] {
        EntityMaps m;
        for (const HTMLEntity& entity : anEntityTable) {
            m.mExact[entity.mName] = entity.mCode;
            // Assignment through [] overwrites, which is what lets the later of two names
            // differing in case win here; emplace or insert would keep the earlier one.
            m.mNoCase[entity.mName] = entity.mCode;
        }
        return m;
    }();
    return maps;
}

// Gives classes with a constructor without arguments the signature the tag table needs. The type
// passed in is ignored.
template <class Tag>
HTMLTag* MakeTag(HTMLTagType)
{
    return new Tag();
}

// For a class that serves several names, which must be told its type: H1 to H6 all make an
// HTMLHeadingTag and TD and TH an HTMLTableDataTag.
template <class Tag>
HTMLTag* MakeTypedTag(const HTMLTagType type)
{
    return new Tag(type);
}

// PRE and CENTER have no class of their own here; the Break flag on a plain HTMLTag is what sets
// them apart from B or I.
HTMLTag* TagBlockElemFactory(const HTMLTagType type)
{
    return new HTMLTag(type, HTMLTagFlag_Break);
}

HTMLTag* TagFactory(const HTMLTagType type)
{
    return new HTMLTag(type, 0);
}

// The Skip flag makes GetActualTag pass over the element's content with SkipTag instead of parsing
// attributes.
HTMLTag* TagSkipFactory(const HTMLTagType type)
{
    return new HTMLTag(type, HTMLTagFlag_Skip);
}

// INPUT and SELECT share HTMLInputTag, so the two factories differ in the input type they pass,
// not in the tag type, which they ignore.
HTMLTag* TagInputFactory(HTMLTagType)
{
    return new HTMLInputTag(HTMLInputType_None);
}

HTMLTag* TagSelectFactory(HTMLTagType)
{
    return new HTMLInputTag(HTMLInputType_Select);
}

} // namespace

// 0 can stand for an unknown name because no row of the table has the code 0.
uint32_t LookUpHTMLEntity(const std::string& name)
{
    const EntityMaps& maps = GetEntityMaps();
    const auto exact = maps.mExact.find(name);
    if (exact != maps.mExact.end())
        return exact->second;
    const auto folded = maps.mNoCase.find(name);
    return folded == maps.mNoCase.end() ? 0 : folded->second;
}

uint32_t MapHTMLByte(const uint32_t c)
{
    // Indexed by c - 0x80, so it needs 32 entries for 0x80 to 0x9F. Byte 0x93 takes entry 19,
    // which is 0x201C. Places without a character of their own hold the byte value itself.
    static const uint16_t kHigh[32] = {
        0x0080, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    };
    return c >= 0x80 && c <= 0x9F ? kHigh[c - 0x80] : c;
}

// The map is shared by all parsers and stays unchanged once built, so each parser just keeps a
// pointer to it.
const HTMLParser::TagNameMap& HTMLParser::GetTagNameMap()
{
    static const TagNameMap map = [] {
        struct Row
        {
            const char* mName;
            HTMLTagType mType;
            HTMLTag* (*mFactory)(HTMLTagType);
        };
        // Names may share a type: B and STRONG both become HTMLTagType_Bold, so the document no
        // longer shows which one the page used. A new name needs a row with a factory that fits
        // its class.
        const Row rows[] = {
            {"BODY", HTMLTagType_Body, MakeTag<HTMLBodyTag>},
            {"BR", HTMLTagType_LineBreak, MakeTag<HTMLLineBreakTag>},
            {"HR", HTMLTagType_HorizontalRule, MakeTag<HTMLHorizontalRuleTag>},
            {"P", HTMLTagType_Paragraph, MakeTypedTag<HTMLBlockTag>},
            {"DIV", HTMLTagType_Div, MakeTypedTag<HTMLBlockTag>},
            {"TABLE", HTMLTagType_Table, MakeTag<HTMLTableTag>},
            {"TR", HTMLTagType_TableRow, MakeTag<HTMLTableRowTag>},
            {"TD", HTMLTagType_TableData, MakeTypedTag<HTMLTableDataTag>},
            {"TH", HTMLTagType_TableHeader, MakeTypedTag<HTMLTableDataTag>},
            {"H1", HTMLTagType_Heading1, MakeTypedTag<HTMLHeadingTag>},
            {"H2", HTMLTagType_Heading2, MakeTypedTag<HTMLHeadingTag>},
            {"H3", HTMLTagType_Heading3, MakeTypedTag<HTMLHeadingTag>},
            {"H4", HTMLTagType_Heading4, MakeTypedTag<HTMLHeadingTag>},
            {"H5", HTMLTagType_Heading5, MakeTypedTag<HTMLHeadingTag>},
            {"H6", HTMLTagType_Heading6, MakeTypedTag<HTMLHeadingTag>},
            {"UL", HTMLTagType_UnorderedList, MakeTypedTag<HTMLListTag>},
            {"OL", HTMLTagType_OrderedList, MakeTypedTag<HTMLListTag>},
            {"LI", HTMLTagType_ListItem, MakeTag<HTMLListItemTag>},
            {"PRE", HTMLTagType_Pre, TagBlockElemFactory},
            {"CENTER", HTMLTagType_Center, TagBlockElemFactory},
            {"A", HTMLTagType_Anchor, MakeTag<HTMLAnchorTag>},
            {"B", HTMLTagType_Bold, TagFactory},
            {"STRONG", HTMLTagType_Bold, TagFactory},
            {"I", HTMLTagType_Italic, TagFactory},
            {"EM", HTMLTagType_Italic, TagFactory},
            {"U", HTMLTagType_Underline, TagFactory},
            {"CODE", HTMLTagType_Code, TagFactory},
            {"TT", HTMLTagType_Code, TagFactory},
            {"KBD", HTMLTagType_Code, TagFactory},
            {"SAMP", HTMLTagType_Code, TagFactory},
            {"SMALL", HTMLTagType_Small, TagFactory},
            {"BIG", HTMLTagType_Big, TagFactory},
            {"IMG", HTMLTagType_Image, MakeTag<HTMLImageTag>},
            {"MAP", HTMLTagType_ImageMap, MakeTag<HTMLImageMapTag>},
            {"AREA", HTMLTagType_Area, MakeTag<HTMLAreaTag>},
            {"FONT", HTMLTagType_Font, MakeTypedTag<HTMLFontTag>},
            {"BASEFONT", HTMLTagType_BaseFont, MakeTypedTag<HTMLFontTag>},
            {"NOBR", HTMLTagType_NoBreak, TagFactory},
            {"INPUT", HTMLTagType_Input, TagInputFactory},
            {"SELECT", HTMLTagType_Select, TagSelectFactory},
            {"OPTION", HTMLTagType_Option, TagFactory},
            {"SCRIPT", HTMLTagType_Script, TagSkipFactory},
            {"STYLE", HTMLTagType_Style, TagSkipFactory},
        };
        TagNameMap m;
        for (const Row& row : rows)
            m.emplace(GUIString(row.mName), TagLookupInfo{row.mType, row.mFactory});
        return m;
    }();
    return map;
}

HTMLParser::HTMLParser() : mTagNameMap(&GetTagNameMap()) {}

HTMLParser::~HTMLParser()
{
    CloseFile();
}

// Returns the result of fclose, or 0 when no file was open. Characters put back are dropped even
// then, so calling this after loading a text would lose the text.
int HTMLParser::CloseFile()
{
    mPushback.clear();
    if (!mFile)
        return 0;
    const int result = std::fclose(mFile);
    mFile = nullptr;
    return result;
}

bool HTMLParser::ParseFromFile(const GUIString& path)
{
    // Runs before the path is checked: a refused path still ends the input of an earlier parse.
    CloseFile();
    if (path.empty())
        return false;
    mFile = PlatFOpen(path.GetString().c_str(), "r");
    if (!mFile)
        return false;
    Parse();
    return true;
}

bool HTMLParser::ParseFromText(const GUIString& text)
{
    return ParseFromText(text.GetWString());
}

bool HTMLParser::ParseFromText(const std::wstring& text)
{
    CloseFile();
    // Stored back to front, since GetChar takes from the end: "<b>" is held as ">b<" and its '<'
    // comes out first.
    mPushback.assign(text.rbegin(), text.rend());
    return Parse();
}

bool HTMLParser::InputRemains()
{
    return PeekChar() != -1;
}

// Expects the input to be set already; with neither a file nor characters put back it yields an
// empty document. An existing mDocument is emptied and filled again, so whoever still holds it
// sees the new page in place of the old one.
bool HTMLParser::Parse()
{
    mLineNum = 1;
    mAttributes.Clear();
    if (mDocument)
        mDocument->Clear();
    else
        mDocument = new HTMLDocument(GUIString());
    // GetNextTag returns false at the end of the input or inside a comment that never closes;
    // either way the tags found so far stay in the document.
    while (InputRemains())
        if (!GetNextTag())
            break;
    CloseFile();
    return true;
}

// Returns the next character or -1 at the end. Only bytes fresh from the file go through
// MapHTMLByte; characters of a text and those put back are taken as they are, so nothing is mapped
// twice.
int HTMLParser::GetChar()
{
    int c = -1;
    if (!mPushback.empty()) {
        c = static_cast<int>(mPushback.back());
        mPushback.pop_back();
    } else if (mFile) {
        const int byte = std::fgetc(mFile);
        c = byte == EOF ? -1 : static_cast<int>(MapHTMLByte(static_cast<uint32_t>(byte)));
    }
    if (c == '\n')
        ++mLineNum;
    return c;
}

// Putting back -1 does nothing, which lets PeekChar and SkipSpace work at the end of the input.
// Several characters must go back in the reverse of the order they were read. The line count is
// taken back too, or each look at a line break would count it again.
void HTMLParser::UngetChar(const int c)
{
    if (c == -1)
        return;
    if (c == '\n')
        --mLineNum;
    mPushback.push_back(static_cast<uint32_t>(c));
}

int HTMLParser::PeekChar()
{
    const int c = GetChar();
    UngetChar(c);
    return c;
}

void HTMLParser::SkipSpace()
{
    int c = GetChar();
    while (IsSpace(c))
        c = GetChar();
    UngetChar(c);
}

// Appends to word up to a character in stops, which stays unread for the caller. With spaceStops,
// leading blanks are passed over and a blank ends the word as well. With discard, characters are
// consumed but not stored, so the result then says nothing about how many were passed.
bool HTMLParser::ReadWordInto(std::wstring& word, const char* stops, const bool spaceStops,
                              const bool discard)
{
    if (spaceStops)
        SkipSpace();
    for (;;) {
        // Tested before reading, so a full word loses nothing: the rest is still there for the
        // next call.
        if (word.size() >= kMaxWord)
            break;
        const int c = GetChar();
        if (c == -1)
            break;
        // std::strchr compares its argument as a char and also finds the closing NUL. Without the
        // limit of 255, U+013C would pass for '<' (0x3C), and without the test for 0 a NUL
        // character would match any stops.
        if (c <= 255 && ((spaceStops && IsSpace(c)) || (c != 0 && std::strchr(stops, c)))) {
            UngetChar(c);
            break;
        }
        int add = c;
        if (c == '&') {
            // Decoded after the test for stops, so "&lt;" puts a '<' into the text without ending
            // the run. On -1 the '&' itself is kept.
            const int entity = ReadEntity();
            add = entity == -1 ? '&' : entity;
        }
        if (!discard)
            word.push_back(static_cast<wchar_t>(add));
    }
    return !word.empty();
}

// Without clearFirst the new characters follow those already in word, and the length limit counts
// both.
bool HTMLParser::ReadWord(GUIString& word, const char* stops, const bool spaceStops,
                          const bool discard, const bool clearFirst)
{
    std::wstring text = clearFirst ? std::wstring() : word.GetWString();
    ReadWordInto(text, stops, spaceStops, discard);
    word = GUIString(text);
    return !text.empty();
}

// Called with the '&' already read. Reads as far as a ';', the end of the input or 20 characters,
// and returns the character's code or -1. A name can have at most 19 characters, because the
// twentieth ends the loop before its ';' is seen.
int HTMLParser::ReadEntity()
{
    std::vector<int> read;
    bool semicolon = false;
    while (read.size() < 20) {
        const int c = GetChar();
        if (c == -1)
            break;
        if (c == ';') {
            semicolon = true;
            break;
        }
        read.push_back(c);
    }
    // No ';' near enough means a plain '&', so everything goes back as text. With fewer than 20
    // characters the input has ended, and the name is still tried: "&amp" as the last thing in a
    // page gives '&'.
    if (!semicolon && read.size() >= 20) {
        for (auto it = read.rbegin(); it != read.rend(); ++it)
            UngetChar(*it);
        return -1;
    }
    if (!read.empty() && read[0] == '#') {
        size_t i = 1;
        while (i < read.size() && IsSpace(read[i]))
            ++i;
        bool negative = false;
        if (i < read.size() && read[i] == '-') {
            negative = true;
            ++i;
        }
        // Digits saturate past the largest character, so no count of them overflows.
        int64_t value = 0;
        for (; i < read.size() && read[i] >= '0' && read[i] <= '9'; ++i)
            value = std::min<int64_t>(value * 10 + (read[i] - '0'), 0x110000);
        // Only a character is one: 1 to 0x10FFFF outside the surrogates. Anything else, as
        // no digits at all, leaves the '&' as text and drops the reference.
        if (negative || value < 1 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return -1;
        // Numbers 130 to 159 are taken as Windows-1252 codes: "&#150;" takes entry 22 of the table
        // and becomes 0x2013.
        return static_cast<int>(value >= 130 && value <= 159
                                    ? MapHTMLByte(static_cast<uint32_t>(value))
                                    : static_cast<uint32_t>(value));
    }
    std::string name;
    bool narrow = true;
    for (const int c : read) {
        // Names are looked up as bytes, so a character above 255 would be cut to its low byte and
        // could match a wrong name. One such character rules the lookup out.
        if (c > 255)
            narrow = false;
        name.push_back(static_cast<char>(c));
    }
    const uint32_t code = narrow && !name.empty() ? LookUpHTMLEntity(name) : 0;
    if (code != 0)
        return static_cast<int>(code);
    // The ';' goes back first because it was read last. The characters are then read again as
    // ordinary text, so a reference among them still counts: in "&x &amp;" the first '&' stays as
    // it is and "&amp;" is decoded.
    if (semicolon)
        UngetChar(';');
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        UngetChar(*it);
    return -1;
}

// Returns whether parsing should go on. One call can add two tags, a text run and the tag that
// follows it.
bool HTMLParser::GetNextTag()
{
    std::wstring text;
    // Blanks and line breaks stay in the run as they are. Between two adjacent tags it is empty
    // and adds nothing.
    ReadWordInto(text, "<", false, false);
    if (!text.empty()) {
        const SmartPtr<HTMLTextTag> tag(new HTMLTextTag(GUIString(text)));
        tag->mLineNum = mLineNum;
        mDocument->AddTag(tag.get());
    }
    const int next = PeekChar();
    if (next == '<') {
        GetChar();
        return GetActualTag();
    }
    // A run cut at the longest text goes on; otherwise the input is over.
    return next != -1;
}

// Called with the '<' already read. Returns false only for a comment that never closes; tags and
// dropped declarations return true.
bool HTMLParser::GetActualTag()
{
    // The attributes are a member shared by all tags; without this, those of the previous tag
    // would carry over.
    mAttributes.Clear();
    bool end = false;
    if (PeekChar() == '/') {
        GetChar();
        end = true;
    }
    std::wstring name;
    ReadWordInto(name, ">", true, false);
    if (name.size() > 2 && name.compare(0, 3, L"!--") == 0) {
        // A comment without blanks or '>' is read whole as the name: "<!--x-->" gives "!--x--"
        // with '>' next.
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, L"--") == 0 && PeekChar() == '>') {
            GetChar();
            return true;
        }
        // Looks at three characters and puts two back, so it moves on by one each time and finds
        // "-->" at any offset: " b-->" is seen as " b-", "b--", "-->".
        for (;;) {
            const int a = GetChar();
            const int b = GetChar();
            const int c = GetChar();
            if (a == -1 || b == -1 || c == -1)
                return false;
            if (a == '-' && b == '-' && c == '>')
                return true;
            UngetChar(c);
            UngetChar(b);
        }
    }
    const GUIString tagName(name);
    const auto found = mTagNameMap->find(tagName);
    // An unlisted name such as "!DOCTYPE" is dropped up to the first '>', even one within quotes.
    // What follows it is parsed as usual.
    if (found == mTagNameMap->end()) {
        std::wstring skipped;
        ReadWordInto(skipped, ">", false, true);
        if (PeekChar() == '>')
            GetChar();
        return true;
    }
    const SmartPtr<HTMLTag> tag(found->second.mFactory(found->second.mType));
    tag->mLineNum = mLineNum;
    // An end tag is an object of the same class as its start tag, marked by the End flag. Whatever
    // is written after its name is dropped.
    if (end) {
        tag->mFlags |= HTMLTagFlag_End;
        std::wstring skipped;
        ReadWordInto(skipped, ">", false, true);
        if (PeekChar() == '>')
            GetChar();
        mDocument->AddTag(tag.get());
        return true;
    }
    while (InputRemains()) {
        if (PeekChar() == '>') {
            GetChar();
            break;
        }
        std::wstring attribute;
        ReadWordInto(attribute, ">=", true, false);
        // Allows blanks around the '=', as in "width = 5". A name with no '=' after it is stored
        // with an empty value.
        SkipSpace();
        std::wstring value;
        if (PeekChar() == '=') {
            GetChar();
            SkipSpace();
            const int quote = PeekChar();
            if (quote == '"' || quote == '\'') {
                GetChar();
                // The opening quote is the one stop, so the value may hold blanks, '>' and the
                // other kind of quote. With no closing quote the value runs on through the page.
                const char stops[2] = {static_cast<char>(quote), '\0'};
                ReadWordInto(value, stops, false, false);
                if (PeekChar() == quote)
                    GetChar();
            } else {
                // '=' is not a stop here, so href=a?b=c keeps "a?b=c".
                ReadWordInto(value, ">", true, false);
            }
        }
        mAttributes.AddAttribute(GUIString(attribute), GUIString(value));
    }
    if (tag->mFlags & HTMLTagFlag_Skip)
        SkipTag(tagName);
    else
        tag->ParseAttributes(mAttributes);
    // Added last, so the document receives the tag with its attributes already parsed.
    mDocument->AddTag(tag.get());
    return true;
}

// Reads raw characters, so '<' and '&' in a script or style sheet mean nothing until the end tag.
// That tag must be written without blanks; if it never comes, the rest of the input is passed
// over.
void HTMLParser::SkipTag(const GUIString& name)
{
    std::wstring target = L"</" + name.GetWString() + L">";
    for (wchar_t& c : target)
        c = static_cast<wchar_t>(FoldUpper(static_cast<uint32_t>(c)));
    // The last characters read, compared with the end tag after each one.
    std::wstring window;
    for (;;) {
        const int c = GetChar();
        if (c == -1)
            return;
        // Both sides are folded to upper case, so "<script>" is closed by "</SCRIPT>". The window
        // never grows beyond the end tag's length, 9 characters for a script.
        window.push_back(static_cast<wchar_t>(FoldUpper(static_cast<uint32_t>(c))));
        if (window.size() > target.size())
            window.erase(0, 1);
        if (window == target)
            return;
    }
}

} // namespace QORAPI
