// The base of configuration objects: a named block of the layout and settings language with a
// registry of typed keys bound to fields, each with its default, and child objects for nested
// blocks. Settings files are read straight into one; the component configurations of the layouts
// (ComponentConfig.h) derive from it.
#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ConfigParser.h"
#include "RefCount.h"

namespace QORAPI {

// Thrown by key handlers, getters and initialisation. With the error flag the read stops with the
// text as its error; without it a key handler's text becomes a warning and the read goes on.
class ConfigObjectException : public std::exception
{
public:
    explicit ConfigObjectException(std::string text, const bool error = false)
        : mText(std::move(text)), mError(error)
    {}
    const char* what() const noexcept override { return mText.c_str(); }
    const std::string& GetText() const { return mText; }
    bool IsError() const { return mError; }

private:
    std::string mText;
    bool mError;
};

class ConfigObject : public RefCount
{
public:
    using KeyValues = std::vector<std::pair<std::string, std::string>>;
    using IntListList = std::list<std::list<int>>;

    ConfigObject();
    ~ConfigObject() override;
    ConfigObject(const ConfigObject&) = delete;
    ConfigObject& operator=(const ConfigObject&) = delete;

    // Handles one instruction line whose key has been taken; answers whether it knew the key.
    // The base handles the registered keys through HandleValueInstruction.
    virtual bool HandleInstruction(ConfigParser* parser, const std::string& key);
    virtual bool HandleValueInstruction(ConfigParser* parser, const std::string& key);
    virtual void PreParse(ConfigParser* parser);
    virtual void PostParse(ConfigParser* parser);
    // The value of a registered key in the text form the language reads.
    virtual bool GetKeyValue(const std::string& key, std::string& value) const;
    // Drops the children and sets every key to its default; full also empties the name.
    virtual void Reset(bool full);
    virtual void GetAllKeyValues(KeyValues& values) const;
    // Sets a registered key from its text form; false (and the value unchanged) on bad text.
    virtual bool SetKeyValue(const std::string& key, const std::string& value);
    // A nested block "name : type"; the cursor stands after the type. The base knows no types.
    virtual bool HandleBlock(ConfigParser& parser, const std::string& name,
                             const std::string& type);
    // The type word used in messages.
    virtual std::string GetTypeName() const { return "Settings"; }

    void KeyAdd(const char* name, bool& field, bool defaultValue);
    void KeyAdd(const char* name, unsigned short& field, unsigned short defaultValue);
    void KeyAdd(const char* name, std::string& field, const char* defaultValue);
    void KeyAdd(const char* name, std::wstring& field, const wchar_t* defaultValue);
    void RegisterIntValue(const char* name, int& field, int defaultValue);
    // Lists written "1, 2; 3" (commas between numbers, semicolons between lists). With append a
    // repeated key adds its lists to the ones read before instead of replacing them.
    void RegisterIntListListValue(const char* name, IntListList& field, const char* defaultValue,
                                  bool append);
    bool HasKey(const std::string& key) const;
    std::vector<std::string> GetKeyNames() const;

    // Makes this object the child's parent, resets the child when asked, parses the child's block
    // (with its PreParse and PostParse) and on success, when add is set, keeps the child.
    bool ParseChild(ConfigParser& parser, ConfigObject* child, bool add, bool reset);
    // Copies every key present in both (names compared without case) from the other object.
    void CopyKeyValsFrom(const ConfigObject* other);
    void AddChild(ConfigObject* child);

    // Reads a whole file (or text) as the top block of this object: keys and blocks up to the
    // end, no braces. False with the parser's error on failure.
    bool ReadFile(ConfigParser& parser, const std::string& path);
    bool ReadText(ConfigParser& parser, const std::string& name, const std::string& text);
    // The body of a block up to its '}' (topLevel: up to the end of the file).
    bool ParseGroup(ConfigParser& parser, bool topLevel);

    // The keys and children as text the language reads back.
    std::string Print() const;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    ConfigObject* GetParent() const { return mParent; }
    void SetParent(ConfigObject* parent) { mParent = parent; }
    const std::vector<SmartPtr<ConfigObject>>& GetChildren() const { return mChildren; }

protected:
    enum class KeyType : uint8_t
    {
        kBool,
        kUShort,
        kString,
        kWString,
        kInt,
        kIntListList,
    };
    struct Key
    {
        std::string mName;
        KeyType mType = KeyType::kInt;
        void* mField = nullptr;
        bool mAppend = false;
        bool mBool = false;
        unsigned short mUShort = 0;
        int mInt = 0;
        std::string mString;
        std::wstring mWString;
        IntListList mLists;
    };

    // A value read but not yet stored: a bad line leaves the field as it was.
    struct KeyScratch
    {
        bool mBool = false;
        unsigned short mUShort = 0;
        std::string mString;
        std::wstring mWString;
        int mInt = 0;
        IntListList mLists;
    };

    Key& AddKeyEntry(const char* name, KeyType type, void* field);
    const Key* FindKey(const std::string& name) const;
    bool ReadKeyValue(ConfigParser& parser, const Key& key, KeyScratch& value) const;
    static void StoreKeyValue(const Key& key, KeyScratch& value);
    void PrintTo(std::string& out, int indent) const;

    std::string mName;
    ConfigObject* mParent = nullptr;
    std::vector<SmartPtr<ConfigObject>> mChildren;
    std::vector<Key> mKeys;
};

// UTF-8 to wide text and back; false on a byte sequence that is not UTF-8.
bool ConfigUtf8ToWide(const std::string& in, std::wstring& out);
std::string ConfigWideToUtf8(const std::wstring& in);
// A string in the language's quoted form with its escapes.
std::string ConfigQuote(const std::string& text);

} // namespace QORAPI
