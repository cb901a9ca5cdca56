/*
 * Builds a component tree from a layout as the parser walks it. HandleBlock looks up the factories
 * of a block's type, makes the configuration and its component, and nests both under their parents
 * before the block's body is read. A key line enters at HandleInstruction and goes to Virtual24,
 * whose readers take tokens from the parser held in mParser and throw ConfigObjectException on bad
 * input. ReadConfig_Unsafe sets the order of the whole: parse the file, glue the resources of the
 * shared table, then run InitComponents from the top down. Names are resolved by
 * ComponentConfigGet, both during the read and after it.
 */
#include "ComponentConfig.h"

#include <cstdio>

#include "ChildLayout.h"
#include "ComponentInit.h"
#include "Container.h"
#include "ControlConfig.h"
#include "PredefinedChild.h"
#include "StretchImage.h"

namespace QORAPI {

namespace {

void WriteToStderr(const std::string& title, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

// One reporter serves all configurations. SetErrorReporter puts WriteToStderr back when it is
// given null.
ComponentConfig::ErrorReporter gErrorReporter = WriteToStderr;

// The position of a word is the number Virtual24 switches on: 0 is MODIFY, 5 is POSSIZE, 12 is
// TRANSLUCENT. Inserting a word in the middle shifts the cases after it, and the count of 13
// passed to KeyIndex must follow the table's length.
const char* const kComponentKeys[] = {
    "MODIFY", "MAPCOMPONENT", "CONTROLID", "POS",     "SIZE",   "POSSIZE",    "WIDTH",
    "HEIGHT", "DESIREDSIZE",  "VISIBLE",   "ENABLED", "CURSOR", "TRANSLUCENT"};
// Indexes as ContainerConfig::Virtual24 tests them: 1 to 3 have their own branches and 0, LAYOUT,
// is what remains at the end of that method.
const char* const kContainerKeys[] = {"LAYOUT", "LAYOUTGROUP", "LAYOUTPOINT", "ENABLELAYOUTGROUP"};

// ReadStandardCursor casts the index of the matching word to StandardCursor, so the order here has
// to agree with the values of that enum.
const char* const kCursorNames[] = {"Arrow",    "Hand",       "IBeam",
                                    "EastWest", "NorthSouth", "NorthSouthEastWest"};

struct LayoutFlagWord
{
    const char* mWord;
    uint32_t mFlag;
};
const LayoutFlagWord kLayoutFlags[] = {
    {"SameWidth", kLayoutSameWidth},
    {"SameHeight", kLayoutSameHeight},
    {"SameSize", kLayoutSameSize},
    {"Above", kLayoutAbove},
    {"Below", kLayoutBelow},
    {"Right", kLayoutRight},
    {"Left", kLayoutLeft},
    {"SameLeft", kLayoutSameLeft},
    {"SameRight", kLayoutSameRight},
    {"SameTop", kLayoutSameTop},
    {"SameBottom", kLayoutSameBottom},
    {"GrowToRight", kLayoutGrowToRight},
    {"GrowToLeft", kLayoutGrowToLeft},
    {"GrowToTop", kLayoutGrowToTop},
    {"GrowToBottom", kLayoutGrowToBottom},
};

// Gives each component class a plain function of the same signature, which AddAllocator can store
// as a pointer. The new object is returned bare; HandleBlock puts it into a SmartPtr at once.
template <class T>
Component* MakeComponent()
{
    return new T();
}

ComponentConfig* MakeComponentConfig()
{
    ComponentConfig* const c = new ComponentConfig();
    return c;
}

} // namespace

// A linear search in which the first match wins. The count is trusted as given, so it must not
// exceed the number of words in the table.
int ComponentConfig::KeyIndex(const std::string& key, const char* const* const keys,
                              const int count)
{
    for (int i = 0; i < count; ++i) {
        if (ConfigNameEqual(key, keys[i])) {
            return i;
        }
    }
    return -1;
}

void ComponentConfig::AppendKeys(KeyList& keys, const char* const* const words, const int count,
                                 const char* const owner)
{
    for (int i = 0; i < count; ++i) {
        keys.emplace_back(words[i], owner);
    }
}

ComponentConfig::ComponentConfig() = default;
ComponentConfig::~ComponentConfig() = default;

// The readers reach the parser through here, so a call made while no layout is being read ends in
// an exception and not in a null dereference.
ConfigParser& ComponentConfig::GetParser()
{
    if (mParser == nullptr) {
        throw ConfigObjectException("No layout is being read", true);
    }
    return *mParser;
}

// The text is handed to the parser first and then fetched back, so the exception carries the
// message in the parser's form and the parser is left in its error state too.
void ComponentConfig::Fail(const std::string& text)
{
    ConfigParser& p = GetParser();
    p.SetError(text);
    throw ConfigObjectException(p.GetError(), true);
}

// An error already pending in the parser fails the check even when the last call reported success,
// so a handler cannot carry on after an earlier fault.
void ComponentConfig::Check(const bool ok)
{
    ConfigParser& p = GetParser();
    if (!ok || p.HasError()) {
        throw ConfigObjectException(p.GetError(), true);
    }
}

std::string ComponentConfig::ReadString()
{
    std::string v;
    Check(GetParser().ReadString(v));
    return v;
}

int ComponentConfig::ReadInt()
{
    int v = 0;
    Check(GetParser().ReadInt(v));
    return v;
}

bool ComponentConfig::ReadBool()
{
    bool v = false;
    Check(GetParser().ReadBool(v));
    return v;
}

uint32_t ComponentConfig::ReadColor()
{
    return ResourceConfig::SafeReadColor(GetParser());
}
SmartPtr<Image> ComponentConfig::ReadImage()
{
    return ResourceConfig::SafeReadImage(GetParser());
}
FontDescriptor ComponentConfig::ReadFont()
{
    return ResourceConfig::SafeReadFont(GetParser());
}
SoundDescriptor ComponentConfig::ReadSound()
{
    return ResourceConfig::SafeReadSound(GetParser());
}

// A name is tried as a define, then as a named value of this or an enclosing block, and last as a
// registered control id. Peek leaves the token in place, so in the first two cases ReadInt starts
// at that same token and can take a whole expression. A define called Ok therefore hides the
// registered id 100001.
int ComponentConfig::ReadControlId()
{
    ConfigParser& p = GetParser();
    const ConfigToken& t = p.Peek();
    int v = 0;
    if (t.mKind == ConfigTokenKind::kName && !p.GetDefine(t.mText, v) &&
        !GetNamedValue(t.mText, v)) {
        const std::string name = p.Next().mText;
        if (!ResourceConfigTable::GetControlId(name, v)) {
            Fail("Invalid control id: " + name);
        }
        return v;
    }
    return ReadInt();
}

Component* ComponentConfig::ReadComponent()
{
    std::string name;
    Check(GetParser().ReadName(name));
    Component* const c = ComponentConfigGet(this, name);
    if (c == nullptr) {
        Fail("Unknown component: " + name + " (in " + mName + ")");
    }
    return c;
}

StandardCursor ComponentConfig::ReadStandardCursor()
{
    std::string name;
    Check(GetParser().ReadName(name));
    const int i = KeyIndex(name, kCursorNames, 6);
    if (i < 0) {
        Fail("Invalid predefined cursor type: " + name);
    }
    return static_cast<StandardCursor>(i);
}

int ComponentConfig::ReadWord(const char* const* words, const int count, const char* const what)
{
    std::string word;
    Check(GetParser().ReadName(word));
    const int i = KeyIndex(word, words, count);
    if (i < 0) {
        Fail(std::string(what) + ": " + word);
    }
    return i;
}

// Reads the image and its widths but not the end of the line, which stays with the caller. "img,
// 4" gives widths {4, 0, 0, 0} and the frame with one width; "img, 1, 2, 3, 4" fills all four.
QORFrame ComponentConfig::ReadFrame()
{
    const SmartPtr<Image> image = ReadImage();
    ConfigParser& p = GetParser();
    // With no comma there are no widths to read, and only a StretchImage can supply its own.
    if (!p.TakePunct(',')) {
        auto* const stretch = dynamic_cast<StretchImage*>(image.get());
        if (stretch == nullptr) {
            Fail("FRAME of a plain image needs its border widths");
        }
        return QORFrame(stretch);
    }
    int widths[4] = {ReadInt(), 0, 0, 0};
    const bool four = p.TakePunct(',');
    if (four) {
        // TakePunct has already consumed the comma after the first width, and ReadInts expects
        // commas only between its own values, so it starts directly at the second width.
        ReadInts(widths + 1, 3);
    }
    // With a single width the other three entries are still 0 and pass the range test, so one loop
    // covers both forms.
    for (const int w : widths) {
        if (w < 0 || w > kMaxFrameBorder) {
            Fail("FRAME width outside 0 to " + std::to_string(kMaxFrameBorder) + ": " +
                 std::to_string(w));
        }
    }
    if (!four) {
        return QORFrame(image.get(), widths[0]);
    }
    return QORFrame(image.get(), widths[0], widths[1], widths[2], widths[3]);
}

void ComponentConfig::ReadInts(int* const values, const int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            EnsureComma();
        }
        values[i] = ReadInt();
    }
}

void ComponentConfig::EnsureComma()
{
    Check(GetParser().EnsureComma());
}
void ComponentConfig::EndOfString()
{
    Check(GetParser().EndOfString());
}

// Uses mParser directly because GetParser is not const. Outside a read the name comes back
// unchanged; during a read a name that cannot be resolved throws with the parser's error text.
std::string ComponentConfig::GetResourceFile(const std::string& name) const
{
    if (mParser == nullptr) {
        return name;
    }
    std::string relative;
    if (!mParser->ResolveRelative(name, relative)) {
        throw ConfigObjectException(mParser->GetError(), true);
    }
    return mParser->OpenPath(relative);
}

// Climbs one block at a time through mParent until an override knows the name. The climb ends with
// false where the parent is null or not a ComponentConfig.
bool ComponentConfig::GetNamedValue(const std::string& name, int& value)
{
    ComponentConfig* const parent = dynamic_cast<ComponentConfig*>(mParent);
    return parent != nullptr && parent->GetNamedValue(name, value);
}

ComponentConfig* ComponentConfig::GetTop()
{
    ComponentConfig* top = this;
    for (ComponentConfig* p = dynamic_cast<ComponentConfig*>(top->mParent); p != nullptr;
         p = dynamic_cast<ComponentConfig*>(top->mParent)) {
        top = p;
    }
    return top;
}

// The parser has one lookup for named values, and a nested block replaces it with its own. Setting
// it again before each key brings this block's names back after a child has been read. Virtual24
// is asked first, so a component key wins over a registered value key of the same name.
bool ComponentConfig::HandleInstruction(ConfigParser* const parser, const std::string& key)
{
    mParser = parser;
    parser->SetNamedValueLookup(
        [this](const std::string& name, int& value) { return GetNamedValue(name, value); });
    return Virtual24(key) || HandleValueInstruction(parser, key);
}

bool ComponentConfig::Modify()
{
    ConfigParser& p = GetParser();
    std::string name;
    Check(p.ReadName(name));
    // A block already in the child map is preferred; a part made by the component is looked for
    // only when there is none. After the first MODIFY such a part is in the map and is found
    // directly.
    auto it = mChildMap.find(name);
    if (it == mChildMap.end()) {
        it = AddPredefinedChild(name);
    }
    if (it == mChildMap.end()) {
        Fail("MODIFY of an unknown block: " + name + " (in " + mName + ")");
    }
    const SmartPtr<ComponentConfig> child = it->second;
    // Both flags are false: the child is not listed a second time, and the values it already has
    // are not reset, so MODIFY changes just what its body names.
    Check(ParseChild(p, child.get(), false, false));
    mParser = &p;
    return true;
}

// Returns the end iterator when the component has no such part, which Modify turns into its error.
// The new configuration shares this one's table and notes the current file and line; its parent is
// set later, when Modify passes it to ParseChild.
ComponentConfig::ChildMap::iterator ComponentConfig::AddPredefinedChild(const std::string& name)
{
    PredefinedChild part;
    if (!FindPredefinedChild(mComponent.get(), name, part)) {
        return mChildMap.end();
    }
    // The part keeps its place in its owner: its configuration only reads keys into it.
    const SmartPtr<ComponentConfig> child(part.mConfigFactory());
    child->SetName(part.mName);
    child->mTable = mTable;
    child->mFile = GetParser().GetFile();
    child->mLine = GetParser().GetLine();
    child->mParser = mParser;
    child->SetComponent(part.mComponent);
    return mChildMap.emplace(part.mName, child).first;
}

// The path is resolved at once against the blocks read so far, so the block it names must stand
// above this line. If an alias is used twice, the later mapping replaces the earlier one.
bool ComponentConfig::MapComponent()
{
    ConfigParser& p = GetParser();
    std::string alias;
    Check(p.ReadName(alias));
    EnsureComma();
    const std::string path = ReadString();
    EndOfString();
    // The path names blocks from the top of the layout, separated by dots.
    const ComponentConfig* at = GetTop();
    Component* found = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        // For "Panel.Ok" the first turn finds the dot at 5, takes "Panel" and moves start to 6;
        // the second finds no dot and takes the rest, "Ok".
        const std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        if (dot == std::string::npos) {
            found = ComponentConfigGet(at, part);
            break;
        }
        // The parts before the last must be configured blocks in a child map. Mapped names and
        // parts made by a component are accepted only as the last one, through ComponentConfigGet.
        // A break here leaves found null, so the error below reports the whole path.
        const auto it = at->mChildMap.find(part);
        if (it == at->mChildMap.end()) {
            break;
        }
        at = it->second.get();
        start = dot + 1;
    }
    if (found == nullptr) {
        Fail("MAPCOMPONENT: no component named " + path);
    }
    mMapped[alias] = found;
    return true;
}

// Works in two passes: the first switch reads the values into v, the second applies them. Between
// the two come the end-of-line and sign checks, so a faulty line changes nothing in the component.
bool ComponentConfig::Virtual24(const std::string& key)
{
    const int k = KeyIndex(key, kComponentKeys, 13);
    if (k < 0) {
        return false;
    }
    if (k == 0) {
        return Modify();
    }
    if (k == 1) {
        return MapComponent();
    }
    Component* const c = mComponent.get();
    int v[4] = {0, 0, 0, 0};
    switch (k) {
    case 2: v[0] = ReadControlId(); break;
    case 3:
    case 4:
    case 8: ReadInts(v, 2); break;
    case 5: ReadInts(v, 4); break;
    case 6:
    case 7: ReadInts(v, 1); break;
    case 9:
    case 10: v[0] = ReadBool() ? 1 : 0; break;
    case 11: v[0] = ReadStandardCursor(); break;
    default:
        v[0] = static_cast<int>(ReadColor());
        EnsureComma();
        v[1] = ReadInt();
        break;
    }
    EndOfString();
    // Sizes must not be negative but positions may be: "POSSIZE -5, 0, 10, 20" passes because only
    // v[2] and v[3] are tested.
    const bool negative = (k == 4 || k == 8)   ? (v[0] < 0 || v[1] < 0)
                          : (k == 6 || k == 7) ? v[0] < 0
                          : k == 5             ? (v[2] < 0 || v[3] < 0)
                                               : false;
    if (negative) {
        Fail("Negative size for " + key);
    }
    // A configuration without a component still has its line read and checked; true tells the
    // caller that the key was known.
    if (c == nullptr) {
        return true;
    }
    switch (k) {
    case 2: c->SetControlId(v[0]); break;
    case 3: c->SetPos(v[0], v[1]); break;
    case 4: c->SetSize(v[0], v[1]); break;
    case 5: c->SetPosSize(v[0], v[1], v[2], v[3]); break;
    // WIDTH and HEIGHT each keep the other dimension as it is now, so on a 50 by 40 component
    // "WIDTH 30" asks for 30 by 40.
    case 6: c->SetSize(v[0], c->GetHeight()); break;
    case 7: c->SetSize(c->GetWidth(), v[0]); break;
    case 8: c->SetDesiredSize(v[0], v[1]); break;
    case 9: c->SetVisible(v[0] != 0); break;
    case 10: c->SetEnabled(v[0] != 0); break;
    case 11:
        c->SetDefaultCursor(Cursor::GetStandardCursor(static_cast<StandardCursor>(v[0])));
        break;
    default: c->SetTranslucentColor(v[0], v[1]); break;
    }
    return true;
}

void ComponentConfig::GetLayoutKeys(KeyList& keys) const
{
    for (const char* const k : kComponentKeys) {
        keys.emplace_back(k, "Component");
    }
}

bool ComponentConfig::HandleBlock(ConfigParser& parser, const std::string& name,
                                  const std::string& type)
{
    mParser = &parser;
    // A resource group is no component: it goes into the table, which child configurations share,
    // and not into the child map.
    if (ConfigNameEqual(type, "ResourceGroup")) {
        if (!mTable) {
            mTable = new ResourceConfigTable();
        }
        // A second block of an existing group adds to it.
        return ParseChild(parser, mTable->AddConfig(name), false, false);
    }
    const ConfigAllocator* const a = ResourceConfigTable::FindAllocator(type);
    if (a == nullptr) {
        parser.SetError("Unknown type: " + type);
        return false;
    }
    // A second block of one name would replace the first in the map while its component stayed in
    // the container, so it is refused.
    if (mChildMap.find(name) != mChildMap.end()) {
        parser.SetError("Block defined twice: " + name + " (use MODIFY to change it)");
        return false;
    }
    const SmartPtr<ComponentConfig> child(a->mConfigFactory());
    if (!child) {
        parser.SetError("Type cannot be made: " + type);
        return false;
    }
    child->SetName(name);
    child->SetTypeName(a->mName);
    child->mTable = mTable;
    child->mFile = parser.GetFile();
    child->mLine = parser.GetLine();
    child->mParser = &parser;
    // Types registered without a component factory get a configuration only. Otherwise the
    // component joins its container before the body is read, so children are added in the order of
    // their block headers.
    if (a->mComponentFactory != nullptr) {
        const SmartPtr<Component> component(a->mComponentFactory());
        child->SetComponent(component.get());
        Container* const container = dynamic_cast<Container*>(mComponent.get());
        if (container != nullptr && component) {
            container->AddChild(component.get());
        }
    }
    // Entered before the body is parsed, so that a MAPCOMPONENT path inside the block can already
    // pass through the block itself.
    mChildMap[name] = child;
    const bool ok = ParseChild(parser, child.get(), true, false);
    mParser = &parser;
    return ok;
}

// A component is initialised before those of its child blocks. The flag is set before the work
// begins, so a handler that calls back into this method returns at once.
void ComponentConfig::InitComponents()
{
    if (mInitialized) {
        return;
    }
    mInitialized = true;
    if (mComponent) {
        ComponentInit init;
        init.mKind = kComponentConfigInit;
        init.mConfig = this;
        mComponent->InitComponent(init);
    }
    // The map is ordered by name without case; a handler may not change it while it is walked.
    const ChildMap children = mChildMap;
    for (const auto& entry : children) {
        entry.second->InitComponents();
    }
}

bool ComponentConfig::ReadConfig_Unsafe(Component* const component, const char* const file,
                                        ResourceConfigTable* const table,
                                        ConfigParser* const parser)
{
    mErrorText.clear();
    mWarnings.clear();
    mTable = table != nullptr ? table : new ResourceConfigTable();
    // A null component leaves the one set earlier through SetComponent in place.
    if (component != nullptr) {
        SetComponent(component);
    }
    ConfigParser local;
    ConfigParser& p = parser != nullptr ? *parser : local;
    // The parser may be the local one above, which ends with this call, so mParser is set back to
    // null on both ways out.
    mParser = &p;
    const bool parsed = file != nullptr && ReadFile(p, file);
    mWarnings = p.GetWarnings();
    if (!parsed) {
        mErrorText = p.HasError() ? p.GetError() : std::string("No layout file");
        mParser = nullptr;
        return false;
    }
    mFile = file;
    bool ok = true;
    // ParseGroup turns exceptions of the parse into parser errors, but gluing and initialising run
    // outside it, so their exceptions are caught here and become the error text.
    try {
        mTable->SafeGlueResources();
        InitComponents();
    } catch (const ConfigObjectException& e) {
        mErrorText = e.GetText();
        ok = false;
    } catch (const std::exception& e) {
        mErrorText = e.what();
        ok = false;
    }
    mParser = nullptr;
    return ok;
}

bool ComponentConfig::ReadConfig(Component* const component, const char* const file,
                                 ResourceConfigTable* const table, ConfigParser* const parser)
{
    if (ReadConfig_Unsafe(component, file, table, parser)) {
        return true;
    }
    if (gErrorReporter != nullptr) {
        gErrorReporter("Config Error", mErrorText);
    }
    return false;
}

void ComponentConfig::SetErrorReporter(const ErrorReporter reporter)
{
    gErrorReporter = reporter != nullptr ? reporter : WriteToStderr;
}

ContainerConfig::ContainerConfig()
{
    mTypeName = "Container";
}

ComponentConfig* ContainerConfig::CfgFactory()
{
    return new ContainerConfig();
}

// Tries the container's words first and hands the rest to the base. Where the component is not a
// Container, the lines are still read and checked in full, but no layout rule is applied.
bool ContainerConfig::Virtual24(const std::string& key)
{
    const int k = KeyIndex(key, kContainerKeys, 4);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    Container* const container = dynamic_cast<Container*>(mComponent.get());
    ConfigParser& p = GetParser();
    // The group stays in force for the LAYOUT lines that follow in this block: after "LAYOUTGROUP
    // 2" they go to group 2 until the next LAYOUTGROUP. Before any such line the group is 0.
    if (k == 1) {
        const int group = ReadInt();
        EndOfString();
        if (group < 0 || group > 255) {
            Fail("Layout group outside 0 to 255: " + std::to_string(group));
        }
        mLayoutGroup = group;
        return true;
    }
    if (k == 2) {
        std::string name;
        Check(p.ReadName(name));
        EndOfString();
        // ComponentConfigGet searches the child map before the mapped names, so a point sharing a
        // child's name could never be reached.
        if (ComponentConfigGet(this, name) != nullptr) {
            Fail("Layout point named like a component: " + name);
        }
        const SmartPtr<LayoutPoint> point(new LayoutPoint());
        if (container != nullptr) {
            container->AddLayoutPoint(point.get());
        }
        // Being in the mapped names lets ReadComponent find the point, so a later LAYOUT line can
        // use it as target or reference.
        mMapped[name] = point.get();
        return true;
    }
    if (k == 3) {
        const int group = ReadInt();
        EnsureComma();
        const bool enable = ReadBool();
        EndOfString();
        if (container != nullptr) {
            container->EnableLayoutInstructions(group, enable);
        }
        return true;
    }
    // LAYOUT target, flags, reference [, dx, dy [, dw, dh]]; the reference "Parent" is the
    // container itself.
    Component* const target = ReadComponent();
    EnsureComma();
    uint32_t flags = 0;
    // Gathers flag words while a '|' follows: "Above|SameLeft" gives kLayoutAbove and
    // kLayoutSameLeft combined.
    for (;;) {
        std::string word;
        Check(p.ReadName(word));
        bool known = false;
        for (const LayoutFlagWord& f : kLayoutFlags) {
            if (ConfigNameEqual(word, f.mWord)) {
                flags |= f.mFlag;
                known = true;
            }
        }
        if (!known) {
            Fail("Unknown layout flag: " + word);
        }
        if (!p.TakePunct('|')) {
            break;
        }
    }
    EnsureComma();
    Component* reference = nullptr;
    // A component that is really called Parent takes precedence. The token is only peeked at here,
    // so ReadComponent can still read it in the other branch.
    if (ConfigNameEqual(p.Peek().mText, "Parent") && p.Peek().mKind == ConfigTokenKind::kName &&
        ComponentConfigGet(this, "Parent") == nullptr) {
        p.Next();
        reference = mComponent.get();
    } else {
        reference = ReadComponent();
    }
    int d[4] = {0, 0, 0, 0};
    // Stops at the first missing comma and leaves the remaining numbers 0: "5, 10" after the
    // reference gives {5, 10, 0, 0}. A fifth number stays on the line and fails EndOfString.
    for (int i = 0; i < 4 && p.TakePunct(','); ++i) {
        d[i] = ReadInt();
    }
    EndOfString();
    if (container != nullptr) {
        container->AddChildLayout(
            new ChildLayoutInstruction(flags, target, reference, d[0], d[1], d[2], d[3]),
            mLayoutGroup);
    }
    return true;
}

void ContainerConfig::GetLayoutKeys(KeyList& keys) const
{
    for (const char* const k : kContainerKeys) {
        keys.emplace_back(k, "Container");
    }
    ComponentConfig::GetLayoutKeys(keys);
}

// Searches the child blocks, then the mapped names, then the parts the component made. The first
// map holding the name decides, so a child block without a component answers null even if a later
// step knows the name.
Component* ComponentConfigGet(const ComponentConfig* const config, const std::string& name)
{
    if (config == nullptr) {
        return nullptr;
    }
    const auto it = config->GetChildMap().find(name);
    if (it != config->GetChildMap().end()) {
        return it->second->GetComponent();
    }
    const auto m = config->GetMappedMap().find(name);
    if (m != config->GetMappedMap().end()) {
        return m->second.get();
    }
    // A part the component made itself, also before any MODIFY of it.
    PredefinedChild part;
    return FindPredefinedChild(config->GetComponent(), name, part) ? part.mComponent : nullptr;
}

// The fixed buffer takes only the line number and its punctuation, at most 13 characters for a
// 32-bit int. The name and file are joined as strings, so long paths are not cut.
void ComponentConfigMissing(const std::string& name, const std::string& file, const int line)
{
    char text[64];
    std::snprintf(text, sizeof(text), ":%d)", line);
    throw ConfigObjectException("InitComponent error: " + name + " (" + file + text, true);
}

// Must run before a layout is read, since HandleBlock refuses a type with no registered allocator.
void QORGUIConfig_Init()
{
    ResourceConfigTable::AddAllocator("Component", MakeComponentConfig, MakeComponent<Component>);
    ResourceConfigTable::AddAllocator("Container", ContainerConfig::CfgFactory,
                                      MakeComponent<Container>);
    RegisterControlConfigs();
    ResourceConfigTable::RegisterControlId("Ok", 100001);
    ResourceConfigTable::RegisterControlId("Cancel", 100002);
}

} // namespace QORAPI
