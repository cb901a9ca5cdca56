// The in-memory form of "config.ini": ordered sections of ordered key/value pairs, names compared
// without regard to ASCII case, with the file's text form (reading and writing) and the integer
// reading rules of the configuration store.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class PlatConfigStore
{
public:
    struct Value
    {
        std::string mKey;
        std::string mValue;
    };

    struct Section
    {
        std::string mName;
        std::vector<Value> mValues;
    };

    void Clear();

    // Adds the sections and keys of a file's text; comments and invalid lines are skipped.
    void Parse(const std::string& text);

    // The whole store in its file form.
    std::string Format() const;

    // The value of a key, or null.
    const std::string* Find(const std::string& section, const std::string& key) const;

    // Creates or replaces a value; false when the stored value was already byte-for-byte equal.
    bool Set(const std::string& section, const std::string& key, const std::string& value);

    // Removes a key, or the whole section when key is null; false when nothing matched.
    bool Delete(const std::string& section, const char* key);

    const std::vector<Section>& Sections() const { return mSections; }

private:
    // Names folded for lookup: ASCII lower case, up to the first NUL (the comparison's own rule).
    using NameIndex = std::unordered_map<std::string, size_t>;

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    Section& AddSection(const std::string& name);
    Value* FindValue(size_t section, const std::string& key);
    void AddValue(size_t section, const std::string& key, const std::string& value);
    void IndexSections();
    void IndexValues(size_t section);
    void ParseLine(const std::string& line, size_t& current);

    // The file's order, for writing; the indexes (only looked up, never walked) make each lookup
    // independent of the store's size.
    std::vector<Section> mSections;
    NameIndex mSectionIndex;
    std::vector<NameIndex> mValueIndex; // one per section, by key
};

namespace PlatConfigText {

// A value as the file holds it: quoted and escaped when it would not read back otherwise.
std::string EncodeValue(const std::string& value);

// Decodes the raw (trimmed) value of a key line; false when the line is invalid.
bool DecodeValue(const std::string& raw, std::string& value);

// Reads an integer the way the store does ("0x" hexadecimal, leading 0 octal, blanks and tabs
// after it; -2147483648 to 4294967295, the upper half wrapping to negative).
bool ParseInt(const char* text, int32_t& value);

} // namespace PlatConfigText

namespace PlatConfigInternal {

// Forgets the loaded store so that the next operation finds and reads the file again (tests only).
void Unload();

} // namespace PlatConfigInternal
