/*
 * Runs a GEModelManager over a temporary folder of model files and checks how it finds, caches,
 * counts, reports and releases models. The fixture sets up the folder, the search path and the
 * manager; WriteModel or WriteBytes puts a file there and Load asks the manager for it by name.
 * The cache holds one reference to each model, and much of what is tested follows from that count:
 * users add their own with Reference, and a model leaves the cache when only the cache's reference
 * remains after a Dereference.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "FSTestFolder.h"
#include "GEModelManager.h"
#include "GETestFiles.h"
#include "GETestModels.h"

namespace {

// A folder of model files on a search path, with a manager over it.
class GEModelManagerTest : public ::testing::Test
{
protected:
    // The path must exist and know the folder before the manager is built on it. The destructor
    // goes the other way round, manager first.
    GEModelManagerTest()
    {
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        mManager = new GEModelManager(mPath);
    }
    ~GEModelManagerTest() override
    {
        delete mManager;
        mPath->Dereference();
    }

    // A two-frame triangle with a child box, saved as name.cem.
    void WriteModel(const std::string& name) const
    {
        // The seventh argument of the call below reserves the slot that the child box is put into.
        GEModel* const model =
            GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}, 2, nullptr, 1);
        // Moves a corner in frame 1 only, so that the frames differ and
        // TheFrameMapAppliesOnlyToTheFirstRead can tell them apart.
        model->GetVertexList(1)->SetPoint(GE3DPoint(0, 0, 3), 0);
        GEModel* const child = GEMakeBox("c", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
        model->SetSubModel(child, 0);
        // The parent keeps the child from here on, so this function gives up its own reference
        // before saving.
        child->Dereference();
        auto file = GENewWriteFile();
        EXPECT_EQ(model->Save(*file), keseOK);
        model->Dereference();
        WriteBytes(name + ".cem", GEBytesOf(*file));
    }
    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        mFolder.WriteNative(name, bytes);
    }

    // The result carries no reference for the caller. A test that wants to keep the model past a
    // removal has to call Reference itself.
    GEModel* Load(const char* name, GEModel::SharedFrameMap shared = {})
    {
        return mManager->LoadModel(UString(name), shared);
    }

    // As a member with its own destructor it goes after the body of ~GEModelManagerTest, so the
    // files outlast the manager and the path.
    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    GEModelManager* mManager = nullptr;
};

TEST_F(GEModelManagerTest, OneModelPerNameAndLetterCaseMakesAnotherName)
{
    WriteModel("knight");
    WriteModel("Knight");
    GEModel* const first = Load("knight");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 1); // the cache's reference only
    EXPECT_EQ(Load("knight"), first);
    // With the file gone, a second read could not succeed, so the same pointer can only come from
    // the cache.
    std::filesystem::remove(mFolder.Native("knight.cem"));
    EXPECT_EQ(Load("knight"), first); // served from the cache, no second read
    GEModel* const other = Load("Knight");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(mManager->GetModelCount(), 2u);
}

TEST_F(GEModelManagerTest, ANameEndingInTheExtensionIsTheFileOfThatName)
{
    WriteModel("knight");
    GEModel* const knight = Load("knight.cem");
    ASSERT_NE(knight, nullptr);
    // One file, one model, whether the name comes with the extension or without.
    EXPECT_EQ(Load("knight"), knight);
    // Both spellings must lead to one cache entry; otherwise the same file would be held twice.
    EXPECT_EQ(mManager->GetModelCount(), 1u);
    // Only the whole extension counts: "knight.ce" is looked for as "knight.ce.cem".
    EXPECT_EQ(Load("knight.ce"), nullptr);
}

TEST_F(GEModelManagerTest, TheLastUserGivingBackAModelRemovesIt)
{
    WriteModel("knight");
    GEModel* const model = Load("knight");
    ASSERT_NE(model, nullptr);
    // The count runs 1, 2, 3, then 2 and 1. At 1 only the cache's reference is left and the model
    // is removed, so the pointer must not be used after the last call.
    model->Reference();
    model->Reference();
    model->Dereference();
    EXPECT_EQ(mManager->GetModelCount(), 1u);
    model->Dereference();
    EXPECT_EQ(mManager->GetModelCount(), 0u);
}

TEST_F(GEModelManagerTest, RemoveAllModelsSparesModelsInUse)
{
    WriteModel("a");
    WriteModel("b");
    GEModel* const a = Load("a");
    GEModel* const b = Load("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Now a has a count of 2 and b of 1: b is removed, a stays, and keseBusy reports that
    // something was left.
    a->Reference();
    EXPECT_EQ(mManager->RemoveAllModels(), keseBusy);
    EXPECT_EQ(mManager->GetModelCount(), 1u);
    EXPECT_TRUE(mManager->Holds(a));
    // Giving back the last use already removes a, so the next call finds the cache empty.
    a->Dereference();
    EXPECT_EQ(mManager->RemoveAllModels(), keseOK);
}

TEST_F(GEModelManagerTest, CreatedModelsAreNumberedAndSubModelsBelongToTheirParent)
{
    // The counter is static and outlives a single manager. Setting it makes the names end in _1
    // and _2 whichever tests ran before.
    GEModelManager::sModelNumber = 1;
    GEModel* const first = mManager->CreateModel(2, 4, 1, 0, 1, 1, UString("shadow"), 0);
    GEModel* const second = mManager->CreateModel(2, 4, 1, 0, 1, 0, UString("shadow"), 0);
    EXPECT_EQ(first->GetName(), "GEModelManager::CreateModel(shadow_1)");
    EXPECT_EQ(second->GetName(), "GEModelManager::CreateModel(shadow_2)");
    EXPECT_EQ(first->GetVertexList(0)->GetSize(), 4u);
    GEModel* const child = mManager->CreateSubModel(1, 3, 1, 0, 1, 0, 0, 0, first);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(first->GetSubModel(0), child);
    EXPECT_EQ(child->GetName(), first->GetName());
    EXPECT_EQ(child->GetReferenceCount(), 1);
    // A sub-model is not an entry of the cache, so it cannot be removed by itself; it goes with
    // its parent. After that only the second model is counted.
    EXPECT_EQ(mManager->RemoveModel(child), keseNotFound);
    EXPECT_EQ(mManager->RemoveModel(first), keseOK);
    EXPECT_EQ(mManager->GetModelCount(), 1u);
}

TEST_F(GEModelManagerTest, TheFrameMapAppliesOnlyToTheFirstRead)
{
    WriteModel("knight");
    // The entry {1, -1} lets frame 1 use the vertex list of frame 0, so the point at z = 3 is not
    // kept.
    GEModel* const shared = Load("knight", {{1, -1}});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetVertexList(1), shared->GetVertexList(0));
    EXPECT_EQ(Load("knight"), shared);
    EXPECT_EQ(shared->GetVertexList(1), shared->GetVertexList(0));
    // Emptying the cache forces a new read. Without a map frame 1 gets its own list again, with z
    // = 3 in its first vertex.
    EXPECT_EQ(mManager->RemoveAllModels(), keseOK);
    GEModel* const own = Load("knight");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->GetVertexList(1), own->GetVertexList(0));
    EXPECT_EQ(own->GetVertexList(1)->mVertices[0].mPoint, GE3DPoint(0, 0, 3));
}

TEST_F(GEModelManagerTest, AFailedLoadKeepsNothingAndIsTriedAgain)
{
    EXPECT_EQ(Load("missing"), nullptr);
    // A valid header for version 2.0 followed by a single byte, so the data ends inside the first
    // field.
    WriteBytes("broken.cem", {'M', 'G', 'M', 'F', 2, 0, 0, 0, 1});
    EXPECT_EQ(Load("broken"), nullptr);
    EXPECT_EQ(mManager->GetModelCount(), 0u);
    // The name is the one that failed before. It loads now because the failure was not remembered.
    WriteModel("broken");
    EXPECT_NE(Load("broken"), nullptr);
}

// A model file that is found but refused is named once in the error log and once on the debug
// output, with the reader's reason; a name without a file is no error to report.
TEST_F(GEModelManagerTest, ARefusedFileIsNamedInOneLineWithTheReason)
{
    WriteBytes("nested.cem", GENestedRecords(20000));
    WriteBytes("short.cem", {'M', 'G', 'M', 'F', 2, 0, 0, 0, 1});
    WriteBytes("version.cem", {'M', 'G', 'M', 'F', 7, 0, 0, 0});
    struct Case
    {
        const char* name;
        const char* line; // null: nothing reported
    };
    const Case cases[] = {
        {"nested", "Model file nested.cem was refused: the child records nest deeper than 16 "
                   "levels\n"},
        {"short", "Model file short.cem was refused: the data ends inside the record\n"},
        {"version", "Model file version.cem was refused: major version 7 is not 1 or 2\n"},
        {"missing", nullptr},
    };
    for (const Case& c : cases) {
        // Each case has a log of its own and is compared with the whole text, so a line reported
        // twice fails as well as a missing one.
        std::FILE* const log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        ESSetLogSink(log);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(c.name), nullptr) << c.name;
        const std::string errors = testing::internal::GetCapturedStderr();
        // The sink is taken away before the file is closed, so that nothing can be logged to a
        // closed stream.
        ESClearLogSink();
        // A stream that was written has to be repositioned before it is read, and the text starts
        // at the beginning.
        std::rewind(log);
        std::string logged;
        for (int k = std::fgetc(log); k != EOF; k = std::fgetc(log))
            logged += static_cast<char>(k);
        std::fclose(log);
        EXPECT_EQ(logged, c.line != nullptr ? c.line : "") << c.name;
        EXPECT_EQ(errors, c.line != nullptr ? c.line : "") << c.name;
    }
    EXPECT_EQ(mManager->GetModelCount(), 0u);
    EXPECT_FALSE(ESInVerify());
}

TEST_F(GEModelManagerTest, DumpListsEveryModelWithItsCount)
{
    WriteModel("knight");
    GEModel* const model = Load("knight");
    ASSERT_NE(model, nullptr);
    // One reference for the cache and this one give the count of 2 in the report.
    model->Reference();
    FSFileSpec file{mFolder.Game("report.txt")};
    ASSERT_EQ(file.FOpen("w"), keseOK);
    mManager->DumpAllLoadedMedia(file);
    // Closing writes out buffered text; the report is read back through another handle just below.
    file.Close();
    const std::vector<unsigned char> bytes = mFolder.ReadNative("report.txt");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "\n\n*********Model Manager - Current Loaded Files In Memory*********\n\n"
                    "The knight.cem model file is loaded in memory with a reference count of 2.\n");
    model->Dereference();
}

TEST_F(GEModelManagerTest, AModelOutlivingItsManagerIsReleasedByItsUser)
{
    WriteModel("knight");
    GEModel* const model = Load("knight");
    ASSERT_NE(model, nullptr);
    model->Reference();
    // The manager gives up the cache's reference, taking the count from 2 to 1, and detaches
    // itself from the model and its child so that neither points to a deleted manager.
    delete mManager;
    // The fixture's destructor deletes mManager, so it needs a live one here in place of the
    // deleted one.
    mManager = new GEModelManager(mPath);
    EXPECT_EQ(model->GetManager(), nullptr);
    EXPECT_EQ(model->GetSubModel(0)->GetManager(), nullptr);
    EXPECT_EQ(model->GetReferenceCount(), 1);
    model->Dereference(); // a plain release: no leak, no manager touched
}

} // namespace
