// Traits, civilization tags and the players' civilization records: keys, declarations and their
// refusals, the players' tags and traits, the records' section of saved games, message 252 and
// the tags block of civilization files, each read back byte for byte and refused cleanly when
// damaged.
#include "VHModManager.h"

#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"
#include "VHModEvents.h"
#include "VHModLooks.h"
#include "VHModPlayerTechnologies.h"
#include "VHModReplacements.h"
#include "VHModStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FSMemoryFile.h"
#include "VHCivilizationFile.h"
#include "VHDbDataRoot.h"
#include "VHModTestSupport.h"
#include "VHPlayer.h"
#include "VHButtonObject.h"
#include "VHGraphicObject.h"
#include "VHScenarioHost.h"
#include "VHTechTreeNode.h"
#include "VHTechTreeTestSupport.h"
#include "VHUnitClassTestSupport.h"
#include "VHWorld.h"

// Last: the seam's VHMod() hides the record's name.
#include "VHModsHost.h"

namespace {

using Store = VHModCivilizationStore;

// Each test works on the store's static lists and the two globals gWorld and gModManager, so the
// fixture resets them both before and after a test. Tests write records straight into the store
// where they need a state that no call would give them directly.
class VHModCivilizationsTest : public VHModRoot
{
protected:
    // The base's SetUp runs first because Write and GameRoot are used right after it. The manager
    // is replaced by a fresh one before its root and running mods are set, so nothing of an
    // earlier test's manager is left in it.
    void SetUp() override
    {
        VHModRoot::SetUp();
        gModManager = VHModManager();
        // The mods log goes to the Mods folder.
        Write("Mods/mods.log", "");
        gModManager.mRoot = GameRoot() + "Mods\\";
        // Only id.a is put among the running mods. The tests declare traits for id.b and id.c as
        // well and expect success, so declaring a trait does not depend on the mod being in this
        // list.
        struct VHMod mod;
        mod.mID = "id.a";
        mod.mName = "A";
        mod.mSimulation = true;
        gModManager.mRunning.push_back(mod);
        Clear();
    }
    void TearDown() override
    {
        // The records go first, then gWorld is cleared before the world is destroyed, so the
        // global never points at a destroyed world.
        Clear();
        gWorld = nullptr;
        mWorld.reset();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }
    // Empties traits, premade tags, the players' records and the records a load has set aside,
    // then calls the module's own clearing for whatever else it holds. The lists outlive a test
    // because they are static.
    static void Clear()
    {
        Store::sTraits.clear();
        Store::sPremadeTags.clear();
        Store::sPlayers.clear();
        Store::sEnded.clear();
        VHModClearCivilizations();
    }
    // A world with players in slots 0 to `last`.
    void MakeWorld(const unsigned long last)
    {
        // Making a second world in one test would destroy the first here, while gWorld still held
        // its address until the next line.
        mWorld = std::make_unique<VHWorld>();
        gWorld = mWorld.get();
        for (unsigned long slot = 0; slot <= last; ++slot)
            mWorld->SetPlayer(
                static_cast<long>(slot),
                new VHPlayer(UWideString(("Civ " + std::to_string(slot)).c_str()), slot));
        // The count includes slot 0, the world's player: MakeWorld(3) makes slots 0 to 3 and a
        // count of 4, and player 7 is then out of range.
        mWorld->mNumPlayers = last + 1;
    }
    // Two records, players 1 and 3, with every list filled.
    static void FillRecords()
    {
        // Indexing creates the record. Player 1 gets an entry in each list, among them a tag with
        // a non-ASCII letter and a replaced class of -1, so the saved form must carry UTF-8 bytes
        // and negative numbers.
        VHModPlayerCivilization& one = Store::sPlayers[1];
        one.mFileTags = {"Celtic", "Ä tag"};
        one.mScriptTags = {"iron"};
        one.mTraitKeys = {"id.a/sea_folk"};
        one.mReplacements = {{4, 7}};
        one.mReplaced = {{4, 7, nullptr, {}}, {-1, 2, nullptr, {}}};
        // Player 2 has no record, so the saved form must name its players rather than count them
        // up. The single empty tag must come back as one tag and not as none.
        Store::sPlayers[3].mScriptTags = {""};
    }

    // Owns the world; gWorld only borrows it. Tests with local trees or buttons destroy the world
    // themselves, because locals die before TearDown runs.
    std::unique_ptr<VHWorld> mWorld;
};

TEST_F(VHModCivilizationsTest, KeysLowerOnlyAsciiCapitalsAndTurnBlanksIntoUnderscores)
{
    EXPECT_EQ(VHModTagKey("Celtic Tribes"), "celtic_tribes");
    EXPECT_EQ(VHModTagKey("celtic_tribes"), "celtic_tribes");
    // The leading blank becomes an underscore, the two bytes of the capital Ä stay as they are,
    // and the tab is kept: of the white space here only the blank is turned.
    EXPECT_EQ(VHModTagKey(" \xC3\x84gypt\tX"), "_\xC3\x84gypt\tx");
    VHModTrait trait;
    trait.mModId = "Id.B";
    trait.mName = "Sea Folk";
    // Only the name is turned into a key. The mod's id keeps its capitals, so ids that differ in
    // case give different trait keys.
    EXPECT_EQ(VHModTraitKey(trait), "Id.B/sea_folk");
    std::vector<std::string> tags;
    for (const char* const tag : {"Iron", "IRON", "iron ", "Iron_"})
        VHModAddTag(tags, tag);
    // Tags are compared by key and kept in the spelling that came first. IRON has the key of Iron
    // and is dropped; "iron " has the key iron_, which is new, and Iron_ then matches that one.
    EXPECT_EQ(tags, (std::vector<std::string>{"Iron", "iron "}));
}

// A refused declaration must leave the list of traits as it was, even when an earlier part of it
// was acceptable.
TEST_F(VHModCivilizationsTest, DeclarationsRefuseInTheirOrderAndDeclareNothingThen)
{
    struct Case
    {
        const char* mName;
        std::vector<VHModUnitPair> mPairs;
        std::vector<VHModLook> mLooks;
        const char* mRefusal;
    };
    std::string first;
    // This trait stays declared through the cases below; the first of them clashes with it because
    // "sea folk" and "Sea Folk" share the key sea_folk.
    ASSERT_TRUE(VHModDeclareTrait("id.a", "Sea Folk", {}, {}, {"Celtic Tribes"}, first));
    // In the third case class 3 is the source of two pairs, which would leave its replacement
    // undecided. In the fourth the pair 3 to 4 is fine and only the look, class 5 drawn as 5, is
    // refused, so the pair must not be kept either.
    const Case cases[] = {
        {"sea folk", {}, {}, "the mod declares a trait of that name already"},
        {"x", {{3, 3}}, {}, "a unit replaced by itself"},
        {"x", {{3, 4}, {3, 5}}, {}, "a unit the trait replaces already"},
        {"x", {{3, 4}}, {{5, 5, -1, -1, {}}}, "a unit drawn as itself"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_FALSE(VHModDeclareTrait("id.a", c.mName, c.mPairs, c.mLooks, {}, refusal));
        EXPECT_EQ(refusal, c.mRefusal) << c.mName;
    }
    // Still one trait after four refusals: the three cases named x added nothing, not even an
    // empty trait.
    ASSERT_EQ(Store::sTraits.size(), 1u);
    // A trait holds its tags as keys, so matching a player's tag does not depend on the spelling
    // the mod used.
    EXPECT_EQ(Store::sTraits[0].mTagKeys, (std::vector<std::string>{"celtic_tribes"}));
    // Another mod declares its own trait of the name.
    std::string refusal;
    EXPECT_TRUE(VHModDeclareTrait("id.b", "SEA FOLK", {{1, 2}}, {}, {}, refusal));
    // The lookup goes by key within one mod, so sea_folk finds the trait declared as SEA FOLK.
    // Comparing addresses shows that the stored trait itself is returned, not a copy.
    EXPECT_EQ(VHModFindTrait("id.b", "sea_folk"), &Store::sTraits[1]);
    EXPECT_EQ(VHModFindTrait("id.c", "sea folk"), nullptr);
}

TEST_F(VHModCivilizationsTest, EachModHasOneTraitPerTagThatGrowsByItsMethods)
{
    // The name is made from the tag's key and the mod's id. That is why both spellings of the tag
    // lead to one trait, while the same tag used by id.b leads to another.
    const std::string name = VHModTagTrait("id.a", "Horse Lords");
    EXPECT_EQ(name, "tag horse_lords of id.a");
    EXPECT_EQ(VHModTagTrait("id.a", "horse_lords"), name);
    EXPECT_EQ(VHModTagTrait("id.b", "Horse Lords"), "tag horse_lords of id.b");
    // Four calls, two traits: the repeated call for id.a found the trait that was there.
    ASSERT_EQ(Store::sTraits.size(), 2u);
    std::string refusal;
    // A trait can be extended after it was declared, and the check for a class replaced twice then
    // covers the pairs it already has: 1 to 2 is taken, 1 to 3 is refused.
    EXPECT_TRUE(VHModAddTraitReplacement("id.a", name, 1, 2, refusal));
    EXPECT_FALSE(VHModAddTraitReplacement("id.a", name, 1, 3, refusal));
    EXPECT_EQ(refusal, "a unit the trait replaces already");
    // The trait is looked up only among the calling mod's own, so knowing the full name does not
    // let id.c change the trait of id.a. Giving a trait to a player is wider and also finds other
    // mods' traits.
    EXPECT_FALSE(VHModAddTraitReplacement("id.c", name, 5, 6, refusal));
    EXPECT_EQ(refusal, "no trait of that name");
    // Two looks for class 1 are both accepted, unlike two replacements, since looks may hold in
    // different epochs and the choice is made when a look is asked for.
    EXPECT_TRUE(VHModAddTraitLook("id.a", name, {1, 2, -1, -1, {}}, refusal));
    EXPECT_TRUE(VHModAddTraitLook("id.a", name, {1, 3, -1, -1, {}}, refusal));
    EXPECT_EQ(Store::sTraits[0].mLooks.size(), 2u);
    EXPECT_TRUE(VHModUsesCivilizationTags());
    // Dropping a mod removes its traits and leaves those of other mods in place, even one made for
    // the same tag.
    VHModDropCivilizations("id.a");
    ASSERT_EQ(Store::sTraits.size(), 1u);
    EXPECT_EQ(Store::sTraits[0].mModId, "id.b");
}

TEST_F(VHModCivilizationsTest, APremadeCivilizationHasItsFileNameAndTheTagsModsGiveIt)
{
    std::vector<std::string> tags;
    // Without any mod's help the civilization's name serves as its one tag, so a trait can be tied
    // to a premade civilization by name.
    VHModGetPremadeTags("Vikings", tags);
    EXPECT_EQ(tags, (std::vector<std::string>{"Vikings"}));
    // The name by itself does not count as use of tags; a tag given by a mod does, as the last
    // line of the test shows.
    EXPECT_FALSE(VHModUsesCivilizationTags());
    // The civilization is matched without regard to case. Iron and iron come from different mods
    // but share a key, so the list keeps the first spelling once; the tag given to Franks must not
    // appear here.
    VHModAddPremadeTag("id.a", "VIKINGS", "Iron");
    VHModAddPremadeTag("id.b", "vikings", "iron");
    VHModAddPremadeTag("id.b", "vikings", "Sea");
    VHModAddPremadeTag("id.b", "Franks", "Horse");
    VHModGetPremadeTags("Vikings", tags);
    EXPECT_EQ(tags, (std::vector<std::string>{"Vikings", "Iron", "Sea"}));
    EXPECT_TRUE(VHModUsesCivilizationTags());
}

TEST_F(VHModCivilizationsTest, PlayersGetTraitsByTagAndByGiftAndRefuseWhatTheyCannotTake)
{
    MakeWorld(3);
    std::string refusal;
    // Sea Folk is tied to a tag and reaches players through it. The three traits below have no
    // tags, so a player can have them only as a gift.
    ASSERT_TRUE(VHModDeclareTrait("id.a", "Sea Folk", {}, {}, {"Celtic"}, refusal));
    ASSERT_TRUE(VHModDeclareTrait("id.b", "Horse", {}, {}, {}, refusal));
    ASSERT_TRUE(VHModDeclareTrait("id.c", "Horse", {}, {}, {}, refusal));
    ASSERT_TRUE(VHModDeclareTrait("id.c", "Iron Age", {}, {}, {}, refusal));
    // The two spellings share the key celtic, so the record keeps one tag, spelled as it came
    // first.
    VHModSetPlayerFileTags(1, {"CELTIC", "celtic"});
    EXPECT_EQ(Store::sPlayers[1].mFileTags, (std::vector<std::string>{"CELTIC"}));
    // File tags and script tags are separate lists, each without duplicates of its own. The
    // script's Celtic is therefore kept although the file tags already hold that key.
    ASSERT_TRUE(VHModAddPlayerTag(1, "Celtic", refusal));
    EXPECT_EQ(Store::sPlayers[1].mScriptTags, (std::vector<std::string>{"Celtic"}));
    EXPECT_TRUE(VHModPlayerHasTag(1, "celtic"));
    EXPECT_FALSE(VHModPlayerHasTag(2, "celtic"));
    // The player has the tag through both lists and still gets the trait once.
    std::vector<const VHModTrait*> traits = VHModPlayerTraits(1, Store::sPlayers[1]);
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_EQ(traits[0]->mName, "Sea Folk");

    // A name another mod alone declares is that mod's; two others make it ambiguous.
    EXPECT_TRUE(VHModGivePlayerTrait(2, "id.a", "iron age", refusal));
    // Giving the same trait again succeeds and changes nothing: the record keeps a single key, and
    // the key names the mod that declared the trait, not the mod that gave it.
    EXPECT_TRUE(VHModGivePlayerTrait(2, "id.a", "Iron Age", refusal));
    EXPECT_EQ(Store::sPlayers[2].mTraitKeys, (std::vector<std::string>{"id.c/iron_age"}));
    // id.a has no trait of this name while id.b and id.c each have one, so nothing decides between
    // them and the call is refused with both ids in the text.
    EXPECT_FALSE(VHModGivePlayerTrait(2, "id.a", "horse", refusal));
    EXPECT_EQ(refusal, "mods id.b and id.c each declare a trait of that name");
    // The calling mod's own trait is taken before any other mod's, which settles the same name for
    // id.b.
    EXPECT_TRUE(VHModGivePlayerTrait(2, "id.b", "horse", refusal));
    EXPECT_FALSE(VHModGivePlayerTrait(2, "id.a", "Wings", refusal));
    EXPECT_EQ(refusal, "no trait of that name");
    // The world has slots 0 to 3, so 7 is refused before a record could be made for it.
    EXPECT_FALSE(VHModAddPlayerTag(7, "x", refusal));
    EXPECT_EQ(refusal, "the game has no such player");
    // No unit class table in this test: no number is a unit class.
    EXPECT_FALSE(VHModReplacePlayerUnit(1, 0, 1, refusal));
    EXPECT_EQ(refusal, "no unit class of that number");
}

TEST_F(VHModCivilizationsTest, TheRecordsSectionReadsBackByteForByteAndDamageLeavesNoRecords)
{
    FillRecords();
    const std::vector<uint8_t> payload = VHModCivilizationPayload();
    std::vector<uint8_t> framed;
    VHModWriteCivilizations(framed);
    // Four bytes precede the payload in the written section. The reader below is given the payload
    // without them.
    ASSERT_EQ(framed.size(), payload.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(framed.begin() + 4, framed.end()), payload);
    // The record count and the first record's number lead, in ascending player order.
    EXPECT_EQ(payload[0], 2);
    // The count takes four bytes with the lowest first, so the first record's player number starts
    // at byte 4.
    EXPECT_EQ(payload[4], 1);

    // A copy of the running records, used to set up the same state again for each cut below.
    const VHModPlayerRecords live = Store::sPlayers;
    // Reading does not discard the running game's records: they move to sEnded, two of them here,
    // and stay there until the caller tells whether the load succeeded.
    VHModReadCivilizations(payload);
    EXPECT_EQ(Store::sEnded.size(), 2u);
    EXPECT_EQ(VHModCivilizationPayload(), payload);
    EXPECT_EQ(Store::sPlayers.at(1).mReplaced[1].mFrom, -1);
    // True means the load succeeded: the records just read stay and those set aside are dropped.
    VHModKeepSavedCivilizations(true);
    EXPECT_TRUE(Store::sEnded.empty());
    EXPECT_EQ(VHModCivilizationPayload(), payload);

    // Every cut gives no records; so does a saved game without the section. A load that fails
    // then leaves the running game its own records.
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        // Each pass starts again from the full records, so a failure at one cut does not carry
        // over to the next. The full length is not among the cuts, since it is no damage.
        Store::sPlayers = live;
        VHModReadCivilizations(std::vector<uint8_t>(payload.begin(), payload.begin() + cut));
        // A payload that ends early gives no records at all, not the ones read before the end.
        // Keeping half of them would give some players their traits and others none.
        EXPECT_TRUE(Store::sPlayers.empty()) << cut;
        EXPECT_EQ(Store::sEnded.size(), 2u);
        // False means the load failed: the records set aside come back, equal to the payload byte
        // for byte, and nothing stays behind in sEnded.
        VHModKeepSavedCivilizations(false);
        EXPECT_EQ(VHModCivilizationPayload(), payload) << cut;
        EXPECT_TRUE(Store::sEnded.empty());
    }
    // A count far beyond the bytes is damage, not a long loop.
    std::vector<uint8_t> huge = payload;
    // Byte 3 is the highest byte of the record count, so the count becomes 0x7F000002, over two
    // thousand million, while the payload holds two records.
    huge[3] = 0x7F;
    VHModReadCivilizations(huge);
    EXPECT_TRUE(Store::sPlayers.empty());
}

// Writes a message into a buffer of exactly the size it announces. The size and the number of
// bytes written must agree, or the buffer would be too small or hold bytes that were never filled.
std::vector<uint8_t> Exported(const VHMCivilizationTags& message)
{
    std::vector<uint8_t> bytes(message.ExportSize());
    EXPECT_EQ(message.ExportInto(bytes.data()), bytes.size());
    return bytes;
}

TEST_F(VHModCivilizationsTest, TheTagsMessageReadsBackByteForByteAndIsWholeOnlyWithin512Bytes)
{
    VHMCivilizationTags message;
    message.mPlayer = 3;
    message.mTags = {"celtic", "", "\xC3\x84gypt"};
    const std::vector<uint8_t> bytes = Exported(message);
    // Ten bytes of head, then a length byte and the text for each tag: 1 + 6 for celtic, 1 for the
    // empty tag, 1 + 6 for the last, whose first letter takes two bytes.
    ASSERT_EQ(bytes.size(), 10u + 7 + 1 + 7);
    // The message's number lies at byte 1, the player at byte 5 and the tag count from byte 6,
    // lowest byte first.
    EXPECT_EQ(bytes[1], 252);
    EXPECT_EQ(bytes[5], 3);
    EXPECT_EQ(bytes[6], 3);
    // The builder returns the base type, so the cast also proves that it made the right message.
    NEMessage* const read = VHModBuildCivilizationTagsMessage(bytes.data(), bytes.size());
    auto* const tags = dynamic_cast<VHMCivilizationTags*>(read);
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->mWhole);
    EXPECT_EQ(tags->mTags, message.mTags);
    EXPECT_EQ(Exported(*tags), bytes);
    // Messages are counted references: this gives up the reference the builder returned, after
    // which neither read nor tags may be used.
    read->Dereference();

    // The count a message claims and the tags it really carries are given separately, so that the
    // two can disagree.
    struct Case
    {
        uint32_t mCount;
        std::vector<size_t> mLengths;
        bool mWhole;
    };
    // 502 empty tags fill the 512 bytes exactly; a tag whose last byte lies at 512 does not fit.
    const Case cases[] = {{0, {}, true},
                          {502, std::vector<size_t>(502, 0), true},
                          {503, std::vector<size_t>(503, 0), false},
                          {2, {255, 245}, true},
                          {2, {255, 246}, false},
                          {3, {1}, false}};
    for (const Case& c : cases) {
        // A head built by hand for message 252 and player 2; the four bytes of the count follow,
        // so that any count can be claimed.
        std::vector<uint8_t> raw = {0, 252, 255, 1, 0, 2};
        for (int shift = 0; shift < 32; shift += 8)
            raw.push_back(static_cast<uint8_t>(c.mCount >> shift));
        for (const size_t length : c.mLengths) {
            raw.push_back(static_cast<uint8_t>(length));
            raw.insert(raw.end(), length, 'x');
        }
        NEMessage* const built = VHModBuildCivilizationTagsMessage(raw.data(), raw.size());
        auto* const m = dynamic_cast<VHMCivilizationTags*>(built);
        // Even a message that is not whole is built and returned. Its mWhole flag, not a null
        // pointer, tells that its tags must not be used.
        ASSERT_NE(m, nullptr) << c.mCount;
        EXPECT_EQ(m->mWhole, c.mWhole) << c.mCount << " " << c.mLengths.size();
        // The tags are compared only for a whole message; for the others the test makes no promise
        // about what the list holds.
        if (m->mWhole) {
            EXPECT_EQ(m->mTags.size(), c.mCount);
        }
        built->Dereference();
    }
}

TEST_F(VHModCivilizationsTest, TheSenderLeavesOutTagsThatDoNotFitAndTheMessageSetsTheFileTags)
{
    MakeWorld(2);
    // 125 tags of 3 bytes fill 10 + 500 bytes: a tag of 4 does not fit, a later empty one does.
    std::vector<std::string> tags(125, "abc");
    // After 125 tags the message stands at 510 bytes. This one needs 5 more and would reach 515;
    // the empty tag at the end needs 1 and makes 511. A tag that does not fit is skipped, and the
    // sender goes on to the next.
    tags.push_back("abcd");
    // A length of 300 cannot be held in the single length byte, so this tag could not be sent even
    // in an empty message.
    tags.push_back(std::string(300, 'z'));
    tags.push_back("");
    // In this test the sent message takes effect at once, so the player's record can be checked
    // right after the call.
    VHModSendCivilizationTagTexts(2, tags);
    ASSERT_EQ(Store::sPlayers.count(2), 1u);
    // Kept by key: the 127 equal tags are one.
    EXPECT_EQ(Store::sPlayers[2].mFileTags, (std::vector<std::string>{"abc", ""}));
    const std::vector<std::string> log = LogLines();
    // Each tag left out writes a log line of its own: one for the four letters, one for the 300.
    size_t leftOut = 0;
    for (const std::string& line : log)
        leftOut += line.find("is not sent: too long, or too many tags") != std::string::npos;
    EXPECT_EQ(leftOut, 2u);

    // The message speaks for player 1 but comes from slot 9, so executing it must change nothing
    // and leave a line in the log.
    VHMCivilizationTags message;
    message.mPlayer = 1;
    message.mSenderSlot = 9;
    message.mTags = {"x"};
    message.Execute();
    // Counted rather than indexed, because indexing the map would create the very record that must
    // not exist.
    EXPECT_EQ(Store::sPlayers.count(1), 0u);
    ASSERT_FALSE(LogLines().empty());
    EXPECT_NE(LogLines().back().find("dropped: slot 9 sent it"), std::string::npos);
}

TEST_F(VHModCivilizationsTest, TheCivilizationFileBlockReadsBackAndKeepsWhatPrecedesDamage)
{
    // With neither tags nor named upgrades there is no block at all, not even an empty head, so
    // such a civilization's file stays in its plain form.
    EXPECT_TRUE(VHModCivilizationBlock({}, {}).empty());
    // The middle tag is longer than a length byte can tell. The file block shortens it to 255
    // bytes, where the message leaves such a tag out.
    const std::vector<std::string> tags = {"celtic", std::string(300, 't'), ""};
    const std::vector<VHModNamedUpgrade> named = {{"Sea Powers", "mod_sea_1"}};
    const std::vector<uint8_t> block = VHModCivilizationBlock(tags, named);
    std::vector<std::string> readTags;
    std::vector<VHModNamedUpgrade> readNamed;
    VHModParseCivilizationBlock(block.data(), block.size(), readTags, readNamed);
    EXPECT_EQ(readTags, (std::vector<std::string>{"celtic", std::string(255, 't'), ""}));
    ASSERT_EQ(readNamed.size(), 1u);
    EXPECT_EQ(readNamed[0].mCategory, "Sea Powers");
    EXPECT_EQ(readNamed[0].mLevel, "mod_sea_1");
    // Writing what was read gives the same bytes, because the tag was already shortened the first
    // time.
    EXPECT_EQ(VHModCivilizationBlock(readTags, readNamed), block);
    // Only named upgrades: a tag count of 0.
    const std::vector<uint8_t> onlyNamed = VHModCivilizationBlock({}, named);
    // The tag count starts at byte 8 and is written even when it is 0, so the named upgrades can
    // be found after it.
    EXPECT_EQ(onlyNamed[8], 0);

    // The tags read whole before a cut stay: the first ends at 19, the second (255 bytes) at 275,
    // the empty third at 276; the named upgrades after them are cut in every case.
    ASSERT_EQ(block.size(), 301u);
    for (size_t cut = 0; cut < block.size(); ++cut) {
        // The lists passed in still hold the results of the last call. That a cut of 0 gives no
        // tags shows that the parser empties them first.
        VHModParseCivilizationBlock(block.data(), cut, readTags, readNamed);
        // The tags start at byte 12, and each takes a length byte and its text: 12 + 7 = 19, 19 +
        // 256 = 275, 275 + 1 = 276. A cut at 18 therefore gives no tag, a cut at 19 gives one.
        const size_t expected = cut < 19 ? 0 : cut < 275 ? 1 : cut < 276 ? 2 : 3;
        EXPECT_EQ(readTags.size(), expected) << cut;
        EXPECT_TRUE(readNamed.empty()) << cut;
    }
    // Through a file: written at the position, read from the rest.
    FSMemoryFile file(256, true, 1);
    ASSERT_EQ(VHModWriteCivilizationFileBlock(file, tags, named), keseOK);
    // Writing leaves the position behind the block, so it goes back to the start before the block
    // is read.
    ASSERT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
    VHModReadCivilizationFileBlock(file, readTags, readNamed);
    EXPECT_EQ(VHModCivilizationBlock(readTags, readNamed), block);
}

TEST_F(VHModCivilizationsTest, TheGamesCivilizationReaderGivesTheFilesTagsToTheBuilder)
{
    VHInstallMods();
    std::string bytes = VHDbDataRoot::CivilizationFile("Celts", {});
    const std::vector<uint8_t> block = VHModCivilizationBlock({"celtic", "Iron"}, {});
    // The block simply follows the bytes of a plain civilization file, so the same name and
    // upgrades are read with or without it.
    bytes.append(block.begin(), block.end());
    // The file with tags is read first. The plain one after it must then leave the builder without
    // tags, or the first civilization's would pass on to the second.
    for (const bool withBlock : {true, false}) {
        const std::string text = withBlock ? bytes : VHDbDataRoot::CivilizationFile("Celts", {});
        UWideString name;
        std::vector<unsigned short> ids;
        ASSERT_EQ(VHModReadCivilizationBytes(text, name, ids), keseOK);
        EXPECT_STREQ(name.GetText(), "Celts");
        const std::vector<std::string> expected =
            withBlock ? std::vector<std::string>{"celtic", "Iron"} : std::vector<std::string>{};
        EXPECT_EQ(VHModGetBuilderTags(), expected);
    }
    // The builder writes its tags after the upgrades, and the file reads back with them; without
    // tags it writes the plain form.
    for (const bool withTags : {true, false}) {
        VHModSetBuilderTags(withTags ? std::vector<std::string>{"celtic", "Iron"}
                                     : std::vector<std::string>{});
        FSMemoryFile out(64, true, 1);
        ASSERT_EQ(VHWriteCivilizationFile(out, UWideString("Celts"), {}), keseOK);
        unsigned long length = 0;
        out.GetLength(length);
        // The written length equals that of the file made by hand: the plain form plus the block,
        // or the plain form alone.
        EXPECT_EQ(length, (withTags ? bytes : VHDbDataRoot::CivilizationFile("Celts", {})).size());
        out.SetPosition(0, 0, false);
        // Tags the reader has to replace. Without them the pass for a plain file could not tell a
        // reader that clears the tags from one that never touches them.
        VHModSetBuilderTags({"stale"});
        UWideString name;
        std::vector<unsigned short> ids;
        ASSERT_EQ(VHReadCivilizationFile(out, name, ids), keseOK);
        EXPECT_EQ(VHModGetBuilderTags().size(), withTags ? 2u : 0u);
    }
    VHRemoveMods();
}

TEST_F(VHModCivilizationsTest, TechnologyAndUnitChangesRefuseInTheirOrder)
{
    MakeWorld(2);
    // The cases are arranged by the order of the checks: each could also fail at a later one, so
    // the refusal text shows which came first.
    struct Case
    {
        const char* mName;
        long mPlayer;
        bool mOutside;
        const char* mRefusal;
    };
    const Case cases[] = {
        {"outside the simulation", 1, true,
         "a player's technologies or units changed from a handler that is not the simulation's "
         "(a presentation handler, or the handler of tech_cost, can_afford or can_convert, which "
         "the interface asks too): the players' games would differ"},
        {"no player", 7, false, "the game has no such player"},
        {"a player without the technology", 1, false, "the player has no technology of that id"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        {
            // The object marks code as outside the simulation for as long as it lives. The inner
            // block ends that before the next case, which must be refused for its own reason.
            std::unique_ptr<VHModOutsideSimulation> outside;
            if (c.mOutside)
                outside = std::make_unique<VHModOutsideSimulation>();
            // In the first case player 1 exists but lacks technology 1001, yet the refusal names
            // the simulation. In the second, player 7 is refused before the technology is looked
            // for.
            EXPECT_FALSE(VHModShowTechnology(c.mPlayer, 1001, false, refusal)) << c.mName;
        }
        EXPECT_EQ(refusal, c.mRefusal) << c.mName;
    }
    bool researched = false;
    bool shown = false;
    // Asking for a state is refused by the return value alone; there is no refusal text as there
    // is for a change.
    EXPECT_FALSE(VHModGetTechnologyState(1, 1001, researched, shown));
    EXPECT_EQ(VHModFindTechnology(mWorld->GetPlayer(1), 3), nullptr) << "an epoch's id";
    std::string refusal;
    // Neither class exists here either, so the text shows that the player is checked before the
    // classes.
    EXPECT_FALSE(VHModConvertUnits(7, 0, 1, refusal));
    EXPECT_EQ(refusal, "the game has no such player");
    EXPECT_FALSE(VHModConvertUnits(1, 0, 0, refusal));
    EXPECT_EQ(refusal, "no unit class of that number");
}

// The scenario's conversions as the mods ask for them; the first answers "none converted".
class ConversionRecorder : public VHScenarioHost
{
public:
    ESResult ConvertUnits(long player, long from, long to, long) override
    {
        // Records player, source and target; the last argument is left out because no test looks
        // at it.
        mCalls.push_back({player, from, to});
        // Clearing mCalls also starts this rule again, so the first call after each clear answers
        // keseNotFound. A result of keseOK then proves that a second conversion ran and that its
        // result counted.
        return mCalls.size() == 1 ? keseNotFound : keseOK;
    }
    std::vector<std::vector<long>> mCalls;
};

TEST_F(VHModCivilizationsTest, AConvertUnitsEffectFollowsThePlayersReplacements)
{
    MakeWorld(1);
    VHPlayer* const player = mWorld->GetPlayer(1);
    ConversionRecorder recorder;
    // The host is a global pointer to a local object, so it is set back to null before the test
    // ends.
    VHSetScenarioHost(&recorder);
    EXPECT_FALSE(VHModHasAppliedReplacements());
    // Without replacements the effect runs as it is.
    EXPECT_EQ(VHModConvertEventUnits(player, 3, 4), keseNotFound);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::vector<long>>{{1, 3, 4}}));
    // 5 is built as 6 and 7 as 8: units go into 6, and the player's 8s convert too.
    Store::sPlayers[1].mReplaced = {{5, 6, nullptr, {}}, {7, 8, nullptr, {}}};
    EXPECT_TRUE(VHModHasAppliedReplacements());
    recorder.mCalls.clear();
    // The target 5 is replaced by 6, so both runs go into 6. The source 7 is replaced by 8, so the
    // units of 7 convert first and those of 8 after them.
    EXPECT_EQ(VHModConvertEventUnits(player, 7, 5), keseOK) << "the second run converted";
    EXPECT_EQ(recorder.mCalls, (std::vector<std::vector<long>>{{1, 7, 6}, {1, 8, 6}}));
    recorder.mCalls.clear();
    // A source that is replaced: the player's units of the replacing class 6 convert as well.
    EXPECT_EQ(VHModConvertEventUnits(player, 5, 9), keseOK);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::vector<long>>{{1, 5, 9}, {1, 6, 9}}));
    // A source whose replacing class is the target converts once.
    Store::sPlayers[1].mReplaced.push_back({9, 8, nullptr, {}});
    recorder.mCalls.clear();
    // The target 9 now stands for 8, and 8 is also what replaces the source 7. A second run would
    // convert 8 into 8, so it is left out and the first run's keseNotFound is the result.
    EXPECT_EQ(VHModConvertEventUnits(player, 7, 9), keseNotFound);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::vector<long>>{{1, 7, 8}}));
    VHSetScenarioHost(nullptr);
}

// Classes 5 and 6 with technologies of their own in the first epoch, 8 without one; players 1
// and 2 get trees of that record, and the technologies of 5 and 6 buttons of their own.
class ReplacedTechnologies
{
public:
    // The two technologies differ in costs, build time and name, and the two buttons in art and
    // place, so a test can tell from each value which class it came from. Only the technology of 5
    // has a cost for a single producer, an entry that must not survive when 6 takes over.
    ReplacedTechnologies() : mTree(2)
    {
        for (const long type : {5L, 6L, 8L}) {
            const VHUnitClassRecord record = VHUnitClassTest::Record(static_cast<int32_t>(type), 1);
            VHUnitClass* const made = new VHUnitClass(1, &record, nullptr);
            made->mUnitType = type;
            // No technology yet. Classes 5 and 6 need one before Node can find anything for them;
            // 8 stands for a class that never had its own.
            made->mTechnology = -1;
            gUnitClassTable[type] = made;
        }
        RTSTechTreeNodeData& five = mTree.Add(0, gUnitClassTable[5], 0, {5});
        five.mCosts[2] = 50;
        five.mBuildTime = 10;
        five.mNameID = 500;
        five.mClassCosts[3] = {1, 2, 3, 4, 5, 6, 7};
        RTSTechTreeNodeData& six = mTree.Add(0, gUnitClassTable[6], 0, {6});
        six.mCosts[2] = 70;
        six.mCosts[3] = 20;
        six.mCostResource = 3;
        six.mBuildTime = 14;
        six.mNameID = 600;
        mFive.mFileName = "five.png";
        mFive.mPosition = 4;
        mFive.mHotKey = 11;
        mSix.mFileName = "six.png";
        mSix.mRow = 2;
        mSix.mColumn = 3;
        mSix.mID = 66;
        mSix.mPosition = 9;
    }
    // The classes sit in a global table, which must be reset for the next test. Trees and players
    // that point at these classes have to be gone by then.
    ~ReplacedTechnologies() { VHUnitClassTest::ResetUnitClassTable(); }
    // A copy would reset the class table a second time, and the players' nodes would still point
    // at the buttons of the first object.
    ReplacedTechnologies(const ReplacedTechnologies&) = delete;
    ReplacedTechnologies& operator=(const ReplacedTechnologies&) = delete;

    // Needs players 1 and 2 in the world. Both get nodes that share the same technology records,
    // which is why a replacement has to work on a copy. Calling it again gives the players fresh
    // trees, as a newly loaded world would have.
    void GiveTrees(VHWorld& world)
    {
        for (const long number : {1L, 2L}) {
            VHPlayer* const player = world.GetPlayer(number);
            mTree.GiveTo(player, 0);
            Node(player, 5)->mButton = &mFive;
            Node(player, 6)->mButton = &mSix;
        }
    }
    // Finds a node by the technology id of the class, which a replacement keeps. Node(player, 5)
    // therefore still finds the technology of 5 after it has begun to make 6.
    static VHTechTreeNode* Node(VHPlayer* player, long unitClass)
    {
        return VHModFindTechnology(player,
                                   static_cast<long>(gUnitClassTable[unitClass]->mTechnology));
    }

    // Nodes hold plain pointers to these records and buttons, so the fixture has to outlive the
    // use of any tree it gave out.
    VHTechTreeTest::Tree mTree;
    VHButtonObject mFive;
    VHButtonObject mSix;
};

TEST_F(VHModCivilizationsTest, AReplacementMakesTheReplacingClassFromACopyOfTheReplacedTechnology)
{
    MakeWorld(2);
    ReplacedTechnologies fixture;
    fixture.GiveTrees(*mWorld);
    VHPlayer* const one = mWorld->GetPlayer(1);
    VHPlayer* const two = mWorld->GetPlayer(2);
    // The record both players share before any replacement; it is compared later to show that it
    // was neither changed nor taken from player 2.
    const RTSTechTreeNodeData* const master = ReplacedTechnologies::Node(one, 5)->mData;
    std::string refusal;
    ASSERT_TRUE(VHModReplacePlayerUnit(1, 5, 6, refusal)) << refusal;
    VHTechTreeNode* const node = ReplacedTechnologies::Node(one, 5);
    ASSERT_NE(node->mData, master);
    // The player's record owns the copy and the tree node only points at it, so dropping the
    // record while the tree is in use would leave the node without its data.
    EXPECT_EQ(node->mData, Store::sPlayers[1].mReplaced.at(0).mTechnology.get());
    // 6 at its own costs, build time and name, under 5's id; 5's own record is left alone.
    EXPECT_EQ(node->mData->mID, master->mID);
    EXPECT_EQ(node->mData->mUnitClass, 6);
    EXPECT_EQ(node->mData->mCosts[2], 70);
    EXPECT_EQ(node->mData->mCosts[3], 20);
    EXPECT_EQ(node->mData->mCostResource, 3);
    EXPECT_EQ(node->mData->mBuildTime, 14);
    EXPECT_EQ(node->mData->mNameID, 600);
    // The copy starts from the record of 5, which has costs for producer 3. Those must go, or that
    // producer would go on charging the old class's price.
    EXPECT_TRUE(node->mData->mClassCosts.empty()) << "the per-producer costs are 6's";
    EXPECT_EQ(master->mUnitClass, 5);
    EXPECT_EQ(master->mCosts[2], 50);
    // 6's art at 5's place and hot key, and 6's own technology gone for player 1 only.
    ASSERT_NE(node->mButton, nullptr);
    EXPECT_STREQ(node->mButton->mFileName.GetText(), "six.png");
    EXPECT_EQ(node->mButton->mID, 66);
    EXPECT_EQ(node->mButton->mPosition, 4);
    EXPECT_EQ(node->mButton->mHotKey, 11);
    // The button made for this pair can be asked for again and is the same object, so it is not
    // made anew for each caller.
    EXPECT_EQ(VHModReplacingButton(&fixture.mSix, &fixture.mFive), node->mButton);
    // The class 6 now comes from the place of 5; its own technology is marked obsolete so that
    // player 1 is not offered it twice.
    EXPECT_EQ(ReplacedTechnologies::Node(one, 6)->mScenEditorObsoleted, 1);
    EXPECT_EQ(ReplacedTechnologies::Node(two, 6)->mScenEditorObsoleted, 0);
    EXPECT_EQ(ReplacedTechnologies::Node(two, 5)->mData, master);

    // A replacing class without a technology of its own: 5's costs and name, making 8, with no
    // button changed and nothing made obsolete.
    ASSERT_TRUE(VHModReplacePlayerUnit(2, 5, 8, refusal)) << refusal;
    const VHTechTreeNode* const other = ReplacedTechnologies::Node(two, 5);
    EXPECT_EQ(other->mData->mUnitClass, 8);
    EXPECT_EQ(other->mData->mCosts[2], 50);
    EXPECT_EQ(other->mData->mNameID, 500);
    EXPECT_EQ(other->mData->mClassCosts, master->mClassCosts);
    EXPECT_EQ(other->mButton, &fixture.mFive);
    EXPECT_EQ(ReplacedTechnologies::Node(two, 6)->mScenEditorObsoleted, 0);
    // The players go before the tree records and classes they point at.
    gWorld = nullptr;
    mWorld.reset();
}

// The standing traits, applied as the editor's test play starts: every player after the world's
// takes its record's replacements once, the world player's record is left alone, and a world of
// fewer than two players takes nothing.
TEST_F(VHModCivilizationsTest, StandingTraitsReplaceThePlayersClassesOnceAndLeaveTheWorldPlayer)
{
    MakeWorld(2);
    ReplacedTechnologies fixture;
    fixture.GiveTrees(*mWorld);
    VHPlayer* const one = mWorld->GetPlayer(1);
    VHPlayer* const two = mWorld->GetPlayer(2);
    // The record in slot 0 asks for a replacement on purpose, to show that it is passed over.
    Store::sPlayers[0].mReplacements = {{5, 6}};
    Store::sPlayers[1].mReplacements = {{5, 6}};
    Store::sPlayers[2].mReplacements = {{5, 8}};
    // Only the count is lowered; the players stay in their slots. The call must go by the count
    // and leave even a filled record alone.
    mWorld->mNumPlayers = 1;
    VHModApplyStandingTraits();
    EXPECT_TRUE(Store::sPlayers[1].mReplaced.empty());
    EXPECT_EQ(ReplacedTechnologies::Node(one, 5)->mData->mUnitClass, 5);
    mWorld->mNumPlayers = 3;
    // The second run finds the replacements already applied. Applying them again would add a
    // second entry to mReplaced and copy a record that is itself a copy.
    for (int run = 0; run < 2; ++run) {
        VHModApplyStandingTraits();
        EXPECT_TRUE(Store::sPlayers[0].mReplaced.empty()) << run;
        ASSERT_EQ(Store::sPlayers[1].mReplaced.size(), 1u) << run;
        ASSERT_EQ(Store::sPlayers[2].mReplaced.size(), 1u) << run;
        EXPECT_EQ(ReplacedTechnologies::Node(one, 5)->mData->mUnitClass, 6) << run;
        EXPECT_EQ(ReplacedTechnologies::Node(two, 5)->mData->mUnitClass, 8) << run;
    }
}

// Events by row, each with its effects, for the upgrade technologies' researched events.
class UpgradeEvents : public VHScenarioHost
{
public:
    bool HasEvent(long row) override { return mEvents.count(row) != 0; }
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override
    {
        // Fails with an exception for a row that is not in the map, so HasEvent has to be asked
        // first, as for event 11 below.
        effects = mEvents.at(row);
    }
    static VHScenarioEffect Effect(long type, long into)
    {
        VHScenarioEffect effect;
        effect.mType = type;
        effect.mNewUnitClass = into;
        return effect;
    }
    std::map<long, std::vector<VHScenarioEffect>> mEvents;
};

TEST_F(VHModCivilizationsTest, AReplacementRenamesTheUpgradesIntoTheReplacedClassAfterItsOwn)
{
    MakeWorld(2);
    ReplacedTechnologies fixture;
    UpgradeEvents events;
    const VHScenarioEffect into5 = UpgradeEvents::Effect(19, 5);
    const VHScenarioEffect message = UpgradeEvents::Effect(3, -1);
    // The rows cover the choice: 7 goes into 5 alone, 8 also into 6, 9 into 5 twice with another
    // effect between, and 10 into no class. Row 2001 has the same effects as row 7.
    events.mEvents[7] = {into5};
    events.mEvents[8] = {into5, UpgradeEvents::Effect(19, 6)};
    events.mEvents[9] = {into5, message, into5};
    events.mEvents[10] = {message};
    events.mEvents[2001] = {into5};
    // Upgrades researched by each event, in the tree's order; the last one's event is missing.
    const long kinds[] = {7, 8, 9, 10, 2001, 11};
    std::vector<long> upgrades;
    // Each technology makes no unit and starts with the name 800, so a changed name id can only
    // come from the renaming. They are added before the trees are given out, so that the players'
    // trees contain them.
    for (const long event : kinds) {
        RTSTechTreeNodeData& data = fixture.mTree.Add(0, gUnitClassTable[8]);
        data.mMakesUnit = false;
        data.mResearchedEvent = event;
        data.mNameID = 800;
        upgrades.push_back(static_cast<long>(data.mID));
    }
    fixture.GiveTrees(*mWorld);
    // The upgrade's text is built from the replacing class's name, so class 6 needs a text with a
    // key; the new key is that one with _upgrade added.
    gUnitClassTable[6]->mNameStringID = VHModSetTextOfKind("six_name", "Six", true);
    VHModInstallTextHook();
    VHSetScenarioHost(&events);
    std::string refusal;
    ASSERT_TRUE(VHModReplacePlayerUnit(1, 5, 6, refusal)) << refusal;
    const long named = VHModFindString("six_name_upgrade");
    ASSERT_GE(named, 0) << "the upgrade's name is declared under the replacing class's key";
    UWideString text;
    ASSERT_TRUE(VHModGetText(named, text));
    EXPECT_STREQ(text.GetText(), "Upgrade to Six");
    // Only the upgrades whose events convert into 5 and nothing else are renamed.
    const long expected[] = {named, 800, named, 800, 800, 800};
    VHPlayer* const one = mWorld->GetPlayer(1);
    VHPlayer* const two = mWorld->GetPlayer(2);
    for (size_t k = 0; k < upgrades.size(); ++k)
        EXPECT_EQ(VHModFindTechnology(one, upgrades[k])->mData->mNameID, expected[k]) << kinds[k];
    // The renamed technologies are copies as well, owned by the replacement that caused them:
    // entry 0 belongs to event 7 and entry 1 to event 9. Player 2 still sees the shared record
    // with 800.
    const std::vector<VHModTechnologyCopy>& renamed = Store::sPlayers[1].mReplaced.at(0).mRenamed;
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_EQ(renamed[0].get(), VHModFindTechnology(one, upgrades[0])->mData);
    EXPECT_EQ(VHModFindTechnology(two, upgrades[0])->mData->mNameID, 800) << "player 1's only";
    // A second player's replacement takes the text now declared.
    ASSERT_TRUE(VHModReplacePlayerUnit(2, 5, 6, refusal)) << refusal;
    // The same string id as for player 1: the text is declared once and used by each player whose
    // 5 becomes 6.
    EXPECT_EQ(VHModFindTechnology(two, upgrades[2])->mData->mNameID, named);
    // A replacing class without a name renames nothing.
    gUnitClassTable[8]->mNameStringID = 0;
    EXPECT_TRUE(VHModRenameUpgrades(one, 5, 8).empty());
    VHSetScenarioHost(nullptr);
    VHModRemoveTextHook();
    VHModClearStrings();
    gWorld = nullptr;
    mWorld.reset();
}

TEST_F(VHModCivilizationsTest, ALoadKeepsTheRunningTreesCopiesUntilTheLoadedWorldStarts)
{
    MakeWorld(2);
    ReplacedTechnologies fixture;
    fixture.GiveTrees(*mWorld);
    std::string refusal;
    ASSERT_TRUE(VHModReplacePlayerUnit(1, 5, 6, refusal)) << refusal;
    const std::vector<uint8_t> saved = VHModCivilizationPayload();
    // A weak pointer watches the copy without keeping it alive, so expired() tells exactly when
    // the last owner lets it go.
    const std::weak_ptr<RTSTechTreeNodeData> running = Store::sPlayers[1].mReplaced[0].mTechnology;

    // A load that fails: the running game goes on with its records and copies.
    VHModReadCivilizations({1, 0, 0});
    VHModKeepSavedCivilizations(false);
    // The same copy, not an equal one: the nodes of the running tree still point at it.
    EXPECT_EQ(Store::sPlayers[1].mReplaced.at(0).mTechnology, running.lock());
    EXPECT_EQ(VHModCivilizationPayload(), saved);

    // A load that succeeds: the running trees still point at their copy until the new world
    // starts from fresh trees, which get copies of their own.
    VHModReadCivilizations(saved);
    // The old records are dropped here, but the copy must live on: the running tree is still in
    // place and would otherwise point at freed data.
    VHModKeepSavedCivilizations(true);
    ASSERT_FALSE(running.expired());
    EXPECT_EQ(ReplacedTechnologies::Node(mWorld->GetPlayer(1), 5)->mData->mUnitClass, 6);
    fixture.GiveTrees(*mWorld);
    // Has to come after the fresh trees are in place. It lets go of the old copies and carries out
    // the loaded replacements on the new trees, since a saved game holds the class numbers but not
    // the copied technologies.
    VHModStartLoadedCivilizations();
    EXPECT_TRUE(running.expired());
    const VHTechTreeNode* const node = ReplacedTechnologies::Node(mWorld->GetPlayer(1), 5);
    EXPECT_EQ(node->mData, Store::sPlayers[1].mReplaced.at(0).mTechnology.get());
    EXPECT_EQ(node->mData->mUnitClass, 6);
    EXPECT_EQ(ReplacedTechnologies::Node(mWorld->GetPlayer(1), 6)->mScenEditorObsoleted, 1);
    EXPECT_EQ(Store::sPlayers.at(1).mReplaced.size(), 1u) << "made again, not applied twice";
    // The records go with the world; the copies with them.
    const std::weak_ptr<RTSTechTreeNodeData> loaded = Store::sPlayers[1].mReplaced[0].mTechnology;
    gWorld = nullptr;
    mWorld.reset();
    // The world goes first because its nodes point at the copies; clearing the records then frees
    // them.
    VHModClearCivilizations();
    EXPECT_TRUE(loaded.expired());
}

// Effect rows by index, and the attribute effects applied to replacing classes.
class AttributeRecorder : public VHScenarioHost
{
public:
    // Answers false for a row past the end and leaves the effect unchanged, which the last check
    // of the test relies on.
    bool GetEffect(unsigned long index, VHScenarioEffect& effect) override
    {
        if (index >= mRows.size())
            return false;
        effect = mRows[index];
        return true;
    }
    ESResult ApplyAttributeToClass(unsigned long index, VHPlayer* player, long unitClass) override
    {
        // Kept as row, player, class, the order in which the expected calls below are written.
        mCalls.push_back(
            {static_cast<long>(index), static_cast<long>(player->mPlayerNumber), unitClass});
        return keseOK;
    }
    std::vector<VHScenarioEffect> mRows;
    std::vector<std::vector<long>> mCalls;
};

TEST_F(VHModCivilizationsTest, AnAttributeEffectReachesTheClassesThatReplaceItsClass)
{
    MakeWorld(2);
    AttributeRecorder recorder;
    VHSetScenarioHost(&recorder);
    // Class 5 has two replacing classes, 6 and 9, so one effect has to reach both, in the order of
    // the list.
    Store::sPlayers[1].mReplaced = {{5, 6, nullptr, {}}, {7, 8, nullptr, {}}, {5, 9, nullptr, {}}};
    struct Case
    {
        const char* mName;
        long mUnitClass;
        long mUnitSet;
        long mAttribute;
        long mPlayer;
        std::vector<std::vector<long>> mCalls;
    };
    // The expected calls never hold the effect's own class, because the function only adds the
    // replacing ones. Attributes 23, 38 and 39 are not passed on even for class 5, which has
    // replacements.
    const Case cases[] = {
        {"the replaced class", 5, -1, 1, 1, {{0, 1, 6}, {0, 1, 9}}},
        {"another replaced class", 7, -1, 4, 1, {{0, 1, 8}}},
        {"a class nothing replaces", 6, -1, 1, 1, {}},
        {"a player without a record", 5, -1, 1, 2, {}},
        {"attribute 23", 5, -1, 23, 1, {}},
        {"attribute 38", 5, -1, 38, 1, {}},
        {"attribute 39", 5, -1, 39, 1, {}},
        {"a unit set the game does not have", -1, 40, 1, 1, {}},
    };
    for (const Case& c : cases) {
        VHScenarioEffect row;
        row.mUnitClass = c.mUnitClass;
        row.mUnitSet = c.mUnitSet;
        row.mAttribute = c.mAttribute;
        recorder.mRows = {row};
        recorder.mCalls.clear();
        VHModApplyEventAttributeToo(mWorld->GetPlayer(c.mPlayer), 0);
        EXPECT_EQ(recorder.mCalls, c.mCalls) << c.mName;
    }
    recorder.mCalls.clear();
    // The recorder holds one row, number 0, so row 1 cannot be fetched and nothing is applied.
    VHModApplyEventAttributeToo(mWorld->GetPlayer(1), 1);
    EXPECT_TRUE(recorder.mCalls.empty()) << "a row past the table";
    VHSetScenarioHost(nullptr);
}

TEST_F(VHModCivilizationsTest, ALookAppliesInItsEpochsAndTheFirstTraitsLookWins)
{
    MakeWorld(2);
    ReplacedTechnologies fixture;
    fixture.GiveTrees(*mWorld);
    VHGraphicObject sixGraphic;
    VHGraphicObject eightGraphic;
    // A look counts only if the class it borrows from has a graphic, so classes 6 and 8 need one
    // before any look can be found.
    gUnitClassTable[6]->mGraphic = &sixGraphic;
    gUnitClassTable[6]->mButton = &fixture.mSix;
    gUnitClassTable[8]->mGraphic = &eightGraphic;
    std::string refusal;
    // 5 looks like 6 in epochs 2 and 4 (first trait), like 8 from epoch 3 on (second trait).
    VHModLook ages;
    ages.mUnit = 5;
    ages.mLook = 6;
    ages.mAges = {2, 4};
    VHModLook from;
    from.mUnit = 5;
    from.mLook = 8;
    from.mFrom = 3;
    ASSERT_TRUE(VHModDeclareTrait("id.a", "Ages", {}, {ages}, {}, refusal)) << refusal;
    ASSERT_TRUE(VHModDeclareTrait("id.a", "From", {}, {from}, {}, refusal)) << refusal;
    // The order of the keys decides between traits, so ages comes before from wherever both have a
    // look for the epoch.
    Store::sPlayers[1].mTraitKeys = {"id.a/ages", "id.a/from"};
    Store::sPlayers[2].mTraitKeys = {"id.a/from"};
    // No look in epochs 0 and 1. Epochs 2 and 4 are in the first trait's list and give 6, although
    // from also covers 4; epochs 3 and 5 are left to the second trait and give 8.
    const long expected[] = {-1, -1, 6, 8, 6, 8};
    for (long epoch = 0; epoch < 6; ++epoch) {
        const VHModLook* const look = VHModFindPlayerLook(1, 5, epoch);
        EXPECT_EQ(look != nullptr ? look->mLook : -1, expected[epoch]) << "epoch " << epoch;
    }
    EXPECT_EQ(VHModFindPlayerLook(2, 5, 2), nullptr);
    EXPECT_EQ(VHModFindPlayerLook(1, 6, 2), nullptr) << "no look of class 6";
    EXPECT_EQ(VHModGetPlayerLook(mWorld->GetPlayer(1), 5, 3), &eightGraphic);
    // The way back, from a graphic to the class it was borrowed from. Player 2's trait never shows
    // class 6, so the same graphic gives -1 there.
    EXPECT_EQ(VHModLookClassOf(1, 5, &sixGraphic), 6);
    EXPECT_EQ(VHModLookClassOf(2, 5, &sixGraphic), -1);
    // A look class without a graphic never applies.
    gUnitClassTable[8]->mGraphic = nullptr;
    EXPECT_EQ(VHModFindPlayerLook(2, 5, 3), nullptr);

    // The technology of 5 (of the first epoch) shows 6's art at its own place once, however
    // often it is asked.
    VHModLook always;
    always.mUnit = 5;
    always.mLook = 6;
    ASSERT_TRUE(VHModDeclareTrait("id.a", "Always", {}, {always}, {}, refusal)) << refusal;
    Store::sPlayers[1].mTraitKeys = {"id.a/always"};
    VHPlayer* const one = mWorld->GetPlayer(1);
    VHModApplyLookButton(one, static_cast<long>(gUnitClassTable[5]->mTechnology));
    VHButtonObject* const shown = ReplacedTechnologies::Node(one, 5)->mButton;
    // The node gets a button of its own with the art of 6 and the position of 5. The button of 5
    // is shared with player 2 and must not be changed.
    ASSERT_NE(shown, &fixture.mFive);
    EXPECT_STREQ(shown->mFileName.GetText(), "six.png");
    EXPECT_EQ(shown->mPosition, 4);
    // Asked again for the same look, the node keeps the button it has, instead of getting a new
    // one made from the last.
    VHModSetLookButton(one, 5, 6);
    EXPECT_EQ(ReplacedTechnologies::Node(one, 5)->mButton, shown);
    EXPECT_EQ(ReplacedTechnologies::Node(mWorld->GetPlayer(2), 5)->mButton, &fixture.mFive);
    // The graphics are locals destroyed before the fixture resets the class table, so the classes
    // must let go of them first.
    gUnitClassTable[6]->mGraphic = nullptr;
    gUnitClassTable[6]->mButton = nullptr;
    gWorld = nullptr;
    mWorld.reset();
}

} // namespace
