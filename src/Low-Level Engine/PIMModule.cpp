#include "PIMModule.h"

#include <cstring>

#include "PIMPlugins.h"
#include "UShutdown.h"

namespace {

const PIMPlugin sStandIns[kPIMPluginCount] = {
    {"TCP Protocol.dll", gPIMNetworkEntries},
    {"Mixer", gPIMMixerEntries},
    {"Default.dll", gPIMRandomMapEntries},
    {"DA7ZEVoRAzoveva.dll", gPIMRasterizerEntries},
};

// The listed records: the stand-ins until their subsystems register the real ones.
const PIMPlugin* sPlugins[kPIMPluginCount] = {&sStandIns[0], &sStandIns[1], &sStandIns[2],
                                              &sStandIns[3]};

// The type a record's own type entry answers; 0 without one.
unsigned long TypeOf(const PIMPlugin* plugin)
{
    // FindEntry answers null for a null record or table, so both end up as type 0 here.
    const PIMGetTypeFunction getType =
        reinterpret_cast<PIMGetTypeFunction>(PIMModule::FindEntry(plugin, "PIMGetType"));
    return getType != nullptr ? getType() : 0;
}

} // namespace

unsigned long PIMModule::sType = 0;
unsigned long PIMModule::sNext = 0;

ESResult PIMInitialize()
{
    URegisterShutdown(PIMShutdown);
    return keseOK;
}

void PIMShutdown(bool /*normalEnd*/) {}

PIMModule::PIMModule(const PIMPlugin* plugin, PIMGetNameFunction getName,
                     PIMGetTypeFunction getType, PIMIsValidFunction isValid)
    : mGetName(getName), mGetType(getType), mIsValid(isValid), mPlugin(plugin)
{}

FSFileSpec& PIMModule::GetDirectory()
{
    static FSFileSpec directory;
    return directory;
}

const PIMPlugin* PIMModule::GetPlugin(unsigned long position)
{
    return position < kPIMPluginCount ? sPlugins[position] : nullptr;
}

PIMFunction PIMModule::FindEntry(const PIMPlugin* plugin, const char* name)
{
    if (plugin == nullptr || plugin->mEntries == nullptr || name == nullptr) {
        return nullptr;
    }
    for (const PIMEntry* entry = plugin->mEntries; entry->mName != nullptr; ++entry) {
        if (std::strcmp(entry->mName, name) == 0) {
            return entry->mFunction;
        }
    }
    return nullptr;
}

ESResult PIMModule::GetModule(bool restart, PIMModule*& module)
{
    module = nullptr;
    if (restart) {
        sNext = 0;
    }
    while (sNext < kPIMPluginCount) {
        const PIMPlugin* const plugin = sPlugins[sNext];
        // Moves on before the test, so a later call without restart resumes after a match: a hit
        // at position 1 leaves sNext at 2.
        ++sNext;
        const PIMGetNameFunction getName =
            reinterpret_cast<PIMGetNameFunction>(FindEntry(plugin, "PIMGetName"));
        const PIMGetTypeFunction getType =
            reinterpret_cast<PIMGetTypeFunction>(FindEntry(plugin, "PIMGetType"));
        const PIMIsValidFunction isValid =
            reinterpret_cast<PIMIsValidFunction>(FindEntry(plugin, "PIMIsValid"));
        // A record lacking any of the three standard entries is skipped; the null tests must
        // precede the getType call.
        if (getName != nullptr && getType != nullptr && isValid != nullptr && getType() == sType) {
            module = new PIMModule(plugin, getName, getType, isValid);
            return keseOK;
        }
    }
    return keseNoMore;
}

ESResult PIMModule::RegisterPlugin(const PIMPlugin* plugin, const PIMPlugin** replaced)
{
    const unsigned long type = TypeOf(plugin);
    // Without this test, type 0 would match a listed record that has no type entry.
    if (type == 0) {
        return keseNotFound;
    }
    for (const PIMPlugin*& listed : sPlugins) {
        if (TypeOf(listed) == type) {
            if (replaced != nullptr) {
                *replaced = listed;
            }
            // Only the pointer is stored, so the record must outlive its listing; modules made
            // earlier keep the old record's functions.
            listed = plugin;
            return keseOK;
        }
    }
    return keseNotFound;
}
