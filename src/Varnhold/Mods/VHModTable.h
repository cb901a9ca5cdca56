// One game database table opened for mods: Load turns a table image (the bytes of db\<name>.dat)
// into rows whose fields are read and written by name, with type and range checks and refusal
// texts meant for a mod's author; rows can be added, blanked, removed and regrouped, the list of a
// row can grow and shrink, and rows carry extra data the image has no room for (own numbers, an
// own list, an own mark). Save writes the table back as an image of the same form: a table loaded
// and saved unchanged gives the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct VHDTField;
struct VHDTTable;

// The per-row numbers that mods may add to rows of dbobjects, dbeffects and dbtechtree.
enum VHModOwnNumber : long
{
    kVHModOwnGoalQueues = 0,
    kVHModOwnWorkRadius = 1,
    kVHModOwnRunOnLoad = 2,
    kVHModOwnCanMoveInSpace = 3,
    kVHModOwnPackedType = 4,
    kVHModOwnRemainsType = 5,
    kVHModOwnHasSpecialAttack = 6,
    kVHModOwnComputerFirstGoal = 7,
    kVHModOwnNumberCount = 8,
};

// The field name of an own number ("goal_queues", ...) and the table whose rows carry it
// ("dbobjects", ...); null past the last.
const char* VHModGetOwnNumberName(VHModOwnNumber number);
const char* VHModGetOwnNumberTable(VHModOwnNumber number);

// A field value: a number (64-bit float) or a text.
struct VHModValue
{
    static constexpr uint8_t kNumber = 0;
    static constexpr uint8_t kText = 1;

    uint8_t mKind = kNumber;
    double mNumber = 0;
    std::string mText;

    static VHModValue Number(double number);
    static VHModValue Text(const std::string& text);
};

class VHModTable
{
public:
    struct Row
    {
        std::vector<uint8_t> mBytes;
        std::vector<std::string> mLeads;
        std::vector<uint32_t> mList;
        bool mGroupHead = false;
        uint64_t mSerial = 0;
        bool mOwnListSet = false;
        std::vector<int64_t> mOwnList;
        bool mOwnMarkSet = false;
        bool mOwnMark = false;
        std::map<std::string, double> mOwnNumbers;
    };

    static const VHDTTable* FindSpec(const std::string& name);
    static const char* GetTableName(size_t index);
    static std::string MakeFieldName(const std::string& name);
    static bool HoldsStringID(const std::string& name);

    bool Load(const VHDTTable& spec, const std::vector<uint8_t>& image, std::string& refusal);
    void Save(std::vector<uint8_t>& output) const;

    void GetFieldNames(std::vector<std::string>& names) const;
    const VHDTField* FindField(const std::string& name) const;
    bool IsListField(const std::string& name) const;
    std::string FindLayoutName(const std::string& name) const;
    long GetFieldCount(size_t row, const std::string& name) const;
    size_t GetLeadCount() const;
    std::string GetRowName(size_t row) const;
    long FindRow(const std::string& name) const;
    long FindRowBySerial(uint64_t serial) const;

    bool Get(size_t row, const std::string& name, long index, VHModValue& value,
             std::string& refusal) const;
    bool Set(size_t row, const std::string& name, long index, const VHModValue& value,
             std::string& refusal);
    bool ListAppend(size_t row, const std::string& name, double number, std::string& refusal);
    bool ListRemove(size_t row, const std::string& name, double number, std::string& refusal);
    bool SetList(size_t row, const std::string& name, const std::vector<double>& numbers,
                 std::string& refusal);
    void SetOwnList(size_t row, const std::vector<int64_t>& list);
    void SetOwnMark(size_t row, bool mark);
    bool IsOwnNumber(const std::string& name) const;
    bool HasOwnNumber(size_t row, const std::string& name) const;
    double GetOwnNumber(size_t row, const std::string& name) const;

    long CopyStats(size_t target, size_t source);
    size_t AddRow(size_t templateRow, long place);
    size_t AddGroup(size_t templateRow);
    size_t CountGroups() const;
    size_t FindGroupHead(size_t row) const;
    size_t MoveToGroup(size_t row, size_t other);
    void TakeBackRow(size_t row);
    void RemoveRow(size_t row);
    long FindFreeTechnologyID(size_t head) const;

    const VHDTTable* mSpec = nullptr;
    std::string mTableName;
    std::vector<std::string> mFieldNames;
    std::vector<std::string> mScriptNames;
    std::vector<Row> mRows;
    uint64_t mNextSerial = 1;
    bool mChanged = false;
    bool mHasOwnLists = false;
    bool mHasOwnMarks = false;

private:
    // One lead as a table names it: "name|alias[N]".
    struct Lead
    {
        std::string mName;
        std::string mAlias;
        size_t mCount = 1; // texts of the name (N, 1 when N is 0 or 1)
        size_t mFirst = 0; // index of its first text among a row's lead texts
    };
    std::vector<Lead> Leads() const;
    // The lead of that name or alias: its index in Leads() and whether the alias matched.
    bool FindLead(const std::string& name, Lead& lead, bool& alias) const;
    size_t RecordSize() const;
    // The row's text in a name field, up to its first zero byte; empty for no field.
    std::string_view NameText(size_t row, const VHDTField* field) const;
    // The text fields "label" and "mName" that name rows (null when the table has none), found
    // once by Load so that finding a row by name passes over the rows only.
    const VHDTField* mNameFields[2] = {nullptr, nullptr};
    bool IsOwnNumberOf(const std::string& name, bool statistics) const;
};
