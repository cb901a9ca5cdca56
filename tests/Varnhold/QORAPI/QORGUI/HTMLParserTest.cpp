/*
 * Feeds markup to HTMLParser, mostly as text and once as a file, and compares the tags left in its
 * document with a text dump, so that a changed tag type, line number or attribute shows as a
 * string difference. ParseDump checks whole tag sequences and ParseText the decoded text of a
 * single run, each with a parser of its own. The entity table is held against the HTML 4.01 entity
 * files installed on the system, and the byte mapping against iconv. The remaining tests cover the
 * state a parser keeps between calls: a document set beforehand, its base path and the shared
 * table of tag names.
 */
#include "HTMLParser.h"

#include "HTMLTagDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <string>
#include <unistd.h>

namespace QORAPI {
namespace {

// No document is set beforehand, so ParseFromText has to leave one behind even for empty input,
// whose dump is the empty string.
std::string ParseDump(const std::wstring& text)
{
    HTMLParser parser;
    parser.ParseFromText(text);
    return DumpHTMLDocument(*parser.mDocument);
}

// The text of the single text tag the input gives.
std::wstring ParseText(const std::wstring& text)
{
    HTMLParser parser;
    parser.ParseFromText(text);
    // ASSERT_EQ returns without a value and cannot be used in this function, so the check below
    // must itself keep front() from being called on an empty list.
    EXPECT_EQ(parser.mDocument->mTags.size(), 1u);
    if (parser.mDocument->mTags.empty() ||
        parser.mDocument->mTags.front()->mType != HTMLTagType_Text)
        return L"<no text>";
    // The cast is valid only because the type was tested just above.
    return static_cast<HTMLTextTag&>(*parser.mDocument->mTags.front()).mText.GetWString();
}

TEST(HTMLParserTest, InputsGiveTheirTagSequences)
{
    // In a dump, l is the line reached when the tag was made, so a text run carries the line of
    // its end: "a\nb\n" gives l=3. An end tag adds 4 to the f of its start tag: a paragraph starts
    // with f=2 and ends with f=6.
    const struct
    {
        // Small differences in blanks matter. "< p>" and "</ p>" are read as tags but "< /p>"
        // gives nothing, and "<br />" is a break where "<br/>" is not. "</script >" does not end a
        // script, so the 'y' after it is swallowed. Of two align attributes the later counts,
        // which gives 2 for right.
        const wchar_t* mInput;
        const char* mDump;
    } kCases[] = {
        {L"<b>x</b>",
         "START Bold(6) f=0 l=1\nTEXT Text(22) f=0 l=1 text=\"x\"\nEND Bold(6) f=4 l=1\n"},
        {L"<B><strong>", "START Bold(6) f=0 l=1\nSTART Bold(6) f=0 l=1\n"},
        {L"x < b>", "TEXT Text(22) f=0 l=1 text=\"x \"\nSTART Bold(6) f=0 l=1\n"},
        {L"<br/>", ""},
        {L"<br />", "START LineBreak(2) f=1 l=1 clearleft=0 clearright=0\n"},
        {L"< p>", "START Paragraph(4) f=2 l=1 align=6\n"},
        {L"</ p>", "END Paragraph(4) f=6 l=1\n"},
        {L"< /p>", ""},
        {L"<!-- a > b <i> -->", ""},
        {L"<!---->x", "TEXT Text(22) f=0 l=1 text=\"x\"\n"},
        {L"<!DOCTYPE html><title>t</title>", "TEXT Text(22) f=0 l=1 text=\"t\"\n"},
        {L"<script>if (a<b) f();</script>after",
         "START Script(38) f=8 l=1\nTEXT Text(22) f=0 l=1 text=\"after\"\n"},
        {L"<SCRIPT>x</script >y", "START Script(38) f=8 l=1\n"},
        {L"<style>p{}</STYLE>z", "START Style(39) f=8 l=1\nTEXT Text(22) f=0 l=1 text=\"z\"\n"},
        {L"<p align=left align=right>", "START Paragraph(4) f=2 l=1 align=2\n"},
        {L"<a href=x?a=1&amp;b=2 target=_browser>",
         "START Anchor(1) f=0 l=1 href=\"x?a=1&b=2\" name=\"\" browser=1\n"},
        {L"<a href=\"a b>c\" name='q r'>",
         "START Anchor(1) f=0 l=1 href=\"a b>c\" name=\"q r\" browser=0\n"},
        {L"<a href=x title=y z>", "START Anchor(1) f=0 l=1 href=\"x\" name=\"\" browser=0\n"},
        {L"<b></b>", "START Bold(6) f=0 l=1\nEND Bold(6) f=4 l=1\n"},
        {L"<b> \n </b>",
         "START Bold(6) f=0 l=1\nTEXT Text(22) f=0 l=2 text=\" \\n \"\nEND Bold(6) f=4 l=2\n"},
        {L"a\nb\n<i>", "TEXT Text(22) f=0 l=3 text=\"a\\nb\\n\"\nSTART Italic(7) f=0 l=3\n"},
        {L"<table",
         "START Table(26) f=2 l=1 spacing=2 padding=1 border=0 bgcolor=-1 width=0 align=6\n"},
        {L"<select>",
         "START Input(33) f=0 l=1 kind=9 value=\"\" src=\"\" size=0 maxlength=0 readonly=0\n"},
        {L"</td nowrap>", "END TableData(28) f=6 l=1\n"},
        {L"<td nowrap>",
         "START TableData(28) f=2 l=1 nowrap=1 bgcolor=-1 rowspan=1 colspan=1 width=0 height=0 "
         "halign=0 valign=6\n"},
        {L"<span>a</span>", "TEXT Text(22) f=0 l=1 text=\"a\"\n"},
        {L"<h&#49;>", "START Heading1(9) f=2 l=1 align=6\n"},
        {L"x<!-- never ends", "TEXT Text(22) f=0 l=1 text=\"x\"\n"},
        {L"", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ParseDump(c.mInput), c.mDump) << EscapeHTMLText(GUIString(c.mInput));
}

TEST(HTMLParserTest, CharacterReferencesDecodeOrStayAsText)
{
    // A number in the range 128 to 159 goes through the same mapping as a file byte: 150 becomes
    // U+2013, while 128 keeps its own value. Hexadecimal references are not read, so "&#x41;z"
    // leaves "&z". 4294967361 is 2^32 + 65 and would come out as 'A' if the value wrapped at 32
    // bits.
    const struct
    {
        const wchar_t* mInput;
        const wchar_t* mText;
    } kCases[] = {
        {L"&AMP;", L"&"},
        {L"&Agrave;&agrave;&AGRAVE;", L"\u00C0\u00E0\u00E0"},
        {L"&DAGGER;&Dagger;", L"\u2021\u2021"},
        {L"&NBSP;&lt;", L"\u00A0<"},
        {L"x &lt; b", L"x < b"},
        {L"&#65;", L"A"},
        {L"&#150;&#128;", L"\u2013\u0080"},
        {L"&# 66;", L"B"},
        {L"&#x41;z", L"&z"},
        {L"&#;z", L"&z"},
        {L"AT&T and more", L"AT&T and more"},
        {L"a&nosuch;b", L"a&nosuch;b"},
        {L"&copy", L"\u00A9"},
        {L"&abcdefghijklmnopqrstuvwxyz;", L"&abcdefghijklmnopqrstuvwxyz;"},
        {L"&#1114111;", L"\U0010FFFF"},
        // Only characters are characters: a sign, zero, a surrogate or a value past the last
        // one leaves the '&' and drops the reference, however many digits it has.
        {L"&#-65;z", L"&z"},
        {L"&#0;z", L"&z"},
        {L"&#55296;z", L"&z"},
        {L"&#1114112;z", L"&z"},
        {L"&#99999999999;z", L"&z"},
        {L"&#4294967361;z", L"&z"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ParseText(c.mInput), c.mText) << EscapeHTMLText(GUIString(c.mInput));
}

// The entity names of the HTML 4.01 files, in file order, each with its code point.
std::vector<std::pair<std::string, uint32_t>> ReadEntityFiles()
{
    // These files belong to the system, so the test depends on their being installed. If one does
    // not open, the check below names it, and the size comparison in the test then stops the run.
    const std::string folder = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/";
    std::vector<std::pair<std::string, uint32_t>> entities;
    for (const char* file : {"HTMLlat1.ent", "HTMLspecial.ent", "HTMLsymbol.ent"}) {
        std::ifstream in(folder + file);
        EXPECT_TRUE(in) << folder + file;
        // Each declaration reads <!ENTITY name CDATA "&#code;" ...>.
        std::string word;
        // Reading by words works because a blank follows "<!ENTITY" and separates the name, the
        // keyword and the quoted value.
        while (in >> word) {
            if (word != "<!ENTITY")
                continue;
            std::string name, cdata, value;
            in >> name >> cdata >> value;
            // Skips declarations of another shape, such as a parameter entity, where the word read
            // as the name is "%".
            if (cdata != "CDATA" || value.rfind("\"&#", 0) != 0)
                continue;
            // The value reads "&#160; with its opening quote; dropping three characters leaves the
            // digits, and stoul stops at the semicolon, giving 160.
            entities.emplace_back(name, std::stoul(value.substr(3)));
        }
    }
    return entities;
}

TEST(HTMLParserTest, EntityTableIsTheHTML401SetInItsOrder)
{
    const auto entities = ReadEntityFiles();
    // Fatal, because the loop below indexes both lists with one counter and would run past the end
    // of a shorter table.
    ASSERT_EQ(entities.size(), std::size(anEntityTable));
    for (size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(anEntityTable[i].mName, entities[i].first) << i;
        EXPECT_EQ(anEntityTable[i].mCode, entities[i].second) << entities[i].first;
        // Each name decodes through the parser, and its upper-case form finds the later of
        // the names equal without case.
        const std::wstring name(entities[i].first.begin(), entities[i].first.end());
        EXPECT_EQ(ParseText(L"&" + name + L";"), std::wstring(1, wchar_t(entities[i].second)));
        std::string upper = entities[i].first;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // An exact spelling wins (ETH, THORN); else the later entry equal without case.
        uint32_t expected = 0;
        // There is no break, so the last match stays: AGRAVE matches Agrave (192) and then agrave
        // (224), and 224 is expected.
        for (const auto& [other, code] : entities)
            if (strcasecmp(other.c_str(), upper.c_str()) == 0)
                expected = code;
        // Runs second so that an exact spelling overrides the match without case: ETH has to give
        // 208 and not the 240 of eth.
        for (const auto& [other, code] : entities)
            if (other == upper)
                expected = code;
        EXPECT_EQ(LookUpHTMLEntity(upper), expected) << upper;
    }
}

TEST(HTMLParserTest, FileBytesMapAsWindows1252WithTheKeptValues)
{
    // Naming the byte order keeps iconv from writing a byte order mark, so the four output bytes
    // are the code point itself on a little-endian machine.
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (uint32_t b = 0; b < 256; ++b) {
        char in[1] = {static_cast<char>(b)};
        uint32_t out = 0;
        char* inp = in;
        char* outp = reinterpret_cast<char*>(&out);
        size_t inLeft = 1;
        size_t outLeft = 4;
        // Puts the converter back in its initial state, since the byte before may have failed to
        // convert.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool defined = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1);
        // Bytes the code page leaves undefined, and the euro sign and the two z carons, keep
        // their own value.
        const bool kept = !defined || b == 0x80 || b == 0x8E || b == 0x9E;
        // Byte 0x93 is expected as U+201C, but 0x80 as 0x80, although the code page has the euro
        // sign there.
        EXPECT_EQ(MapHTMLByte(b), kept ? b : out) << b;
    }
    iconv_close(cd);

    // The process id keeps test runs that go on at the same time from writing each other's file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("VHQORGUI_html_" + std::to_string(getpid()) + ".htm"))
                                 .string();
    {
        // The inner block closes the stream, so the bytes are on disk before the parser reads
        // them.
        std::ofstream out(path, std::ios::binary);
        out << "\x93q\x94\x80<b>\n\x9f&#147;</b>";
    }
    HTMLParser parser;
    ASSERT_TRUE(parser.ParseFromFile(path));
    EXPECT_EQ(DumpHTMLDocument(*parser.mDocument),
              "TEXT Text(22) f=0 l=1 text=\"\\u{201C}q\\u{201D}\\u{80}\"\n"
              "START Bold(6) f=0 l=1\n"
              "TEXT Text(22) f=0 l=2 text=\"\\n\\u{178}\\u{201C}\"\n"
              "END Bold(6) f=4 l=2\n");
    // The parser must not hold on to the file once the parse has finished.
    EXPECT_EQ(parser.mFile, nullptr);
    std::filesystem::remove(path);
}

TEST(HTMLParserTest, FilesThatDoNotOpenLeaveThePresetDocument)
{
    HTMLParser parser;
    // A document set before the parse is used in place of a new one. Its base path is the folder
    // part of the name, "pages/" here, and the one tag added shows whether a call has emptied it.
    parser.mDocument = new HTMLDocument(GUIString("pages/x.htm"));
    parser.mDocument->AddTag(new HTMLTag(HTMLTagType_Bold, 0));
    // An empty name and a path that does not exist both have to fail before the document is
    // touched.
    EXPECT_FALSE(parser.ParseFromFile(GUIString()));
    EXPECT_FALSE(parser.ParseFromFile(GUIString("/nonexistent/VHQORGUI/page.htm")));
    EXPECT_EQ(parser.mDocument->mTags.size(), 1u);
    // A parse empties the preset document and keeps its base path.
    EXPECT_TRUE(parser.ParseFromText(GUIString("")));
    EXPECT_TRUE(parser.mDocument->mTags.empty());
    EXPECT_EQ(parser.mDocument->mBasePath, GUIString("pages/"));
}

TEST(HTMLParserTest, TheTagNameTableHoldsTheFortyThreeNames)
{
    const HTMLParser::TagNameMap& map = HTMLParser::GetTagNameMap();
    EXPECT_EQ(map.size(), 43u);
    // The same address twice shows that the table is built once and shared by its callers.
    EXPECT_EQ(&map, &HTMLParser::GetTagNameMap());
    EXPECT_EQ(map.at(GUIString("basefont")).mType, HTMLTagType_BaseFont);
    // The factory may return another type than it was asked for: a select becomes an input tag
    // whose kind is select. The caller owns the new tag, hence the SmartPtr.
    const SmartPtr<HTMLTag> select(map.at(GUIString("Select")).mFactory(HTMLTagType_Select));
    EXPECT_EQ(select->mType, HTMLTagType_Input);
    EXPECT_EQ(static_cast<HTMLInputTag&>(*select).mInputType, HTMLInputType_Select);
}

TEST(HTMLParserTest, LongTextRunsSplitAndNothingIsLost)
{
    // Past the longest text a run goes on in a second one.
    std::wstring text(70000, L'a');
    text += L"<b>";
    HTMLParser parser;
    parser.ParseFromText(text);
    const auto& tags = parser.mDocument->mTags;
    // Two text tags and the bold one. The test fixes the number of pieces and the sum of their
    // lengths, not the place of the split, and the bold tag shows that markup is read normally
    // after it.
    ASSERT_EQ(tags.size(), 3u);
    size_t total = 0;
    for (const auto& tag : tags)
        if (tag->mType == HTMLTagType_Text)
            total += static_cast<HTMLTextTag&>(*tag).mText.length();
    EXPECT_EQ(total, 70000u);
    EXPECT_EQ(tags.back()->mType, HTMLTagType_Bold);
}

} // namespace
} // namespace QORAPI
