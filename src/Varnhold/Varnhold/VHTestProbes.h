// The test fixture's probes and logs: the mod tables exported as the game sees them, the tech
// tree's log of its starting state and of the epochs researched, the prerequisites a player was
// told of, the host functions offered to a mod's native module, and the check that the table of
// overridable functions routes calls to a mod's replacements. Each runs only when its VH_TEST_*
// variable is set and changes nothing in the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlatLibrary;
class VHTechTree;

// The mod system's tables as the export reads them: the name of a table by index (null past the
// last) and the bytes of a file of the mod database found as a memory file.
struct VHTestModTables
{
    std::function<const char*(long index)> mTableName;
    std::function<bool(const char* name, std::vector<uint8_t>& bytes)> mFindFile;
};
// The program's mod tables (none until the mod system is there).
extern VHTestModTables gVHTestModTables;

// Exports the mod tables into `folder` (made when missing); the number written.
unsigned long VHTestFixtureExportModTables(const char* folder,
                                           const VHTestModTables& tables = gVHTestModTables);

class VHTestProbes
{
public:
    // The switches are looked up through `environment` (the process environment by default).
    using Environment = std::function<const char*(const char*)>;
    explicit VHTestProbes(Environment environment = nullptr);

    // The tech-tree log (VH_TEST_START_DUMP): a tree's nodes after its start (`number` is the
    // caller's), and an epoch researched. Each call appends to the file and closes it.
    void LogStartState(const VHTechTree& tree, long number);
    void LogEpochResearched(const VHTechTree& tree, long epoch);
    // VH_TEST_PREREQUISITES: how the technology's prerequisites stood when its player was told of
    // `told`, to the mod log.
    void LogTold(const VHTechTree& tree, long technology, long told);
    // VH_TEST_NATIVE_PROBE: the answer of the module's "VHTestNativeProbePartners" given the
    // partner finder; null without the switch or the export.
    void* NativeModule(PlatLibrary* module);
    // VH_TEST_OVERRIDE_PROBE: the override probe, to the mod log. True when it ran and every check
    // passed.
    bool OverrideProbe();

private:
    const char* Get(const char* name) const;
    const char* LogPath();

    Environment mEnvironment;
    bool mLogPathRead = false;
    std::string mLogPath;
    bool mPrerequisitesRead = false;
    bool mPrerequisites = false;
};

// The program's probes (the process environment).
void VHTestFixtureLogStartState(const VHTechTree& tree, long number);
void VHTestFixtureLogEpochResearched(const VHTechTree& tree, long epoch);
void VHTestFixtureLogTold(const VHTechTree& tree, long technology, long told);
// Called by the mod system for each native module it binds, and after all are bound.
void* VHTestFixtureNativeModule(PlatLibrary* module);
void VHTestFixtureOverrideProbe();

// The partner of a name, or null.
using VHTestNativeProbeFunction = void (*)();
VHTestNativeProbeFunction VHTestFixtureNativeProbeFind(const char* name);
// The export a native module offers the probe: it is given the finder and answers anything.
using VHTestNativeProbePartnersFunction = void* (*)(VHTestNativeProbeFunction (*)(const char*));

// The probe of the table of overridable functions: its free function, its constructor and `Get`
// (simulation and computer-player kinds) and `Add` (presentation kind) are called through their
// slots.
class VHTestOverrideProbe
{
public:
    explicit VHTestOverrideProbe(long value);
    virtual ~VHTestOverrideProbe();
    long Get() const;
    virtual long Add(long n);

    long mValue = 0;

    // The game's own bodies.
    static void ConstructBody(VHTestOverrideProbe* probe, long value);
    static long GetBody(const VHTestOverrideProbe* probe);
    static long AddBody(VHTestOverrideProbe* probe, long n);
};
long VHTestOverrideProbeFree(long n);

// The partners offered to a native module.
class UResourceFile;
class UString;
struct PlatFile;
void* VHTestNativeProbeAllocate(std::size_t size);
void VHTestNativeProbeFree(void* block);
UString* VHTestNativeProbeNewString(long length);
void VHTestNativeProbeDeleteString(UString* text);
void** VHTestNativeProbeRuntime(void** table, long count);
PlatFile* VHTestNativeProbeOpen(const char* path);
long VHTestNativeProbeClose(PlatFile* file, const char* path, UString* firstLine);
UResourceFile* VHTestNativeProbeResource();
