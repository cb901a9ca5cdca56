// The main screen's title picture: added to form 12 of the data root's tables as a picture shown
// whole (its source the loaded texture's whole size), and left out without its file.
#include "VHUIBWholePicture.h"

#include <gtest/gtest.h>

#include <memory>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GETextureManager.h"
#include "UIDbTables.h"
#include "UIHotKey.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"
#include "VHInterfaceTextures.h"
#include "VHUIManager.h"

namespace {

// The title backgrounds (id 1000) of the main screen after the tables are loaded and the title
// added, with the root's title file kept or removed.
class VHMainMenuTitleTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        VHInterfaceRoot::WriteInterfaceTables(mRoot);
        if (!GetParam())
            mRoot.RemoveData("textures/mainmenu_logo.png");
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), false);
        mTextures = std::make_unique<GETextureManager>(mPath);
        mTextures->SetScreen(&mScreen);
        mManager = std::make_unique<VHUIManager>(nullptr, 1, 0, UString("db\\"));
        mManager->SetTextureManager(mTextures.get());
        mManager->LoadDatabase(mPath, UString(""));
        VHAddMainMenuTitle(*mManager);
    }
    void TearDown() override
    {
        // The tables are the toolkit's globals: let them go with the manager's rows.
        mManager->RemoveDatabase();
        UIHotKey::DeleteHotKeys();
        mManager.reset();
        mTextures.reset();
        mPath->Dereference();
    }
    std::vector<UIBackground*> Titles() const
    {
        std::vector<UIBackground*> titles;
        UIForm* const form = mManager->GetFormByID(VHInterfaceRoot::kMainScreenForm);
        if (form != nullptr)
            for (UIBackground* const background : form->GetBackgrounds())
                if (background->GetBackgroundID() == 1000)
                    titles.push_back(background);
        return titles;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
    GEMemoryScreen mScreen;
    std::unique_ptr<GETextureManager> mTextures;
    std::unique_ptr<VHUIManager> mManager;
};

TEST_P(VHMainMenuTitleTest, TheTitleIsAddedOnceAndShowsItsWholePictureOnlyWithItsFile)
{
    ASSERT_NE(mManager->GetFormByID(VHInterfaceRoot::kMainScreenForm), nullptr);
    const std::vector<UIBackground*> titles = Titles();
    if (!GetParam()) {
        EXPECT_TRUE(titles.empty());
        return;
    }
    ASSERT_EQ(titles.size(), 1u);
    auto* const title = dynamic_cast<VHUIBWholePicture*>(titles[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetDrawPriority(), 2u);
    // Made over the unit rectangle; once loaded, the whole picture.
    EXPECT_EQ(title->GetTextureRectangle(), GERectangle::FromEdges(0.0f, 0.0f, 1.0f, 1.0f));
    title->LoadBackground();
    ASSERT_NE(title->GetTexture(), nullptr);
    EXPECT_EQ(title->GetTextureRectangle(),
              GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(VHInterfaceRoot::kTitleWidth),
                                     static_cast<float>(VHInterfaceRoot::kTitleHeight)));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheFile, VHMainMenuTitleTest, testing::Bool());

} // namespace
