/*
 * Runs the fixture's diagnostics for the game and writes what they find to a start log, the mod
 * log or a folder of exported tables. The wrapper functions the game calls share one VHTestProbes
 * object whose switches come from the process environment; another instance can be given its own
 * lookup. The override probe's public functions reach their bodies through slots added to
 * gVHModOverridables during static initialization, so a mod can replace a body and the probe can
 * notice it. A native module asks for its partner functions by name, and what one partner hands
 * out goes back through its counterpart.
 */
#include "VHTestProbes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "PlatFile.h"
#include "PlatLibrary.h"
#include "UResourceFile.h"
#include "UString.h"
#include "VHEpochNumber.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTestFixture.h"

namespace {

using FreeFunction = long (*)(long);
using ConstructFunction = void (*)(VHTestOverrideProbe*, long);
using GetFunction = long (*)(const VHTestOverrideProbe*);
using AddFunction = long (*)(VHTestOverrideProbe*, long);

// The default behind VHTestOverrideProbeFree. An argument of 20 gives 2 * 20 + 1 = 41, the number
// OverrideProbe expects, so the two have to change together.
long FreeBody(long n)
{
    return 2 * n + 1;
}

// The slot pointers are kept because the public functions call through them. They are filled
// during static initialization, so the probe's functions must not be called before this file's
// statics are set up.
VHModOverridable* const sFreeSlot =
    gVHModOverridables.Add("VHTestOverrideProbeFree", kVHOverridableSimulation, &FreeBody);
VHModOverridable* const sConstructSlot =
    gVHModOverridables.Add("VHTestOverrideProbe::VHTestOverrideProbe", kVHOverridableSimulation,
                           &VHTestOverrideProbe::ConstructBody);
VHModOverridable* const sGetSlot = gVHModOverridables.Add(
    "VHTestOverrideProbe::Get", kVHOverridableComputerPlayer, &VHTestOverrideProbe::GetBody);
VHModOverridable* const sAddSlot = gVHModOverridables.Add(
    "VHTestOverrideProbe::Add", kVHOverridablePresentation, &VHTestOverrideProbe::AddBody);

// A first line the close partner stores holds at most this many characters.
constexpr std::size_t kFirstLineLimit = 255;
// The host functions the runtime partner hands out, in order.
constexpr long kRuntimeEntries = 6;

// Gives the runtime table one plain address for the overloaded operator new. Its blocks go back
// through HostRelease, not through free.
void* HostAllocate(std::size_t size)
{
    // The nothrow form reports a failure as null, so no C++ exception crosses into the module.
    return ::operator new(size, std::nothrow);
}

void HostRelease(void* block)
{
    ::operator delete(block);
}

void ModLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ModLog(const char* format, ...)
{
    // A longer message is cut to 511 characters, as vsnprintf keeps one place for the terminating
    // null.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    VHMod().Log(line);
}

// Answers -1 for a tree without a player, so the log lines keep the same fields.
long TreePlayer(const VHTechTree& tree)
{
    const VHPlayer* const player = tree.GetPlayer();
    return player != nullptr ? static_cast<long>(player->mPlayerNumber) : -1;
}

struct Partner
{
    const char* mName;
    VHTestNativeProbeFunction mFunction;
};

// Brings functions of different signatures to one type for the table. The receiver has to cast
// back to the real signature before the call.
template <typename Function>
VHTestNativeProbeFunction AsPartner(Function function)
{
    return reinterpret_cast<VHTestNativeProbeFunction>(function);
}

// The names are matched exactly, so a module that asks for any other spelling gets null from the
// finder.
const Partner kPartners[] = {
    {"VHTestNativeProbeAllocate", AsPartner(&VHTestNativeProbeAllocate)},
    {"VHTestNativeProbeFree", AsPartner(&VHTestNativeProbeFree)},
    {"VHTestNativeProbeNewString", AsPartner(&VHTestNativeProbeNewString)},
    {"VHTestNativeProbeDeleteString", AsPartner(&VHTestNativeProbeDeleteString)},
    {"VHTestNativeProbeRuntime", AsPartner(&VHTestNativeProbeRuntime)},
    {"VHTestNativeProbeOpen", AsPartner(&VHTestNativeProbeOpen)},
    {"VHTestNativeProbeClose", AsPartner(&VHTestNativeProbeClose)},
    {"VHTestNativeProbeResource", AsPartner(&VHTestNativeProbeResource)},
};

// Made at the first call and shared by the wrappers below, so a switch it has remembered holds for
// the rest of the run.
VHTestProbes& ProgramProbes()
{
    static VHTestProbes probes;
    return probes;
}

} // namespace

VHTestModTables gVHTestModTables;

// Asks for table names from index 0 until the answer is null and copies each table found to its
// own file. A table that is not found, or whose file cannot be opened, is skipped and not counted,
// so the result can be lower than the number of names.
unsigned long VHTestFixtureExportModTables(const char* folder, const VHTestModTables& tables)
{
    // The result is not looked at: without a usable folder the opens below fail and nothing is
    // counted.
    PlatCreateDirectory(folder);
    unsigned long written = 0;
    // An unset name source ends the loop before the first call, because calling an empty
    // std::function throws.
    for (long index = 0; tables.mTableName; ++index) {
        const char* const name = tables.mTableName(index);
        if (name == nullptr)
            break;
        std::vector<uint8_t> bytes;
        if (!tables.mFindFile ||
            !tables.mFindFile((std::string("db\\") + name + ".dat").c_str(), bytes))
            continue;
        const std::string path = std::string(folder) + "/" + name + ".dat";
        std::FILE* const file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            continue;
        // An empty table is an empty file (no bytes to hand to fwrite).
        const bool complete =
            bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The close stands first in the condition so that it happens after a short write too. It
        // can itself fail when buffered bytes are flushed, and then the table is not counted.
        if (std::fclose(file) == 0 && complete)
            ++written;
    }
    ReplayReport("TEST mod tables: %lu written to %s\n", written, folder);
    return written;
}

VHTestProbes::VHTestProbes(Environment environment) : mEnvironment(std::move(environment)) {}

// Null means the switch is not set. Callers that only compare with null count a variable set to an
// empty value as on, while LogPath treats it as off.
const char* VHTestProbes::Get(const char* name) const
{
    return mEnvironment ? mEnvironment(name) : std::getenv(name);
}

namespace {

// The log opened to append a line, or null when its switch is unset or the file does not open.
std::FILE* OpenToAppend(const char* path)
{
    return path != nullptr ? std::fopen(path, "a") : nullptr;
}

} // namespace

// Looks the switch up once and keeps a copy, so a later change of the variable has no effect.
// Unset and empty both end as an empty string, which is answered as null.
const char* VHTestProbes::LogPath()
{
    if (!mLogPathRead) {
        mLogPathRead = true;
        const char* const path = Get("VH_TEST_START_DUMP");
        mLogPath = path != nullptr ? path : "";
    }
    return mLogPath.empty() ? nullptr : mLogPath.c_str();
}

// Appends one line for each node ID the tree lists and can resolve; an ID without a node is
// skipped.
void VHTestProbes::LogStartState(const VHTechTree& tree, long number)
{
    std::FILE* const file = OpenToAppend(LogPath());
    if (file == nullptr)
        return;
    std::vector<long> ids;
    tree.GetNodeIDs(ids);
    const long player = TreePlayer(tree);
    for (const long id : ids) {
        const VHTechTreeNode* const node = tree.Get(id);
        if (node == nullptr)
            continue;
        std::string bits;
        // Bits of 1, 0 and 1 are written as 101; a node without bits leaves the flags field empty.
        for (const uint8_t bit : node->mPrerequisiteBits)
            bits += bit != 0 ? '1' : '0';
        // True when the node found through this tree points to a different tree.
        const bool outside = node->mTree != &tree;
        std::fprintf(
            file,
            "start %ld player %ld tech %ld available %d researched %d obsolete %d flags %s "
            "epoch %ld outside %d editor %d\n",
            number, player, node->GetID(), node->mAvailable != 0 ? 1 : 0,
            node->mResearched != 0 ? 1 : 0, node->mObsolete != 0 ? 1 : 0, bits.c_str(),
            node->GetEpochID(), outside ? 1 : 0, node->mScenEditorObsoleted != 0 ? 1 : 0);
    }
    std::fclose(file);
}

void VHTestProbes::LogEpochResearched(const VHTechTree& tree, long epoch)
{
    std::FILE* const file = OpenToAppend(LogPath());
    if (file == nullptr)
        return;
    std::fprintf(file, "epoch researched: player %ld number %ld stable id %ld\n", TreePlayer(tree),
                 epoch, VHEpochStableID(epoch));
    std::fclose(file);
}

void VHTestProbes::LogTold(const VHTechTree& tree, long technology, long told)
{
    // The switch is looked up at the first call only, and the answer, on or off, is kept.
    if (!mPrerequisitesRead) {
        mPrerequisitesRead = true;
        mPrerequisites = Get("VH_TEST_PREREQUISITES") != nullptr;
    }
    if (!mPrerequisites)
        return;
    const VHTechTreeNode* const node = tree.Get(technology);
    if (node == nullptr)
        return;
    unsigned long met = 0;
    // The count starts at place 1, so place 0 never adds to it: bits of 1, 1, 0 and 1 give 2 met.
    for (std::size_t i = 1; i < node->mPrerequisiteBits.size(); ++i)
        met += node->mPrerequisiteBits[i] != 0 ? 1 : 0;
    ModLog("TEST ONLY: player %ld tech %ld told of %ld: %lu of %lu prerequisites met, %s",
           TreePlayer(tree), technology, told, met,
           static_cast<unsigned long>(node->GetPrerequisiteCount()),
           node->GetIsAvailable() ? "available" : "not available");
}

// The module receives the finder rather than the table, so it has to ask for each partner by name.
// Its answer is passed back unchanged.
void* VHTestProbes::NativeModule(PlatLibrary* module)
{
    if (module == nullptr || Get("VH_TEST_NATIVE_PROBE") == nullptr)
        return nullptr;
    void* const symbol = PlatLibrarySymbol(module, "VHTestNativeProbePartners");
    if (symbol == nullptr)
        return nullptr;
    // The cast holds only while the module exports exactly this signature; nothing here can check
    // it.
    const auto partners = reinterpret_cast<VHTestNativeProbePartnersFunction>(symbol);
    return partners(VHTestFixtureNativeProbeFind);
}

// Looks at the slots first to learn whether a mod replaced a probe function, then calls all four
// functions and compares the results with one set of numbers. A single replaced slot makes the
// override numbers the expected ones for every check, so a mod that replaces only some of the
// functions fails the others.
bool VHTestProbes::OverrideProbe()
{
    if (Get("VH_TEST_OVERRIDE_PROBE") == nullptr)
        return false;
    bool overridden = false;
    for (unsigned long i = 0; i < gVHModOverridables.GetCount(); ++i) {
        const VHModOverridable& entry = gVHModOverridables.GetEntry(i);
        // The class name is part of the free function's name too, so the one search below finds
        // all the probe's slots, by mangled or plain name.
        const char* const name = entry.mMangled != nullptr ? entry.mMangled : entry.mName;
        if (entry.mDefault == nullptr || std::strstr(name, "VHTestOverrideProbe") == nullptr)
            continue;
        const bool replaced = entry.mFunction != entry.mDefault;
        overridden = overridden || replaced;
        ModLog("TEST ONLY override probe: the slot of %s holds %s", name,
               replaced ? "a mod's function" : "the game's own text");
    }
    VHTestOverrideProbe* const probe = new VHTestOverrideProbe(7);
    struct Check
    {
        const char* mSubject;
        long mValue;
        long mOwn;
        long mOverride;
    };
    // The game's own numbers are 2 * 20 + 1 = 41, 7, 7 and 5 + 7 = 12. In the override numbers the
    // constructor stores 107, and the last two build on it: 107 + 1000 = 1107 and 5 + 107 + 1000 =
    // 1112.
    const Check checks[] = {
        {"the free function (20)", VHTestOverrideProbeFree(20), 41, 1041},
        {"the constructor (7)", probe->mValue, 7, 107},
        {"the member function", probe->Get(), 7, 1107},
        {"the virtual method (5)", probe->Add(5), 12, 1112},
    };
    bool passed = true;
    for (const Check& check : checks) {
        const bool pass = check.mValue == (overridden ? check.mOverride : check.mOwn);
        passed = passed && pass;
        ModLog("TEST ONLY override probe %s %s gave %ld (the game's own text %ld, the probe's "
               "override %ld; %s)",
               pass ? "PASS" : "FAIL", check.mSubject, check.mValue, check.mOwn, check.mOverride,
               overridden ? "overridden" : "not overridden");
    }
    delete probe;
    return passed;
}

void VHTestFixtureLogStartState(const VHTechTree& tree, long number)
{
    ProgramProbes().LogStartState(tree, number);
}

void VHTestFixtureLogEpochResearched(const VHTechTree& tree, long epoch)
{
    ProgramProbes().LogEpochResearched(tree, epoch);
}

void VHTestFixtureLogTold(const VHTechTree& tree, long technology, long told)
{
    ProgramProbes().LogTold(tree, technology, told);
}

void* VHTestFixtureNativeModule(PlatLibrary* module)
{
    return ProgramProbes().NativeModule(module);
}

// The result is dropped here, so a failed check shows only in the mod log.
void VHTestFixtureOverrideProbe()
{
    ProgramProbes().OverrideProbe();
}

VHTestNativeProbeFunction VHTestFixtureNativeProbeFind(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const Partner& partner : kPartners) {
        if (std::strcmp(partner.mName, name) == 0)
            return partner.mFunction;
    }
    return nullptr;
}

// The block comes from the host's C library and has to go back through VHTestNativeProbeFree, so
// that the same library frees it.
void* VHTestNativeProbeAllocate(std::size_t size)
{
    return std::malloc(size);
}

void VHTestNativeProbeFree(void* block)
{
    std::free(block);
}

// A length of 3 makes "ggg"; zero or a negative length makes an empty text. The caller owns the
// string and gives it back through VHTestNativeProbeDeleteString.
UString* VHTestNativeProbeNewString(long length)
{
    const std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, 'g');
    return new UString(text.c_str());
}

void VHTestNativeProbeDeleteString(UString* text)
{
    delete text;
}

// Fills the smaller of `count` and six places, so a short table is not overrun and places past the
// sixth keep their contents. A null table is answered with null. The module relies on the order of
// the entries.
void** VHTestNativeProbeRuntime(void** table, long count)
{
    void* const entries[kRuntimeEntries] = {
        reinterpret_cast<void*>(&std::malloc),  reinterpret_cast<void*>(&std::free),
        reinterpret_cast<void*>(&HostAllocate), reinterpret_cast<void*>(&HostRelease),
        reinterpret_cast<void*>(&std::fwrite),  reinterpret_cast<void*>(&std::vfprintf),
    };
    for (long i = 0; table != nullptr && i < count && i < kRuntimeEntries; ++i)
        table[i] = entries[i];
    return table;
}

// Hands out a file emptied for writing, which the module returns through VHTestNativeProbeClose.
// The result of the create is not looked at, because the open after it decides the answer.
PlatFile* VHTestNativeProbeOpen(const char* path)
{
    if (path == nullptr)
        return nullptr;
    PlatFileCreateNew(path);
    PlatFile* const file = PlatFileOpen(path, kPlatFileAccessWrite);
    if (file != nullptr)
        PlatFileTruncate(file);
    return file;
}

// Closes the module's handle before it opens the path again, so the size and the first line are
// those of the finished file. Without a file to reopen it gives -1 and leaves `firstLine` alone;
// when only the size fails, the line is still set.
long VHTestNativeProbeClose(PlatFile* file, const char* path, UString* firstLine)
{
    if (file != nullptr)
        PlatFileClose(file);
    PlatFile* const reopened = path != nullptr ? PlatFileOpen(path, kPlatFileAccessRead) : nullptr;
    if (reopened == nullptr)
        return -1;
    const uint32_t size = PlatFileGetSize(reopened);
    char line[kFirstLineLimit + 1] = {};
    uint32_t read = 0;
    // Asks for one byte less than the buffer holds, so the terminating null below has a place even
    // when 255 bytes arrive without a line end.
    PlatFileRead(reopened, line, static_cast<uint32_t>(kFirstLineLimit), &read);
    PlatFileClose(reopened);
    std::size_t length = 0;
    while (length < read && line[length] != '\n' && line[length] != '\r')
        ++length;
    line[length] = '\0';
    if (firstLine != nullptr)
        *firstLine = UString(line);
    return size == kPlatFileError ? -1 : static_cast<long>(size);
}

UResourceFile* VHTestNativeProbeResource()
{
    return gResource;
}

// The member initializer has already made mValue 0 when the slot's function runs, so a replacement
// that stores nothing leaves 0.
VHTestOverrideProbe::VHTestOverrideProbe(long value)
{
    sConstructSlot->Get<ConstructFunction>()(this, value);
}

VHTestOverrideProbe::~VHTestOverrideProbe() = default;

long VHTestOverrideProbe::Get() const
{
    return sGetSlot->Get<GetFunction>()(this);
}

// The virtual call arrives here first and the slot then picks the body, so one call covers both
// steps.
long VHTestOverrideProbe::Add(long n)
{
    return sAddSlot->Get<AddFunction>()(this, n);
}

void VHTestOverrideProbe::ConstructBody(VHTestOverrideProbe* probe, long value)
{
    probe->mValue = value;
}

long VHTestOverrideProbe::GetBody(const VHTestOverrideProbe* probe)
{
    return probe->mValue;
}

// Reads the field itself instead of calling Get, so a replaced Get does not change this sum.
long VHTestOverrideProbe::AddBody(VHTestOverrideProbe* probe, long n)
{
    return n + probe->mValue;
}

long VHTestOverrideProbeFree(long n)
{
    return sFreeSlot->Get<FreeFunction>()(n);
}
