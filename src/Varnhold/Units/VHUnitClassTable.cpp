/*
 * Turns the rows of the objects database into counted class objects, stored by unit type for quick
 * lookup. CreateUnitClasses loads the file and hands it to BuildUnitClasses, which registers the
 * classes first and links them in a second pass, because a row may name a type that a later row
 * makes. The type list is then sorted by display name. Table entries and links both hold
 * references, so releasing the table has to undo the links before the entries. Growing replaces
 * the array, so no pointer or reference to an entry may be kept across a registration.
 */
#include "VHUnitClassTable.h"

#include <cstring>
#include <map>
#include <vector>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "UResourceFile.h"
#include "USort.h"
#include "UWideString.h"
#include "VHDatabase.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHModHost.h"
#include "VHPhysicsModel.h"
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
#include "VHUnitClassServices.h"

VHUnitClass* gUnitClassStore[kVHUnitClassStoreSize] = {};
VHUnitClass** gUnitClassTable = gUnitClassStore;
unsigned long gUnitClassTableSize = kVHUnitClassStoreSize;
// The unit types that have been registered. RegisterUnitClass appends to the end, and the order by
// display name comes only from the sort that closes BuildUnitClasses.
std::vector<int64_t> VHUnitClass::sUnitTypes;

void VHGrowUnitClassTable(unsigned long count)
{
    // A table that is large enough stays where it is, so a smaller count never shrinks it.
    if (gUnitClassTable != nullptr && gUnitClassTableSize >= count)
        return;
    // The trailing parentheses null the new entries. Growing from 768 to 800 copies entries 0 to
    // 767 and leaves 768 to 799 null. The references move with the pointers, so no class's count
    // changes here.
    VHUnitClass** const grown = new VHUnitClass*[count]();
    if (gUnitClassTable != nullptr && gUnitClassTableSize > 0)
        std::memcpy(grown, gUnitClassTable, gUnitClassTableSize * sizeof(VHUnitClass*));
    // The static store keeps no copies of the entries that moved to the heap.
    if (gUnitClassTable == gUnitClassStore)
        std::memset(gUnitClassStore, 0, sizeof gUnitClassStore);
    else
        delete[] gUnitClassTable;
    // The pointer and the size must change together, since the lookups check an index against the
    // size alone before they read the array.
    gUnitClassTable = grown;
    gUnitClassTableSize = count;
}

VHUnitClass* VHGetUnitClass(long unitType)
{
    // The sign is tested before the cast: -1 as an unsigned number would be huge, and the range
    // test alone would hide the reason for the refusal.
    if (gUnitClassTable == nullptr || unitType < 0 ||
        static_cast<unsigned long>(unitType) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[unitType];
}

namespace {

// Builds one class of the given kind. A negative model number asks for no movement model, as
// categories 0 and 1 do; other numbers are looked up, and that lookup may also give null.
template <typename Kind>
VHUnitClass* Make(long isComplex, const VHDTRecords::VHUnitClassRecord* record, long model)
{
    return new Kind(isComplex, record, model >= 0 ? VHGetPhysicsModel(model) : nullptr);
}

// The unit types that the table's set flags answer for.
struct SetFlag
{
    unsigned long set;
    bool VHUnitClass::*flag;
};
// Pairs a unit set's number with the member that caches the answer, so that code run in each tick,
// such as the test of mInSet129 in UpdateLandBody, reads a bool instead of asking the set manager.
const SetFlag kSetFlags[] = {
    {9, &VHUnitClass::mInSet9},     {56, &VHUnitClass::mInSet56},   {110, &VHUnitClass::mInSet110},
    {113, &VHUnitClass::mInSet113}, {129, &VHUnitClass::mInSet129}, {138, &VHUnitClass::mInSet138},
    {151, &VHUnitClass::mInSet151}, {150, &VHUnitClass::mInSet150}, {134, &VHUnitClass::mInSet134},
};

// A link to the class of a unit type: types below 1 link nothing, and so do types past the table,
// which the data should never name.
void Link(VHUnitClass*& link, int64_t unitType, const VHUnitClass& from, const char* field)
{
    if (unitType < 1)
        return;
    if (static_cast<uint64_t>(unitType) >= gUnitClassTableSize) {
        ESDebugOut("VHUnitClass::CreateUnitClasses: unit %s names unit type %lld as its %s, past "
                   "the table of %lld entries; no link.\n",
                   from.mName.GetText(), static_cast<long long>(unitType), field,
                   static_cast<long long>(gUnitClassTableSize));
        return;
    }
    VHUnitClass* const target = gUnitClassTable[unitType];
    if (target == nullptr)
        return;
    // The new target is counted before the old one is let go, so linking the same class again
    // cannot drop its count to zero in between.
    target->Reference();
    if (link != nullptr)
        link->Dereference();
    link = target;
}

// Fills the links and set flags of one class from its own row. The targets are looked up in the
// table, so this must run after the whole table is registered; a type whose class is not there yet
// would leave its link null.
void LinkClass(VHUnitClass& c, const VHDTRecords::VHUnitClassRecord& r)
{
    VHModHost& mods = VHMod();
    const long type = static_cast<long>(c.mUnitType);
    Link(c.mProjectileClass, r.mProjectileType, c, "projectile");
    Link(c.mScaffoldingClass, r.mScaffoldingType, c, "scaffolding");
    Link(c.mDeathClass, r.mDeathType, c, "death unit");
    Link(c.mDeathSpawnClass, r.mDeathSpawnType, c, "death spawn");
    // The packed and remains types come from the mod host by unit type, not from the record, but
    // they pass through the same checks in Link.
    Link(c.mPackedClass, static_cast<int64_t>(mods.GetUnitNumber(type, kVHModPackedType)), c,
         "packed type");
    Link(c.mRemainsClass, static_cast<int64_t>(mods.GetUnitNumber(type, kVHModRemainsType)), c,
         "remains type");
    for (const SetFlag& set : kSetFlags)
        c.*set.flag =
            VHUnitSetContains(static_cast<long>(set.set), static_cast<unsigned long>(c.mUnitType));
}

// The display text of a class's name; empty without a class or a text table.
void GetDisplayName(int64_t unitType, UWideString& text)
{
    const VHUnitClass* const c = VHGetUnitClass(static_cast<long>(unitType));
    if (c != nullptr && gResource != nullptr)
        gResource->GetString(static_cast<long>(c->mNameStringID), text);
}

} // namespace

VHUnitClass* VHMakeUnitClassOfCategory(const VHDTRecords::VHUnitClassRecord* record)
{
    if (record == nullptr)
        return nullptr;
    // The category picks both the C++ kind and the movement model, and several kinds share a
    // model: bombs fly with the projectile model, torpedoes with the missile model, and mining
    // buildings use the land model.
    switch (record->mCategory) {
    case 0: return Make<VHUCAmbient>(0, record, -1);
    case 1: return Make<VHUCResource>(0, record, -1);
    case 2:
    case 19: return Make<VHUCBuilding>(1, record, kVHPhysicsBuilding);
    case 3: return Make<VHUCAirplane>(1, record, kVHPhysicsAirplane);
    case 4: return Make<VHUCNaval>(1, record, kVHPhysicsNaval);
    case 6: return Make<VHUCLandCitizen>(1, record, kVHPhysicsLand);
    case 7: return Make<VHUCHelicopter>(1, record, kVHPhysicsHelicopter);
    case 9: return Make<VHUCProjectile>(1, record, kVHPhysicsProjectile);
    case 10: return Make<VHUCSubmergedNaval>(1, record, kVHPhysicsSubmerged);
    case 11: return Make<VHUCBomb>(1, record, kVHPhysicsProjectile);
    case 12: return Make<VHUCMissile>(1, record, kVHPhysicsMissile);
    case 13: return new VHUCLandPriest(record);
    case 14: return new VHUCNavalPriest(record);
    case 16: return Make<VHUCLandTransport>(1, record, kVHPhysicsLand);
    case 17: return Make<VHUCHelicopterTransport>(1, record, kVHPhysicsHelicopter);
    case 18: return Make<VHUCNavalTransport>(1, record, kVHPhysicsNaval);
    case 20: return Make<VHUCTorpedo>(1, record, kVHPhysicsMissile);
    case 21: return Make<VHUCNavalBuilding>(1, record, kVHPhysicsNaval);
    case 22: return Make<VHUCNavalCitizen>(1, record, kVHPhysicsNaval);
    case 23: return Make<VHUCLandMilitaryHero>(1, record, kVHPhysicsLand);
    case 24: return Make<VHUCMiningBuilding>(1, record, kVHPhysicsLand);
    case 25: return Make<VHUCGate>(1, record, kVHPhysicsBuilding);
    case 26: return Make<VHUCHelicopterPriest>(1, record, kVHPhysicsHelicopter);
    case 27: return Make<VHUCSeaAnimal>(1, record, kVHPhysicsSeaAnimal);
    case 28: return Make<VHUCAirAnimal>(1, record, kVHPhysicsAirAnimal);
    case 29: return Make<VHUCFortress>(1, record, kVHPhysicsBuilding);
    default:
        // Categories 5, 8 and 15 have no case of their own and become plain land classes. Anything
        // outside 0 to 29, such as -1 or 30, gives null, and the build skips the row.
        if (record->mCategory >= 0 && record->mCategory <= 29)
            return Make<VHUCLand>(1, record, kVHPhysicsLand);
        return nullptr;
    }
}

// Looks both texts up again on every comparison. A type without a class compares as the empty
// text.
bool VHUnitClassNameLess::operator()(int64_t a, int64_t b) const
{
    UWideString first;
    UWideString second;
    GetDisplayName(a, first);
    GetDisplayName(b, second);
    return first < second;
}

void VHUnitClass::CreateUnitClasses(FSPath* dataPath)
{
    FSFileSpec* file = nullptr;
    ESResult theResult = VHDbFindFile(dataPath, kDbObjectsFile, file);
    ES_VERIFY(theResult == keseOK);
    FSFileSpec* const theDbFile = file;
    ES_VERIFY(theDbFile != NULL);
    if (theResult != keseOK || theDbFile == nullptr) {
        // The file spec belongs to this function once VHDbFindFile has set it, so both ways out
        // delete it; deleting null does nothing.
        delete file;
        return;
    }
    theResult = gDatabaseObjects.Load(theDbFile);
    ES_VERIFY(theResult == keseOK);
    delete file;
    BuildUnitClasses(gDatabaseObjects);
    // The records may be cleared only now, because the linking pass of BuildUnitClasses reads them
    // a second time.
    gDatabaseObjects.Clear();
}

void VHUnitClass::BuildUnitClasses(const VHDatabase& table)
{
    const unsigned long rows = table.GetCount();
    // The row count is just a first guess at the size. Entries are indexed by unit type, so with
    // 500 rows a type of 900 makes RegisterUnitClass grow the table to 901.
    VHGrowUnitClassTable(rows);
    // Drops the table's references to the classes of an earlier build, so that the new rows start
    // from empty entries.
    for (unsigned long i = 0; i < gUnitClassTableSize && gUnitClassTable != nullptr; ++i) {
        if (gUnitClassTable[i] != nullptr)
            gUnitClassTable[i]->Dereference();
        gUnitClassTable[i] = nullptr;
    }
    sUnitTypes.clear();

    // The class each row made, so that the linking pass reads every class's own row.
    std::vector<VHUnitClass*> made(rows, nullptr);
    // Remembers which row last filled each unit type, so that a replaced row can be found without
    // touching its class.
    std::map<int64_t, unsigned long> rowOfType;
    VHModHost& mods = VHMod();
    for (unsigned long i = 0; i < rows; ++i) {
        const VHDbObject* const entry = table.GetEntry(i);
        if (entry == nullptr)
            continue;
        const auto* const record =
            reinterpret_cast<const VHDTRecords::VHUnitClassRecord*>(entry->GetRecord());
        // Rows that are not enabled, or that carry the unit type -1, make no class and leave their
        // slot in made null.
        if (record->mIsEnabled != 1 || record->mUnitType == -1)
            continue;
        // A mod's factory for the category takes precedence over the built-in kind. Either way the
        // result comes with a creation reference, which is given back at the end of the loop.
        VHUnitClass* const c = mods.HasUnitClassFactory(record->mCategory)
                                   ? mods.CreateUnitClass(record->mCategory, record)
                                   : VHMakeUnitClassOfCategory(record);
        if (c == nullptr)
            continue;
        RegisterUnitClass(c);
        // RegisterUnitClass refuses a negative unit type without a word, so the table is asked
        // whether it really holds this class before the row is marked for linking.
        made[i] = VHGetUnitClass(static_cast<long>(c->mUnitType)) == c ? c : nullptr;
        if (made[i] != nullptr) {
            // A class that a later row of the same unit type replaces is gone: its row links
            // nothing (and its freed class is not looked at again).
            const auto earlier = rowOfType.find(c->mUnitType);
            // If rows 5 and 9 both make type 40, registering row 9 lets the class of row 5 go, so
            // made[5] is cleared and rowOfType[40] becomes 9. Without this the linking pass would
            // use a freed class.
            if (earlier != rowOfType.end())
                made[earlier->second] = nullptr;
            rowOfType[c->mUnitType] = i;
        }
        // Gives the creation reference back. A registered class lives on through the table's
        // reference; a refused one ends here.
        c->Dereference();
    }
    for (unsigned long i = 0; i < rows; ++i) {
        VHUnitClass* const c = made[i];
        if (c == nullptr)
            continue;
        LinkClass(*c, *reinterpret_cast<const VHDTRecords::VHUnitClassRecord*>(
                          table.GetEntry(i)->GetRecord()));
    }

    // By display name: the texts are looked up once per class and the engine's sort orders the
    // types by them, as VHUnitClassNameLess does.
    std::vector<UWideString> names;
    // nameOf keeps pointers into this vector, so the full capacity is reserved first; a
    // reallocation during the loop would leave those pointers dangling.
    names.reserve(sUnitTypes.size());
    // Indexed by unit type and not by position, so it needs the table's size as it stands after
    // all registrations.
    std::vector<const UWideString*> nameOf(gUnitClassTableSize, nullptr);
    for (const int64_t type : sUnitTypes) {
        names.emplace_back();
        GetDisplayName(type, names.back());
        nameOf[static_cast<size_t>(type)] = &names.back();
    }
    USort(sUnitTypes.begin(), sUnitTypes.end(),
          [&nameOf](int64_t a, int64_t b) { return *nameOf[a] < *nameOf[b]; });
}

// Puts a class into the entry of its unit type and takes a reference for the table; the caller
// keeps its own. A null class or a negative type is ignored.
void VHUnitClass::RegisterUnitClass(VHUnitClass* c)
{
    if (c == nullptr || c->mUnitType < 0)
        return;
    // Counted before any old entry is released, so registering the class that already holds the
    // entry does not free it.
    c->Reference();
    VHGrowUnitClassTable(static_cast<unsigned long>(c->mUnitType) + 1);
    // Bound only after the table has grown, since growing may replace the array that this
    // reference points into.
    VHUnitClass*& entry = gUnitClassTable[c->mUnitType];
    if (entry != nullptr) {
        // A second class of one unit type takes the entry; the first leaves the type list.
        for (size_t i = 0; i < sUnitTypes.size(); ++i) {
            if (sUnitTypes[i] == c->mUnitType) {
                sUnitTypes.erase(sUnitTypes.begin() + static_cast<long>(i));
                break;
            }
        }
        entry->Dereference();
    }
    entry = c;
    // Roles are worked out once here from the type and category, so they are ready before the
    // linking pass and before HasRole is asked.
    c->mRoles = VHUnitRolesOf(static_cast<long>(c->mUnitType), static_cast<long>(c->mCategory));
    sUnitTypes.push_back(c->mUnitType);
}

void VHUnitClass::ReleaseUnitClasses()
{
    // The links go first: classes that link each other (or themselves) would otherwise keep each
    // other alive past the table's release.
    for (unsigned long i = 0; i < gUnitClassTableSize && gUnitClassTable != nullptr; ++i) {
        VHUnitClass* const c = gUnitClassTable[i];
        if (c == nullptr)
            continue;
        VHUnitClass** const links[] = {&c->mProjectileClass, &c->mScaffoldingClass,
                                       &c->mDeathClass,      &c->mDeathSpawnClass,
                                       &c->mPackedClass,     &c->mRemainsClass};
        for (VHUnitClass** const link : links) {
            // The slot is emptied before the reference is dropped, so nothing that runs during the
            // release can follow the old link.
            VHUnitClass* const linked = *link;
            *link = nullptr;
            if (linked != nullptr)
                linked->Dereference();
        }
    }
    // With the links gone, the table's reference is what remains of the table's own making, and a
    // class that nobody else holds is freed here.
    for (unsigned long i = 0; i < gUnitClassTableSize && gUnitClassTable != nullptr; ++i)
        ReleaseUnitClass(i);
}

void VHUnitClass::ReleaseUnitClass(unsigned long unitType)
{
    if (gUnitClassTable == nullptr || unitType >= gUnitClassTableSize)
        return;
    VHUnitClass* const c = gUnitClassTable[unitType];
    // The entry is cleared first, so a lookup made while the class is being destroyed finds null.
    gUnitClassTable[unitType] = nullptr;
    if (c != nullptr)
        c->Dereference();
}

// Replaces the vector's contents with the matching classes in ascending unit type. The pointers
// are not counted, so they are good only as long as the table keeps the classes.
void VHUnitClass::GetClassesInSet(unsigned long unitSet, std::vector<VHUnitClass*>& classes)
{
    classes.clear();
    for (unsigned long i = 0; i < gUnitClassTableSize && gUnitClassTable != nullptr; ++i) {
        VHUnitClass* const c = gUnitClassTable[i];
        if (c != nullptr &&
            VHUnitSetContains(static_cast<long>(unitSet), static_cast<unsigned long>(c->mUnitType)))
            classes.push_back(c);
    }
}
