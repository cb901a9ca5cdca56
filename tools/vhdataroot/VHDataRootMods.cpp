/*
 * Builds small sets of mod files as pairs of path and text and writes them under a data root's
 * folder. Each list function spells out a fixture's ini files, texts and scripts as literals, and
 * a Write function hands that list to one shared writer, which stops at the first file it cannot
 * write. The data mod also edits the root's unit table before its own files go out, so it needs a
 * root that is already written; the other fixtures read nothing from the folder. Several fixtures
 * can share a root, but a path that two of them use keeps the text written last.
 */
#include "VHDataRootMods.h"

#include "VHDemoRoot.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace VHDataRootMods {

namespace {

// Writes the pairs in list order and stops at the first failure, leaving the files before it on
// disk. An existing file is replaced whole, while files outside the list stay as they are, so a
// fixture with fewer files written over a larger one leaves the extra scripts in place. An empty
// list succeeds without touching the disk.
bool WriteFiles(const std::string& folder,
                const std::vector<std::pair<std::string, std::string>>& files, std::string& error)
{
    for (const auto& [name, text] : files) {
        // The names are relative, so the join puts them below the folder; an absolute name would
        // replace the folder instead of extending it.
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code code;
        // With an error code passed in, a file system error does not throw here. The code is not
        // read: without its folder the stream below fails to open, and the test of the stream then
        // reports the path.
        std::filesystem::create_directories(path.parent_path(), code);
        // Binary mode keeps the line ends as the literals give them, CRLF in A's mod.ini and a
        // bare line feed in B's. Text mode on Windows would add a carriage return before each line
        // feed.
        std::ofstream out(path, std::ios::binary);
        // Writes the string by its size, so the zero bytes inside FileFolk.civ do not cut it
        // short.
        out << text;
        if (!out.good()) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

} // namespace

// The mods differ on purpose in small ways that a reader of them has to cope with: A's mod.ini has
// a comment line and CRLF line ends, C spells its section [mod] in lower case, D has no Name, and
// F and G have no DefaultOn. Keep such oddities when editing, as they are the content of the
// fixture.
std::vector<std::pair<std::string, std::string>> ModFiles()
{
    // In A's config.ini the slider runs from 0 to 10 in steps of 2.5, so its default 5 is the
    // second step. The choice list has a stray space and an empty entry, and its default "wet"
    // differs in case from "Wet". A's Strings file starts with a UTF-8 byte-order mark and ends
    // with a line that has no equals sign; its doubled backslash puts a backslash and an n into
    // the file, not a line break. The scripts that must not run call error(), so that running one
    // shows up.
    return {
        {"Mods/A/mod.ini", "; the fixture's simulation mod\r\n[Mod]\r\nId = a\r\nName = Mod A\r\n"
                           "Version = 1.0\r\nDefaultOn = 1\r\nWindowTitle = Varnhold with A\r\n"},
        {"Mods/A/config.ini", "[Speed]\nLabel = Speed\nType = slider\nMin = 0\nMax = 10\n"
                              "Step = 2.5\nDefault = 5\n"
                              "[Walls]\nType = toggle\nStartup = 1\nDefault = 1\n"
                              "[Weather]\nType = choice\nChoices = Dry, Wet ,, Stormy\n"
                              "Default = wet\n"
                              "[Looks]\nType = header\nLabel = How it looks\n"},
        {"Mods/B/mod.ini",
         "[Mod]\nId = b\nName = Mod B\nVersion = 2\nRequires = a\nDefaultOn = 1\n"},
        {"Mods/C/mod.ini", "[mod]\nId = c\nName = Mod C\nVersion = 0.1\nKind = Cosmetic\n"
                           "DefaultOn = 1\nWindowTitle = Varnhold in colour\n"},
        {"Mods/D/mod.ini", "[Mod]\nId = d\nVersion = 1\nRequires = e\nDefaultOn = 1\n"},
        {"Mods/E/mod.ini", "[Mod]\nId = e\nVersion = 1\nRequires = d\nKind = graphics\n"
                           "DefaultOn = 1\n"},
        {"Mods/Notes/readme.txt", "a folder without mod.ini is no mod\n"},
        // Scripts: A's main.lua alone runs; B's sorted files run, not those of its top-level Data
        // and Config folders; F fails and takes G, which requires it, out with it.
        // A listens for the players of a new game, which its handler logs without changing them.
        {"Mods/A/main.lua", "vh.log('A says', nil, true)\n"
                            "vh.on('players_created', function() vh.log('the players are made') "
                            "end)\n"},
        {"Mods/A/other.lua", "error('only main.lua runs by itself')\n"},
        {"Mods/A/Data/readme.txt", "A's data folder\n"},
        {"Mods/A/Strings/0409.txt", "\xEF\xBB\xBF; A's texts\r\nA_Greeting = Hello from A\\nsecond "
                                    "line\r\nfarewell #40000 = Bye\r\nno equals sign here\r\n"},
        {"Mods/B/b.lua", "vh.log('b.lua')\n"},
        {"Mods/B/A.lua", "vh.log('A.lua')\n"},
        {"Mods/B/a/x.lua", "vh.log('a/x.lua')\n"},
        {"Mods/B/Data/t.lua", "error('Data is not searched for scripts')\n"},
        {"Mods/B/Config/c.lua", "error('Config is not searched for scripts')\n"},
        {"Mods/B/Strings/0409.txt", "a_greeting = Hello from B\nPrehistoric_Age = Dawn Age of B\n"},
        {"Mods/F/mod.ini", "[Mod]\nId = f\nName = Mod F\nVersion = 1\n"},
        {"Mods/F/main.lua", "vh.log('F starts')\nerror('F fails on purpose')\n"},
        {"Mods/G/mod.ini", "[Mod]\nId = g\nName = Mod G\nVersion = 1\nRequires = f\n"},
        {"Mods/.hidden/mod.ini", "[Mod]\nId = hidden\nDefaultOn = 1\n"},
    };
}

// The script names Clubman and Slinger, which are in the unit table after WriteDataMod has
// rewritten it; these files alone are not enough. Its name key clubman_ii has to match the key in
// the mod's Strings file.
std::vector<std::pair<std::string, std::string>> DataModFiles()
{
    // The order of the script matters: the unit exists before the upgrade line that leads to it,
    // and bronze_age before the technology and the unit that are put into it. The hit points 77
    // differ from both source rows (40 and 25), so the logged number shows that the mod's own
    // value won. The last loop follows next from 0_age, after 5_age is removed and bronze_age
    // added, so the logged chain reflects both changes.
    return {
        {"Mods/Data/mod.ini", "[Mod]\nId = data\nName = Data Mod\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/Data/Strings/0409.txt", "clubman_ii = Clubman the Second\n"},
        {"Mods/Data/main.lua",
         "-- A new unit, a new epoch with a technology of its own, and an epoch out of the chain.\n"
         "-- Clubman's row, Slinger's fighting values, a name of the mod's own, hit points set.\n"
         "local clubman = unit 'Clubman II' { based_on = 'Clubman', stats_of = 'Slinger',\n"
         "  mNameStringID = 'clubman_ii', hit_points = 77 }\n"
         "vh.log('unit', clubman:index(), clubman.hit_points)\n"
         "vh.log('block', clubman.mRange, clubman.mTileSize, clubman.mNameStringID)\n"
         "-- Citizens may become the new unit from the second epoch on.\n"
         "local line = vh.upgrade_line('citizen', clubman,\n"
         "  { epoch = vh.epochs['1_age'], cost = { food = 20, gold = 10 } })\n"
         "vh.log('upgrade line', line.label, line.mKind, line.mCost2, line.mCost5)\n"
         "local bronze = vh.epochs.add('bronze_age', 'Bronze Age', { after = vh.epochs['2_age'] "
         "})\n"
         "local working = technology 'bronze working' { based_on = 'tech1000', epoch = bronze }\n"
         "vh.log('technology', working.mID, working.epoch:name())\n"
         "-- Fields by their rules: a unit's epoch, a technology's prerequisites as one list.\n"
         "clubman.epoch = bronze\n"
         "working.prerequisites = { 'tech1000' }\n"
         "vh.log('fields', clubman.epoch:name(), table.concat(working.prerequisites, ','),\n"
         "  technology('tech1000').mID)\n"
         "-- A button of its own, an effect's value, an event's list, a control's text run.\n"
         "local key = button 'data button' { based_on = 'command 1', mHotKey = 66 }\n"
         "effect('#1').mValue = 2.5\n"
         "event('start').effects:append(1)\n"
         "local run = control 'data run' { based_on = 'control2', mControlType = 1 }\n"
         "run.mStringTableBegin = 'food'\n"
         "run.mStringTableEnd = 'gold'\n"
         "vh.log('rows', key.mHotKey, effect('#1').mValue, table.concat(event('start').effects, "
         "','),\n"
         "  run.mStringTableBegin, run.mStringTableEnd)\n"
         "vh.epochs['5_age']:remove()\n"
         "local names, epoch = {}, vh.epochs['0_age']\n"
         "while epoch do names[#names + 1] = epoch:name(); epoch = epoch.next end\n"
         "vh.log('chain', table.concat(names, ' '))\n"},
    };
}

// N is native and S is scripted. S's damage_dealt handler returns so_far * 2 + 1, so 10 becomes
// 21, and the odd result tells it from a plain doubling. Its tick count is kept on the game and
// not per player, so the first three player_tick calls are logged, whichever players they are for.
std::vector<std::pair<std::string, std::string>> EventModFiles()
{
    // In probe.c the count 5 in VHModOverrides must equal the number of rows in kEntries. The
    // constructor takes two rows, since the C++ ABI gives it a C1 and a C2 symbol, and both point
    // to Construct. The added constants show which code ran: Construct with 5 stores 105, Get then
    // returns 1105, Add of 3 returns 1108, and Free of 7 returns 1015. Probe starts with a pointer
    // so that value lies behind the object's table pointer. VHModMain stores host and mod before
    // it registers Created, which uses both, and returns 0 when the registration reports success.
    return {
        // N: a native module's C source (the test builds Mods/N/probe.dylib from it) that overrides
        // the override probe's rows, and listens for players_created.
        {"Mods/N/mod.ini",
         "[Mod]\nId = n\nName = Mod N\nVersion = 1\nNative = probe\nDefaultOn = 1\n"},
        {"Mods/N/probe.c",
         "#include <stdint.h>\n"
         "__attribute__((used)) const char kProgram[] = \"VH-MOD-PROGRAM Varnhold\";\n"
         "typedef int64_t (*On)(const void*, const char*, void*);\n"
         "typedef void (*Log)(const void*, const char*);\n"
         "static const void* const* sHost;\nstatic const void* sMod;\n"
         "static void Created(void) { ((Log)sHost[1])(sMod, \"the players are made\"); }\n"
         "struct Probe { void* table; long value; };\n"
         "static long Free(long n) { return 2 * n + 1001; }\n"
         "static void Construct(struct Probe* p, long v) { p->value = v + 100; }\n"
         "static long Get(const struct Probe* p) { return 1000 + p->value; }\n"
         "static long Add(struct Probe* p, long n) { return 1000 + p->value + n; }\n"
         "typedef struct { const char* name; void* function; } Entry;\n"
         "static const Entry kEntries[] = {\n"
         "  {\"_Z23VHTestOverrideProbeFreel\", (void*)Free},\n"
         "  {\"_ZN19VHTestOverrideProbeC2El\", (void*)Construct},\n"
         "  {\"_ZN19VHTestOverrideProbeC1El\", (void*)Construct},\n"
         "  {\"_ZNK19VHTestOverrideProbe3GetEv\", (void*)Get},\n"
         "  {\"_ZN19VHTestOverrideProbe3AddEl\", (void*)Add},\n"
         "};\n"
         "const struct { uint64_t count; const Entry* entries; } VHModOverrides = {5, kEntries};\n"
         "int64_t VHModMain(const void* const* host, const void* mod) {\n"
         "  sHost = host; sMod = mod;\n"
         "  return ((On)host[0])(mod, \"players_created\", (void*)Created) ? 0 : 1;\n"
         "}\n"},
        // S: a script whose damage_dealt handler doubles every hit and whose player_tick handler
        // says once which players it reached; its counts are saved properties (a simulation
        // handler keeps nothing else between calls).
        {"Mods/S/mod.ini", "[Mod]\nId = s\nName = Mod S\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/S/main.lua",
         "vh.properties.game { ticks = 0, hits = 0 }\n"
         "vh.on('player_tick', function(player)\n"
         "  local game = vh.properties.game\n"
         "  game.ticks = game.ticks + 1\n"
         "  if game.ticks <= 3 then vh.log('player_tick', player) end\n"
         "end)\n"
         "vh.on('damage_dealt', function(unit, target, damage, so_far)\n"
         "  local game = vh.properties.game\n"
         "  game.hits = game.hits + 1\n"
         "  if game.hits == 1 then vh.log('damage_dealt', damage, '->', so_far * 2 + 1) end\n"
         "  return so_far * 2 + 1\n"
         "end)\n"},
    };
}

// Shares the path Mods/B/mod.ini with ModFiles(), so in one root the later of the two decides what
// B is, and the other scripts of ModFiles()'s B would remain beside this main.lua.
std::vector<std::pair<std::string, std::string>> BudgetModFiles()
{
    // The inner loop ends by an error alone, pcall catches that error, and the outer loop starts
    // it again, so the handler has no way to return by itself. The pattern in player_tick is 32
    // times "a?" and then 32 letters a, matched against 32 letters a. It fits when all the
    // optional items stay empty, which a greedy match tries last, so the number of attempts before
    // that grows exponentially with 32.
    return {
        {"Mods/B/mod.ini", "[Mod]\nId = b\nName = Mod B\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/B/main.lua", "vh.on('damage_dealt', function(unit, target, damage, so_far)\n"
                            "  while true do pcall(function() while true do end end) end\n"
                            "end)\n"
                            "vh.on('player_tick', function(player)\n"
                            "  if player ~= 1 then return end\n"
                            "  local s = string.rep('a', 32)\n"
                            "  return s:find(string.rep('a?', 32) .. s)\n"
                            "end)\n"},
    };
}

// Covers the three scopes of saved properties and the types integer, fraction and boolean, so that
// a save that loses one of them changes the later results.
std::vector<std::pair<std::string, std::string>> PropertyModFiles()
{
    // While there are no hits, share halves on each tick: 0.5, 0.25, 0.125. With one hit counted,
    // the next value is 0.125 / 2 + 1 = 1.0625, so it depends on the whole history of ticks and
    // hits. The hit count rises before it is used, so the first hit adds 1 to the damage, the
    // second adds 0, and so on in turn. A hit without a target still counts for the game but
    // touches no unit's properties.
    return {
        {"Mods/P/mod.ini", "[Mod]\nId = p\nName = Mod P\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/P/main.lua",
         "vh.properties.game { hits = 0 }\n"
         "vh.properties.player { ticks = 0, share = 0.5 }\n"
         "vh.properties.unit { struck = 0, marked = false }\n"
         "vh.on('player_tick', function(player)\n"
         "  local p = vh.properties.player[player]\n"
         "  p.ticks = p.ticks + 1\n"
         "  p.share = p.share / 2 + vh.properties.game.hits\n"
         "  if player == 1 and p.ticks % 100 == 0 then\n"
         "    vh.log('player 1 at', p.ticks, 'ticks,', vh.properties.game.hits, 'hits')\n"
         "  end\n"
         "end)\n"
         "vh.on('damage_dealt', function(unit, target, damage, so_far)\n"
         "  local game = vh.properties.game\n"
         "  game.hits = game.hits + 1\n"
         "  if target ~= nil then\n"
         "    local t = vh.properties.unit[target]\n"
         "    t.struck = t.struck + 1\n"
         "    t.marked = not t.marked\n"
         "  end\n"
         "  return so_far + game.hits % 2\n"
         "end)\n"},
    };
}

// The counters are saved properties, so the log lines show directly whether triggers and ticks
// arrived as expected. If trigger 0 fires once, granted reaches 100, and the grant at tick 250
// brings it to 150.
std::vector<std::pair<std::string, std::string>> TestModFiles()
{
    // In the tick handler the grant at tick 250 comes before the log of every 50th tick, so the
    // line for tick 250 already includes the 50. Trigger lines give player 1's tick count,
    // whichever trigger fired, because the handler returns early for the other players and counts
    // player 1 alone.
    return {
        {"Mods/TestMod/mod.ini",
         "[Mod]\nId = testmod\nName = TestMod\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/TestMod/main.lua",
         "vh.properties.game { reinforced = 0, granted = 0 }\n"
         "vh.properties.player { ticks = 0 }\n"
         "vh.on('trigger_fired', function(trigger)\n"
         "  local game = vh.properties.game\n"
         "  if trigger == 0 then\n"
         "    vh.player(1):give_resource(2, 100)\n"
         "    game.reinforced = game.reinforced + 1\n"
         "    game.granted = game.granted + 100\n"
         "  end\n"
         "  vh.log('trigger', trigger, 'fired at tick', vh.properties.player[1].ticks)\n"
         "end)\n"
         "vh.on('player_tick', function(player)\n"
         "  if player ~= 1 then return end\n"
         "  local p = vh.properties.player[1]\n"
         "  local game = vh.properties.game\n"
         "  p.ticks = p.ticks + 1\n"
         "  if p.ticks == 250 then\n"
         "    vh.player(1):give_resource(3, 50)\n"
         "    game.granted = game.granted + 50\n"
         "  end\n"
         "  if p.ticks % 50 == 0 then\n"
         "    vh.log('tick', p.ticks, 'reinforced', game.reinforced, 'granted', game.granted)\n"
         "  end\n"
         "end)\n"},
    };
}

// The version goes into mod.ini and nowhere else, so two versions differ in that one line and have
// the same script. It must be a valid string, not null, and without a line break, which would
// split the ini line.
std::vector<std::pair<std::string, std::string>> TraitModFiles(const char* const version)
{
    // Starting with a std::string makes the plus signs join text; two bare literals cannot be
    // added. In the script each player has a pcall of its own, so a refusal for player 1 is logged
    // and player 2 still gets a turn.
    return {
        {"Mods/Traits/mod.ini", std::string("[Mod]\nId = traits\nName = Traits\nVersion = ") +
                                    version + "\nDefaultOn = 1\n"},
        // Class 480 is the demo's settler, the second citizen class: the trait's players train
        // settlers where they would train citizens (class 32).
        {"Mods/Traits/main.lua",
         "vh.trait('Settlers', { replace_unit = { 32, 480 } })\n"
         "vh.on('players_created', function()\n"
         "  for n = 1, 2 do\n"
         "    local ok, why = pcall(function() vh.player(n):give_trait('Settlers') end)\n"
         "    if not ok then vh.log('player', n, 'has no trait:', why) end\n"
         "  end\n"
         "end)\n"},
    };
}

// The strings of the binary file are built with explicit lengths because their literals contain
// zero bytes, at which a plain conversion would stop. The parts add up to 4 + 8 + 4 + 8 = 24
// bytes; a longer name or another upgrade means changing the field before it and the length
// argument too.
std::vector<std::pair<std::string, std::string>> CivilizationModFiles()
{
    // A civilization file of the mod's own: its name, then two of the game's upgrades, 65 and 130
    // (level 1 of the second category, level 2 of the third).
    std::string file = std::string("\x08\0\0\0", 4) + "FileFolk" + std::string("\x02\0\0\0", 4) +
                       std::string("\x41\0\0\0\x82\0\0\0", 8);
    // Names have to agree across the files: the name and era keys of the script with
    // Strings/0409.txt, and 'FileFolk.civ' with the file under Data/Civilizations. The category
    // and its powers are declared before IronFolk, whose upgrade refers to them. Tags and
    // civilizations are looked up in another case than they were added in ('Iron' and 'iron',
    // 'IronFolk' and 'ironfolk'), so the log shows how case is treated.
    return {
        {"Mods/Civs/mod.ini",
         "[Mod]\nId = civs\nName = Civilizations\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/Civs/Strings/0409.txt", "civ_name_iron = Iron Folk\nciv_name_file = File Folk\n"
                                       "civ_era_mods = The Mods' Era\n"},
        {"Mods/Civs/Data/Civilizations/FileFolk.civ", file},
        // Iron Will puts the settler (class 480) in the citizen's place (class 32).
        {"Mods/Civs/main.lua",
         "local powers = vh.civ_builder.category('Mod Powers')\n"
         "powers:power('Iron Will', { cost = 150, replace_unit = { 32, 480 } })\n"
         "  :power('Keen Eyes', { cost = 80 })\n"
         "local first, start = vh.epochs['0_age'], vh.epochs['6_age']\n"
         "vh.add_civilization('IronFolk', { name = 'civ_name_iron', era = 'civ_era_mods',\n"
         "  upgrades = { { 'Mod Powers', 'civ_power_iron_will' } },\n"
         "  computers = { from = start, to = start } }):tag('Iron')\n"
         "vh.add_civilization('FileFolk', { name = 'civ_name_file', era = 'civ_era_mods',\n"
         "  file = 'FileFolk.civ', computers = { from = first, to = first } })\n"
         "vh.add_civilization('premadea', { name = 'civ_name_file', era = 'civ_era_mods',\n"
         "  upgrades = {} })\n"
         "vh.log('premade civilizations', vh.has_civilization('ironfolk'),\n"
         "  vh.has_civilization('PremadeB'), vh.has_civilization('Nobody'))\n"
         "vh.on('civilization_applied', function(n)\n"
         "  local p = vh.player(n)\n"
         "  vh.log('player', n, 'tags IronFolk', p:has_tag('IronFolk'), 'iron', "
         "p:has_tag('iron'))\n"
         "end)\n"},
    };
}

bool WriteCivilizationMod(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, CivilizationModFiles(), error);
}

bool WriteTraitMod(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, TraitModFiles("1"), error);
}

// Uses the same paths as version 1, so writing it over that fixture turns the installed mod into
// version 2 in place, for example under a game saved with version 1.
bool WriteTraitModVersion2(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, TraitModFiles("2"), error);
}

bool WriteTestMod(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, TestModFiles(), error);
}

// The replay goes to the top of the folder, not under Mods, and is written after the mod's files
// have all succeeded; otherwise the error of the first failure stands.
bool WritePropertyMods(const std::string& folder, std::string& error)
{
    // With the replay that loads the game again while it runs, whose properties must come back.
    return WriteFiles(folder, PropertyModFiles(), error) &&
           WriteFiles(folder, {{"demo-reload.replay", VHDemoRoot::DemoReloadReplay()}}, error);
}

bool WriteEventMods(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, EventModFiles(), error);
}

bool WriteBudgetMods(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, BudgetModFiles(), error);
}

bool WriteMods(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, ModFiles(), error);
}

// Reads the whole unit table, swaps both rows in memory and then writes it back. If either row is
// missing, the function returns before the table is opened for writing, so the table keeps its old
// content. A second run on the same root stops there too, since the first run has used up the
// spare rows.
bool WriteDataMod(const std::string& folder, std::string& error)
{
    // The root's two spare unit rows become the units the data mod builds on: Clubman, whose
    // row the new unit copies, and Slinger, whose fighting values it takes.
    const std::filesystem::path objects = std::filesystem::path(folder) / "Data/db/dbobjects.yaml";
    // A missing table is not tested for here: the text is then empty, the first search finds
    // nothing, and the error below asks for the root to be written.
    std::ifstream in(objects, std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for writing, as Windows may refuse to truncate a
    // file that is still open.
    in.close();
    // The spare rows are matched as exact text, with field order, indentation and line feeds, so a
    // change in how the root writes them must be repeated here. The four added values differ
    // between the two units (range 1 and 5, tile size 2 and 1), so the script's log tells from
    // which row each value came.
    static const std::pair<const char*, const char*> kUnits[] = {
        {"- mName: unused3\n  mUnitType: 3\n  mIsEnabled: 0\n",
         "- mName: Clubman\n  mUnitType: 3\n  mIsEnabled: 0\n  mHitPoints: 40\n  mAttack: 4\n"
         "  mRange: 1\n  mTileSize: 2\n"},
        {"- mName: unused4\n  mUnitType: 4\n  mIsEnabled: 0\n",
         "- mName: Slinger\n  mUnitType: 4\n  mIsEnabled: 0\n  mHitPoints: 25\n  mAttack: 3\n"
         "  mRange: 5\n  mTileSize: 1\n"},
    };
    for (const auto& [spare, unit] : kUnits) {
        const size_t at = table.find(spare);
        if (at == std::string::npos) {
            error =
                objects.string() + ": no spare unit row for the data mod (write the root first)";
            return false;
        }
        // Replaces the matched lines alone; fields that follow them in the row stay, after the new
        // ones. The second search runs on the text already changed.
        table.replace(at, std::string(spare).size(), unit);
    }
    std::ofstream out(objects, std::ios::binary | std::ios::trunc);
    out << table;
    if (!out.good()) {
        error = "cannot write " + objects.string();
        return false;
    }
    // The mod files come last, once the table holds the units that the script names.
    return WriteFiles(folder, DataModFiles(), error);
}

// The name and the description come from the header's constants, which other code can use to find
// the mod again; a line break in either would split its ini line.
std::vector<std::pair<std::string, std::string>> SampleModFiles()
{
    // The section names in config.ini are the keys that the script passes to vh.setting, and
    // "Long" must stay spelled as in Choices. The default gift of 200 is four steps of 50. The
    // script sets given before it looks at the amount, so with a gift of 0 nothing is granted, yet
    // the log line still appears and later ticks return early.
    return {
        {"Mods/Sample/mod.ini",
         std::string("[Mod]\nId = sample\nName = ") + kSampleModName +
             "\nVersion = 1.0\nDefaultOn = 0\nDescription = " + kSampleModDescription + "\n"},
        {"Mods/Sample/config.ini", "[Gift]\nLabel = Food at the start\nType = slider\nMin = 0\n"
                                   "Max = 500\nStep = 50\nDefault = 200\nStartup = 1\n"
                                   "[Greeting]\nLabel = Greeting in the log\nType = choice\n"
                                   "Choices = Short, Long\nDefault = Short\nStartup = 1\n"},
        // The gift is read once, while the scripts first run; the game's own saved property says
        // whether it was given, so that a loaded game does not give it again.
        {"Mods/Sample/main.lua",
         "local gift = vh.setting('Gift')\n"
         "if vh.setting('Greeting') == 'Long' then\n"
         "  vh.log('the sample mod runs: player 1 is given', gift, 'food on the first tick')\n"
         "else\n"
         "  vh.log('sample gift', gift)\n"
         "end\n"
         "vh.properties.game { given = 0 }\n"
         "vh.on('player_tick', function(player)\n"
         "  local game = vh.properties.game\n"
         "  if player ~= 1 or game.given ~= 0 then return end\n"
         "  game.given = 1\n"
         "  if gift > 0 then vh.player(1):give_resource(2, gift) end\n"
         "  vh.log('gave', gift, 'food')\n"
         "end)\n"},
    };
}

bool WriteSampleMod(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, SampleModFiles(), error);
}

} // namespace VHDataRootMods
