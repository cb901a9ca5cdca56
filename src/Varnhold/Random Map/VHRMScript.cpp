/*
 * Turns script text into attribute values on a random-map record. A script is loaded whole and cut
 * into lines; a line is split into tokens, its map types are replaced, and its first token, looked
 * up in the define table, sends it to the directive handler or to a list parser whose values go to
 * VHRMApplyAttribute. An #include re-enters the reader, so the stacks of file names and line
 * numbers follow the nesting, while one stack of conditional states is shared by all open files.
 * The define and keyword tables have to be filled before reading, or directives and expressions
 * are not recognised. Conditions and expressions draw from the record's random generators, so the
 * order of evaluation is part of the result.
 */
#include "VHRMScript.h"

#include <cstdarg>
#include <cstdio>
#include <map>

#include "PlatText.h"
#include "VHModOverridables.h"
#include "VHRMAttributes.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

bool gVHRMReportErrors = false;

namespace {

typedef void (*ParseLineFunction)(VHRandomMap*, const UString&);
VHModOverridable* const sParseLine =
    gVHModOverridables.Add("VHRMParseLine", kVHOverridableSimulation, &VHRMParseLineBody);

// The token says which directive or attribute a name is; the type says whether its values are read
// as integers or reals.
struct DefineEntry
{
    int64_t mToken;
    int64_t mType;
};

// The active states of a conditional block.
constexpr int64_t kIfSkipping = 0; // no branch taken yet
constexpr int64_t kIfActive = 1;
constexpr int64_t kIfDone = 2; // a branch was taken, or the block lies in an inactive one

// Condition keywords.
constexpr int64_t kBetween = 100;
constexpr int64_t kOneOf = 101;
constexpr int64_t kAnd = 200;
constexpr int64_t kOr = 203;
constexpr int64_t kXor = 204;
constexpr int64_t kNot = 205;
constexpr int64_t kEq = 206;
constexpr int64_t kNeq = 207;
constexpr int64_t kLt = 208;
constexpr int64_t kLtEq = 209;
constexpr int64_t kGt = 210;
constexpr int64_t kGtEq = 211;
constexpr int64_t kPercent = 212;
constexpr int64_t kDefined = 1000;
constexpr int64_t kNotDefined = 1001;

std::map<UString, DefineEntry> gDefines;
std::map<UString, UString> gMapTypes;
std::map<UString, int64_t> gKeywords;
std::vector<int64_t> gIfStack;
std::vector<UString> gFileNames;
std::vector<int64_t> gLineNumbers;
std::vector<UString> gErrors;
// The top-level script last read: errors found after its reading name it.
UString gLastScript;
// The scripts read since the top-level one began, itself among them.
unsigned long gReads = 0;
VHRMScriptLoader gLoader = &VHRMLoadScriptFile;

const UString kLineSeparators(" \t\n,");
const UString kListSeparators(" \t,");
const UString kPieceSeparators(" \t(),");
const UString kParentheses("()");

bool IsActive()
{
    // The innermost state speaks for all outer blocks, because an #if inside an inactive block is
    // pushed as kIfDone and cannot become active.
    return gIfStack.empty() || gIfStack.back() == kIfActive;
}

// Splits flat, so the parentheses vanish: "Between(1,5)" becomes Between, 1 and 5. The optional
// raw list keeps the pieces as written, before map types replace them.
void Expand(const UString& text, const UString& separators, std::vector<UString>& pieces,
            std::vector<UString>* raw)
{
    std::vector<UString> split;
    text.Tokenize(separators, split);
    VHRMExpandMapTypes(split, pieces, false);
    if (raw != nullptr)
        *raw = split;
}

int64_t ReadLongOrZero(const UString& text)
{
    int64_t value = 0;
    return VHRMReadLong(text.GetText(), value) ? value : 0;
}

float ReadFloatOrZero(const UString& text)
{
    float value = 0.0f;
    return VHRMReadFloat(text.GetText(), value) ? value : 0.0f;
}

void Include(VHRandomMap* map, const UString& line)
{
    std::vector<UString> pieces;
    // Works on the untouched line, since a name with blanks or commas would be broken up in the
    // tokens. Splitting at the quotes puts the name second; without quotes there is one piece and
    // nothing is read.
    line.Tokenize(UString("\""), pieces);
    if (pieces.size() >= 2)
        VHRMReadScript(map, pieces[1]);
}

void DefineMapType(const UString& value)
{
    std::vector<UString> parts;
    value.NestedTokenize(kLineSeparators, kParentheses, parts);
    if (parts.empty())
        return;
    std::vector<UString> expanded;
    VHRMExpandMapTypes(parts, expanded, false);
    // The name is taken as written and the value after expansion, so with A standing for 5,
    // defining B as A stores "5" at once. A name without a value gets an empty text, which still
    // counts as defined.
    VHRMAddMapType(parts[0], expanded.size() > 1 ? expanded[1] : UString());
}

void Directive(VHRandomMap* map, int64_t token, const UString& line,
               const std::vector<UString>& tokens)
{
    const bool hasValue = tokens.size() > 1;
    // With no open block this is kIfDone, which keeps a stray #elif or #else from touching the
    // back of an empty stack.
    const int64_t top = gIfStack.empty() ? kIfDone : gIfStack.back();
    switch (token) {
    case kVHRMDefine:
        if (IsActive() && hasValue)
            DefineMapType(tokens[1]);
        break;
    case kVHRMIf:
        // An inactive block still pushes an entry so that its #endif has one to pop. Its condition
        // is not evaluated, so it draws no random number.
        if (!IsActive())
            gIfStack.push_back(kIfDone);
        else
            gIfStack.push_back(
                hasValue && VHRMEvaluateCondition(map, tokens[1]) != 0 ? kIfActive : kIfSkipping);
        break;
    case kVHRMElif:
        // A taken branch closes the block for good, and a condition is evaluated just while none
        // has been taken. With #if 0, #elif 1, #else the state goes from kIfSkipping to kIfActive
        // to kIfDone.
        if (top == kIfActive)
            gIfStack.back() = kIfDone;
        else if (top == kIfSkipping && hasValue && VHRMEvaluateCondition(map, tokens[1]) != 0)
            gIfStack.back() = kIfActive;
        break;
    case kVHRMElse:
        if (top == kIfActive)
            gIfStack.back() = kIfDone;
        else if (top == kIfSkipping)
            gIfStack.back() = kIfActive;
        break;
    case kVHRMEndif:
        if (!gIfStack.empty())
            gIfStack.pop_back();
        break;
    case kVHRMInclude:
        if (IsActive())
            Include(map, line);
        break;
    default: break;
    }
}

// The script errors name the innermost file and its line.
void AddError(const char* text)
{
    UString line;
    const char* const file =
        gFileNames.empty() ? gLastScript.GetText() : gFileNames.back().GetText();
    const long number = gLineNumbers.empty() ? 0 : static_cast<long>(gLineNumbers.back());
    sprintf(line, "%s (%ld) : ERROR, %s\n", file, number, text);
    gErrors.push_back(line);
    if (gVHRMReportErrors)
        std::fputs(line.GetText(), stdout);
}

bool ConditionArguments(const std::vector<UString>& pieces, unsigned long low, unsigned long high)
{
    // The bounds count the keyword as a piece, so 2 to 3 means one or two operands. The list must
    // not be empty, as the message names its first piece.
    if (pieces.size() >= low && pieces.size() <= high)
        return true;
    VHRMScriptError("too many parameters for keyword %s", pieces[0].GetText());
    return false;
}

int64_t Percent(VHRandomMap* map, int64_t c)
{
    // The cast turns a negative value into a huge one, so a single test covers both ends of the
    // range.
    if (static_cast<uint64_t>(c) > 100) {
        VHRMScriptError("out-of-range value specified, %ld, in PERCENT. Valid range is 0 to 100.",
                        static_cast<long>(c));
        return 0;
    }
    // 0 and 100 are settled without a draw, which leaves generator B where it was; drawing here
    // would shift every later result taken from it.
    if (c == 0)
        return 0;
    if (c == 100)
        return 1;
    int64_t g = VHRMRound(static_cast<float>(map->mData.mRandom2.Generate() * 100.0));
    // Rounding can give 100, which is folded into 99. For c = 30, a g of 29 yields 1 and a g of 30
    // yields 0.
    if (g == 100)
        g = 99;
    return g < c ? 1 : 0;
}

// A value list of integers or reals: each element an expression or a number, else unreadable.
template <typename T>
void ParseList(VHRandomMap* map, const UString& text, int64_t kind, const char* what,
               std::vector<T>& values)
{
    values.clear();
    std::vector<UString> split;
    // Nested splitting keeps "Between(1,5)" as one element; a flat split would cut it at its
    // comma.
    text.NestedTokenize(kListSeparators, kParentheses, split);
    std::vector<UString> tokens;
    VHRMExpandMapTypes(split, tokens, false);
    for (const UString& token : tokens) {
        // Set beforehand, so an element that fails keeps the mark. In a real list the cast rounds
        // it to -1163005952, so a comparison has to use the cast value too.
        T value = static_cast<T>(kVHRMUnreadable);
        if (token.Find("(", 0) < static_cast<unsigned long>(token.GetLength()))
            VHRMEvaluateExpression(map, token, kind, &value, sizeof value);
        else if (!VHRMParseNumber(token, kind, &value, sizeof value))
            VHRMScriptError("unknown %s value, \"%s\"", what, token.GetText());
        // Failed elements are added as well, so the later ones keep their positions.
        values.push_back(value);
    }
}

} // namespace

void VHRMSetScriptLoader(VHRMScriptLoader loader)
{
    gLoader = loader != nullptr ? loader : &VHRMLoadScriptFile;
}

void VHRMReadScript(VHRandomMap* map, const UString& name)
{
    // Looks at the scripts open now, so one script may be included twice in a row but not from
    // within itself, directly or through others.
    for (const UString& open : gFileNames) {
        if (PlatStrICmp(open.GetText(), name.GetText()) == 0) {
            VHRMScriptError("#include of \"%s\" reads a script that is being read.",
                            name.GetText());
            return;
        }
    }
    // No open file means a top-level read, which starts a new count; an #include goes on with the
    // count of the read it belongs to.
    if (gFileNames.empty())
        gReads = 0;
    if (gReads >= kVHRMMaxScriptReads) {
        VHRMScriptError("#include of \"%s\" reads more than %lu scripts in all.", name.GetText(),
                        kVHRMMaxScriptReads);
        return;
    }
    // The top-level script takes one of the 16 places, leaving 15 levels of #include below it.
    if (gFileNames.size() >= kVHRMIncludeDepth) {
        VHRMScriptError("#include of \"%s\" nests scripts deeper than %lu files.", name.GetText(),
                        kVHRMIncludeDepth);
        return;
    }
    if (gFileNames.empty())
        gLastScript = name;
    std::string text;
    if (map == nullptr || !gLoader(*map, name, text))
        return;
    // Counted after loading, so a script that is not found uses up none of the allowance.
    ++gReads;
    VHRMReadScriptText(map, name, text);
}

void VHRMReadScriptText(VHRandomMap* map, const UString& name, const std::string& text)
{
    gFileNames.push_back(name);
    gLineNumbers.push_back(0);
    // Lines as a 512-byte line buffer reads them: up to the line feed, or kVHRMLineLength bytes.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && end - at < kVHRMLineLength && text[end] != '\n')
            ++end;
        // The line feed joins the line if there is room for it. After exactly 511 other bytes it
        // becomes a line of its own, and a line of 600 bytes is read as 511 and 89, so the line
        // numbers run ahead of the file's from there on.
        if (end < text.size() && text[end] == '\n' && end - at < kVHRMLineLength)
            ++end;
        ++gLineNumbers.back();
        // A NUL ends the line's text, as it ends the line buffer's.
        const UString line(std::string(text, at, end - at).c_str());
        at = end;
        VHRMParseLine(map, line);
    }
    gFileNames.pop_back();
    gLineNumbers.pop_back();
}

void VHRMParseLine(VHRandomMap* map, const UString& line)
{
    sParseLine->Get<ParseLineFunction>()(map, line);
}

void VHRMParseLineBody(VHRandomMap* map, const UString& line)
{
    std::vector<UString> split;
    line.NestedTokenize(kLineSeparators, kParentheses, split);
    // A "//" anywhere in the first token drops the whole line.
    if (split.empty() || split[0].Find("//", 0) < static_cast<unsigned long>(split[0].GetLength()))
        return;
    std::vector<UString> tokens;
    VHRMExpandMapTypes(split, tokens, true);
    // Looked up before the conditional state is tested, so an unknown name is reported in a
    // skipped block too.
    const int64_t token = VHRMGetAttributeToken(tokens[0]);
    const int64_t type = VHRMGetAttributeType(tokens[0]);
    // Lines of inactive blocks go to Directive as well: it must still follow #if, #elif, #else and
    // #endif there, and it ignores attributes.
    if (token < 100 || token == kVHRMUseMapGenerator || token == kVHRMStringTableID ||
        !IsActive()) {
        Directive(map, token, line, tokens);
        return;
    }
    // The second token is the whole value, so a list has to be grouped in parentheses; further
    // tokens are ignored.
    const UString value = tokens.size() > 1 ? tokens[1] : UString();
    std::vector<int64_t> longs;
    std::vector<float> floats;
    if (type == kVHRMIntegerList)
        VHRMParseLongList(map, value, longs);
    else
        VHRMParseFloatList(map, value, floats);
    VHRMApplyAttribute(map, token, longs, floats);
}

void VHRMParseLongList(VHRandomMap* map, const UString& text, std::vector<int64_t>& values)
{
    ParseList(map, text, kVHRMIntegerList, "integer", values);
}

void VHRMParseFloatList(VHRandomMap* map, const UString& text, std::vector<float>& values)
{
    ParseList(map, text, kVHRMRealList, "float", values);
}

void VHRMEvaluateExpression(VHRandomMap* map, const UString& token, int64_t kind, void* out,
                            unsigned long size)
{
    // When kind and size do not fit together both flags are false, and nothing is drawn or
    // written.
    const bool integer = kind == kVHRMIntegerList && size == sizeof(int64_t);
    const bool real = kind == kVHRMRealList && size == sizeof(float);
    std::vector<UString> pieces;
    Expand(token, kPieceSeparators, pieces, nullptr);
    const UString keyword = pieces.empty() ? UString() : pieces[0];
    const int64_t code = VHRMGetKeyword(keyword);
    if (code == kBetween) {
        if (pieces.size() != 3) {
            VHRMScriptError("wrong number of arguments for Between(min,max).");
            return;
        }
        if (integer) {
            // Integers draw from generator B and reals from generator A. Swapping them would
            // change both sequences and so the map made from a given seed.
            const int64_t value = VHRMRandomInteger(map->mData.mRandom2, ReadLongOrZero(pieces[1]),
                                                    ReadLongOrZero(pieces[2]));
            *static_cast<int64_t*>(out) = value;
        } else if (real) {
            // The draw scales the span: Between(2,6) with a draw of 0.25 gives 2 + 0.25 * 4 = 3.
            const double low = ReadFloatOrZero(pieces[1]);
            const double high = ReadFloatOrZero(pieces[2]);
            *static_cast<float*>(out) =
                static_cast<float>(low + map->mData.mRandom.Generate() * (high - low));
        }
        return;
    }
    if (code == kOneOf) {
        if (pieces.size() < 2) {
            VHRMScriptError("wrong number of arguments for OneOf(n1,n2,...).");
            return;
        }
        if (!integer && !real)
            return;
        // The keyword is not a choice. OneOf(4,7,9) has a count of 3, and a draw of 1 picks piece
        // 2, the 7.
        const int64_t count = static_cast<int64_t>(pieces.size()) - 1;
        const int64_t chosen = VHRMRandomInteger(map->mData.mRandom2, 0, count - 1);
        // A draw outside the list (only for lists beyond the float's integers) takes the last.
        const size_t index =
            chosen >= 0 && chosen < count ? static_cast<size_t>(chosen + 1) : pieces.size() - 1;
        if (integer)
            *static_cast<int64_t*>(out) = ReadLongOrZero(pieces[index]);
        else
            *static_cast<float*>(out) = ReadFloatOrZero(pieces[index]);
        return;
    }
    // A known keyword that is no expression, such as a comparison, gets a message of its own.
    if (code != 0)
        VHRMScriptError("keyword \"%s\" can only be used in #if tests.", keyword.GetText());
    else
        VHRMScriptError("unknown keyword \"%s\" detected.", keyword.GetText());
}

int64_t VHRMEvaluateCondition(VHRandomMap* map, const UString& text)
{
    std::vector<UString> raw;
    std::vector<UString> pieces;
    Expand(text, kPieceSeparators, pieces, &raw);
    if (pieces.empty())
        return 0;
    // A map type has been replaced by now, so a name standing for 3 gives 3, which #if takes as
    // true.
    if (pieces.size() == 1) {
        int64_t value = 0;
        if (!VHRMReadLong(pieces[0].GetText(), value))
            VHRMScriptError("unknown token encountered, %s", pieces[0].GetText());
        return value;
    }
    const int64_t code = VHRMGetKeyword(pieces[0]);
    if (code == kDefined || code == kNotDefined) {
        if (!ConditionArguments(pieces, 2, 2))
            return 0;
        UString ignored;
        // Asks for the raw piece, since the expanded one already holds the text: with X standing
        // for 5, pieces[1] is "5" and raw[1] is still "X".
        const bool defined = VHRMGetMapType(raw[1], ignored) == 0;
        return (code == kDefined) == defined ? 1 : 0;
    }
    // Between and OneOf have codes below this range and are refused here.
    if (code < kAnd || code > kPercent) {
        VHRMScriptError("unknown keyword %s", pieces[0].GetText());
        return 0;
    }
    ConditionArguments(pieces, 2, 3);
    // Operands go through this function again, so a map type whose text is itself a condition is
    // worked out too. Both are evaluated before the switch, so And and Or do not stop early, and
    // errors in either are recorded.
    const int64_t c = VHRMEvaluateCondition(map, pieces[1]);
    const int64_t d = pieces.size() == 3 ? VHRMEvaluateCondition(map, pieces[2]) : 0;
    switch (code) {
    case kAnd: return c != 0 && d != 0;
    case kOr: return c != 0 || d != 0;
    case kXor: return (c != 0 || d != 0) && c != d;
    case kNot: return c == 0;
    case kEq: return c == d;
    case kNeq: return c != d;
    case kLt: return c < d;
    case kLtEq: return c <= d;
    case kGt: return c > d;
    case kGtEq: return c >= d;
    case kPercent: return Percent(map, c);
    default: return 0;
    }
}

void VHRMExpandMapTypes(const std::vector<UString>& in, std::vector<UString>& out,
                        bool exemptDirective)
{
    // Emptied first, so in and out must be different vectors. The output keeps the input's length
    // and order, which lets callers use one index for both.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        UString text;
        if ((i == 0 && exemptDirective && in[i][0] == '#') || VHRMGetMapType(in[i], text) != 0)
            out.push_back(in[i]);
        else
            out.push_back(text);
    }
}

bool VHRMParseNumber(const UString& text, int64_t kind, void* out, unsigned long size)
{
    if (kind == kVHRMIntegerList && size == sizeof(int64_t))
        return VHRMReadLong(text.GetText(), *static_cast<int64_t*>(out));
    if (kind == kVHRMRealList && size == sizeof(float))
        return VHRMReadFloat(text.GetText(), *static_cast<float*>(out));
    return false;
}

void VHRMAddMapType(const UString& name, const UString& text)
{
    // emplace leaves an existing entry alone, so a value entered before the script is read wins
    // over the script's own #define.
    gMapTypes.emplace(name, text);
}

void VHRMAddDefine(const UString& name, int64_t token, int64_t type)
{
    gDefines.emplace(name, DefineEntry{token, type});
}

void VHRMAddKeyword(const UString& name, int64_t code)
{
    gKeywords.emplace(name, code);
}

void VHRMClearTables()
{
    // All three tables have to be filled again before the next read; conditional blocks and
    // recorded errors are left as they are.
    gDefines.clear();
    gMapTypes.clear();
    gKeywords.clear();
}

int64_t VHRMGetMapType(const UString& name, UString& text)
{
    const auto found = gMapTypes.find(name);
    // The caller's text stays untouched when the name is missing.
    if (found == gMapTypes.end())
        return 3;
    text = found->second;
    return 0;
}

int64_t VHRMGetKeyword(const UString& name)
{
    const auto found = gKeywords.find(name);
    return found != gKeywords.end() ? found->second : 0;
}

int64_t VHRMGetAttributeToken(const UString& name)
{
    const auto found = gDefines.find(name);
    if (found != gDefines.end())
        return found->second.mToken;
    VHRMScriptError("unknown attribute \"%s\" detected.", name.GetText());
    // 0 lies below 100, so the line goes on to Directive, which does nothing with it.
    return 0;
}

int64_t VHRMGetAttributeType(const UString& name)
{
    const auto found = gDefines.find(name);
    // Silent for an unknown name, because the token lookup has already reported it.
    return found != gDefines.end() ? found->second.mType : 0;
}

void VHRMClearIfStack()
{
    // The reading functions never do this themselves, so a block left open would carry over into
    // the next script.
    gIfStack.clear();
}

const std::vector<UString>& VHRMGetScriptErrors()
{
    // This is the live list: later errors appear in it and clearing empties it, so copy what has
    // to last.
    return gErrors;
}

void VHRMClearScriptErrors()
{
    gErrors.clear();
}

void VHRMScriptError(const char* format, ...)
{
    char text[kVHRMLineLength * 2 + 64];
    va_list arguments;
    va_start(arguments, format);
    // Holds 1086 bytes, and a longer message is cut and still terminated. AddError gets the
    // finished text as a "%s" argument, so percent signs quoted from a script are not read as a
    // format.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    AddError(text);
}
