// Native modules: the marker check, the player's consent kept by the file's hash, the entry
// point's answer, the host's callbacks inside and outside VHModMain, and the override checks and
// installation. Each module is a small C library the test compiles with the system's compiler.
#include "VHModNative.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PlatConfig.h"
#include "PlatLibrary.h"
#include "PlatMessage.h"
#include "VHCPUnitCounters.h"
#include "VHModEvents.h"
#include "VHModManager.h"
#include "VHModOverridables.h"
#include "VHModSha256.h"
#include "VHModRunningMods.h"
#include "VHTestProbes.h"
#include "VHUIFMainGame.h"

namespace {

// Lends its address to the hand-made override rows further down; nothing here calls it.
long Other(const long n)
{
    return n;
}

// The C text every module shares: the host's table and the mod it was given, kept for later calls.
const char kModuleHead[] = R"(
#include <stdint.h>
typedef int64_t (*On)(const void*, const char*, void*);
typedef void (*Log)(const void*, const char*);
typedef int64_t (*Setting)(const void*, const char*, char*, uint64_t);
static const void* const* sHost;
static const void* sMod;
static void Placed(void* unit) { (void)unit; ((Log)sHost[1])(sMod, "placed"); }
int64_t LaterOn(void) { return ((On)sHost[0])(sMod, "unit_placed", (void*)Placed); }
void LaterLog(void) { ((Log)sHost[1])(sMod, "a line later"); }
int64_t ForeignLog(void) { static char other[64]; ((Log)sHost[1])(other, "x"); return 0; }
)";

// File-scope state, because the handler is a plain function without a context argument. sAsked
// counts the questions and sAnswer is the reply, where 1 allows the module and 0 refuses it.
int sAsked = 0;
int sAnswer = 1;
int Ask(const char*, const char*)
{
    ++sAsked;
    return sAnswer;
}

// Adds to the running-mods fixture a scripted answer to the consent question and the means to
// compile a module into a mod's folder.
class VHModNativeTest : public VHModRunningMods
{
protected:
    void SetUp() override
    {
        VHModRunningMods::SetUp();
        // These outlive a test, so without the reset a count or a refusal from one test would
        // reach the next.
        sAsked = 0;
        sAnswer = 1;
        // Answers in the player's place, so the tests run without anyone at the screen.
        PlatMessageSetAskHandler(&Ask);
    }
    void TearDown() override
    {
        // Taken out before the base class cleans up, so Ask does not stay behind for tests of
        // other fixtures.
        PlatMessageSetAskHandler(nullptr);
        VHModRunningMods::TearDown();
    }

    // A running mod whose module is compiled from `body` (after the shared head, with the marker
    // `markers` times); false when the system has no C compiler.
    bool Module(const std::string& folder, const std::string& body, const int markers = 1,
                const bool simulation = true)
    {
        std::string source = kModuleHead;
        // Every round adds an array with a name of its own, so two markers are two separate copies
        // of the text in the file. The used attribute keeps them there although nothing refers to
        // them.
        for (int i = 0; i < markers; ++i)
            source += "__attribute__((used)) const char kMarker" + std::to_string(i) +
                      "[] = \"VH-MOD-PROGRAM Varnhold\";\n";
        source += body;
        Write("Mods/" + folder + "/module.c", source);
        const std::string dir = mRoot.mNative + "/Mods/" + folder;
        // The output is called module.dylib on any system, since that is the file the game looks
        // for when mNative is "module". The quotes allow spaces in the path.
        const std::string command =
            "cc -shared -fPIC -o '" + dir + "/module.dylib' '" + dir + "/module.c' 2>&1";
        // A body that does not compile gives false as well. Tests therefore skip on their first
        // module and assert on later ones, where the compiler is known to work.
        if (std::system(command.c_str()) != 0)
            return false;
        // The mod is added only after a successful build, so a failure leaves the list of running
        // mods as it was.
        VHMod& mod = AddMod(folder, "");
        mod.mNative = "module";
        mod.mSimulation = simulation;
        return true;
    }
    // A symbol of a module already loaded.
    template <typename Function>
    Function Symbol(const std::string& folder, const char* name)
    {
        // Opening the same path again has to give the instance already in memory: the functions
        // fetched here use sHost and sMod, which VHModMain stored there.
        PlatLibrary* const library =
            PlatLibraryOpen((GameRoot() + "Mods\\" + folder + "\\module.dylib").c_str());
        return library != nullptr ? reinterpret_cast<Function>(PlatLibrarySymbol(library, name))
                                  : nullptr;
    }
    bool Running(const std::string& folder) const
    {
        // The fixture's mods have the Id "id." plus the folder, and a mod that was left out is no
        // longer found by it.
        return gModManager.FindActive("id." + folder) != nullptr;
    }
};

// The smallest module that starts: it stores the host's table and its mod, logs a line and
// registers for an event. Table slot 0 registers, 1 logs and 2 reads a setting. It returns 0 for
// success and 9 when the registration is refused.
const char kStarts[] = "int64_t VHModMain(const void* const* host, const void* mod) {\n"
                       "  sHost = host; sMod = mod;\n"
                       "  ((Log)host[1])(mod, \"main runs\");\n"
                       "  return LaterOn() ? 0 : 9;\n}\n";

struct MarkerCase
{
    int mMarkers;
    bool mRuns;
};

// None and two are both refused: without a marker the program is unknown, with two it is
// ambiguous. Only M1 gets as far as the question and its entry point.
TEST_F(VHModNativeTest, AModuleMustNameItsProgramExactlyOnce)
{
    const std::vector<MarkerCase> cases = {{1, true}, {2, false}, {0, false}};
    // The modules are all built before the single load below, so one call has to tell them apart.
    for (const MarkerCase& c : cases)
        if (!Module("M" + std::to_string(c.mMarkers), kStarts, c.mMarkers))
            GTEST_SKIP() << "no C compiler";
    VHModLoadNatives(nullptr);
    for (const MarkerCase& c : cases) {
        const std::string folder = "M" + std::to_string(c.mMarkers);
        SCOPED_TRACE(folder);
        EXPECT_EQ(Running(folder), c.mRuns);
        if (!c.mRuns) {
            EXPECT_EQ(LinesWith(folder + ": NOT RUNNING"),
                      std::vector<std::string>{folder + ": NOT RUNNING, its native module "
                                                        "module.dylib does not name the program "
                                                        "it imports from, or names more than one: "
                                                        "it was not built as a mod's module"});
        }
    }
    const std::vector<std::string> lines = LinesWith("M1: ");
    // Guards the indexing that follows. The lines stand in the order of loading: hash, consent,
    // the module's own two lines, then the start confirmed.
    ASSERT_EQ(lines.size(), 5u);
    const std::string hashed = "M1: its native module module.dylib has the SHA-256 ";
    EXPECT_EQ(lines[0].substr(0, hashed.size()), hashed);
    // The bytes of a compiled file differ between systems, so only the length is checked: 64
    // hexadecimal digits for the 32 bytes of a SHA-256.
    EXPECT_EQ(lines[0].size(), hashed.size() + 64);
    EXPECT_EQ(lines[1], "M1: the player allows its native module");
    EXPECT_EQ(lines[2], "M1: main runs");
    EXPECT_EQ(lines[3], "M1: its native module listens for unit_placed");
    EXPECT_EQ(lines[4], "M1: its native module module.dylib started");
    EXPECT_EQ(sAsked, 1) << "only the module that passed its checks is asked for";
    // Shows that the handler registered in VHModMain is reached afterwards. Placed ignores its
    // unit, so null will do.
    VHModAnnounceUnitPlaced(nullptr);
    EXPECT_EQ(LogLines().back(), "M1: placed");
}

// Consent belongs to the contents of the file and not to the mod, so the same bytes are never
// asked about twice and changed bytes are.
TEST_F(VHModNativeTest, TheModuleLoadsOnlyWithThePlayersConsentToThatFile)
{
    if (!Module("A", kStarts))
        GTEST_SKIP() << "no C compiler";
    sAnswer = 0;
    VHModLoadNatives(nullptr);
    EXPECT_FALSE(Running("A"));
    EXPECT_EQ(sAsked, 1);
    EXPECT_TRUE(LinesWith("A: main runs").empty()) << "nothing of a refused module runs";

    // Asked once: the refusal is kept for that file.
    gModManager.mRunning.clear();
    // Built again from the same source. The test counts on the compiler giving the same bytes, and
    // so the same hash; otherwise the question would come a second time.
    ASSERT_TRUE(Module("A", kStarts));
    VHModLoadNatives(nullptr);
    EXPECT_EQ(sAsked, 1);
    EXPECT_FALSE(Running("A"));

    // A changed file is asked about again.
    gModManager.mRunning.clear();
    sAnswer = 1;
    // The extra variable changes nothing the module does, only its bytes, which is enough to need
    // a new answer.
    ASSERT_TRUE(Module("A", std::string(kStarts) + "int kChanged = 1;\n"));
    VHModLoadNatives(nullptr);
    EXPECT_EQ(sAsked, 2);
    EXPECT_TRUE(Running("A"));
    // Larger than the 64 digits and the terminator, so a longer value would be seen and not cut to
    // a matching length.
    char kept[160] = {};
    PlatConfigGetString("Mod Native Modules", "id.A", kept, sizeof kept);
    // Binary mode keeps the bytes as they are on disk; the stored value must be the hash of
    // exactly these.
    std::ifstream in(mRoot.mNative + "/Mods/A/module.dylib", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    EXPECT_EQ(std::string(kept),
              VHModSha256(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Two ways to fail: A has an entry point that reports an error, B has none. Both mods are left
// out, with a reason that tells them apart.
TEST_F(VHModNativeTest, AModuleThatDoesNotStartIsLeftOutWithWhatItRegistered)
{
    // Registers its handler before it returns 7, so there is something to take back. Left in
    // place, the event would call into the module of a mod that is not running.
    if (!Module("A", "int64_t VHModMain(const void* const* host, const void* mod) {\n"
                     "  sHost = host; sMod = mod; LaterOn(); return 7;\n}\n"))
        GTEST_SKIP() << "no C compiler";
    ASSERT_TRUE(Module("B", "int nothing;\n"));
    VHModLoadNatives(nullptr);
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(Running("B"));
    EXPECT_FALSE(VHModHasHandlers(VHModEventNumber("unit_placed"))) << "A's handler went with it";
    EXPECT_EQ(LinesWith("A: NOT RUNNING"),
              std::vector<std::string>{"A: NOT RUNNING, its native module module.dylib did not "
                                       "start (VHModMain gave 7)"});
    EXPECT_EQ(LinesWith("B: NOT RUNNING"),
              std::vector<std::string>{"B: NOT RUNNING, its native module module.dylib has no "
                                       "VHModMain"});
}

// Registration is open only while VHModMain runs, whereas logging and reading settings work later
// too. The test calls the module's functions directly after loading to be outside of it.
TEST_F(VHModNativeTest, CallbacksThatRegisterAreRefusedOutsideVHModMain)
{
    if (!Module("A", std::string(kStarts) + "int64_t Setting4(char* b) { return "
                                            "((Setting)sHost[2])(sMod, \"Speed\", b, 4); }\n"))
        GTEST_SKIP() << "no C compiler";
    // Goes to the mod added last, before loading, so the setting is there when the module asks.
    // The value has five characters, more than the four-byte buffer holds.
    gModManager.mRunning.back().mOptions.push_back([] {
        VHModOption option;
        option.mKey = "Speed";
        option.mValue = "12345";
        return option;
    }());
    VHModLoadNatives(nullptr);
    ASSERT_TRUE(Running("A"));
    const auto later = Symbol<int64_t (*)()>("A", "LaterOn");
    ASSERT_NE(later, nullptr);
    // Zero is the refusal the module sees; the reason goes to the log.
    EXPECT_EQ(later(), 0);
    EXPECT_EQ(LogLines().back(),
              "A: its native module asked for the event \"unit_placed\" outside its VHModMain: "
              "refused");
    Symbol<void (*)()>("A", "LaterLog")();
    EXPECT_EQ(LogLines().back(), "A: a line later");
    // Passes the address of its own array as the mod. The host has to recognise the pointers it
    // gave out, and as no mod is known here, the line carries no folder in front.
    Symbol<int64_t (*)()>("A", "ForeignLog")();
    EXPECT_EQ(LogLines().back(), "a native module asked for a line in the log, naming a mod the "
                                 "game did not give it: refused");
    // Filled without a terminator, so the string comparison below depends on the callback writing
    // one.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Works like snprintf: the result is the full length, 5, while the buffer gets "123" and the
    // terminator. A module can tell from a result of 4 or more that the value was cut.
    EXPECT_EQ(Symbol<int64_t (*)(char*)>("A", "Setting4")(buffer), 5);
    EXPECT_STREQ(buffer, "123");
}

// C functions in place of C++ ones: the object is passed as an ordinary first argument, and the
// names are the mangled ones. The constructor has two names, C1 for a complete object and C2 for a
// base part, and both rows lead to the same function. The added constants make a module's result
// differ from the game's: Free(20) gives 2 * 20 + 1001 = 1041.
const char kProbeOverrides[] = R"(
struct Probe { void* table; long value; };
static long Free(long n) { return 2 * n + 1001; }
static void Construct(struct Probe* p, long v) { p->value = v + 100; }
static long Get(const struct Probe* p) { return 1000 + p->value; }
static long Add(struct Probe* p, long n) { return 1000 + p->value + n; }
static _Bool CountUnit(void* screen, void* unit) { (void)screen; return unit == 0; }
static int64_t Command(void* form, void* target, unsigned long t, unsigned long s, _Bool unseen) {
  (void)form; (void)target; (void)s; (void)unseen; return 40 + (int64_t)t; }
typedef struct { const char* name; void* function; } Entry;
static const Entry kEntries[] = {
  {"_Z23VHTestOverrideProbeFreel", (void*)Free},
  {"_ZN19VHTestOverrideProbeC2El", (void*)Construct},
  {"_ZN19VHTestOverrideProbeC1El", (void*)Construct},
  {"_ZNK19VHTestOverrideProbe3GetEv", (void*)Get},
  {"_ZN19VHTestOverrideProbe3AddEl", (void*)Add},
  {"_ZN29VHCPUGatherMilitaryUnitsCount9CountUnitEP13VHComplexUnit", (void*)CountUnit},
  {"_ZN13VHUIFMainGame16GetCommandOnUnitEP6VHUnitmmb", (void*)Command},
};
const struct { uint64_t count; const Entry* entries; } VHModOverrides = {7, kEntries};
int64_t VHModMain(const void* const* host, const void* mod) { (void)host; (void)mod; return 0; }
)";

// The three modules hold the same seven rows, so A, first in the load order, takes the slots, and
// B and C are refused at their first row, Free.
TEST_F(VHModNativeTest, OverridesFillTheSlotsTheFirstModKeepsAndACosmeticModOnlyPresentation)
{
    if (!Module("A", kProbeOverrides))
        GTEST_SKIP() << "no C compiler";
    ASSERT_TRUE(Module("B", kProbeOverrides));
    // Cosmetic, yet the log below gives the clash with A as its reason: a row already taken is
    // reported before the kind of the function is looked at.
    ASSERT_TRUE(Module("C", kProbeOverrides, 1, false));
    VHModLoadNatives(nullptr);
    EXPECT_TRUE(Running("A"));
    EXPECT_EQ(VHTestOverrideProbeFree(20), 1041);
    // Traces through the replaced methods: construction stores 7 + 100 = 107, Get gives 1000 + 107
    // = 1107, and Add(5) gives 1000 + 107 + 5 = 1112.
    VHTestOverrideProbe probe(7);
    EXPECT_EQ(probe.mValue, 107);
    EXPECT_EQ(probe.Get(), 1107);
    EXPECT_EQ(probe.Add(5), 1112);
    // A computer-player row and an interface row: what the game's callers call is the module's.
    VHCPUGatherMilitaryUnitsCount military(nullptr, true, true, false);
    // Called through the base class, as the game's callers do, so the override must take effect
    // behind that call as well.
    VHCPUMGatherUnitsScreenBase& screen = military;
    EXPECT_TRUE(screen.CountUnit(nullptr)) << "the game's own count refuses no unit";
    VHUIFMainGame form(11);
    // The module's Command gives 40 plus its second argument, 40 + 2 = 42, which shows that the
    // arguments arrive in their places.
    EXPECT_EQ(form.GetCommandOnUnit(nullptr, 2, 0, false), 42);
    EXPECT_EQ(
        LinesWith("B: NOT RUNNING"),
        std::vector<std::string>{"B: NOT RUNNING, its native module module.dylib overrides "
                                 "_Z23VHTestOverrideProbeFreel, which the mod The A overrides "
                                 "already (the first in the load order keeps it)"});
    EXPECT_EQ(
        LinesWith("C: NOT RUNNING"),
        std::vector<std::string>{"C: NOT RUNNING, its native module module.dylib overrides "
                                 "_Z23VHTestOverrideProbeFreel, which the mod The A overrides "
                                 "already (the first in the load order keeps it)"});
    // The Id matches in another letter case, and one call gives back the slots of the mod: the
    // free function and both methods checked below answer as the game's own again.
    VHModDropOverrides("ID.A");
    EXPECT_EQ(VHTestOverrideProbeFree(20), 41) << "the game's own again";
    EXPECT_FALSE(screen.CountUnit(nullptr));
    EXPECT_EQ(form.GetCommandOnUnit(nullptr, 2, 0, false), 0);

    // A cosmetic mod alone is refused a simulation row.
    VHMod cosmetic = gModManager.mRunning.front();
    // Changed on a copy, so the entry in mRunning stays a simulation mod. With A's overrides
    // dropped the slots are free, and the kind of the function is what decides.
    cosmetic.mSimulation = false;
    const VHModOverride rows[] = {
        {"_Z23VHTestOverrideProbeFreel", reinterpret_cast<void*>(&Other)},
        {"_ZNK19VHTestOverrideProbe3GetEv", reinterpret_cast<void*>(&Other)}};
    // A count of 1 means only the first row is checked. The text starts with a space because it
    // continues a sentence that names the module; an empty text means no objection.
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{1, rows}),
              " overrides _Z23VHTestOverrideProbeFreel, a function of the kind simulation, and the "
              "mod is cosmetic (a cosmetic mod overrides only presentation functions)");
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{1, rows + 1}),
              " overrides _ZNK19VHTestOverrideProbe3GetEv, a function of the kind ai, and the "
              "mod is cosmetic (a cosmetic mod overrides only presentation functions)");
    const VHModOverride presentation[] = {
        {"_ZN19VHTestOverrideProbe3AddEl", reinterpret_cast<void*>(&Other)}};
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{1, presentation}), "");
    // A module names a function by its mangled name only, never by the game's readable key.
    const VHModOverride readable[] = {
        {"VHTestOverrideProbe::Add", reinterpret_cast<void*>(&Other)}};
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{1, readable}),
              " overrides VHTestOverrideProbe::Add, which is not a marked function of this build "
              "of the game");
    // The second row has no name at all; it has to be reported as "(no name)" and never read as a
    // string.
    const VHModOverride wrong[] = {{"NoSuchFunction", reinterpret_cast<void*>(&Other)},
                                   {nullptr, nullptr}};
    EXPECT_EQ(
        VHModCheckOverrides(cosmetic, VHModOverrideTable{1, wrong}),
        " overrides NoSuchFunction, which is not a marked function of this build of the game");
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{1, wrong + 1}),
              " overrides (no name), which is not a marked function of this build of the game");
    // The table claims two rows but points to none, so this must be caught before the first row is
    // read.
    EXPECT_EQ(VHModCheckOverrides(cosmetic, VHModOverrideTable{2, nullptr}),
              " has a table of overrides that counts overrides and holds none");
}

TEST(VHModSha256Test, KnownDigests)
{
    // A null pointer is allowed when the length is 0, and the digest is that of the empty message.
    EXPECT_EQ(VHModSha256(nullptr, 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(VHModSha256(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: with the padding byte and the eight length bytes that makes 65, one more than a
    // block of 64, so this input needs a second block where "abc" needs one.
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(VHModSha256(reinterpret_cast<const uint8_t*>(two.data()), two.size()),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

} // namespace
