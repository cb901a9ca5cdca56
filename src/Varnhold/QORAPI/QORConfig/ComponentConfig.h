// The configurations of the toolkit's components in a layout: one per block "Name : TypeName",
// made by the factories registered for the type name, nested as the components are. Each
// configuration class reads its own keys in Virtual24 and passes the others to its base; no class
// reuses a key name of a base, so the order of the two never changes a layout's meaning.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Component.h"
#include "ConfigObject.h"
#include "Cursor.h"
#include "QORFrame.h"
#include "ResourceConfig.h"

namespace QORAPI {

class ComponentConfig : public ConfigObject
{
public:
    // The widest frame border a layout may give (FRAME, BORDERS): sums of borders stay ints.
    static constexpr int kMaxFrameBorder = 100000;

    using ChildMap = std::map<std::string, SmartPtr<ComponentConfig>, ConfigNameLess>;
    using MappedMap = std::map<std::string, SmartPtr<Component>, ConfigNameLess>;
    // The key words of a configuration class, with the class that reads each.
    using KeyList = std::vector<std::pair<std::string, std::string>>;

    ComponentConfig();
    ~ComponentConfig() override;

    std::string GetTypeName() const override { return mTypeName; }
    void SetTypeName(const std::string& type) { mTypeName = type; }
    bool HandleInstruction(ConfigParser* parser, const std::string& key) override;
    bool HandleBlock(ConfigParser& parser, const std::string& name,
                     const std::string& type) override;

    // The key handler of the component keys (MODIFY, MAPCOMPONENT, CONTROLID, positions, sizes,
    // visibility, cursor); answers false for a key it does not know. A derived configuration
    // reads its own keys first and then calls its base's.
    virtual bool Virtual24(const std::string& key);
    // Appends the key words this class reads, then its base's.
    virtual void GetLayoutKeys(KeyList& keys) const;
    // Named values usable in the expressions of this block; the base asks the enclosing block.
    virtual bool GetNamedValue(const std::string& name, int& value);

    void SetComponent(Component* component) { mComponent = component; }
    Component* GetComponent() const { return mComponent.get(); }
    ResourceConfigTable* GetTable() const { return mTable.get(); }
    void SetTable(ResourceConfigTable* table) { mTable = table; }
    const ChildMap& GetChildMap() const { return mChildMap; }
    const MappedMap& GetMappedMap() const { return mMapped; }
    // Where the block began, for ComponentConfigMissing.
    const std::string& GetFile() const { return mFile; }
    int GetLine() const { return mLine; }
    const std::string& GetErrorText() const { return mErrorText; }
    const std::vector<std::string>& GetWarnings() const { return mWarnings; }

    // Readers for key handlers, on the line being read: each throws ConfigObjectException with
    // the error flag (text with file and line) on bad input.
    std::string ReadString();
    int ReadInt();
    bool ReadBool();
    uint32_t ReadColor();
    SmartPtr<Image> ReadImage();
    FontDescriptor ReadFont();
    SoundDescriptor ReadSound();
    // An integer, or a name of the control-id registry.
    int ReadControlId();
    // A component of this block's child map by name.
    Component* ReadComponent();
    // "Arrow", "Hand", "IBeam", "EastWest", "NorthSouth" or "NorthSouthEastWest" (without case).
    StandardCursor ReadStandardCursor();
    // A skinned frame (the key FRAME): an image and either nothing (a stretch image, whose own
    // border widths are taken), one width for all four borders, or four widths (left, top,
    // right, bottom).
    QORFrame ReadFrame();
    // One of the words of a table (without case), or the error "<what>: <word>".
    int ReadWord(const char* const* words, int count, const char* what);
    // A word looked up by fromName(word, value) (false for an unknown word), or the error
    // "<what>: <word>".
    template <class T, class FromName>
    T ReadNamed(FromName fromName, const char* what);
    // count integers separated by commas, into values.
    void ReadInts(int* values, int count);
    void EnsureComma();
    void EndOfString();
    ConfigParser& GetParser();
    // Flag words joined with '|', each looked up by fromName; an unknown word fails the read with
    // "<unknownText><word>".
    template <class Flag, class FromName>
    Flag ReadFlags(FromName fromName, const char* unknownText);
    // The component of this block as the toolkit class T; fails the read when it is another (a
    // type registered with a configuration that does not fit its component).
    template <class T>
    T* GetComponentAs();

    // The index of key in the table of key words (without case), or -1.
    static int KeyIndex(const std::string& key, const char* const* keys, int count);
    // Appends the key words of a table, read by the class named.
    static void AppendKeys(KeyList& keys, const char* const* words, int count, const char* owner);

    // The path of a file of the layout's folder, as it is opened.
    std::string GetResourceFile(const std::string& name) const;

    // Makes the table current (a new empty one when null), parses the file into this
    // configuration of the component, runs the table's glue functions and then InitComponents.
    // False with the error text (file and line of the fault) on any failure.
    bool ReadConfig_Unsafe(Component* component, const char* file, ResourceConfigTable* table,
                           ConfigParser* parser);
    // The same, and on failure hands the error text to the error reporter ("Config Error").
    // Returns false; it never ends the program.
    bool ReadConfig(Component* component, const char* file, ResourceConfigTable* table,
                    ConfigParser* parser);
    using ErrorReporter = void (*)(const std::string& title, const std::string& text);
    // The reporter of ReadConfig's failures; the default writes the text to stderr.
    static void SetErrorReporter(ErrorReporter reporter);

    // Once per configuration: the component's InitComponent with kind 2, then each child
    // configuration's in the order of their names (without case).
    void InitComponents();

protected:
    [[noreturn]] void Fail(const std::string& text);
    void Check(bool ok);
    ComponentConfig* GetTop();
    // MODIFY Name { ... }: a child block, or a part the component made itself (PredefinedChild.h),
    // which then joins the child map.
    bool Modify();
    ChildMap::iterator AddPredefinedChild(const std::string& name);
    bool MapComponent();

    SmartPtr<Component> mComponent;
    SmartPtr<ResourceConfigTable> mTable;
    ChildMap mChildMap;
    MappedMap mMapped;
    std::string mTypeName = "Component";
    std::string mFile;
    int mLine = 0;
    std::string mErrorText;
    std::vector<std::string> mWarnings;
    ConfigParser* mParser = nullptr;
    bool mInitialized = false;
};

template <class Flag, class FromName>
Flag ComponentConfig::ReadFlags(FromName fromName, const char* const unknownText)
{
    ConfigParser& p = GetParser();
    Flag flags = 0;
    do {
        std::string word;
        Check(p.ReadName(word));
        Flag flag = 0;
        if (!fromName(word, flag)) {
            Fail(unknownText + word);
        }
        flags |= flag;
    } while (p.TakePunct('|'));
    return flags;
}

template <class T, class FromName>
T ComponentConfig::ReadNamed(FromName fromName, const char* const what)
{
    std::string word;
    Check(GetParser().ReadName(word));
    T value{};
    if (!fromName(word, value)) {
        Fail(std::string(what) + ": " + word);
    }
    return value;
}

template <class T>
T* ComponentConfig::GetComponentAs()
{
    T* const c = dynamic_cast<T*>(mComponent.get());
    if (c == nullptr) {
        Fail("Key not usable for the component of " + mName + " : " + mTypeName);
    }
    return c;
}

// The generic configuration of containers: child layout rules, layout groups and layout points.
class ContainerConfig : public ComponentConfig
{
public:
    ContainerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();

private:
    int mLayoutGroup = 0;
};

// The component of the child configuration named so (without case) in the configuration's child
// map, the components mapped in with MAPCOMPONENT and the parts its component made itself
// (PredefinedChild.h); null when there is none.
Component* ComponentConfigGet(const ComponentConfig* config, const std::string& name);
// Throws ConfigObjectException "InitComponent error: <name> (<file>:<line>)" with the error flag.
[[noreturn]] void ComponentConfigMissing(const std::string& name, const std::string& file,
                                         int line);

// Registers the toolkit's layout type names and the control ids "Ok" (100001) and "Cancel"
// (100002). Safe to call more than once.
void QORGUIConfig_Init();

} // namespace QORAPI
