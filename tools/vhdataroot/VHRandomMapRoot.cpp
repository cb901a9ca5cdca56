#include "VHRandomMapRoot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "VHDemoModels.h"

namespace VHRandomMapRoot {

namespace {

// A class's fields beyond its number, name and footprint, as the game's own data gives them: what
// a resource yields and how much (food 2, wood 3, stone 4, gold 5, iron 6), which family marks
// the hunted animals (17) and the fish (18), where animals walk, what blocks the tiles, and the
// demo's model of the class's kind (`Figure`), so that a map's nature can be seen, gathered and
// hunted and its forests found by the map analysis.
std::string Resource(long kind, long amount, bool blocks)
{
    return "  mCategory: 1\n  mHitPoints: 10\n  mIsGaiaPlaceable: 1\n  mResourceType: " +
           std::to_string(kind) + "\n  mResourceAmount: " + std::to_string(amount) + "\n" +
           (blocks ? "  mIsObstacle: 1\n  mBlocksTile: 1\n" : "");
}
std::string Tree()
{
    return Resource(3, 100, false) + "  mIsObstacle: 1\n  mCanCrossForest: 1\n";
}
std::string Animal(long family)
{
    return "  mCategory: 5\n  mHitPoints: 20\n  mMaxVelocity: 2\n  mIsGaiaPlaceable: 1\n"
           "  mFamily: " +
           std::to_string(family) +
           "\n  mResourceType: 2\n  mResourceAmount: 100\n  mCanMoveOnLand: 1\n"
           "  mCanMoveOnSand: 1\n";
}
std::string Fish()
{
    return Resource(2, 200, false) + "  mFamily: 18\n";
}
std::string PlayerUnit()
{
    return "  mCategory: 2\n  mHitPoints: 500\n  mIsPlayerPlaceable: 1\n";
}
// Grass tufts yield nothing and block nothing: they only decorate.
std::string Decoration()
{
    return "  mCategory: 1\n  mHitPoints: 1\n  mIsGaiaPlaceable: 1\n  mIsDecoration: 1\n";
}
// The demo's model of a kind: trees show its tree, the deposits its gold mine.
std::string Figure(const char* figure)
{
    const long graphic = VHDemoRoot::DemoFigureGraphic(figure);
    return graphic < 0 ? std::string()
                       : "  mGraphic: " + std::to_string(graphic) + "\n  mScale: 1\n";
}

} // namespace

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

const std::vector<Class>& Classes()
{
    static const std::vector<Class> classes = {
        {kStoneQuarry, "Stone Quarry", 2, Resource(4, 400, true) + Figure("fig_goldmine")},
        {kGoldDeposit, "Gold Deposit", 2, Resource(5, 400, true) + Figure("fig_goldmine")},
        {kBerryBush, "Berry Bush", 1, Resource(2, 100, true)},
        {kIronDeposit, "Iron Deposit", 2, Resource(6, 400, true) + Figure("fig_goldmine")},
        {kFishSchool, "Fish School", 1, Fish()},
        {105, "Oak Tree", 1, Tree() + Figure("fig_tree")},
        {106, "Palm Tree", 1, Tree() + Figure("fig_tree")},
        {107, "Wild Deer", 1, Animal(17)},
        {108, "Wild Boar", 1, Animal(17)},
        {109, "Start Town Center", 4, PlayerUnit()},
        // Rows that no other part of the root claims: the demo's sea transports take 110 to
        // 114, and a root with both keeps its transports and the grass's decoration.
        {115, "Scout Rider", 1, PlayerUnit()},
        {116, "Stone Wall", 1, PlayerUnit()},
        {117, "Lookout Tower", 2, PlayerUnit()},
        {kGrassTuft, "Grass Tuft", 1, Decoration()},
    };
    return classes;
}

std::string ScriptName(const Class& c)
{
    std::string name;
    for (const char* p = c.mName; *p != '\0'; ++p) {
        if (*p != ' ')
            name += *p;
    }
    return name;
}

const std::vector<std::pair<std::string, std::string>>& Scripts()
{
    static const std::vector<std::pair<std::string, std::string>> scripts = {
        {"Highlands", "// Highlands: land around every player, forests, resources and herds.\n"
                      "UseMapGenerator \"Default\"\n"
                      "StringTableID 990001\n"
                      "MaxIntElevation 20\n"
                      "MinIntElevation -10\n"
                      "LandElevationThreshold 2\n"
                      "PercentLand 0.7\n"
                      "DefineForest (1, Grass, OakTree, PalmTree)\n"
                      "DefineForest (2, Grass, PalmTree)\n"
                      "AvailableForests (2, 1)\n"
                      "ResourcePerPlayer (Gold, 2)\n"
                      "ResourcePerPlayer (Stone, 1)\n"
                      "ResourcePerNeutralLand (Berry, 3)\n"
                      "ResourcePlacementLimit (Gold, 6, 20)\n"
                      "DefineHerd (1, WildDeer, 4, 8, 16)\n"
                      "DefineHerd (2, WildBoar, 2, 10, 20)\n"
                      "DefineRandomHerdSet (1, 2)\n"
                      "HerdPerPlayer (1, 2)\n"
                      "RandomHerdPerNeutral (1)\n"
                      "DeclareRandomMapTerrain (1, Grass)\n"
                      "RandomMapTerrainRange (1, -10, -1, Water)\n"
                      "TerrainRegion (0, 100, 1)\n"
                      "PlaceUnit (StartTownCenter, -2, -2)\n"
                      "PlaceUnit (LookoutTower, 3, 1, 90)\n"
                      "PlaceUnitInRing (ScoutRider, 4, 6)\n"
                      "#if GT($PlayerCount, 2)\n"
                      "PlaceWall (StoneWall, -6, -6, 6, -6)\n"
                      "#endif\n"},
        {"Rivers", "UseMapGenerator \"Default\"\n"
                   "#include \"Rivers Common\"\n"
                   "PlayerInnerRadius Between(0.4, 0.6)\n"
                   "NumInnerNeutrals OneOf(0, 1, 2)\n"
                   "MaxLoopCount Between(100, 200)\n"
                   "#if PERCENT(50)\n"
                   "ForestsPerPlayer 4\n"
                   "#else\n"
                   "ForestsPerPlayer 2\n"
                   "#endif\n"},
        // Included only: it names no generator, so it is not listed.
        {"Rivers Common", "#define (RiverBorder 5)\n"
                          "WaterBorder RiverBorder\n"
                          "DeclareRandomMapTerrain (1, Grass)\n"
                          "RandomMapTerrainRange (1, -10, -1, Water)\n"
                          "RandomMapTerrainRange (1, 0, 0, Sand)\n"
                          "TerrainRegion (0, 100, 1)\n"
                          "ResourcePerPlayer (Iron, 1)\n"
                          "PlaceResourceInRing (Fish, 10, 14)\n"},
        // The demo's town centre and citizens at every start: the computer player's economy.
        {"Settlers", "// Settlers: a town and its citizens on each player's land.\n"
                     "UseMapGenerator \"Default\"\n"
                     "PercentLand 0.8\n"
                     "DefineForest (1, Grass, OakTree)\n"
                     "AvailableForests (1)\n"
                     "ResourcePerPlayer (Gold, 2)\n"
                     "ResourcePlacementLimit (Gold, 5, 12)\n"
                     "PlaceUnit (towncentre, -3, -3)\n"
                     "PlaceUnitInRing (citizen, 3, 5)\n"
                     "PlaceUnitInRing (citizen, 3, 5)\n"
                     "PlaceUnitInRing (citizen, 3, 5)\n"},
        {"Islands", "UseMapGenerator \"Default\"\n"
                    "MapCharacteristics (IslandMap)\n"
                    "PercentLand 0.4\n"
                    "RiverWidth 3\n"
                    "WaterBorder 9\n"
                    "ResourcePerPlayer (Fish, 4)\n"},
    };
    return scripts;
}

const std::vector<std::pair<std::string, std::string>>& ModScripts()
{
    static const std::vector<std::pair<std::string, std::string>> scripts = {
        {"HIGHLANDS", "// The mod's highlands: less land, and herds of deer by every player.\n"
                      "UseMapGenerator \"Default\"\n"
                      "PercentLand 0.5\n"
                      "DefineHerd (1, WildDeer, 3, 6, 12)\n"
                      "HerdPerPlayer (1, 1)\n"},
    };
    return scripts;
}

const std::vector<Texture>& Textures()
{
    static const std::vector<Texture> textures = {
        {"Grass", false, 5},
        {"Water", true, 0},
        {"Sand", false, 0},
    };
    return textures;
}

std::string WithColumns(const std::string& table, const std::string& header,
                        const std::string& value, long* rows)
{
    std::istringstream in(table);
    std::string out;
    std::string line;
    bool first = true;
    long count = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            line += first ? header : value;
            count += first ? 0 : 1;
            first = false;
        }
        out += line + "\n";
    }
    if (rows != nullptr)
        *rows = count;
    return out;
}

std::string WithTextures(const std::string& terrain)
{
    // The demo's table may already carry the ambient chance, followed by the ambients-only flag.
    long rows = 0;
    const bool chance = terrain.find(",mAmbientUnitChance") != std::string::npos;
    std::string out =
        WithColumns(terrain, chance ? "" : ",mAmbientUnitChance", chance ? "" : ",0", &rows);
    const std::string tail = terrain.find(",mIsAmbientsOnly") != std::string::npos ? ",false" : "";
    // The textures reuse the demo's pictures: grass the meadow's, water the sea's, sand the
    // rock's. Grass grows its tufts.
    const std::string tuft = std::to_string(kGrassTuft);
    for (const Texture& t : Textures()) {
        const std::string id = std::to_string(rows++);
        const std::string name = t.mName;
        if (t.mIsWater)
            out += "sea.tga," + name + "," + id + ",1,2,true,1,,,0,64,200,2,true,0" + tail + "\n";
        else if (t.mDecorationChance > 0)
            out += "meadow.tga," + name + "," + id + ",2,1,false,0," + tuft + "," + tuft +
                   ",40,140,40,4,true," + std::to_string(t.mDecorationChance) + tail + "\n";
        else
            out +=
                "rock.tga," + name + "," + id + ",1,1,false,0,,,200,180,120,1,true,0" + tail + "\n";
    }
    return out;
}

std::string WithClasses(const std::string& objects)
{
    std::string table = objects;
    for (const Class& c : Classes()) {
        const std::string number = std::to_string(c.mNumber);
        const std::string unused =
            "- mName: unused" + number + "\n  mUnitType: " + number + "\n  mIsEnabled: 0\n";
        const std::string row = "- mName: " + std::string(c.mName) + "\n  mUnitType: " + number +
                                "\n  mIsEnabled: 1\n  mTileSize: " + std::to_string(c.mSize) +
                                "\n" + c.mFields;
        const size_t at = table.find(unused);
        if (at != std::string::npos)
            table.replace(at, unused.size(), row);
    }
    // The town centre and the citizens of the fixture (and of the demo) are placeable by
    // players, so that a script's start gives the computer player its town and its workers.
    for (const char* const name : kPlayerClasses) {
        const std::string head = "- mName: " + std::string(name) + "\n";
        const size_t at = table.find(head);
        if (at != std::string::npos)
            table.insert(at + head.size(), "  mIsPlayerPlaceable: 1\n");
    }
    return table;
}

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read (write the root first)";
        return false;
    }
    std::stringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

namespace {

// The world table with row 48, the citizens a player starts with: the scripts' citizens are
// placed up to that number. The row goes before the first row numbered above it (the table's
// rows ascend).
std::string WithStartingCitizens(std::string rows)
{
    const std::string row = "48,,,3,\n";
    size_t at = 0;
    while (at < rows.size()) {
        const size_t end = rows.find('\n', at);
        const size_t next = end == std::string::npos ? rows.size() : end + 1;
        const char first = rows[at];
        if (first >= '0' && first <= '9' && std::stol(rows.substr(at)) > 48) {
            rows.insert(at, row);
            return rows;
        }
        at = next;
    }
    if (!rows.empty() && rows.back() != '\n')
        rows += '\n';
    return rows + row;
}

// The animal table with the scripts' deer and boar: the animals a script places form herds of the
// world player only when the table holds their classes, and gather into one herd within its
// radius (the root's own animals keep none). A herd takes the record whose table position its row
// names (mHerdRecord): the deer's row goes first and names row 0, the boar's row 1; the root's own
// animals keep the first row they always took.
std::string WithAnimals(const std::string& animals)
{
    std::string out = WithColumns(animals, ",mHerdRadius,mHerdRecord", ",0,0");
    const std::string header = ",mHerdRadius,mHerdRecord\n";
    const size_t at = out.find(header);
    if (at != std::string::npos)
        out.insert(at + header.size(), "wild deer,3,107,3,6,true,30,false,-1,-1,-1,-1,8,0\n"
                                       "wild boar,4,108,2,4,true,45,false,-1,-1,-1,-1,8,1\n");
    return out;
}

} // namespace

namespace {

// A table of the root read, changed by `change` unless it already holds `mark` (the change was
// made before), and written back.
bool ChangeTableOnce(const std::filesystem::path& path, const std::string& mark,
                     std::string (*change)(const std::string&), std::string& error)
{
    std::string text;
    if (!ReadFile(path, text, error))
        return false;
    return text.find(mark) != std::string::npos || WriteFile(path, change(text), error);
}

std::string StartingCitizensOf(const std::string& rows)
{
    return WithStartingCitizens(rows);
}

} // namespace

bool WriteRandomMapTables(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    return ChangeTableOnce(db / "dbanimals.csv", "\nwild deer,3,107,", WithAnimals, error) &&
           ChangeTableOnce(db / "dbterrain.csv", ",Grass,", WithTextures, error) &&
           ChangeTableOnce(db / "dbobjects.yaml", "\n- mName: Gold Deposit\n", WithClasses,
                           error) &&
           ChangeTableOnce(db / "dbworld.csv", "\n48,", StartingCitizensOf, error);
}

bool WriteRandomMaps(const std::string& folder, std::string& error)
{
    const std::filesystem::path root(folder);
    if (!WriteRandomMapTables(folder, error))
        return false;
    for (const auto& [name, script] : Scripts()) {
        if (!WriteFile(root / "Data" / kScriptsFolder / (name + ".rmv"), script, error))
            return false;
    }
    // The mod runs by default, so its Data folder leads the search and its script hides the
    // game's of the same name.
    if (!WriteFile(root / kModFolder / "mod.ini",
                   "[Mod]\nId = highlands\nName = Highland Mod\nVersion = 1\nDefaultOn = 1\n",
                   error))
        return false;
    for (const auto& [name, script] : ModScripts()) {
        if (!WriteFile(root / kModDataFolder / kScriptsFolder / (name + ".rmv"), script, error))
            return false;
    }
    return true;
}

} // namespace VHRandomMapRoot
