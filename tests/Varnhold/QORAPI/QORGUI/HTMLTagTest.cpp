/*
 * Checks how tags turn attribute text into typed fields, with defaults for what is absent and
 * limits for what is too large. The first two tests go the whole way: the parser splits one start
 * tag into attributes, the tag class reads them, and the dump prints the resulting fields. The
 * last two fill an HTMLTagAttributes by hand and call its readers directly, which separates a
 * fault in reading a value from one in parsing. Across these tests -1 stands for no colour and a
 * negative width for a percentage.
 */
#include "HTMLTag.h"

#include "HTMLParser.h"
#include "HTMLTagDump.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

// The dump of the one start tag the input gives.
std::string TagDump(const wchar_t* input)
{
    HTMLParser parser;
    parser.ParseFromText(std::wstring(input));
    // Any other number of tags is returned as text, such as "<0 tags>", so that it shows in the
    // failed comparison and front() is never called on an empty list.
    if (parser.mDocument->mTags.size() != 1)
        return "<" + std::to_string(parser.mDocument->mTags.size()) + " tags>";
    return DumpHTMLTag(*parser.mDocument->mTags.front());
}

TEST(HTMLTagTest, EachClassReadsItsAttributesAndDefaults)
{
    // A signed font size is relative to 3 and held to 1 through 7: +2 gives 5, -1 gives 2, +9
    // gives 7 and -7 gives 1. An unsigned size is taken as it is, so 12 stays 12. A width of 50%
    // is stored as -50, which lets one field hold both pixels and percentages.
    const struct
    {
        // Some defaults depend on other attributes. A left-aligned image gets hspace 3, but a
        // given hspace=0 is kept. marginwidth sets both side margins and rightmargin then replaces
        // one of them, giving 5,20. An unreadable topmargin leaves the 2 from marginheight in
        // place. A bare border on a table counts as 1.
        const wchar_t* mInput;
        // Alignment prints 0 for left, 1 for centre and 2 for right; a word that is not known, or
        // " center" with its leading blank, keeps the default of the tag. List types in OL depend
        // on case, a giving 5 and A giving 6, while SQUARE is accepted in capitals. An area needs
        // four coordinates, none negative, before it is valid, and without HREF its target is not
        // looked at.
        const char* mDump;
    } kCases[] = {
        {L"<font size=+2>", "START Font(23) f=0 l=1 face=\"\" size=5 color=-1"},
        {L"<font size=+9>", "START Font(23) f=0 l=1 face=\"\" size=7 color=-1"},
        {L"<font size=-1>", "START Font(23) f=0 l=1 face=\"\" size=2 color=-1"},
        {L"<font size=-7>", "START Font(23) f=0 l=1 face=\"\" size=1 color=-1"},
        {L"<font size=12>", "START Font(23) f=0 l=1 face=\"\" size=12 color=-1"},
        {L"<font size=+99999999999>", "START Font(23) f=0 l=1 face=\"\" size=7 color=-1"},
        {L"<basefont face=\"Arial, Helvetica\" color=navy>",
         "START BaseFont(24) f=0 l=1 face=\"Arial\" size=0 color=#000080"},
        {L"<hr>", "START HorizontalRule(3) f=1 l=1 size=2 width=0 noshade=0 align=1"},
        {L"<hr size=0 width=50% align=left noshade>",
         "START HorizontalRule(3) f=1 l=1 size=2 width=-50 noshade=1 align=0"},
        {L"<hr size=7 align=RIGHT width=30>",
         "START HorizontalRule(3) f=1 l=1 size=7 width=30 noshade=0 align=2"},
        {L"<table border>",
         "START Table(26) f=2 l=1 spacing=2 padding=1 border=1 bgcolor=-1 width=0 align=6"},
        {L"<table border=0 cellspacing=0 cellpadding=4 bgcolor=#fff width=80% align=center>",
         "START Table(26) f=2 l=1 spacing=0 padding=4 border=0 bgcolor=#FFF000 width=-80 "
         "align=1"},
        {L"<table border=3>",
         "START Table(26) f=2 l=1 spacing=2 padding=1 border=3 bgcolor=-1 width=0 align=6"},
        {L"<tr>", "START TableRow(27) f=2 l=1 bgcolor=-1 halign=0 valign=4"},
        {L"<tr align=middle valign=bottom bgcolor=red>",
         "START TableRow(27) f=2 l=1 bgcolor=#FF0000 halign=1 valign=5"},
        {L"<td>",
         "START TableData(28) f=2 l=1 nowrap=0 bgcolor=-1 rowspan=1 colspan=1 width=0 height=0 "
         "halign=0 valign=6"},
        {L"<th>", "START TableHeader(29) f=2 l=1 nowrap=0 bgcolor=-1 rowspan=1 colspan=1 width=0 "
                  "height=0 halign=1 valign=6"},
        {L"<td width=25% colspan=0 rowspan=3 height=12 valign=center align=right>",
         "START TableData(28) f=2 l=1 nowrap=0 bgcolor=-1 rowspan=3 colspan=1 width=-25 "
         "height=12 halign=2 valign=4"},
        {L"<img src=a.gif align=left>",
         "START Image(20) f=0 l=1 src=\"a.gif\" map=\"\" align=0 hspace=3 vspace=0 width=0 "
         "height=0 border=-1"},
        {L"<img src=a.gif align=left hspace=0 usemap=#m border=2>",
         "START Image(20) f=0 l=1 src=\"a.gif\" map=\"m\" align=0 hspace=0 vspace=0 width=0 "
         "height=0 border=2"},
        {L"<img usemap=# align=middle vspace=4 width=20 height=30>",
         "START Image(20) f=0 l=1 src=\"\" map=\"\" align=4 hspace=0 vspace=4 width=20 "
         "height=30 border=-1"},
        {L"<area coords=1,2,3>",
         "START Area(37) f=0 l=1 href=\"\" rect=1,2,3,-1 valid=0 browser=0"},
        {L"<area coords=0,-1,4,4>",
         "START Area(37) f=0 l=1 href=\"\" rect=0,-1,4,4 valid=0 browser=0"},
        {L"<area href=x coords=0,0,10,10 target=_BROWSER>",
         "START Area(37) f=0 l=1 href=\"x\" rect=0,0,10,10 valid=1 browser=1"},
        {L"<area target=_browser>",
         "START Area(37) f=0 l=1 href=\"\" rect=0,0,0,0 valid=0 browser=0"},
        {L"<input>",
         "START Input(33) f=0 l=1 kind=11 value=\"\" src=\"\" size=20 maxlength=0 readonly=0"},
        {L"<input type=submit>",
         "START Input(33) f=0 l=1 kind=2 value=\"Submit\" src=\"\" size=0 maxlength=0 readonly=0"},
        {L"<input type=reset value=Undo>",
         "START Input(33) f=0 l=1 kind=3 value=\"Undo\" src=\"\" size=0 maxlength=0 readonly=0"},
        {L"<input type=CHECKBOX>",
         "START Input(33) f=0 l=1 kind=5 value=\"\" src=\"\" size=0 maxlength=0 readonly=0"},
        {L"<input type=image src=go.png size=9>",
         "START Input(33) f=0 l=1 kind=8 value=\"\" src=\"go.png\" size=0 maxlength=0 readonly=0"},
        {L"<input type=password size=8 maxlength=12 readonly>",
         "START Input(33) f=0 l=1 kind=10 value=\"\" src=\"\" size=8 maxlength=12 readonly=1"},
        {L"<ol type=a>", "START OrderedList(16) f=2 l=1 style=5 start=1"},
        {L"<ol type=A start=3>", "START OrderedList(16) f=2 l=1 style=6 start=3"},
        {L"<ol type=x>", "START OrderedList(16) f=2 l=1 style=4 start=1"},
        {L"<ol type=I start=0>", "START OrderedList(16) f=2 l=1 style=8 start=1"},
        {L"<ul type=SQUARE>", "START UnorderedList(17) f=2 l=1 style=3 start=1"},
        {L"<ul type=i>", "START UnorderedList(17) f=2 l=1 style=0 start=1"},
        {L"<li type=square>", "START ListItem(18) f=2 l=1 style=1 label=\"\""},
        {L"<body marginwidth=5 rightmargin=20>",
         "START Body(19) f=0 l=1 bgcolor=-1 text=-1 link=-1 alink=-1 background=\"\" "
         "margins=5,20,15,15"},
        {L"<body>", "START Body(19) f=0 l=1 bgcolor=-1 text=-1 link=-1 alink=-1 background=\"\" "
                    "margins=10,10,15,15"},
        {L"<body marginheight=2 topmargin=x bgcolor=black text=#123456 link=lime alink=fff "
         L"background=bg.png>",
         "START Body(19) f=0 l=1 bgcolor=#000000 text=#123456 link=#00FF00 alink=#FFF000 "
         "background=\"bg.png\" margins=10,10,2,2"},
        {L"<a target=_browser>", "START Anchor(1) f=0 l=1 href=\"\" name=\"\" browser=1"},
        {L"<a target=_blank name=top>", "START Anchor(1) f=0 l=1 href=\"\" name=\"top\" browser=0"},
        {L"<br clear=all>", "START LineBreak(2) f=1 l=1 clearleft=1 clearright=1"},
        {L"<br clear=both>", "START LineBreak(2) f=1 l=1 clearleft=0 clearright=0"},
        {L"<br clear=Left>", "START LineBreak(2) f=1 l=1 clearleft=1 clearright=0"},
        {L"<p align=justify>", "START Paragraph(4) f=2 l=1 align=0"},
        {L"<div align=CENTERED>", "START Div(5) f=2 l=1 align=6"},
        {L"<h3 align=\" center\">", "START Heading3(11) f=2 l=1 align=6"},
        {L"<map name=m>", "START ImageMap(36) f=0 l=1 name=\"m\""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TagDump(c.mInput), c.mDump) << EscapeHTMLText(GUIString(c.mInput));
}

// Sizes a page gives are held to what the layout can take, where each tag reads them.
TEST(HTMLTagTest, SizesAreClampedWhereTheyAreRead)
{
    // The limits apply to the number as read, before it can wrap: 4000000000 would be negative in
    // 32 bits, yet the rule size comes out as the upper limit, 1000. Rows stop at 65534, columns
    // at 1000 and pixel sizes at 16384.
    const struct
    {
        // A percentage keeps its minus sign, so 40% is -40, whereas a plain negative length such
        // as height=-3 is raised to 0. Spans and the size of a text input have a lower limit of 1,
        // maxlength one of 0.
        const wchar_t* mInput;
        const char* mDump;
    } kCases[] = {
        {L"<td rowspan=99999999999 colspan=2000000000 width=100000 height=70000>",
         "START TableData(28) f=2 l=1 nowrap=0 bgcolor=-1 rowspan=65534 colspan=1000 "
         "width=16384 height=16384 halign=0 valign=6"},
        {L"<td rowspan=-5 colspan=-2147483648 width=40% height=-3>",
         "START TableData(28) f=2 l=1 nowrap=0 bgcolor=-1 rowspan=1 colspan=1 width=-40 "
         "height=0 halign=0 valign=6"},
        {L"<table border=5000000000 cellspacing=101 cellpadding=-7 width=99999>",
         "START Table(26) f=2 l=1 spacing=100 padding=0 border=100 bgcolor=-1 width=16384 "
         "align=6"},
        {L"<hr size=4000000000 width=20000>",
         "START HorizontalRule(3) f=1 l=1 size=1000 width=16384 noshade=0 align=1"},
        {L"<input size=99999 maxlength=-4>",
         "START Input(33) f=0 l=1 kind=11 value=\"\" src=\"\" size=1000 maxlength=0 readonly=0"},
        {L"<input size=0>",
         "START Input(33) f=0 l=1 kind=11 value=\"\" src=\"\" size=1 maxlength=0 readonly=0"},
        {L"<img width=60000 height=-60000 border=400>",
         "START Image(20) f=0 l=1 src=\"\" map=\"\" align=6 hspace=0 vspace=0 width=16384 "
         "height=0 border=100"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TagDump(c.mInput), c.mDump) << EscapeHTMLText(GUIString(c.mInput));
}

TEST(HTMLTagTest, ColorsReadNamesAndHexadecimalDigits)
{
    // Names are tried without regard to case and follow the X11 values, which differ from the HTML
    // ones: maroon is B03060 and green is 00FF00. Hexadecimal digits need no '#'. They fill six
    // places from the left, with zeros for the rest, so "#8" is 800000 and "fff" is FFF000, and a
    // seventh digit is dropped.
    const struct
    {
        const char* mValue;
        // -1 marks the absence of a colour and cannot be 0, which is black.
        int mColor;
    } kCases[] = {
        {"maroon", 0xB03060},
        {"GREEN", 0x00FF00},
        {"Purple", 0xA020F0},
        {"lime", 0x00FF00},
        {"#00ff00", 0x00FF00},
        {"00ff00", 0x00FF00},
        {"#fff", 0xFFF000},
        {"fff", 0xFFF000},
        {"#8", 0x800000},
        {"#12345", 0x123450},
        {"#1234567", 0x123456},
        {"#12zz56", -1},
        {"#", -1},
        {"", -1},
        {"nosuchcolour", -1},
        {"LtGoldenrodYello", 0xFAFAD2},
    };
    for (const auto& c : kCases) {
        // A new set for each row; the name is stored in small letters and asked for in capitals,
        // so the lookup has to ignore case.
        HTMLTagAttributes attributes;
        attributes.AddAttribute("color", c.mValue);
        EXPECT_EQ(attributes.GetColor("COLOR"), c.mColor) << c.mValue;
    }
    // An absent attribute gives the same -1 as an unreadable one, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(HTMLTagAttributes().GetColor("COLOR"), -1);
}

TEST(HTMLTagTest, AttributeReadersKeepTheirFieldsOnBadInput)
{
    HTMLTagAttributes a;
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // this gives -42.
    a.AddAttribute("N", " -42px");
    a.AddAttribute("bad", "x1");
    a.AddAttribute("huge", "99999999999");
    a.AddAttribute("pct", "35%");
    a.AddAttribute("Empty", "");
    int value = 7;
    EXPECT_TRUE(a.GetIntParam("n", value));
    EXPECT_EQ(value, -42);
    // Set back to 7 so that the two failing calls can be seen to leave the caller's variable
    // alone. The tags rely on this to keep their defaults.
    value = 7;
    EXPECT_FALSE(a.GetIntParam("bad", value));
    EXPECT_FALSE(a.GetIntParam("absent", value));
    EXPECT_EQ(value, 7);
    // Too large a number counts as read and is held at the largest int. That is what lets a tag
    // apply its own limit afterwards, as with a rowspan of 99999999999.
    EXPECT_TRUE(a.GetIntParam("huge", value));
    EXPECT_EQ(value, INT32_MAX);
    // A percentage comes back negated, and text without a number gives 0, the same as a plain 0.
    EXPECT_EQ(a.GetAbsOrPercentParam("pct"), -35);
    EXPECT_EQ(a.GetAbsOrPercentParam("bad"), 0);
    EXPECT_EQ(a.GetAbsOrPercentParam("empty"), 0);
    // The later of two names equal without case keeps its value under the first spelling.
    a.AddAttribute("n", "5");
    // Still the five names added at the top: "n" replaced the value of "N" and made no entry of
    // its own.
    EXPECT_EQ(a.mAttributes.size(), 5u);
    ASSERT_NE(a.GetAttribute("N"), nullptr);
    EXPECT_EQ(*a.GetAttribute("N"), GUIString("5"));
    // The string reader differs from GetIntParam here: an absent attribute empties the caller's
    // string, so a default has to be set after the call and not before it.
    GUIString text("x");
    a.GetAttribute("absent", text);
    EXPECT_TRUE(text.empty());
}

} // namespace
} // namespace QORAPI
