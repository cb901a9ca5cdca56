/*
 * Converts plain text into document tags, or hands it to the HTML parser when the flags or a
 * leading '<' say that it is HTML, and composes documents from a format with numbered parameters.
 * Text and files share one path: characters come from GetChar, are gathered into lines, and each
 * line is split into text and links before its tags are appended. The composing class runs a
 * converter for each piece of content and either appends the result at once or keeps it as a
 * parameter, which has to be added before the format that uses it is printed.
 */
#include "HTMLFromText.h"

#include "HTMLParser.h"
#include "PlatFile.h"

#include <cwctype>

namespace QORAPI {

namespace {

struct Protocol
{
    const wchar_t* mPrefix;
    const wchar_t* mPrepend;
};

// Address prefixes in the order they are tried, and what goes before an address to make its
// link target.
constexpr Protocol kProtocols[] = {
    {L"HTTP://", L""}, {L"HTTPS://", L""},    {L"FTP://", L""},
    {L"MAILTO:", L""}, {L"WWW.", L"HTTP://"},
};

wchar_t Upper(const wchar_t c)
{
    // Only ASCII letters are folded, so matching an address prefix does not depend on the locale.
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool IsAlnum(const wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
}

SmartPtr<HTMLDocument> NewDocument()
{
    return SmartPtr<HTMLDocument>(new HTMLDocument(GUIString("")));
}

HTMLDocument* ParseText(const std::wstring& text, SmartPtr<HTMLDocument>& into)
{
    HTMLParser parser;
    parser.ParseFromText(text);
    // The parser goes away on return, so the caller's pointer takes hold of the document first.
    // The plain pointer returned is valid only as long as something holds that reference.
    into = parser.mDocument;
    return into.get();
}

} // namespace

HTMLFromText::~HTMLFromText()
{
    CloseFile();
}

bool HTMLFromText::StartsWith(const std::wstring& text, const size_t position,
                              const std::wstring& prefix, const size_t prefixPosition)
{
    // This test comes first because the sizes are unsigned: a position past the end would make the
    // subtractions below wrap to huge values. When nothing is left of the prefix, the result is
    // true.
    if (prefixPosition > prefix.size() || position > text.size())
        return false;
    const size_t n = prefix.size() - prefixPosition;
    if (text.size() - position < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Upper(text[position + i]) != Upper(prefix[prefixPosition + i]))
            return false;
    return true;
}

HTMLDocument* HTMLFromText::Generate(const GUIString& content, const int flags)
{
    if ((flags & HTMLFromTextFlag_File) != 0)
        return GenerateFromFile(content, flags);
    return GenerateFromText(content, flags);
}

HTMLDocument* HTMLFromText::GenerateFromText(const GUIString& text, const int flags)
{
    // Also empties the pushback, so nothing left over from an earlier conversion gets in front of
    // this text.
    CloseFile();
    const std::wstring content = text.GetWString();
    const bool detect = (flags & HTMLFromTextFlag_Detect) != 0;
    if ((flags & HTMLFromTextFlag_HTML) != 0 || (detect && !content.empty() && content[0] == L'<'))
        return ParseText(content, mDocument);
    // GetChar takes characters from the back, so the text is stored reversed; dropping the last
    // element therefore removes the first character of the text.
    mPushback.assign(content.rbegin(), content.rend());
    if (detect && (flags & HTMLFromTextFlag_SkipFirst) != 0 && !mPushback.empty())
        mPushback.pop_back();
    return Generate(false);
}

HTMLDocument* HTMLFromText::GenerateFromFile(const GUIString& fileName, const int flags)
{
    CloseFile();
    if (fileName.length() == 0)
        return nullptr;
    const std::string path = fileName.GetString();
    mFile = PlatFOpen(path.c_str(), "r");
    if (mFile == nullptr)
        return nullptr;
    bool html = (flags & HTMLFromTextFlag_HTML) != 0;
    if (!html && (flags & HTMLFromTextFlag_Detect) != 0) {
        // Looks at one character to tell HTML from text. In text it is put back unless the flags
        // ask to skip it; an empty file has none and yields a document without tags.
        const int first = std::fgetc(mFile);
        if (first == '<')
            html = true;
        else if (first != EOF && (flags & HTMLFromTextFlag_SkipFirst) == 0)
            std::ungetc(first, mFile);
    }
    if (html) {
        // The parser opens the file again by name and so reads it from the start, including the
        // character taken above.
        CloseFile();
        HTMLParser parser;
        if (!parser.ParseFromFile(fileName))
            return nullptr;
        mDocument = parser.mDocument;
        return mDocument.get();
    }
    return Generate(false);
}

int HTMLFromText::GetChar()
{
    if (!mPushback.empty()) {
        const wchar_t c = mPushback.back();
        mPushback.pop_back();
        return static_cast<int>(c);
    }
    if (mFile == nullptr)
        return -1;
    // A file is read byte by byte and each byte becomes one character of the line; no encoding is
    // applied here.
    const int c = std::fgetc(mFile);
    return c == EOF ? -1 : c;
}

int HTMLFromText::CloseFile()
{
    mPushback.clear();
    if (mFile == nullptr)
        return 0;
    const int result = std::fclose(mFile);
    mFile = nullptr;
    return result;
}

HTMLDocument* HTMLFromText::Generate(const bool withBody)
{
    mDocument = NewDocument();
    if (withBody)
        mDocument->AddTag(SmartPtr<HTMLTag>(new HTMLBodyTag()).get());
    std::wstring line;
    for (int c = GetChar(); c != -1; c = GetChar()) {
        // Each newline gives one line break, with text before it only if the line had any: "a",
        // two newlines and "b" give text, break, break, text. A last line without a newline gets
        // no break.
        if (c == '\n') {
            if (!line.empty())
                AddStr(line);
            line.clear();
            mDocument->AddTag(SmartPtr<HTMLTag>(new HTMLLineBreakTag()).get());
            continue;
        }
        line.push_back(static_cast<wchar_t>(c));
    }
    if (!line.empty())
        AddStr(line);
    if (withBody) {
        const SmartPtr<HTMLTag> end(new HTMLBodyTag());
        end->mFlags |= HTMLTagFlag_End;
        mDocument->AddTag(end.get());
    }
    CloseFile();
    return mDocument.get();
}

void HTMLFromText::AddText(const std::wstring& text)
{
    mDocument->AddTag(SmartPtr<HTMLTag>(new HTMLTextTag(GUIString(text))).get());
}

void HTMLFromText::AddStr(std::wstring& line)
{
    size_t p = 0;
    while (p < line.size()) {
        // On a match CheckURL emits everything through the address, cuts it off the line and sets
        // p back to 0, so the search goes on in the shortened line. What remains at the end is
        // plain text.
        if (!CheckURL(line, p))
            ++p;
    }
    if (!line.empty())
        AddText(line);
}

// Tries to take an address starting at the position. On false both arguments are unchanged.
bool HTMLFromText::CheckURL(std::wstring& line, size_t& position)
{
    const size_t p = position;
    // An address starts only at the beginning of the line or after a space, so "xwww.a.com" stays
    // text.
    if (p > 0 && line[p - 1] != L' ')
        return false;
    const Protocol* found = nullptr;
    for (const Protocol& protocol : kProtocols) {
        if (StartsWith(line, p, protocol.mPrefix, 0)) {
            found = &protocol;
            break;
        }
    }
    if (found == nullptr)
        return false;
    size_t end = p;
    for (size_t i = p; i < line.size() && line[i] != L' '; ++i)
        if (IsAlnum(line[i]))
            end = i + 1;
    const std::wstring address = line.substr(p, end - p);
    if (p > 0)
        AddText(line.substr(0, p));
    const SmartPtr<HTMLAnchorTag> anchor(new HTMLAnchorTag());
    // Only the target gets the added scheme; the visible text stays as it was typed.
    anchor->mHRef = GUIString(std::wstring(found->mPrepend) + address);
    mDocument->AddTag(anchor.get());
    AddText(address);
    const SmartPtr<HTMLTag> close(new HTMLAnchorTag());
    close->mFlags |= HTMLTagFlag_End;
    mDocument->AddTag(close.get());
    line.erase(0, end);
    position = 0;
    return true;
}

// Composition.

HTMLDocumentGen::HTMLDocumentGen(HTMLDocument* const document)
{
    SetDocument(document);
}

HTMLDocumentGen::~HTMLDocumentGen() = default;

void HTMLDocumentGen::SetDocument(HTMLDocument* const document)
{
    // A null document is replaced by a new empty one, so the other methods can use mDocument
    // without a test.
    mDocument = document != nullptr ? SmartPtr<HTMLDocument>(document) : NewDocument();
}

bool HTMLDocumentGen::AddDocPrv(const GUIString& content, const int flags, const bool asParam)
{
    HTMLFromText converter;
    const SmartPtr<HTMLDocument> made(converter.Generate(content, flags));
    // A failed conversion is stored as well, as a null parameter, so that later parameters keep
    // their numbers. AddDocument ignores null, and such a parameter prints nothing.
    if (asParam)
        mParams.push_back(made);
    else if (made)
        mDocument->AddDocument(made.get());
    return static_cast<bool>(made);
}

bool HTMLDocumentGen::AddDoc(const GUIString& content, const int flags)
{
    return AddDocPrv(content, flags, false);
}

bool HTMLDocumentGen::AddDocParam(const GUIString& content, const int flags)
{
    return AddDocPrv(content, flags, true);
}

void HTMLDocumentGen::AddTag(HTMLTag* const tag)
{
    if (tag != nullptr)
        mDocument->AddTag(tag);
}

void HTMLDocumentGen::AddTagParam(HTMLTag* const tag)
{
    // A null tag still takes up a parameter number, with an empty document.
    const SmartPtr<HTMLDocument> param = NewDocument();
    if (tag != nullptr)
        param->AddTag(tag);
    mParams.push_back(param);
}

// The text is parsed as HTML, each piece by a parser of its own, so markup in a format takes
// effect within the piece it stands in.
void HTMLDocumentGen::AddLiteral(const std::wstring& text)
{
    SmartPtr<HTMLDocument> literal;
    ParseText(text, literal);
    mDocument->AddDocument(literal.get());
}

// Replaces %n% by parameter n, counted from 1, and %% by a percent sign. "Dear %1%, 5%% off"
// appends "Dear ", the first parameter, ", 5%" and " off".
void HTMLDocumentGen::printf(const GUIString& format)
{
    const std::wstring f = format.GetWString();
    size_t c = 0;
    bool ended = false;
    while (!ended) {
        const size_t percent = f.find(L'%', c);
        if (percent == std::wstring::npos)
            break;
        if (percent + 1 < f.size() && f[percent + 1] == L'%') {
            // The piece includes the first of the two percent signs, and the search resumes after
            // the second.
            AddLiteral(f.substr(c, percent + 1 - c));
            c = percent + 2;
            continue;
        }
        AddLiteral(f.substr(c, percent - c));
        size_t close = f.find(L'%', percent + 1);
        // A placeholder that is never closed runs to the end of the format; c then lies past the
        // end, which stops the loop and the final literal.
        if (close == std::wstring::npos)
            close = f.size();
        const std::wstring number = f.substr(percent + 1, close - percent - 1);
        size_t digits = 0;
        long n = 0;
        // Reading stops once n exceeds 1000000, so a long row of digits cannot overflow it.
        // Characters after the digits are ignored, and a number without a matching parameter
        // inserts nothing.
        while (digits < number.size() && number[digits] >= L'0' && number[digits] <= L'9' &&
               n <= 1000000) {
            n = n * 10 + (number[digits] - L'0');
            ++digits;
        }
        if (digits > 0 && n >= 1 && n <= static_cast<long>(mParams.size()))
            mDocument->AddDocument(mParams[static_cast<size_t>(n - 1)].get());
        c = close + 1;
        ended = c >= f.size();
    }
    if (c < f.size())
        AddLiteral(f.substr(c));
}

} // namespace QORAPI
