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

// Spaces and tabs at both ends removed.
inline std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Owns texts that are not slices of the source: unescaped quoted scalars and cells.
class TextStore
{
public:
    std::string_view Keep(std::string&& text);

private:
    std::deque<std::string> mTexts;
};

// The records of a CSV text after its header, read one at a time when the compiler asks for them, so
// that a large table never exists as a whole: memory stays in proportion to one record.
class CsvRecords
{
public:
    struct Column
    {
        std::string_view key;        // the column name up to its first '['
        std::vector<size_t> indices; // the element indices that follow it
        size_t keyId = 0;            // columns of one key share it
    };

    // Starts reading `text` at `position`.
    void Begin(std::string_view text, size_t position);

    // The next record's cells in `cells`, or false at the end of the text. The cells' texts stay valid
    // until the next call, or for good when `keep` is given (it then holds unescaped quoted fields).
    bool Next(std::vector<std::string_view>& cells, TextStore* keep = nullptr);

    // Line feeds not yet read: at least the number of records left.
    size_t LinesLeft() const;

    // Records read so far, the header included.
    size_t Read() const { return mRead; }

    // Refuses the record just read when its cell count is not the header's.
    void CheckWidth(size_t cells) const;

    // Reads the records not yet read, refusing the first that cannot be split into cells; then, when
    // `widths` is set, the first whose cell count is not the header's.
    void CheckRest(bool widths);

    // A record's cells (as many as the header has) as a row mapping, built in `row` (its storage is
    // reused).
    void Build(const std::string_view* cells, Node& row) const;

    size_t mWidth = 0; // the header's cells
    std::vector<Column> mColumns;
    size_t mKeyCount = 0;

private:
    std::string_view ReadQuotedField(TextStore* keep);

    std::string_view mText;
    size_t mPosition = 0;
    size_t mRead = 0;
    std::deque<std::string> mUnescaped; // this record's unescaped quoted fields
    size_t mUnescapedUsed = 0;
    std::vector<std::string_view> mRest;
    mutable std::vector<size_t> mSlots;
};

// What a reader produces. The tree's texts point into the source text or into `store`. A CSV
// document's rows are read from `csvRecords`; a YAML document's under the root's "records" (or "epochs").
struct Document
{
    Node root;
    TextStore store;
    CsvRecords csvRecords;
    std::vector<std::string_view> csvHeader;
};

// Nesting of YAML blocks and flow sequences, in containers, beyond which a text is refused.
inline constexpr int kMaxNesting = 64;

// Reads a restricted-YAML text into `document.root` (a mapping unless the text says otherwise).
void ReadYaml(std::string_view text, Document& document);

// Reads the preamble and the header row of a CSV text: the root mapping holds the directives ("vhdata",
// "format", "rows") as quoted scalars, `document.csvHeader` the column names, and `document.csvRecords`
// is ready to read the data lines.
void ReadCsvHeader(std::string_view text, Document& document);

// Refuses a CSV header that names a column twice.
void CheckCsvColumnsDiffer(const Document& document);

// Checks the directives and the column names of a CSV text for `table` and prepares its columns.
void CheckCsvHeader(const VHDTTable& table, Document& document);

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
