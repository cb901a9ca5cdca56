// Makes HTML documents for display from pieces of content. HTMLFromText converts one text or
// file: HTML goes to the parser; plain text becomes text runs separated by line breaks, with every
// web, FTP or mail address turned into a link. HTMLDocumentGen composes one document from such
// pieces, appended directly or held as numbered parameters that a printf-style template places
// between literal HTML ("<body>%1%<br><br>%2%</body>").
#pragma once

#include "HTMLDocument.h"

#include <cstdio>
#include <string>
#include <vector>

namespace QORAPI {

enum HTMLFromTextFlag : int
{
    HTMLFromTextFlag_HTML = 1,
    HTMLFromTextFlag_File = 2,
    // Content whose first character is '<' is HTML.
    HTMLFromTextFlag_Detect = 4,
    // With Detect: content that is not HTML loses its first character.
    HTMLFromTextFlag_SkipFirst = 8,
};

class HTMLFromText
{
public:
    HTMLFromText() = default;
    ~HTMLFromText();
    HTMLFromText(const HTMLFromText&) = delete;
    HTMLFromText& operator=(const HTMLFromText&) = delete;

    // The document made (owned here; the caller takes a reference), or null when a file could
    // not be read.
    HTMLDocument* Generate(const GUIString& content, int flags);
    HTMLDocument* GenerateFromText(const GUIString& text, int flags);
    HTMLDocument* GenerateFromFile(const GUIString& fileName, int flags);

    // True when the prefix from prefixPosition on starts the text at position, letters compared
    // by their upper-case forms.
    static bool StartsWith(const std::wstring& text, size_t position, const std::wstring& prefix,
                           size_t prefixPosition);

    SmartPtr<HTMLDocument> mDocument;

private:
    HTMLDocument* Generate(bool withBody);
    void AddStr(std::wstring& line);
    bool CheckURL(std::wstring& line, size_t& position);
    void AddText(const std::wstring& text);
    int GetChar();
    int CloseFile();

    FILE* mFile = nullptr;
    // Characters not read yet, the next one last.
    std::wstring mPushback;
};

class HTMLDocumentGen
{
public:
    explicit HTMLDocumentGen(HTMLDocument* document = nullptr);
    ~HTMLDocumentGen();
    HTMLDocumentGen(const HTMLDocumentGen&) = delete;
    HTMLDocumentGen& operator=(const HTMLDocumentGen&) = delete;

    void SetDocument(HTMLDocument* document);
    HTMLDocument* GetDocument() const { return mDocument.get(); }
    bool AddDoc(const GUIString& content, int flags);
    bool AddDocParam(const GUIString& content, int flags);
    void AddTag(HTMLTag* tag);
    void AddTagParam(HTMLTag* tag);
    // Appends the template: literal HTML with %n% for parameter n (from 1) and %% for '%'.
    void printf(const GUIString& format);

    SmartPtr<HTMLDocument> mDocument;
    std::vector<SmartPtr<HTMLDocument>> mParams;

private:
    bool AddDocPrv(const GUIString& content, int flags, bool asParam);
    void AddLiteral(const std::wstring& text);
};

} // namespace QORAPI
