// The text table compiler: checks the document a reader built, places its rows by index, builds each
// record field by field from the schema and frames the records by the table's kind.
#include "VHDataText.h"

#include "VHDTSchema.h"
#include "VHDataTextTree.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace VHDataTextInternal {

namespace {

constexpr size_t kGapRecord = ~size_t(0);

struct Row
{
    size_t record = kGapRecord; // where its record starts in the compiler's record store
    std::vector<std::string> leads;
    std::vector<uint32_t> list;

    bool IsGap() const { return record == kGapRecord; }
};

// The name that a row's messages start with, formatted only when a message needs it.
struct RowLabel
{
    const std::string& owner;
    int64_t index; // -1: the owner alone (an epoch's own row)

    std::string Text() const { return index < 0 ? owner : owner + " row " + std::to_string(index); }
};

constexpr std::string_view kHead[] = {"vhdata", "format", "rows"};
constexpr std::string_view kTopLevel[] = {"vhdata", "format", "rows", "records", "epochs"};

// A view of one row mapping that marks the keys it hands out.
class Getter
{
public:
    Getter(const Node& mapping, std::vector<uint8_t>& used) : mMapping(mapping), mUsed(used)
    {
        mUsed.assign(mapping.keys.size(), 0);
    }

    const Node* Get(const std::string_view key)
    {
        const size_t count = mMapping.keys.size();
        for (size_t k = 0; k < count; ++k) {
            size_t i = mPosition + k;
            if (i >= count) {
                i -= count;
            }
            if (mMapping.keys[i] == key) {
                mUsed[i] = 1;
                mPosition = i + 1;
                const Node* value = &mMapping.children[i];
                return IsNull(value) ? nullptr : value;
            }
        }
        return nullptr;
    }

    // "unknown key(s) ..." naming the first five keys never fetched, or empty.
    std::string Unused() const
    {
        std::string names;
        int named = 0;
        for (size_t i = 0; i < mUsed.size() && named < 5; ++i) {
            if (!mUsed[i]) {
                if (named++ > 0) {
                    names += ", ";
                }
                names += mMapping.keys[i];
            }
        }
        return names;
    }

private:
    const Node& mMapping;
    std::vector<uint8_t>& mUsed;
    size_t mPosition = 0;
};

void Put32(std::vector<uint8_t>& image, const uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    image.insert(image.end(), bytes, bytes + 4);
}

void Store(uint8_t* at, const uint64_t value, const size_t width)
{
    for (size_t i = 0; i < width; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

struct LeadParts
{
    std::string_view name;
    std::string_view second;
    uint64_t count = 0;
};

LeadParts LeadSpec(const std::string_view lead)
{
    LeadParts parts;
    const size_t end = lead.find_first_of("|[");
    parts.name = lead.substr(0, end);
    if (end != std::string_view::npos && lead[end] == '|') {
        const size_t bracket = lead.find('[', end);
        parts.second =
            lead.substr(end + 1, bracket == std::string_view::npos ? bracket : bracket - end - 1);
    }
    const size_t bracket = lead.find('[');
    if (bracket != std::string_view::npos) {
        for (size_t i = bracket + 1; i < lead.size() && lead[i] >= '0' && lead[i] <= '9'; ++i) {
            parts.count = parts.count * 10 + static_cast<uint64_t>(lead[i] - '0');
        }
    }
    return parts;
}

uint64_t LeadStringCount(const VHDTTable& table)
{
    uint64_t count = 0;
    for (uint64_t i = 0; i < table.leadCount; ++i) {
        const LeadParts parts = LeadSpec(table.leads[i]);
        count += parts.count == 0 ? 1 : (parts.second.empty() ? parts.count : 2 * parts.count);
    }
    return count;
}

// Where one CSV column's cells go in a row, found once from the column's name.
struct CsvSlot
{
    enum Role : uint8_t
    {
        kRoleRow,    // the row index
        kRoleNumber, // an integer of `type`, `width` bytes at `offset`
        kRoleFloat,  // f32 bits at `offset`
        kRoleText,   // a text field of `capacity` bytes (NUL included) at `offset`
        kRoleLead,   // lead string number `lead`
    };

    uint8_t role = kRoleRow;
    uint8_t type = 0;
    uint8_t width = 0;
    size_t offset = 0;
    size_t capacity = 0;
    size_t lead = 0;
};

class TableCompiler
{
public:
    TableCompiler(const VHDTTable& table, std::vector<uint8_t>& image)
        : mTable(table), mRecord(*table.record), mName(table.name), mImage(image),
          mLimit(VHDTRowLimit(table)), mLeadStrings(LeadStringCount(table))
    {
        mFieldNames.reserve(mRecord.fieldCount);
        for (uint64_t f = 0; f < mRecord.fieldCount; ++f) {
            mFieldNames.emplace_back(mRecord.fields[f].name);
        }
    }

    void Compile(std::string_view text);

private:
    void CompileCsv(std::string_view text);
    void StreamCsvRows(CsvRecords& records, bool& widthsOutrank);
    void PrepareCsvSlots(const CsvRecords& records);
    bool CsvSlotOf(const CsvRecords::Column& column, CsvSlot& slot) const;
    bool FastCsvRow(const std::vector<std::string_view>& cells, int64_t next, int64_t& index);
    void EmitRow(const uint8_t* record, const std::vector<std::string>* leads,
                 const std::vector<uint32_t>* list);
    void EmitGaps(int64_t from, int64_t to);
    int64_t RowIndex(const Node& element, size_t item, int64_t next, const std::string& owner,
                     uint32_t allowed) const;
    void CheckDocument(const Node& root);
    uint32_t HeadCount(const Node* node, const std::string& owner, const char* name) const;
    std::vector<Row> PlaceRows(const Node* rows, uint32_t minimum, const std::string& owner,
                               uint32_t allowed);
    Row BuildRow(const Node& mapping, const RowLabel& label);
    void WriteField(const VHDTField& field, const Node* value, const RowLabel& label,
                    uint8_t* record);
    uint64_t Number(const VHDTField& field, uint8_t type, const Node* node,
                    const RowLabel& label) const;
    std::string Text(const Node* node, const RowLabel& label, std::string_view name) const;
    void Elems(const Node* node, uint64_t n, const RowLabel& label, std::string_view name,
               std::vector<const Node*>& elements) const;
    std::string_view ScalarText(const Node& node, const RowLabel& label, std::string_view name,
                                const char* what) const;
    void AddLeads(Getter& getter, const RowLabel& label, Row& row);
    void ReadList(const Node* value, const RowLabel& label, Row& row) const;
    const uint8_t* RecordOf(const Row& row) const;
    void WriteRecord(const uint8_t* record);
    void WriteList(const std::vector<uint32_t>* list);
    void WriteTechTree(const Node& root);

    const VHDTTable& mTable;
    const VHDTStruct& mRecord;
    const std::string mName;
    std::vector<uint8_t>& mImage;
    const uint32_t mLimit;
    const uint64_t mLeadStrings;
    uint32_t mMinimum = 0;
    std::vector<std::string_view> mFieldNames;
    std::vector<uint8_t> mRecords; // the records of the given rows, back to back
    std::vector<uint8_t> mUsed;    // the Getter's marks, kept between rows
    std::vector<const Node*> mElements;
    std::vector<const Node*> mPair;
    // The CSV rows' fast path: a row whose every cell converts cleanly is written from its slots; any
    // other row goes through the document tree, whose checks give the message.
    bool mCsvFast = false;
    std::vector<CsvSlot> mCsvSlots;     // by column
    std::vector<uint8_t> mCsvBase;      // the record with every field zero
    std::vector<uint8_t> mCsvRecord;    // the row being built
    std::vector<std::string> mCsvLeads; // its lead strings
    std::string mCsvText;               // a text cell's bytes
    std::string mCsvMessage;            // a conversion's message, never shown (the tree reports)
};

uint32_t TableCompiler::HeadCount(const Node* node, const std::string& owner,
                                  const char* name) const
{
    if (node == nullptr) {
        return 0;
    }
    if (node->kind != kNodeScalar) {
        Fail(owner + ": " + name + ": not a number");
    }
    if (node->text.empty() || IsNull(node)) {
        return 0;
    }
    int64_t value = 0;
    std::string message;
    if (!ParseInt(node->text, kVHDTU32, value, message)) {
        Fail(owner + ": " + name + ": " + message);
    }
    if (value > mLimit) {
        Fail(owner + ": " + name + ": " + std::to_string(value) + " is past the table's limit of " +
             std::to_string(mLimit) + " rows");
    }
    return static_cast<uint32_t>(value);
}

void TableCompiler::CheckDocument(const Node& root)
{
    if (mTable.yaml) {
        if (root.kind != kNodeMapping) {
            Fail(mName + ": the document is not a mapping");
        }
        for (const std::string_view key : root.keys) {
            bool known = false;
            for (const std::string_view top : kTopLevel) {
                known = known || key == top;
            }
            if (!known) {
                Fail(mName + ": unknown top-level key " + std::string(key));
            }
        }
    }
    const Node* vhdata = FindKey(root, kHead[0]);
    if (vhdata != nullptr && vhdata->kind == kNodeScalar && vhdata->text != mName) {
        Fail(mName + ": the file says it is '" + std::string(vhdata->text) + "'");
    }
    const Node* format = FindKey(root, kHead[1]);
    if (format != nullptr && (format->kind != kNodeScalar || format->text != "2")) {
        const std::string text = format->kind == kNodeScalar ? std::string(format->text) : "?";
        Fail(mName + ": format " + text + ", this loader reads format 2");
    }
    mMinimum = HeadCount(FindKey(root, kHead[2]), mName, "rows");
    if (mTable.kind != kVHDTEpochs) {
        return;
    }
    const Node* epochs = FindKey(root, "epochs");
    if (epochs == nullptr || epochs->kind != kNodeSequence) {
        Fail(mName + ": epochs must be a list");
    }
    for (size_t i = 0; i < epochs->children.size(); ++i) {
        const Node& element = epochs->children[i];
        const std::string label = mName + " epoch " + std::to_string(i);
        const Node* epoch = FindKey(element, "epoch");
        if (element.kind != kNodeMapping || epoch == nullptr || epoch->kind != kNodeMapping) {
            Fail(label + ": needs an epoch: mapping");
        }
        for (const std::string_view key : element.keys) {
            if (key != "epoch" && key != "nodes" && key != "slots") {
                Fail(label + ": unknown key " + std::string(key));
            }
        }
        HeadCount(FindKey(element, "slots"), label, "slots");
    }
}

std::string_view TableCompiler::ScalarText(const Node& node, const RowLabel& label,
                                           const std::string_view name, const char* what) const
{
    if (node.kind != kNodeScalar) {
        Fail(label.Text() + ": " + std::string(name) + ": a list where " + what + " belongs");
    }
    return node.text;
}

void TableCompiler::Elems(const Node* node, const uint64_t n, const RowLabel& label,
                          const std::string_view name, std::vector<const Node*>& elements) const
{
    elements.assign(n, nullptr);
    if (IsNull(node)) {
        return;
    }
    if (node->kind != kNodeSequence) {
        Fail(label.Text() + ": " + std::string(name) + " must be a list");
    }
    if (node->children.size() > n) {
        Fail(label.Text() + ": " + std::string(name) + " has " +
             std::to_string(node->children.size()) + " elements, the field has " +
             std::to_string(n));
    }
    for (size_t i = 0; i < node->children.size(); ++i) {
        const Node* element = &node->children[i];
        elements[i] = IsNull(element) ? nullptr : element;
    }
}

uint64_t TableCompiler::Number(const VHDTField& field, const uint8_t type, const Node* node,
                               const RowLabel& label) const
{
    if (IsNull(node)) {
        return 0;
    }
    const std::string_view s = ScalarText(*node, label, field.name, "a number");
    std::string message;
    if (type == kVHDTF32) {
        uint32_t bits = 0;
        if (!ParseFloatBits(s, bits, message)) {
            Fail(label.Text() + ": " + field.name + ": " + message);
        }
        return bits;
    }
    int64_t value = 0;
    if (!ParseInt(s, type, value, message)) {
        Fail(label.Text() + ": " + field.name + ": " + message);
    }
    return static_cast<uint64_t>(value);
}

std::string TableCompiler::Text(const Node* node, const RowLabel& label,
                                const std::string_view name) const
{
    if (IsNull(node)) {
        return std::string();
    }
    const std::string_view s = ScalarText(*node, label, name, "a string");
    std::string bytes;
    std::string message;
    if (!ToCodePage1252(s, bytes, message)) {
        Fail(label.Text() + ": " + std::string(name) + ": " + message);
    }
    return bytes;
}

void TableCompiler::WriteField(const VHDTField& field, const Node* value, const RowLabel& label,
                               uint8_t* record)
{
    uint8_t* at = record + field.offset;
    if (field.type == kVHDTText) {
        const std::string text = Text(value, label, field.name);
        if (text.size() >= field.count) {
            Fail(label.Text() + ": " + field.name + ": " + std::to_string(text.size()) +
                 " bytes, the field holds " + std::to_string(field.count - 1) + " (+ NUL)");
        }
        std::memset(at, 0, field.count);
        std::memcpy(at, text.data(), text.size());
        return;
    }
    if (field.type == kVHDTF32Pair) {
        Elems(value, field.count, label, field.name, mElements);
        for (size_t j = 0; j < mElements.size(); ++j) {
            Elems(mElements[j], 2, label, field.name, mPair);
            Store(at + 8 * j, Number(field, kVHDTF32, mPair[0], label), 4);
            Store(at + 8 * j + 4, Number(field, kVHDTF32, mPair[1], label), 4);
        }
        return;
    }
    const size_t width = kTypeSize[field.type];
    const auto checkElement = [&](const Node* element) {
        if (element != nullptr && element->kind == kNodeSequence) {
            Fail(label.Text() + ": " + field.name + ": a list where a number belongs");
        }
    };
    if (field.count == 1) {
        checkElement(value);
        Store(at, Number(field, field.type, value, label), width);
        return;
    }
    Elems(value, field.count, label, field.name, mElements);
    for (size_t j = 0; j < mElements.size(); ++j) {
        checkElement(mElements[j]);
        Store(at + j * width, Number(field, field.type, mElements[j], label), width);
    }
}

void TableCompiler::AddLeads(Getter& getter, const RowLabel& label, Row& row)
{
    std::vector<const Node*> first;
    std::vector<const Node*> second;
    for (uint64_t i = 0; i < mTable.leadCount; ++i) {
        const LeadParts parts = LeadSpec(mTable.leads[i]);
        if (parts.count == 0) {
            row.leads.push_back(Text(getter.Get(parts.name), label, parts.name));
            continue;
        }
        Elems(getter.Get(parts.name), parts.count, label, parts.name, first);
        if (parts.second.empty()) {
            for (const Node* element : first) {
                row.leads.push_back(Text(element, label, parts.name));
            }
            continue;
        }
        Elems(getter.Get(parts.second), parts.count, label, parts.second, second);
        for (uint64_t j = 0; j < parts.count; ++j) {
            row.leads.push_back(Text(first[j], label, parts.name));
            row.leads.push_back(Text(second[j], label, parts.second));
        }
    }
}

void TableCompiler::ReadList(const Node* value, const RowLabel& label, Row& row) const
{
    if (value == nullptr) {
        return;
    }
    const std::string key = mTable.subKey;
    if (value->kind != kNodeSequence) {
        Fail(label.Text() + ": " + key + " must be a list");
    }
    row.list.reserve(value->children.size());
    for (const Node& element : value->children) {
        if (element.kind != kNodeScalar) {
            Fail(label.Text() + ": " + key + ": a list where a number belongs");
        }
        int64_t number = 0;
        std::string message;
        if (!ParseInt(element.text, mTable.subSigned ? kVHDTS32 : kVHDTU32, number, message)) {
            Fail(label.Text() + ": " + key + ": " + message);
        }
        row.list.push_back(static_cast<uint32_t>(number));
    }
}

Row TableCompiler::BuildRow(const Node& mapping, const RowLabel& label)
{
    const int64_t index = label.index;
    if (mapping.kind != kNodeMapping) {
        Fail(label.Text() + ": not a mapping");
    }
    Getter getter(mapping, mUsed);
    getter.Get("row");
    const Node* rowLabel = getter.Get("label");
    if (rowLabel != nullptr && rowLabel->kind == kNodeScalar && !rowLabel->text.empty() &&
        index >= 0) {
        for (uint64_t i = 0; i < mTable.labelCheckCount; ++i) {
            const VHDTLabelCheck& check = mTable.labelChecks[i];
            if (check.row == index && rowLabel->text != check.label) {
                Fail(label.Text() + ": label '" + std::string(rowLabel->text) +
                     "' does not match row " + std::to_string(index) + " ('" + check.label + "')");
            }
        }
    }
    Row row;
    row.record = mRecords.size();
    if (mRecord.baseImage != nullptr) {
        mRecords.insert(mRecords.end(), mRecord.baseImage, mRecord.baseImage + mRecord.size);
    } else {
        mRecords.resize(mRecords.size() + mRecord.size, 0);
    }
    uint8_t* const record = mRecords.data() + row.record;
    for (uint64_t f = 0; f < mRecord.fieldCount; ++f) {
        const VHDTField& field = mRecord.fields[f];
        WriteField(field, getter.Get(mFieldNames[f]), label, record);
    }
    AddLeads(getter, label, row);
    if (mTable.subKey != nullptr) {
        ReadList(getter.Get(mTable.subKey), label, row);
    }
    const std::string unused = getter.Unused();
    if (!unused.empty()) {
        Fail(label.Text() + ": unknown key(s) " + unused);
    }
    return row;
}

// The row index that item `item` (from 0) of a row list takes, after the row `next` - 1.
int64_t TableCompiler::RowIndex(const Node& element, const size_t item, const int64_t next,
                                const std::string& owner, const uint32_t allowed) const
{
    const auto name = [&]() { return owner + " item " + std::to_string(item); };
    if (element.kind != kNodeMapping) {
        Fail(name() + ": not a mapping");
    }
    int64_t index = next;
    const Node* explicitRow = FindKey(element, "row");
    if (!IsNull(explicitRow)) {
        if (explicitRow->kind != kNodeScalar) {
            Fail(name() + ": row: not a number");
        }
        std::string message;
        if (!ParseInt(explicitRow->text, kVHDTS32, index, message)) {
            Fail(name() + ": row: " + message);
        }
        if (index < next) {
            Fail(name() + ": row " + std::to_string(index) + " is not after the previous row (" +
                 std::to_string(next - 1) + ")");
        }
    }
    if (index >= static_cast<int64_t>(allowed)) {
        Fail(name() + ": row " + std::to_string(index) + " is past the table's limit of " +
             std::to_string(mLimit) + " rows");
    }
    return index;
}

std::vector<Row> TableCompiler::PlaceRows(const Node* rowsNode, const uint32_t minimum,
                                          const std::string& owner, const uint32_t allowed)
{
    std::vector<Row> rows;
    if (minimum > allowed) {
        Fail(owner + ": " + std::to_string(minimum) + " rows are past the table's limit of " +
             std::to_string(mLimit) + " rows");
    }
    int64_t next = 0;
    if (!IsNull(rowsNode)) {
        if (rowsNode->kind != kNodeSequence) {
            Fail(owner + ": must be a list");
        }
        const size_t count = rowsNode->children.size();
        rows.reserve(count);
        mRecords.reserve(mRecords.size() + count * mRecord.size);
        for (size_t i = 0; i < count; ++i) {
            const Node& element = rowsNode->children[i];
            const int64_t index = RowIndex(element, i, next, owner, allowed);
            rows.resize(static_cast<size_t>(index));
            rows.push_back(BuildRow(element, RowLabel{owner, index}));
            next = index + 1;
        }
    }
    rows.resize(std::max<size_t>(minimum, static_cast<size_t>(next)));
    return rows;
}

const uint8_t* TableCompiler::RecordOf(const Row& row) const
{
    return row.IsGap() ? nullptr : mRecords.data() + row.record;
}

// Appends a record; a null one is a row the text does not give.
void TableCompiler::WriteRecord(const uint8_t* const record)
{
    if (record != nullptr) {
        mImage.insert(mImage.end(), record, record + mRecord.size);
    } else if (mTable.gapImage != nullptr) {
        mImage.insert(mImage.end(), mTable.gapImage, mTable.gapImage + mRecord.size);
    } else {
        mImage.resize(mImage.size() + mRecord.size, 0);
    }
}

void TableCompiler::WriteList(const std::vector<uint32_t>* const list)
{
    Put32(mImage, list == nullptr ? 0 : static_cast<uint32_t>(list->size()));
    if (list != nullptr) {
        for (const uint32_t element : *list) {
            Put32(mImage, element);
        }
    }
}

void TableCompiler::WriteTechTree(const Node& root)
{
    const Node& epochs = *FindKey(root, "epochs");
    uint32_t used = 0;
    for (size_t i = 0; i < epochs.children.size(); ++i) {
        const Node& element = epochs.children[i];
        const std::string label = mName + " epoch " + std::to_string(i);
        const Row epochRow = BuildRow(*FindKey(element, "epoch"), RowLabel{label, -1});
        const uint32_t slots = HeadCount(FindKey(element, "slots"), label, "slots");
        const std::vector<Row> nodes =
            PlaceRows(FindKey(element, "nodes"), slots, label, mLimit - used);
        used += static_cast<uint32_t>(nodes.size());
        Put32(mImage, static_cast<uint32_t>(nodes.size()));
        WriteRecord(RecordOf(epochRow));
        WriteList(&epochRow.list);
        for (const Row& node : nodes) {
            WriteRecord(RecordOf(node));
            WriteList(&node.list);
        }
    }
}

void TableCompiler::Compile(const std::string_view text)
{
    if (!mTable.yaml) {
        CompileCsv(text);
        return;
    }
    Document document;
    ReadYaml(text, document);
    const Node& root = document.root;
    CheckDocument(root);
    mImage.clear();
    if (mTable.kind == kVHDTEpochs) {
        WriteTechTree(root);
        return;
    }
    const std::vector<Row> rows = PlaceRows(FindKey(root, "records"), mMinimum, mName, mLimit);
    size_t bytes = 4 + rows.size() * (mRecord.size + 4 + 4 * mLeadStrings);
    mImage.reserve(bytes);
    if (mTable.kind == kVHDTCounted || mTable.kind == kVHDTCountedLeads) {
        Put32(mImage, static_cast<uint32_t>(rows.size()));
    }
    for (const Row& row : rows) {
        EmitRow(RecordOf(row), row.IsGap() ? nullptr : &row.leads, &row.list);
    }
}

// A CSV text is compiled record by record straight into the image. Its messages come in the order of
// the checks of a whole-text reader: a record that cannot be split, anywhere, before a header that
// names a column twice, before a record of the wrong width, before every other message.
void TableCompiler::CompileCsv(const std::string_view text)
{
    Document document;
    ReadCsvHeader(text, document);
    CsvRecords& records = document.csvRecords;
    bool widthsOutrank = false;
    try {
        CheckCsvColumnsDiffer(document);
        widthsOutrank = true;
        CheckCsvHeader(mTable, document);
        CheckDocument(document.root);
        StreamCsvRows(records, widthsOutrank);
    } catch (const Failure&) {
        records.CheckRest(widthsOutrank);
        throw;
    }
}

void TableCompiler::StreamCsvRows(CsvRecords& records, bool& widthsOutrank)
{
    if (mMinimum > mLimit) {
        Fail(mName + ": " + std::to_string(mMinimum) + " rows are past the table's limit of " +
             std::to_string(mLimit) + " rows");
    }
    PrepareCsvSlots(records);
    mImage.clear();
    // Room for a row per line (or the rows directive), each record framed with empty leads and lists.
    const size_t rows =
        std::min<size_t>(std::max<size_t>(records.LinesLeft() + 1, mMinimum), mLimit);
    mImage.reserve(4 + rows * (mRecord.size + 4 * mLeadStrings + 4));
    const bool counted = mTable.kind == kVHDTCounted || mTable.kind == kVHDTCountedLeads;
    if (counted) {
        Put32(mImage, 0); // the row count, set at the end
    }
    std::vector<std::string_view> cells;
    Node tree;
    int64_t next = 0;
    for (size_t item = 0; records.Next(cells); ++item) {
        if (cells.size() != records.mWidth) {
            widthsOutrank = false;
            records.CheckWidth(cells.size());
        }
        int64_t index = next;
        if (mCsvFast && FastCsvRow(cells, next, index)) {
            EmitGaps(next, index);
            EmitRow(mCsvRecord.data(), &mCsvLeads, nullptr);
        } else {
            records.Build(cells.data(), tree);
            index = RowIndex(tree, item, next, mName, mLimit);
            mRecords.clear();
            const Row row = BuildRow(tree, RowLabel{mName, index});
            EmitGaps(next, index);
            EmitRow(mRecords.data() + row.record, &row.leads, &row.list);
        }
        next = index + 1;
    }
    const int64_t count = std::max<int64_t>(mMinimum, next);
    EmitGaps(next, count);
    if (counted) {
        const uint32_t rows = static_cast<uint32_t>(count);
        for (size_t i = 0; i < 4; ++i) {
            mImage[i] = static_cast<uint8_t>(rows >> (8 * i));
        }
    }
}

// The slot of a column, false when its name is not one the fast path knows for certain.
bool TableCompiler::CsvSlotOf(const CsvRecords::Column& column, CsvSlot& slot) const
{
    const std::string_view key = column.key;
    const std::vector<size_t>& indices = column.indices;
    int matches = 0;
    if (key == "row") {
        ++matches;
        slot.role = CsvSlot::kRoleRow;
        if (!indices.empty()) {
            return false;
        }
    }
    size_t lead = 0;
    for (uint64_t i = 0; i < mTable.leadCount; ++i) {
        const LeadParts parts = LeadSpec(mTable.leads[i]);
        const size_t one = indices.size() == 1 ? indices[0] : ~size_t(0);
        constexpr size_t kNone = ~size_t(0);
        size_t found = kNone;
        bool named = true;
        if (parts.count == 0 && key == parts.name) {
            found = indices.empty() ? lead : kNone;
        } else if (parts.count != 0 && key == parts.name) {
            found = one >= parts.count ? kNone : lead + (parts.second.empty() ? one : 2 * one);
        } else if (parts.count != 0 && !parts.second.empty() && key == parts.second) {
            found = one >= parts.count ? kNone : lead + 2 * one + 1;
        } else {
            named = false;
        }
        lead += parts.count == 0 ? 1 : (parts.second.empty() ? parts.count : 2 * parts.count);
        if (named) {
            if (found == kNone) {
                return false;
            }
            ++matches;
            slot.role = CsvSlot::kRoleLead;
            slot.lead = found;
        }
    }
    for (uint64_t f = 0; f < mRecord.fieldCount; ++f) {
        const VHDTField& field = mRecord.fields[f];
        if (key != mFieldNames[f]) {
            continue;
        }
        ++matches;
        slot.type = field.type;
        slot.offset = field.offset;
        if (field.type == kVHDTText) {
            slot.role = CsvSlot::kRoleText;
            slot.capacity = field.count;
            if (!indices.empty()) {
                return false;
            }
        } else if (field.type == kVHDTF32Pair) {
            slot.role = CsvSlot::kRoleFloat;
            if (indices.size() != 2 || indices[0] >= field.count || indices[1] >= 2) {
                return false;
            }
            slot.offset += 8 * indices[0] + 4 * indices[1];
        } else {
            slot.role = field.type == kVHDTF32 ? CsvSlot::kRoleFloat : CsvSlot::kRoleNumber;
            slot.width = kTypeSize[field.type];
            if (field.count == 1 ? !indices.empty()
                                 : (indices.size() != 1 || indices[0] >= field.count)) {
                return false;
            }
            slot.offset += field.count == 1 ? 0 : indices[0] * slot.width;
        }
    }
    return matches == 1;
}

void TableCompiler::PrepareCsvSlots(const CsvRecords& records)
{
    mCsvFast = mTable.labelCheckCount == 0 && mTable.subKey == nullptr;
    mCsvSlots.assign(records.mColumns.size(), CsvSlot());
    for (size_t c = 0; c < records.mColumns.size(); ++c) {
        mCsvFast = mCsvFast && CsvSlotOf(records.mColumns[c], mCsvSlots[c]);
    }
    // A field without a cell holds zero; the bytes between fields keep the base record's.
    if (mRecord.baseImage != nullptr) {
        mCsvBase.assign(mRecord.baseImage, mRecord.baseImage + mRecord.size);
    } else {
        mCsvBase.assign(mRecord.size, 0);
    }
    for (uint64_t f = 0; f < mRecord.fieldCount; ++f) {
        const VHDTField& field = mRecord.fields[f];
        const size_t bytes = field.type == kVHDTText      ? field.count
                             : field.type == kVHDTF32Pair ? 8 * size_t(field.count)
                                                          : kTypeSize[field.type] * field.count;
        std::memset(mCsvBase.data() + field.offset, 0, bytes);
    }
    mCsvRecord.resize(mRecord.size);
    mCsvLeads.resize(mLeadStrings);
}

// Builds a row from its cells in `mCsvRecord` and `mCsvLeads`; false, with nothing written to the
// image, when a cell needs the tree's checks.
bool TableCompiler::FastCsvRow(const std::vector<std::string_view>& cells, const int64_t next,
                               int64_t& index)
{
    for (std::string& lead : mCsvLeads) {
        lead.clear();
    }
    std::memcpy(mCsvRecord.data(), mCsvBase.data(), mRecord.size);
    uint8_t* const record = mCsvRecord.data();
    for (size_t c = 0; c < cells.size(); ++c) {
        const std::string_view cell = cells[c];
        if (cell.empty()) {
            continue;
        }
        const CsvSlot& slot = mCsvSlots[c];
        switch (slot.role) {
        case CsvSlot::kRoleRow: {
            if (!ParseInt(cell, kVHDTS32, index, mCsvMessage) || index < next) {
                return false;
            }
            break;
        }
        case CsvSlot::kRoleNumber: {
            int64_t value = 0;
            if (!ParseInt(cell, slot.type, value, mCsvMessage)) {
                return false;
            }
            Store(record + slot.offset, static_cast<uint64_t>(value), slot.width);
            break;
        }
        case CsvSlot::kRoleFloat: {
            uint32_t bits = 0;
            if (!ParseFloatBits(cell, bits, mCsvMessage)) {
                return false;
            }
            Store(record + slot.offset, bits, 4);
            break;
        }
        case CsvSlot::kRoleText: {
            if (!ToCodePage1252(cell, mCsvText, mCsvMessage) || mCsvText.size() >= slot.capacity) {
                return false;
            }
            std::memcpy(record + slot.offset, mCsvText.data(), mCsvText.size());
            break;
        }
        default:
            if (!ToCodePage1252(cell, mCsvLeads[slot.lead], mCsvMessage)) {
                return false;
            }
            break;
        }
    }
    return index < static_cast<int64_t>(mLimit);
}

// Appends a row: its lead strings, its record and its list, as the table's kind frames them. A null
// record (with null leads) is a row the text does not give.
void TableCompiler::EmitRow(const uint8_t* record, const std::vector<std::string>* leads,
                            const std::vector<uint32_t>* list)
{
    if (mTable.kind == kVHDTCountedLeads) {
        for (uint64_t i = 0; i < mLeadStrings; ++i) {
            const std::string* lead = leads == nullptr ? nullptr : &(*leads)[i];
            Put32(mImage, lead == nullptr ? 0 : static_cast<uint32_t>(lead->size()));
            if (lead != nullptr) {
                mImage.insert(mImage.end(), lead->begin(), lead->end());
            }
        }
    }
    WriteRecord(record);
    if (mTable.kind == kVHDTWithList) {
        WriteList(list);
    }
}

void TableCompiler::EmitGaps(int64_t from, const int64_t to)
{
    for (; from < to; ++from) {
        EmitRow(nullptr, nullptr, nullptr);
    }
}

} // namespace

} // namespace VHDataTextInternal

bool VHDataText::Compile(const char* name, const char* text, const uint64_t length,
                         std::vector<uint8_t>& image, std::string& error)
{
    const std::string caller = name != nullptr ? name : "";
    const VHDTTable* table = FindTable(name);
    if (table == nullptr) {
        error = caller + ": not a db table with a text form";
        return false;
    }
    try {
        std::vector<uint8_t> built;
        VHDataTextInternal::TableCompiler compiler(*table, built);
        compiler.Compile(
            std::string_view(text != nullptr ? text : "", text != nullptr ? length : 0));
        image.swap(built);
        return true;
    } catch (const VHDataTextInternal::Failure& failure) {
        error = failure.message;
    } catch (const std::exception& exception) {
        error = caller + ": " + exception.what();
    }
    return false;
}

const char* VHDataText::TextExtension(const char* name)
{
    const VHDTTable* table = FindTable(name);
    if (table == nullptr) {
        return nullptr;
    }
    return table->yaml ? ".yaml" : ".csv";
}
