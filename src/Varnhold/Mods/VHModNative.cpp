/*
 * Starts the native modules of the running mods one after another and answers the calls those
 * modules make back into the game. VHModLoadNatives walks the manager's running list and hands
 * each module to LoadModule, whose steps return a reason text on failure, and that text becomes
 * the reason the mod is left out. Modules reach the Host functions through kModHost, and those
 * that take a mod recognise it by the address of its copy in sModuleMods. Registrations are
 * further tied to sStartingNative, which is set just while VHModMain runs. sOverrideOwners links
 * the rows of gVHModOverridables to mod Ids: VHModCheckOverrides sizes and reads it, LoadModule
 * fills it and VHModDropOverrides clears it.
 */
#include "VHModManager.h"
#include "VHModCivilizationCategories.h"
#include "VHModDatabase.h"
#include "VHModEvents.h"
#include "VHModSha256.h"
#include "VHModStrings.h"

#include "VHModNative.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <vector>

#include "PlatConfig.h"
#include "PlatFile.h"
#include "PlatLibrary.h"
#include "PlatMessage.h"
#include "PlatText.h"
#include "VHClassRegistry.h"
#include "VHModOverridables.h"
#include "VHModProperties.h"
#include "VHModSaveLayout.h"
#include "VHTestProbes.h"

// The extern declaration in the included header gives this const array external linkage; without
// it, const would keep the array local to this file.
const char kVHModProgramMarker[] = "VH-MOD-PROGRAM ";

namespace {

// The player's answers to the modules, by mod Id: the file's SHA-256 when allowed, "no " and the
// hash when refused.
const char kConsentSection[] = "Mod Native Modules";

// The Id of the mod that holds each row of gVHModOverridables, at the same index; an empty string
// means no mod holds the row. It has no rows until VHModCheckOverrides first sizes it.
std::vector<std::string> sOverrideOwners;
// One copy per started module, whose address the module names its mod by; never moved.
std::list<VHMod> sModuleMods;
// The copy whose VHModMain is running now, null at other times; the registering callbacks compare
// their mod argument with it.
const VHMod* sStartingNative = nullptr;

// Looks the pointer up by address alone and does not read through it, so a null or unknown pointer
// just gives null. The other callbacks dereference their mod argument only after this lookup has
// succeeded.
const VHMod* ModuleCopy(const VHMod* const mod)
{
    for (const VHMod& copy : sModuleMods)
        if (&copy == mod)
            return &copy;
    return nullptr;
}

// The line names no mod, because the pointer matched no copy and must not be read.
void NamingRefused(const char* const request)
{
    gModManager.Log("a native module asked for %s, naming a mod the game did not give it: refused",
                    request);
}

// Decides whether a registering callback may go on: the pointer must be a known copy, and its mod
// must still be running with no database failure. Callers must run this before they touch the
// mod's fields; request is the wording for the log.
bool MayRegister(const VHMod* const mod, const std::string& request)
{
    const VHMod* const copy = ModuleCopy(mod);
    if (copy == nullptr) {
        NamingRefused(request.c_str());
        return false;
    }
    // A copy stays in sModuleMods even when its mod is left out later, so finding the copy is not
    // enough and the present state is looked up by Id.
    if (gModManager.FindActive(copy->mID) == nullptr ||
        !gModDatabase.GetFailure(copy->mID).empty()) {
        gModManager.Log(
            "%s: its native module asked for %s, and the mod is left out of this start: "
            "refused",
            copy->mFolder.c_str(), request.c_str());
        return false;
    }
    return true;
}

// Reads mod->mFolder when it refuses, so it must come after MayRegister, as in the callers' "||"
// chains. During one module's VHModMain it also refuses the copy of a module started earlier,
// since the addresses differ.
bool InsideMain(const VHMod* const mod, const std::string& request)
{
    if (mod == sStartingNative)
        return true;
    gModManager.Log("%s: its native module asked for %s outside its VHModMain: refused",
                    mod->mFolder.c_str(), request.c_str());
    return false;
}

// Registers a handler for an event and gives 1, or logs why not and gives 0. A null event name is
// treated as an empty one, so that the log lines can still be built.
int64_t HostOn(const VHMod* const mod, const char* const event, void* const function)
{
    const std::string name = event != nullptr ? event : "";
    const std::string request = "the event \"" + name + "\"";
    if (!MayRegister(mod, request) || !InsideMain(mod, request))
        return 0;
    if (function == nullptr) {
        gModManager.Log("%s: its native module asked for the event \"%s\" with no function",
                        mod->mFolder.c_str(), name.c_str());
        return 0;
    }
    if (!VHModAddHandler(*mod, name.c_str(), function, nullptr, 0)) {
        gModManager.Log("%s: its native module asked for the event \"%s\", which there is not",
                        mod->mFolder.c_str(), name.c_str());
        return 0;
    }
    gModManager.Log("%s: its native module listens for %s", mod->mFolder.c_str(), name.c_str());
    return 1;
}

void HostLog(const VHMod* const mod, const char* const text)
{
    if (ModuleCopy(mod) == nullptr) {
        NamingRefused("a line in the log");
        return;
    }
    gModManager.Log("%s: %s", mod->mFolder.c_str(), text != nullptr ? text : "");
}

// Copies the setting's value into the buffer, cut to fit and always ended by a zero byte, and
// returns the full length without that byte. A result of size or more therefore means the text was
// cut: "hello" with size 4 leaves "hel" and returns 5. A null buffer or size 0 just asks for the
// length.
int64_t HostGetSetting(const VHMod* const mod, const char* const name, char* const buffer,
                       const uint64_t size)
{
    // Stays empty for an unknown pointer, a null name or a mod that is left out, so the module
    // then gets an empty string and length 0.
    std::string value;
    if (ModuleCopy(mod) == nullptr)
        NamingRefused(("the setting \"" + std::string(name != nullptr ? name : "") + "\"").c_str());
    else if (name != nullptr && gModManager.FindActive(mod->mID) != nullptr &&
             gModDatabase.GetFailure(mod->mID).empty())
        value = gModManager.GetSetting(mod->mID, name);
    // With size 0 the subtraction below would wrap round to a huge number, so that case must not
    // enter the block.
    if (size != 0 && buffer != nullptr) {
        const size_t copied =
            value.size() < size - 1 ? value.size() : static_cast<size_t>(size - 1);
        std::memcpy(buffer, value.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int64_t>(value.size());
}

// Hands a module's factory to the class registry under the mod's Id. The callback has no result,
// so a refusal shows only in the log.
void HostRegisterClass(const VHMod* const mod, void* const registry, const int64_t id,
                       void* const factory, const char* const name)
{
    const std::string request = "a class of the kind " + std::to_string(id);
    if (!MayRegister(mod, request) || !InsideMain(mod, request))
        return;
    // The id arrives as 64 bits and must fit a non-negative 32-bit number: 2147483647 passes,
    // 2147483648 and -1 are refused.
    if (registry == nullptr || factory == nullptr || id < 0 || id > INT32_MAX) {
        gModManager.Log("%s: its native module asked for %s without a registry, a factory or an "
                        "id from 0: refused",
                        mod->mFolder.c_str(), request.c_str());
        return;
    }
    static_cast<VHClassRegistryBase*>(registry)->RegisterFromModule(
        mod->mID, static_cast<unsigned long>(id),
        reinterpret_cast<VHClassRegistryBase::AnyFactory>(factory), name);
}

// Returns the new property's number, which the module passes back to read and write values, or -1
// when refused.
int64_t HostDeclareProperty(const VHMod* const mod, const int64_t ownerKind, const char* const name,
                            const int64_t type, const double defaultValue)
{
    const std::string text = name != nullptr ? name : "";
    if (!MayRegister(mod, "the saved property \"" + text + "\""))
        return -1;
    // Preset for a call made outside VHModMain, where the declaration below is skipped and this
    // text reaches the log unchanged.
    std::string reason =
        "a saved property is declared from the module's VHModMain, as the mods start";
    long number = -1;
    if (mod == sStartingNative)
        number = VHModDeclareProperty(*mod, static_cast<long>(ownerKind), text,
                                      static_cast<long>(type), defaultValue, false, reason);
    if (number >= 0)
        gModManager.Log("%s: its native module declares the saved property %s",
                        mod->mFolder.c_str(), text.c_str());
    else
        gModManager.Log("%s: its native module declares no saved property: %s",
                        mod->mFolder.c_str(), reason.c_str());
    return number;
}

// Gives 0.0 for a property the mod does not own, without a log line, so a module cannot tell that
// case from a stored 0.
double HostGetProperty(const VHMod* const mod, const int64_t number, const int64_t owner)
{
    if (ModuleCopy(mod) == nullptr) {
        NamingRefused("the value of a saved property");
        return 0.0;
    }
    if (!VHModIsPropertyOf(static_cast<long>(number), mod->mID))
        return 0.0;
    return VHModGetProperty(static_cast<long>(number), static_cast<long>(owner));
}

int64_t HostSetProperty(const VHMod* const mod, const int64_t number, const int64_t owner,
                        const double value)
{
    if (ModuleCopy(mod) == nullptr) {
        NamingRefused("a value of a saved property");
        return 0;
    }
    // Preset for a number that belongs to another mod: the "&&" then stops before
    // VHModSetProperty, which would otherwise be the one to supply the reason.
    std::string reason = "the field is not one of its own";
    if (VHModIsPropertyOf(static_cast<long>(number), mod->mID) &&
        VHModSetProperty(static_cast<long>(number), static_cast<long>(owner), value, reason))
        return 1;
    gModManager.Log("%s: its native module's value of a saved property is refused: %s",
                    mod->mFolder.c_str(), reason.c_str());
    return 0;
}

// Accepts a save layout only from a simulation mod during its VHModMain; 1 when registered, 0 when
// refused. The reasons are worded to follow "asked for" in the log line, so each starts with the
// thing requested.
int64_t HostRegisterSaveLayout(const VHMod* const mod, const uint64_t version,
                               const bool readsNoBlock, const uint64_t epochCount)
{
    const std::string request = "the save layout " + std::to_string(version);
    if (!MayRegister(mod, request))
        return 0;
    std::string reason;
    bool accepted = false;
    if (mod != sStartingNative)
        reason = request + " outside its VHModMain";
    else if (!mod->mSimulation)
        reason = "a save layout, and the mod is cosmetic (a cosmetic mod puts nothing in a saved "
                 "game)";
    else
        accepted =
            VHModRegisterSaveLayout(mod->mID, static_cast<unsigned long>(version), readsNoBlock,
                                    static_cast<unsigned long>(epochCount), reason);
    if (!accepted) {
        gModManager.Log("%s: its native module asked for %s: refused", mod->mFolder.c_str(),
                        reason.c_str());
        return 0;
    }
    gModManager.Log("%s: its native module registered the save layout %s%s", mod->mFolder.c_str(),
                    std::to_string(version).c_str(),
                    readsNoBlock ? ", and reads its files that carry no mods block" : "");
    return 1;
}

// Takes no mod, so it makes no check of the caller; a null key gives -1.
int64_t HostFindString(const char* const key)
{
    return key != nullptr ? VHModFindString(key) : -1;
}

// Adds a category from the record the module passes, which is read as a VHModCivilizationCategory
// and so must have exactly that layout. The mod must be a simulation mod and the name non-empty
// before the record goes further.
int64_t HostAddCivilizationCategory(const VHMod* const mod, const void* const record)
{
    const std::string request = "a civilization category";
    if (!MayRegister(mod, request) || !InsideMain(mod, request))
        return 0;
    const auto* const category = static_cast<const VHModCivilizationCategory*>(record);
    std::string reason;
    bool added = false;
    if (!mod->mSimulation)
        reason = "the mod is cosmetic (a cosmetic mod changes no civilization)";
    else if (category == nullptr || category->mName == nullptr || category->mName[0] == '\0')
        reason = "a category has a name";
    else
        added = VHModAddCivilizationCategory(mod->mID, *category, reason);
    if (!added) {
        gModManager.Log("%s: its native module asked for %s: refused, %s", mod->mFolder.c_str(),
                        request.c_str(), reason.c_str());
        return 0;
    }
    gModManager.Log("%s: its native module added the civilization category %s",
                    mod->mFolder.c_str(), category->mName);
    return 1;
}

// The whole file; false when it cannot be read.
bool ReadModule(const std::string& path, std::vector<uint8_t>& bytes)
{
    // The blocks are appended, so the caller passes an empty vector. After a read error it can
    // hold part of the file.
    std::FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread gives 0 both at the end of the file and on an error; ferror tells the two apart.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

// The player's consent to the module of these bytes, asked once per mod and file.
bool HasConsent(const VHMod& mod, const std::string& hash)
{
    // One answer is kept per mod Id and it contains the file's hash. A changed module matches
    // neither the allowed nor the refused form, so the player is asked again and the new answer
    // replaces the old one.
    char stored[160] = {};
    PlatConfigGetString(kConsentSection, mod.mID.c_str(), stored, sizeof stored);
    if (hash == stored)
        return true;
    // An earlier refusal of the same file holds without another question.
    if ("no " + hash == stored)
        return false;
    // With nobody to ask (no window system, no question handler) the module stays out for this
    // start and nothing is kept, so that the player is asked on a later start.
    if (!PlatMessageCanAsk()) {
        gModManager.Log("%s: nobody can be asked whether its native module may load: not loaded "
                        "for this start",
                        mod.mFolder.c_str());
        return false;
    }
    const std::string question =
        std::string("The mod \"") + mod.mName +
        "\" brings a native module, a program of its own that runs with all the rights of "
        "the game on this computer.\n\nLoad it? Your answer is kept until the module "
        "changes.";
    const bool yes = PlatMessageAsk("Varnhold: mod", question.c_str()) != 0;
    PlatConfigSetString(kConsentSection, mod.mID.c_str(), (yes ? hash : "no " + hash).c_str());
    gModManager.Log("%s: the player %s its native module", mod.mFolder.c_str(),
                    yes ? "allows" : "does not allow");
    return yes;
}

// Loads one mod's module; the reason it fails, empty when it started.
std::string LoadModule(const VHMod& mod, FSPath*)
{
    // The steps run from the least to the most consequential: nothing of the module is opened as a
    // library before its bytes are checked and the player has agreed, because opening a shared
    // library can already run its initialisers.
    const std::string file = mod.mNative + ".dylib";
    const std::string head = "its native module " + file;
    const std::string path = mod.mPath + file;
    if (PlatPathGetAttributes(path.c_str()) == kPlatAttributesInvalid)
        return head + " is missing";
    std::vector<uint8_t> bytes;
    if (!ReadModule(path, bytes))
        return head + " does not name the program it imports from, or names more than one: it "
                      "was not built as a mod's module";
    // The texts from this check and from VHModCheckOverrides begin with a space, since they are
    // appended to head.
    const std::string unmarked = VHModCheckModuleBytes(bytes.data(), bytes.size());
    if (!unmarked.empty())
        return head + unmarked;
    const std::string hash = VHModSha256(bytes.data(), bytes.size());
    gModManager.Log("%s: its native module %s has the SHA-256 %s", mod.mFolder.c_str(),
                    file.c_str(), hash.c_str());
    if (!HasConsent(mod, hash))
        return head + " is not loaded: the player did not allow it";
    PlatLibrary* const library = PlatLibraryOpen(path.c_str());
    if (library == nullptr)
        return head + " cannot be loaded: " + PlatLibraryError();
    const auto main = reinterpret_cast<VHModMainFunction>(PlatLibrarySymbol(library, "VHModMain"));
    if (main == nullptr)
        return head + " has no VHModMain";
    // The table is optional: a module without the VHModOverrides symbol gives null here and
    // overrides nothing.
    const auto* const overrides =
        static_cast<const VHModOverrideTable*>(PlatLibrarySymbol(library, "VHModOverrides"));
    // The whole table is judged before VHModMain runs, so a refused table means the module's entry
    // point is not called and no slot changes.
    if (overrides != nullptr) {
        const std::string refused = VHModCheckOverrides(mod, *overrides);
        if (!refused.empty())
            return head + refused;
    }
    VHTestFixtureNativeModule(library);
    // The list keeps the address of each element when others are added, which a vector would not,
    // and the module keeps using this address in later callbacks.
    sModuleMods.push_front(mod);
    sStartingNative = &sModuleMods.front();
    const int64_t result = main(kModHost, sStartingNative);
    // Must be cleared before the result is looked at, so that later calls from this module count
    // as outside VHModMain even when it failed.
    sStartingNative = nullptr;
    // A non-zero result returns before the loop below, so a module that did not start gets none of
    // its overrides installed.
    if (result != 0)
        return head + " did not start (VHModMain gave " + std::to_string(result) + ")";
    for (uint64_t i = 0; overrides != nullptr && i < overrides->mCount; ++i) {
        const VHModOverride& entry = overrides->mEntries[i];
        VHModOverridable* const slot = gVHModOverridables.FindMangled(entry.mName);
        const auto function = reinterpret_cast<VHModFunction>(entry.mFunction);
        // The entries of one constructor or destructor run one function: they take it together.
        for (unsigned long row = 0; row < gVHModOverridables.GetCount(); ++row) {
            VHModOverridable& other =
                const_cast<VHModOverridable&>(gVHModOverridables.GetEntry(row));
            // Rows are matched by mName, not by the mangled name the entry was found with. If two
            // rows share one mName, an entry naming either of them fills both; rows without a
            // default function are passed over.
            if (other.mDefault == nullptr || std::strcmp(other.mName, slot->mName) != 0)
                continue;
            other.mFunction = function;
            // Some slots have a mirror that must be told of each change; VHModDropOverrides does
            // the same when it restores the default.
            if (other.mMirror != nullptr)
                other.mMirror(function);
            // Recorded for every row filled, not just the one named, so that dropping the mod
            // restores them all and a later mod finds them taken.
            sOverrideOwners[row] = mod.mID;
        }
        gModManager.Log("%s: its native module overrides %s (%s)", mod.mFolder.c_str(), entry.mName,
                        VHModOverrideKindName(slot->mKind));
    }
    gModManager.Log("%s: its native module %s started", mod.mFolder.c_str(), file.c_str());
    return std::string();
}

} // namespace

// Modules find a callback by its position and call it through an untyped pointer, so the order and
// each function's parameters and result are a binary contract: HostOn is at index 0 and
// HostAddCivilizationCategory at index 9. Swapping two entries or changing a signature would make
// existing modules call the wrong thing without any message.
const void* const kModHost[kVHModHostCallbacks] = {
    reinterpret_cast<const void*>(&HostOn),
    reinterpret_cast<const void*>(&HostLog),
    reinterpret_cast<const void*>(&HostGetSetting),
    reinterpret_cast<const void*>(&HostRegisterClass),
    reinterpret_cast<const void*>(&HostDeclareProperty),
    reinterpret_cast<const void*>(&HostGetProperty),
    reinterpret_cast<const void*>(&HostSetProperty),
    reinterpret_cast<const void*>(&HostRegisterSaveLayout),
    reinterpret_cast<const void*>(&HostFindString),
    reinterpret_cast<const void*>(&HostAddCivilizationCategory),
};

// The range test comes before the array is indexed: 1 gives "ai", while -1 and 3 give "?".
const char* VHModOverrideKindName(const long kind)
{
    static const char* const kNames[] = {"simulation", "ai", "presentation"};
    return kind >= 0 && kind <= 2 ? kNames[kind] : "?";
}

std::string VHModCheckModuleBytes(const uint8_t* const bytes, const size_t size)
{
    // sizeof counts the closing zero byte of the literal, which a module need not have after the
    // marker; 16 - 1 leaves 15.
    const size_t length = sizeof kVHModProgramMarker - 1;
    size_t found = 0;
    // The bound keeps the comparison inside the buffer: 20 bytes allow starts 0 to 5, and fewer
    // than 15 allow none, which ends in refusal. The scan stops at the second marker, as more
    // would not change the answer.
    for (size_t i = 0; i + length <= size && found < 2; ++i)
        if (bytes[i] == 'V' && std::memcmp(bytes + i, kVHModProgramMarker, length) == 0)
            ++found;
    if (found == 1)
        return std::string();
    return " does not name the program it imports from, or names more than one: it was not built "
           "as a mod's module";
}

// Stops at the first entry that fails and returns text for the log and the player. LoadModule
// relies on this call for two things: each name then has a slot, and sOverrideOwners has its rows
// before they are written.
std::string VHModCheckOverrides(const VHMod& mod, const VHModOverrideTable& table)
{
    // Only grows the list, so the owners recorded for modules started earlier are kept.
    if (sOverrideOwners.size() < gVHModOverridables.GetCount())
        sOverrideOwners.resize(gVHModOverridables.GetCount());
    // A count of 0 is accepted with or without an entries pointer, since the loop below then reads
    // nothing.
    if (table.mCount != 0 && table.mEntries == nullptr)
        return " has a table of overrides that counts overrides and holds none";
    for (uint64_t i = 0; i < table.mCount; ++i) {
        const VHModOverride& entry = table.mEntries[i];
        const std::string name = entry.mName != nullptr ? entry.mName : "(no name)";
        const VHModOverridable* const slot = gVHModOverridables.FindMangled(entry.mName);
        if (slot == nullptr || entry.mFunction == nullptr)
            return " overrides " + name +
                   ", which is not a marked function of this build of the game";
        // Compares with the entries before this one, so the second use of a name is the one
        // reported.
        for (uint64_t k = 0; k < i; ++k)
            if (table.mEntries[k].mName != nullptr &&
                std::strcmp(table.mEntries[k].mName, entry.mName) == 0)
                return " overrides " + name + " twice";
        // The slot's distance from entry 0 is its row number, which requires the overridables to
        // lie in one contiguous array.
        const std::string& owner =
            sOverrideOwners[static_cast<size_t>(slot - &gVHModOverridables.GetEntry(0))];
        // Modules start in load order, so a row that already has an owner belongs to an earlier
        // mod. The message shows that mod's name, or its Id when it is no longer running.
        if (!owner.empty()) {
            const VHMod* const holder = gModManager.FindActive(owner);
            return " overrides " + name + ", which the mod " +
                   (holder != nullptr ? holder->mName : owner) +
                   " overrides already (the first in the load order keeps it)";
        }
        if (!mod.mSimulation && slot->mKind != kVHOverridablePresentation)
            return " overrides " + name + ", a function of the kind " +
                   VHModOverrideKindName(slot->mKind) +
                   ", and the mod is cosmetic (a cosmetic mod overrides only presentation "
                   "functions)";
    }
    return std::string();
}

// Does nothing for a mod that holds no row, or when no table has been checked yet and the owner
// list is empty. Ids are compared without regard to case.
void VHModDropOverrides(const std::string& id)
{
    for (size_t i = 0; i < sOverrideOwners.size() && i < gVHModOverridables.GetCount(); ++i) {
        if (sOverrideOwners[i].empty() || PlatStrICmp(sOverrideOwners[i].c_str(), id.c_str()) != 0)
            continue;
        VHModOverridable& slot = const_cast<VHModOverridable&>(gVHModOverridables.GetEntry(i));
        slot.mFunction = slot.mDefault;
        // The mirror gets the default as well, otherwise it would go on holding the module's
        // function after the slot has let go of it.
        if (slot.mMirror != nullptr)
            slot.mMirror(slot.mDefault);
        // Clearing the owner frees the row, so a mod later in the load order may override it.
        sOverrideOwners[i].clear();
    }
}

// The index moves on only past a mod that stays. After a failure the loop relies on LeaveOut to
// take the mod out of mRunning: with A, B, C and a failing B, i stays 1 and C is next. If the
// entry stayed in the list, the same module would be tried again without end.
void VHModLoadNatives(FSPath* const path)
{
    for (size_t i = 0; i < gModManager.mRunning.size();) {
        // A copy rather than a reference, because LeaveOut changes mRunning and the mod's name is
        // still needed afterwards for the message.
        const VHMod mod = gModManager.mRunning[i];
        if (mod.mNative.empty()) {
            ++i;
            continue;
        }
        const std::string reason = LoadModule(mod, path);
        if (reason.empty()) {
            ++i;
            continue;
        }
        const std::vector<std::string> names = gModManager.LeaveOut(mod.mID, reason);
        VHModDatabase::ShowLeftOut(mod.mName, reason, names);
    }
    VHTestFixtureOverrideProbe();
}
