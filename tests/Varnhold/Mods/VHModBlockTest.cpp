// The mods block of saved games and the save layouts: the block as written for the running mods,
// its sections read back, damaged blocks refused, the load warning's texts and which files the
// layouts take.
#include "VHModBlock.h"

#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "VHApplicationGameLayer.h"
#include "VHModProperties.h"
#include "VHModRunningMods.h"
#include "VHModSaveLayout.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Writes blocks with the real writer and also builds them by hand, so that the written bytes, the
// reader and the refusals can be checked against each other.
class VHModBlockTest : public VHModRunningMods
{
protected:
    void TearDown() override
    {
        // A save layout changes the global save version, so it must not live on into the next
        // test. The layouts are dropped first because the base class's TearDown ends the setup
        // that the list of running mods belongs to.
        for (const VHMod& mod : gModManager.mRunning)
            VHModDropSaveLayout(mod.mID);
        VHModRunningMods::TearDown();
    }
    VHMod& Running(const std::string& folder, const std::string& version, bool simulation = true)
    {
        // The ID and name follow from the folder: "Rules" gives "id.Rules" and "The Rules", the
        // texts the tests expect in the block.
        VHMod& mod = AddMod(folder, "");
        mod.mVersion = version;
        mod.mSimulation = simulation;
        return mod;
    }
    // The game data (a u32 length and the bytes) followed by the block as written.
    static Bytes SavedFile(const Bytes& game)
    {
        FSMemoryFile file(256, true, 1);
        unsigned long written = 0;
        const unsigned int length = static_cast<unsigned int>(game.size());
        // The length takes four bytes, so the block begins at 4 plus the size of the game data: at
        // 6 for two bytes and at 7 for three.
        file.Write(length);
        if (!game.empty())
            file.Write(game.data(), static_cast<unsigned long>(game.size()), written);
        EXPECT_EQ(VHModBlockWrite(file), keseOK);
        return Contents(file);
    }
    static Bytes Contents(FSMemoryFile& file)
    {
        unsigned long length = 0;
        file.GetLength(length);
        Bytes bytes(length);
        // Writing left the position at the end, so it goes back to the start before the bytes are
        // read.
        file.SetPosition(0, kfsoStart, false);
        unsigned long read = 0;
        if (length > 0)
            file.Read(bytes.data(), length, read);
        return bytes;
    }
    // The block's split parts read from bytes that begin at the block.
    static void Split(const Bytes& block, std::vector<VHModSavedMod>& mods, Bytes& first,
                      Bytes& second)
    {
        FSMemoryFile file(256, true, 1);
        unsigned long written = 0;
        if (!block.empty())
            file.Write(block.data(), static_cast<unsigned long>(block.size()), written);
        file.SetPosition(0, kfsoStart, false);
        Bytes body;
        // The results of both calls are left aside: the tests judge by the three outputs alone.
        // They pass the same variables again and again, so the outputs of an earlier block must be
        // replaced even when the new one is refused.
        VHModReadBody(file, body);
        VHModReadMods(body, mods, first, second);
    }
    std::string WarningOf(const Bytes& bytes)
    {
        mRoot.Write("save.sav", std::string(bytes.begin(), bytes.end()));
        FSFileSpec file(mRoot.GameFolder("save.sav"));
        EXPECT_EQ(file.Open(kfsaRead), keseOK);
        const std::string warning = VHModBlockWarning(file);
        // Starting from 1 keeps a GetPosition that sets nothing from passing as 0. The check
        // itself is that the warning leaves the file at its start for whoever reads it next.
        unsigned long position = 1;
        file.GetPosition(position);
        EXPECT_EQ(position, 0u);
        file.Close();
        return warning;
    }
};

// Lays out a block without the writer: eight bytes of mark, the number 1 at 8, the body's length
// at 12, and the body from 16. The body holds the mod count, then for each mod its texts and a
// zero for the empty extra bytes, then the sections. The damage tests aim at these offsets.
Bytes Block(const std::vector<std::vector<std::string>>& mods, const Bytes& sections)
{
    Bytes body;
    VHModAppendU32(body, static_cast<uint32_t>(mods.size()));
    for (const auto& mod : mods) {
        // The texts are written in the order given, so each mod must be listed as ID, name,
        // version.
        for (const std::string& text : mod)
            VHModAppendText(body, text);
        VHModAppendU32(body, 0);
    }
    body.insert(body.end(), sections.begin(), sections.end());
    Bytes block = {'V', 'H', 'M', 'O', 'D', 'S', 0, 0};
    VHModAppendU32(block, 1);
    VHModAppendU32(block, static_cast<uint32_t>(body.size()));
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

// A section is its number, the length of its payload and the payload, which lets a reader step
// over numbers it does not know.
Bytes Section(const uint32_t id, const Bytes& payload)
{
    Bytes bytes;
    VHModAppendU32(bytes, id);
    VHModAppendU32(bytes, static_cast<uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

TEST_F(VHModBlockTest, OnlySimulationModsWriteABlock)
{
    Running("Look", "1", false);
    // With only a non-simulation mod running, the file ends right after the game data: four bytes
    // of length and two of content.
    EXPECT_EQ(SavedFile({9, 9}), (Bytes{2, 0, 0, 0, 9, 9}));
    Running("Rules", "2.0");
    const Bytes file = SavedFile({9, 9});
    const Bytes block(file.begin() + 6, file.end());
    EXPECT_EQ(block, Block({{"id.Rules", "The Rules", "2.0"}}, {}));
    // The body: the count and one record of three texts and empty extra bytes.
    EXPECT_EQ(block.size(), 16u + 4 + (4 + 8) + (4 + 9) + (4 + 3) + 4);
}

TEST_F(VHModBlockTest, ABlockWithPropertiesRoundTripsThroughALoad)
{
    VHMod& mod = Running("Rules", "2.0");
    std::string refusal;
    const long gold = VHModDeclareProperty(mod, 1, "gold", 0, 0, true, refusal);
    ASSERT_GE(gold, 0) << refusal;
    ASSERT_TRUE(VHModSetProperty(gold, 3, 250, refusal));
    const Bytes file = SavedFile({1, 2, 3});
    const uint32_t checksum = VHModGetPropertyChecksum();

    // The values are cleared first, so the 250 found later can only have come from the block.
    VHModClearPropertyValues();
    FSMemoryFile in(256, true, 1);
    unsigned long written = 0;
    // Leaves out the game data's four bytes of length and three of content, so the stream begins
    // at the block.
    in.Write(file.data() + 7, static_cast<unsigned long>(file.size() - 7), written);
    in.SetPosition(0, kfsoStart, false);
    ASSERT_TRUE(VHModBlockHasState());
    VHModBlockReadState(in);
    VHModBlockKeepState(true);
    EXPECT_EQ(VHModGetProperty(gold, 3), 250.0);
    EXPECT_EQ(VHModGetPropertyChecksum(), checksum);
    // Saving again after the load gives the same bytes, so nothing was lost or added on the way.
    EXPECT_EQ(SavedFile({1, 2, 3}), file);

    // A damaged block is said in the log; its values are not taken.
    Write("Mods/Rules/main.lua", "");
    // The first cut leaves ten bytes of the block, less than its 16-byte head. The second keeps
    // the head whole but leaves the body three bytes shorter than the head says.
    for (const size_t cut : {size_t{7} + 10, file.size() - 3}) {
        FSMemoryFile damaged(256, true, 1);
        damaged.Write(file.data() + 7, static_cast<unsigned long>(cut - 7), written);
        damaged.SetPosition(0, kfsoStart, false);
        // The lines already in the log are counted first, so only what this load adds is compared.
        const size_t lines = LogLines().size();
        VHModBlockReadState(damaged);
        VHModBlockKeepState(true);
        // The value was 250 before this load, so a 0 shows that a damaged block also clears what
        // was there.
        EXPECT_EQ(VHModGetProperty(gold, 3), 0.0) << cut;
        EXPECT_EQ(LinesFrom(lines),
                  (std::vector<std::string>{"the saved game's mods block is damaged: the mods' "
                                            "saved state in it is not loaded, and their values "
                                            "start from their defaults"}))
            << cut;
    }
}

TEST_F(VHModBlockTest, SectionsAreSplitAndDamageEmptiesThem)
{
    const Bytes one = Section(1, {1, 1});
    const Bytes seven = Section(7, {7});
    const Bytes two = Section(2, {2, 2, 2});
    std::vector<VHModSavedMod> mods;
    Bytes first;
    Bytes second;
    Bytes sections = one;
    // Section 7 lies between the two known ones and has to be skipped by its length for section 2
    // to be found.
    sections.insert(sections.end(), seven.begin(), seven.end());
    sections.insert(sections.end(), two.begin(), two.end());
    Split(Block({{"a", "A", "1"}}, sections), mods, first, second);
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_EQ(mods[0].mID, "a");
    EXPECT_EQ(first, (Bytes{1, 1}));
    EXPECT_EQ(second, (Bytes{2, 2, 2}));

    // A short last section keeps the records and empties both payloads.
    Bytes cut = one;
    // Section 2 still says three bytes but has two. The block's own length fits the shortened
    // body, so the head passes and the fault shows up only in the sections; section 1 is whole and
    // is emptied all the same.
    cut.insert(cut.end(), two.begin(), two.end() - 1);
    Split(Block({{"a", "A", "1"}}, cut), mods, first, second);
    EXPECT_EQ(mods.size(), 1u);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());

    // Heads that fail their checks are no block at all.
    Bytes block = Block({{"a", "A", "1"}}, one);
    // In turn: the last byte of the mark, the number after it, a body length of 0, a length of 255
    // where the body has 33 bytes, and a length above 64 MiB.
    for (const auto& [at, value] :
         std::vector<std::pair<size_t, uint8_t>>{{7, 1}, {8, 2}, {12, 0}, {12, 0xff}, {15, 0x04}}) {
        Bytes damaged = block;
        damaged[at] = value;
        // The length is four bytes, so the other three are cleared too and it is 0 whatever the
        // body's size.
        if (at == 12 && value == 0)
            damaged[13] = damaged[14] = damaged[15] = 0;
        Split(damaged, mods, first, second);
        EXPECT_TRUE(mods.empty()) << at;
        EXPECT_TRUE(first.empty()) << at;
    }
    // A mod count far beyond the body, and a text longer than what is left.
    Bytes counted = block;
    // Bytes 16 to 19 are the mod count, which becomes 0x7FFFFFFF. The one real record is kept; the
    // section's bytes are then taken for a second record, which fails, so no payload is reached.
    counted[16] = 0xff;
    counted[17] = 0xff;
    counted[18] = 0xff;
    counted[19] = 0x7f;
    Split(counted, mods, first, second);
    EXPECT_EQ(mods.size(), 1u);
    EXPECT_TRUE(first.empty());
    Bytes longText = block;
    // Byte 21 is the second byte of the first text's length, so the length 1 becomes 0x1001, or
    // 4097, far more than the body holds.
    longText[21] = 0x10;
    Split(longText, mods, first, second);
    EXPECT_TRUE(mods.empty());
    // Twenty bytes are the head and the mod count, while the head still announces the whole body.
    Split(Bytes(block.begin(), block.begin() + 20), mods, first, second);
    EXPECT_TRUE(mods.empty());
}

TEST_F(VHModBlockTest, TheLoadWarningNamesEveryDifference)
{
    Running("A", "1");
    Running("B", "2");
    // This one is not a simulation mod, so it counts as not on: a save that names it is told that
    // it is missing.
    Running("C", "1", false);
    const std::string head = "This game was saved with other mods than the ones that are on now, "
                             "so it may not play as it did, or may not load at all.";
    const std::string tail = "\n\nLoad it anyway?";
    struct Case
    {
        std::vector<std::vector<std::string>> mSaved;
        std::string mWarning;
    };
    // The first case writes an ID in another case and still counts as the same. In the last, the
    // saved version is empty, so the name is followed by a space and then the full stop.
    const std::vector<Case> cases = {
        {{{"id.A", "The A", "1"}, {"ID.b", "The B", "2"}}, ""},
        {{}, head + "\n\nOn now, not in the save: The A 1, The B 2." + tail},
        {{{"id.B", "The B", "2"}, {"id.A", "The A", "1"}},
         head + "\n\nThe same mods, in another load order." + tail},
        {{{"id.A", "The A", "1"}, {"id.B", "The B", "3"}, {"id.C", "The C", "1"}},
         head +
             "\n\nIn the save, not on now: The C 1.\n\nNot the same as in the save: The B "
             "(the save: 3, here: 2)." +
             tail},
        {{{"id.A", "The A", "1"}, {"id.Z", "Zed", ""}},
         head + "\n\nIn the save, not on now: Zed .\n\nOn now, not in the save: The B 2." + tail},
    };
    for (const Case& c : cases) {
        // One byte of game data with its length. Without a block behind it, the save counts as
        // made with no mods, so every running simulation mod is named as new.
        Bytes file = {1, 0, 0, 0, 5};
        if (!c.mSaved.empty()) {
            const Bytes block = Block(c.mSaved, {});
            file.insert(file.end(), block.begin(), block.end());
        }
        EXPECT_EQ(WarningOf(file), c.mWarning);
    }
}

TEST_F(VHModBlockTest, SaveLayoutsStandForOneModAndDecideWhichFilesLoad)
{
    VHMod& a = Running("A", "1");
    Running("B", "1");
    std::string refusal;
    EXPECT_FALSE(VHModRegisterSaveLayout(a.mID, 231, false, 16, refusal));
    EXPECT_EQ(refusal, "the version 231, which is not above the game's own (231)");

    // Asks whether a save of the given minor version, with the given block at the start of the
    // file, may be loaded, and hands back the refusal's text.
    const auto takes = [](const unsigned long minor, const Bytes& block, std::string& text) {
        FSMemoryFile file(256, true, 1);
        unsigned long written = 0;
        if (!block.empty())
            file.Write(block.data(), static_cast<unsigned long>(block.size()), written);
        file.SetPosition(0, kfsoStart, false);
        return VHModTakesLayout(minor, file, text);
    };
    const Bytes ofA = Block({{"id.A", "The A", "1"}}, {});
    const Bytes ofZ = Block({{"id.Z", "Zed", "4"}, {"id.A", "The A", "1"}}, {});
    // A save of the game's own version 231 is taken even though mod Z is missing: there the mods
    // do not decide.
    EXPECT_TRUE(takes(231, ofZ, refusal));
    EXPECT_TRUE(takes(240, {}, refusal));
    EXPECT_FALSE(takes(251, {}, refusal));
    // The variable still held the sentence about version 231, so this also shows that the text is
    // emptied when there is nothing to say.
    EXPECT_EQ(refusal, "");
    EXPECT_FALSE(takes(240, ofA, refusal));
    EXPECT_EQ(refusal, "This game was saved with a save layout that the mods on now do not read. "
                       "Its mods: The A 1.");
    // Mod A is on and Z is not. The missing mod decides the message, and only Z is named, although
    // no layout for 240 is registered either.
    EXPECT_FALSE(takes(240, ofZ, refusal));
    EXPECT_EQ(refusal, "This game was saved with mods that are not on now, and cannot be loaded "
                       "without them: Zed 4.");

    ASSERT_TRUE(VHModRegisterSaveLayout(a.mID, 240, true, 16, refusal)) << refusal;
    // Standing for the layout raises the version that the game itself saves with.
    EXPECT_EQ(gSaveGameMinorVersion, 240u);
    // Mod B's 241 would be above the game's own 231, but only one mod's layout can stand at a
    // time.
    EXPECT_FALSE(VHModRegisterSaveLayout("id.B", 241, false, 14, refusal));
    EXPECT_EQ(refusal, "a save layout while the mod The A's stands");
    // The layout's epoch count goes with its version: saves of 240 have 16, while those of 231
    // keep the game's own 14.
    EXPECT_EQ(VHModOwnEpochCount(), 16);
    EXPECT_EQ(VHModSavedEpochCount(240), 16);
    EXPECT_EQ(VHModSavedEpochCount(231), 14);
    EXPECT_TRUE(takes(240, ofA, refusal));
    EXPECT_TRUE(takes(240, {}, refusal));
    // Mod A's layout reaches up to 240, so a save of 245 is refused even though its mod is on.
    EXPECT_FALSE(takes(245, ofA, refusal));
    // A save of 238 without a block names no mod, so the one whose layout stands answers for it.
    ASSERT_NE(VHModGetOwnerOfSaveWithNoBlock(238), nullptr);
    EXPECT_EQ(VHModGetOwnerOfSaveWithNoBlock(238)->mID, "id.A");

    // Dropping, again without regard to case, brings back the version and the epoch count from
    // before, and saves without a block have no owner any more.
    VHModDropSaveLayout("ID.A");
    EXPECT_EQ(gSaveGameMinorVersion, 231u);
    EXPECT_EQ(VHModOwnEpochCount(), 14);
    EXPECT_EQ(VHModGetOwnerOfSaveWithNoBlock(238), nullptr);
}

} // namespace
