// Internals of the text table compiler: the document tree that the CSV and YAML readers build and the
// compiler turns into a table image, and the failure that ends a compilation.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct VHDTTable;

namespace VHDataTextInternal {

// Raised by every check of the readers and the compiler; VHDataText::Compile turns it into its message.
struct Failure
{
    std::string message;
};

[[noreturn]] void Fail(std::string message);

enum NodeKind : uint32_t
{
    kNodeAbsent = 0,
    kNodeScalar = 1,
    kNodeMapping = 2,
    kNodeSequence = 3,
};

struct Node
{
    uint32_t kind = kNodeAbsent;
    bool quoted = false;                // quoted YAML scalar, or any CSV cell or directive
    int64_t line = 0;                   // 1-based line of the value; 0 for CSV
    std::string_view text;              // scalar text, UTF-8, escapes resolved
    std::vector<std::string_view> keys; // mapping keys in document order
    std::vector<Node> children;         // mapping values (parallel to keys) or sequence elements
};

// Absent, or an unquoted scalar that is empty, "~" or "null". A null pointer is null too.
inline bool IsNull(const Node* node)
{
    if (node == nullptr || node->kind == kNodeAbsent) {
        return true;
    }
    return node->kind == kNodeScalar && !node->quoted &&
           (node->text.empty() || node->text == "~" || node->text == "null");
}

// The value of a mapping key, or null when the key is missing (no null test on the value).
const Node* FindKey(const Node& mapping, std::string_view key);

std::string_view Trim(std::string_view text); // spaces and tabs at both ends

// Owns texts that are not slices of the source: unescaped quoted scalars and cells.
class TextStore
{
public:
    std::string_view Keep(std::string&& text);

private:
    std::deque<std::string> mTexts;
};

// The data lines of a CSV text, checked, turned into row mappings one at a time when the compiler
// asks for them (so that a large table never exists as a whole tree).
class CsvRows
{
public:
    struct Column
    {
        std::string_view key;        // the column name up to its first '['
        std::vector<size_t> indices; // the element indices that follow it
        size_t keyId = 0;            // columns of one key share it
    };

    size_t Count() const { return mStarts.size() < 2 ? 0 : mStarts.size() - 2; }

    // Data line `index` (from 0) as a row mapping, built in `row` (its storage is reused).
    void Build(size_t index, Node& row) const;

    std::vector<std::string_view> mCells; // every cell of every record, header first
    std::vector<size_t> mStarts;          // first cell of each record, and one past the last
    std::vector<Column> mColumns;
    size_t mKeyCount = 0;

private:
    mutable std::vector<size_t> mSlots;
};

// What a reader produces. The tree's texts point into the source text or into `store`. A CSV
// document's rows are in `csvRows`; a YAML document's under the root's "records" (or "epochs").
struct Document
{
    Node root;
    TextStore store;
    CsvRows csvRows;
    bool isCsv = false;
};

// Nesting of YAML blocks and flow sequences, in containers, beyond which a text is refused.
inline constexpr int kMaxNesting = 64;

// Reads a restricted-YAML text into `document.root` (a mapping unless the text says otherwise).
void ReadYaml(std::string_view text, Document& document);

// Reads a CSV text for `table`: the root mapping holds the directives ("vhdata", "format", "rows") as
// quoted scalars, `document.csvRows` the data lines.
void ReadCsv(const VHDTTable& table, std::string_view text, Document& document);

// Skips a UTF-8 byte order mark at the start of the text.
std::string_view SkipByteOrderMark(std::string_view text);

// Number conversions of the compiler. Each returns false with `message` set (not yet prefixed with the
// row and field) when the text is refused.

// Integer for type codes 0 to 6 (other codes read as u32): the value, or for signed codes the value of
// a hexadecimal bit pattern.
bool ParseInt(std::string_view text, uint8_t type, int64_t& value, std::string& message);

// Bits of an f32 field.
bool ParseFloatBits(std::string_view text, uint32_t& bits, std::string& message);

// CP-1252 bytes of UTF-8 text; false with `message` "not UTF-8 text" or "character U+XXXX has no
// CP-1252 byte".
bool ToCodePage1252(std::string_view text, std::string& bytes, std::string& message);

} // namespace VHDataTextInternal
