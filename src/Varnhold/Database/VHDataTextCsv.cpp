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

struct Records {
    std::vector<std::string_view> cells;
    std::vector<size_t> starts;  // index of each record's first cell; one extra entry closes the last

    size_t Count() const { return starts.empty() ? 0 : starts.size() - 1; }
    size_t Size(const size_t record) const { return starts[record + 1] - starts[record]; }
};

bool IsBlankLine(const std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// Reads the preamble; returns the position of the header line. Directives go to `directives`.
size_t ReadPreamble(const std::string_view text, std::map<std::string_view, std::string_view>& directives) {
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
            const std::string_view name =
                line.substr(1, space == std::string_view::npos ? std::string_view::npos : space - 1);
            const std::string_view value =
                space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
            if (!directives.emplace(name, value).second) {
                Fail("line " + std::to_string(number) + ": directive #" + std::string(name) + " twice");
            }
        }
        position = end + 1;
    }
    return text.size();
}

// Reads one quoted field starting at the opening quote; leaves `position` after the closing quote.
std::string_view ReadQuotedField(const std::string_view text, size_t& position, TextStore& store) {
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

// Reads the records from `position` to the end of the text.
Records ReadRecords(const std::string_view text, size_t position, TextStore& store) {
    Records records;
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
        records.starts.push_back(records.cells.size());
        bool recordEnds = false;
        while (!recordEnds) {
            if (position < size && text[position] == '"') {
                records.cells.push_back(ReadQuotedField(text, position, store));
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
                if (c == ',' || c == '\n' || (c == '\r' && (end + 1 == size || text[end + 1] == '\n'))) {
                    break;
                }
                ++end;
            }
            records.cells.push_back(text.substr(position, end - position));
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
    records.starts.push_back(records.cells.size());
    return records;
}

void AddIndexed(std::vector<std::string>& names, const std::string& name, const uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        names.push_back(name + "[" + std::to_string(i) + "]");
    }
}

// Every column name the table's CSV form accepts.
std::vector<std::string> ColumnNames(const VHDTTable& table) {
    std::vector<std::string> names;
    names.emplace_back("row");
    if (table.labelCheckCount > 0) {
        names.emplace_back("label");
    }
    for (uint64_t i = 0; i < table.leadCount; ++i) {
        const std::string_view spec = table.leads[i];
        const size_t bracket = spec.find('[');
        if (bracket == std::string_view::npos) {
            names.emplace_back(spec);
            continue;
        }
        const uint64_t count = std::stoull(std::string(spec.substr(bracket + 1)));
        const std::string_view keys = spec.substr(0, bracket);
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
struct Column {
    std::string_view key;
    std::vector<size_t> indices;
    size_t keyId = 0;
};

Column SplitColumn(const std::string_view name) {
    Column column;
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

Node QuotedScalar(const std::string_view text) {
    Node node;
    node.kind = kNodeScalar;
    node.quoted = true;
    node.text = text;
    return node;
}

} // namespace

void ReadCsv(const VHDTTable& table, std::string_view text, Document& document) {
    text = SkipByteOrderMark(text);
    std::map<std::string_view, std::string_view> directives;
    const size_t headerStart = ReadPreamble(text, directives);
    const Records records = ReadRecords(text, headerStart, document.store);
    if (records.Count() == 0) {
        Fail("CSV: no header row");
    }
    const size_t width = records.Size(0);
    const std::string_view* header = &records.cells[records.starts[0]];
    std::unordered_set<std::string_view> headerCells;
    for (size_t c = 0; c < width; ++c) {
        if (!headerCells.insert(header[c]).second) {
            Fail("CSV: duplicate column names");
        }
    }
    for (size_t r = 1; r < records.Count(); ++r) {
        if (records.Size(r) != width) {
            Fail("CSV row " + std::to_string(r) + ": " + std::to_string(records.Size(r)) +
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
    std::vector<Column> columns;
    columns.reserve(width);
    std::unordered_map<std::string_view, size_t> keyIds;
    for (size_t c = 0; c < width; ++c) {
        if (known.count(header[c]) == 0) {
            Fail(tableName + ": unknown column " + std::string(header[c]));
        }
        Column column = SplitColumn(header[c]);
        column.keyId = keyIds.emplace(column.key, keyIds.size()).first->second;
        columns.push_back(std::move(column));
    }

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
    root.keys.emplace_back("records");
    root.children.emplace_back();
    Node& rows = root.children.back();
    rows.kind = kNodeSequence;
    rows.children.reserve(records.Count() - 1);
    std::vector<size_t> slots(keyIds.size());
    constexpr size_t kNoSlot = ~size_t(0);
    for (size_t r = 1; r < records.Count(); ++r) {
        const std::string_view* cells = &records.cells[records.starts[r]];
        Node row;
        row.kind = kNodeMapping;
        std::fill(slots.begin(), slots.end(), kNoSlot);
        for (size_t c = 0; c < width; ++c) {
            if (cells[c].empty()) {
                continue;
            }
            const Column& column = columns[c];
            size_t& slot = slots[column.keyId];
            if (slot == kNoSlot) {
                slot = row.keys.size();
                row.keys.push_back(column.key);
                row.children.emplace_back();
            }
            Node* node = &row.children[slot];
            for (const size_t index : column.indices) {
                node->kind = kNodeSequence;
                if (node->children.size() <= index) {
                    node->children.resize(index + 1);
                }
                node = &node->children[index];
            }
            *node = QuotedScalar(cells[c]);
        }
        rows.children.push_back(std::move(row));
    }
}

} // namespace VHDataTextInternal
