// The saved-property store: declarations and their refusals, reads and writes, the unit-drop
// queue, the checksum and dump, and section 1 written, read and kept after a load.
#include "VHModProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "VHModEvents.h"
#include "VHModRunningMods.h"

namespace {

// Drives the saved-property store through real declarations by running mods, then compares values,
// checksums, dumped text and section bytes. The store is reached through free functions and
// outlives a single call, so a test's mods are added with AddMod: TearDown drops registrations for
// the mods in the running list. A property is declared first, which yields its number, and reads
// and writes then go by that number and an owner (0 for the game).
class VHModPropertiesTest : public VHModRunningMods
{
protected:
    long Declare(const VHMod& mod, const long kind, const std::string& name, const long type,
                 const double value)
    {
        // A refused declaration fails the test without stopping it, and the refusal text is shown,
        // so a later odd value can be traced back to here. The returned number is the handle all
        // the other calls take.
        std::string refusal;
        const long number = VHModDeclareProperty(mod, kind, name, type, value, false, refusal);
        EXPECT_GE(number, 0) << refusal;
        return number;
    }
    static bool Set(const long number, const long owner, const double value)
    {
        std::string refusal;
        return VHModSetProperty(number, owner, value, refusal);
    }
    static std::string Dump()
    {
        std::FILE* const file = std::tmpfile();
        VHModDumpProperties(file);
        // The position after the dump is taken as its length, so the dump has to leave the file at
        // its end. Rewinding before the read is needed, or nothing would be read back; the later
        // resize keeps just the bytes that were read.
        std::string text(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        const size_t read = std::fread(text.data(), 1, text.size(), file);
        text.resize(read);
        std::fclose(file);
        return text;
    }
};

struct RefusalCase
{
    // Inverted into the mod's mSimulation flag by the loop below.
    bool mCosmetic;
    long mKind;
    std::string mName;
    long mType;
    double mDefault;
    std::string mRefusal;
};

TEST_F(VHModPropertiesTest, DeclarationsAreRefusedWithTheirTexts)
{
    VHMod& mod = AddMod("A", "");
    // Gives the duplicate case something to collide with. That case asks for type 1 while this one
    // has type 0: name and kind alone make a duplicate.
    ASSERT_GE(Declare(mod, 1, "gold", 0, 0), 0);
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<RefusalCase> cases = {
        {true, 1, "x", 0, 0,
         "a cosmetic mod keeps nothing in a game: it declares no saved property (Kind = "
         "simulation in its mod.ini for a mod that does)"},
        {false, 3, "x", 0, 0,
         "a saved property is on the game, a player or a unit, and a whole number, a number or "
         "true / false"},
        {false, 1, "x", -1, 0,
         "a saved property is on the game, a player or a unit, and a whole number, a number or "
         "true / false"},
        {false, 1, "", 0, 0, "a saved property has a name"},
        {false, 1, "gold", 1, 0, "the saved property \"gold\" of a player is declared already"},
        {false, 0, "w", 0, 2.5,
         "the saved property \"w\": its default is a whole number from -2147483648 to 2147483647"},
        {false, 0, "w", 0, 3e9,
         "the saved property \"w\": its default is a whole number from -2147483648 to 2147483647"},
        {false, 0, "n", 1, inf, "the saved property \"n\": its default is a number, finite"},
        {false, 0, "n", 1, std::nan(""),
         "the saved property \"n\": its default is a number, finite"},
        {false, 0, "b", 2, 2.0, "the saved property \"b\": its default is true or false"},
    };
    for (const RefusalCase& c : cases) {
        // A copy, so that switching mSimulation does not change the running mod. It keeps the
        // mod's id, which is how the second "gold" still meets the first.
        VHMod declaring = mod;
        declaring.mSimulation = !c.mCosmetic;
        std::string refusal;
        EXPECT_EQ(
            VHModDeclareProperty(declaring, c.mKind, c.mName, c.mType, c.mDefault, true, refusal),
            -1)
            << c.mRefusal;
        EXPECT_EQ(refusal, c.mRefusal);
    }
    {
        // While this object lives the store takes calls as made from outside the simulation; the
        // inner block ends it before the test goes on.
        const VHModOutsideSimulation outside;
        std::string refusal;
        EXPECT_EQ(VHModDeclareProperty(mod, 0, "late", 0, 0, true, refusal), -1);
        EXPECT_EQ(refusal, "a saved property is declared as the mods start, not from a handler");
    }
}

TEST_F(VHModPropertiesTest, NamesCompareByCaseAndModIdsWithout)
{
    VHMod& mod = AddMod("A", "");
    // Three properties of one mod can differ by letter case alone or by kind alone: "gold" and
    // "Gold" of a player, and "gold" of a unit, get separate numbers.
    const long lower = Declare(mod, 1, "gold", 0, 0);
    const long upper = Declare(mod, 1, "Gold", 0, 0);
    const long onUnits = Declare(mod, 2, "gold", 0, 0);
    EXPECT_NE(lower, upper);
    EXPECT_NE(lower, onUnits);
    EXPECT_EQ(VHModFindProperty("ID.a", 1, "gold"), lower);
    EXPECT_EQ(VHModFindProperty("id.A", 1, "GOLD"), -1);
    EXPECT_TRUE(VHModIsPropertyOf(upper, "ID.A"));
    EXPECT_FALSE(VHModIsPropertyOf(upper, "id.B"));
}

TEST_F(VHModPropertiesTest, ValuesAreReadWrittenAndRefused)
{
    VHMod& mod = AddMod("A", "");
    const long game = Declare(mod, 0, "age", 0, 3);
    const long bonus = Declare(mod, 1, "bonus", 1, 1.5);
    const long seen = Declare(mod, 2, "seen", 2, 0);
    // Taken after the declarations and before any write, so comparing with it later shows whether
    // a value is stored at all.
    const uint32_t empty = VHModGetPropertyChecksum();
    EXPECT_EQ(VHModGetProperty(game, 0), 3.0);
    // Owner 7 has no value yet, so the declared default of 1.5 is returned. After 7 is set to
    // 2.25, owner 6 still reads 1.5.
    EXPECT_EQ(VHModGetProperty(bonus, 7), 1.5);
    EXPECT_TRUE(Set(bonus, 7, 2.25));
    EXPECT_EQ(VHModGetProperty(bonus, 7), 2.25);
    EXPECT_EQ(VHModGetProperty(bonus, 6), 1.5);
    EXPECT_NE(VHModGetPropertyChecksum(), empty);
    // A value equal to the default is no entry: the checksum is that of no values again.
    EXPECT_TRUE(Set(bonus, 7, 1.5));
    EXPECT_EQ(VHModGetPropertyChecksum(), empty);
    // -0.0 equals a default of 0, and is stored as 0.0 where it is not the default.
    EXPECT_TRUE(Set(seen, 4, -0.0));
    EXPECT_EQ(VHModGetPropertyChecksum(), empty);
    EXPECT_TRUE(Set(bonus, 2, -0.0));
    // The sign bit has to be tested, since -0.0 == 0.0 compares equal. A stored -0.0 would change
    // the checksum's bytes without changing the value.
    EXPECT_FALSE(std::signbit(VHModGetProperty(bonus, 2)));

    struct Case
    {
        long mNumber;
        long mOwner;
        double mValue;
        std::string mRefusal;
    };
    const std::vector<Case> cases = {
        {game, 5, 1, "the saved property \"age\" is the game's: its owner is 0"},
        {bonus, 2147483648L, 1,
         "a saved property's owner is a player's number or a unit's id, from -2147483648 to "
         "2147483647"},
        {game, 0, 7.5,
         "the saved property \"age\" is a whole number from -2147483648 to 2147483647"},
        {bonus, 1, std::numeric_limits<double>::infinity(),
         "the saved property \"bonus\" is a number, finite"},
        {seen, 1, 0.5, "the saved property \"seen\" is true or false"},
        {9999, 0, 1, "no saved property of that number is declared"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_FALSE(VHModSetProperty(c.mNumber, c.mOwner, c.mValue, refusal)) << c.mRefusal;
        EXPECT_EQ(refusal, c.mRefusal);
    }
    {
        const VHModOutsideSimulation outside;
        std::string refusal;
        EXPECT_FALSE(VHModSetProperty(bonus, 1, 4, refusal));
        EXPECT_NE(refusal.find("not the simulation's"), std::string::npos) << refusal;
    }
    // Owner 1 was refused an infinity and then a 4 from outside the simulation; reading the
    // default shows that neither left an entry.
    EXPECT_EQ(VHModGetProperty(bonus, 1), 1.5);

    // A dropped property reads as none, and its number is never given again.
    VHModDropProperties("ID.A");
    // The drop was given "ID.A" for the mod "id.A": ids are matched without regard to case here
    // too.
    EXPECT_FALSE(VHModHasProperties());
    EXPECT_EQ(VHModGetPropertyType(bonus), -1);
    EXPECT_EQ(VHModGetProperty(game, 0), 0.0);
    // The last number handed out before the drop was that of "seen", so a larger one shows that
    // numbering goes on. An old handle kept by a script therefore can't reach the new "bonus".
    EXPECT_GT(Declare(mod, 1, "bonus", 1, 1.5), seen);
}

TEST_F(VHModPropertiesTest, ARemovedUnitsValuesGoAtTheFirstRemovalAtAnotherTime)
{
    VHMod& mod = AddMod("A", "");
    const long hits = Declare(mod, 2, "hits", 0, 0);
    ASSERT_TRUE(Set(hits, 10, 1));
    ASSERT_TRUE(Set(hits, 11, 2));
    // A drop only queues the unit with its time. Units 10 and 11 share time 500 and stay readable;
    // the drop at 600 is the first at another time and clears both. Unit 12, queued at 600, is
    // cleared in turn by the drop at 700, with the 5 written to it in between.
    VHModDropUnitProperties(10, 500);
    VHModDropUnitProperties(11, 500);
    EXPECT_EQ(VHModGetProperty(hits, 10), 1.0);
    EXPECT_EQ(VHModGetProperty(hits, 11), 2.0);
    VHModDropUnitProperties(12, 600);
    EXPECT_EQ(VHModGetProperty(hits, 10), 0.0);
    EXPECT_EQ(VHModGetProperty(hits, 11), 0.0);
    // A new unit with the id of a dropped one starts from the default.
    ASSERT_TRUE(Set(hits, 12, 5));
    VHModDropUnitProperties(13, 700);
    EXPECT_EQ(VHModGetProperty(hits, 12), 0.0);
}

// FNV-1a over the bytes the store mixes for one property with one value.
uint32_t Fnv(const std::string& modID, const std::string& name, const uint32_t kind,
             const std::vector<std::pair<uint32_t, double>>& values)
{
    std::vector<uint8_t> bytes;
    // Low byte first, whatever the machine's order: 0x01020304 goes in as 04 03 02 01.
    const auto u32 = [&bytes](const uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<uint8_t>(v >> s));
    };
    // The length goes before the letters, so "ab" + "c" and "a" + "bc" mix different bytes.
    const auto text = [&](const std::string& t) {
        u32(static_cast<uint32_t>(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
    };
    text(modID);
    text(name);
    u32(kind);
    u32(static_cast<uint32_t>(values.size()));
    for (const auto& value : values) {
        u32(value.first);
        uint64_t bits = 0;
        // Copies the double's bit pattern, not its numeric value; the two halves then go in low
        // half first, which makes an entry of 12 bytes with its owner.
        std::memcpy(&bits, &value.second, 8);
        u32(static_cast<uint32_t>(bits));
        u32(static_cast<uint32_t>(bits >> 32));
    }
    // With no bytes mixed in, this starting value is the result, which is what the store reports
    // while it holds nothing.
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

TEST_F(VHModPropertiesTest, TheChecksumAndDumpCoverEveryLiveValue)
{
    EXPECT_EQ(VHModGetPropertyChecksum(), 2166136261u);
    EXPECT_EQ(Dump(), "");
    VHMod& mod = AddMod("A", "");
    const long bonus = Declare(mod, 1, "bonus", 1, 1.5);
    ASSERT_TRUE(Set(bonus, -3, 0.1));
    ASSERT_TRUE(Set(bonus, 2, 4));
    // Owner -3 is mixed as its unsigned pattern 0xfffffffd but stands before 2: entries go in
    // signed order. Sorting the patterns would put 2 first and give another checksum.
    EXPECT_EQ(VHModGetPropertyChecksum(), Fnv("id.A", "bonus", 1, {{0xfffffffdu, 0.1}, {2u, 4.0}}));
    // Seventeen significant digits make 0.1 print as 0.10000000000000001, and the bits follow in
    // hexadecimal, so two dumps can be compared exactly.
    EXPECT_EQ(Dump(), "OUT OF SYNCH DUMP: Saved property id.A.bonus of a player has 2 values\n"
                      "OUT OF SYNCH DUMP: Saved property id.A.bonus of -3 is "
                      "0.10000000000000001 (3fb999999999999a)\n"
                      "OUT OF SYNCH DUMP: Saved property id.A.bonus of 2 is 4 "
                      "(4010000000000000)\n");
}

TEST_F(VHModPropertiesTest, SectionOneRoundTripsAndALoadKeepsWhatStillFits)
{
    std::vector<uint8_t> none;
    VHModWriteProperties(none);
    // The first four bytes are the length of what follows, 4, and the next four the count of
    // properties, 0. The reader takes the body without that length, hence begin() + 4 below.
    EXPECT_EQ(none, (std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 0, 0}));

    VHMod& mod = AddMod("A", "");
    const long bonus = Declare(mod, 1, "bonus", 1, 1.5);
    const long hits = Declare(mod, 2, "hits", 0, 0);
    const long flag = Declare(mod, 0, "flag", 2, 0);
    ASSERT_TRUE(Set(bonus, 1, -2.5));
    ASSERT_TRUE(Set(hits, -7, 9));
    ASSERT_TRUE(Set(flag, 0, 1));
    std::vector<uint8_t> section;
    VHModWriteProperties(section);
    const uint32_t checksum = VHModGetPropertyChecksum();

    // A failed load keeps the running values; a good one puts back exactly the saved ones.
    VHModReadProperties(std::vector<uint8_t>(section.begin() + 4, section.end()));
    // Reading only sets the saved values aside. This write is made between the read and the
    // decision, so a load given up has a running value that must survive.
    ASSERT_TRUE(Set(hits, 3, 3));
    VHModKeepSavedProperties(false);
    EXPECT_EQ(VHModGetProperty(hits, 3), 3.0);
    VHModReadProperties(std::vector<uint8_t>(section.begin() + 4, section.end()));
    VHModKeepSavedProperties(true);
    // The entry for unit 3 was not in the section, so an equal checksum shows that a kept load
    // replaces the running values and does not merge with them.
    EXPECT_EQ(VHModGetPropertyChecksum(), checksum);
    std::vector<uint8_t> again;
    VHModWriteProperties(again);
    EXPECT_EQ(again, section);

    // A short section keeps its complete records: here the first, bonus.
    VHModClearPropertyValues();
    // 4 for the count, 8 for "id.A" with its length, 9 for "bonus" with its length, three numbers
    // of 4, and 12 for one owner and value: 45 bytes. The 3 bytes added below reach into the
    // second record without completing it.
    const size_t firstRecord = 4 + (4 + 4) + (4 + 5) + 4 + 4 + 4 + 12;
    VHModReadProperties(
        std::vector<uint8_t>(section.begin() + 4, section.begin() + 4 + firstRecord + 3));
    VHModKeepSavedProperties(true);
    EXPECT_EQ(VHModGetProperty(bonus, 1), -2.5);
    EXPECT_EQ(VHModGetProperty(hits, -7), 0.0);

    // A property whose type changed loses its saved values, with a line in the log.
    Write("Mods/A/main.lua", "");
    VHModDropProperties("id.A");
    Declare(mod, 1, "bonus", 0, 0);
    const size_t lines = LogLines().size();
    VHModReadProperties(std::vector<uint8_t>(section.begin() + 4, section.end()));
    VHModKeepSavedProperties(true);
    const std::vector<std::string> logged = LinesFrom(lines);
    // One line for each saved property: "bonus" is now a whole number, while "hits" and "flag"
    // were not declared again after the drop.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "the saved game's property \"bonus\" of a player of the mod id.A is "
                         "dropped: no running mod declares it so");
}

TEST_F(VHModPropertiesTest, DamagedSectionsAreReadWithoutTrustingTheirCounts)
{
    VHMod& mod = AddMod("A", "");
    const long bonus = Declare(mod, 1, "bonus", 1, 1.5);
    // In turn: no bytes, fewer than a count needs, a count of 4294967295 with no records, and one
    // record whose name claims 4294967295 bytes. A reader that reserved or looped by these numbers
    // would fail; each must end with no value, so the default is read.
    for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
             {},
             {1, 0},
             {0xff, 0xff, 0xff, 0xff},
             {1, 0, 0, 0, 4, 0, 0, 0, 'i', 'd', '.', 'A', 0xff, 0xff, 0xff, 0xff}}) {
        VHModReadProperties(bytes);
        VHModKeepSavedProperties(true);
        EXPECT_EQ(VHModGetProperty(bonus, 1), 1.5);
    }
}

} // namespace
