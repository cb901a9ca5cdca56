// The CSV reader of the text tables: a preamble of comment and directive lines, a header row of column
// names, then RFC 4180 records, one table row each.
#include "VHDataTextTree.h"

#include "VHDTSchema.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace VHDataTextInternal {

namespace {

bool IsBlankLine(const std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// Reads the preamble; returns the position of the header line. Directives go to `directives`.
size_t ReadPreamble(const std::string_view text,
                    std::map<std::string_view, std::string_view>& directives)
{
    size_t position = 0;
    int64_t number = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++number;
        if (!IsBlankLine(line) && line.front() != '#') {
            return position;
        }
        if (line.size() >= 2 && line[0] == '#' && line[1] != ' ' && line[1] != '#') {
            const size_t space = line.find(' ');
            const std::string_view name = line.substr(
                1, space == std::string_view::npos ? std::string_view::npos : space - 1);
            const std::string_view value =
                space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
            if (!directives.emplace(name, value).second) {
                Fail("line " + std::to_string(number) + ": directive #" + std::string(name) +
                     " twice");
            }
        }
        position = end + 1;
    }
    return text.size();
}

// Reads one quoted field starting at the opening quote; leaves `position` after the closing quote.
std::string_view ReadQuotedField(const std::string_view text, size_t& position, TextStore& store)
{
    const size_t start = position + 1;
    size_t i = start;
    std::string unescaped;
    bool doubled = false;
    while (true) {
        const size_t quote = text.find('"', i);
        if (quote == std::string_view::npos) {
            Fail("CSV: unterminated quoted field");
        }
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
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
        return store.Keep(std::move(unescaped));
    }
}

// Characters at which an unquoted field may end.
struct FieldEnds
{
    bool stops[256] = {};
    FieldEnds()
    {
        stops[static_cast<uint8_t>(',')] = true;
        stops[static_cast<uint8_t>('\n')] = true;
        stops[static_cast<uint8_t>('\r')] = true;
    }
};

// Reads the records from `position` to the end of the text into `rows` (cells and record starts).
void ReadRecords(const std::string_view text, size_t position, TextStore& store, CsvRows& rows)
{
    static const FieldEnds kEnds;
    const size_t size = text.size();
    while (position < size) {
        // A line without any character is no record.
        if (text[position] == '\n') {
            ++position;
            continue;
        }
        if (text[position] == '\r' && (position + 1 == size || text[position + 1] == '\n')) {
            position += 2;
            continue;
        }
        rows.mStarts.push_back(rows.mCells.size());
        bool recordEnds = false;
        while (!recordEnds) {
            if (position < size && text[position] == '"') {
                rows.mCells.push_back(ReadQuotedField(text, position, store));
                if (position >= size) {
                    break;
                }
                const char c = text[position];
                if (c == ',') {
                    ++position;
                } else if (c == '\n') {
                    ++position;
                    recordEnds = true;
                } else if (c == '\r') {
                    position += (position + 1 < size && text[position + 1] == '\n') ? 2 : 1;
                    recordEnds = true;
                } else {
                    Fail("CSV: text after a closing quote");
                }
                continue;
            }
            size_t end = position;
            while (end < size) {
                const char c = text[end];
                if (kEnds.stops[static_cast<uint8_t>(c)] &&
                    (c != '\r' || end + 1 == size || text[end + 1] == '\n')) {
                    break;
                }
                ++end;
            }
            rows.mCells.push_back(text.substr(position, end - position));
            if (end >= size) {
                position = size;
                break;
            }
            if (text[end] == ',') {
                position = end + 1;
            } else {
                position = end + (text[end] == '\r' ? 2 : 1);
                recordEnds = true;
            }
        }
    }
    rows.mStarts.push_back(rows.mCells.size());
}

void AddIndexed(std::vector<std::string>& names, const std::string& name, const uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i) {
        names.push_back(name + "[" + std::to_string(i) + "]");
    }
}

// Every column name the table's CSV form accepts.
std::vector<std::string> ColumnNames(const VHDTTable& table)
{
    std::vector<std::string> names;
    names.emplace_back("row");
    if (table.labelCheckCount > 0) {
        names.emplace_back("label");
    }
    for (uint64_t i = 0; i < table.leadCount; ++i) {
        const std::string_view lead = table.leads[i];
        const size_t bracket = lead.find('[');
        if (bracket == std::string_view::npos) {
            names.emplace_back(lead);
            continue;
        }
        const uint64_t count = std::stoull(std::string(lead.substr(bracket + 1)));
        const std::string_view keys = lead.substr(0, bracket);
        const size_t bar = keys.find('|');
        if (bar == std::string_view::npos) {
            AddIndexed(names, std::string(keys), count);
        } else {
            AddIndexed(names, std::string(keys.substr(0, bar)), count);
            AddIndexed(names, std::string(keys.substr(bar + 1)), count);
        }
    }
    const VHDTStruct& record = *table.record;
    for (uint64_t f = 0; f < record.fieldCount; ++f) {
        const VHDTField& field = record.fields[f];
        if (field.type == kVHDTText || field.count == 1) {
            names.emplace_back(field.name);
        } else if (field.type == kVHDTF32Pair) {
            for (uint16_t i = 0; i < field.count; ++i) {
                const std::string element = std::string(field.name) + "[" + std::to_string(i) + "]";
                names.push_back(element + "[0]");
                names.push_back(element + "[1]");
            }
        } else {
            AddIndexed(names, field.name, field.count);
        }
    }
    return names;
}

// A column name split at its first '[' into the row key and the element indices.
CsvRows::Column SplitColumn(const std::string_view name)
{
    CsvRows::Column column;
    const size_t bracket = name.find('[');
    column.key = name.substr(0, bracket);
    size_t position = bracket;
    while (position != std::string_view::npos && position < name.size()) {
        size_t index = 0;
        ++position;
        while (position < name.size() && name[position] >= '0' && name[position] <= '9') {
            index = index * 10 + static_cast<size_t>(name[position] - '0');
            ++position;
        }
        column.indices.push_back(index);
        position = name.find('[', position);
    }
    return column;
}

Node QuotedScalar(const std::string_view text)
{
    Node node;
    node.kind = kNodeScalar;
    node.quoted = true;
    node.text = text;
    return node;
}

} // namespace

void CsvRows::Build(const size_t index, Node& row) const
{
    const size_t width = mColumns.size();
    const std::string_view* cells = &mCells[mStarts[index + 1]];
    row.kind = kNodeMapping;
    row.keys.clear();
    row.children.clear();
    constexpr size_t kNoSlot = ~size_t(0);
    mSlots.assign(mKeyCount, kNoSlot);
    for (size_t c = 0; c < width; ++c) {
        if (cells[c].empty()) {
            continue;
        }
        const Column& column = mColumns[c];
        size_t& slot = mSlots[column.keyId];
        if (slot == kNoSlot) {
            slot = row.keys.size();
            row.keys.push_back(column.key);
            row.children.emplace_back();
        }
        Node* node = &row.children[slot];
        for (const size_t element : column.indices) {
            node->kind = kNodeSequence;
            if (node->children.size() <= element) {
                node->children.resize(element + 1);
            }
            node = &node->children[element];
        }
        node->kind = kNodeScalar;
        node->quoted = true;
        node->text = cells[c];
    }
}

void ReadCsv(const VHDTTable& table, std::string_view text, Document& document)
{
    text = SkipByteOrderMark(text);
    std::map<std::string_view, std::string_view> directives;
    const size_t headerStart = ReadPreamble(text, directives);
    CsvRows& rows = document.csvRows;
    document.isCsv = true;
    ReadRecords(text, headerStart, document.store, rows);
    if (rows.mStarts.size() < 2) {
        Fail("CSV: no header row");
    }
    const size_t width = rows.mStarts[1] - rows.mStarts[0];
    const std::string_view* header = &rows.mCells[0];
    std::unordered_set<std::string_view> headerCells;
    for (size_t c = 0; c < width; ++c) {
        if (!headerCells.insert(header[c]).second) {
            Fail("CSV: duplicate column names");
        }
    }
    for (size_t r = 1; r + 1 < rows.mStarts.size(); ++r) {
        const size_t cells = rows.mStarts[r + 1] - rows.mStarts[r];
        if (cells != width) {
            Fail("CSV row " + std::to_string(r) + ": " + std::to_string(cells) +
                 " cells, the header has " + std::to_string(width));
        }
    }
    const std::string tableName = table.name;
    for (const auto& [name, value] : directives) {
        if (name != "vhdata" && name != "format" && name != "rows") {
            Fail(tableName + ": unknown directive " + std::string(name));
        }
    }
    const std::vector<std::string> names = ColumnNames(table);
    const std::unordered_set<std::string_view> known(names.begin(), names.end());
    std::unordered_map<std::string_view, size_t> keyIds;
    rows.mColumns.reserve(width);
    for (size_t c = 0; c < width; ++c) {
        if (known.count(header[c]) == 0) {
            Fail(tableName + ": unknown column " + std::string(header[c]));
        }
        CsvRows::Column column = SplitColumn(header[c]);
        column.keyId = keyIds.emplace(column.key, keyIds.size()).first->second;
        rows.mColumns.push_back(std::move(column));
    }
    rows.mKeyCount = keyIds.size();

    Node& root = document.root;
    root = Node();
    root.kind = kNodeMapping;
    for (const char* head : {"vhdata", "format", "rows"}) {
        const auto found = directives.find(head);
        if (found != directives.end()) {
            root.keys.emplace_back(head);
            root.children.push_back(QuotedScalar(found->second));
        }
    }
}

} // namespace VHDataTextInternal
