// Helpers of the unit class tests: records built in memory, the unit class tables of the
// synthetic data root loaded onto a search path, display names for the classes, and a fake sound
// manager.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "SESoundManager.h"
#include "UResourceFile.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHSmallTables.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitSetManager.h"

namespace VHUnitClassTest {

// A record as a dbobjects row without a text form would leave it: all zero but the given values.
inline VHUnitClassRecord Record(int32_t unitType, int32_t category)
{
    VHUnitClassRecord record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.mName, ("unit" + std::to_string(unitType)).c_str());
    record.mUnitType = unitType;
    record.mCategory = category;
    record.mIsEnabled = 1;
    record.mUpgradeTableIndex = -1;
    record.mBehavior = -1;
    record.mGraphic = -1;
    record.mButton = -1;
    record.mCreationSound = -1;
    record.mAcknowledgeSound1 = -1;
    record.mAcknowledgeSound2 = -1;
    record.mSelectionSound1 = -1;
    record.mSelectionSound2 = -1;
    record.mDeathSound = -1;
    return record;
}

// A class of a record, released at the end of the scope.
struct ClassRef
{
    explicit ClassRef(VHUnitClass* c) : mClass(c) {}
    ~ClassRef()
    {
        if (mClass != nullptr)
            mClass->Dereference();
    }
    ClassRef(const ClassRef&) = delete;
    ClassRef& operator=(const ClassRef&) = delete;
    VHUnitClass* operator->() const { return mClass; }
    VHUnitClass& operator*() const { return *mClass; }
    VHUnitClass* mClass;
};

inline ClassRef Make(const VHUnitClassRecord& record)
{
    return ClassRef(new VHUnitClass(1, &record, nullptr));
}

// The display name of text id kUnitClassNameText + row: a letter chosen so that the names sort in
// another order than the rows, then the row.
inline std::string DisplayName(long row)
{
    return std::string(1, static_cast<char>('A' + (row * 7) % 26)) + std::to_string(row);
}

inline bool NameTexts(long id, UWideString& text)
{
    const long row = id - VHDbDataRoot::kUnitClassNameText;
    if (row < 0 || row >= static_cast<long>(VHDbDataRoot::kUnitClassRows))
        return false;
    text = DisplayName(row).c_str();
    return true;
}

// The text table with the display names of the data root's classes, for its lifetime.
class NameTable
{
public:
    NameTable() : mPrevious(gResource)
    {
        UResourceFile::sStringOverride = &NameTexts;
        gResource = &mTable;
    }
    ~NameTable()
    {
        gResource = mPrevious;
        UResourceFile::sStringOverride = nullptr;
    }

private:
    UResourceFile mTable;
    UResourceFile* mPrevious;
};

// Releases every class and puts the table back on its static store, as at program start.
inline void ResetUnitClassTable()
{
    VHUnitClass::ReleaseUnitClasses();
    if (gUnitClassTable != gUnitClassStore)
        delete[] gUnitClassTable;
    gUnitClassTable = gUnitClassStore;
    gUnitClassTableSize = kVHUnitClassStoreSize;
    VHUnitClass::sUnitTypes.clear();
}

// The synthetic data root with the unit class tables, on a search path; dbupgrade and dbunitset
// are loaded.
class DataRootTables
{
public:
    DataRootTables() : mPath(new FSPath())
    {
        ResetUnitClassTable();
        mRoot.WriteUnitClassTables();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        EXPECT_EQ(LoadTable(kDbUpgradeFile, &VHUCUpgradeTable::Load), keseOK);
        EXPECT_EQ(LoadTable(kDbUnitSetFile, &VHLoadUnitSets), keseOK);
    }
    ~DataRootTables()
    {
        ResetUnitClassTable();
        gUnitSetManager.Clear();
        VHUCUpgradeTable::Unload();
        mPath->Dereference();
    }
    DataRootTables(const DataRootTables&) = delete;
    DataRootTables& operator=(const DataRootTables&) = delete;

    template <typename Loader>
    ESResult LoadTable(const UString& name, Loader loader)
    {
        FSFileSpec* file = nullptr;
        ESResult result = VHDbFindFile(mPath, name, file);
        if (result == keseOK)
            result = loader(file);
        delete file;
        return result;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath;
};

// A sound manager that hands out sample ids and counts the samples it holds.
class FakeSoundManager : public SESoundManager
{
public:
    FakeSoundManager() { gSoundManager = this; }
    ~FakeSoundManager() override { gSoundManager = nullptr; }
    long Load(const UString&, unsigned long, unsigned long) override
    {
        ++mHeld;
        return mNext++;
    }
    ESResult Unload(unsigned long) override
    {
        --mHeld;
        return keseOK;
    }
    long Play(unsigned long, float, float, float, bool, char*) override { return -1; }
    void RegisterOneShotSound(unsigned long, unsigned long) override {}

    long mNext = 0;
    long mHeld = 0;
};

} // namespace VHUnitClassTest
