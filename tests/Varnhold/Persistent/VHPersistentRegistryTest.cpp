/*
 * Checks how saved-game chunk objects are made by tag, who deletes what they hold, and how a
 * four-byte value is stored and read back. A Registry object fills the shared prototype list and
 * shuts it down again when its test ends, so a test that looks up tags needs one alive before it
 * asks the list for an object. Objects that the list makes belong to the test and are gone before
 * that shutdown. The ownership test uses a holder directly, without the list, and follows
 * lifetimes through a static count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "FSPersistentList.h"
#include "VHWorldManagers.h"
#include "VHEnvironmentManager.h"
#include "VHMap.h"
#include "VHPCalamityHelper.h"
#include "VHPChecksum.h"
#include "VHPMultiplayerHelper.h"
#include "VHPPlayerHelper.h"
#include "VHPWorldHelper.h"
#include "VHPersistentRegistry.h"
#include "VHPersistentTestSupport.h"
#include "VHScenarioManagerBase.h"

namespace {

using namespace VHPersistentTest;

// A restorable that counts the objects of its kind alive.
class Counted : public FSRestorable
{
public:
    // Load and Save do nothing and succeed, since only construction and destruction matter here.
    Counted() { ++sAlive; }
    ~Counted() override { --sAlive; }
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    static long sAlive;
};
long Counted::sAlive = 0;

// A wrong kind makes the cast null and so gives false. A right one must also own an object
// already, because loading fills the object the holder has.
template <typename T>
bool HolderOwningNew(FSPersistent* object)
{
    auto* const holder = dynamic_cast<VHPTPRestorable<T>*>(object);
    return holder != nullptr && holder->mOwns && holder->mObject != nullptr;
}

TEST(VHPersistentRegistryTest, EveryTagButNineMakesItsOwnKindForReading)
{
    VHMapTest::TerrainDatabase terrain;
    Registry registry;
    FSPersistentList* const list = FSPersistentList::Instance();
    struct Case
    {
        long tag;
        bool (*isKind)(FSPersistent*);
    };
    // Lambdas without captures convert to plain function pointers, so written-out checks and
    // HolderOwningNew instances fit the same table.
    const Case cases[] = {
        {1,
         [](FSPersistent* o) {
             auto* c = dynamic_cast<VHPChecksum*>(o);
             return c != nullptr && c->GetIsVerboseMode();
         }},
        {2,
         [](FSPersistent* o) {
             auto* v = dynamic_cast<VHPMapSeed*>(o);
             return v != nullptr && v->mValue == 0;
         }},
        {3,
         [](FSPersistent* o) {
             auto* p = dynamic_cast<VHPCameraPoint*>(o);
             return p != nullptr && p->mValue.x == 0.0f && p->mValue.y == 0.0f &&
                    p->mValue.z == 0.0f;
         }},
        {4, HolderOwningNew<VHMap>},
        {5,
         [](FSPersistent* o) {
             auto* h = dynamic_cast<VHPPlayerHelper*>(o);
             unsigned long index = 0;
             // Made for loading: nothing loaded yet, so no players to hand over.
             return h != nullptr && h->GetLocalPlayerIndex(index) == kvhpNotAvailable &&
                    h->GetNumberOfPlayers() == 3;
         }},
        {6, HolderOwningNew<VHScenarioManagerBase>},
        {7,
         [](FSPersistent* o) {
             auto* w = dynamic_cast<VHPWorldHelper*>(o);
             return w != nullptr && w->mUnitImprovementsAllowed && w->mTeamsLocked &&
                    w->mCheatCodesAllowed && w->mNumberOfWondersToWin == 0 && w->mTeams.empty();
         }},
        {8, [](FSPersistent* o) { return dynamic_cast<VHPMultiplayerHelper*>(o) != nullptr; }},
        {10, HolderOwningNew<VHWorldEffectManager>},
        {11, [](FSPersistent* o) { return dynamic_cast<VHPCalamityHelper*>(o) != nullptr; }},
        {12, HolderOwningNew<VHEnvironmentManager>},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FSPersistent> object(list->CreateDefaultPersistent(c.tag));
        // Stops the test on null, as the next lines dereference the object.
        ASSERT_NE(object, nullptr) << c.tag;
        EXPECT_EQ(object->GetTagID(), c.tag);
        EXPECT_TRUE(c.isKind(object.get())) << c.tag;
    }
    // Tag 9 is the gap in the table and 13 is one past its last row; both give null.
    EXPECT_EQ(list->CreateDefaultPersistent(9), nullptr);
    EXPECT_EQ(list->CreateDefaultPersistent(13), nullptr);
    // A second registration of a tag is refused and its prototype deleted.
    EXPECT_EQ(list->RegisterPersistent(new VHPCalamityHelper()), keseAlready);
}

// A scenario manager of the layer above, as its installed maker makes it.
class MadeScenario : public VHScenarioManagerBase
{};

VHScenarioManagerBase* MakeScenario()
{
    return new MadeScenario();
}

TEST(VHPersistentRegistryTest, TheScenarioChunkIsReadIntoAManagerOfTheInstalledMaker)
{
    VHMapTest::TerrainDatabase terrain;
    Registry registry;
    FSPersistentList* const list = FSPersistentList::Instance();
    VHSetScenarioManagerFactory(&MakeScenario);
    std::unique_ptr<FSPersistent> made(list->CreateDefaultPersistent(kVHPScenarioManagerTag));
    // The maker is global state. It is cleared before the first assertion that could leave the
    // test early, and so that the second holder below is made without it.
    VHSetScenarioManagerFactory(nullptr);
    auto* const holder = dynamic_cast<VHPScenarioManagerHolder*>(made.get());
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(dynamic_cast<MadeScenario*>(holder->mObject), nullptr);
    std::unique_ptr<FSPersistent> bare(list->CreateDefaultPersistent(kVHPScenarioManagerTag));
    auto* const bareHolder = dynamic_cast<VHPScenarioManagerHolder*>(bare.get());
    ASSERT_NE(bareHolder, nullptr);
    ASSERT_NE(bareHolder->mObject, nullptr);
    // Compares the exact type: a cast to the base would also accept a MadeScenario, which derives
    // from it.
    EXPECT_EQ(typeid(*bareHolder->mObject), typeid(VHScenarioManagerBase));
}

TEST(VHPersistentRegistryTest, AHolderDeletesOnlyTheObjectItOwns)
{
    {
        // A prototype points at nothing; its default owns a new object.
        VHPTPRestorable<Counted> prototype(20, nullptr, true);
        std::unique_ptr<FSPersistent> made(prototype.CreateDefault());
        EXPECT_EQ(Counted::sAlive, 1);
        made.reset();
        EXPECT_EQ(Counted::sAlive, 0);
    }
    // Lives on the stack to the end of the test, so the count stays at least 1 from here and a
    // holder that deleted it would show as 0.
    Counted kept;
    {
        VHPTPRestorable<Counted> pointing(20, &kept, false);
    }
    EXPECT_EQ(Counted::sAlive, 1);
    {
        VHPTPRestorable<Counted> owning(20, new Counted(), true);
        // After Release the holder must not delete the object. The count goes from 2 (kept and
        // taken) to 1 when the block ends; a second delete by the holder would take it to 0.
        std::unique_ptr<Counted> taken(owning.Release());
        EXPECT_EQ(Counted::sAlive, 2);
    }
    EXPECT_EQ(Counted::sAlive, 1);
}

TEST(VHPersistentRegistryTest, AGenericValueIsFourLittleEndianBytesAndAShortOneGives14)
{
    VHPMapSeed seed(kVHPMapSeedTag, 0x1122334455667788ul);
    // Only the low 32 bits, 0x55667788, are written, lowest byte first; the upper half 0x11223344
    // is dropped.
    EXPECT_EQ(SavedForm(seed), (Bytes{0x88, 0x77, 0x66, 0x55}));
    VHPMapSeed read(kVHPMapSeedTag, 7);
    // The last byte, 0xF5, has its top bit set, so a sign-extending read would fill the upper half
    // with ones and fail the comparison.
    auto file = MemoryOf(Bytes{0x88, 0x77, 0x66, 0xF5});
    ASSERT_EQ(read.Load(0, kCurrentMinor, *file), keseOK);
    EXPECT_EQ(read.mValue, 0xF5667788ul); // zero-extended
    // Lengths 0, 2 and 3 all fall short of four bytes; an empty file is an error too, not a zero
    // value.
    for (const Bytes& shortValue : {Bytes{}, Bytes{1, 2}, Bytes{1, 2, 3}}) {
        auto cut = MemoryOf(shortValue);
        EXPECT_EQ(read.Load(0, kCurrentMinor, *cut), kvhpSizeError) << shortValue.size();
    }
    // Through its chunk, as the reader meets it.
    Registry registry;
    // Carries the map seed's tag over two raw bytes, so the chunk is read as a map seed that is
    // too short.
    RawChunk twoBytes(kVHPMapSeedTag, Bytes{1, 2});
    auto chunkFile = MemoryOf(ChunkBytes(twoBytes));
    FSChunk chunk;
    ASSERT_EQ(chunk.LoadChunkFromFile(*chunkFile), keseOK);
    // Starts as null so that the delete below is harmless if the failed load hands nothing back.
    FSPersistent* object = nullptr;
    EXPECT_EQ(chunk.LoadPersistentFromChunk(object), kvhpSizeError);
    delete object;
}

} // namespace
