// The interface tables of the synthetic data root as binary images, and the file of one of them
// found on the root's data path (the caller deletes it).
#pragma once

#include "FSFileSpec.h"
#include "FSPath.h"
#include "UITableFile.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"

class UITestTables
{
public:
    UITestTables()
    {
        VHInterfaceRoot::WriteInterfaceImages(mRoot);
        UISetTableFinder(nullptr);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), false);
    }
    ~UITestTables() { mPath->Dereference(); }
    UITestTables(const UITestTables&) = delete;
    UITestTables& operator=(const UITestTables&) = delete;

    FSFileSpec* Open(const char* table) const
    {
        FSFileSpec* file = nullptr;
        UIFindTableFile(mPath, UString(table), file);
        return file;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
};
