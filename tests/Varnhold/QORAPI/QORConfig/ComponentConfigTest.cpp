/*
 * Feeds layout texts held in memory to ComponentConfig and checks the component tree, the order of
 * initialisation and the error messages. Layout::Read registers the Probe type and parses the
 * text, with ProbeConfig applying keys to its ProbeComponent as they are met. After a successful
 * parse the glue functions run, then InitComponent is called on the finished tree. The probes
 * record what happened in global vectors, so a test must look at them before another read clears
 * or extends them.
 */
#include "ComponentConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentInit.h"
#include "Container.h"
#include "MemoryFiles.h"

using namespace QORAPI;

namespace {

// Names in the order of their InitComponent calls. Layout::Read clears it, so it describes the
// latest read only, even when a test holds two Layout objects.
std::vector<std::string> gInitOrder;
std::vector<std::string> gGlueSawInit;

// A container that records its initialisation and, when its block asks for it, binds a named
// child the way the lobby's screens do.
class ProbeComponent : public Container
{
public:
    void InitComponent(ComponentInit& init) override
    {
        ASSERT_EQ(init.mKind, kComponentConfigInit);
        ComponentConfig* const config = init.mConfig;
        gInitOrder.push_back(config->GetName());
        // The whole tree exists by now, so the child is found wherever it stands in the block.
        // Reporting it as missing makes the running read fail with the block's file and line.
        if (mRequire) {
            mBound = ComponentConfigGet(config, "Required");
            if (mBound == nullptr) {
                ComponentConfigMissing("Required", config->GetFile(), config->GetLine());
            }
        }
    }
    // Set while keys are parsed and used later in InitComponent, so the key may come before the
    // child it asks for.
    bool mRequire = false;
    Component* mBound = nullptr;
    int mValue = 0;
    std::string mIconFile;
};

class ProbeConfig : public ContainerConfig
{
public:
    // Called with each key of a block. A true result means the key was handled; what this class
    // does not know goes to ContainerConfig, and a key nobody takes ends the read with "Unknown
    // key".
    bool Virtual24(const std::string& key) override
    {
        // The cast succeeds because ProbeConfig is paired with a ProbeComponent both in the
        // registration and at the top of Layout.
        ProbeComponent* const probe = dynamic_cast<ProbeComponent*>(GetComponent());
        if (ConfigNameEqual(key, "PROBEVALUE")) {
            probe->mValue = ReadInt();
            EndOfString();
            return true;
        }
        if (ConfigNameEqual(key, "LISTFLAG")) {
            static const char* const kFlags[] = {"Sorted", "MultiSelect", "NoHeader"};
            // Gives the index of the matching word, ignoring case, so "noheader" is 2. The count
            // has to match the array above.
            probe->mValue = ReadWord(kFlags, 3, "Unknown list flag");
            EndOfString();
            return true;
        }
        if (ConfigNameEqual(key, "OUTDATED")) {
            // Thrown without the error flag, this turns into a warning and parsing goes on with
            // the next key.
            throw ConfigObjectException("OUTDATED is ignored");
        }
        if (ConfigNameEqual(key, "ICONFILE")) {
            probe->mIconFile = GetResourceFile(ReadString());
            EndOfString();
            return true;
        }
        if (ConfigNameEqual(key, "REQUIRE")) {
            probe->mRequire = ReadBool();
            EndOfString();
            return true;
        }
        return ContainerConfig::Virtual24(key);
    }
    // Has to name the same keys as Virtual24, since the shadowing test sees only this list. Own
    // keys go before those of the base class, an order on which that test's message relies.
    void GetLayoutKeys(KeyList& keys) const override
    {
        keys.emplace_back("PROBEVALUE", "Probe");
        keys.emplace_back("REQUIRE", "Probe");
        keys.emplace_back("OUTDATED", "Probe");
        keys.emplace_back("LISTFLAG", "Probe");
        keys.emplace_back("ICONFILE", "Probe");
        ContainerConfig::GetLayoutKeys(keys);
    }
    static ComponentConfig* Make() { return new ProbeConfig(); }
};

Component* MakeProbe()
{
    return new ProbeComponent();
}

void RecordGlue(ResourceConfigTable*)
{
    // Works only because Read empties gInitOrder before parsing: an entry there means some
    // component was already initialised.
    gGlueSawInit.push_back(gInitOrder.empty() ? "before" : "after");
}

void RegisterProbe()
{
    QORGUIConfig_Init();
    // Each Layout::Read comes through here again. A name that is already registered is refused, so
    // the repeated call changes nothing and its result is ignored.
    ResourceConfigTable::AddAllocator("Probe", ProbeConfig::Make, MakeProbe);
}

// Holds what one read needs. Members are destroyed in reverse order, so the parser goes before the
// files installed into it.
struct Layout
{
    MemoryFiles mFiles;
    SmartPtr<ResourceConfigTable> mTable = new ResourceConfigTable();
    SmartPtr<ComponentConfig> mTop = new ProbeConfig();
    SmartPtr<ProbeComponent> mRoot = new ProbeComponent();
    ConfigParser mParser;

    bool Read(const std::string& text, const std::string& file = "lobby/main.cfg")
    {
        RegisterProbe();
        // Adds to the map, so included files that a test stored beforehand remain available.
        mFiles.mFiles[file] = text;
        mFiles.Install(mParser);
        // This name comes first in gInitOrder and shows up in errors about top-level blocks, as in
        // "(in Top)".
        mTop->SetName("Top");
        gInitOrder.clear();
        return mTop->ReadConfig_Unsafe(mRoot.get(), file.c_str(), mTable.get(), &mParser);
    }
};

TEST(ComponentConfig, LayoutBuildsTheComponentTreeWithKeysApplied)
{
    Layout l;
    ASSERT_TRUE(l.Read("#define LEFT 10\n"
                       "Panel : Container {\n"
                       "    POS LEFT, LEFT * 2\n"
                       "    SIZE 200, 100\n"
                       "    CONTROLID Ok\n"
                       "    Inner : Component {\n"
                       "        POSSIZE 1, 2, 3, 4\n"
                       "        VISIBLE false\n"
                       "        ENABLED no\n"
                       "        CONTROLID 7\n"
                       "        CURSOR hand\n"
                       "    }\n"
                       "}\n"
                       "Probe1 : Probe\n"
                       "{\n"
                       "    PROBEVALUE 0x20\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    ASSERT_EQ(l.mRoot->GetChildCount(), 2u);
    Component* panel = ComponentConfigGet(l.mTop.get(), "PANEL");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), l.mRoot.get());
    EXPECT_EQ(panel->GetX(), 10);
    EXPECT_EQ(panel->GetY(), 20);
    EXPECT_EQ(panel->GetWidth(), 200);
    // A control id may be a known name, here Ok, or a plain number such as the 7 of Inner.
    EXPECT_EQ(panel->GetControlId(), 100001);
    const ComponentConfig* panelConfig = l.mTop->GetChildMap().at("panel").get();
    EXPECT_EQ(panelConfig->GetTypeName(), "Container");
    EXPECT_EQ(panelConfig->GetLine(), 2);
    Component* inner = ComponentConfigGet(panelConfig, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), panel);
    EXPECT_EQ(inner->GetHeight(), 4);
    EXPECT_FALSE(inner->IsVisible());
    EXPECT_EQ(inner->GetControlId(), 7);
    auto* probe = dynamic_cast<ProbeComponent*>(ComponentConfigGet(l.mTop.get(), "probe1"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mValue, 32);
    Layout words;
    ASSERT_TRUE(words.Read("W : Probe {\n    LISTFLAG noheader\n}\n"))
        << words.mTop->GetErrorText();
    EXPECT_EQ(dynamic_cast<ProbeComponent*>(ComponentConfigGet(words.mTop.get(), "W"))->mValue, 2);
}

TEST(ComponentConfig, ComponentConfigGetLooksOneLevelDeepAndSeesMappedComponents)
{
    Layout l;
    // The dotted path starts at A, a sibling of B that is already defined at this point. The alias
    // refers to the same component and does not create a second one.
    ASSERT_TRUE(l.Read("A : Container {\n    Deep : Component {\n    }\n}\n"
                       "B : Container {\n    MAPCOMPONENT Alias, \"A.Deep\"\n}\n"))
        << l.mTop->GetErrorText();
    EXPECT_EQ(ComponentConfigGet(l.mTop.get(), "Deep"), nullptr);
    const ComponentConfig* a = l.mTop->GetChildMap().at("A").get();
    const ComponentConfig* b = l.mTop->GetChildMap().at("B").get();
    EXPECT_NE(ComponentConfigGet(a, "deep"), nullptr);
    EXPECT_EQ(ComponentConfigGet(b, "ALIAS"), ComponentConfigGet(a, "deep"));
    EXPECT_EQ(ComponentConfigGet(nullptr, "A"), nullptr);
}

TEST(ComponentConfig, InitComponentsRunsParentsFirstAndChildrenInNameOrderWithoutCase)
{
    Layout l;
    ASSERT_TRUE(l.Read("zeta : Probe {\n}\n"
                       "Alpha : Probe {\n    c : Probe {\n    }\n    B : Probe {\n    }\n}\n"
                       "beta : Probe {\n}\n"
                       "MODIFY zeta {\n    PROBEVALUE 3\n}\n"))
        << l.mTop->GetErrorText();
    // Depth first: Alpha is followed by its own children before beta gets its turn. MODIFY changes
    // the existing zeta, so it appears once.
    EXPECT_EQ(gInitOrder, (std::vector<std::string>{"Top", "Alpha", "B", "c", "beta", "zeta"}));
    // A second call initialises nothing again; the count stays at the six names above.
    l.mTop->InitComponents();
    EXPECT_EQ(gInitOrder.size(), 6u);
    EXPECT_EQ(dynamic_cast<ProbeComponent*>(ComponentConfigGet(l.mTop.get(), "zeta"))->mValue, 3);
}

TEST(ComponentConfig, GlueRunsAfterTheParseAndBeforeInitComponents)
{
    Layout l;
    l.mTable->RegisterGlueResourceFunc(RecordGlue);
    // Read does not clear this vector, so the test does it. The single "before" below then proves
    // one glue call, made while no component was initialised.
    gGlueSawInit.clear();
    ASSERT_TRUE(l.Read("P : Probe {\n}\n")) << l.mTop->GetErrorText();
    EXPECT_EQ(gGlueSawInit, (std::vector<std::string>{"before"}));
    EXPECT_EQ(gInitOrder.size(), 2u);
}

TEST(ComponentConfig, ComponentConfigMissingFailsTheReadWithFileAndLine)
{
    Layout l;
    EXPECT_FALSE(
        l.Read("\nScreen : Probe {\n    REQUIRE true\n    Other : Component {\n    }\n}\n"));
    EXPECT_EQ(l.mTop->GetErrorText(), "InitComponent error: Required (lobby/main.cfg:2)");
    Layout good;
    ASSERT_TRUE(good.Read("Screen : Probe {\n    REQUIRE true\n    required : Component {\n"
                          "    }\n}\n"))
        << good.mTop->GetErrorText();
    auto* screen = dynamic_cast<ProbeComponent*>(ComponentConfigGet(good.mTop.get(), "Screen"));
    EXPECT_NE(screen->mBound, nullptr);
}

TEST(ComponentConfig, KeyHandlerExceptionWithoutTheErrorFlagIsAWarning)
{
    Layout l;
    ASSERT_TRUE(l.Read("P : Probe {\n    OUTDATED 1\n    PROBEVALUE 2\n}\n"))
        << l.mTop->GetErrorText();
    EXPECT_EQ(l.mTop->GetWarnings(),
              (std::vector<std::string>{"lobby/main.cfg:2: OUTDATED is ignored"}));
    EXPECT_EQ(dynamic_cast<ProbeComponent*>(ComponentConfigGet(l.mTop.get(), "P"))->mValue, 2);
}

TEST(ComponentConfig, ResourceFilesAreFoundInTheLayoutsFolderOnly)
{
    Layout l;
    // The name is resolved against the folder of the included file: lobby/screens/../art becomes
    // lobby/art. Leaving screens is allowed because the result is still inside lobby, the folder
    // of the top layout; the second layout climbs above it and fails.
    l.mFiles.mFiles["lobby/screens/part.cfg"] =
        "P : Probe {\n    ICONFILE \"../art/icon.png\"\n}\n";
    ASSERT_TRUE(l.Read("#include \"screens/part.cfg\"\n")) << l.mTop->GetErrorText();
    EXPECT_EQ(dynamic_cast<ProbeComponent*>(ComponentConfigGet(l.mTop.get(), "P"))->mIconFile,
              "lobby/art/icon.png");
    Layout outside;
    EXPECT_FALSE(outside.Read("P : Probe {\n    ICONFILE \"../../etc/passwd\"\n}\n"));
    EXPECT_EQ(outside.mTop->GetErrorText(),
              "lobby/main.cfg:2: File name leaves the layout's folder: ../../etc/passwd");
}

struct DefectCase
{
    const char* mText;
    const char* mError;
};

TEST(ComponentConfig, LayoutDefectsNameFileAndLine)
{
    // Each message carries the line where the defect was noticed. An unclosed block is noticed at
    // the end of the text, so it also names the line where the block was opened. X and x collide
    // because block names ignore case.
    const DefectCase cases[] = {
        {"X : Sprocket {\n}\n", "lobby/main.cfg:2: Unknown type: Sprocket"},
        {"X : Container {\n    COLOUR 1\n}\n",
         "lobby/main.cfg:3: Unknown key: COLOUR (in X : Container)"},
        {"X : Component {\n    CONTROLID NoSuchControl\n}\n",
         "lobby/main.cfg:3: Invalid control id: NoSuchControl"},
        {"X : Component {\n    CURSOR Crosshair\n}\n",
         "lobby/main.cfg:3: Invalid predefined cursor type: Crosshair"},
        {"X : Component {\n    SIZE 10, -1\n}\n", "lobby/main.cfg:3: Negative size for SIZE"},
        {"X : Component {\n    POS 1\n}\n", "lobby/main.cfg:3: Missing ','"},
        {"X : Component {\n}\nx : Container {\n}\n",
         "lobby/main.cfg:4: Block defined twice: x (use MODIFY to change it)"},
        {"MODIFY Nothing {\n}\n", "lobby/main.cfg:2: MODIFY of an unknown block: Nothing (in Top)"},
        {"X : Container {\n    MAPCOMPONENT A, \"No.Such\"\n}\n",
         "lobby/main.cfg:3: MAPCOMPONENT: no component named No.Such"},
        {"X : Container {\n    LAYOUT Nobody, Below, Parent\n}\n",
         "lobby/main.cfg:3: Unknown component: Nobody (in X)"},
        {"X : Container {\n    A : Component {\n    }\n    LAYOUT A, Sideways, Parent\n}\n",
         "lobby/main.cfg:5: Unknown layout flag: Sideways"},
        {"X : Container {\n    LAYOUTGROUP 300\n}\n",
         "lobby/main.cfg:3: Layout group outside 0 to 255: 300"},
        {"X : Component {\n    SIZE 1, 2\n", "lobby/main.cfg:3: Missing '}' of the block X "
                                             "opened at lobby/main.cfg:2"},
        {"X : Probe {\n    LISTFLAG Shuffled\n}\n",
         "lobby/main.cfg:3: Unknown list flag: Shuffled"},
        {"X : Component {\n    POS 1 / 0, 2\n}\n",
         "lobby/main.cfg:3: Division by zero in expression"},
    };
    for (const DefectCase& c : cases) {
        // A new Layout per row keeps blocks and error text of one defect out of the next.
        Layout l;
        EXPECT_FALSE(l.Read(std::string("// layout\n") + c.mText)) << c.mText;
        EXPECT_EQ(l.mTop->GetErrorText(), c.mError) << c.mText;
        // A failed parse stops before initialisation, so not even Top is recorded.
        EXPECT_TRUE(gInitOrder.empty()) << c.mText;
    }
}

TEST(ComponentConfig, ContainerLayoutRulesPlaceChildren)
{
    Layout l;
    ASSERT_TRUE(l.Read("Box : Container {\n"
                       "    SIZE 100, 80\n"
                       "    A : Component {\n        SIZE 30, 10\n    }\n"
                       "    B : Component {\n        SIZE 20, 10\n    }\n"
                       "    LAYOUT B, Below | SameLeft, A, 0, 5\n"
                       "    LAYOUTPOINT Corner\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    const ComponentConfig* box = l.mTop->GetChildMap().at("Box").get();
    Component* a = ComponentConfigGet(box, "A");
    Component* b = ComponentConfigGet(box, "B");
    EXPECT_EQ(b->GetX(), a->GetX());
    // The last two numbers of the LAYOUT line are offsets: B starts 5 below the lower edge of A,
    // at A's y + 10 + 5.
    EXPECT_EQ(b->GetY(), a->GetY() + a->GetHeight() + 5);
    EXPECT_NE(ComponentConfigGet(box, "corner"), nullptr);
}

TEST(ComponentConfig, FirstRegistrationOfATypeNameWins)
{
    RegisterProbe();
    // Type names ignore case, so "probe" is taken already and the call must leave the first
    // factory in place.
    EXPECT_FALSE(ResourceConfigTable::AddAllocator("probe", ContainerConfig::CfgFactory, nullptr));
    EXPECT_EQ(ResourceConfigTable::FindAllocator("PROBE")->mConfigFactory, ProbeConfig::Make);
}

TEST(ComponentConfig, NoRegisteredTypeShadowsAKeyOfItsBase)
{
    RegisterProbe();
    const std::vector<std::string> names = ResourceConfigTable::GetAllocatorNames();
    // Keeps the loop from passing on an empty list.
    EXPECT_GE(names.size(), 3u);
    for (const std::string& name : names) {
        // The factory returns a raw pointer, which the SmartPtr takes over. No component is
        // attached, so GetLayoutKeys has to work without one.
        const SmartPtr<ComponentConfig> config(
            ResourceConfigTable::FindAllocator(name)->mConfigFactory());
        ComponentConfig::KeyList keys;
        config->GetLayoutKeys(keys);
        // Compares each pair once. If a derived type and its base both listed a key, the derived
        // Virtual24 would take it first and the base would never see it.
        for (size_t i = 0; i < keys.size(); ++i) {
            for (size_t j = i + 1; j < keys.size(); ++j) {
                EXPECT_FALSE(ConfigNameEqual(keys[i].first, keys[j].first))
                    << name << ": " << keys[i].first << " of " << keys[i].second
                    << " shadows the key of " << keys[j].second;
            }
            EXPECT_FALSE(ConfigNameEqual(keys[i].first, "ResourceGroup")) << name;
        }
    }
}

TEST(ComponentConfig, AModsStandInFileIsReadInPlaceOfTheRoots)
{
    Layout l;
    l.mFiles.mFiles["mods/m1/lobby/part.cfg"] = "Modded : Component {\n}\n";
    l.mFiles.mFiles["lobby/part.cfg"] = "Original : Component {\n}\n";
    // The resolver gets the path after the include was joined to its folder, so "part.cfg" arrives
    // as "lobby/part.cfg". Paths it does not replace must be returned unchanged, or the main
    // layout would not be found.
    l.mParser.SetPathResolver([](const std::string& path) {
        return path == "lobby/part.cfg" ? "mods/m1/" + path : path;
    });
    ASSERT_TRUE(l.Read("#include \"part.cfg\"\n")) << l.mTop->GetErrorText();
    EXPECT_NE(ComponentConfigGet(l.mTop.get(), "Modded"), nullptr);
    EXPECT_EQ(ComponentConfigGet(l.mTop.get(), "Original"), nullptr);
}

std::vector<std::string> gReports;
void RecordReport(const std::string& title, const std::string& text)
{
    gReports.push_back(title + "|" + text);
}

TEST(ComponentConfig, ReadConfigReportsAFailureAndReturnsFalse)
{
    // The reporter is set on the class, not on one object, so it is reset at the end to keep later
    // tests from recording here.
    ComponentConfig::SetErrorReporter(RecordReport);
    gReports.clear();
    RegisterProbe();
    MemoryFiles files;
    files.mFiles["bad.cfg"] = "X : Nothing {\n}\n";
    ConfigParser p;
    files.Install(p);
    const SmartPtr<ComponentConfig> top(ContainerConfig::CfgFactory());
    // Neither a component nor a table is passed. The config still has a table afterwards, even
    // though the read failed.
    EXPECT_FALSE(top->ReadConfig(nullptr, "bad.cfg", nullptr, &p));
    EXPECT_EQ(gReports,
              (std::vector<std::string>{"Config Error|bad.cfg:1: Unknown type: Nothing"}));
    ASSERT_NE(top->GetTable(), nullptr);
    ComponentConfig::SetErrorReporter(nullptr);
}

} // namespace
