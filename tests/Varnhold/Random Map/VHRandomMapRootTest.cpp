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

} // namespace
