/*
 * Checks the table through which a module can swap functions of the program, against the generated
 * rows that describe it. Rows and global table are walked side by side by index, so the table must
 * hold the rows first and in their order, with extra entries after them. Other tests replace a
 * function by key, watch the effect through the member itself or the entry's function pointer, and
 * then put the defaults back. The global table is shared state, so a replacement left in place
 * would leak into whatever runs next.
 */
#include "VHModOverridables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "VHModOverridableRows.h"
#include "VHTechTreeEpoch.h"

namespace {

long Twice(long n)
{
    return 2 * n;
}

// Neither this nor Twice is called in these tests. They only supply two distinct addresses to
// compare, so their signatures need not match the functions they replace.
long Thrice(long n)
{
    return 3 * n;
}

long sResearchedID = 0;
// The object the member was called on arrives as the first parameter. The stored id shows that the
// argument came through the slot, and 77 cannot be mistaken for the 9 of the own body.
long ReplacedResearch(VHTechTreeEpoch*, const long id, VHComplexUnit*)
{
    sResearchedID = id;
    return 77;
}

long ReplacedNodeResearch(VHTechTreeNode* node)
{
    return 1000 + node->GetID();
}

// The rows whose functions are not built yet, by row: each is named when the count changes, so
// that a row filled or lost shows (lower the count when a row's owner registers it).
TEST(VHModOverridablesTest, TheRowsStillMissingAreNamed)
{
    std::string missing;
    unsigned long count = 0;
    for (unsigned long i = 0; i < kVHModOverridableRowCount; ++i) {
        // A row counts as missing when it has no mangled name, whether or not anything is
        // registered for it.
        if (kVHModOverridableRows[i].mMangled != nullptr)
            continue;
        ++count;
        missing += "\n  row " + std::to_string(i) + ": " + kVHModOverridableRows[i].mKey;
    }
    EXPECT_EQ(count, 0u) << "rows missing:" << missing;
}

// A member routed through its slot runs a module's replacement until the defaults come back;
// the virtual overloads of a node and its epoch each have slots of their own.
TEST(VHModOverridablesTest, AMemberRunsTheReplacementInItsSlotAndItsOwnBodyAfterwards)
{
    VHTechTreeEpoch epoch;
    EXPECT_EQ(epoch.Research(5, nullptr), 9) << "no such node: the own body refuses";
    ASSERT_TRUE(gVHModOverridables.Replace("VHTechTreeEpoch::Research",
                                           reinterpret_cast<VHModFunction>(&ReplacedResearch)));
    EXPECT_EQ(epoch.Research(5, nullptr), 77);
    EXPECT_EQ(sResearchedID, 5);
    EXPECT_EQ(epoch.ResearchNode(), 77) << "the epoch's own ResearchNode calls Research";

    VHTechTreeNode node;
    // The parentheses in the key pick the overload without parameters; the bare name would fit
    // both.
    ASSERT_TRUE(gVHModOverridables.Replace("VHTechTreeNode::ResearchNode()",
                                           reinterpret_cast<VHModFunction>(&ReplacedNodeResearch)));
    EXPECT_EQ(node.ResearchNode(), 1000 + node.GetID());
    EXPECT_EQ(node.ResearchNode(nullptr), 1000 + node.GetID())
        << "the unit's overload calls the plain one";
    // One call resets the epoch's slot and the node's slot together.
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(epoch.Research(5, nullptr), 9);
    EXPECT_EQ(node.ResearchNode(), 9);
    EXPECT_NE(gVHModOverridables.FindMangled("_ZN8VHPlayer3PayEP14VHTechTreeNodelf"), nullptr);
}

TEST(VHModOverridablesTest, TheGeneratedRowsAreAsDescribed)
{
    // Count and checksum of scripts/gen/mod_overridables.txt as generated; update both when rows
    // are added or filled (the generator's header line gives them).
    EXPECT_EQ(kVHModOverridableRowCount, 430u);
    // FNV-1a in 32 bits: the byte is xored in first, then the product wraps modulo 2^32, which the
    // unsigned type guarantees.
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const char* text) {
        // The terminating zero is hashed before the loop stops. It separates the strings, so "ab"
        // then "c" gives other bytes than "a" then "bc".
        for (const char* c = text;; ++c) {
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
            if (*c == '\0')
                break;
        }
    };
    for (const VHModOverridableRow& row : kVHModOverridableRows) {
        const char kinds[] = {'s', 'c', 'p', '\0'};
        // These must be fatal, because mKind indexes the three letters below: 0 gives 's', 1 gives
        // 'c', 2 gives 'p'.
        ASSERT_GE(row.mKind, 0);
        ASSERT_LE(row.mKind, 2);
        const char kind[] = {kinds[row.mKind], '\0'};
        add(kind);
        // A row without a mangled name still adds its terminator, so filling the name in later
        // changes the sum.
        add(row.mMangled != nullptr ? row.mMangled : "");
        add(row.mKey);
    }
    EXPECT_EQ(hash, 0x378613D2u);
}

TEST(VHModOverridablesTest, TheTableKeepsTheRowsOrderAndTheOwnersKinds)
{
    // Fatal, since the loop reads an entry for each row index.
    ASSERT_GE(gVHModOverridables.GetCount(), kVHModOverridableRowCount);
    unsigned long registered = 0;
    for (unsigned long i = 0; i < kVHModOverridableRowCount; ++i) {
        const VHModOverridable& entry = gVHModOverridables.GetEntry(i);
        const VHModOverridableRow& row = kVHModOverridableRows[i];
        SCOPED_TRACE(row.mKey);
        EXPECT_STREQ(entry.mName, row.mKey);
        // Two null pointers compare equal here, so a row without a mangled name needs an entry
        // without one.
        EXPECT_STREQ(entry.mMangled, row.mMangled);
        // The owner registers the row's kind: the description and the code agree.
        EXPECT_EQ(entry.mKind, row.mKind);
        if (entry.mDefault == nullptr) {
            EXPECT_EQ(entry.mFunction, nullptr);
            if (row.mMangled != nullptr) {
                EXPECT_EQ(gVHModOverridables.FindMangled(row.mMangled), nullptr)
                    << "an unregistered row is no function a module may name";
            }
            continue;
        }
        ++registered;
        if (row.mMangled != nullptr) {
            EXPECT_EQ(gVHModOverridables.FindMangled(row.mMangled), &entry);
        }
    }
    // Without a single registered entry the loop would have taken the early continue throughout
    // and proved little.
    EXPECT_GT(registered, 0u);
    // Every slot this program registered beyond the rows is one the description lacks.
    for (unsigned long i = kVHModOverridableRowCount; i < gVHModOverridables.GetCount(); ++i)
        ADD_FAILURE() << gVHModOverridables.GetEntry(i).mName
                      << " is registered but not in scripts/gen/mod_overridables.txt";
}

TEST(VHModOverridablesTest,
     AConstructorsEntriesShareOneFunctionAndAnUnknownKeyGetsASlotAfterTheRows)
{
    VHModOverridable* const probe =
        gVHModOverridables.Find("VHTestOverrideProbe::VHTestOverrideProbe");
    ASSERT_NE(probe, nullptr);
    // C2 and C1 are the Itanium ABI's base-object and complete-object constructors. Each has its
    // own entry; the key finds the C2 one, yet replacing by key must change both.
    VHModOverridable* const c2 = gVHModOverridables.FindMangled("_ZN19VHTestOverrideProbeC2El");
    VHModOverridable* const c1 = gVHModOverridables.FindMangled("_ZN19VHTestOverrideProbeC1El");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c2, probe);
    EXPECT_NE(c1, c2);
    ASSERT_TRUE(gVHModOverridables.Replace("VHTestOverrideProbe::VHTestOverrideProbe",
                                           reinterpret_cast<VHModFunction>(&Twice)));
    EXPECT_EQ(c1->mFunction, reinterpret_cast<VHModFunction>(&Twice));
    EXPECT_EQ(c2->mFunction, reinterpret_cast<VHModFunction>(&Twice));
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(c1->mFunction, c1->mDefault);

    // A separate table, so the registrations below do not touch the global one.
    static VHModOverridableTable table(kVHModOverridableRows);
    const unsigned long rows = table.GetCount();
    VHModOverridable* const own = table.Add("VHUnit::TakeHit", kVHOverridableSimulation, &Twice);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->mMangled, gVHModOverridables.Find("VHUnit::TakeHit")->mMangled);
    EXPECT_EQ(table.Add("VHUnit::TakeHit", kVHOverridableSimulation, &Thrice), own)
        << "the first registration keeps its default";
    EXPECT_EQ(own->mDefault, reinterpret_cast<VHModFunction>(&Twice));
    VHModOverridable* const extra =
        table.Add("NotDescribed", kVHOverridableComputerPlayer, &Thrice);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(table.GetCount(), rows + 1);
    EXPECT_EQ(extra->mMangled, nullptr);
    // The extra entry has a null mangled name, but a null lookup must not match it.
    EXPECT_EQ(table.FindMangled(nullptr), nullptr);
    EXPECT_EQ(table.Find("NotDescribed"), extra);
}

} // namespace
