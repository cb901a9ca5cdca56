/*
 * Checks the plug-in registry from three sides: records by position, modules by type, and
 * functions by name within a record's entry table. A search by type takes its type from the static
 * PIMModule::sType, which must be set before GetModule(true, ...) starts the walk;
 * GetModule(false, ...) continues it. The registry and sType outlive a test, so a test that swaps
 * a record has to put the old one back.
 */
#include "PIMModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Walks the table up to the entry with a null name, which is the sole end mark; a table lacking it
// would be read past its end. A null function is reported but does not stop the walk.
std::vector<std::string> EntryNames(const PIMPlugin* plugin)
{
    std::vector<std::string> names;
    for (const PIMEntry* entry = plugin->mEntries; entry->mName != nullptr; ++entry) {
        names.push_back(entry->mName);
        EXPECT_NE(entry->mFunction, nullptr) << entry->mName;
    }
    return names;
}

} // namespace

TEST(PIMModuleTest, EachTypeFindsItsOneRecord)
{
    struct Case
    {
        unsigned long type;
        unsigned long position;
        const char* displayName;
    } const cases[] = {
        {0x6E74776B, 0, "TCP/IP Protocol"},
        {0x20736E64, 1, "Mixer"},
        {0x726D6170, 2, "Default"},
        {0x72617374, 3, "Direct3D Hardware TnL"},
    };
    for (const Case& c : cases) {
        PIMModule::sType = c.type;
        PIMModule* found = nullptr;
        ASSERT_EQ(PIMModule::GetModule(true, found), keseOK) << c.displayName;
        // The caller owns the module that GetModule hands out, so it is wrapped at once and freed
        // even if a later assertion leaves the test.
        const std::unique_ptr<PIMModule> module(found);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetPluginRecord(), PIMModule::GetPlugin(c.position));
        EXPECT_STREQ(module->GetName().GetText(), c.displayName);
        EXPECT_EQ(module->GetType(), c.type);

        // The address 0x1 is a marker that is never dereferenced. It proves that the call writes
        // null at the end of the walk instead of leaving the pointer as it was.
        PIMModule* next = reinterpret_cast<PIMModule*>(0x1);
        EXPECT_EQ(PIMModule::GetModule(false, next), keseNoMore);
        EXPECT_EQ(next, nullptr);
        EXPECT_EQ(PIMModule::GetModule(false, next), keseNoMore); // stays ended until a restart
    }
}

TEST(PIMModuleTest, AnUnknownTypeFindsNothing)
{
    PIMModule::sType = 0x736E6420; // 'snd ' with the blank last is not the mixer's type
    PIMModule* module = reinterpret_cast<PIMModule*>(0x1);
    EXPECT_EQ(PIMModule::GetModule(true, module), keseNoMore);
    EXPECT_EQ(module, nullptr);
}

TEST(PIMModuleTest, FindEntryMatchesNamesExactly)
{
    EXPECT_NE(PIMModule::FindEntry(PIMModule::GetPlugin(3), "RPIMGetRasterizer"), nullptr);
    for (unsigned long position = 0; position < 3; ++position) {
        EXPECT_EQ(PIMModule::FindEntry(PIMModule::GetPlugin(position), "RPIMGetRasterizer"),
                  nullptr);
    }
    // Case counts, and so does the full length: "NPIMSendT" is a mere prefix of "NPIMSendTo" and
    // finds nothing. A null record or a position past the last one gives null as well.
    EXPECT_EQ(PIMModule::FindEntry(PIMModule::GetPlugin(0), "pimgetname"), nullptr);
    EXPECT_NE(PIMModule::FindEntry(PIMModule::GetPlugin(0), "NPIMSendTo"), nullptr);
    EXPECT_EQ(PIMModule::FindEntry(PIMModule::GetPlugin(0), "NPIMSendT"), nullptr);
    EXPECT_EQ(PIMModule::FindEntry(nullptr, "PIMGetName"), nullptr);
    EXPECT_EQ(PIMModule::GetPlugin(4), nullptr);
}

TEST(PIMModuleTest, TablesStartWithTheStandardEntriesThenTheirOwnInOrder)
{
    const char* const recordNames[] = {"TCP Protocol.dll", "Mixer", "Default.dll",
                                       "DA7ZEVoRAzoveva.dll"};
    // Entries beyond the three standard ones, by position; the first table must therefore hold 3 +
    // 30 = 33 names.
    const std::size_t ownCounts[] = {30, 33, 11, 1};
    const char* const prefixes[] = {"NPIM", "SPIM", "VHRMPIM", "RPIM"};
    for (unsigned long position = 0; position < kPIMPluginCount; ++position) {
        const PIMPlugin* const plugin = PIMModule::GetPlugin(position);
        EXPECT_STREQ(plugin->mName, recordNames[position]);
        const std::vector<std::string> names = EntryNames(plugin);
        ASSERT_EQ(names.size(), 3 + ownCounts[position]) << plugin->mName;
        EXPECT_EQ(names[0], "PIMGetName");
        EXPECT_EQ(names[1], "PIMGetType");
        EXPECT_EQ(names[2], "PIMIsValid");
        for (std::size_t i = 3; i < names.size(); ++i) {
            // With a start position of 0, rfind can match at the beginning of the name and nowhere
            // else, so this is a prefix test.
            EXPECT_EQ(names[i].rfind(prefixes[position], 0), 0u) << names[i];
            // Index 3 is the first entry of the record's own and follows a standard one, so
            // ordering is compared from index 4 on. The strict comparison also rules out
            // duplicates.
            if (i > 3) {
                EXPECT_LT(names[i - 1], names[i]);
            }
        }
    }
}

TEST(PIMModuleTest, StandInPluginsAreNotValid)
{
    for (const unsigned long type :
         {kPIMTypeNetwork, kPIMTypeMixer, kPIMTypeRandomMap, kPIMTypeRasterizer}) {
        PIMModule::sType = type;
        PIMModule* found = nullptr;
        ASSERT_EQ(PIMModule::GetModule(true, found), keseOK);
        const std::unique_ptr<PIMModule> module(found);
        EXPECT_FALSE(module->IsValid());
        // The first module belongs to the unique_ptr above; further ones are overwritten in found
        // by the next call and must be deleted here.
        while (PIMModule::GetModule(false, found) == keseOK) {
            delete found;
        }
    }
    typedef void* (*GetRasterizer)();
    // Entries are stored under one common function type, so the pointer has to be cast back to its
    // real signature before it is called.
    const GetRasterizer getRasterizer = reinterpret_cast<GetRasterizer>(
        PIMModule::FindEntry(PIMModule::GetPlugin(3), "RPIMGetRasterizer"));
    EXPECT_EQ(getRasterizer(), nullptr);
}

TEST(PIMModuleTest, InitializeSucceedsAndTheDirectoryKeepsTheCallersFolder)
{
    EXPECT_EQ(PIMInitialize(), keseOK);
    PIMModule::GetDirectory() = FSFileSpec(UString("C:\\Plug-ins\\"));
    EXPECT_STREQ(PIMModule::GetDirectory().GetFullPath().GetText(), "C:\\Plug-ins\\");
}

namespace {

unsigned long RegisteredType()
{
    return 0x6E74776B;
}

bool RegisteredIsValid()
{
    return true;
}

// The name is a static local because the entry returns a reference, which has to stay valid after
// the call.
const UString& RegisteredName()
{
    static const UString name("Registered Protocol");
    return name;
}

const PIMEntry sRegisteredEntries[] = {
    {"PIMGetName", reinterpret_cast<PIMFunction>(&RegisteredName)},
    {"PIMGetType", reinterpret_cast<PIMFunction>(&RegisteredType)},
    {"PIMIsValid", reinterpret_cast<PIMFunction>(&RegisteredIsValid)},
    {nullptr, nullptr},
};
const PIMPlugin sRegistered = {"Registered.dll", sRegisteredEntries};
// A table with nothing but its end mark offers no type entry, and registering such a record yields
// keseNotFound.
const PIMEntry sUntypedEntries[] = {{nullptr, nullptr}};
const PIMPlugin sUntyped = {"Untyped.dll", sUntypedEntries};

} // namespace

TEST(PIMModuleTest, ARegisteredRecordTakesThePlaceOfTheStandInOfItsType)
{
    const PIMPlugin* replaced = nullptr;
    // The new record reports the same type as the one at position 0 and takes over that position.
    // The displaced record comes back through the second argument and is needed to restore the
    // registry at the end.
    ASSERT_EQ(PIMModule::RegisterPlugin(&sRegistered, &replaced), keseOK);
    EXPECT_STREQ(replaced->mName, "TCP Protocol.dll");
    EXPECT_EQ(PIMModule::GetPlugin(0), &sRegistered);
    PIMModule::sType = 0x6E74776B;
    PIMModule* found = nullptr;
    ASSERT_EQ(PIMModule::GetModule(true, found), keseOK);
    const std::unique_ptr<PIMModule> module(found);
    EXPECT_STREQ(module->GetName().GetText(), "Registered Protocol");
    EXPECT_TRUE(module->IsValid());

    EXPECT_EQ(PIMModule::RegisterPlugin(&sUntyped), keseNotFound);
    ASSERT_EQ(PIMModule::RegisterPlugin(replaced), keseOK);
    EXPECT_EQ(PIMModule::GetPlugin(0), replaced);
}
