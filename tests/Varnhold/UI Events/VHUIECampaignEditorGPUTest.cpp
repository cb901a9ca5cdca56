// The campaign editor screen drawn on the display back end (the WebGPU library on Mesa's software
// Vulkan driver) at 640 x 480: its form with the editor's edit boxes and lists, opened on a game
// folder of three scenarios with one added to a named campaign, read back and compared with a
// golden picture within a tolerance for drawn text.
//
// VH_WRITE_GOLDEN=1 writes the golden picture instead of comparing with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "GEFont.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UILBString.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIECampaignEditor.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

const GEColor kClear{0.0f, 0.0f, 0.0f};

class VHUIECampaignEditorGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        VHStartThreadSystemOnce();
        VHSetUserInterfaceServices(&mServices);
        mUI = new VHUserInterface();
        gUserInterface = mUI;
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        mRoot.MakeFolder("data/Scenarios");
        mRoot.MakeFolder("data/Campaigns");
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            mRoot.WriteNative(std::string("data/Scenarios/") + name + ".scn", {7});
        FSInitialize(mRoot.GameFolder());

        // The game's manager in place of the toolkit's, on the same surface and textures.
        delete mManager;
        auto* const game = new VHUIManager(mRasterizer, 1, 0, UString("db\\"));
        GETextureDescription description;
        description.mBitDepth = 32;
        game->SetTextureManager(mTextures);
        game->SetTextureDescription(description);
        game->SetScreenSize(kWidth, kHeight);
        mManager = game;
        gUIManager = game;
        mFont = new GEFont(UString("Arial"), 16, 0, 0);
        BuildForm();
        game->AddForm(mForm);
        game->Push(mForm);
        Run(new VHUIECEOpen());
    }
    void TearDown() override
    {
        if (mForm != nullptr) {
            VHRunQueuedTriggers(mManager, false);
            while (mManager->GetTopForm() != nullptr)
                mManager->Pop();
            for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
                mForm->SetControl(slot, nullptr);
            mControls.clear();
            gUIManager = nullptr;
            gUserInterface = nullptr;
            delete mUI;
            VHSetUserInterfaceServices(nullptr);
            FSInitialize(mVolume + mDirectory);
        }
        if (mFont != nullptr)
            mFont->Dereference();
        UIGPUTest::TearDown();
    }

    // The editor's controls in two columns: the campaign's texts on the left, its three lists
    // on the right.
    void BuildForm()
    {
        mForm = new UIForm(kVHCampaignEditorForm);
        mForm->SetManager(mManager);
        mForm->SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm->SetControlCount(50);
        mForm->SetEntityGroupCount(3);
        const auto edges = [](float top, float bottom, bool right) {
            return right ? GERectangle::FromEdges(340.0f, top, 619.0f, bottom)
                         : GERectangle::FromEdges(20.0f, top, 299.0f, bottom);
        };
        const struct
        {
            unsigned long mID;
            float mTop;
            float mBottom;
        } boxes[] = {{kVHCEName, 20, 43},       {kVHCEAuthor, 52, 75},
                     {kVHCEEmail, 84, 107},     {kVHCEDescription, 116, 199},
                     {kVHCEPassword, 208, 231}, {kVHCERequiredCiv, 240, 263}};
        for (const auto& box : boxes)
            Put(box.mID, std::make_unique<UIEditBox>(
                             box.mID, mFont, 200, false, edges(box.mTop, box.mBottom, false), mForm,
                             box.mID, 1, box.mID == kVHCEDescription, false));
        const struct
        {
            unsigned long mID;
            float mTop;
            float mBottom;
        } lists[] = {
            {kVHCECampaigns, 20, 139}, {kVHCEAvailable, 160, 299}, {kVHCEScenarios, 320, 459}};
        for (const auto& list : lists)
            Put(list.mID, std::make_unique<UILBString>(list.mID, std::vector<UWideString>{}, mFont,
                                                       false, edges(list.mTop, list.mBottom, true),
                                                       mForm, list.mID, 1));
    }
    template <class T>
    T* Put(unsigned long slot, std::unique_ptr<T> control)
    {
        T* const raw = control.get();
        // The editing controls are the editor's group 1, which the open campaign's lock shows.
        EXPECT_EQ(raw->GetFormIndex(), slot);
        mForm->AddControl(raw, kVHCEEditingGroup);
        mControls.push_back(std::move(control));
        return raw;
    }
    void Run(UIEvent* event)
    {
        event->ProcessEvent(mForm, nullptr);
        event->Dereference();
        mUI->RunPass();
    }
    UILBString& List(unsigned long id) const
    {
        return *dynamic_cast<UILBString*>(mForm->GetControl(id));
    }
    UIEditBox& Box(unsigned long id) const
    {
        return *dynamic_cast<UIEditBox*>(mForm->GetControl(id));
    }
    std::vector<uint32_t> WholeFrame()
    {
        mManager->AddDirtyRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                                    mManager->GetTopForm());
        return DrawFrame(kClear);
    }

    VHRecordingServices mServices;
    VHUserInterface* mUI = nullptr;
    FSTestFolder mRoot;
    UString mVolume;
    UString mDirectory;
    GEFont* mFont = nullptr;
    UIForm* mForm = nullptr;
    std::vector<std::unique_ptr<UIControl>> mControls;
};

TEST_F(VHUIECampaignEditorGPUTest, TheEditorWithACampaignOfOneScenarioMatchesItsGoldenPicture)
{
    // A new campaign lists the folder's three scenarios as available; Beta is added and the
    // campaign named.
    ASSERT_EQ(List(kVHCEAvailable).GetLineCount(), 3u);
    List(kVHCEAvailable).ChangeSelectionIndex(1, false, false);
    Run(new VHUIECEAddScenario());
    ASSERT_EQ(List(kVHCEScenarios).GetLineCount(), 1u);
    EXPECT_STREQ(List(kVHCEScenarios).GetData(0).GetText(), "Beta");
    EXPECT_EQ(List(kVHCEAvailable).GetLineCount(), 2u);
    Box(kVHCEName).SetText(UWideString("Trial"));
    const std::vector<uint32_t> pixels = WholeFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    UICompareWithGolden(pixels, "VHCampaignEditor.png");
}

} // namespace
