// The CSV reader of the text tables: a preamble of comment and directive lines, a header row of column
// names, then RFC 4180 records, one table row each.
#include "VHDataTextTree.h"

#include "VHDTSchema.h"

#include <cstring>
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
CsvRecords::Column SplitColumn(const std::string_view name)
{
    CsvRecords::Column column;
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

void CsvRecords::Begin(const std::string_view text, const size_t position)
{
    mText = text;
    mPosition = position;
    mRead = 0;
}

// Reads one quoted field starting at the opening quote; leaves the position after the closing quote.
std::string_view CsvRecords::ReadQuotedField(TextStore* keep)
{
    const std::string_view text = mText;
    const size_t start = mPosition + 1;
    size_t i = start;
    std::string* unescaped = nullptr;
    while (true) {
        const size_t quote = text.find('"', i);
        if (quote == std::string_view::npos) {
            mPosition = text.size(); // a record that cannot be split ends the reading
            Fail("CSV: unterminated quoted field");
        }
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            if (unescaped == nullptr) {
                if (mUnescapedUsed == mUnescaped.size()) {
                    mUnescaped.emplace_back();
                }
                unescaped = &mUnescaped[mUnescapedUsed++];
                unescaped->clear();
            }
            unescaped->append(text.substr(i, quote + 1 - i));
            i = quote + 2;
            continue;
        }
        mPosition = quote + 1;
        if (unescaped == nullptr) {
            return text.substr(start, quote - start);
        }
        unescaped->append(text.substr(i, quote - i));
        if (keep != nullptr) {
            return keep->Keep(std::string(*unescaped));
        }
        return *unescaped;
    }
}

bool CsvRecords::Next(std::vector<std::string_view>& cells, TextStore* keep)
{
    static const FieldEnds kEnds;
    const std::string_view text = mText;
    const size_t size = text.size();
    size_t position = mPosition;
    cells.clear();
    mUnescapedUsed = 0;
    // A line without any character is no record.
    while (position < size) {
        if (text[position] == '\n') {
            ++position;
        } else if (text[position] == '\r' && (position + 1 == size || text[position + 1] == '\n')) {
            position += 2;
        } else {
            break;
        }
    }
    if (position >= size) {
        mPosition = size;
        return false;
    }
    ++mRead;
    while (true) {
        if (position < size && text[position] == '"') {
            mPosition = position;
            cells.push_back(ReadQuotedField(keep));
            position = mPosition;
            if (position >= size) {
                break;
            }
            const char c = text[position];
            if (c == ',') {
                ++position;
                continue;
            }
            if (c == '\n') {
                ++position;
            } else if (c == '\r') {
                position += (position + 1 < size && text[position + 1] == '\n') ? 2 : 1;
            } else {
                mPosition = size;
                Fail("CSV: text after a closing quote");
            }
            break;
        }
        // The field ends at a comma, a line feed, or a carriage return that ends the line.
        const char* const data = text.data();
        size_t end = position;
        while (true) {
            while (end < size && !kEnds.stops[static_cast<uint8_t>(data[end])]) {
                ++end;
            }
            if (end + 1 < size && data[end] == '\r' && data[end + 1] != '\n') {
                ++end;
                continue;
            }
            break;
        }
        cells.push_back(text.substr(position, end - position));
        if (end >= size) {
            position = size;
            break;
        }
        if (text[end] == ',') {
            position = end + 1;
            continue;
        }
        position = end + (text[end] == '\r' ? 2 : 1);
        break;
    }
    mPosition = position;
    return true;
}

size_t CsvRecords::LinesLeft() const
{
    size_t lines = 0;
    const char* at = mText.data() + mPosition;
    const char* const end = mText.data() + mText.size();
    while (at < end) {
        const void* const feed = std::memchr(at, '\n', static_cast<size_t>(end - at));
        if (feed == nullptr) {
            break;
        }
        ++lines;
        at = static_cast<const char*>(feed) + 1;
    }
    return lines;
}

void CsvRecords::CheckWidth(const size_t cells) const
{
    if (cells != mWidth) {
        Fail("CSV row " + std::to_string(mRead - 1) + ": " + std::to_string(cells) +
             " cells, the header has " + std::to_string(mWidth));
    }
}

void CsvRecords::CheckRest(const bool widths)
{
    const size_t first = mRead;
    size_t wrong = 0;
    size_t wrongCells = 0;
    while (Next(mRest)) {
        if (wrong == 0 && mRest.size() != mWidth) {
            wrong = mRead;
            wrongCells = mRest.size();
        }
    }
    if (widths && wrong > first) {
        mRead = wrong;
        CheckWidth(wrongCells);
    }
}

void CsvRecords::Build(const std::string_view* cells, Node& row) const
{
    const size_t width = mWidth;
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

void ReadCsvHeader(std::string_view text, Document& document)
{
    text = SkipByteOrderMark(text);
    std::map<std::string_view, std::string_view> directives;
    const size_t headerStart = ReadPreamble(text, directives);
    CsvRecords& records = document.csvRecords;
    records.Begin(text, headerStart);
    if (!records.Next(document.csvHeader, &document.store)) {
        Fail("CSV: no header row");
    }
    records.mWidth = document.csvHeader.size();
    Node& root = document.root;
    root = Node();
    root.kind = kNodeMapping;
    for (const auto& [name, value] : directives) {
        root.keys.push_back(name);
        root.children.push_back(QuotedScalar(value));
    }
}

void CheckCsvColumnsDiffer(const Document& document)
{
    std::unordered_set<std::string_view> headerCells;
    for (const std::string_view cell : document.csvHeader) {
        if (!headerCells.insert(cell).second) {
            Fail("CSV: duplicate column names");
        }
    }
}

void CheckCsvHeader(const VHDTTable& table, Document& document)
{
    const std::string tableName = table.name;
    for (const std::string_view name : document.root.keys) {
        if (name != "vhdata" && name != "format" && name != "rows") {
            Fail(tableName + ": unknown directive " + std::string(name));
        }
    }
    const std::vector<std::string> names = ColumnNames(table);
    const std::unordered_set<std::string_view> known(names.begin(), names.end());
    std::unordered_map<std::string_view, size_t> keyIds;
    CsvRecords& records = document.csvRecords;
    const std::vector<std::string_view>& header = document.csvHeader;
    records.mColumns.reserve(header.size());
    for (const std::string_view cell : header) {
        if (known.count(cell) == 0) {
            Fail(tableName + ": unknown column " + std::string(cell));
        }
        CsvRecords::Column column = SplitColumn(cell);
        column.keyId = keyIds.emplace(column.key, keyIds.size()).first->second;
        records.mColumns.push_back(std::move(column));
    }
    records.mKeyCount = keyIds.size();
}

} // namespace VHDataTextInternal
