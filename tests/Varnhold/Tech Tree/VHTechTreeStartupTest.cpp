/*
 * Takes the tech tree through start-up in order: find the table file, load it through the reader
 * pointer, query the global tree, then unload it.
 */
#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHDbStartup.h"
#include "VHEpochNumber.h"
#include "VHTechTree.h"
#include "VHTechTreeServices.h"
#include "VHTechTreeNode.h"

namespace {

// The start-up's reader of dbtechtree fills the master tree, from which the epoch services and
// the unit classes' node lookup answer.
TEST(VHTechTreeStartupTest, TheReaderLoadsTheMasterTreeFromTheDataRoot)
{
    VHDbDataRoot::DataRoot root;
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), true);
    FSFileSpec* file = nullptr;
    ASSERT_EQ(VHDbFindFile(path, kDbTechTreeFile, file), keseOK);
    ASSERT_NE(file, nullptr);
    VHDbTableReaders readers;
    readers.techTree = VHTechTree::LoadMaster;
    const VHDbTableReader reader = readers.techTree;
    EXPECT_EQ(reader(file), keseOK);
    // The test owns the found file, while the path is given up by reference count; the tree must
    // answer below without either.
    delete file;
    path->Dereference();

    EXPECT_EQ(gTechTree.GetEpochCount(), 14);
    ASSERT_NE(VHTechTreeFindNode(3001), nullptr);
    EXPECT_EQ(VHTechTreeFindNode(3001)->GetKind(), 4);
    // Ids run from (epoch + 1) * 1000, so 3001 belongs to epoch 2.
    EXPECT_EQ(VHTechTreeFindNode(3001)->GetEpochID(), 2);
    VHTechTreeServices services;
    EXPECT_EQ(services.GetEpochCount(), 14);
    // With no mod epoch inserted, stable ids and game indexes coincide.
    EXPECT_EQ(services.GetEpochStableID(5), 5);
    EXPECT_EQ(VHEpochNumber(13), 13);
    // The tree is global, so its nodes would otherwise outlive this test.
    gTechTree.UnloadAll();
    EXPECT_EQ(VHTechTreeFindNode(3001), nullptr);
}

} // namespace
