/*
 * Checks a ConfigObject subclass from registration to printing: keys bound to members, text read
 * into them, nested blocks, copying and resetting. Settings binds its members in its constructor;
 * ReadText then parses the text and lets HandleInstruction and HandleBlock act on what it finds. A
 * nested block becomes a child Settings that starts from its parent's values through PreParse. The
 * ConfigParser outlives the read and holds its error and warnings, so the tests keep one beside
 * each object they read.
 */
#include "ConfigObject.h"

#include <gtest/gtest.h>

#include <string>

using QORAPI::ConfigObject;
using QORAPI::ConfigObjectException;
using QORAPI::ConfigParser;
using QORAPI::SmartPtr;

namespace {

// A settings object with a key of every form, and "Section : Settings" blocks that take their
// defaults from the enclosing object.
class Settings : public ConfigObject
{
public:
    // Registering a key also stores its default, and this body runs after the member initialisers:
    // mEmpty goes from "set" to "" through its null default. In a list, commas part numbers and
    // semicolons part inner lists. The last flag lets repeated lines add up (Extra) instead of
    // replacing the value (Ranges).
    Settings()
    {
        KeyAdd("Enabled", mEnabled, true);
        KeyAdd("Port", mPort, 2300);
        KeyAdd("Host", mHost, "lobby.local");
        KeyAdd("Empty", mEmpty, nullptr);
        KeyAdd("Title", mTitle, L"Varnhold");
        RegisterIntValue("Retries", mRetries, -1);
        RegisterIntListListValue("Ranges", mRanges, "1, 2; 3", false);
        RegisterIntListListValue("Extra", mExtra, nullptr, true);
    }

    // The flag of the exception decides the outcome: WARN leaves it out and reading goes on with a
    // warning, FAIL passes true and ends the read. Other keys must reach the base class, which
    // sets the registered ones and refuses unknown ones.
    bool HandleInstruction(ConfigParser* parser, const std::string& key) override
    {
        if (key == "WARN") {
            throw ConfigObjectException("WARN is outdated");
        }
        if (key == "FAIL") {
            throw ConfigObjectException("FAIL is refused", true);
        }
        return ConfigObject::HandleInstruction(parser, key);
    }

    // Types other than Settings go to the base class, which reports them as unknown. The SmartPtr
    // holds the new child while it is parsed, so a child that fails and is not added to the parent
    // is released on return.
    bool HandleBlock(ConfigParser& parser, const std::string& name,
                     const std::string& type) override
    {
        if (type != "Settings") {
            return ConfigObject::HandleBlock(parser, name, type);
        }
        const SmartPtr<Settings> child(new Settings());
        child->SetName(name);
        return ParseChild(parser, child.get(), true, true);
    }

    // Runs before the block's own lines are applied, so the copied parent values act as defaults
    // that the block can still override. The top object has no parent and keeps its registered
    // defaults.
    void PreParse(ConfigParser*) override
    {
        if (GetParent() != nullptr) {
            CopyKeyValsFrom(GetParent());
        }
        ++mPreParses;
    }
    void PostParse(ConfigParser*) override { ++mPostParses; }
    std::string GetTypeName() const override { return "Settings"; }

    bool mEnabled = false;
    unsigned short mPort = 0;
    std::string mHost;
    std::string mEmpty = "set";
    std::wstring mTitle;
    int mRetries = 0;
    IntListList mRanges;
    IntListList mExtra;
    int mPreParses = 0;
    int mPostParses = 0;
};

// The unchecked cast holds because HandleBlock creates only Settings children. An index past the
// end throws from at() and fails the test.
const Settings* Child(const Settings& s, const size_t i)
{
    return static_cast<const Settings*>(s.GetChildren().at(i).get());
}

TEST(ConfigObject, KeysStartAtTheirDefaults)
{
    const Settings s;
    EXPECT_TRUE(s.mEnabled);
    EXPECT_EQ(s.mPort, 2300);
    EXPECT_EQ(s.mHost, "lobby.local");
    EXPECT_EQ(s.mEmpty, "");
    EXPECT_EQ(s.mTitle, L"Varnhold");
    EXPECT_EQ(s.mRetries, -1);
    EXPECT_EQ(s.mRanges, (ConfigObject::IntListList{{1, 2}, {3}}));
    EXPECT_TRUE(s.mExtra.empty());
}

TEST(ConfigObject, ReadsEveryKeyFormWithoutCase)
{
    Settings s;
    ConfigParser p;
    ASSERT_TRUE(s.ReadText(p, "lobby.ini",
                           "enabled false\nPORT 0xFFFF\nhost \"h\\u00e9\"\nTitle \"T\\u20ac\"\n"
                           "Retries 3 * -2\nRanges 4;5,6\nExtra 1\nExtra 2; 3\n"))
        << p.GetError();
    EXPECT_FALSE(s.mEnabled);
    EXPECT_EQ(s.mPort, 65535);
    EXPECT_EQ(s.mHost, "h\xC3\xA9");
    EXPECT_EQ(s.mTitle, L"T\u20ac");
    EXPECT_EQ(s.mRetries, -6);
    // Ranges drops its default {{1, 2}, {3}} for the new lists, while the two Extra lines join
    // into one value.
    EXPECT_EQ(s.mRanges, (ConfigObject::IntListList{{4}, {5, 6}}));
    EXPECT_EQ(s.mExtra, (ConfigObject::IntListList{{1}, {2}, {3}}));
}

struct BadCase
{
    const char* mText;
    const char* mError;
};

TEST(ConfigObject, BadSettingsNameFileAndLineAndKeepEarlierValues)
{
    const BadCase cases[] = {
        {"Port 65536", "s.ini:2: Value out of range for Port: 65536 (0 to 65535)"},
        {"Port -1", "s.ini:2: Value out of range for Port: -1 (0 to 65535)"},
        {"Enabled maybe", "s.ini:2: Expected true or false, found: maybe"},
        {"Host lobby", "s.ini:2: Expected a quoted string, found: lobby"},
        {"Title \"\xFF\"", "s.ini:2: String is not UTF-8 for Title"},
        {"Retries 1 2", "s.ini:2: Unexpected text at the end of the line: 2"},
        {"Ranges 1,,2", "s.ini:2: Expected a number, found: ,"},
        {"Colour 1", "s.ini:2: Unknown key: Colour (in Settings)"},
        {"FAIL", "s.ini:2: FAIL is refused"},
        {"Section : Other", "s.ini:2: Unknown type: Other"},
        {"}", "s.ini:2: '}' without a block"},
        {"42", "s.ini:2: Expected a key or a block, found: 42"},
        {"Section : Settings\nPort 1", "s.ini:3: Missing '{' after the block Section"},
        {"Section : Settings {\nPort 1\n", "s.ini:4: Missing '}' of the block Section opened at "
                                           "s.ini:2"},
    };
    for (const BadCase& c : cases) {
        Settings s;
        ConfigParser p;
        EXPECT_FALSE(s.ReadText(p, "s.ini", std::string("Retries 9\n") + c.mText + "\n"))
            << c.mText;
        EXPECT_EQ(p.GetError(), c.mError) << c.mText;
        EXPECT_EQ(s.mRetries, 9) << c.mText;
    }
}

TEST(ConfigObject, HandlerExceptionWithoutTheErrorFlagIsAWarning)
{
    Settings s;
    ConfigParser p;
    ASSERT_TRUE(s.ReadText(p, "w.ini", "WARN\nRetries 2\n")) << p.GetError();
    // The line after WARN still takes effect, which shows that the warning did not stop the read.
    EXPECT_EQ(s.mRetries, 2);
    ASSERT_EQ(p.GetWarnings().size(), 1u);
    EXPECT_EQ(p.GetWarnings()[0], "w.ini:1: WARN is outdated");
}

TEST(ConfigObject, ParseChildInheritsTheParentsValuesAndKeepsTheChild)
{
    Settings s;
    ConfigParser p;
    ASSERT_TRUE(s.ReadText(p, "c.ini",
                           "Port 1000\nFirst : Settings {\n    Host \"one\"\n}\n"
                           "Second : Settings\n{\n    Inner : Settings {\n        Retries 5\n"
                           "    }\n}\n"))
        << p.GetError();
    ASSERT_EQ(s.GetChildren().size(), 2u);
    const Settings* first = Child(s, 0);
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(first->GetParent(), &s);
    EXPECT_EQ(first->mPort, 1000);
    EXPECT_EQ(first->mHost, "one");
    EXPECT_EQ(first->mPreParses, 1);
    EXPECT_EQ(first->mPostParses, 1);
    // Port reaches Inner in two steps: Second copies 1000 from the top object, then Inner copies
    // it from Second, though neither block sets it.
    const Settings* inner = Child(*Child(s, 1), 0);
    EXPECT_EQ(inner->mRetries, 5);
    EXPECT_EQ(inner->mPort, 1000);
}

TEST(ConfigObject, FailedChildIsNotAdded)
{
    Settings s;
    ConfigParser p;
    // The block itself is well formed; 70000 exceeds the 16-bit range, and that error inside the
    // child keeps it out of the parent's list.
    EXPECT_FALSE(s.ReadText(p, "f.ini", "Bad : Settings {\nPort 70000\n}\n"));
    EXPECT_TRUE(s.GetChildren().empty());
}

TEST(ConfigObject, BlockNestingIsLimited)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "B : Settings {\n";
    }
    Settings s;
    ConfigParser p;
    EXPECT_FALSE(s.ReadText(p, "n.ini", text));
    EXPECT_EQ(p.GetError(), "n.ini:65: Blocks nested deeper than 64");
}

TEST(ConfigObject, ResetRestoresDefaultsAndFullResetEmptiesTheName)
{
    Settings s;
    ConfigParser p;
    s.SetName("Top");
    ASSERT_TRUE(s.ReadText(p, "r.ini", "Port 1\nHost \"x\"\nExtra 9\nA : Settings {\n}\n"));
    // Passing false restores the key defaults and drops the children but keeps the name; passing
    // true clears the name as well.
    s.Reset(false);
    EXPECT_EQ(s.mPort, 2300);
    EXPECT_EQ(s.mHost, "lobby.local");
    EXPECT_TRUE(s.mExtra.empty());
    EXPECT_TRUE(s.GetChildren().empty());
    EXPECT_EQ(s.GetName(), "Top");
    s.Reset(true);
    EXPECT_EQ(s.GetName(), "");
}

// Another object whose keys partly share names (in other letter case and partly of other types).
class Other : public ConfigObject
{
public:
    // PORT is an int here but 16 bits wide in Settings, and Enabled is an int here but a bool
    // there, so copying has to match names without case and convert the values. OnlyHere has no
    // counterpart in Settings.
    Other()
    {
        RegisterIntValue("PORT", mPort, 7);
        KeyAdd("host", mHost, "other");
        RegisterIntValue("Enabled", mEnabled, 0);
        RegisterIntValue("OnlyHere", mOnly, 1);
    }
    int mPort = 0;
    std::string mHost;
    int mEnabled = 0;
    int mOnly = 0;
};

TEST(ConfigObject, CopyKeyValsFromCopiesSharedNamesOnly)
{
    Settings s;
    const SmartPtr<Other> o(new Other());
    o->mPort = 4000;
    o->mHost = "copied";
    o->mEnabled = 0;
    s.CopyKeyValsFrom(o.get());
    EXPECT_EQ(s.mPort, 4000);
    EXPECT_EQ(s.mHost, "copied");
    EXPECT_FALSE(s.mEnabled);
    o->mPort = 70000; // does not fit the 16-bit key: left as it was
    s.CopyKeyValsFrom(o.get());
    EXPECT_EQ(s.mPort, 4000);
    // Other has no Retries key, so the value in Settings keeps its default.
    EXPECT_EQ(s.mRetries, -1);
}

TEST(ConfigObject, KeyValuesRoundTripThroughTheirTextForm)
{
    Settings s;
    ConfigParser p;
    ASSERT_TRUE(
        s.ReadText(p, "t.ini", "Host \"quote\\\" tab\\t\"\nTitle \"\\u00e9\"\nRanges 1;2,3\n"));
    ConfigObject::KeyValues values;
    s.GetAllKeyValues(values);
    Settings copy;
    for (const auto& kv : values) {
        EXPECT_TRUE(copy.SetKeyValue(kv.first, kv.second)) << kv.first << " " << kv.second;
    }
    EXPECT_EQ(copy.mHost, s.mHost);
    EXPECT_EQ(copy.mTitle, s.mTitle);
    EXPECT_EQ(copy.mRanges, s.mRanges);
    // A value of the wrong kind is refused and leaves the key as it was, here the default 2300.
    EXPECT_FALSE(copy.SetKeyValue("Port", "\"text\""));
    EXPECT_EQ(copy.mPort, 2300);
    EXPECT_FALSE(copy.SetKeyValue("NoSuchKey", "1"));
    Settings printed;
    ConfigParser q;
    ASSERT_TRUE(printed.ReadText(q, "print.ini", s.Print())) << q.GetError() << s.Print();
    // Comparing the printed forms covers the printed keys at once, and the parser must accept what
    // Print writes.
    EXPECT_EQ(printed.Print(), s.Print());
    // A long value of control bytes prints longer than any line a file may hold.
    ASSERT_TRUE(
        s.SetKeyValue("Host", "\"" + std::string(2000, 'x') + std::string(1500, '\t') + "\""));
    std::string longText;
    ASSERT_TRUE(s.GetKeyValue("Host", longText));
    // The stored value has 3500 bytes. With at least two bytes for each escaped tab, the text form
    // needs 2000 + 3000 + 2 quotes = 5002 bytes or more, and SetKeyValue must still take it back
    // although a line in a file ends at 4096.
    EXPECT_GT(longText.size(), 4096u);
    EXPECT_TRUE(copy.SetKeyValue("Host", longText));
    EXPECT_EQ(copy.mHost, s.mHost);
}

} // namespace
