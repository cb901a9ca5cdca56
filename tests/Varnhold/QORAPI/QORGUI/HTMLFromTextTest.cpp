/*
 * Turns plain text, HTML and message files into documents and compares them with a one-line
 * description of their tags. Describe writes that line, so a failing case shows the whole tag list
 * at once. Cases that read files first write them to a temporary folder through FixtureScene, and
 * the last two tests put such documents into a template as numbered parameters.
 */
#include "HTMLFromText.h"

#include <gtest/gtest.h>

#include "VHGUIFixtures.h"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace QORAPI {
namespace {

// The tags of a document: text runs quoted, links with their targets, breaks, bodies, bold.
std::string Describe(HTMLDocument* const document)
{
    // Generate gives null for a file it can't read, and this lets the tables expect that like any
    // other result.
    if (document == nullptr)
        return "null";
    std::string out;
    for (const SmartPtr<HTMLTag>& tag : document->mTags) {
        if (!out.empty())
            out += ' ';
        const bool end = (tag->mFlags & HTMLTagFlag_End) != 0;
        switch (tag->mType) {
        case HTMLTagType_Text:
            out += '"' + static_cast<HTMLTextTag*>(tag.get())->mText.GetString() + '"';
            break;
        case HTMLTagType_Anchor:
            out +=
                end ? "/a" : "a(" + static_cast<HTMLAnchorTag*>(tag.get())->mHRef.GetString() + ")";
            break;
        case HTMLTagType_LineBreak: out += "br"; break;
        case HTMLTagType_Body: out += end ? "/body" : "body"; break;
        case HTMLTagType_Bold: out += end ? "/b" : "b"; break;
        // Types without a name here appear as their number, so an unexpected tag breaks the
        // comparison instead of being passed over.
        default: out += "tag" + std::to_string(tag->mType); break;
        }
    }
    return out;
}

struct TextCase
{
    // Borrowed, so a string built at run time has to outlive the table that points into it.
    const char* text;
    // Bits as the cases use them: 2 takes the text as a file name, 4 looks for HTML, and 8
    // together with 4 drops the first character of plain text. Thus 12 turns "xyz" into "yz",
    // while 4 or 8 alone changes nothing.
    int flags;
    std::string tags;
};

TEST(HTMLFromText, PlainTextBecomesRunsBreaksAndLinks)
{
    const TextCase cases[] = {
        {"see www.Example.com. now", 0,
         "\"see \" a(HTTP://www.Example.com) \"www.Example.com\" /a \". now\""},
        {"http://a.b/c", 0, "a(http://a.b/c) \"http://a.b/c\" /a"},
        {"x HTTPS://s.t", 0, "\"x \" a(HTTPS://s.t) \"HTTPS://s.t\" /a"},
        {"mail MailTo:Me@Host.org!", 0,
         "\"mail \" a(MailTo:Me@Host.org) \"MailTo:Me@Host.org\" /a \"!\""},
        {"awww.x.y", 0, "\"awww.x.y\""},
        {"a\twww.x.y", 0, "\"a\twww.x.y\""},
        {"www. z", 0, "a(HTTP://www) \"www\" /a \". z\""},
        {"ftp://f.g (ftp://h.i)", 0, "a(ftp://f.g) \"ftp://f.g\" /a \" (ftp://h.i)\""},
        {"a\r\nb\n\nc", 0, "\"a\r\" br \"b\" br br \"c\""},
        {"<b>x</b>", 4, "b \"x\" /b"},
        {"<b>x</b>", 0, "\"<b>x</b>\""},
        {"xyz", 12, "\"yz\""},
        {"xyz", 4, "\"xyz\""},
        {"xyz", 8, "\"xyz\""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        HTMLFromText converter;
        EXPECT_EQ(Describe(converter.Generate(GUIString(c.text), c.flags)), c.tags);
    }
}

// The GUI fixtures written into a folder of their own.
struct FixtureScene
{
    // The folder name differs from that of the other fixture, so both can exist in one process.
    FixtureScene()
        : mFolder((std::filesystem::temp_directory_path() /
                   ("VHQORGUI_fromtext_" + std::to_string(getpid())))
                      .string())
    {
        std::string error;
        EXPECT_TRUE(VHGUIFixtures::WriteGUIFixtures(mFolder, error)) << error;
    }
    ~FixtureScene() { std::filesystem::remove_all(mFolder); }
    std::string Path(const char* name) const { return mFolder + "/" + name; }

    std::string mFolder;
};

// The system message read as text, without its leading "#". It begins with an opening quote, which
// is why the case for flags 6 cuts one character and puts "\"#" in front.
const std::string kSystemTail =
    "\"Welcome to the lobby.\" br \"News at \" a(HTTP://www.varnhold.example) "
    "\"www.varnhold.example\" /a \". Mail \" a(mailto:help@varnhold.example) "
    "\"mailto:help@varnhold.example\" /a br \"and \" a(http://status.varnhold.example/now) "
    "\"http://status.varnhold.example/now\" /a \", too.\" br";

TEST(HTMLFromText, FilesAreDetectedAsHTMLOrReadAsText)
{
    FixtureScene files;
    // Kept in named strings because the table stores only their c_str() pointers.
    const std::string html = files.Path("motd-game.htm");
    const std::string text = files.Path("motd-system.txt");
    const TextCase cases[] = {
        {html.c_str(), 6, "body b \"Patch 1.1\" /b \" is out.\" /body \"\n\""},
        // A file read as text turns CR LF into LF.
        {text.c_str(), 14, kSystemTail},
        {text.c_str(), 6, "\"#" + kSystemTail.substr(1)},
        {"/nonexistent/vh-missing.txt", 2, "null"},
        {"", 2, "null"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        HTMLFromText converter;
        EXPECT_EQ(Describe(converter.Generate(GUIString(c.text), c.flags)), c.tags);
    }
}

TEST(HTMLDocumentGen, TheMessageTemplateMakesOneBodyHoldingBothMessages)
{
    FixtureScene files;
    HTMLDocumentGen gen;
    EXPECT_TRUE(gen.AddDocParam(GUIString(files.Path("motd-system.txt")), 14));
    EXPECT_TRUE(gen.AddDocParam(GUIString(files.Path("motd-game.htm")), 14));
    // Parameters are numbered from 1 in the order they were added. The game message has body tags
    // of its own and a line break after them; neither shows up in the result, which has just the
    // template's body.
    gen.printf(GUIString("<body>%1%<br><br>%2%</body>"));
    EXPECT_EQ(Describe(gen.GetDocument()),
              "body " + kSystemTail + " br br b \"Patch 1.1\" /b \" is out.\" /body");
}

// A doubled percent sign gives one and ends its text run, so "a%%b" makes two runs. The closing
// percent may be missing at the end of the format. Zero, a number with no parameter, one too large
// for an int and a non-number all insert nothing.
TEST(HTMLDocumentGen, TemplatesInsertParametersPercentSignsAndNothingForBadNumbers)
{
    struct Case
    {
        const char* format;
        std::string tags;
    };
    const Case cases[] = {
        {"a%%b", "\"a%\" \"b\""},
        {"%2%", ""},
        {"%1", "\"p\""},
        {"%x%", ""},
        {"[%1%][%1%]", "\"[\" \"p\" \"][\" \"p\" \"]\""},
        {"%0%%99999999999%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        HTMLDocumentGen gen;
        gen.AddDocParam(GUIString("p"), 0);
        gen.printf(GUIString(c.format));
        EXPECT_EQ(Describe(gen.GetDocument()), c.tags);
    }
    HTMLDocumentGen missing;
    EXPECT_FALSE(missing.AddDocParam(GUIString("/nonexistent/vh-none.txt"), 2));
    EXPECT_FALSE(missing.AddDoc(GUIString(""), 2));
    // A parameter that failed to load inserts nothing, and the text on either side stays as two
    // separate runs.
    missing.printf(GUIString("a%1%b"));
    EXPECT_EQ(Describe(missing.GetDocument()), "\"a\" \"b\"");
}

} // namespace
} // namespace QORAPI
