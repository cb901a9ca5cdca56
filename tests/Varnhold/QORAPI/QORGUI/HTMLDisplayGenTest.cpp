#include "HTMLDisplayGen.h"

#include "AnimationComponent.h"
#include "Button.h"
#include "ComponentLineSegment.h"
#include "ContextWindow.h"
#include "MSButton.h"
#include "MSComboBox.h"
#include "HTMLParser.h"
#include "MSInputBox.h"
#include "SegmentScene.h"
#include "TableElement.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

// The box font as every face (a character is half the em height wide), a default window for
// the generator's fonts, and pages generated without the body's margins.
struct GenScene
{
    GenScene() { HTMLDisplayGen::SetGlobalDefaultFontFace("Box"); }
    ~GenScene() { HTMLDisplayGen::SetGlobalDefaultFontFace("Times New Roman"); }

    SmartPtr<MultiLineElement> Generate(const std::wstring& html)
    {
        HTMLParser parser;
        parser.ParseFromText(html);
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        HTMLDisplayGen gen;
        gen.Generate(parser.mDocument.get(), flow.get(), nullptr);
        return flow;
    }
    // The kinds of the flow's segments in order, glued groups in brackets, texts quoted.
    std::string Kinds(const std::wstring& html)
    {
        const SmartPtr<MultiLineElement> flow = Generate(html);
        std::string out;
        for (const SegmentInfo& info : flow->mSegmentList)
            Describe(out, info.mSegment.get(), info.mFlags);
        return out;
    }
    static void Describe(std::string& out, LineSegment* const s, const int flags)
    {
        if (!out.empty() && out.back() != '[')
            out += ' ';
        if (auto* const line = dynamic_cast<LineElement*>(s)) {
            out += '[';
            for (const SmartPtr<LineSegment>& child : line->mSegments)
                Describe(out, child.get(), 0);
            out += ']';
        } else if (auto* const text = dynamic_cast<TextLineSegment*>(s)) {
            if (dynamic_cast<TextLinkLineSegment*>(s) != nullptr)
                out += "link";
            out += '"' + text->mText.GetString() + '"';
            if (text->mFont && (text->mFont->GetDescriptor().mStyle & 1) != 0)
                out += "b";
        } else if (auto* const br = dynamic_cast<LineBreakSegment*>(s)) {
            out += "br" + std::to_string(br->mHeight);
        } else if (auto* const m = dynamic_cast<MarginLineSegment*>(s)) {
            out += "margin" + std::to_string(m->mLeftIndent);
        } else if (auto* const a = dynamic_cast<AlignLineSegment*>(s)) {
            out += "align" + std::to_string(a->mAlign);
        } else {
            out += SegmentKindName(s);
        }
        if (flags != 0)
            out += "/" + std::to_string(flags);
    }

    FakePlat mPlat;
    ContextTree mTree;
};

struct KindCase
{
    const wchar_t* html;
    std::string kinds;
};

TEST(HTMLDisplayGen, TextParagraphsBreaksAndGluingMakeTheirSegments)
{
    // The default margins: 10 each side, 15 above and below.
    const std::string body = "margin10 br15/8 ";
    const std::string end = " br15/12";
    const KindCase cases[] = {
        {L"", ""},
        {L"<body>a <b>b</b>c d</body>", body + "\"a \" [\"b\"b \"c \"] \"d\"" + end},
        {L"<body>x<p>y</p><p>z</body>", body + "\"x\" br20/12 \"y\" br20/12 \"z\"" + end},
        {L"<body>x<br><br>y</body>", body + "\"x\" br0/8 br20/8 \"y\"" + end},
        {L"<body><pre>a  b\tc\nd</pre></body>", body + "\"a  b c\"/8 \"d\" br20/12" + end},
        {L"<body><h1 align=center>T</h1>x</body>",
         body + "align1/4 \"T\"b align0/4 br20/8 \"x\"" + end},
        {L"<body><ul><li>a<li>b</ul></body>",
         body + "margin50/4 [bullet \"a\"] br0/8 [bullet \"b\"] margin10/4 br20/8" + end},
        {L"<body><a name=x></a>t</body>", body + "anchor \"t\"" + end},
        {L"<body><a href=u>go</a> on</body>", body + "link\"go\" \" on\"" + end},
        {L"<body bottommargin=5>x</body>", body + "\"x\" br5/12"},
        {L"x", body + "\"x\""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::string(c.kinds));
        GenScene scene;
        EXPECT_EQ(scene.Kinds(c.html), c.kinds);
    }
}

TEST(HTMLDisplayGen, FontSizesFollowTheIndexAndPitch)
{
    struct SizeCase
    {
        int index, html;
        bool fixed;
        int points;
    };
    const SizeCase cases[] = {{2, 3, false, 12}, {2, 3, true, 10}, {4, 7, false, 48},
                              {2, 6, false, 24}, {0, 1, true, 4},  {9, 99, false, 48}};
    for (const SizeCase& c : cases)
        EXPECT_EQ(HTMLDisplayGen::PointSize(c.index, c.html, c.fixed), c.points);
}

TEST(HTMLDisplayGen, ATableMakesOneRowOfCellsThatIgnoreTheFontAroundIt)
{
    GenScene scene;
    const SmartPtr<MultiLineElement> flow =
        scene.Generate(L"<body><font size=7><table><tr><td>a<td>b</table></font></body>");
    TableElement* table = nullptr;
    for (const SegmentInfo& info : flow->mSegmentList)
        if (auto* const t = dynamic_cast<TableElement*>(info.mSegment.get()))
            table = t;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->mRows.size(), 1u);
    ASSERT_EQ(table->mColumns.size(), 2u);
    for (int col = 0; col < 2; ++col) {
        MultiLineElement* const cell = table->GetCellAt(0, col);
        ASSERT_EQ(cell->mSegmentList.size(), 1u);
        auto* const text =
            dynamic_cast<TextLineSegment*>(cell->mSegmentList.front().mSegment.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->mText.GetString(), col == 0 ? "a" : "b");
        EXPECT_EQ(text->mFont->GetDescriptor().mSize, 12);
    }
}

// How many tables nest through the first cells from the flow, and the innermost flow.
int NestingDepth(MultiLineElement* cell, MultiLineElement** innermost)
{
    int depth = 0;
    for (;;) {
        TableElement* table = nullptr;
        for (const SegmentInfo& info : cell->mSegmentList)
            if (auto* const t = dynamic_cast<TableElement*>(info.mSegment.get()))
                table = t;
        if (table == nullptr || table->GetCellAt(0, 0) == nullptr)
            break;
        ++depth;
        cell = table->GetCellAt(0, 0);
    }
    *innermost = cell;
    return depth;
}

std::wstring NestedTables(const int count, const bool closed)
{
    std::wstring html = L"<body>";
    for (int i = 0; i < count; ++i)
        html += L"<table><tr><td>";
    html += L"deep";
    for (int i = 0; closed && i < count; ++i)
        html += L"</td></tr></table>";
    return html + L"</body>";
}

TEST(HTMLDisplayGen, DeepTableNestingStopsAndTheRestFlowsIntoTheInnermostCell)
{
    GenScene scene;
    MultiLineElement* innermost = nullptr;
    // A BODY end inside open cells leaves the tables unplaced; nothing recurses without bound.
    const SmartPtr<MultiLineElement> open = scene.Generate(NestedTables(3000, false));
    EXPECT_LE(NestingDepth(open.get(), &innermost), HTMLDisplayGen::kMaxTableDepth);
    const SmartPtr<MultiLineElement> placed = scene.Generate(NestedTables(40, true));
    EXPECT_EQ(NestingDepth(placed.get(), &innermost), HTMLDisplayGen::kMaxTableDepth);
    ASSERT_EQ(innermost->mSegmentList.size(), 1u);
    auto* const text =
        dynamic_cast<TextLineSegment*>(innermost->mSegmentList.front().mSegment.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mText.GetString(), "deep");
    SegmentContextGuard::Number(placed.get());
    placed->SetMaxWidth(600);
    EXPECT_GT(placed->GetHeight(), 0);
}

// The components the flow shows, in order, glued groups included.
void Components(LineSegment* const s, std::vector<Component*>& out)
{
    if (auto* const c = dynamic_cast<ComponentLineSegment*>(s))
        out.push_back(c->mComponent.get());
    if (auto* const line = dynamic_cast<LineElement*>(s))
        for (const SmartPtr<LineSegment>& child : line->mSegments)
            Components(child.get(), out);
}

TEST(HTMLDisplayGen, FormInputsBecomeLiveControlsOfTheirSizes)
{
    GenScene scene;
    const SmartPtr<MultiLineElement> flow =
        scene.Generate(L"<body><input type=text size=10 value=v maxlength=5><input type=password>"
                       L"<input type=text readonly><input type=submit value=Go><input type=hidden>"
                       L"<select><option> one  two <option>three</option></select></body>");
    std::vector<Component*> controls;
    for (const SegmentInfo& info : flow->mSegmentList)
        Components(info.mSegment.get(), controls);
    ASSERT_EQ(controls.size(), 5u);
    auto* const text = dynamic_cast<MSInputBox*>(controls[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetWidth(), 6 * 10 + 24);
    EXPECT_EQ(text->GetHeight(), 22);
    EXPECT_EQ(text->mMaxChars, 5);
    EXPECT_EQ(text->GetText().GetString(), "v");
    auto* const password = dynamic_cast<MSInputBox*>(controls[1]);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->GetWidth(), 6 * 20 + 24) << "an INPUT is 20 characters unless told";
    EXPECT_TRUE(password->HasComponentFlags(kComponentWantFocus));
    auto* const readOnly = dynamic_cast<MSInputBox*>(controls[2]);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(readOnly->HasComponentFlags(kComponentWantFocus));
    EXPECT_NE(dynamic_cast<MSButton*>(controls[3]), nullptr);
    auto* const select = dynamic_cast<MSComboBox*>(controls[4]);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetHeight(), 22);
    EXPECT_EQ(select->mListArea->mScrollWidth + 20, select->GetWidth());
}

// Radio and image inputs, an animated image and a program's component tag each become one live
// component; an image input or IMG whose document attached no picture shows nothing.
TEST(HTMLDisplayGen, RadiosImageInputsAnimationsAndComponentTagsShowLiveComponents)
{
    GenScene scene;
    HTMLParser parser;
    parser.ParseFromText(std::wstring(L"<body>a<input type=radio checked><input type=image "
                                      L"src=go.png><input type=image src=none.png><img "
                                      L"src=spin.gif><img src=gone.png>b</body>"));
    const SmartPtr<Image> go(new Image(17, 9));
    std::vector<SmartPtr<AnimationFrame>> frames;
    for (const int delay : {100, 100}) {
        const SmartPtr<RawImage32> frame(new RawImage32(6, 4));
        frames.emplace_back(new AnimationFrame(frame.get(), delay));
    }
    const SmartPtr<Animation> spin(new Animation(frames, -1, -1));
    HTMLDocument& document = *parser.mDocument;
    for (const SmartPtr<HTMLTag>& tag : document.mTags) {
        if (auto* const input = dynamic_cast<HTMLInputTag*>(tag.get());
            input != nullptr && input->mSrc.GetString() == "go.png")
            input->mImage = go;
        if (auto* const image = dynamic_cast<HTMLImageTag*>(tag.get());
            image != nullptr && image->mSrc.GetString() == "spin.gif")
            image->mAnimation = spin;
    }
    // Before the closing text, as a program inserts its own control.
    const SmartPtr<Button> own(new Button());
    auto last = document.GetBodyEnd();
    --last;
    document.mTags.insert(last, SmartPtr<HTMLTag>(new HTMLGUIComponentTag(own.get())));
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    {
        HTMLDisplayGen gen;
        gen.Generate(&document, flow.get(), nullptr);
    }
    std::vector<Component*> controls;
    for (const SegmentInfo& info : flow->mSegmentList)
        Components(info.mSegment.get(), controls);
    ASSERT_EQ(controls.size(), 4u);
    auto* const radio = dynamic_cast<MSRadioButton*>(controls[0]);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetWidth(), 15);
    EXPECT_EQ(radio->GetHeight(), 12);
    EXPECT_TRUE(radio->IsTransparent());
    EXPECT_FALSE(radio->HasButtonFlags(kButtonRadio)) << "page radios do not group";
    auto* const button = dynamic_cast<ImageButton*>(controls[1]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetImage(0), go.get());
    EXPECT_EQ(button->GetWidth(), 17);
    EXPECT_EQ(button->GetHeight(), 9);
    auto* const player = dynamic_cast<AnimationComponent*>(controls[2]);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetAnimation(), spin.get());
    EXPECT_TRUE(player->IsRunning()) << "an animated image plays at once";
    EXPECT_EQ(player->GetWidth(), 6);
    EXPECT_EQ(controls[3], own.get());
}

} // namespace
} // namespace QORAPI
