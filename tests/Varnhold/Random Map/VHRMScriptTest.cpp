// The .rmv reader: tokens, comments, the preprocessor, map types, value lists, the random
// expressions, the flat conditions and each script error, as a table of small scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VHRMNumbers.h"
#include "VHRMScriptTestSupport.h"

namespace {

using VHRMTest::MakeRecord;
using VHRMTest::MemoryScripts;
using VHRMTest::Read;

using VHRMTest::HasError;

// Joins the recorded script errors into one string for the failure messages.
std::string Errors()
{
    std::string all;
    for (const UString& error : VHRMGetScriptErrors())
        all += error.GetText();
    return all;
}

// A script and the water border it leaves.
struct BorderCase
{
    const char* mWhat;
    const char* mScript;
    // 7 is what the record holds when no line of the script sets the border, so it marks a line
    // that was skipped.
    int64_t mBorder;
};

// Three results tell apart the ways of having no number. 7 means the attribute was never assigned.
// 0 means it was assigned an empty value, as with a define without text. kVHRMUnreadable means a
// word was left that is neither a number nor a known name, as when the define of Land sits in an
// inactive region.
const BorderCase kBorderCases[] = {
    {"a plain line", "WaterBorder 4\n", 4},
    {"a trailing comment", "WaterBorder 4 // not 9\n", 4},
    {"a commented line", "// WaterBorder 4\n", 7},
    {"a first token holding //", "Water//Border 4\n", 7},
    {"tabs and commas separate", "WaterBorder\t,4\n", 4},
    {"a parenthesised value", "WaterBorder (4, 9)\n", 4},
    {"the first define wins", "#define (Land 3)\n#define (Land 5)\nWaterBorder Land\n", 3},
    {"a define without text is empty", "#define Land\nWaterBorder Land\n", 0},
    {"a map type names an attribute", "#define (Border WaterBorder)\nBorder 6\n", 6},
    {"if true", "#if 1\nWaterBorder 4\n#endif\n", 4},
    {"if false", "#if 0\nWaterBorder 4\n#endif\n", 7},
    {"else of a false if", "#if 0\nWaterBorder 4\n#else\nWaterBorder 5\n#endif\n", 5},
    {"else of a true if", "#if 1\nWaterBorder 4\n#else\nWaterBorder 5\n#endif\n", 4},
    {"elif after a false if", "#if 0\nWaterBorder 4\n#elif 1\nWaterBorder 5\n#endif\n", 5},
    {"elif after a taken branch",
     "#if 1\nWaterBorder 4\n#elif 1\nWaterBorder 5\n#else\nWaterBorder 6\n#endif\n", 4},
    {"the first true elif only",
     "#if 0\n#elif 1\nWaterBorder 5\n#elif 1\nWaterBorder 6\n#else\nWaterBorder 8\n#endif\n", 5},
    {"an if inside a false if keeps its else inactive",
     "#if 0\n#if 0\n#else\nWaterBorder 4\n#endif\n#endif\n", 7},
    {"a define in an inactive region", "#if 0\n#define (Land 3)\n#endif\nWaterBorder Land\n",
     kVHRMUnreadable},
    {"an endif without if", "#endif\nWaterBorder 4\n", 4},
    {"an if without a condition", "#if\nWaterBorder 4\n#endif\n", 7},
    {"a condition on the player count", "#if GT($PlayerCount, 2)\nWaterBorder 4\n#endif\n", 4},
    {"a condition on the map size", "#if EQ($MapSize, SmallMap)\nWaterBorder 4\n#endif\n", 4},
    {"a defined name", "#define Coast\n#if DEFINED(Coast)\nWaterBorder 4\n#endif\n", 4},
    {"a name not defined", "#if NOTDEFINED(Coast)\nWaterBorder 4\n#endif\n", 4},
    {"an attribute without a value", "WaterBorder\n", 0},
    {"an integer read as its prefix", "WaterBorder 12abc\n", 12},
    {"Infinity is 0 as an integer", "WaterBorder Infinity\n", 0},
};

} // namespace

TEST(VHRMScriptTest, LinesCommentsDirectivesAndMapTypes)
{
    for (const BorderCase& c : kBorderCases) {
        // The player count of 4 is what makes the GT($PlayerCount, 2) case true. The map size is
        // left at its default, which the SmallMap case relies on.
        const auto map = Read({{"Main", c.mScript}}, 4);
        EXPECT_EQ(map->mWaterBorder, c.mBorder) << c.mWhat << "\n" << Errors();
    }
}

TEST(VHRMScriptTest, ParenthesesGroupAListThatMapTypesReplace)
{
    // Gold is replaced by its number, 1, so the pair (Gold, 3) puts 3 at index 1 of the resources.
    // The angle is written in degrees and kept in radians: 90 becomes half of pi.
    const auto map = Read({{"Main", "PlaceUnit (12, 3.5, -2, 90)\n"
                                    "ResourcePerPlayer (Gold, 3)\n"
                                    "AvailableAnimals (4, x, Infinity)\n"}});
    ASSERT_EQ(map->mData.mFeatures.size(), 1u);
    EXPECT_EQ(map->mData.mFeatures[0].mUnitType, 12);
    EXPECT_EQ(map->mData.mFeatures[0].mX, 3.5f);
    EXPECT_EQ(map->mData.mFeatures[0].mY, -2.0f);
    EXPECT_FLOAT_EQ(map->mData.mFeatures[0].mAngle, 3.1415927f / 2.0f);
    EXPECT_EQ(map->mResourcePerPlayer[1], 3);
    ASSERT_EQ(map->mData.mAvailableAnimals.size(), 3u);
    EXPECT_EQ(map->mData.mAvailableAnimals[0], 4u);
    // An unreadable entry keeps its place in the list instead of being dropped, so later entries
    // don't shift. The elements are unsigned, hence the cast before comparing with the marker.
    EXPECT_EQ(static_cast<int64_t>(map->mData.mAvailableAnimals[1]), kVHRMUnreadable);
    EXPECT_EQ(map->mData.mAvailableAnimals[2], 0u);
    EXPECT_TRUE(HasError("Main (3) : ERROR, unknown integer value, \"x\"\n")) << Errors();
}

TEST(VHRMScriptTest, ALongLineIsReadAsSeveralLines)
{
    // 511 bytes end the first line; the rest, "WaterBorder 4", is a line of its own.
    const std::string padding(511 - std::string("PercentLand 0.3 ").size(), ' ');
    // The script has one newline, at its very end. "PercentLand 0.3 " is 16 characters and the
    // padding 495, so WaterBorder starts right after character 511. Read as a single line, it
    // would be a surplus token after 0.3 and the border would stay 7.
    const auto map = Read({{"Main", "PercentLand 0.3 " + padding + "WaterBorder 4\n"}});
    EXPECT_EQ(map->mPercentLand, 0.3f);
    EXPECT_EQ(map->mWaterBorder, 4);
}

TEST(VHRMScriptTest, BetweenAndOneOfDrawFromTheirGeneratorsInOrder)
{
    const MemoryScripts memory(VHRMTest::Files{{"Main", "MaxLoopCount Between(100, 200)\n"
                                                        "PercentLand Between(0.25, 0.75)\n"
                                                        "NumInnerNeutrals OneOf(3, 5, 9)\n"
                                                        "HeightMapChaos OneOf(0.5, 1.5)\n"
                                                        "WaterBorder OneOf(5)\n"
                                                        "AvailableAnimals (OneOf(), 2)\n"}});
    // The record is made with a known seed, 4321, so that the test can repeat the draws.
    const auto map = MakeRecord(2, 1, 4321);
    VHRMSetRandomMapValues(map.get(), UString("Main"));
    // The same draws made by hand: integers from generator B, the real Between from A.
    URandom a = kURandomStandard;
    // Both generators start from the same state but advance separately. The expectations below
    // draw as they go, so they must stay in the order of the script's lines.
    URandom b = kURandomStandard;
    a.mState = 4321;
    b.mState = 4321;
    EXPECT_EQ(map->mMaxLoopCount, VHRMRandomInteger(b, 100, 200));
    // The sum is done in double and narrowed last. A draw of 0.5 would give 0.25 + 0.5 * 0.5 =
    // 0.5.
    EXPECT_EQ(map->mPercentLand, static_cast<float>(0.25 + a.Generate() * 0.5));
    const int64_t nine[] = {3, 5, 9};
    // OneOf draws an index, not a value: 0 to 2 for three arguments, so an index of 1 picks 5.
    EXPECT_EQ(map->mNumInnerNeutrals, nine[VHRMRandomInteger(b, 0, 2)]);
    const float chaos[] = {0.5f, 1.5f};
    EXPECT_EQ(map->mHeightMapChaos, chaos[VHRMRandomInteger(b, 0, 1)]);
    EXPECT_EQ(map->mWaterBorder, 5);
    // The last two script lines together take one draw from B, though an index between 0 and 0
    // leaves nothing to choose. Without this call the state comparison below would fail.
    VHRMRandomInteger(b, 0, 0);
    EXPECT_EQ(map->mData.mRandom2.mState, b.mState);
    EXPECT_EQ(map->mData.mRandom.mState, a.mState);
    // The failed OneOf() still fills a place in the list, as the unreadable marker, so there are
    // two entries.
    ASSERT_EQ(map->mData.mAvailableAnimals.size(), 2u);
    EXPECT_EQ(static_cast<int64_t>(map->mData.mAvailableAnimals[0]), kVHRMUnreadable);
    EXPECT_TRUE(HasError("wrong number of arguments for OneOf(n1,n2,...).")) << Errors();
}

TEST(VHRMScriptTest, ConditionsAreFlat)
{
    // A blank script gives a record with 4 players and map size 2, the values the conditions below
    // compare against.
    const auto map = Read({{"Main", "\n"}}, 4, 2);
    // The operators are logical, not bitwise: AND(1, 2) is 1 where 1 & 2 would be 0, and XOR(0, 3)
    // is 1. A bare number comes back unchanged, so 7 stays 7. IslandMap counts as defined although
    // the script defines nothing, and an unknown keyword gives 0.
    const std::pair<const char*, int64_t> cases[] = {
        {"AND(EQ($MapSize, 2), GT($PlayerCount, 4))", 0},
        {"EQ($MapSize, 2)", 1},
        {"GTEQ($PlayerCount, 4)", 1},
        {"LT($PlayerCount, 4)", 0},
        {"LTEQ($PlayerCount, 4)", 1},
        {"NEQ(1, 2)", 1},
        {"AND(1, 2)", 1},
        {"OR(0, 0)", 0},
        {"XOR(1, 1)", 0},
        {"XOR(0, 3)", 1},
        {"NOT(0)", 1},
        {"NOT(5)", 0},
        {"7", 7},
        {"true", 1},
        {"PERCENT(0)", 0},
        {"PERCENT(100)", 1},
        {"DEFINED(IslandMap)", 1},
        {"NOTDEFINED(IslandMap)", 0},
        {"Nothing(1, 2)", 0},
    };
    for (const auto& [condition, value] : cases)
        EXPECT_EQ(VHRMEvaluateCondition(map.get(), UString(condition)), value) << condition;
}

TEST(VHRMScriptTest, PercentDrawsOnceFromGeneratorBOnlyBetweenItsEnds)
{
    const auto map = Read({{"Main", "\n"}});
    // At 0 and 100 the outcome is certain, so no draw is spent. Spending one would shift each
    // later draw from generator B.
    const uint32_t before = map->mData.mRandom2.mState;
    VHRMEvaluateCondition(map.get(), UString("PERCENT(0)"));
    VHRMEvaluateCondition(map.get(), UString("PERCENT(100)"));
    EXPECT_EQ(map->mData.mRandom2.mState, before);
    // Taken before the evaluation, so the copy makes the same draw as PERCENT(40) does.
    URandom b = map->mData.mRandom2;
    const int64_t drawn = VHRMEvaluateCondition(map.get(), UString("PERCENT(40)"));
    int64_t g = VHRMRound(static_cast<float>(b.Generate() * 100.0));
    // Rounding can give 100, which is folded into 99 to keep the roll within 0 to 99. The test is
    // strictly below: a draw of 0.394 rolls 39 and passes, while 0.396 rolls 40 and fails.
    g = g == 100 ? 99 : g;
    EXPECT_EQ(drawn, g < 40 ? 1 : 0);
    EXPECT_EQ(map->mData.mRandom2.mState, b.mState);
}

TEST(VHRMScriptTest, EveryScriptErrorNamesItsFileAndLine)
{
    // Each script is a single line, so the number reported is 1 throughout. The wording depends on
    // where the word stands: an unknown keyword is quoted and "detected" in an attribute's value,
    // but bare in an #if. PERCENT accepts 0 and 100 themselves, so 101 and -1 are the nearest
    // values outside.
    const std::pair<const char*, const char*> cases[] = {
        {"Bogus 1", "Main (1) : ERROR, unknown attribute \"Bogus\" detected.\n"},
        {"PercentLand (x)", "Main (1) : ERROR, unknown float value, \"x\"\n"},
        {"WaterBorder (y)", "Main (1) : ERROR, unknown integer value, \"y\"\n"},
        {"WaterBorder Maybe(1)", "Main (1) : ERROR, unknown keyword \"Maybe\" detected.\n"},
        {"WaterBorder AND(1)",
         "Main (1) : ERROR, keyword \"AND\" can only be used in #if tests.\n"},
        {"WaterBorder Between(1)",
         "Main (1) : ERROR, wrong number of arguments for Between(min,max).\n"},
        {"WaterBorder OneOf()",
         "Main (1) : ERROR, wrong number of arguments for OneOf(n1,n2,...).\n"},
        {"#if Coast", "Main (1) : ERROR, unknown token encountered, Coast\n"},
        {"#if AND(1, 2, 3)", "Main (1) : ERROR, too many parameters for keyword AND\n"},
        {"#if DEFINED(A, B)", "Main (1) : ERROR, too many parameters for keyword DEFINED\n"},
        {"#if Maybe(1)", "Main (1) : ERROR, unknown keyword Maybe\n"},
        {"#if PERCENT(101)", "Main (1) : ERROR, out-of-range value specified, 101, in PERCENT. "
                             "Valid range is 0 to 100.\n"},
        {"#if PERCENT(-1)", "Main (1) : ERROR, out-of-range value specified, -1, in PERCENT. "
                            "Valid range is 0 to 100.\n"},
    };
    for (const auto& [line, error] : cases) {
        Read({{"Main", std::string(line) + "\n"}});
        EXPECT_TRUE(HasError(error)) << line << "\n" << Errors();
    }
}

TEST(VHRMScriptTest, IncludesReadInPlaceAndShareTheConditionalBlocks)
{
    // Main's #if opens the block and Part's #else switches it off, so RiverWidth 6 is skipped on
    // return. Main's #endif closes the block, and ShallowsWidth then reads Wide as 8 through the
    // define made in Part.
    const auto map =
        Read({{"Main", "#if 1\n#include \"Part\"\nRiverWidth 6\n#endif\nShallowsWidth Wide\n"},
              {"Part", "#define (Wide 8)\nWaterBorder 2\n#else\n"}});
    EXPECT_EQ(map->mWaterBorder, 2);
    // The included file's #else turned the block inactive for the rest of the main script; its
    // define lasts to the end of the read.
    EXPECT_EQ(map->mRiverWidth, 0);
    EXPECT_EQ(map->mShallowsWidth, 8);
    // An #include in an inactive region isn't followed, so the border keeps its 7.
    const auto skipped =
        Read({{"Main", "#if 0\n#include \"Part\"\n#endif\n"}, {"Part", "WaterBorder 2\n"}});
    EXPECT_EQ(skipped->mWaterBorder, 7);
    // An include that isn't found is passed over without a script error, and reading goes on with
    // the next line.
    const auto missing = Read({{"Main", "#include \"Nowhere\"\nWaterBorder 3\n"}});
    EXPECT_EQ(missing->mWaterBorder, 3);
    EXPECT_TRUE(VHRMGetScriptErrors().empty()) << Errors();
}

TEST(VHRMScriptTest, AnIncludeCycleOrATooDeepNestingIsAScriptError)
{
    // The include says "main" and the script is "Main": the check for a script already being read
    // ignores letter case. Only the include is refused, so RiverWidth on the next line is still
    // read.
    const auto self = Read({{"Main", "WaterBorder 2\n#include \"main\"\nRiverWidth 4\n"}});
    EXPECT_EQ(self->mWaterBorder, 2);
    EXPECT_EQ(self->mRiverWidth, 4);
    EXPECT_TRUE(
        HasError("Main (2) : ERROR, #include of \"main\" reads a script that is being read."))
        << Errors();
    // The cycle is noticed in B, two levels down. Reading then returns to A, whose WaterBorder
    // line after the include still takes effect.
    const auto cycle = Read({{"Main", "#include \"A\"\n"},
                             {"A", "#include \"B\"\nWaterBorder 5\n"},
                             {"B", "#include \"A\"\n"}});
    EXPECT_EQ(cycle->mWaterBorder, 5);
    EXPECT_TRUE(HasError("B (1) : ERROR, #include of \"A\" reads a script that is being read."))
        << Errors();
    // A chain of 20 scripts: the 17th is not read.
    std::map<std::string, std::string> chain;
    // Each script writes its own number to RiverWidth before including the next, so the value left
    // at the end names the deepest script read.
    for (int i = 0; i < 20; ++i)
        chain["S" + std::to_string(i)] =
            "RiverWidth " + std::to_string(i) + "\n#include \"S" + std::to_string(i + 1) + "\"\n";
    const auto deep = Read(chain, 2, 1, "S0");
    EXPECT_EQ(deep->mRiverWidth, 15);
    EXPECT_TRUE(
        HasError("S15 (2) : ERROR, #include of \"S16\" nests scripts deeper than 16 files."))
        << Errors();
}

TEST(VHRMScriptTest, IncludesThatFanOutStopAfterTheirLimit)
{
    // Each level includes the next twice: 2^12 reads without the limit.
    std::map<std::string, std::string> levels;
    // The nesting from L0 to L12 is 13 files, under the depth limit of 16, and no script includes
    // one that is still open. Only the limit on the total number of reads can stop this.
    for (int i = 0; i < 12; ++i) {
        const std::string next = "L" + std::to_string(i + 1);
        levels["L" + std::to_string(i)] = "#include \"" + next + "\"\n#include \"" + next + "\"\n";
    }
    levels["L12"] = "WaterBorder 3\n";
    const auto map = Read(levels, 2, 1, "L0");
    // The first descent reaches L12 after 13 reads, well before the 256 allowed, so the border is
    // set even though the rest is cut off.
    EXPECT_EQ(map->mWaterBorder, 3);
    // Only the first 200 characters are printed, since many refused includes could make the list
    // long.
    EXPECT_TRUE(HasError("reads more than 256 scripts in all.")) << Errors().substr(0, 200);
}
