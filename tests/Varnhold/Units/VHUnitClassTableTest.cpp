// The unit class table: the game-object start-up over the synthetic data root makes one class of
// its category's kind for every enabled row, links the classes, lists the types by display name;
// the table grows past its static store and keeps its size when released.
#include "VHUnitClassTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "FSMemoryFile.h"
#include "VHDatabase.h"
#include "VHGameTableHost.h"
#include "VHPhysicsModel.h"
#include "VHSimulationHost.h"
#include "VHModHost.h"
#include "VHUCAirAnimal.h"
#include "VHUCAirplane.h"
#include "VHUCAmbient.h"
#include "VHUCBomb.h"
#include "VHUCBuilding.h"
#include "VHUCFortress.h"
#include "VHUCGate.h"
#include "VHUCHelicopter.h"
#include "VHUCHelicopterPriest.h"
#include "VHUCHelicopterTransport.h"
#include "VHUCLand.h"
#include "VHUCLandCitizen.h"
#include "VHUCLandMilitaryHero.h"
#include "VHUCLandPriest.h"
#include "VHUCLandTransport.h"
#include "VHUCMiningBuilding.h"
#include "VHUCMissile.h"
#include "VHUCNaval.h"
#include "VHUCNavalBuilding.h"
#include "VHUCNavalCitizen.h"
#include "VHUCNavalPriest.h"
#include "VHUCNavalTransport.h"
#include "VHUCProjectile.h"
#include "VHUCResource.h"
#include "VHUCSeaAnimal.h"
#include "VHUCSubmergedNaval.h"
#include "VHUCTorpedo.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitClassUpgrade.h"

namespace {

using namespace VHUnitClassTest;

// The simulation's movement models, one object per index.
class FakeModel : public VHPhysicsModel
{
public:
    // Nothing moves in these tests; a model matters here by its address alone.
    void Step(VHComplexUnit*) override {}
};

// Installs itself as the simulation host for as long as it lives. The classes get their movement
// models from it, so it must exist before they are created.
class FakeSimulation : public VHSimulationHost
{
public:
    FakeSimulation() { VHSetSimulationHost(this); }
    ~FakeSimulation() override { VHSetSimulationHost(nullptr); }
    VHPhysicsModel* GetPhysicsModel(long index) override
    {
        // An index outside the array gives null, which is how a class can end without a model.
        return index >= 0 && index < kVHPhysicsModelCount ? &mModels[index] : nullptr;
    }
    bool GetCalamityUnitSet(long calamityClass, long& unitSet) override
    {
        // One calamity class is known. For others the answer is false and unitSet keeps the
        // caller's value.
        if (calamityClass != 8)
            return false;
        unitSet = 110;
        return true;
    }
    long ModelIndex(const VHPhysicsModel* model) const
    {
        // Turns a model pointer back into its index by comparing addresses. Null and a foreign
        // pointer both give -1.
        for (long k = 0; k < kVHPhysicsModelCount; ++k) {
            if (model == &mModels[k])
                return k;
        }
        return -1;
    }
    FakeModel mModels[kVHPhysicsModelCount];
};

// Members are built in the order they are declared, so the simulation host stands before a test
// body can call Create, and it is the last of them to go.
class VHUnitClassTableTest : public ::testing::Test
{
protected:
    void Create()
    {
        // Reading the captured text also ends the capture, so a test may call Create more than
        // once; mDebug then holds the text of the last call.
        testing::internal::CaptureStderr();
        VHUnitClass::CreateUnitClasses(mTables.mPath);
        mDebug = testing::internal::GetCapturedStderr();
    }

    FakeSimulation mSimulation;
    NameTable mNames;
    DataRootTables mTables;
    std::string mDebug;
};

struct KindCase
{
    long category;
    // A type_info cannot be copied, so the case refers to the one typeid gives, which lives until
    // the program ends.
    const std::type_info& kind;
    long model;
};

TEST_F(VHUnitClassTableTest, EveryEnabledRowIsAClassOfItsCategorysKind)
{
    Create();
    const KindCase cases[] = {
        {0, typeid(VHUCAmbient), -1},
        {1, typeid(VHUCResource), -1},
        {2, typeid(VHUCBuilding), 8},
        {3, typeid(VHUCAirplane), 1},
        {4, typeid(VHUCNaval), 4},
        {5, typeid(VHUCLand), 0},
        {6, typeid(VHUCLandCitizen), 0},
        {7, typeid(VHUCHelicopter), 2},
        {8, typeid(VHUCLand), 0},
        {9, typeid(VHUCProjectile), 6},
        {10, typeid(VHUCSubmergedNaval), 5},
        {11, typeid(VHUCBomb), 6},
        {12, typeid(VHUCMissile), 7},
        {13, typeid(VHUCLandPriest), 0},
        {14, typeid(VHUCNavalPriest), 4},
        {15, typeid(VHUCLand), 0},
        {16, typeid(VHUCLandTransport), 0},
        {17, typeid(VHUCHelicopterTransport), 2},
        {18, typeid(VHUCNavalTransport), 4},
        {19, typeid(VHUCBuilding), 8},
        {20, typeid(VHUCTorpedo), 7},
        {21, typeid(VHUCNavalBuilding), 4},
        {22, typeid(VHUCNavalCitizen), 4},
        {23, typeid(VHUCLandMilitaryHero), 0},
        {24, typeid(VHUCMiningBuilding), 0},
        {25, typeid(VHUCGate), 8},
        {26, typeid(VHUCHelicopterPriest), 2},
        {27, typeid(VHUCSeaAnimal), 9},
        {28, typeid(VHUCAirAnimal), 10},
        {29, typeid(VHUCFortress), 8},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.category);
        // In the rows 0 to 29 the unit type equals the category, so the category also serves to
        // look the class up.
        VHUnitClass* const c = VHGetUnitClass(k.category);
        ASSERT_NE(c, nullptr);
        // This compares the exact dynamic type: a VHUCLandPriest would not pass where a plain
        // VHUCLand is expected.
        EXPECT_EQ(typeid(*c), k.kind);
        EXPECT_EQ(c->mCategory, k.category);
        EXPECT_EQ(c->mIsComplex, k.category > 1 ? 1 : 0);
        EXPECT_EQ(mSimulation.ModelIndex(c->mPhysicsModel), k.model);
        // ModelIndex gives -1 for a foreign pointer too, so the null check tells "no model" from
        // "a wrong model".
        EXPECT_EQ(c->mPhysicsModel == nullptr, k.model < 0);
        // The table holds one reference to each class and each link adds one. Types 9, 1 and 6 are
        // linked from type 5, and type 11 from type 3, so those four have a count of 2.
        EXPECT_EQ(c->GetReferenceCount(),
                  1 + (k.category == 1 || k.category == 6 || k.category == 9 || k.category == 11));
    }
    EXPECT_EQ(VHGetUnitClass(30), nullptr); // category 31: no kind
    EXPECT_EQ(VHGetUnitClass(31), nullptr); // disabled
    EXPECT_EQ(VHGetUnitClass(32), nullptr); // unit type -1
    // The loaded rows are gone once the classes are built, so a class may not count on finding its
    // row there later.
    EXPECT_EQ(gDatabaseObjects.GetCount(), 0u);
    EXPECT_EQ(gUnitClassTableSize, kVHUnitClassStoreSize);
}

TEST_F(VHUnitClassTableTest, ClassesAreLinkedFromTheirOwnRows)
{
    Create();
    VHUnitClass* const land = VHGetUnitClass(5);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->mProjectileClass, VHGetUnitClass(9));
    EXPECT_EQ(land->mDeathClass, VHGetUnitClass(1));
    EXPECT_EQ(land->mDeathSpawnClass, VHGetUnitClass(6));
    EXPECT_EQ(land->mScaffoldingClass, nullptr); // type 0 links nothing
    EXPECT_EQ(land->mPackedClass, nullptr);
    EXPECT_EQ(VHGetUnitClass(3)->mProjectileClass, VHGetUnitClass(11));
    // A link past the table links nothing and says so.
    EXPECT_EQ(VHGetUnitClass(8)->mProjectileClass, nullptr);
    EXPECT_THAT(mDebug, testing::HasSubstr("unit unit8 names unit type 900 as its projectile"));
    // The row's sight of 40, which the debug text reports, has become 32 in the class.
    EXPECT_EQ(land->mLineOfSight, 32.0f);
    EXPECT_EQ(land->mFiringArc, 0.34906587f);
    EXPECT_THAT(mDebug, testing::HasSubstr("unit unit5 has an LOS of 40.000000.\n"));
    EXPECT_THAT(mDebug, testing::HasSubstr("found a missile\n"));
}

TEST_F(VHUnitClassTableTest, SetFlagsRolesAndSetQueries)
{
    Create();
    // The order must match that of UnitClassSetMembers, because flags[k] is checked against
    // sets[k].
    bool VHUnitClass::*const flags[] = {
        &VHUnitClass::mInSet9,   &VHUnitClass::mInSet56,  &VHUnitClass::mInSet110,
        &VHUnitClass::mInSet113, &VHUnitClass::mInSet129, &VHUnitClass::mInSet134,
        &VHUnitClass::mInSet138, &VHUnitClass::mInSet150, &VHUnitClass::mInSet151};
    const auto sets = VHDbDataRoot::UnitClassSetMembers();
    // An assertion that stops the test, since the loop below runs to sets.size() and would read
    // past flags if there were more sets.
    ASSERT_EQ(sets.size(), std::size(flags));
    for (long type = 0; type < 30; ++type) {
        for (size_t k = 0; k < sets.size(); ++k) {
            // Members and non-members are both checked, so a flag set on too many types fails as
            // well.
            const bool member = std::count(sets[k].second.begin(), sets[k].second.end(), type) != 0;
            EXPECT_EQ(VHGetUnitClass(type)->*flags[k], member) << type << " in " << sets[k].first;
        }
    }
    EXPECT_FALSE(VHGetUnitClass(2)->CanBeAttacked()); // set 138
    EXPECT_TRUE(VHGetUnitClass(1)->CanBeAttacked());

    // The list starts with a class outside set 110, which shows that the query replaces the
    // contents instead of adding to them.
    std::vector<VHUnitClass*> classes = {VHGetUnitClass(1)};
    VHUnitClass::GetClassesInSet(110, classes);
    EXPECT_EQ(classes, (std::vector<VHUnitClass*>{VHGetUnitClass(5), VHGetUnitClass(23)}));
    VHUnitClass::GetClassesInSet(140, classes); // an empty row
    EXPECT_TRUE(classes.empty());

    // Calamity flag 2 names calamity class 8, whose set 110 holds types 5 and 23.
    EXPECT_TRUE(VHGetUnitClass(5)->IsAffectedByCalamity(2));
    EXPECT_FALSE(VHGetUnitClass(6)->IsAffectedByCalamity(2));
    // Type 5 is in set 110, yet another flag does not affect it: the flag decides which set is
    // asked.
    EXPECT_FALSE(VHGetUnitClass(5)->IsAffectedByCalamity(1));

    // Roles are set when a class is registered.
    EXPECT_STREQ(kUnitRoleNames[kVHRolePriest], "priest");
    // The role constants index the name array, so a role put into one list but not at the same
    // place in the other would give wrong names.
    EXPECT_STREQ(kUnitRoleNames[kVHRoleAirplane], "airplane");
    EXPECT_STREQ(kUnitRoleNames[kVHRoleActsAtHealRange], "acts_at_heal_range");
    EXPECT_STREQ(kUnitRoleNames[kVHRoleEntersNavyYards], "enters_navy_yards");
    EXPECT_STREQ(kUnitRoleNames[kVHRoleConvertsByAttack], "converts_by_attack");
    EXPECT_EQ(VHGetUnitClass(13)->mRoles, VHUnitRolesOf(13, 13));
    EXPECT_TRUE(VHGetUnitClass(13)->IsPriest());
    EXPECT_TRUE(VHGetUnitClass(26)->IsPriest());
    EXPECT_FALSE(VHGetUnitClass(5)->IsPriest());
    EXPECT_EQ(VHGetUnitClass(3)->GetNumGoalQueues(), 2u); // airplanes
}

// What the database reads of a class, it asks the game's table host.
TEST_F(VHUnitClassTableTest, TheGamesTableHostAnswersForTheClasses)
{
    Create();
    VHGameTableHost host;
    EXPECT_FALSE(host.UnitClassCanBeAttacked(VHGetUnitClass(2)));
    EXPECT_TRUE(host.UnitClassCanBeAttacked(VHGetUnitClass(1)));
    EXPECT_FALSE(host.UnitClassCanBeAttacked(nullptr));
    // Set by hand to a value that cannot be mistaken for the -1 given for a null class.
    VHGetUnitClass(4)->mFamily = 3;
    EXPECT_EQ(host.GetUnitClassFamily(VHGetUnitClass(4)), 3);
    EXPECT_EQ(host.GetUnitClassFamily(nullptr), -1);
    EXPECT_EQ(host.GetUnitClassButton(VHGetUnitClass(4)), nullptr);
    EXPECT_EQ(host.GetUnitClass(4), VHGetUnitClass(4));
}

// Builds the classes of a table image of the rows.
void BuildFrom(const VHUnitClassRecord* const rows, const uint32_t count)
{
    const size_t size = count * sizeof(VHUnitClassRecord);
    // The image is a 4-byte row count followed by the records back to back, so two rows take 4 + 2
    // * sizeof(VHUnitClassRecord) bytes.
    auto* const image = new unsigned char[4 + size];
    std::memcpy(image, &count, 4);
    std::memcpy(image + 4, rows, size);
    FSMemoryFile file(image, 4 + size, 64, true);
    VHDatabase table;
    // A failure here leaves this function but not the calling test, so callers check a class for
    // null before they read its links.
    ASSERT_EQ(table.Load(&file), keseOK);
    VHUnitClass::BuildUnitClasses(table);
}

// A class whose unit type differs from its row is linked from its own row, not from the row of
// its unit type.
TEST_F(VHUnitClassTableTest, ARowWhoseTypeIsNotItsRowIsLinkedFromItself)
{
    // The first argument is the unit type: row 0 holds type 3. The rows name each other, row 0 a
    // later one and row 1 an earlier one, so linking works only when both classes are already in
    // the table.
    VHUnitClassRecord rows[2] = {Record(3, 5), Record(1, 9)};
    rows[0].mProjectileType = 1;
    rows[1].mDeathType = 3;
    BuildFrom(rows, 2);
    ASSERT_NE(VHGetUnitClass(3), nullptr);
    EXPECT_EQ(VHGetUnitClass(3)->mProjectileClass, VHGetUnitClass(1));
    EXPECT_EQ(VHGetUnitClass(1)->mDeathClass, VHGetUnitClass(3));
    // Row 0 names a projectile and row 1 does not; a link here would mean that the wrong row was
    // read.
    EXPECT_EQ(VHGetUnitClass(1)->mProjectileClass, nullptr);
}

// Two rows of one unit type (as a mod's copy of a unit that keeps the type): the later row's
// class takes the type and is linked from its own row; the earlier one's, gone, is not read.
TEST_F(VHUnitClassTableTest, OfTwoRowsOfOneTypeTheLaterIsTheClassAndIsLinkedFromItsRow)
{
    // Rows 0 and 2 share type 3 but ask for different links, a projectile and a death class, so
    // the link found on the class tells which row was read.
    VHUnitClassRecord rows[3] = {Record(3, 5), Record(1, 9), Record(3, 5)};
    rows[0].mProjectileType = 1;
    rows[2].mDeathType = 1;
    BuildFrom(rows, 3);
    ASSERT_NE(VHGetUnitClass(3), nullptr);
    EXPECT_EQ(VHGetUnitClass(3)->mProjectileClass, nullptr) << "the first row's class is gone";
    EXPECT_EQ(VHGetUnitClass(3)->mDeathClass, VHGetUnitClass(1));
    // The second registration of type 3 must not list it again.
    EXPECT_EQ(std::count(VHUnitClass::sUnitTypes.begin(), VHUnitClass::sUnitTypes.end(), 3), 1);
}

TEST_F(VHUnitClassTableTest, UnitTypesAreListedByDisplayName)
{
    Create();
    std::vector<int64_t> expected;
    // Types 30 to 32 get no class at this start-up, so they must not appear in the list either.
    for (int64_t row = 0; row < 30; ++row)
        expected.push_back(row);
    std::sort(expected.begin(), expected.end(),
              [](int64_t a, int64_t b) { return DisplayName(a) < DisplayName(b); });
    EXPECT_EQ(VHUnitClass::sUnitTypes, expected);
    const VHUnitClassNameLess less;
    // The comparison must hold in one direction only, as std::sort needs a strict order.
    EXPECT_TRUE(less(expected[0], expected[1]));
    EXPECT_FALSE(less(expected[1], expected[0]));
    EXPECT_FALSE(less(expected[0], 900)); // no class: an empty name sorts first
    EXPECT_TRUE(less(900, expected[0]));
}

// Everything the start-up builds from one table, as bytes: the type list, and per class its kind,
// links and the values of an upgrade that bought some levels.
std::vector<uint8_t> Fingerprint()
{
    std::vector<uint8_t> bytes;
    // Appends raw bytes, so floats are compared bit for bit later, without a tolerance.
    const auto add = [&bytes](const void* data, size_t size) {
        const auto* const begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    add(VHUnitClass::sUnitTypes.data(), VHUnitClass::sUnitTypes.size() * sizeof(int64_t));
    for (const int64_t type : VHUnitClass::sUnitTypes) {
        VHUnitClass* const c = VHGetUnitClass(static_cast<long>(type));
        const std::string kind = typeid(*c).name();
        add(kind.data(), kind.size());
        // Links are written as unit types, with -1 for none, because the addresses of the classes
        // may differ from one start-up to the next.
        const int64_t links[] = {c->mProjectileClass ? c->mProjectileClass->mUnitType : -1,
                                 c->mDeathClass ? c->mDeathClass->mUnitType : -1};
        add(links, sizeof links);
        VHUnitClassUpgrade upgrade(c);
        for (long level = 0; level < static_cast<long>(kVHImprovementTypes); ++level)
            upgrade.ChangeLevel(level, 3);
        // Single values are copied rather than the whole upgrade, whose pointers or padding could
        // differ between equal upgrades.
        const float values[] = {upgrade.mAttack,      upgrade.mRange,       upgrade.mLineOfSight,
                                upgrade.mLaunchSpeed, upgrade.mMaxVelocity, upgrade.mArmor[0]};
        add(values, sizeof values);
        add(&upgrade.mHitPoints, sizeof upgrade.mHitPoints);
    }
    return bytes;
}

TEST_F(VHUnitClassTableTest, OneTableGivesTheSameClassesAndUpgradesEveryTime)
{
    Create();
    // Must be taken before the release, as it reads the classes through the table.
    const std::vector<uint8_t> first = Fingerprint();
    VHUnitClass::ReleaseUnitClasses();
    Create();
    EXPECT_EQ(Fingerprint(), first);
    // Keeps two empty fingerprints from passing as equal: the type list alone takes 30 * 8 = 240
    // bytes.
    EXPECT_GT(first.size(), 30u * sizeof(int64_t));
}

TEST_F(VHUnitClassTableTest, ReleaseKeepsTheTableAndItsSize)
{
    Create();
    // Leaves a gap at entry 4, which the release of the whole table below has to pass over.
    VHUnitClass::ReleaseUnitClass(4);
    EXPECT_EQ(VHGetUnitClass(4), nullptr);
    VHUnitClass::ReleaseUnitClass(100000); // past the table: nothing
    VHUnitClass::ReleaseUnitClasses();
    for (unsigned long i = 0; i < gUnitClassTableSize; ++i)
        ASSERT_EQ(gUnitClassTable[i], nullptr) << i;
    EXPECT_EQ(gUnitClassTableSize, kVHUnitClassStoreSize);
}

TEST_F(VHUnitClassTableTest, TheTableGrowsPast768AndNeverShrinks)
{
    Create();
    const VHUnitClassRecord record = Record(900, 5);
    VHUnitClass* const far = new VHUnitClass(1, &record, nullptr);
    VHUnitClass::RegisterUnitClass(far);
    // Gives up the creator's reference. The table took its own on registering, so the class lives
    // on; done before the registration, this would free it.
    far->Dereference();
    // The table grows to just hold the type: index 900 needs 901 entries.
    EXPECT_EQ(gUnitClassTableSize, 901u);
    // The entries have left the static store, so they must be reached through gUnitClassTable and
    // not through gUnitClassStore.
    EXPECT_NE(gUnitClassTable, gUnitClassStore);
    EXPECT_EQ(VHGetUnitClass(900), far);
    EXPECT_EQ(VHGetUnitClass(5)->mUnitType, 5); // old entries kept
    EXPECT_EQ(VHUnitClass::sUnitTypes.back(), 900);
    // A size below the present one changes nothing, so indexes in use stay valid.
    VHGrowUnitClassTable(10);
    EXPECT_EQ(gUnitClassTableSize, 901u);
    // Null is accepted and ignored; the size is still 901 afterwards.
    VHUnitClass::RegisterUnitClass(nullptr);
    VHUnitClass::ReleaseUnitClasses();
    EXPECT_EQ(gUnitClassTableSize, 901u);
    EXPECT_EQ(VHGetUnitClass(900), nullptr);
}

TEST_F(VHUnitClassTableTest, ALaterClassOfTheSameTypeTakesTheEntry)
{
    // The classes are registered by hand without a start-up, so types listed earlier are dropped
    // first.
    VHUnitClass::sUnitTypes.clear();
    const VHUnitClassRecord record = Record(12, 5);
    VHUnitClass* const first = new VHUnitClass(1, &record, nullptr);
    VHUnitClass* const second = new VHUnitClass(1, &record, nullptr);
    VHUnitClass::RegisterUnitClass(first);
    VHUnitClass::RegisterUnitClass(second);
    // The second class has taken the table's entry, so this was the last reference to the first
    // one. The second is still held by the table.
    first->Dereference();
    second->Dereference();
    EXPECT_EQ(VHGetUnitClass(12), second);
    EXPECT_EQ(std::count(VHUnitClass::sUnitTypes.begin(), VHUnitClass::sUnitTypes.end(), 12), 1);
}

TEST_F(VHUnitClassTableTest, AMissingObjectTableStopsTheStartUp)
{
    mTables.mRoot.RemoveData("db/dbobjects.yaml");
    // The death test runs the call in a child process, so the abort does not end this one; the
    // text is matched against the child's stderr.
    EXPECT_DEATH(VHUnitClass::CreateUnitClasses(mTables.mPath), "theResult == keseOK");
}

// A mod's factory for category 31 is asked first and its class is entered.
class FactoryMods : public VHModHost
{
public:
    FactoryMods() { VHSetModHost(this); }
    ~FactoryMods() override { VHSetModHost(nullptr); }
    // Claims one category, so the built-in kinds are still made in the usual way.
    bool HasUnitClassFactory(long category) override { return category == 31; }
    VHUnitClass* CreateUnitClass(long, const VHDTRecords::VHUnitClassRecord* record) override
    {
        ++mMade;
        // The new class starts with one reference, which passes to the caller.
        return new VHUCLand(1, record, nullptr);
    }
    int mMade = 0;
};

TEST_F(VHUnitClassTableTest, AModFactoryMakesTheClassesOfItsCategory)
{
    // Must stand before Create, since the host is asked while the classes are being built.
    FactoryMods mods;
    Create();
    EXPECT_EQ(mods.mMade, 1);
    ASSERT_NE(VHGetUnitClass(30), nullptr);
    EXPECT_EQ(typeid(*VHGetUnitClass(30)), typeid(VHUCLand));
    // The class keeps the category of its row, although the built-in rows that give a VHUCLand
    // have the categories 5, 8 and 15.
    EXPECT_EQ(VHGetUnitClass(30)->mCategory, 31);
}

// Two classes that link each other are freed all the same when the table is released.
TEST_F(VHUnitClassTableTest, LinkedCyclesAreFreedWithTheTable)
{
    Create();
    VHUnitClass* const a = VHGetUnitClass(20);
    VHUnitClass* const b = VHGetUnitClass(21);
    // Links set by hand need a Reference by hand, or the release would give back more than was
    // taken.
    a->mProjectileClass = b;
    b->Reference();
    b->mDeathClass = a;
    a->Reference();
    // With this link to itself, a has 3 references (the table, b and itself) and b has 2. Dropping
    // the table's own would leave 2 and 1, so the release must also undo the links.
    a->mRemainsClass = a;
    a->Reference();
    VHUnitClass::ReleaseUnitClasses(); // the leak checker sees whether they went
    EXPECT_EQ(VHGetUnitClass(20), nullptr);
}

} // namespace
