// The database start-up over a synthetic data root: every table is looked up in the fixed order,
// compiled from its text form (or read as dbrandommap.dat), handed to its loader or hook, and the
// first table that is missing or damaged stops the start-up under its own name.
#include "VHDbStartup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GETargaFile.h"
#include "VHAnimal.h"
#include "VHButtonObject.h"
#include "VHCombatTables.h"
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHDatabase.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHDbRasterizerFake.h"
#include "VHDbTableTestSupport.h"
#include "VHSmallTables.h"
#include "VHTerrainTable.h"

namespace {

using namespace VHDbTableTest;

// Which of the database's own tables are loaded at a moment, one letter each in start-up order:
// starting resources, unit behaviours, damage tables, buttons, animals, colour table, AI unit
// targeting, terrains, terrain colours, terrain types, cliff terrains, random-map table, world
// table, weapon to-hit, upgrades, computer-player behaviour, game variants.
std::string Loaded()
{
    // The letters follow this array's order, so the strings the tests compare depend on it. A
    // table is judged by one sign: a filled container, a set pointer, or, for the to-hit factors
    // and the computer-player values, one element that the loaded data makes non-zero.
    const bool loaded[] = {
        !VHStartingResources::sTable.empty(),
        !VHUnitBehavior::sTable.empty(),
        gU4E8708 != nullptr,
        !VHButtonObject::sTable.empty(),
        !VHAnimal::sTable.empty(),
        !VHColorTable::sTable.empty(),
        VHAIUnitTargetingTable::sTable != nullptr,
        !VHTerrainTable::sTable.empty(),
        !VHTerrainColorTable::sTable.empty(),
        !VHTerrainTypeTable::sTable.empty(),
        !VHCliffTerrainTable::sCliffTable.empty(),
        !VHRandomMapTable::sTable.empty(),
        gWorldTable.GetCount() != 0,
        gWeaponToHitFactors[1][0] != 0.0f,
        !VHUCUpgradeTable::sTable.empty(),
        gCPBehaviors[3].mIndex != 0,
        !gGameVariants.empty(),
    };
    std::string letters;
    for (const bool table : loaded)
        letters += table ? 'x' : '.';
    return letters;
}

// What the hooks saw: their order, the image each was handed, and which tables were loaded then.
struct Recorder
{
    std::vector<std::string> order;
    std::map<std::string, std::vector<uint8_t>> images;
    std::map<std::string, std::string> loadedAt;
    FSPath* path = nullptr;

    ESResult Take(const std::string& hook, FSFileSpec* file)
    {
        // Order and loaded tables are noted before the file is touched, so a hook given a null or
        // unreadable file still leaves its trace, with an empty image.
        order.push_back(hook);
        loadedAt[hook] = Loaded();
        std::vector<uint8_t>& image = images[hook];
        if (file == nullptr || file->Open(1) != keseOK)
            return keseBadData;
        unsigned long length = 0;
        file->GetLength(length);
        image.resize(length);
        unsigned long count = 0;
        const ESResult result = length > 0 ? file->Read(image.data(), length, count) : keseOK;
        file->Close();
        return result;
    }
};

Recorder gRecorder;

enum Hook
{
    kSounds,
    kGraphics,
    kGfxEffects,
    kMusic,
    kTechTree,
    kCivilizations,
    kCalamities,
    kUnitSets,
    kAreaEffects,
    kPremadeCivs,
    kAmbientSounds,
};
// Indexed by Hook, so the names must stay in the order of the enum.
const char* const kHookNames[] = {"sounds",      "graphics",    "gfxeffects",   "music",
                                  "techtree",    "civs",        "calamities",   "unitsets",
                                  "areaeffects", "premadecivs", "ambientsounds"};

// The readers are plain function pointers that get only the file, so the hook's identity goes in
// as a template argument: the instance for kMusic records under "music".
template <Hook kHook>
ESResult RecordTable(FSFileSpec* file)
{
    return gRecorder.Take(kHookNames[kHook], file);
}

ESResult RecordEvents(FSFileSpec* events, FSFileSpec* effects)
{
    const ESResult result = gRecorder.Take("events", events);
    // The effects are recorded only if the events could be read, and the first failure is the one
    // returned.
    return result != keseOK ? result : gRecorder.Take("effects", effects);
}

ESResult LoadButtons(FSFileSpec* file)
{
    gRecorder.order.push_back("buttons");
    // Runs the real loader, so the buttons show up in Loaded, unlike the tables that are only
    // recorded.
    return VHButtonObject::Load(file);
}

void SortMedia()
{
    gRecorder.order.push_back("sort");
}

void LoadModTables(FSPath* path)
{
    // A different path gets another entry, which makes the comparison of the order fail.
    gRecorder.order.push_back(path == gRecorder.path ? "mods" : "mods on another path");
    gRecorder.loadedAt["mods"] = Loaded();
}

// The form manager's tables, looked up as it names them.
void LoadUserInterface()
{
    gRecorder.order.push_back("ui");
    for (const char* name : {"DB\\dbuiback.dat", "DB\\dbuicontrolevents.dat",
                             "DB\\dbuicontrols.dat", "DB\\dbuifonts.dat", "DB\\dbuiformevents.dat",
                             "DB\\dbuiforms.dat", "DB\\dbuihotkey.dat"}) {
        FSFileSpec* file = nullptr;
        // This hook returns nothing, so a table that is not found shows only by its absence from
        // the recorded order.
        if (VHDbFindFile(gRecorder.path, UString(name), file) == keseOK && file != nullptr)
            gRecorder.Take(name, file);
        delete file;
    }
}

VHDbTableReaders Readers()
{
    VHDbTableReaders readers;
    readers.sounds = &RecordTable<kSounds>;
    readers.graphics = &RecordTable<kGraphics>;
    readers.gfxEffects = &RecordTable<kGfxEffects>;
    readers.music = &RecordTable<kMusic>;
    readers.buttons = &LoadButtons;
    readers.techTree = &RecordTable<kTechTree>;
    readers.events = &RecordEvents;
    readers.sortMediaByKind = &SortMedia;
    readers.loadModTables = &LoadModTables;
    readers.civilizations = &RecordTable<kCivilizations>;
    readers.calamities = &RecordTable<kCalamities>;
    readers.unitSets = &RecordTable<kUnitSets>;
    readers.areaEffects = &RecordTable<kAreaEffects>;
    readers.premadeCivs = &RecordTable<kPremadeCivs>;
    readers.userInterface = &LoadUserInterface;
    readers.ambientSounds = &RecordTable<kAmbientSounds>;
    return readers;
}

void UnloadButtons()
{
    VHButtonObject::Unload();
}

void ResetTables()
{
    // Only the buttons hook is set, since the other hooks' tables are just recorded here and have
    // nothing to free.
    VHDbTableUnloaders unloaders;
    unloaders.buttons = &UnloadButtons;
    VHDbUnloadTables(unloaders);
    // VHDbUnloadTables leaves these two arrays filled, so they are zeroed by hand; otherwise
    // Loaded would show them as loaded before the next start-up.
    std::memset(gCPBehaviors, 0, sizeof gCPBehaviors);
    std::memset(gWeaponToHitFactors, 0, sizeof gWeaponToHitFactors);
    // This also clears the recorder's path, so a caller must set gRecorder.path afterwards, not
    // before.
    gRecorder = Recorder();
}

class VHDbStartupTest : public ::testing::Test
{
protected:
    VHDbStartupTest() : mPath(new FSPath())
    {
        ResetTables();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        gRecorder.path = mPath;
        gTextureSearchPath = mPath;
    }
    ~VHDbStartupTest() override
    {
        // Runs before the members are destroyed, so the host and the rasterizer are still in place
        // while the tables are freed.
        ResetTables();
        // The global goes back to null before the reference is given up, so it does not point at a
        // freed path.
        gTextureSearchPath = nullptr;
        mPath->Dereference();
    }

    ESResult Load() { return VHDbLoadTables(mPath, Readers(), mFailure); }

    VHDbDataRoot::DataRoot mRoot;
    FakeTableHost mHost;
    FakeRasterizer mRasterizer;
    FSPath* mPath;
    VHDbStartupFailure mFailure;
};

// The data root holds every table of the text schema, each in its own text form, once.
TEST(VHDbDataRootTest, EveryTableInItsTextForm)
{
    std::set<std::string> names;
    for (const auto& entry : VHDbDataRoot::TableTexts())
        EXPECT_TRUE(names.insert(entry.first).second) << entry.first;
    // No duplicates, the same count as the schema and, below, a text for each schema table:
    // together these leave no room for a text that belongs to no table.
    EXPECT_EQ(names.size(), kVHDTTableCount);
    for (const VHDTTable& table : kVHDTTables) {
        const std::string name =
            std::string("db/") + table.name + VHDataText::TextExtension(table.name);
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

uint32_t Count(const std::vector<uint8_t>& image)
{
    // An image too short for a count gives 0xFFFFFFFF, so a hook that got nothing is not mistaken
    // for a table of zero rows.
    return image.size() < 4 ? 0xFFFFFFFFu : Read32(image, 0);
}

TEST_F(VHDbStartupTest, EveryTableLoadsInStartupOrder)
{
    ASSERT_EQ(Load(), keseOK) << mFailure.table.GetText() << " " << mFailure.check;
    EXPECT_STREQ(mFailure.check, "");

    // Only the hooks write to this list; the database's own loaders show in the Loaded strings
    // below. Events and effects come from one reader, and the DB names are the lookups made inside
    // the ui hook.
    const std::vector<std::string> order = {"sounds",
                                            "graphics",
                                            "gfxeffects",
                                            "music",
                                            "sort",
                                            "buttons",
                                            "techtree",
                                            "events",
                                            "effects",
                                            "mods",
                                            "civs",
                                            "calamities",
                                            "unitsets",
                                            "areaeffects",
                                            "premadecivs",
                                            "ui",
                                            "DB\\dbuiback.dat",
                                            "DB\\dbuicontrolevents.dat",
                                            "DB\\dbuicontrols.dat",
                                            "DB\\dbuifonts.dat",
                                            "DB\\dbuiformevents.dat",
                                            "DB\\dbuiforms.dat",
                                            "DB\\dbuihotkey.dat"};
    EXPECT_EQ(gRecorder.order, order);
    // The database's own loaders ran between the hooks, each in its place.
    EXPECT_EQ(gRecorder.loadedAt["sounds"], "xx...............");
    // Damage tables and buttons are added by now; none of the database's own tables loads between
    // the tech tree and the events.
    EXPECT_EQ(gRecorder.loadedAt["techtree"], "xxxx.............");
    EXPECT_EQ(gRecorder.loadedAt["events"], "xxxx.............");
    // Seven more tables, animals to cliff terrains, load between the effects and the mod tables.
    // The random-map, world and to-hit tables follow before the calamities, and the last three
    // before the premade civilizations.
    EXPECT_EQ(gRecorder.loadedAt["mods"], "xxxxxxxxxxx......");
    EXPECT_EQ(gRecorder.loadedAt["calamities"], "xxxxxxxxxxxxxx...");
    EXPECT_EQ(gRecorder.loadedAt["premadecivs"], "xxxxxxxxxxxxxxxxx");

    // The hooks got the compiled images of their tables.
    EXPECT_EQ(Count(gRecorder.images["sounds"]), 2u);
    EXPECT_EQ(Count(gRecorder.images["graphics"]), 2u);
    EXPECT_EQ(Count(gRecorder.images["gfxeffects"]), 2u);
    EXPECT_EQ(Count(gRecorder.images["music"]), 2u);
    // Epoch blocks: the node count, the epoch's row and its parents, then the nodes with theirs
    // (each epoch's second node has one parent).
    const std::vector<uint8_t>& techTree = gRecorder.images["techtree"];
    // The first four bytes are the node count of the first epoch, not a count for the whole table.
    EXPECT_EQ(Count(techTree), 2u);
    size_t treeBytes = 0;
    // The epoch's row and each node take 264 bytes and a 4-byte parent count. An epoch with two
    // nodes and one parent adds 4 + 268 + 2 * 268 + 4 = 812 bytes.
    for (long e = 0; e < VHDbDataRoot::kTechTreeEpochs; ++e)
        treeBytes += 4 + (264 + 4) + VHDbDataRoot::TechTreeNodeCount(e) * (264 + 4) + 4;
    EXPECT_EQ(techTree.size(), treeBytes);
    EXPECT_EQ(gRecorder.images["events"].size(), 2 * (104u + 4u) + 2 * 4u); // no leading count
    EXPECT_EQ(gRecorder.images["effects"].size(), 2 * 68u);
    EXPECT_EQ(Count(gRecorder.images["civs"]), 1u);
    EXPECT_EQ(Count(gRecorder.images["unitsets"]), 6u);
    EXPECT_EQ(Count(gRecorder.images["DB\\dbuiforms.dat"]), 1u);

    EXPECT_EQ(VHStartingResources::sTable.size(), 2u);
    EXPECT_EQ(VHStartingResources::sTable[1]->mIron, 250);
    ASSERT_EQ(VHUnitBehavior::sTable.size(), 3u);
    // The table can hold null slots, here the middle one of three, so code that walks it must
    // check each entry. The terrain, cliff and upgrade tables below have such gaps too.
    EXPECT_EQ(VHUnitBehavior::sTable[1], nullptr);
    EXPECT_EQ(VHUnitBehavior::sTable[0]->mCanFlee, 1);
    EXPECT_EQ(VHButtonObject::sTable.size(), 3u);

    // Damage tables: four families; the scale factors are the defaults, since entry 89 of the
    // world table is read only after them.
    EXPECT_EQ(gU4E8714, 4u);
    EXPECT_FLOAT_EQ(gU4E8708[2][5], 1.5f);
    // The comparison can be exact because the test repeats the same float multiplication; 1.5
    // gives about 1.071 here and 2.1 in the second scaled table.
    EXPECT_EQ(gU4E870C[2][5], gU4E8708[2][5] * 0.714f);
    EXPECT_EQ(gDamageTableScaled2[2][5], gU4E8708[2][5] * 1.4f);

    ASSERT_EQ(VHAnimal::sTable.size(), 2u);
    EXPECT_EQ(VHAnimal::sTable[0]->mMinBirthInterval, 30000);
    EXPECT_EQ(VHAnimal::Find(13), VHAnimal::sTable[1]);
    ASSERT_EQ(VHColorTable::sTable.size(), 2u);
    EXPECT_EQ(VHColorTable::sTable[1]->mColor1.red, 1.0f);
    ASSERT_NE(VHAIUnitTargetingTable::sTable, nullptr);
    EXPECT_EQ(VHAIUnitTargetingTable::sTable[2][0], 7);
    EXPECT_EQ(VHAIUnitTargetingTable::sTable[2][9], 300);

    ASSERT_EQ(VHTerrainTable::sTable.size(), 3u);
    EXPECT_EQ(gDefaultTerrain, 0);
    EXPECT_EQ(VHTerrainTable::Get(1), nullptr);
    ASSERT_NE(VHTerrainTable::Get(2), nullptr);
    EXPECT_STREQ(VHTerrainTable::Get(2)->mTextureName.GetText(), "sea.tga");
    EXPECT_EQ(VHTerrainTable::Get(2)->mFirstTextureIndex, 3);
    EXPECT_EQ(VHTerrainTable::Get(0)->mAmbientUnitClasses, (std::vector<int64_t>{5, 6, 7}));
    ASSERT_EQ(VHTerrainColorTable::sTable.size(), 256u);
    // Both ends and one entry between. The comparison is exact, so the loader must multiply by
    // 1/255 as here; dividing by 255 can round to a different float.
    for (const uint32_t i : {0u, 17u, 255u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VHTerrainColorTable::sTable[i]->mColor.red,
                  VHDbDataRoot::PaletteRed(i) * (1.0f / 255.0f));
        EXPECT_EQ(VHTerrainColorTable::sTable[i]->mColor.green,
                  VHDbDataRoot::PaletteGreen(i) * (1.0f / 255.0f));
        EXPECT_EQ(VHTerrainColorTable::sTable[i]->mColor.blue,
                  VHDbDataRoot::PaletteBlue(i) * (1.0f / 255.0f));
    }
    ASSERT_EQ(VHTerrainTypeTable::sTable.size(), 2u);
    EXPECT_EQ(VHTerrainTypeTable::sTable[1]->mFirstColor, 16);
    ASSERT_EQ(VHCliffTerrainTable::sCliffTable.size(), 3u);
    EXPECT_EQ(VHCliffTerrainTable::sCliffTable[0], nullptr);
    EXPECT_EQ(gFirstCliffTerrain, 1);

    EXPECT_EQ(VHRandomMapTable::sTable.size(), VHDbDataRoot::kRandomMapRows);
    ASSERT_EQ(gWorldTable.GetCount(), 90u);
    EXPECT_EQ(gWorldTable.GetEntry(0)->mFloatValue, 9.5f);
    EXPECT_EQ(mHost.mGameSpeed, 1.5f);
    EXPECT_EQ(mHost.mGameSpeedSets, 1);
    EXPECT_FLOAT_EQ(gWeaponToHitFactors[5][3], 0.53f);
    ASSERT_EQ(VHUCUpgradeTable::sTable.size(), 2u);
    EXPECT_EQ(VHUCUpgradeTable::sTable[1], nullptr);
    EXPECT_EQ(VHUCUpgradeTable::sTable[0]->mSteps[12].mStep, 1.0f);
    EXPECT_EQ(gCPBehaviors[48].mFloatValue, 900.0f);
    EXPECT_EQ(gCPBehaviors[0].mIntValue1, 0);
    ASSERT_EQ(gGameVariants.size(), 2u);
    // The variants are packed: the second entry has index 3, with no null slots for the indices
    // left out.
    EXPECT_EQ(gGameVariants[1]->mIndex, 3);

    // The ambient sounds come later, once the user folders exist.
    EXPECT_EQ(VHDbLoadLateTables(mPath, Readers(), mFailure), keseOK);
    EXPECT_EQ(Count(gRecorder.images["ambientsounds"]), 1u);

    // The unit class set-up reads dbobjects afterwards.
    FSFileSpec* objects = nullptr;
    // The start-up does not load dbobjects, and the file handed out belongs to the caller, hence
    // the delete.
    ASSERT_EQ(VHDbFindFile(mPath, kDbObjectsFile, objects), keseOK);
    EXPECT_EQ(gDatabaseObjects.Load(objects), keseOK);
    delete objects;
    EXPECT_EQ(gDatabaseObjects.GetCount(), 2u);
}

// A second start-up replaces every table rather than adding to it (the leak checker sees the rest).
// A text animal table names the record each row's herds take (word 156, mHerdRecord): the
// second row's herds take the second row, not the first.
TEST_F(VHDbStartupTest, ATextAnimalTableNamesTheRecordEachRowsHerdsTake)
{
    mRoot.WriteData("db/dbanimals.csv",
                    "#vhdata dbanimals\n#format 2\n\n"
                    "label,mAnimalID,mUnitType,mMinHerdSize,mMaxHerdSize,mHerdRecord,mMedia,"
                    "mSound1,mSound2,mSound3\n"
                    "deer,1,12,3,6,0,-1,-1,-1,-1\n"
                    "wolf,2,13,2,4,1,-1,-1,-1,-1\n");
    ASSERT_EQ(Load(), keseOK) << mFailure.table.GetText() << " " << mFailure.check;
    ASSERT_EQ(VHAnimal::sTable.size(), 2u);
    // The numbers are zero-based rows: deer names row 0, wolf row 1. Find goes by mUnitType, so 13
    // gives the wolf, whose mAnimalID is 2.
    EXPECT_EQ(VHAnimal::sTable[0]->mWord156, 0u);
    EXPECT_EQ(VHAnimal::Find(13)->mWord156, 1u);
}

TEST_F(VHDbStartupTest, SecondStartupReplacesTheTables)
{
    ASSERT_EQ(Load(), keseOK);
    // No unload comes between the two, so each loader has to drop what it held; appending would
    // double the sizes checked below.
    ASSERT_EQ(Load(), keseOK);
    EXPECT_EQ(VHStartingResources::sTable.size(), 2u);
    EXPECT_EQ(VHButtonObject::sTable.size(), 3u);
    EXPECT_EQ(gU4E8714, 4u);
    EXPECT_EQ(VHAnimal::sTable.size(), 2u);
    EXPECT_EQ(VHTerrainTable::sTable.size(), 3u);
    EXPECT_EQ(VHTerrainColorTable::sTable.size(), 256u);
    EXPECT_EQ(VHCliffTerrainTable::sCliffTable.size(), 3u);
    EXPECT_EQ(gWorldTable.GetCount(), 90u);
    EXPECT_EQ(gGameVariants.size(), 2u);
    // The damage tables take the scale factors of the world table loaded at that moment: here the
    // one the first start-up left (entry 89: 0.5).
    EXPECT_EQ(gU4E870C[2][5], gU4E8708[2][5] * 0.5f);
}

std::vector<std::string> gUnloads;
std::map<std::string, std::string> gLoadedAtUnload;

template <int kIndex>
void RecordUnload()
{
    static const char* const names[] = {"buttons", "gfxeffects", "media",
                                        "music",   "sounds",     "techtree"};
    gUnloads.push_back(names[kIndex]);
    // Taken before the buttons are freed, so their own letter is still set in the string noted for
    // them.
    gLoadedAtUnload[names[kIndex]] = Loaded();
    // Among these hooks only the buttons' table was filled by its real loader, so only this one
    // has something to free.
    if (kIndex == 0)
        VHButtonObject::Unload();
}

// Terrain previews still held at shut-down give their buttons back before the buttons are freed.
TEST_F(VHDbStartupTest, ShutDownReleasesHeldPreviewsBeforeTheButtons)
{
    FakeTextureManager textures;
    ASSERT_EQ(LoadImage(&VHButtonObject::Load,
                        Table(224, {{Txt(100, "buttons\\deer.tga"), I32(204, 0)}})),
              keseOK);
    FakeUnitClass deer;
    deer.mButtonObject = VHButtonObject::Get(0);
    mHost.mClasses[5] = deer.Handle();
    // The image is built by hand: a count of 1, the texture name as a string, then the 204-byte
    // record, which holds 5, the deer class's number in the host, at 140 and 152.
    std::vector<uint8_t> terrain;
    Append32(terrain, 1);
    AppendString(terrain, "meadow.tga");
    Append(terrain,
           Record(204, {Txt(0, "Meadow"), I32(124, 1), I32(128, 1), U32(140, 5), U32(152, 5)}));
    ASSERT_EQ(LoadImage(static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load), terrain),
              keseOK);
    VHLoadTerrainPreviews();
    // The preview must hold the button at this point, or the zero checked after the shut-down
    // would prove nothing.
    ASSERT_EQ(deer.mButtonObject->GetUseCount(), 1);
    std::vector<long> useAtUnload;
    static std::vector<long>* sUseAtUnload = nullptr;
    // The hook is a lambda without captures and cannot reach the local vector by itself; a static
    // pointer can be used in it, and it is set anew on each run.
    sUseAtUnload = &useAtUnload;
    VHDbTableUnloaders unloaders;
    unloaders.buttons = [] {
        // Read before Unload frees the button: 0 shows that the preview had already given its use
        // back.
        sUseAtUnload->push_back(static_cast<long>(VHButtonObject::Get(0)->GetUseCount()));
        VHButtonObject::Unload();
    };
    VHDbUnloadTables(unloaders);
    EXPECT_EQ(useAtUnload, std::vector<long>{0});
    EXPECT_EQ(textures.Find("meadow_1.tga")->GetReferenceCount(), 1);
}

// The shut-down frees the tables in its fixed order; the weapon to-hit factors and the
// computer-player behaviour values stay.
TEST_F(VHDbStartupTest, ShutDownFreesTheTablesInOrder)
{
    gUnloads.clear();
    gLoadedAtUnload.clear();
    ASSERT_EQ(Load(), keseOK);
    FSFileSpec* objects = nullptr;
    // Loaded by hand, as the start-up does not do it, so the shut-down has objects to free for the
    // last check.
    ASSERT_EQ(VHDbFindFile(mPath, kDbObjectsFile, objects), keseOK);
    ASSERT_EQ(gDatabaseObjects.Load(objects), keseOK);
    delete objects;
    VHDbTableUnloaders unloaders;
    unloaders.buttons = &RecordUnload<0>;
    unloaders.gfxEffects = &RecordUnload<1>;
    unloaders.mediaTable = &RecordUnload<2>;
    unloaders.music = &RecordUnload<3>;
    unloaders.sounds = &RecordUnload<4>;
    unloaders.techTree = &RecordUnload<5>;
    VHDbUnloadTables(unloaders);
    EXPECT_EQ(gUnloads, (std::vector<std::string>{"buttons", "gfxeffects", "media", "music",
                                                  "sounds", "techtree"}));
    EXPECT_EQ(gLoadedAtUnload["buttons"], "xx.x.xxxxxxxxxxxx"); // animals and damage tables first
    // Only letters 14 and 16, the to-hit factors and the computer-player values, are left when the
    // last hook runs, and the string is the same once the shut-down is over.
    EXPECT_EQ(gLoadedAtUnload["techtree"], ".............x.x.");
    EXPECT_EQ(Loaded(), ".............x.x.");
    EXPECT_EQ(gU4E8714, 0u);
    EXPECT_EQ(gDatabaseObjects.GetCount(), 0u);
}

// A table missing or damaged stops the start-up at that table, named, with nothing after it read.
TEST_F(VHDbStartupTest, FirstBadTableStopsTheStartupUnderItsName)
{
    std::string fiveToHit = "#vhdata dbweapontohit\nlabel,mPercents[0]\n";
    // The five rows are well-formed text, so the compile succeeds and it is the loader that
    // refuses the table.
    for (int r = 0; r < 5; ++r)
        fiveToHit += "w" + std::to_string(r) + ",50\n";
    std::string cutRandomMap = VHDbDataRoot::RandomMapImage();
    cutRandomMap.resize(4 + 132);
    // Each case takes a file out of a full data root or overwrites one; whichever of remove and
    // file is null is the step to skip.
    struct Case
    {
        const char* what;
        const char* remove;
        const char* file;
        std::string bytes;
        const char* table;
        const char* check;
        const char* lastHook; // the last hook that ran
    };
    // Apart from the random-map table, the files removed are text forms, yet the failure names the
    // .dat that was asked for. With the effects missing, the last hook is the tech tree and not
    // the events, because both files are looked up before the reader of the pair runs.
    const Case cases[] = {
        {"sounds missing", "db/dbsounds.csv", nullptr, "", "db\\dbsounds.dat",
         "theResult == keseOK", ""},
        {"calamities missing", "db/dbcalamity.csv", nullptr, "", "db\\dbcalamity.dat",
         "theResult == keseOK", "civs"},
        {"random-map table missing", "db/dbrandommap.dat", nullptr, "", "db\\dbrandommap.dat",
         "theResult == keseOK", "civs"},
        {"random-map table cut short", nullptr, "db/dbrandommap.dat", cutRandomMap,
         "db\\dbrandommap.dat", "theResult == keseOK", "civs"},
        {"weapon to-hit with five rows", nullptr, "db/dbweapontohit.csv", fiveToHit,
         "db\\dbweapontohit.dat", "theResult == keseOK", "civs"},
        {"AI unit targeting with four rows", nullptr, "db/dbaiunittargeting.csv",
         "label,mAttackerBonus\na,1\nb,2\nc,3\nd,4\n", "db\\dbaiunittargeting.dat",
         "theResult == keseOK", "effects"},
        {"effects missing", "db/dbeffects.csv", nullptr, "", "db\\dbeffects.dat",
         "theResult == keseOK", "techtree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the case before loaded up to its failure. The recorder is emptied too, so its
        // path is set again below.
        ResetTables();
        VHDbDataRoot::DataRoot root;
        FSPath* const path = new FSPath();
        path->AddDirectory(FSFileSpec(root.DataFolder()), true);
        gRecorder.path = path;
        gTextureSearchPath = path;
        if (c.remove != nullptr)
            root.RemoveData(c.remove);
        if (c.file != nullptr)
            root.WriteData(c.file, c.bytes);
        EXPECT_NE(VHDbLoadTables(path, Readers(), mFailure), keseOK);
        EXPECT_NE(mFailure.result, keseOK);
        EXPECT_STREQ(mFailure.table.GetText(), c.table);
        EXPECT_STREQ(mFailure.check, c.check);
        std::string last;
        for (const std::string& hook : gRecorder.order) {
            // These three do not go through Recorder::Take and are passed over, so lastHook names
            // the last hook that recorded a table.
            if (hook != "sort" && hook != "buttons" && hook != "mods")
                last = hook;
        }
        EXPECT_EQ(last, c.lastHook);
        // The variants are the last of the database's own tables, so an empty one shows that the
        // start-up did not run to its end.
        EXPECT_TRUE(gGameVariants.empty());
        // Both globals leave this case's path before its reference is given up, as the path may be
        // freed there.
        gTextureSearchPath = mPath;
        gRecorder.path = mPath;
        path->Dereference();
    }
}

TEST_F(VHDbStartupTest, BrokenTextFormStopsTheProgramNamingTheFile)
{
    mRoot.WriteData("db/dbfamily.csv", "label,mDamage[0]\nswords,x\n");
    // A text that does not compile ends the program, while a missing table makes Load return a
    // failure.
    EXPECT_DEATH(Load(), "db.dbfamily.csv: dbfamily row 0: mDamage");
}

TEST_F(VHDbStartupTest, FamilyTableOfMoreThan68RowsStopsTheProgram)
{
    std::string rows = "label,mDamage[0]\n";
    for (int r = 0; r < 69; ++r)
        rows += "f" + std::to_string(r) + ",100\n";
    mRoot.WriteData("db/dbfamily.csv", rows);
    EXPECT_DEATH(Load(), "the family table's rows <= a damage row's 0x44 columns");
    // The loop wrote 69 rows, f0 to f68, one over the limit of 0x44 = 68. The last row starts at
    // f68 and runs to the end of the text, so cutting there leaves 68 rows, the largest number
    // allowed.
    rows.erase(rows.rfind("f68"));
    mRoot.WriteData("db/dbfamily.csv", rows);
    // The death above happened in a child process, so this process goes on with its own tables as
    // they were.
    EXPECT_EQ(Load(), keseOK);
    EXPECT_EQ(gU4E8714, 68u);
}

TEST_F(VHDbStartupTest, MissingOrDamagedPaletteStopsTheProgramNamingIt)
{
    // First a palette cut to 100 bytes, then none at all. Either one ends the program instead of
    // being returned through mFailure.
    mRoot.WriteData("textures/ColorPalette.tga", VHDbDataRoot::PaletteTarga().substr(0, 100));
    EXPECT_DEATH(Load(), "textures.ColorPalette.tga");
    mRoot.RemoveData("textures/ColorPalette.tga");
    EXPECT_DEATH(Load(), "textures.ColorPalette.tga");
}

TEST_F(VHDbStartupTest, InitializeStopsTheProgramNamingTheMissingTable)
{
    mRoot.RemoveData("db/dbupgrade.csv");
    // Unlike Load, which returns a missing table as a failure, this call ends the program, naming
    // the .dat and not the text form that was removed.
    EXPECT_DEATH(VHDbInitializeTables(mPath, Readers()), "db.dbupgrade.dat");
}

TEST_F(VHDbStartupTest, LateTablesNameTheMissingAmbientSounds)
{
    mRoot.RemoveData("db/dbambientsounds.csv");
    // The late tables are asked for without a start-up before, and a missing one is returned as a
    // failure rather than ending the program.
    EXPECT_NE(VHDbLoadLateTables(mPath, Readers(), mFailure), keseOK);
    EXPECT_STREQ(mFailure.table.GetText(), "db\\dbambientsounds.dat");
}

} // namespace
