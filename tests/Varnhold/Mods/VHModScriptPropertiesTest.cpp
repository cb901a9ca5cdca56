// vh.properties: declarations in name order with their types, the refusals of declaring, reading
// and writing, and values read and written from the simulation's handlers.
#include "VHModProperties.h"

#include <gtest/gtest.h>

#include "VHModEvents.h"
#include "VHModRunningMods.h"

namespace {

// Mods are listed through AddMod and first run by Start; the tests then read the mods log, where
// the Lua helper try leaves one line for each refusal, and ask the property store itself.
class VHModScriptPropertiesTest : public VHModRunningMods
{
protected:
    // Takes a mod that is listed already, so a test can still change it, mSimulation for instance,
    // before its scripts first run. The result is empty on success.
    std::string Start(const VHMod& mod)
    {
        std::string error;
        int64_t count = 0;
        return VHModRunScripts(mod, error, count) ? std::string() : error;
    }
};

// Logs "@label ok value" or "@label" and the error without its position.
const char kTry[] = R"(
function try(label, f)
  local ok, e = pcall(f)
  if ok then vh.log('@' .. label, 'ok', tostring(e))
  else vh.log('@' .. label, (tostring(e):gsub('^[^:]+:%d+: ', ''))) end
end
)";

TEST_F(VHModScriptPropertiesTest, DeclarationsTakeTheirTypesInNameOrderOrAreRefused)
{
    // The table constructor names gold first, but Lua promises no order for such keys, so the log
    // has to show the names sorted: bonus, gold, seen. Each refusal is caught by try, so one run
    // covers them all and Start still succeeds.
    VHMod& mod = AddMod("A", std::string(kTry) + R"(
vh.properties.player { gold = 0, bonus = 1.5, seen = false }
try('again', function() vh.properties.player { gold = 1 } end)
try('key', function() vh.properties.unit { [1] = 0 } end)
try('big', function() vh.properties.game { big = 3000000000 } end)
try('nan', function() vh.properties.game { n = 0/0 } end)
try('text', function() vh.properties.game { t = 'x' } end)
try('read', function() return vh.properties.game.gold end)
)");
    ASSERT_EQ(Start(mod), "");
    EXPECT_EQ(LinesWith("A: "),
              (std::vector<std::string>{
                  "A: declares the saved property bonus of a player",
                  "A: declares the saved property gold of a player",
                  "A: declares the saved property seen of a player",
                  "A: @again\tvh.properties.player { gold = ... }: the mod declared it already",
                  "A: @key\tvh.properties.unit { ... }: a field is named (name = default), not "
                  "given by a number",
                  "A: @big\tvh.properties.game { big = ... }: a whole number is from -2147483648 "
                  "to 2147483647",
                  "A: @nan\tvh.properties.game { n = ... }: a number is finite",
                  "A: @text\tvh.properties.game { t = ... }: the default is a whole number, a "
                  "number or true / false, which is the field's type, not a string",
                  "A: @read\tthe saved property gold of a game: its values are a game's, read and "
                  "written from a handler",
              }));
    // The second argument is 1 for a player's property and 0 for a game's. The type comes from the
    // default: 1.5 gives 1, a number; 0 gives 0, a whole number; false gives 2.
    EXPECT_EQ(VHModGetPropertyType(VHModFindProperty("id.A", 1, "bonus")), 1);
    EXPECT_EQ(VHModGetPropertyType(VHModFindProperty("id.A", 1, "gold")), 0);
    EXPECT_EQ(VHModGetPropertyType(VHModFindProperty("id.A", 1, "seen")), 2);
    // The indices follow the sorted names as well, not the order in the constructor.
    EXPECT_LT(VHModFindProperty("id.A", 1, "bonus"), VHModFindProperty("id.A", 1, "gold"));
}

TEST_F(VHModScriptPropertiesTest, HandlersReadAndWriteTheirModsValues)
{
    VHMod& cosmetic =
        AddMod("C", std::string(kTry) + "try('decl', function() vh.properties.game { x = 1 } end)");
    // Set before Start, since the declaration is refused during the first run.
    cosmetic.mSimulation = false;
    // B declares a name that A never does, so A's failure to read it shows that a mod reaches only
    // its own properties.
    VHMod& other = AddMod("B", "vh.properties.game { theirs = 1 }");
    // A float with a whole value passes for a whole number: player 2.0 is player 2, and 7.0 is
    // read back as 7, whereas 7.5 and player 1.5 are refused. Values come back in the declared
    // type, so bonus = 2 is a float and turn, 0 + 1, an integer.
    VHMod& mod = AddMod("A", std::string(kTry) + R"(
vh.properties.player { gold = 0, bonus = 1.5, seen = false }
vh.properties.game { turn = 0 }
vh.on('damage_dealt', function()
  try('late', function() vh.properties.game { late = 1 } end)
  try('half', function() return vh.properties.player[1.5].gold end)
  vh.properties.player[2.0].gold = 7.0
  try('two', function() return vh.properties.player[2].gold end)
  try('whole', function() vh.properties.player[1].gold = 7.5 end)
  try('bool', function() vh.properties.player[1].seen = 1 end)
  try('many', function() vh.properties.player[1] = 5 end)
  try('theirs', function() return vh.properties.game.theirs end)
  vh.properties.game.turn = vh.properties.game.turn + 1
  vh.properties.player[3].seen = true
  vh.properties.player[3].bonus = 2
  try('read', function() return tostring(vh.properties.player[3].seen) .. ' ' ..
      math.type(vh.properties.player[3].bonus) .. ' ' .. math.type(vh.properties.game.turn) end)
end)
vh.on('unit_opacity', function()
  try('draw', function() vh.properties.game.turn = 9 end)
end)
)");
    ASSERT_EQ(Start(cosmetic), "");
    ASSERT_EQ(Start(other), "");
    ASSERT_EQ(Start(mod), "");
    VHModShowHandledEvents();
    // damage_dealt belongs to the simulation, so its handler may write; that of unit_opacity below
    // may not. Null units will do, as neither handler looks at its arguments.
    VHModAskDamageDealt(nullptr, nullptr, 1);
    VHModAskUnitOpacity(nullptr, 1.0f);
    EXPECT_EQ(LinesWith("C: @"),
              (std::vector<std::string>{
                  "C: @decl\tvh.properties.game { ... }: a cosmetic mod keeps nothing in a game, "
                  "so it declares no saved property (Kind = simulation in its mod.ini for a mod "
                  "that does)"}));
    EXPECT_EQ(
        LinesWith("A: @"),
        (std::vector<std::string>{
            "A: @late\tvh.properties.game { ... } from a handler: a mod declares its saved "
            "properties while its scripts first run",
            "A: @half\tvh.properties.player[...] takes a player's number, as its handler is given "
            "it, not a number",
            "A: @two\tok\t7",
            "A: @whole\tthe saved property is a whole number from -2147483648 to 2147483647",
            "A: @bool\tthe saved property is true or false, not a number",
            "A: @many\tvh.properties.player[...] = ...: one player's values are set one by one "
            "(vh.properties.player[n].name = value)",
            "A: @theirs\tthe mod declared no saved property \"theirs\" of a game "
            "(vh.properties.game { theirs = ... })",
            "A: @read\tok\ttrue float integer",
            "A: @draw\ta saved property was written from a handler that is not the simulation's "
            "(a presentation handler, or that of tech_cost, can_afford or can_convert, which the "
            "interface asks too): the players' games would differ (the handler of unit_opacity)",
        }));
    // 1 comes from the damage handler's single run; the 9 written from unit_opacity never arrived.
    EXPECT_EQ(VHModGetProperty(VHModFindProperty("id.A", 0, "turn"), 0), 1.0);
    EXPECT_EQ(VHModGetProperty(VHModFindProperty("id.A", 1, "gold"), 2), 7.0);
    // Closing the scripts drops what they declared.
    VHModCloseScripts();
    // -1 means that no such property is declared.
    EXPECT_EQ(VHModFindProperty("id.A", 0, "turn"), -1);
}

} // namespace
