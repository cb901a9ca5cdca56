#include "VHProphetRoot.h"

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <vector>

#include "VHDemoRoot.h"
#include "VHRandomMapRoot.h"

namespace VHProphetRoot {

namespace {

// The casters' types in the prophets' root.
constexpr long kCasterTypes[] = {216, 217, 218};
// The caster's most power and its gain every five seconds: enough for a cast now and then.
constexpr long kCasterPower = 100;
constexpr long kCasterPowerGain = 25;
// The technologies that the explorers of the sea and of the air wait for, researched from the
// start.
constexpr long kResearchedTechnologies[] = {2023, 10008};

// Columns of a calamity row: its label, its id (the row), its kind and its protective flag.
constexpr std::size_t kLabelColumn = 0;
constexpr std::size_t kIdColumn = 1;
constexpr std::size_t kKindColumn = 2;
constexpr std::size_t kProtectiveColumn = 22;
constexpr std::size_t kRangeColumn = 24;
// The casting range of the rows made, in tiles: a caster casts at a building from beside it.
constexpr const char* kCastingRange = "8";

// Calamity kinds of the class registry.
constexpr long kEarthquake = 3;
constexpr long kHurricane = 4;
constexpr long kPlague = 7;
constexpr long kLeprosy = 8;
constexpr long kFire = 10;
constexpr long kMorale = 13;
constexpr long kTimeWarp = 14;
constexpr long kTeleport = 15;
constexpr long kAreaEffect = 16;
constexpr long kExtraDamage = 17;

// A row of the prophets' table: its number, its label, the kind of class it makes and whether it
// protects the caster's side.
struct Row
{
    long mNumber;
    const char* mLabel;
    long mKind;
    bool mProtective;
};

const Row kRows[] = {
    {3, "earthquake", kEarthquake, false},
    {4, "hurricane", kHurricane, false},
    {7, "plague", kPlague, false},
    {8, "famine", kLeprosy, false},
    {10, "fire", kFire, false},
    {13, "shield battery", kMorale, true},
    {14, "negative morale", kMorale, false},
    {15, "time warp", kTimeWarp, false},
    {16, "teleport", kTeleport, false},
    {17, "inferno", kAreaEffect, false},
    {18, "anti-matter storm", kAreaEffect, false},
    {19, "nano virus", kExtraDamage, false},
    {20, "despair", kMorale, false},
    {21, "dread", kMorale, false},
    {22, "doubt", kMorale, false},
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, char separator)
{
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : std::string(1, separator)) + parts[k];
    return text;
}

// The first row of the table's kind: the model of the rows made of that kind.
const std::vector<std::string>* Model(const std::vector<std::vector<std::string>>& rows, long kind)
{
    for (const std::vector<std::string>& row : rows) {
        if (row.size() > kRangeColumn && row[kKindColumn] == std::to_string(kind))
            return &row;
    }
    return nullptr;
}

// Inserts `fields` into the record of unit type `type` behind its type line; false without it.
bool AddTypeFields(std::string& table, long type, const std::string& fields)
{
    const std::string id = "\n  mUnitType: " + std::to_string(type) + "\n";
    const std::size_t at = table.find(id);
    if (at == std::string::npos)
        return false;
    table.insert(at + id.size(), fields);
    return true;
}

} // namespace

long CalamityTechnology(long calamity)
{
    return calamity == VHDemoRoot::kDemoVolcanoCalamity ? VHDemoRoot::kDemoVolcanoTechnology
                                                        : 1960 + calamity;
}

std::string CalamityRows(const std::string& rows)
{
    const std::size_t header = rows.find("\nlabel,");
    if (header == std::string::npos)
        return std::string();
    const std::size_t body = rows.find('\n', header + 1);
    if (body == std::string::npos)
        return std::string();
    std::vector<std::vector<std::string>> table;
    for (const std::string& line : Split(rows.substr(body + 1), '\n')) {
        if (!line.empty())
            table.push_back(Split(line, ','));
    }
    std::vector<std::vector<std::string>> made = table;
    for (const Row& row : kRows) {
        const std::vector<std::string>* const model = Model(table, row.mKind);
        if (model == nullptr)
            return std::string();
        std::vector<std::string> fields = *model;
        fields[kLabelColumn] = row.mLabel;
        fields[kIdColumn] = std::to_string(row.mNumber);
        fields[kProtectiveColumn] = row.mProtective ? "true" : "false";
        fields[kRangeColumn] = kCastingRange;
        const std::size_t at = static_cast<std::size_t>(row.mNumber);
        if (made.size() <= at)
            made.resize(at + 1);
        made[at] = fields;
    }
    std::string text = rows.substr(0, body + 1);
    for (const std::vector<std::string>& fields : made)
        text += Join(fields, ',') + "\n";
    return text;
}

bool WriteCalamities(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data" / "db";
    std::string rows;
    std::string tree;
    std::string table;
    if (!VHRandomMapRoot::ReadFile(data / "dbcalamity.csv", rows, error) ||
        !VHRandomMapRoot::ReadFile(data / "dbtechtree.yaml", tree, error) ||
        !VHRandomMapRoot::ReadFile(data / "dbobjects.yaml", table, error))
        return false;
    const std::string calamities = CalamityRows(rows);
    if (calamities.empty()) {
        error = "the root's calamity table lacks a row of a kind the casters cast";
        return false;
    }
    // The calamity technologies are never researched: they are the casters' commands.
    std::string parents;
    for (const long type : kCasterTypes)
        parents += (parents.empty() ? "" : ", ") + std::to_string(type);
    std::string nodes;
    for (const long calamity : kCasterCalamities) {
        if (calamity == VHDemoRoot::kDemoVolcanoCalamity)
            continue;
        nodes += "  - label: call calamity " + std::to_string(calamity) +
                 "\n    mID: " + std::to_string(CalamityTechnology(calamity)) +
                 "\n    mKind: 5\n    mCalamity: " + std::to_string(calamity) +
                 "\n    mObsoleteEpoch: 13\n    parents: [" + parents + "]\n";
    }
    for (const long technology : kResearchedTechnologies)
        nodes += "  - label: researched " + std::to_string(technology) +
                 "\n    mID: " + std::to_string(technology) +
                 "\n    mKind: 7\n"
                 "    mObsoleteEpoch: 13\n";
    const std::string volcano =
        "    mID: " + std::to_string(VHDemoRoot::kDemoVolcanoTechnology) + "\n";
    const std::size_t call = tree.find(volcano);
    const std::size_t firstEnd = tree.find("- epoch:\n    label: Epoch 1 Age");
    if (call == std::string::npos || firstEnd == std::string::npos || firstEnd < call) {
        error = "the root's technology tree lacks the call of the volcano in its first epoch";
        return false;
    }
    tree.insert(firstEnd, nodes);
    tree.insert(call + volcano.size(), "    mKind: 5\n");
    // The casters list every calamity technology, with the power to cast them.
    std::string list;
    for (const long calamity : kCasterCalamities)
        list += (list.empty() ? "" : ", ") + std::to_string(CalamityTechnology(calamity));
    const std::string fields = "  mNumAttributes: " + std::to_string(std::size(kCasterCalamities)) +
                               "\n  mAttributes: [" + list +
                               "]\n  mPower: " + std::to_string(kCasterPower) +
                               "\n  mPowerRegeneration: " + std::to_string(kCasterPowerGain) + "\n";
    for (const long type : kCasterTypes) {
        if (!AddTypeFields(table, type, fields)) {
            error = "the root's unit classes lack the caster of type " + std::to_string(type);
            return false;
        }
    }
    return VHRandomMapRoot::WriteFile(data / "dbcalamity.csv", calamities, error) &&
           VHRandomMapRoot::WriteFile(data / "dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(data / "dbobjects.yaml", table, error);
}

} // namespace VHProphetRoot
