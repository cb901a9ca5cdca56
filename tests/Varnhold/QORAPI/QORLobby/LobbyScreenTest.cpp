// The screen base: the strict binding of a layout's children (found by name without regard to
// case, one level deep or mapped in, of the class asked for) with its error text naming the
// child and the calling place, and the ping gauge of the game lists.
#include "LobbyScreen.h"

#include "Button.h"
#include "Container.h"
#include "Graphics.h"
#include "Image.h"
#include "Label.h"
#include "LobbyCatalogueReader.h"
#include "LobbyResources.h"
#include "ResourceConfig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace QORAPI;

namespace {

// Inner sits one level below the panel's own children, and MAPCOMPONENT gives that same button the
// name Deep on the panel itself. So it can be bound from the panel as Deep but not as Inner.
const char* const kLayout = "Panel : Container {\n"
                            "    OkButton : Button {\n    }\n"
                            "    Caption : Label {\n    }\n"
                            "    Box : Container {\n"
                            "        Inner : Button {\n        }\n"
                            "    }\n"
                            "    MAPCOMPONENT Deep, \"Panel.Box.Inner\"\n"
                            "}\n";

// Reads kLayout and keeps what the tests need from it. mPanel is a plain pointer into the tree
// that mReader holds, so it must not be used after this object is gone.
struct PanelLayout
{
    PanelLayout()
    {
        QORGUIConfig_Init();
        mTable = new ResourceConfigTable();
        // Stored and not asserted, because the ASSERT macros return from the function and cannot
        // be used in a constructor. The tests assert mRead before they use the panel.
        mRead = mReader.Read(mTable.get(), kLayout);
        mPanel = mReader.mTop->GetChildMap().at("Panel").get();
    }
    LobbyCatalogueReader mReader;
    SmartPtr<ResourceConfigTable> mTable;
    bool mRead = false;
    const ComponentConfig* mPanel = nullptr;
};

// Whether the text reads "InitComponent error: <name> (<file>:<digits>)".
bool IsBindingMessage(const std::string& text, const std::string& name)
{
    const std::string head = "InitComponent error: " + name + " (";
    // Searching backwards from position 0 tests for a prefix. The shortest tail is four
    // characters, as in a:7) with one for the file, the colon, one digit and the bracket.
    if (text.rfind(head, 0) != 0 || text.size() < head.size() + 4 || text.back() != ')')
        return false;
    // The last colon is taken, so one inside the file's path does no harm.
    const size_t colon = text.rfind(':');
    // The second condition refuses an empty file name, the third a colon with no digit before the
    // closing bracket.
    if (colon == std::string::npos || colon <= head.size() || colon + 2 >= text.size())
        return false;
    // Stops before the closing bracket. The cast is needed because isdigit is undefined for
    // negative char values.
    for (size_t i = colon + 1; i + 1 < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
            return false;
    return true;
}

// The binding's text, or "" when it bound; out keeps what it held on failure.
template <class T>
std::string Bind(const ComponentConfig* config, SmartPtr<T>& out, const char* name)
{
    try {
        // The place is fixed here, so callers can expect the exact ending
        // (LobbyScreenTest.cpp:42).
        SafeGetComponent(config, out, name, "LobbyScreenTest.cpp", 42);
    } catch (const ConfigObjectException& e) {
        EXPECT_TRUE(e.IsError());
        return e.GetText();
    }
    return "";
}

TEST(LobbyScreenTest, SafeGetComponentBindsByNameAndClassOrFailsNamingTheChildAndThePlace)
{
    PanelLayout layout;
    ASSERT_TRUE(layout.mRead) << layout.mReader.Error();
    // mClass is a word, while the template type has to be known at compile time; the branches
    // below turn the word into a SmartPtr of that class.
    struct Case
    {
        const char* mName;
        const char* mClass;
        bool mBinds;
    };
    const Case cases[] = {
        {"OkButton", "Button", true},    {"okbutton", "Button", true},   // letter case
        {"CAPTION", "Label", true},      {"Caption", "Component", true}, // any class for Component
        {"Deep", "Button", true},                                        // mapped in
        {"Caption", "Button", false},                                    // another class
        {"Nothing", "Component", false},                                 // missing
        {"Inner", "Button", false},                                      // one level deeper
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mName) + " as " + c.mClass);
        std::string error;
        // An unrelated component that out holds beforehand, to see whether a failed binding leaves
        // it there.
        const SmartPtr<Component> before(new Component());
        Component* bound = nullptr;
        if (std::string(c.mClass) == "Button") {
            SmartPtr<Button> out;
            error = Bind(layout.mPanel, out, c.mName);
            // The plain pointer outlives out, but the layout still holds the component.
            bound = out.get();
        } else if (std::string(c.mClass) == "Label") {
            SmartPtr<Label> out;
            error = Bind(layout.mPanel, out, c.mName);
            bound = out.get();
        } else {
            SmartPtr<Component> out = before;
            error = Bind(layout.mPanel, out, c.mName);
            bound = out.get();
            if (!c.mBinds) {
                EXPECT_EQ(bound, before.get()); // kept on failure
            }
        }
        if (c.mBinds) {
            EXPECT_EQ(error, "");
            // The binding must give the same object that the plain lookup by name finds.
            EXPECT_EQ(bound, ComponentConfigGet(layout.mPanel, c.mName));
            EXPECT_NE(bound, nullptr);
        } else {
            // The shape is checked first, then the whole text, with the name spelled as the caller
            // asked for it.
            EXPECT_TRUE(IsBindingMessage(error, c.mName)) << error;
            EXPECT_EQ(error,
                      std::string("InitComponent error: ") + c.mName + " (LobbyScreenTest.cpp:42)");
        }
    }
}

TEST(LobbyScreenTest, BindingTheSameChildTwiceKeepsOneReference)
{
    PanelLayout layout;
    ASSERT_TRUE(layout.mRead) << layout.mReader.Error();
    SmartPtr<Button> out;
    ASSERT_EQ(Bind(layout.mPanel, out, "OkButton"), "");
    // Taken after the first binding, so it includes the reference of out. A second binding that
    // added one without giving up the old would show as count + 1.
    const int count = out->GetRefCount();
    ASSERT_EQ(Bind(layout.mPanel, out, "okBUTTON"), "");
    EXPECT_EQ(out->GetRefCount(), count);
}

TEST(LobbyScreenTest, AnOverlongBindingMessageIsCutAtItsLimit)
{
    // Uncut, the text would have 21 + 700 + 13 = 734 characters: the heading, the name and the
    // place in brackets.
    const std::string name(700, 'n');
    const std::string text = LobbyBindingErrorText(name.c_str(), "file.cpp", 7);
    EXPECT_EQ(text.size(), kLobbyBindingErrorMax);
    EXPECT_EQ(text.rfind("InitComponent error: nnn", 0), 0u);
    // A text under the limit is left whole, with the folder in its path.
    EXPECT_EQ(LobbyBindingErrorText("Short", "a/b.cpp", 12),
              "InitComponent error: Short (a/b.cpp:12)");
}

// Notes the filled rectangles with their colour.
class RecordingGraphics : public Graphics
{
public:
    void FillRectHook(int x, int y, int w, int h) override
    {
        // The colour is read at the moment of the fill, so a colour set too late would show in the
        // note.
        mCalls.push_back("fill " + std::to_string(x) + "," + std::to_string(y) + "," +
                         std::to_string(w) + "," + std::to_string(h) + " " +
                         std::to_string(GetColor()));
    }
    std::vector<std::string> mCalls;
};

// A picture that notes where it is drawn.
class RecordingImage : public Image
{
public:
    // The list is held by reference: pictures and graphics write into the same one, and it must
    // outlive the picture's last draw.
    RecordingImage(int w, int h, std::vector<std::string>& calls) : Image(w, h), mCalls(calls) {}
    void Draw(DisplayContext*, int x, int y, int, int, int, int) override
    {
        // The width tells the pictures apart: 12 for searching, 20 for failed.
        mCalls.push_back("image " + std::to_string(GetWidth()) + " at " + std::to_string(x) + "," +
                         std::to_string(y));
    }
    std::vector<std::string>& mCalls;
};

// The gauge's bars as "x" positions and count: "bars n from x".
std::string Gauge(const std::vector<std::string>& calls)
{
    if (calls.empty())
        return "nothing";
    // The first note alone decides between a picture and bars.
    if (calls.front().rfind("image", 0) == 0)
        return calls.front();
    const std::string first = calls.front();
    // Skips the word fill and its space, five characters: in "fill 35,1,2,18" the comma is at 7,
    // so the two characters 35 are taken.
    const std::string x = first.substr(5, first.find(',') - 5);
    return "bars " + std::to_string(calls.size()) + " from " + x;
}

TEST(LobbyScreenTest, DrawLobbyPingDrawsTheGaugeOrThePictureOfThePing)
{
    RecordingGraphics graphics;
    LobbyResource_UnloadResources();
    // The holders are set by hand, with no catalogue read. One picture is lower than the cell
    // height of 20 and the other taller, so both vertical placings occur.
    LobbyGlobal_Searching_Image = new RecordingImage(12, 8, graphics.mCalls);
    ServerListCtrl_PingFailed_Image = new RecordingImage(20, 30, graphics.mCalls);
    struct Case
    {
        int mCeiling;
        unsigned short mPing;
        int mAlign;
        int mWidth;
        const char* mDrawn;
    };
    // The bar counts fit 10 - min(ping * 10 / ceiling, 9) in whole numbers: 500 under 2000 gives
    // 10 - 2 = 8, and 60000 under 1000 still leaves 1. Pictures are centred vertically, (20 - 8) /
    // 2 = 6, and placed across by the alignment: (100 - 12) / 2 = 44 when centred, 100 - 20 = 80
    // at the right end.
    const Case cases[] = {
        {1000, 0, 0, 100, "bars 10 from 0"},
        {1000, 99, 0, 100, "bars 10 from 0"},
        {1000, 100, 0, 100, "bars 9 from 0"},
        {1000, 199, 0, 100, "bars 9 from 0"},
        {1000, 900, 0, 100, "bars 1 from 0"},
        {1000, 999, 0, 100, "bars 1 from 0"},
        {1000, 1000, 0, 100, "bars 1 from 0"},
        {1000, 60000, 0, 100, "bars 1 from 0"},
        {0, 10, 0, 100, "bars 10 from 0"}, // no ceiling: q = 0
        {2000, 500, 0, 100, "bars 8 from 0"},
        {1000, 0, 1, 100, "bars 10 from 35"}, // centred: (100 - 30) / 2
        {1000, 0, 1, 20, "bars 10 from 0"},   // narrower cell: the left edge
        {1000, 0, 2, 100, "bars 10 from 70"}, // right end
        {1000, 65532, 0, 100, "image 12 at 0,6"},
        {1000, 65533, 1, 100, "image 12 at 44,6"},
        {1000, 65535, 2, 100, "image 20 at 80,0"}, // taller than the cell: y 0
        {1000, 65534, 0, 100, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mPing) + " under " + std::to_string(c.mCeiling) + " align " +
                     std::to_string(c.mAlign));
        // The gauge takes its ceiling from this global, so it has to be set before the draw.
        sLobbyPingCeiling = c.mCeiling;
        graphics.mCalls.clear();
        DrawLobbyPing(&graphics, c.mPing, 20, c.mAlign, c.mWidth);
        EXPECT_EQ(Gauge(graphics.mCalls), c.mDrawn);
    }
    // Each bar is 2 wide, 3 apart, from y 1 and height - 2 high, in the gauge's green.
    sLobbyPingCeiling = 1000;
    graphics.mCalls.clear();
    // 850 * 10 / 1000 is 8, which leaves 2 bars.
    DrawLobbyPing(&graphics, 850, 20, 0, 100);
    EXPECT_EQ(graphics.mCalls,
              (std::vector<std::string>{"fill 0,1,2,18 1103888", "fill 3,1,2,18 1103888"}));
    // Without the pictures the special pings draw nothing.
    LobbyResource_UnloadResources();
    graphics.mCalls.clear();
    // One ping for each of the two pictures that were just unloaded.
    DrawLobbyPing(&graphics, 65532, 20, 0, 100);
    DrawLobbyPing(&graphics, 65535, 20, 0, 100);
    EXPECT_TRUE(graphics.mCalls.empty());
    // The ceiling is shared by the whole program, so it goes back to its unread mark for the tests
    // that follow.
    sLobbyPingCeiling = kLobbyPingCeilingUnread;
}

TEST(LobbyScreenTest, TheUnreadCeilingTakesTheLobbySettingsOnlyWhenThereAreSome)
{
    RecordingGraphics graphics;
    sLobbyPingCeiling = kLobbyPingCeilingUnread;
    // No lobby, no settings: the ceiling stays unread and 5000 divides.
    DrawLobbyPing(&graphics, 600, 20, 0, 100);
    // The divisor 5000 is used for this draw but not stored. 600 * 10 / 5000 is 1, hence 9 bars;
    // under a ceiling of 1000 it would be 6, hence 4 bars.
    EXPECT_EQ(sLobbyPingCeiling, kLobbyPingCeilingUnread);
    EXPECT_EQ(Gauge(graphics.mCalls), "bars 9 from 0");
}

} // namespace
