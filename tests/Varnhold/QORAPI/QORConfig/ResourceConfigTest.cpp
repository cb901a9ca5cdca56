#include "ResourceConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentConfig.h"
#include "DelayLoadImage.h"
#include "MemoryFiles.h"

using namespace QORAPI;

namespace {

// Reads a layout of resource groups only into a fresh table.
bool ReadGroups(const std::string& text, SmartPtr<ResourceConfigTable>& table, std::string& error)
{
    QORGUIConfig_Init();
    MemoryFiles files;
    files.mFiles["lobby/groups.cfg"] = text;
    ConfigParser p;
    files.Install(p);
    table = new ResourceConfigTable();
    const SmartPtr<ComponentConfig> top(ContainerConfig::CfgFactory());
    const bool ok = top->ReadConfig_Unsafe(nullptr, "lobby/groups.cfg", table.get(), &p);
    error = top->GetErrorText();
    return ok;
}

TEST(ResourceConfig, GroupsHoldEveryKindByNameWithoutCase)
{
    SmartPtr<ResourceConfigTable> table;
    std::string error;
    ASSERT_TRUE(ReadGroups("#define GAP 4\n"
                           "Login : ResourceGroup {\n"
                           "    STRING Title \"Anmelden \\u00fc\"\n"
                           "    CODESTRING Code \"c\"\n"
                           "    IMAGE Logo \"art/logo.png\", 32, 16\n"
                           "    CODEIMAGE Icon \"icon.bmp\"\n"
                           "    SOUND Click \"click.wav\", Preload\n"
                           "    CODESOUND Theme \"theme.ogg\", Music, Muted\n"
                           "    FONT Big \"Arial\", 14, Bold, Underline\n"
                           "    COLOR Red 255, 0, 0\n"
                           "    BACKGROUND Back COLOR #102030 BORDER 3DShadow\n"
                           "    INT Gap GAP * 2\n"
                           "}\n",
                           table, error))
        << error;
    const ResourceConfig* g = table->SafeGetConfig("LOGIN");
    EXPECT_EQ(g->GetEntryCount(), 10u);
    EXPECT_TRUE(g->SafeGetString("title") == GUIString(L"Anmelden \u00fc"));
    EXPECT_TRUE(g->SafeGetString("CODE") == GUIString("c"));
    const DelayLoadImage* logo = dynamic_cast<DelayLoadImage*>(g->SafeGetImage("logo").get());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetPath(), "lobby/art/logo.png");
    EXPECT_EQ(logo->GetWidth(), 32);
    EXPECT_EQ(g->SafeGetSound("click")->mFlags, kSoundPreload);
    EXPECT_EQ(g->SafeGetSound("click")->mName, "click.wav");
    EXPECT_EQ(g->SafeGetSound("THEME")->mFlags, kSoundMusic | kSoundMuted);
    EXPECT_EQ(g->SafeGetFontDescriptor("big"),
              FontDescriptor("Arial", kFontBold | kFontUnderline, 14));
    EXPECT_EQ(g->SafeGetColor("red"), 0xFF0000u);
    EXPECT_EQ(g->SafeGetBackground("back").mColor, 0x102030);
    EXPECT_EQ(g->SafeGetBackground("back").mBorderColor, static_cast<int>(0x80000003u));
    EXPECT_EQ(g->SafeGetInt("gap"), 8);
}

TEST(ResourceConfig, ASecondBlockOfAGroupAddsToIt)
{
    SmartPtr<ResourceConfigTable> table;
    std::string error;
    ASSERT_TRUE(ReadGroups("Texts : ResourceGroup {\n STRING A \"1\"\n STRING B \"old\"\n}\n"
                           "TEXTS : ResourceGroup {\n STRING b \"new\"\n INT C 3\n}\n",
                           table, error))
        << error;
    EXPECT_EQ(table->GetConfigs().size(), 1u);
    const ResourceConfig* g = table->SafeGetConfig("texts");
    EXPECT_TRUE(g->SafeGetString("A") == GUIString("1"));
    EXPECT_TRUE(g->SafeGetString("B") == GUIString("new"));
    EXPECT_EQ(g->SafeGetInt("C"), 3);
}

TEST(ResourceConfig, GettersNameTheKindTheNameAndTheGroup)
{
    const SmartPtr<ResourceConfigTable> table(new ResourceConfigTable());
    ResourceConfig* const g = table->AddConfig("Chat");
    g->AddInt("Present", 1);
    struct Case
    {
        void (*mGet)(const ResourceConfig*);
        const char* mText;
    };
    const Case cases[] = {
        {[](const ResourceConfig* c) { c->SafeGetString("Present"); },
         "String resource not found: Present (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetImage("Pic"); },
         "Image resource not found: Pic (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetSound("Beep"); },
         "Sound resource not found: Beep (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetFont("Small"); },
         "Font resource not found: Small (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetColor("Ink"); },
         "Color resource not found: Ink (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetBackground("Back"); },
         "Background resource not found: Back (ResourceGroup: Chat)"},
        {[](const ResourceConfig* c) { c->SafeGetInt("Missing"); },
         "Int resource not found: Missing (ResourceGroup: Chat)"},
    };
    for (const Case& c : cases) {
        try {
            c.mGet(g);
            ADD_FAILURE() << "no exception for " << c.mText;
        } catch (const ConfigObjectException& e) {
            EXPECT_EQ(e.GetText(), c.mText);
            EXPECT_FALSE(e.IsError());
        }
    }
    try {
        table->SafeGetConfig("Lobby");
        ADD_FAILURE();
    } catch (const ConfigObjectException& e) {
        EXPECT_EQ(e.GetText(), "Resource group not found: Lobby");
    }
}

struct ValueCase
{
    const char* mText;
    uint32_t mColor;
};

TEST(ResourceConfig, ColoursInEveryForm)
{
    const ValueCase cases[] = {
        {"3DDarkShadow", 0x80000000u},
        {"3dface", 0x80000001u},
        {"LinkDown", 0x80000010u},
        {"0, 128, 255", 0x0080FFu},
        {"#A0B0C0", 0xA0B0C0u},
        {"0x12345678", 0x345678u},
        {"INK", 0x010203u},
    };
    for (const ValueCase& c : cases) {
        ConfigParser p;
        p.AddDefine("INK", 0x010203);
        p.OpenText("c.cfg", std::string("C ") + c.mText + "\n");
        ASSERT_TRUE(p.NextLine());
        p.Next();
        EXPECT_EQ(ResourceConfig::SafeReadColor(p), c.mColor) << c.mText;
        EXPECT_TRUE(p.AtLineEnd()) << c.mText;
    }
}

struct DefectCase
{
    const char* mLine;
    const char* mError;
};

TEST(ResourceConfig, DefectsOfEntriesNameFileAndLine)
{
    const DefectCase cases[] = {
        {"COLOR Bad Purple", "lobby/groups.cfg:3: Invalid color: Purple"},
        {"COLOR Bad 256, 0, 0",
         "lobby/groups.cfg:3: Invalid color: component 256 outside 0 to 255"},
        {"COLOR Bad \"red\"", "lobby/groups.cfg:3: Invalid color: \"red\""},
        {"COLOR Bad 1, 2", "lobby/groups.cfg:3: Missing ','"},
        {"SOUND S \"s.wav\", Loud", "lobby/groups.cfg:3: Unknown sound flag: Loud"},
        {"SOUND S click", "lobby/groups.cfg:3: Expected a quoted string, found: click"},
        {"FONT F \"Arial\", 0", "lobby/groups.cfg:3: Invalid font size: 0"},
        {"FONT F \"Arial\", 9, Wide", "lobby/groups.cfg:3: Unknown font style: Wide"},
        {"IMAGE I \"../../etc/x.png\"",
         "lobby/groups.cfg:3: File name leaves the layout's folder: ../../etc/x.png"},
        {"IMAGE I \"i.png\", -1, 4", "lobby/groups.cfg:3: Invalid image size: -1 x 4"},
        {"BACKGROUND B STRIPES", "lobby/groups.cfg:3: Unknown background form: STRIPES (COLOR, "
                                 "IMAGE or NONE)"},
        {"INT N 1 / 0", "lobby/groups.cfg:3: Division by zero in expression"},
        {"STRING T \"\xC3\"", "lobby/groups.cfg:3: String is not UTF-8: T"},
        {"STRING T \"a\" \"b\"",
         "lobby/groups.cfg:3: Unexpected text at the end of the line: \"b\""},
        {"WORD T 1", "lobby/groups.cfg:3: Unknown key: WORD (in G : ResourceGroup)"},
    };
    for (const DefectCase& c : cases) {
        SmartPtr<ResourceConfigTable> table;
        std::string error;
        EXPECT_FALSE(
            ReadGroups(std::string("G : ResourceGroup\n{\n    ") + c.mLine + "\n}\n", table, error))
            << c.mLine;
        EXPECT_EQ(error, c.mError) << c.mLine;
    }
}

std::vector<int> gGlueCalls;
void GlueA(ResourceConfigTable*)
{
    gGlueCalls.push_back(1);
}
void GlueB(ResourceConfigTable* t)
{
    gGlueCalls.push_back(2);
    t->SafeGetConfig("NoSuchGroup");
}
void GlueC(ResourceConfigTable*)
{
    gGlueCalls.push_back(3);
}

TEST(ResourceConfigTable, GlueAddedTwiceRunsOnceAndAnExceptionStopsTheRest)
{
    const SmartPtr<ResourceConfigTable> table(new ResourceConfigTable());
    table->RegisterGlueResourceFunc(GlueA);
    table->RegisterGlueResourceFunc(GlueA);
    table->RegisterGlueResourceFunc(GlueC);
    gGlueCalls.clear();
    table->SafeGlueResources();
    EXPECT_EQ(gGlueCalls, (std::vector<int>{1, 3}));
    const SmartPtr<ResourceConfigTable> failing(new ResourceConfigTable());
    failing->RegisterGlueResourceFunc(GlueA);
    failing->RegisterGlueResourceFunc(GlueB);
    failing->RegisterGlueResourceFunc(GlueC);
    gGlueCalls.clear();
    EXPECT_THROW(failing->SafeGlueResources(), ConfigObjectException);
    EXPECT_EQ(gGlueCalls, (std::vector<int>{1, 2}));
}

TEST(ResourceConfigTable, GlueExceptionBecomesTheReadsError)
{
    QORGUIConfig_Init();
    MemoryFiles files;
    files.mFiles["g.cfg"] = "G : ResourceGroup {\n}\n";
    ConfigParser p;
    files.Install(p);
    const SmartPtr<ResourceConfigTable> table(new ResourceConfigTable());
    table->RegisterGlueResourceFunc(GlueB);
    table->RegisterGlueResourceFunc(GlueC);
    const SmartPtr<ComponentConfig> top(ContainerConfig::CfgFactory());
    gGlueCalls.clear();
    EXPECT_FALSE(top->ReadConfig_Unsafe(nullptr, "g.cfg", table.get(), &p));
    EXPECT_EQ(top->GetErrorText(), "Resource group not found: NoSuchGroup");
    EXPECT_EQ(gGlueCalls, (std::vector<int>{2}));
}

TEST(ResourceConfigTable, ControlIdsAreSharedWithoutCaseAndReplaced)
{
    QORGUIConfig_Init();
    int id = 0;
    EXPECT_TRUE(ResourceConfigTable::GetControlId("OK", id));
    EXPECT_EQ(id, 100001);
    EXPECT_TRUE(ResourceConfigTable::GetControlId("cancel", id));
    EXPECT_EQ(id, 100002);
    ResourceConfigTable::RegisterControlId("TestJoinButton", 5);
    ResourceConfigTable::RegisterControlId("TESTJOINBUTTON", 6);
    EXPECT_TRUE(ResourceConfigTable::GetControlId("testjoinbutton", id));
    EXPECT_EQ(id, 6);
    EXPECT_FALSE(ResourceConfigTable::GetControlId("TestNoSuchId", id));
}

} // namespace
