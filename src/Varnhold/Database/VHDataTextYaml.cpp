// The restricted YAML reader of the text tables: block mappings and sequences, plain, single- and
// double-quoted scalars, one-line flow sequences and comments. Everything else is refused by name.
#include "VHDataTextTree.h"

#include "PlatGameText.h"

#include <cstring>
#include <string>

namespace VHDataTextInternal {

namespace {

// One line that has content. Blank and comment lines get no entry, so the numbers of neighbours
// can differ by more than one. The text is a slice of the source.
struct Line
{
    int64_t indent;
    std::string_view text; // without indentation, comment and trailing blanks
    int64_t number;
};

std::string LinePrefix(const int64_t number)
{
    return "line " + std::to_string(number) + ": ";
}

[[noreturn]] void FailAt(const int64_t number, const std::string& message)
{
    Fail(LinePrefix(number) + message);
}

bool IsBlank(const char c)
{
    return c == ' ' || c == '\t';
}

std::string_view RTrim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWith(const std::string_view text, const std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The dash must stand alone or be followed by a space, so "-5" is a scalar and not an item.
bool IsSequenceItem(const std::string_view text)
{
    return text == "-" || StartsWith(text, "- ");
}

int HexValue(const char c)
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

// Where a trailing comment starts in a line's content, or its length when there is none.
size_t CommentStart(const std::string_view s)
{
    // The open quote character, or 0 outside quotes. A '#' inside a quoted text must not start a
    // comment.
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote == '\'') {
            if (c == '\'') {
                // A doubled quote stands for one quote character and leaves the string open, so
                // both are stepped over.
                if (i + 1 < s.size() && s[i + 1] == '\'') {
                    ++i;
                } else {
                    quote = 0;
                }
            }
            continue;
        }
        if (quote == '"') {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not close the string.
                ++i;
            } else if (c == '"') {
                quote = 0;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            // A quote opens a string only at the start or after one of these characters. In "it's
            // # note" the apostrophe follows a 't', so it opens nothing and the comment is still
            // found.
            const char before = i == 0 ? ' ' : s[i - 1];
            if (before == ' ' || before == '[' || before == ',' || before == ':' || before == '-') {
                quote = c;
            }
            continue;
        }
        // Without a blank before it the '#' belongs to the text: "a#b" is kept whole, "a #b" is
        // cut to "a".
        if (c == '#' && i > 0 && IsBlank(s[i - 1])) {
            return i;
        }
    }
    return s.size();
}

// Cuts the source into content lines. Indentation is counted in spaces, and the parser compares
// these counts alone to find where blocks begin and end.
std::vector<Line> SplitLines(const std::string_view text)
{
    std::vector<Line> lines;
    size_t position = 0;
    int64_t number = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        // For a last line without a line feed this passes the end of the text, which ends the
        // loop.
        position = end + 1;
        // Counted before any line is skipped, so that messages give the line's place in the
        // source.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') {
            ++indent;
        }
        if (indent == line.size()) {
            continue;
        }
        // Reached by any line whose first character other than a space is a tab, even if nothing
        // but blanks follows.
        if (line[indent] == '\t') {
            FailAt(number, "tab in indentation");
        }
        if (line[indent] == '#') {
            continue;
        }
        std::string_view content = line.substr(indent);
        content = RTrim(content.substr(0, CommentStart(content)));
        if (content.empty()) {
            continue;
        }
        // The marker is dropped only while no content has been collected; after that it would
        // begin a second document and is refused below.
        if (content == "---" && lines.empty()) {
            continue;
        }
        if (content == "---" || content == "...") {
            FailAt(number, "only one document per file");
        }
        lines.push_back(Line{static_cast<int64_t>(indent), content, number});
    }
    return lines;
}

// Finds repeated keys of one mapping: a scan while the mapping is short, then a hash table of key
// indices that is kept between mappings.
class KeySet
{
public:
    // True when `key` is among `keys` (the mapping's keys so far).
    bool Contains(const std::vector<std::string_view>& keys, const std::string_view key)
    {
        constexpr size_t kLinearKeys = 8;
        if (keys.size() < kLinearKeys) {
            // Every mapping starts with no keys and grows one at a time, so it passes through this
            // branch first, and the table is rebuilt when its eighth key is in.
            mStale = true; // a new mapping: the table holds another mapping's keys
            for (const std::string_view existing : keys) {
                if (existing == key) {
                    return true;
                }
            }
            return false;
        }
        // Keeps at least half the slots free, so the probing below always meets a free slot and
        // ends. With 64 slots and 32 keys indexed, 33 * 2 is over 64 and the table grows.
        if (mStale || (mIndexed + 1) * 2 > mSlots.size()) {
            Rebuild(keys);
        }
        // The last lookup that missed stopped at the free slot where its key belongs. When exactly
        // one key has been added since, it is stored there without hashing it again. This relies
        // on the caller appending the very key it looked up, as Map does.
        if (mPending != kNoSlot && mIndexed + 1 == keys.size() && mSlots[mPending] == 0) {
            mSlots[mPending] = static_cast<uint32_t>(++mIndexed); // the key looked up last time
        }
        mPending = kNoSlot;
        // Picks up the keys not yet indexed, which after a rebuild is all of them.
        while (mIndexed < keys.size()) {
            Insert(keys, mIndexed++);
        }
        // Linear probing. The mask replaces a modulo and needs a slot count that is a power of
        // two.
        for (size_t slot = Hash(key) & (mSlots.size() - 1);;
             slot = (slot + 1) & (mSlots.size() - 1)) {
            if (mSlots[slot] == 0) {
                mPending = slot;
                return false;
            }
            // A slot holds the key's index plus one. The full comparison is needed because
            // different keys can share a hash.
            if (keys[mSlots[slot] - 1] == key) {
                return true;
            }
        }
    }

private:
    // Length and the first and last eight bytes: field names differ in their first or last letters.
    static size_t Hash(const std::string_view key)
    {
        // Keys of 9 to 15 bytes have the two parts overlap. Beyond 16 bytes the middle is not
        // looked at, so keys that differ only there collide and are told apart by Contains.
        uint64_t first = 0;
        uint64_t last = 0;
        if (key.size() >= 8) {
            std::memcpy(&first, key.data(), 8);
            std::memcpy(&last, key.data() + key.size() - 8, 8);
        } else {
            std::memcpy(&first, key.data(), key.size());
        }
        uint64_t hash =
            (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ key.size();
        // Folds the high half into the low bits, the ones the slot mask uses.
        return static_cast<size_t>(hash ^ (hash >> 32));
    }

    // Empties the table and makes it at least four times as large as the key count, in powers of
    // two: 8 keys get 64 slots, 33 keys get 256. Contains then inserts the keys.
    void Rebuild(const std::vector<std::string_view>& keys)
    {
        size_t capacity = 64;
        while (capacity < keys.size() * 4) {
            capacity *= 2;
        }
        mSlots.assign(capacity, 0);
        mIndexed = 0;
        mStale = false;
        mPending = kNoSlot;
    }

    void Insert(const std::vector<std::string_view>& keys, const size_t index)
    {
        size_t slot = Hash(keys[index]) & (mSlots.size() - 1);
        while (mSlots[slot] != 0) {
            slot = (slot + 1) & (mSlots.size() - 1);
        }
        mSlots[slot] = static_cast<uint32_t>(index + 1);
    }

    // Index plus one of the key in each slot, 0 for a free slot.
    std::vector<uint32_t> mSlots;
    static constexpr size_t kNoSlot = ~size_t(0);
    size_t mIndexed = 0;       // keys[0, mIndexed) are in the table
    size_t mPending = kNoSlot; // free slot where the last key looked up belongs
    bool mStale = true;
};

Node Scalar(const std::string_view text, const bool quoted, const int64_t line)
{
    Node node;
    node.kind = kNodeScalar;
    node.quoted = quoted;
    node.line = line;
    node.text = text;
    return node;
}

// Recursive descent over the content lines. The line index `i` is one cursor handed down by
// reference: Block and Map start at the line it names and leave it at the first line they did not
// use. The quoted and flow readers treat `position` the same way within one line. Any error
// throws, so no method has to report failure or restore state.
class YamlParser
{
public:
    YamlParser(const std::vector<Line>& lines, TextStore& store) : mLines(lines), mStore(store) {}

    Node Block(size_t& i, int64_t indent);
    Node Map(size_t& i, int64_t indent, const std::string_view* first);

private:
    bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value,
                  int64_t number);
    Node ParseValue(std::string_view text, int64_t number);
    std::string_view ParseQuoted(std::string_view text, size_t& position, int64_t number);
    std::string_view ParseDoubleQuoted(std::string_view text, size_t& position, int64_t number);
    Node ParseFlow(std::string_view text, size_t& position, int64_t number);
    void CheckPlain(std::string_view text, int64_t number) const;
    void Enter(int64_t number);
    // Matches Enter on every normal return. After a failure the depth is left as it is, because
    // the exception ends the whole parse.
    void Leave() { --mDepth; }
    KeySet& KeysOfDepth();

    const std::vector<Line>& mLines;
    TextStore& mStore;
    int mDepth = 0;
    std::vector<KeySet> mKeySets; // one per nesting depth, reused by the mappings at that depth
};

// Mappings open at the same time have different depths and so never share a set. The reference
// must not be kept across the parsing of a nested value, since the resize can move the sets.
KeySet& YamlParser::KeysOfDepth()
{
    if (mKeySets.size() <= static_cast<size_t>(mDepth)) {
        mKeySets.resize(static_cast<size_t>(mDepth) + 1);
    }
    return mKeySets[static_cast<size_t>(mDepth)];
}

// Bounds the recursion of Block, Map and ParseFlow, which share the counter: 64 open containers
// pass, the 65th is refused.
void YamlParser::Enter(const int64_t number)
{
    if (++mDepth > kMaxNesting) {
        FailAt(number, "nested more than " + std::to_string(kMaxNesting) + " levels deep");
    }
}

// Reads the sequence or mapping that starts at line `i`. That line must exist, and `indent` must
// be its indentation.
Node YamlParser::Block(size_t& i, const int64_t indent)
{
    if (!IsSequenceItem(mLines[i].text)) {
        return Map(i, indent, nullptr);
    }
    Enter(mLines[i].number);
    Node sequence;
    sequence.kind = kNodeSequence;
    sequence.line = mLines[i].number;
    while (i < mLines.size()) {
        const Line& line = mLines[i];
        if (line.indent < indent) {
            break;
        }
        if (line.indent > indent) {
            FailAt(line.number, "unexpected indentation");
        }
        // A key at the same indentation ends the sequence. This is how a sequence written level
        // with its parent key gives control back to the parent's Map.
        if (!IsSequenceItem(line.text)) {
            break;
        }
        std::string_view item = line.text.substr(1);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        std::string_view key;
        std::string_view value;
        if (item.empty()) {
            ++i;
            // A lone dash takes the deeper lines below it as its value. Without such lines the
            // item is an unquoted empty scalar, which IsNull takes for null.
            if (i < mLines.size() && mLines[i].indent > indent) {
                sequence.children.push_back(Block(i, mLines[i].indent));
            } else {
                sequence.children.push_back(Scalar({}, false, line.number));
            }
        } else if (IsSequenceItem(item)) {
            // Tested before the item is read as a value, since "- a" would otherwise pass as a
            // plain scalar.
            FailAt(line.number, "nested \"- -\" sequences are not allowed");
        } else if (SplitKey(item, key, value, line.number)) {
            // The column where the first key starts, which the item's other keys must match. For
            // "- id: 5" at indentation 2 the text has 7 characters and the item 5, so the keys
            // stand at 2 + 7 - 5 = 4.
            const int64_t keyIndent =
                indent + static_cast<int64_t>(line.text.size()) - static_cast<int64_t>(item.size());
            // Map moves `i` past this line itself, so it is not advanced here.
            sequence.children.push_back(Map(i, keyIndent, &item));
        } else {
            sequence.children.push_back(ParseValue(item, line.number));
            ++i;
        }
    }
    Leave();
    return sequence;
}

// Reads the keys at one indentation. `first` is set for a mapping that begins behind a dash: it
// holds the text after the dash, as the line itself still starts with the dash and its indentation
// is the dash's, not the key's. Only the first pass uses it.
Node YamlParser::Map(size_t& i, const int64_t indent, const std::string_view* first)
{
    Enter(mLines[i].number);
    Node mapping;
    mapping.kind = kNodeMapping;
    mapping.line = mLines[i].number;
    bool isFirst = first != nullptr;
    while (i < mLines.size()) {
        const Line& line = mLines[i];
        std::string_view text = line.text;
        if (isFirst) {
            text = *first;
            isFirst = false;
        } else {
            // A shallower line belongs to an enclosing block, which checks it against its own
            // indentation. With keys at 0, 4 and then 2, the inner mapping ends at the third line
            // and the outer one refuses it, as 2 is more than 0.
            if (line.indent < indent) {
                break;
            }
            if (line.indent > indent) {
                FailAt(line.number, "unexpected indentation");
            }
            if (IsSequenceItem(line.text)) {
                break;
            }
        }
        std::string_view key;
        std::string_view value;
        if (!SplitKey(text, key, value, line.number)) {
            FailAt(line.number, "expected \"key: value\"");
        }
        // Compares keys after quotes and escapes are resolved, so "id" in quotes and a bare id are
        // duplicates. It must come before the push below, or the key would find itself.
        if (KeysOfDepth().Contains(mapping.keys, key)) {
            FailAt(line.number, "duplicate key '" + std::string(key) + "'");
        }
        // Advanced before the value is read, because a nested block starts on the next line.
        ++i;
        // Each branch below adds exactly one child, which keeps keys and children parallel.
        mapping.keys.push_back(key);
        if (!value.empty()) {
            mapping.children.push_back(ParseValue(value, line.number));
        } else if (i < mLines.size() &&
                   (mLines[i].indent > indent ||
                    (mLines[i].indent == indent && IsSequenceItem(mLines[i].text)))) {
            // The value is a deeper block, or a sequence whose dashes stand level with the key. A
            // mapping must be deeper, as a key at the same indentation is the next key of this
            // mapping.
            mapping.children.push_back(Block(i, mLines[i].indent));
        } else {
            // A key with nothing after it and no block below has a null value.
            mapping.children.push_back(Scalar({}, false, line.number));
        }
    }
    Leave();
    return mapping;
}

// Splits "key: value" and returns false when the text is not of that form, which Block takes as a
// plain item and Map as an error. `value` is empty when nothing follows the colon. An unterminated
// quoted key throws instead.
bool YamlParser::SplitKey(const std::string_view text, std::string_view& key,
                          std::string_view& value, const int64_t number)
{
    if (text.empty()) {
        return false;
    }
    if (text.front() == '"' || text.front() == '\'') {
        size_t position = 0;
        const std::string_view quotedKey = ParseQuoted(text, position, number);
        // The colon must touch the closing quote. Without one the text is a quoted scalar, as in
        // the item "abc" in quotes.
        if (position >= text.size() || text[position] != ':') {
            return false;
        }
        if (position + 1 < text.size() && text[position + 1] != ' ') {
            return false;
        }
        key = quotedKey;
        value = Trim(text.substr(position + 1));
        return true;
    }
    if (IsSequenceItem(text) || text.front() == '[' || text.front() == '{') {
        return false;
    }
    // Only the first colon counts, and it must end the text or be followed by a space. "12:30" is
    // therefore no key, and neither is "a:b: 1".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    if (text.substr(0, colon).find('#') != std::string_view::npos) {
        return false;
    }
    if (colon + 1 < text.size() && text[colon + 1] != ' ') {
        return false;
    }
    key = Trim(text.substr(0, colon));
    if (key.empty()) {
        return false;
    }
    // The test keeps the start of the substring within the text when the colon is the last
    // character.
    value = colon + 1 < text.size() ? Trim(text.substr(colon + 2)) : std::string_view();
    return true;
}

// Reads a value that stands on one line. The text must not be empty, since its first character
// picks the form; both callers check that.
Node YamlParser::ParseValue(const std::string_view text, const int64_t number)
{
    // Only this exact spelling of an empty mapping is accepted. "{ }" goes on to CheckPlain, which
    // refuses the brace.
    if (text == "{}") {
        Node mapping;
        mapping.kind = kNodeMapping;
        mapping.line = number;
        return mapping;
    }
    size_t position = 0;
    if (text.front() == '"' || text.front() == '\'') {
        const std::string_view scalar = ParseQuoted(text, position, number);
        if (!Trim(text.substr(position)).empty()) {
            FailAt(number, "text after the closing quote");
        }
        // Marked as quoted, so that "null" or "~" in quotes stays text for IsNull.
        return Scalar(scalar, true, number);
    }
    if (text.front() == '[') {
        Node sequence = ParseFlow(text, position, number);
        if (!Trim(text.substr(position)).empty()) {
            FailAt(number, "text after ]");
        }
        return sequence;
    }
    CheckPlain(text, number);
    return Scalar(text, false, number);
}

// Reads the quoted string whose opening quote is at `position` and moves `position` past the
// closing quote. A string with nothing to unescape is returned as a slice of the source; otherwise
// the result is built and kept in the store, because the view must outlive this call.
std::string_view YamlParser::ParseQuoted(const std::string_view text, size_t& position,
                                         const int64_t number)
{
    if (text[position] == '"') {
        return ParseDoubleQuoted(text, position, number);
    }
    const size_t start = position + 1;
    std::string unescaped;
    bool doubled = false;
    size_t i = start;
    while (true) {
        const size_t quote = text.find('\'', i);
        if (quote == std::string_view::npos) {
            FailAt(number, "unterminated string");
        }
        if (quote + 1 < text.size() && text[quote + 1] == '\'') {
            // Appends up to and including the first of the two quotes, then goes on behind the
            // second. For 'it''s' this adds "it'", and the last piece adds "s", giving it's.
            unescaped.append(text.substr(i, quote + 1 - i));
            doubled = true;
            i = quote + 2;
            continue;
        }
        position = quote + 1;
        if (!doubled) {
            return text.substr(start, quote - start);
        }
        unescaped.append(text.substr(i, quote - i));
        return mStore.Keep(std::move(unescaped));
    }
}

std::string_view YamlParser::ParseDoubleQuoted(const std::string_view text, size_t& position,
                                               const int64_t number)
{
    const size_t start = position + 1;
    size_t i = start;
    // Looks for the closing quote first. If no backslash comes before it, the slice can be
    // returned without a copy.
    while (i < text.size() && text[i] != '"' && text[i] != '\\') {
        ++i;
    }
    if (i < text.size() && text[i] == '"') {
        position = i + 1;
        return text.substr(start, i - start);
    }
    // Copies what was passed over so far; the loop goes on from the backslash or from the end of
    // the text.
    std::string unescaped(text.substr(start, i - start));
    while (true) {
        if (i >= text.size()) {
            FailAt(number, "unterminated string");
        }
        const char c = text[i];
        if (c == '"') {
            position = i + 1;
            return mStore.Keep(std::move(unescaped));
        }
        if (c != '\\') {
            unescaped.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) {
            FailAt(number, "unknown escape \\");
        }
        const char e = text[i + 1];
        // Past the backslash and the letter, so the digits of a numeric escape start at text[i].
        // Each `continue` in the switch goes on with the outer loop.
        i += 2;
        switch (e) {
        case '\\': unescaped.push_back('\\'); continue;
        case '"': unescaped.push_back('"'); continue;
        case '/': unescaped.push_back('/'); continue;
        case '0': unescaped.push_back('\0'); continue;
        case 'a': unescaped.push_back('\a'); continue;
        case 'b': unescaped.push_back('\b'); continue;
        case 't': unescaped.push_back('\t'); continue;
        case 'n': unescaped.push_back('\n'); continue;
        case 'v': unescaped.push_back('\v'); continue;
        case 'f': unescaped.push_back('\f'); continue;
        case 'r': unescaped.push_back('\r'); continue;
        case 'e': unescaped.push_back('\x1B'); continue;
        case ' ': unescaped.push_back(' '); continue;
        case 'x':
        case 'u':
        case 'U': {
            const size_t digits = e == 'x' ? 2 : (e == 'u' ? 4 : 8);
            // `i` is at most the text's size here, so the subtraction cannot wrap.
            if (text.size() - i < digits) {
                FailAt(number, std::string("bad \\") + e + " escape");
            }
            uint64_t codePoint = 0;
            for (size_t d = 0; d < digits; ++d) {
                const int value = HexValue(text[i + d]);
                if (value < 0) {
                    FailAt(number, std::string("bad \\") + e + " escape");
                }
                // Eight hexadecimal digits fill 32 bits, so the 64-bit value cannot overflow
                // before the range check.
                codePoint = codePoint * 16 + static_cast<uint64_t>(value);
            }
            if (codePoint > 0x10FFFF) {
                FailAt(number, "escape out of range");
            }
            // The digits name a code point and not a raw byte, for \x too: \xE9 is U+00E9.
            PlatAppendUTF8(unescaped, static_cast<uint32_t>(codePoint));
            i += digits;
            continue;
        }
        default: FailAt(number, std::string("unknown escape \\") + e);
        }
    }
}

// Reads the sequence whose '[' is at `position` and moves `position` past its ']'. Nested
// sequences recurse with the same line, and each level counts towards the nesting limit.
Node YamlParser::ParseFlow(const std::string_view text, size_t& position, const int64_t number)
{
    Enter(number);
    Node sequence;
    sequence.kind = kNodeSequence;
    sequence.line = number;
    size_t i = position + 1;
    const auto skipSpaces = [&]() {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    // Always throws, so after each of its checks text[i] can be read.
    const auto unterminated = [&]() {
        FailAt(number, "unterminated [ (flow sequences must close on their line)");
    };
    skipSpaces();
    if (i >= text.size()) {
        unterminated();
    }
    // An empty sequence is handled here, since the loop expects an element first.
    if (text[i] == ']') {
        position = i + 1;
        Leave();
        return sequence;
    }
    while (true) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // Passing `i` itself moves it past the element, to where the separator is looked for.
            const std::string_view scalar = ParseQuoted(text, i, number);
            sequence.children.push_back(Scalar(scalar, true, number));
        } else if (c == '[') {
            sequence.children.push_back(ParseFlow(text, i, number));
        } else {
            size_t end = i;
            // A plain element runs to the next comma or bracket and may hold spaces: "[a b, c]"
            // has the elements "a b" and "c". Text with a comma or ']' needs quotes.
            while (end < text.size() && text[end] != ',' && text[end] != ']') {
                ++end;
            }
            const std::string_view element = Trim(text.substr(i, end - i));
            i = end;
            // Catches "[1,,2]" and "[,1]".
            if (element.empty()) {
                FailAt(number, "empty item in a flow sequence");
            }
            if (element.front() == '{' || element.front() == '[') {
                FailAt(number, "flow mappings are not allowed");
            }
            CheckPlain(element, number);
            sequence.children.push_back(Scalar(element, false, number));
        }
        skipSpaces();
        if (i >= text.size()) {
            unterminated();
        }
        if (text[i] == ']') {
            position = i + 1;
            Leave();
            return sequence;
        }
        // Met when something follows a quoted or nested element, as in ["a" b].
        if (text[i] != ',') {
            FailAt(number, "expected , or ] in a flow sequence");
        }
        ++i;
        skipSpaces();
        if (i >= text.size()) {
            unterminated();
        }
        // Refused here with its own message; otherwise "[1, ]" would be reported as an empty item.
        if (text[i] == ']') {
            FailAt(number, "trailing comma in a flow sequence");
        }
    }
}

// Refuses unquoted text that full YAML would read as something other than a plain scalar, so that
// it is not silently taken as a string.
void YamlParser::CheckPlain(const std::string_view text, const int64_t number) const
{
    if (text.empty()) {
        return;
    }
    static constexpr std::string_view kRefused = "&*!|>%@`{}";
    // These characters matter only in first place: "a&b" passes, "&a" does not.
    if (kRefused.find(text.front()) != std::string_view::npos) {
        FailAt(number,
               std::string(text.substr(0, 20)) +
                   ": anchors, aliases, tags, block scalars and flow mappings are not allowed");
    }
    // Catches "a: b" as the value of a key. "12:30" passes, as no space follows its colon.
    if (text.find(": ") != std::string_view::npos || text.back() == ':') {
        FailAt(number,
               std::string(text.substr(0, 30)) + ": a mapping inside a value (quote the string)");
    }
}

} // namespace

// Scalars without escapes stay slices of `text`, so the source must live as long as the document's
// tree.
void ReadYaml(const std::string_view text, Document& document)
{
    const std::vector<Line> lines = SplitLines(SkipByteOrderMark(text));
    // An empty text counts as a mapping without keys. The return also protects the read of
    // lines[0] below.
    if (lines.empty()) {
        document.root = Node();
        document.root.kind = kNodeMapping;
        return;
    }
    YamlParser parser(lines, document.store);
    size_t i = 0;
    // The first content line sets the root's indentation, which need not be 0.
    document.root = parser.Block(i, lines[0].indent);
    // The root block ended early, at a line shallower than the first one or at a change between
    // keys and dashes on the same level.
    if (i < lines.size()) {
        FailAt(lines[i].number, "unexpected indentation");
    }
}

} // namespace VHDataTextInternal
