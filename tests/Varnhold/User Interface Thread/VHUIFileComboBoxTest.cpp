// The editor's file box over a real folder: "<NONE>" first, the pattern's files without their
// extensions, and the selection of a stored choice.
#include "VHUIFileComboBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FSPath.h"
#include "FSTestFolder.h"
#include "UILBString.h"
#include "UResourceFile.h"

namespace {

class VHUIFileComboBoxTest : public testing::Test
{
protected:
    VHUIFileComboBoxTest()
    {
        // The global text table is replaced for the length of the test and the old pointer kept,
        // so that the destructor can put it back.
        mSavedTexts = gResource;
        gResource = &mTexts;
        mPath->AddDirectory(FSFileSpec(mFolder.GameFolder()), false);
    }
    ~VHUIFileComboBoxTest() override
    {
        // The path is reference counted, so the fixture gives up its reference and does not delete
        // it. Each test deletes its box before this runs.
        mPath->Dereference();
        gResource = mSavedTexts;
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before a box
    // lists the folder.
    void Write(const std::string& name) { std::ofstream(mFolder.Native(name)) << "x"; }
    std::vector<std::string> Lines(const VHUIFileComboBox& box) const
    {
        std::vector<std::string> lines;
        for (uint64_t i = 0; i < box.GetListBox()->GetLineCount(); ++i)
            lines.push_back(box.GetListBox()->GetData(i).GetText());
        return lines;
    }
    // The caller owns the box and deletes it. The list is made during construction, so files have
    // to be written before this call.
    VHUIFileComboBox* Box()
    {
        return new VHUIFileComboBox(mPath, UString("*.jpg"), 9, 1, {}, nullptr,
                                    GE2DPoint(10.0f, 10.0f), 150, 400, nullptr, 9, 0, 2);
    }

    FSTestFolder mFolder;
    FSPath* mPath = new FSPath();
    UResourceFile mTexts{nullptr};
    UResourceFile* mSavedTexts = nullptr;
};

TEST_F(VHUIFileComboBoxTest, AnEmptyFolderListsOnlyNone)
{
    // A file that does not match *.jpg, so the folder has content but nothing to list.
    Write("map.dat");
    VHUIFileComboBox* const box = Box();
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"<NONE>"}));
    EXPECT_EQ(box->GetCurrentSelection(), 0);
    EXPECT_EQ(box->GetRectangle().right, 159.0f);
    delete box;
}

TEST_F(VHUIFileComboBoxTest, ThePicturesAreListedAndAStoredChoiceIsSelected)
{
    // Written out of alphabetical order, while the lines are expected sorted.
    Write("coast.jpg");
    Write("alps.jpg");
    Write("intro.mpg");
    VHUIFileComboBox* const box = Box();
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"<NONE>", "alps", "coast"}));
    EXPECT_EQ(box->SelectFile(UWideString("coast")), keseOK);
    // Line indices count "<NONE>" as 0, so alps is 1 and coast is 2.
    EXPECT_EQ(box->GetCurrentSelection(), 2);
    EXPECT_EQ(box->SelectFile(UWideString("<NONE>")), keseOK);
    EXPECT_EQ(box->GetCurrentSelection(), 0);
    // Moves the selection off 0 first, so the fall back to "<NONE>" can be seen. The name intro
    // exists only as an .mpg and is therefore not in the list.
    box->SetCurrentSelection(1);
    EXPECT_EQ(box->SelectFile(UWideString("intro")), keseNotFound);
    EXPECT_EQ(box->GetCurrentSelection(), 0);
    // Files added later show after the list is made again.
    Write("bay.jpg");
    box->CreateEntries();
    EXPECT_EQ(Lines(*box), (std::vector<std::string>{"<NONE>", "alps", "bay", "coast"}));
    delete box;
}

} // namespace
