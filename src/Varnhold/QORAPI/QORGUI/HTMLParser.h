// Reads the toolkit's forgiving HTML subset from a file or a text into a flat sequence of tags
// appended to an HTMLDocument in input order: start tags with their attributes, end tags and
// text runs with their character references decoded. It never reports a syntax error: unlisted
// tags and declarations are dropped, unknown references stay text, a missing '>' or end of a
// comment ends the input.
#pragma once

#include "HTMLDocument.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class HTMLParser
{
public:
    struct TagLookupInfo
    {
        HTMLTagType mType;
        HTMLTag* (*mFactory)(HTMLTagType type);
    };
    using TagNameMap = std::map<GUIString, TagLookupInfo, GUIStringLessNoCase>;

    HTMLParser();
    ~HTMLParser();
    HTMLParser(const HTMLParser&) = delete;
    HTMLParser& operator=(const HTMLParser&) = delete;

    // False, without parsing or touching mDocument, for an empty path or a file that does not
    // open. Bytes read as Windows-1252.
    bool ParseFromFile(const GUIString& path);
    // Characters as they are; always true.
    bool ParseFromText(const GUIString& text);
    bool ParseFromText(const std::wstring& text);
    bool Parse();
    int CloseFile();

    // The shared table of the 43 tag names, built once on first use.
    static const TagNameMap& GetTagNameMap();

    int GetChar();
    void UngetChar(int c);
    int PeekChar();
    bool ReadWord(GUIString& word, const char* stops, bool spaceStops, bool discard,
                  bool clearFirst);
    int ReadEntity();
    bool GetNextTag();
    bool GetActualTag();
    void SkipTag(const GUIString& name);

    std::FILE* mFile = nullptr;
    // Characters still to be read, the next one last.
    std::vector<uint32_t> mPushback;
    int32_t mLineNum = 0;
    HTMLTagAttributes mAttributes;
    SmartPtr<HTMLDocument> mDocument;
    const TagNameMap* mTagNameMap;

private:
    bool ReadWordInto(std::wstring& word, const char* stops, bool spaceStops, bool discard);
    void SkipSpace();
    bool InputRemains();
};

struct HTMLEntity
{
    const char* mName;
    uint32_t mCode;
};

// The 252 character entity references of HTML 4.01 (Latin-1, special and symbol sets, each in
// its standard order).
extern const HTMLEntity anEntityTable[252];
// The code point of an entity name: an exact spelling first, else without regard to ASCII case
// (the later of entries differing only in case); 0 when unknown.
uint32_t LookUpHTMLEntity(const std::string& name);
// A byte of a page file, or a numeric reference from 130 to 159, as Windows-1252 gives it;
// 0x80, 0x81, 0x8D to 0x90, 0x9D and 0x9E keep their value.
uint32_t MapHTMLByte(uint32_t c);

} // namespace QORAPI
