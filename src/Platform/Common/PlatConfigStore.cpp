// The in-memory configuration store and its text form.

#include "PlatConfigStore.h"

#include <cstddef>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    // The two ends stop at each other, so a text of blanks only gives an empty string.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Tells whether a bare value would read back differently: blanks at the ends would be trimmed, a
// leading quote would start a quoted value, and a line break would end the line. Quotes and
// backslashes further inside need no quoting, since DecodeValue takes a bare value as it stands.
bool NeedsQuotes(const std::string& value)
{
    if (value.empty()) {
        return false;
    }
    const char first = value.front();
    const char last = value.back();
    if (first == ' ' || first == '\t' || first == '"' || last == ' ' || last == '\t') {
        return true;
    }
    for (const char c : value) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Makes the lookup key for names, so "Video" and "VIDEO" are the same entry. Only A to Z are
// folded, and the name ends at a NUL.
std::string FoldName(const std::string& name)
{
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        if (c == 0) {
            break;
        }
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// Marks that no section header has been read yet; values before the first header are ignored.
constexpr size_t kNoSection = static_cast<size_t>(-1);

} // namespace

// The three containers describe the same data and must be emptied together.
void PlatConfigStore::Clear()
{
    mSections.clear();
    mSectionIndex.clear();
    mValueIndex.clear();
}

// The result points into mSections, so adding or erasing a section can make it invalid.
PlatConfigStore::Section* PlatConfigStore::FindSection(const std::string& name)
{
    const auto found = mSectionIndex.find(FoldName(name));
    return found == mSectionIndex.end() ? nullptr : &mSections[found->second];
}

PlatConfigStore::Section& PlatConfigStore::AddSection(const std::string& name)
{
    // Entered before the push, while size() is still the position the new section will get. The
    // caller must have checked that the name is new, as emplace keeps an existing entry.
    mSectionIndex.emplace(FoldName(name), mSections.size());
    mSections.push_back(Section{name, {}});
    // mValueIndex runs parallel to mSections: entry i indexes the values of section i.
    mValueIndex.emplace_back();
    return mSections.back();
}

PlatConfigStore::Value* PlatConfigStore::FindValue(const size_t section, const std::string& key)
{
    const NameIndex& index = mValueIndex[section];
    const auto found = index.find(FoldName(key));
    return found == index.end() ? nullptr : &mSections[section].mValues[found->second];
}

void PlatConfigStore::AddValue(const size_t section, const std::string& key,
                               const std::string& value)
{
    std::vector<Value>& values = mSections[section].mValues;
    mValueIndex[section].emplace(FoldName(key), values.size());
    values.push_back(Value{key, value});
}

// Needed after a section is erased, because the positions of those behind it move down by one.
void PlatConfigStore::IndexSections()
{
    mSectionIndex.clear();
    for (size_t index = 0; index < mSections.size(); ++index) {
        mSectionIndex.emplace(FoldName(mSections[index].mName), index);
    }
}

void PlatConfigStore::IndexValues(const size_t section)
{
    NameIndex& index = mValueIndex[section];
    index.clear();
    const std::vector<Value>& values = mSections[section].mValues;
    for (size_t value = 0; value < values.size(); ++value) {
        index.emplace(FoldName(values[value].mKey), value);
    }
}

const PlatConfigStore::Section* PlatConfigStore::FindSection(const std::string& name) const
{
    // The cast selects the overload that can change the store, which only looks up here; without
    // it this function would call itself.
    return const_cast<PlatConfigStore*>(this)->FindSection(name);
}

// Adds to what the store already holds and does not clear it. Carriage returns are dropped, so
// both common line endings work.
void PlatConfigStore::Parse(const std::string& text)
{
    size_t current = kNoSection;
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            ParseLine(line, current);
            line.clear();
            continue;
        }
        line.push_back(c);
    }
    // The last line may have no line feed after it; an empty one is ignored.
    ParseLine(line, current);
}

void PlatConfigStore::ParseLine(const std::string& line, size_t& current)
{
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) {
        ++start;
    }
    if (start == line.size() || line[start] == ';' || line[start] == '#') {
        return;
    }
    if (line[start] == '[') {
        // The last bracket closes the header, so a name may contain "]" and anything after the
        // bracket is ignored. A header without one leaves the current section as it was.
        const size_t close = line.rfind(']');
        if (close == std::string::npos || close < start) {
            return;
        }
        const std::string name = Trim(line.substr(start + 1, close - start - 1));
        const Section* const found = FindSection(name);
        if (found == nullptr) {
            AddSection(name);
            current = mSections.size() - 1;
        } else {
            // A repeated header continues the earlier section, so its values are merged.
            current = static_cast<size_t>(found - mSections.data());
        }
        return;
    }
    // The first "=" splits the line, so the value may contain more of them.
    const size_t equals = line.find('=', start);
    if (current == kNoSection || equals == std::string::npos) {
        return;
    }
    const std::string key = Trim(line.substr(start, equals - start));
    std::string value;
    if (key.empty() || !PlatConfigText::DecodeValue(Trim(line.substr(equals + 1)), value)) {
        return;
    }
    Value* const existing = FindValue(current, key);
    if (existing != nullptr) {
        // The later of two equal keys wins, but the place and spelling of the first are kept.
        existing->mValue = value;
        return;
    }
    AddValue(current, key, value);
}

// Writes sections and values in the order they were added. ParseLine does not store comments or
// lines it cannot read, so they are lost when the file is next saved.
std::string PlatConfigStore::Format() const
{
    std::string text;
    bool first = true;
    for (const Section& section : mSections) {
        if (!first) {
            text += '\n';
        }
        first = false;
        text += '[';
        text += section.mName;
        text += "]\n";
        for (const Value& value : section.mValues) {
            text += value.mKey;
            text += " = ";
            text += PlatConfigText::EncodeValue(value.mValue);
            text += '\n';
        }
    }
    return text;
}

const std::string* PlatConfigStore::Find(const std::string& section, const std::string& key) const
{
    const Section* const found = FindSection(section);
    if (found == nullptr) {
        return nullptr;
    }
    // The section's distance from the start of mSections is also its position in mValueIndex. The
    // returned pointer holds only until the store changes.
    const Value* const value = const_cast<PlatConfigStore*>(this)->FindValue(
        static_cast<size_t>(found - mSections.data()), key);
    return value == nullptr ? nullptr : &value->mValue;
}

bool PlatConfigStore::Set(const std::string& section, const std::string& key,
                          const std::string& value)
{
    const Section* found = FindSection(section);
    if (found == nullptr) {
        found = &AddSection(section);
    }
    // Worked out after AddSection, which may have moved the whole vector.
    const size_t index = static_cast<size_t>(found - mSections.data());
    Value* const existing = FindValue(index, key);
    if (existing != nullptr) {
        if (existing->mValue == value) {
            // False tells the caller that nothing changed and no save is needed.
            return false;
        }
        existing->mValue = value;
        return true;
    }
    AddValue(index, key, value);
    return true;
}

bool PlatConfigStore::Delete(const std::string& section, const char* key)
{
    Section* const found = FindSection(section);
    if (found == nullptr) {
        return false;
    }
    const size_t index = static_cast<size_t>(found - mSections.data());
    if (key == nullptr) {
        mSections.erase(mSections.begin() + static_cast<ptrdiff_t>(index));
        // Must go along with the section, or the later sections would use the wrong value index.
        mValueIndex.erase(mValueIndex.begin() + static_cast<ptrdiff_t>(index));
        IndexSections();
        return true;
    }
    const Value* const value = FindValue(index, key);
    if (value == nullptr) {
        return false;
    }
    // A section stays, with its header, even when its last value is removed. The values behind the
    // erased one move down, so they are indexed again.
    found->mValues.erase(found->mValues.begin() + (value - found->mValues.data()));
    IndexValues(index);
    return true;
}

namespace PlatConfigText {

std::string EncodeValue(const std::string& value)
{
    if (!NeedsQuotes(value)) {
        return value;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : value) {
        // The unsigned copy keeps bytes of 128 and above from comparing as negative and being
        // escaped as control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // Other control characters become two hex digits, high half first: byte 27 is
                // written as \x1b.
                text += "\\x";
                text += kHex[byte >> 4];
                text += kHex[byte & 0x0F];
            } else {
                text += c;
            }
            break;
        }
    }
    text += '"';
    return text;
}

// Reverses EncodeValue. On failure `value` is left untouched, because the result is built in
// `decoded` and assigned at the end.
bool DecodeValue(const std::string& raw, std::string& value)
{
    // A bare value is taken literally, backslashes included.
    if (raw.empty() || raw.front() != '"') {
        value = raw;
        return true;
    }
    // A single quote character is both first and last, so the length must be tested as well.
    if (raw.size() < 2 || raw.back() != '"') {
        return false;
    }
    const std::string body = raw.substr(1, raw.size() - 2);
    std::string decoded;
    for (size_t index = 0; index < body.size(); ++index) {
        const char c = body[index];
        if (c == '"') {
            return false;
        }
        if (c != '\\') {
            decoded += c;
            continue;
        }
        // A backslash at the very end has escaped the closing quote, so the value is not finished.
        if (index + 1 == body.size()) {
            return false;
        }
        const char escaped = body[++index];
        switch (escaped) {
        case 'n': decoded += '\n'; break;
        case 'r': decoded += '\r'; break;
        case 't': decoded += '\t'; break;
        case 'x': {
            // A digit beyond the end counts as invalid, the same as a character that is not hex.
            const int high = index + 1 < body.size() ? HexDigit(body[index + 1]) : -1;
            const int low = index + 2 < body.size() ? HexDigit(body[index + 2]) : -1;
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>((high << 4) | low);
                index += 2;
            } else {
                // Without two hex digits the "x" stands for itself and the characters after it are
                // read as usual.
                decoded += 'x';
            }
            break;
        }
        // Covers the escaped quote and backslash; an unknown escape gives the character itself.
        default: decoded += escaped; break;
        }
    }
    value = decoded;
    return true;
}

bool ParseInt(const char* text, int32_t& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    // Base 0 lets the prefix decide: "0x10" is 16 and "010" is octal 8.
    const long long number = std::strtoll(text, &end, 0);
    if (end == text || errno == ERANGE) {
        return false;
    }
    while (IsBlank(*end)) {
        ++end;
    }
    // Accepts the signed and the unsigned 32-bit ranges together; anything but blanks after the
    // number is refused.
    if (*end != 0 || number < -2147483648LL || number > 4294967295LL) {
        return false;
    }
    // Numbers above 2147483647 keep their 32 bits and turn negative: 4294967295 becomes -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(number)));
    return true;
}

} // namespace PlatConfigText
