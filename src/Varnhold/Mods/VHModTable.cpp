/*
 * Turns the image of a db table into rows, reads and changes their values by field name, and
 * writes the rows back in the same layout. The schema entry that Load remembers drives it all:
 * record size, the texts ahead of a record, and whether row counts, group counts or number lists
 * go with the records. Rows keep their records as raw bytes, which Get and Set translate at each
 * call. A row's index shifts when rows are added or removed, while its serial stays with it.
 * Methods that take a row index expect one that exists unless they check it themselves.
 */
#include "VHModTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "PlatText.h"
#include "VHDTSchema.h"

namespace {

// A number that the mod system adds to a table beyond the file's record. Its values live in
// Row::mOwnNumbers, and Save does not write them.
struct OwnNumber
{
    const char* mTable;
    const char* mField;
    // Whether CopyStats carries the number over from one row to another.
    bool mStatistics;
};

// The order has to follow VHModOwnNumber, whose values index this array. Table and field names are
// compared here with case, unlike the schema's names.
const OwnNumber kModOwnNumbers[kVHModOwnNumberCount] = {
    {"dbobjects", "goal_queues", true},        {"dbobjects", "work_radius", false},
    {"dbeffects", "run_on_load", false},       {"dbobjects", "can_move_in_space", true},
    {"dbobjects", "packed_type", false},       {"dbobjects", "remains_type", false},
    {"dbobjects", "has_special_attack", true}, {"dbtechtree", "computer_first_goal", false},
};

bool Same(const std::string& a, const char* const b)
{
    // Null matches nothing; IsListField relies on it for tables without a list, whose subKey is
    // null.
    return b != nullptr && PlatStrICmp(a.c_str(), b) == 0;
}

// Bytes of one value of a field, by type code.
size_t ValueWidth(const uint8_t type)
{
    // A pair counts as two values of four bytes, and GetFieldCount doubles the count to match: a
    // field of 3 pairs has the values 0 to 5, the last at byte 20.
    return type == kVHDTF32Pair ? 4 : kTypeSize[type];
}

// The bounds of the whole-number type codes 0 to 6.
struct Bounds
{
    // Doubles hold each of these bounds exactly, so the comparisons in Set are exact; the texts
    // are for its refusal message.
    double mLow;
    double mHigh;
    const char* mLowText;
    const char* mHighText;
};

Bounds WholeBounds(const uint8_t type)
{
    switch (type) {
    case kVHDTS8: return {-128, 127, "-128", "127"};
    case kVHDTU8: return {0, 255, "0", "255"};
    case kVHDTFlag: return {0, 1, "0", "1"};
    case kVHDTS16: return {-32768, 32767, "-32768", "32767"};
    case kVHDTU16: return {0, 65535, "0", "65535"};
    case kVHDTS32: return {-2147483648.0, 2147483647.0, "-2147483648", "2147483647"};
    default: return {0, 4294967295.0, "0", "4294967295"};
    }
}

uint64_t ReadLittle(const uint8_t* const bytes, const size_t width)
{
    // Put together byte by byte, so neither the machine's byte order nor the alignment matters: 34
    // 12 gives 0x1234.
    uint64_t value = 0;
    for (size_t k = 0; k < width; ++k)
        value |= static_cast<uint64_t>(bytes[k]) << (8 * k);
    return value;
}

void WriteLittle(uint8_t* const bytes, const size_t width, const uint64_t value)
{
    for (size_t k = 0; k < width; ++k)
        bytes[k] = static_cast<uint8_t>(value >> (8 * k));
}

// A value of a type code read from its bytes.
double ReadNumber(const uint8_t* const bytes, const uint8_t type)
{
    const uint64_t raw = ReadLittle(bytes, ValueWidth(type));
    switch (type) {
    // The narrowing cast brings the sign back: a raw 0xFF in a signed byte is -1, where the
    // unsigned types keep 255.
    case kVHDTS8: return static_cast<int8_t>(raw);
    case kVHDTS16: return static_cast<int16_t>(raw);
    case kVHDTS32: return static_cast<int32_t>(raw);
    case kVHDTF32:
    case kVHDTF32Pair: {
        const uint32_t bits = static_cast<uint32_t>(raw);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default: return static_cast<double>(raw);
    }
}

void WriteNumber(uint8_t* const bytes, const uint8_t type, const double number)
{
    if (type == kVHDTF32 || type == kVHDTF32Pair) {
        const float value = static_cast<float>(number);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittle(bytes, 4, bits);
        return;
    }
    // Goes through a signed whole number because casting a negative double straight to an unsigned
    // type is undefined. The low bytes are then the two's complement form: -2 in 16 bits is FE FF.
    // Set has checked the range before.
    const int64_t whole = static_cast<int64_t>(number);
    WriteLittle(bytes, ValueWidth(type), static_cast<uint64_t>(whole));
}

std::string NumberText(const double number)
{
    // Seventeen significant digits tell any two doubles apart, so a refused value is not shown as
    // one that would have been accepted: 0.1 is written as 0.10000000000000001.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

// A reading cursor over an image that refuses to read past its end.
class Reader
{
public:
    // Keeps a reference to the image, which must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& image) : mImage(image) {}
    bool AtEnd() const { return mAt == mImage.size(); }
    size_t Left() const { return mImage.size() - mAt; }
    bool U32(uint32_t& value)
    {
        // A failed read leaves the position where it was and value untouched.
        if (Left() < 4)
            return false;
        value = static_cast<uint32_t>(ReadLittle(mImage.data() + mAt, 4));
        mAt += 4;
        return true;
    }
    bool Bytes(const size_t count, std::vector<uint8_t>& bytes)
    {
        if (Left() < count)
            return false;
        bytes.assign(mImage.begin() + static_cast<long>(mAt),
                     mImage.begin() + static_cast<long>(mAt + count));
        mAt += count;
        return true;
    }
    bool Text(std::string& text)
    {
        uint32_t length = 0;
        // The length is compared with what is left after its own four bytes. On failure those
        // bytes stay consumed, which does no harm as Load gives up at the first failure.
        if (!U32(length) || Left() < length)
            return false;
        text.assign(reinterpret_cast<const char*>(mImage.data() + mAt), length);
        mAt += length;
        return true;
    }
    bool List(std::vector<uint32_t>& list)
    {
        uint32_t count = 0;
        // Divides what is left instead of multiplying count, so a huge count can neither overflow
        // nor cause a huge resize. With 10 bytes left, at most 2 values are accepted.
        if (!U32(count) || Left() / 4 < count)
            return false;
        list.resize(count);
        for (uint32_t& value : list)
            U32(value);
        return true;
    }

private:
    const std::vector<uint8_t>& mImage;
    size_t mAt = 0;
};

void PutU32(std::vector<uint8_t>& output, const uint64_t value)
{
    // Only the low 32 bits are written, lowest byte first, which is the form Reader::U32 takes
    // back.
    for (size_t k = 0; k < 4; ++k)
        output.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

} // namespace

const char* VHModGetOwnNumberName(const VHModOwnNumber number)
{
    // Null for a number outside the array, so a caller can pass an unchecked value.
    if (number < 0 || number >= kVHModOwnNumberCount)
        return nullptr;
    return kModOwnNumbers[number].mField;
}

const char* VHModGetOwnNumberTable(const VHModOwnNumber number)
{
    if (number < 0 || number >= kVHModOwnNumberCount)
        return nullptr;
    return kModOwnNumbers[number].mTable;
}

VHModValue VHModValue::Number(const double number)
{
    VHModValue value;
    value.mNumber = number;
    return value;
}

VHModValue VHModValue::Text(const std::string& text)
{
    VHModValue value;
    value.mKind = kText;
    value.mText = text;
    return value;
}

const VHDTTable* VHModTable::FindSpec(const std::string& name)
{
    // The pointer leads into the static schema and stays valid; null means that no table has that
    // name in any case.
    for (const VHDTTable& table : kVHDTTables)
        if (Same(name, table.name))
            return &table;
    return nullptr;
}

const char* VHModTable::GetTableName(const size_t index)
{
    // Null past the last table, so callers can count up until they get it.
    return index < kVHDTTableCount ? kVHDTTables[index].name : nullptr;
}

std::string VHModTable::MakeFieldName(const std::string& name)
{
    const auto upper = [](const char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](const char c) { return c >= 'a' && c <= 'z'; };
    const auto digit = [](const char c) { return c >= '0' && c <= '9'; };
    // Turns a layout name into the script form: "mFirstNodeID" becomes "first_node_id" and
    // "mHPMax" becomes "hp_max". A name of underscores only gives an empty text.
    size_t start = name.find_first_not_of('_');
    if (start == std::string::npos)
        return std::string();
    // The "m" is dropped only before a capital or a digit, so a name such as "max" keeps its first
    // letter.
    if (name.size() - start >= 2 && name[start] == 'm' &&
        (upper(name[start + 1]) || digit(name[start + 1])))
        ++start;
    std::string made;
    for (size_t k = start; k < name.size(); ++k) {
        const char c = name[k];
        if (upper(c) && k > start) {
            const char before = name[k - 1];
            const bool nextLower = k + 1 < name.size() && lower(name[k + 1]);
            // A capital starts a new word after a small letter or digit, or as the last capital of
            // a run when a small letter follows. That keeps "HP" together but parts it from "Max".
            if (lower(before) || digit(before) || (upper(before) && nextLower))
                made += '_';
        }
        made += upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return made;
}

bool VHModTable::HoldsStringID(const std::string& name)
{
    if (name.find("String") != std::string::npos)
        return true;
    // Needs at least one character ahead of the ending, so "NameID" alone does not count. The test
    // for "String" above minds the case, this one does not.
    return name.size() >= 7 && PlatStrICmp(name.c_str() + name.size() - 6, "NameID") == 0;
}

size_t VHModTable::RecordSize() const
{
    return static_cast<size_t>(mSpec->record->size);
}

std::vector<VHModTable::Lead> VHModTable::Leads() const
{
    std::vector<Lead> leads;
    size_t first = 0;
    for (uint64_t k = 0; mSpec != nullptr && k < mSpec->leadCount; ++k) {
        // Each entry has the form "name|alias[count]", where alias and count may be missing.
        // "a|b[3]" stands for three pairs of texts, six in all, so the next lead starts six
        // further on.
        const std::string text = mSpec->leads[k];
        Lead lead;
        const size_t bar = text.find('|');
        const size_t bracket = text.find('[');
        // npos is the largest size_t, so the smaller of the two is the mark that comes first, or
        // the whole text when there is none.
        lead.mName = text.substr(0, std::min(bar, bracket));
        if (bar != std::string::npos)
            lead.mAlias = text.substr(bar + 1, bracket == std::string::npos ? std::string::npos
                                                                            : bracket - bar - 1);
        if (bracket != std::string::npos) {
            size_t count = 0;
            std::from_chars(text.data() + bracket + 1, text.data() + text.size(), count);
            // A count of 0, or one that cannot be read, is taken as 1.
            lead.mCount = std::max<size_t>(count, 1);
        }
        lead.mFirst = first;
        // With an alias the texts alternate, name then alias, which is why Get and Set step by 2.
        first += lead.mCount * (lead.mAlias.empty() ? 1 : 2);
        leads.push_back(lead);
    }
    return leads;
}

bool VHModTable::FindLead(const std::string& name, Lead& found, bool& alias) const
{
    for (const Lead& lead : Leads()) {
        if (Same(name, lead.mName.c_str()) ||
            (!lead.mAlias.empty() && Same(name, lead.mAlias.c_str()))) {
            found = lead;
            // The lead's own name goes first: alias is true only when the name given matches the
            // alias alone.
            alias = !Same(name, lead.mName.c_str());
            return true;
        }
    }
    return false;
}

size_t VHModTable::GetLeadCount() const
{
    // The number of texts ahead of one record, and so the size of Row::mLeads in a loaded row.
    size_t count = 0;
    for (const Lead& lead : Leads())
        count += lead.mCount * (lead.mAlias.empty() ? 1 : 2);
    return count;
}

bool VHModTable::Load(const VHDTTable& spec, const std::vector<uint8_t>& image,
                      std::string& refusal)
{
    // Set ahead of everything else because RecordSize and GetLeadCount below read it. It stays set
    // after a refusal, when the table has no rows.
    mSpec = &spec;
    mTableName = spec.name;
    mRows.clear();
    mChanged = false;
    const size_t size = RecordSize();
    const size_t leads = GetLeadCount();
    Reader reader(image);
    // One row in file order: its lead texts, the record, then the list if the table has one. Save
    // writes the same order, so the two must change together.
    const auto readRow = [&](const bool withList, Row& row) {
        for (size_t k = 0; k < leads; ++k) {
            row.mLeads.emplace_back();
            if (!reader.Text(row.mLeads.back()))
                return false;
        }
        return reader.Bytes(size, row.mBytes) && (!withList || reader.List(row.mList));
    };
    // A record size of zero is refused at once, since reading such records would not move the
    // reader and the loops up to the end might not stop.
    bool read = size > 0;
    if (read && (spec.kind == kVHDTCounted || spec.kind == kVHDTCountedLeads)) {
        uint32_t count = 0;
        read = reader.U32(count);
        for (uint32_t k = 0; read && k < count; ++k) {
            // Rows are added one by one rather than reserved from count, so a count that is too
            // large stops at the first row the image cannot fill.
            mRows.emplace_back();
            read = readRow(false, mRows.back());
        }
    } else if (read && spec.kind == kVHDTEpochs) {
        while (read && !reader.AtEnd()) {
            uint32_t group = 0;
            read = reader.U32(group);
            // The stored number counts the rows after the head, so a 2 means three rows. The wider
            // k keeps the condition from holding for ever at the largest 32-bit group.
            for (uint64_t k = 0; read && k <= group; ++k) {
                mRows.emplace_back();
                mRows.back().mGroupHead = k == 0;
                read = readRow(true, mRows.back());
            }
        }
    } else if (read) {
        // These kinds store no row count: rows follow each other to the end, and a piece too short
        // for a row makes the load fail.
        while (read && !reader.AtEnd()) {
            mRows.emplace_back();
            read = readRow(spec.kind == kVHDTWithList, mRows.back());
        }
    }
    // Bytes left over after a counted table are refused too, as they mean that the layout does not
    // match.
    if (!read || !reader.AtEnd()) {
        mRows.clear();
        refusal = mTableName + ": the db file is not this table's form (" +
                  std::to_string(image.size()) + " bytes, records of " + std::to_string(size) + ")";
        return false;
    }
    // mFieldNames and mScriptNames run in parallel, which FindLayoutName needs. Own numbers go
    // into both lists unchanged, being in script form already.
    GetFieldNames(mFieldNames);
    mScriptNames.clear();
    for (const std::string& name : mFieldNames)
        mScriptNames.push_back(MakeFieldName(name));
    for (const OwnNumber& own : kModOwnNumbers) {
        if (mTableName == own.mTable) {
            mFieldNames.push_back(own.mField);
            mScriptNames.push_back(own.mField);
        }
    }
    // mNextSerial is not set back here, so a serial from before a reload does not turn up on
    // another row.
    for (Row& row : mRows)
        row.mSerial = mNextSerial++;
    const char* const nameFields[2] = {"label", "mName"};
    for (size_t k = 0; k < 2; ++k) {
        const VHDTField* const field = FindField(nameFields[k]);
        // Only text fields can name a row. The pointers are kept so that FindRow need not search
        // the fields for each row.
        mNameFields[k] = field != nullptr && field->type == kVHDTText ? field : nullptr;
    }
    return true;
}

void VHModTable::Save(std::vector<uint8_t>& output) const
{
    output.clear();
    if (mSpec == nullptr)
        return;
    const bool counted = mSpec->kind == kVHDTCounted || mSpec->kind == kVHDTCountedLeads;
    const bool lists = mSpec->kind == kVHDTWithList || mSpec->kind == kVHDTEpochs;
    if (counted)
        PutU32(output, mRows.size());
    for (size_t k = 0; k < mRows.size(); ++k) {
        const Row& row = mRows[k];
        if (mSpec->kind == kVHDTEpochs && row.mGroupHead) {
            // The group's count is taken from the head marks at each save, so adding or moving
            // rows only has to keep the marks right. Head, row, row, head gives the counts 2 and
            // 0.
            size_t following = 0;
            while (k + 1 + following < mRows.size() && !mRows[k + 1 + following].mGroupHead)
                ++following;
            PutU32(output, following);
        }
        // Lead texts are stored with their length and without an end zero.
        for (const std::string& lead : row.mLeads) {
            PutU32(output, lead.size());
            output.insert(output.end(), lead.begin(), lead.end());
        }
        output.insert(output.end(), row.mBytes.begin(), row.mBytes.end());
        if (lists) {
            PutU32(output, row.mList.size());
            for (const uint32_t value : row.mList)
                PutU32(output, value);
        }
    }
}

void VHModTable::GetFieldNames(std::vector<std::string>& names) const
{
    names.clear();
    if (mSpec == nullptr)
        return;
    // Layout order: leads with their aliases, then the record's fields, then the list.
    for (const Lead& lead : Leads()) {
        names.push_back(lead.mName);
        if (!lead.mAlias.empty())
            names.push_back(lead.mAlias);
    }
    for (uint64_t k = 0; k < mSpec->record->fieldCount; ++k)
        names.push_back(mSpec->record->fields[k].name);
    if (mSpec->subKey != nullptr)
        names.push_back(mSpec->subKey);
}

const VHDTField* VHModTable::FindField(const std::string& name) const
{
    // Finds fields of the record only; leads, the list and own numbers give null here.
    for (uint64_t k = 0; mSpec != nullptr && k < mSpec->record->fieldCount; ++k)
        if (Same(name, mSpec->record->fields[k].name))
            return &mSpec->record->fields[k];
    return nullptr;
}

bool VHModTable::IsListField(const std::string& name) const
{
    return mSpec != nullptr && Same(name, mSpec->subKey);
}

std::string VHModTable::FindLayoutName(const std::string& name) const
{
    // Layout names match in any case and go first; script names must match exactly. Both
    // "mfirstnodeid" and "first_node_id" give back "mFirstNodeID", if the table has that field.
    for (const std::string& field : mFieldNames)
        if (Same(name, field.c_str()))
            return field;
    for (size_t k = 0; k < mScriptNames.size(); ++k)
        if (mScriptNames[k] == name)
            return mFieldNames[k];
    return std::string();
}

bool VHModTable::IsOwnNumberOf(const std::string& name, const bool statistics) const
{
    for (const OwnNumber& own : kModOwnNumbers)
        if (mTableName == own.mTable && name == own.mField && (!statistics || own.mStatistics))
            return true;
    return false;
}

bool VHModTable::IsOwnNumber(const std::string& name) const
{
    return IsOwnNumberOf(name, false);
}

long VHModTable::GetFieldCount(const size_t row, const std::string& name) const
{
    // Own number, list, lead, field: Get asks in the same order, so that a count and the value
    // read for it belong to the same thing.
    if (IsOwnNumber(name))
        return 1;
    // A list may be empty and give 0, which is not the -1 of an unknown name.
    if (IsListField(name))
        return static_cast<long>(mRows[row].mList.size());
    Lead lead;
    bool alias = false;
    if (FindLead(name, lead, alias))
        return static_cast<long>(lead.mCount);
    const VHDTField* const field = FindField(name);
    if (field == nullptr)
        return -1;
    // A text is one value; its count in the schema is its size in bytes.
    if (field->type == kVHDTText)
        return 1;
    return field->type == kVHDTF32Pair ? 2 * field->count : field->count;
}

std::string_view VHModTable::NameText(const size_t row, const VHDTField* const field) const
{
    if (field == nullptr)
        return std::string_view();
    const char* const text =
        reinterpret_cast<const char*>(mRows[row].mBytes.data()) + field->offset;
    // strnlen stops at the field's end, because a text that fills it has no end zero. The view
    // points into the row's bytes and is good only until the row changes or moves.
    return std::string_view(text, strnlen(text, field->count));
}

std::string VHModTable::GetRowName(const size_t row) const
{
    // Takes the first that is there: the label field, mName, the schema's label for this row
    // index, and last "#" with the index, such as "#12".
    for (const VHDTField* const field : mNameFields) {
        const std::string_view text = NameText(row, field);
        if (!text.empty())
            return std::string(text);
    }
    for (uint64_t k = 0; mSpec != nullptr && k < mSpec->labelCheckCount; ++k)
        if (mSpec->labelChecks[k].row == static_cast<int64_t>(row))
            return mSpec->labelChecks[k].label;
    return "#" + std::to_string(row);
}

long VHModTable::FindRow(const std::string& name) const
{
    if (!name.empty() && name[0] == '#') {
        const char* const first = name.data() + 1;
        const char* const last = name.data() + name.size();
        uint64_t index = 0;
        if (first == last || *first < '0' || *first > '9')
            return -1;
        const std::from_chars_result result = std::from_chars(first, last, index);
        // The whole rest has to be a number of an existing row: "#12x", a number too large for 64
        // bits and an index past the end all give -1.
        if (result.ec != std::errc() || result.ptr != last || index >= mRows.size())
            return -1;
        return static_cast<long>(index);
    }
    const auto same = [&name](const std::string_view text) {
        // The lengths are compared first and then only that many characters, since a view into a
        // record need not end in a zero.
        return text.size() == name.size() &&
               PlatStrNICmp(text.data(), name.data(), text.size()) == 0;
    };
    for (size_t k = 0; k < mRows.size(); ++k) {
        // The row's name as GetRowName gives it, without making a text of it.
        const std::string_view label = NameText(k, mNameFields[0]);
        const std::string_view text = !label.empty() ? label : NameText(k, mNameFields[1]);
        // The first row that matches wins, so of several rows with one name the later ones are
        // reached only by "#index".
        if (!text.empty() ? same(text) : Same(GetRowName(k), name.c_str()))
            return static_cast<long>(k);
    }
    return -1;
}

long VHModTable::FindRowBySerial(const uint64_t serial) const
{
    // Serials are unique, so the search may start anywhere: at the row this thread found last
    // (in any table), where a script walking the rows in order finds the next one at once. Per
    // thread, since handlers read rows on the threads that announce their events.
    static thread_local size_t tSerialHint = 0;
    const size_t count = mRows.size();
    // The hint may come from a longer table, so it is used only when it lies within this one.
    const size_t start = tSerialHint < count ? tSerialHint : 0;
    for (size_t n = 0; n < count; ++n) {
        // Wraps around at the end, so every row is looked at once: with 5 rows and a start at 3
        // the order is 3, 4, 0, 1, 2.
        const size_t k = start + n < count ? start + n : start + n - count;
        if (mRows[k].mSerial == serial) {
            tSerialHint = k;
            return static_cast<long>(k);
        }
    }
    return -1;
}

bool VHModTable::Get(const size_t row, const std::string& name, const long index, VHModValue& value,
                     std::string& refusal) const
{
    const long count = GetFieldCount(row, name);
    if (count < 0) {
        refusal = "no field " + name;
        return false;
    }
    if (index < 0 || index >= count) {
        // Indexes count from 0 in the code and from 1 in the message.
        refusal = MakeFieldName(name) + " has " + std::to_string(count) +
                  " value(s), there is no " + std::to_string(index + 1) + ".";
        return false;
    }
    const Row& r = mRows[row];
    if (IsOwnNumber(name)) {
        const auto found = r.mOwnNumbers.find(name);
        // An own number that was not set reads as 0; HasOwnNumber tells the two apart.
        value = VHModValue::Number(found != r.mOwnNumbers.end() ? found->second : 0);
        return true;
    }
    if (IsListField(name)) {
        const uint32_t raw = r.mList[static_cast<size_t>(index)];
        // The list keeps raw 32-bit values: FFFFFFFF reads as -1 in a signed list and as
        // 4294967295 otherwise.
        value = VHModValue::Number(mSpec->subSigned ? static_cast<double>(static_cast<int32_t>(raw))
                                                    : static_cast<double>(raw));
        return true;
    }
    Lead lead;
    bool alias = false;
    if (FindLead(name, lead, alias)) {
        const size_t step = lead.mAlias.empty() ? 1 : 2;
        // For a lead with an alias that starts at 0, the alias of index 2 is text 0 + 1 + 2 * 2 =
        // 5.
        value = VHModValue::Text(
            r.mLeads[lead.mFirst + (alias ? 1 : 0) + static_cast<size_t>(index) * step]);
        return true;
    }
    const VHDTField* const field = FindField(name);
    // field cannot be null here: GetFieldCount gave no -1, and the other kinds of name have been
    // dealt with.
    const uint8_t* const bytes = r.mBytes.data() + field->offset;
    if (field->type == kVHDTText) {
        const char* const text = reinterpret_cast<const char*>(bytes);
        value = VHModValue::Text(std::string(text, strnlen(text, field->count)));
        return true;
    }
    value = VHModValue::Number(
        ReadNumber(bytes + static_cast<size_t>(index) * ValueWidth(field->type), field->type));
    return true;
}

bool VHModTable::Set(const size_t row, const std::string& name, const long index,
                     const VHModValue& value, std::string& refusal)
{
    const std::string made = MakeFieldName(name);
    const long count = GetFieldCount(row, name);
    if (count < 0) {
        refusal = "no field " + name;
        return false;
    }
    if (index < 0 || index >= count) {
        refusal = made + " has " + std::to_string(count) + " value(s), there is no " +
                  std::to_string(index + 1) + ".";
        return false;
    }
    Row& r = mRows[row];
    if (IsOwnNumber(name)) {
        if (value.mKind != VHModValue::kNumber) {
            refusal = made + " takes a number";
            return false;
        }
        r.mOwnNumbers[name] = value.mNumber;
        return true;
    }
    Lead lead;
    bool alias = false;
    // A list name is ruled out before leads and fields are searched; for a list both isLead and
    // field stay empty, which the code below takes as the sign for it.
    const bool isLead = !IsListField(name) && FindLead(name, lead, alias);
    const VHDTField* const field = IsListField(name) || isLead ? nullptr : FindField(name);
    const bool takesText = isLead || (field != nullptr && field->type == kVHDTText);
    if ((value.mKind == VHModValue::kText) != takesText) {
        refusal = made + (takesText ? " takes a text" : " takes a number");
        return false;
    }
    if (isLead) {
        const size_t step = lead.mAlias.empty() ? 1 : 2;
        r.mLeads[lead.mFirst + (alias ? 1 : 0) + static_cast<size_t>(index) * step] = value.mText;
        mChanged = true;
        return true;
    }
    if (takesText) {
        // One byte is kept for the end zero, so a field of 32 bytes takes 31 characters.
        if (value.mText.size() >= field->count) {
            refusal = made + " holds at most " + std::to_string(field->count - 1) + " characters";
            return false;
        }
        uint8_t* const bytes = r.mBytes.data() + field->offset;
        // Clears the whole field first, so that nothing of a longer old text stays behind the new
        // one in the saved record.
        std::memset(bytes, 0, field->count);
        std::memcpy(bytes, value.mText.data(), value.mText.size());
        mChanged = true;
        return true;
    }
    const uint8_t listType = mSpec->subSigned ? kVHDTS32 : kVHDTU32;
    const uint8_t type = field != nullptr ? field->type : listType;
    const double number = value.mNumber;
    if (type <= kVHDTU32) {
        const Bounds bounds = WholeBounds(type);
        // Written with a negation so that NaN is refused, as it equals nothing. Infinity equals
        // its own trunc but fails the bounds. Float fields skip this check.
        if (!(number == std::trunc(number)) || number < bounds.mLow || number > bounds.mHigh) {
            refusal = made + " takes a whole number from " + bounds.mLowText + " to " +
                      bounds.mHighText + ", not " + NumberText(number);
            return false;
        }
    }
    if (field == nullptr) {
        // The signed way keeps the bits of a negative number, which a direct cast to unsigned
        // would not be sure to do.
        r.mList[static_cast<size_t>(index)] =
            mSpec->subSigned ? static_cast<uint32_t>(static_cast<int32_t>(number))
                             : static_cast<uint32_t>(number);
    } else {
        WriteNumber(r.mBytes.data() + field->offset +
                        static_cast<size_t>(index) * ValueWidth(field->type),
                    type, number);
    }
    mChanged = true;
    return true;
}

bool VHModTable::ListAppend(const size_t row, const std::string& name, const double number,
                            std::string& refusal)
{
    if (!IsListField(name)) {
        refusal = MakeFieldName(name) + " is not a list that grows";
        return false;
    }
    std::vector<uint32_t>& list = mRows[row].mList;
    // Set only writes to an index that exists, so a place is made first and taken away again when
    // Set refuses the number.
    list.push_back(0);
    if (!Set(row, name, static_cast<long>(list.size() - 1), VHModValue::Number(number), refusal)) {
        list.pop_back();
        return false;
    }
    return true;
}

bool VHModTable::ListRemove(const size_t row, const std::string& name, const double number,
                            std::string& refusal)
{
    if (!IsListField(name)) {
        refusal = MakeFieldName(name) + " is not a list that grows";
        return false;
    }
    // Out-of-range and non-finite numbers hold no value of the list.
    const bool fits =
        std::isfinite(number) && (mSpec->subSigned ? number > -2147483649.0 && number < 2147483648.0
                                                   : number > -1.0 && number < 4294967296.0);
    std::vector<uint32_t>& list = mRows[row].mList;
    // The casts cut off the fraction, so the limits above lie a whole step outside the type's
    // range: 4294967295.5 still fits after the cut. Beyond them the cast would be undefined, hence
    // the plain 0 that is not searched for.
    const uint32_t wanted = !fits              ? 0
                            : mSpec->subSigned ? static_cast<uint32_t>(static_cast<int32_t>(number))
                                               : static_cast<uint32_t>(number);
    const auto found = fits ? std::find(list.begin(), list.end(), wanted) : list.end();
    if (found == list.end()) {
        refusal = MakeFieldName(name) + " does not hold that value";
        return false;
    }
    // Only the first match goes; further equal values stay in the list.
    list.erase(found);
    mChanged = true;
    return true;
}

bool VHModTable::SetList(const size_t row, const std::string& name,
                         const std::vector<double>& numbers, std::string& refusal)
{
    if (!IsListField(name)) {
        refusal = MakeFieldName(name) + " is not a list that grows";
        return false;
    }
    std::vector<uint32_t>& list = mRows[row].mList;
    // All or nothing: one refused number brings back the old list and also mChanged, which the
    // numbers accepted before it have already set.
    const std::vector<uint32_t> old = list;
    const bool wasChanged = mChanged;
    list.assign(numbers.size(), 0);
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (!Set(row, name, static_cast<long>(k), VHModValue::Number(numbers[k]), refusal)) {
            list = old;
            mChanged = wasChanged;
            return false;
        }
    }
    // Needed for an empty list, for which the loop makes no call to Set.
    mChanged = true;
    return true;
}

void VHModTable::SetOwnList(const size_t row, const std::vector<int64_t>& list)
{
    mRows[row].mOwnList = list;
    // Tells an empty list that was set from no list at all.
    mRows[row].mOwnListSet = true;
    mChanged = true;
    mHasOwnLists = true;
}

void VHModTable::SetOwnMark(const size_t row, const bool mark)
{
    mRows[row].mOwnMark = mark;
    // Tells a mark set to false from one that was not set.
    mRows[row].mOwnMarkSet = true;
    mChanged = true;
    mHasOwnMarks = true;
}

bool VHModTable::HasOwnNumber(const size_t row, const std::string& name) const
{
    return mRows[row].mOwnNumbers.count(name) != 0;
}

double VHModTable::GetOwnNumber(const size_t row, const std::string& name) const
{
    const auto found = mRows[row].mOwnNumbers.find(name);
    return found != mRows[row].mOwnNumbers.end() ? found->second : 0;
}

long VHModTable::CopyStats(const size_t target, const size_t source)
{
    long copied = 0;
    for (uint64_t k = 0; k < mSpec->record->fieldCount; ++k) {
        const VHDTField& field = mSpec->record->fields[k];
        // Only fields the schema marks as statistics are copied, each with all its values as raw
        // bytes; the target keeps the rest, such as its name, unless that is marked too.
        if (field.stat != 1)
            continue;
        const size_t width = static_cast<size_t>(field.count) * kTypeSize[field.type];
        std::memcpy(mRows[target].mBytes.data() + field.offset,
                    mRows[source].mBytes.data() + field.offset, width);
        ++copied;
    }
    for (const OwnNumber& own : kModOwnNumbers) {
        if (mTableName != own.mTable || !own.mStatistics)
            continue;
        const auto found = mRows[source].mOwnNumbers.find(own.mField);
        if (found != mRows[source].mOwnNumbers.end())
            mRows[target].mOwnNumbers[own.mField] = found->second;
        else
            mRows[target].mOwnNumbers.erase(own.mField);
        ++copied;
    }
    if (copied > 0)
        mChanged = true;
    return copied;
}

size_t VHModTable::AddRow(const size_t templateRow, const long place)
{
    // A full copy, own values included, made before the insert can move the rows. It is not a
    // head, so it joins the group it lands in, and its new serial keeps serials unique.
    Row row = mRows[templateRow];
    row.mGroupHead = false;
    row.mSerial = mNextSerial++;
    size_t at = mRows.size();
    if (place >= 0) {
        at = std::min(static_cast<size_t>(place), mRows.size());
    } else if (mSpec->kind == kVHDTEpochs) {
        // Without a place, a row of an epoch table goes to the end of its template's group: with
        // heads at 0 and 4 and the template at 1 it is put at 4. In the last group that is the
        // table's end.
        for (size_t k = templateRow + 1; k < mRows.size(); ++k) {
            if (mRows[k].mGroupHead) {
                at = k;
                break;
            }
        }
    }
    mRows.insert(mRows.begin() + static_cast<long>(at), std::move(row));
    mChanged = true;
    return at;
}

size_t VHModTable::AddGroup(const size_t templateRow)
{
    // Starts a group at the table's end with a copy of the template as its head. Unlike AddRow it
    // does not take over the template's own list and mark.
    Row row = mRows[templateRow];
    row.mGroupHead = true;
    row.mSerial = mNextSerial++;
    row.mOwnListSet = false;
    row.mOwnMarkSet = false;
    row.mOwnList.clear();
    mRows.push_back(std::move(row));
    mChanged = true;
    return mRows.size() - 1;
}

size_t VHModTable::CountGroups() const
{
    return static_cast<size_t>(
        std::count_if(mRows.begin(), mRows.end(), [](const Row& row) { return row.mGroupHead; }));
}

size_t VHModTable::FindGroupHead(const size_t row) const
{
    if (row == 0)
        return row;
    // Walks back from the row itself, so a head is its own answer; a row past the end starts from
    // the last one. The test comes before the decrement, so k stops at 0 without wrapping.
    for (size_t k = std::min(row + 1, mRows.size()); k-- > 0;)
        if (mRows[k].mGroupHead)
            return k;
    return 0;
}

size_t VHModTable::MoveToGroup(const size_t row, const size_t other)
{
    // Kept by serial because erasing the row may shift the index of other by one.
    const uint64_t serial = mRows[other].mSerial;
    Row moved = std::move(mRows[row]);
    mRows.erase(mRows.begin() + static_cast<long>(row));
    const long found = FindRowBySerial(serial);
    size_t at = mRows.size();
    // Looks for the next head after other, so the row becomes the last of that group. If no head
    // follows, or other is not found again, it goes to the table's end.
    for (size_t k = found < 0 ? mRows.size() : static_cast<size_t>(found) + 1; k < mRows.size();
         ++k) {
        if (mRows[k].mGroupHead) {
            at = k;
            break;
        }
    }
    mRows.insert(mRows.begin() + static_cast<long>(at), std::move(moved));
    mChanged = true;
    return at;
}

void VHModTable::TakeBackRow(const size_t row)
{
    // Takes the record out in every kind of table, where RemoveRow may leave a blank in its place;
    // the rows after it move down by one.
    mRows.erase(mRows.begin() + static_cast<long>(row));
}

void VHModTable::RemoveRow(const size_t row)
{
    // Tables with a gap image keep a blank record in the row's place, so the indexes of the other
    // rows do not shift. The head mark and the number of lead texts are carried over to keep the
    // saved layout whole.
    if (mSpec->gapImage != nullptr) {
        Row blank;
        blank.mBytes.assign(mSpec->gapImage, mSpec->gapImage + RecordSize());
        blank.mGroupHead = mRows[row].mGroupHead;
        // A new serial, so that a search for the removed row's serial does not find the blank.
        blank.mSerial = mNextSerial++;
        blank.mLeads.assign(mRows[row].mLeads.size(), std::string());
        mRows[row] = std::move(blank);
    } else {
        mRows.erase(mRows.begin() + static_cast<long>(row));
    }
    mChanged = true;
}

long VHModTable::FindFreeTechnologyID(const size_t head) const
{
    VHModValue value;
    std::string refusal;
    long start = 0;
    // The search starts at the head's mFirstNodeID, or at 0 when the head or that field is
    // missing.
    if (head < mRows.size() && Get(head, "mFirstNodeID", 0, value, refusal))
        start = static_cast<long>(value.mNumber);
    std::set<long> used;
    size_t group = 0;
    for (size_t k = 0; k < mRows.size(); ++k) {
        // Heads are passed over: their numbers do not count as used technology ids.
        if (k == 0 || mRows[k].mGroupHead) {
            group = k;
            continue;
        }
        if (!Get(k, "mID", 0, value, refusal))
            continue;
        const long id = static_cast<long>(value.mNumber);
        used.insert(id);
        // Moves past the ids of this group from the start on: with a start of 100 and the ids 100,
        // 101 and 103 it ends at 104, leaving the gap at 102 unused.
        if (group == head && id >= start)
            start = id + 1;
    }
    // Ids must be free in the whole table, so one that another group uses is stepped over: if 104
    // is taken there, the result is 105.
    while (used.count(start) != 0)
        ++start;
    return start;
}
