// The random maps' classes in a root that holds the ferry's islands too: the options the ferry's
// game writes in turn keep every row the others need; the default root holds a script of each
// map type and the tables they name, which the random maps' options keep as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "VHDbDataRoot.h"
#include "VHDemoRoot.h"
#include "VHMapTypeRoot.h"
#include "VHRandomMapRoot.h"

namespace {

// The row of the class table that holds the unit type, from its name line to the next row.
std::string RowOf(const std::string& table, long type)
{
    const std::size_t at = table.find("\n  mUnitType: " + std::to_string(type) + "\n");
    if (at == std::string::npos)
        return "";
    const std::size_t begin = table.rfind("\n- mName: ", at);
    const std::size_t end = table.find("\n- mName: ", at);
    return table.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin);
}

// Written as the ferry's game writes its root, every class that random maps name keeps its own
// row beside the islands' sea transports (classes 111 to 114), and the grass grows a decoration,
// which takes no building's place.
TEST(VHRandomMapRootTest, TheRandomMapsClassesKeepTheirRowsBesideTheIslandsSeaTransports)
{
    VHDbDataRoot::Folder root;
    std::string error;
    for (bool (*const write)(const std::string&, std::string&) :
         {&VHDemoRoot::WriteDemoRoot, &VHRandomMapRoot::WriteRandomMaps,
          &VHDemoRoot::WriteThreeKinds, &VHDemoRoot::WriteTwoIslands,
          &VHDemoRoot::WriteFerryIslands})
        ASSERT_TRUE(write(root.mNative, error)) << error;
    std::string table;
    ASSERT_TRUE(VHRandomMapRoot::ReadFile(
        std::filesystem::path(root.mNative) / "Data" / "db" / "dbobjects.yaml", table, error))
        << error;
    for (const VHRandomMapRoot::Class& c : VHRandomMapRoot::Classes()) {
        SCOPED_TRACE(c.mName);
        // The demo's own river boat holds the boar's row, which no island script names.
        if (c.mNumber == 108)
            continue;
        EXPECT_EQ(RowOf(table, c.mNumber).rfind("- mName: " + std::string(c.mName) + "\n", 0), 0u)
            << RowOf(table, c.mNumber);
    }
    const char* const transports[] = {"troopship3", "troopship7", "troopship9", "troopship13"};
    for (long k = 0; k < 4; ++k) {
        EXPECT_EQ(RowOf(table, 111 + k).rfind("- mName: " + std::string(transports[k]) + "\n", 0),
                  0u)
            << RowOf(table, 111 + k);
    }
    EXPECT_NE(RowOf(table, VHRandomMapRoot::kGrassTuft).find("\n  mIsDecoration: 1\n"),
              std::string::npos);
}

// The default root holds the map types' scripts with the classes, textures, animals and starting
// citizens they name; writing the random maps (and the map types) into it afterwards adds its
// scripts but leaves those tables byte for byte as they were.
TEST(VHRandomMapRootTest, TheDefaultRootsMapTypesTablesAreWrittenOnce)
{
    VHDbDataRoot::Folder root;
    std::string error;
    ASSERT_TRUE(VHDemoRoot::WriteDemoRoot(root.mNative, error)) << error;
    const std::filesystem::path data = std::filesystem::path(root.mNative) / "Data";
    for (const char* const name : VHMapTypeRoot::kMapTypeScripts) {
        std::string script;
        ASSERT_TRUE(VHRandomMapRoot::ReadFile(
            data / VHRandomMapRoot::kScriptsFolder / (std::string(name) + ".rmv"), script, error))
            << error;
        EXPECT_EQ(script.rfind("UseMapGenerator \"Default\"\n", 0), 0u) << name;
    }
    const char* const tables[] = {"dbanimals.csv", "dbterrain.csv", "dbobjects.yaml",
                                  "dbworld.csv"};
    std::string before[4];
    for (size_t k = 0; k < 4; ++k)
        ASSERT_TRUE(VHRandomMapRoot::ReadFile(data / "db" / tables[k], before[k], error)) << error;
    EXPECT_NE(before[2].find("\n- mName: Gold Deposit\n"), std::string::npos);
    ASSERT_TRUE(VHRandomMapRoot::WriteRandomMaps(root.mNative, error)) << error;
    ASSERT_TRUE(VHMapTypeRoot::WriteMapTypeMaps(root.mNative, error)) << error;
    for (size_t k = 0; k < 4; ++k) {
        std::string after;
        ASSERT_TRUE(VHRandomMapRoot::ReadFile(data / "db" / tables[k], after, error)) << error;
        EXPECT_EQ(after, before[k]) << tables[k];
    }
}

// The row of the class table named `name`, from its name line to the next row.
std::string RowNamed(const std::string& table, const std::string& name)
{
    const std::size_t begin = table.find("- mName: " + name + "\n");
    if (begin == std::string::npos)
        return "";
    const std::size_t end = table.find("\n- mName: ", begin);
    return table.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
}

// A field's value in a row, 0 when the row does not give it.
double FieldOf(const std::string& row, const std::string& field)
{
    const std::size_t at = row.find("\n  " + field + ": ");
    return at == std::string::npos ? 0.0 : std::stod(row.substr(at + field.size() + 5));
}

// Every soldier a player of the generated root fields sees: the demo's starting and trained
// people, and each land unit that the scenario editor lets a designer place. A class without a
// line of sight reveals nothing around it and notices no enemy.
TEST(VHRandomMapRootTest, TheSoldiersOfTheGeneratedRootSee)
{
    VHDbDataRoot::Folder root;
    std::string error;
    ASSERT_TRUE(VHDemoRoot::WriteDemoRoot(root.mNative, error)) << error;
    ASSERT_TRUE(VHDemoRoot::WriteEditorUnits(root.mNative, error)) << error;
    std::string table;
    ASSERT_TRUE(VHRandomMapRoot::ReadFile(
        std::filesystem::path(root.mNative) / "Data" / "db" / "dbobjects.yaml", table, error))
        << error;
    for (const char* const name : {"soldier", "archer", "citizen", "swordsman", "spearman"}) {
        const std::string row = RowNamed(table, name);
        ASSERT_FALSE(row.empty()) << name;
        EXPECT_GT(FieldOf(row, "mLineOfSight"), 0.0) << row;
    }
    long placeable = 0;
    for (std::size_t at = table.find("- mName: "); at != std::string::npos;
         at = table.find("\n- mName: ", at + 1)) {
        const std::size_t begin = table[at] == '\n' ? at + 1 : at;
        const std::size_t end = table.find("\n- mName: ", begin);
        const std::string row =
            table.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
        if (row.find("\n  mIsPlayerPlaceable: 1\n") == std::string::npos ||
            FieldOf(row, "mMaxVelocity") <= 0.0 || FieldOf(row, "mCategory") != 5.0)
            continue;
        ++placeable;
        EXPECT_GT(FieldOf(row, "mLineOfSight"), 0.0) << row;
    }
    EXPECT_GT(placeable, 0);
}

} // namespace
