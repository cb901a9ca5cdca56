// The player page's fixture: recording editor services with the page's texts, a master tech tree
// from the data root's text (some of its technologies shown in the editor, a chain of
// prerequisites, one obsolete by default), and a world installed as gWorld with players in chosen
// slots, each with its copy of the tree; the editor form is made over them, so its player page is
// the one the program builds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UILBString.h"
#include "VHPlayer.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerRow.h"
#include "VHSEPlayerScreen.h"
#include "VHSETestServices.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace VHSETest {

// The master tree of the data root's text, installed as gTechTree for the fixture's time.
class MasterTree
{
public:
    MasterTree()
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        EXPECT_EQ(VHUnitTest::LoadFixtureTechTree(gTechTree), keseOK);
    }
    ~MasterTree()
    {
        for (const long id : mAddedPrerequisites)
            gTechTree.Get(id)->mData->mPrerequisites.pop_back();
        gTechTree.UnloadAll();
        gEpochCount = 14;
        gEpochChoiceCount = 14;
    }
    MasterTree(const MasterTree&) = delete;
    MasterTree& operator=(const MasterTree&) = delete;

    // Shows a node in the editor under a name (its name text is its id).
    void Show(long id, const std::string& name, RecordingServices& services)
    {
        VHTechTreeNode* const node = gTechTree.Get(id);
        ASSERT_NE(node, nullptr) << id;
        node->mData->mShowInEditor = true;
        node->mData->mNameID = id;
        services.mTexts[id] = name;
    }
    void AddPrerequisite(long id, long prerequisite)
    {
        gTechTree.Get(id)->mData->mPrerequisites.push_back(prerequisite);
        mAddedPrerequisites.push_back(id);
    }

private:
    std::vector<long> mAddedPrerequisites;
};

class PlayerPageTest : public testing::Test
{
protected:
    PlayerPageTest()
    {
        mServices.mTexts = {{20552, "Human"},
                            {20523, "Player"},
                            {20518, "Players"},
                            {13001, "<NONE>"},
                            {30464, "Unknown Civilization"}};
        gWorld = mWorld.get();
    }
    ~PlayerPageTest() override
    {
        mEditor.reset();
        gWorld = nullptr;
        mWorld.reset();
    }
    // Players in slots 0 (the world) to `players`, each with a tree of epochs 0 to 13, and the
    // world's player count; then the form with its player page.
    void MakeWorld(unsigned long players, unsigned long maxPlayers)
    {
        for (unsigned long slot = 0; slot <= players; ++slot)
            AddPlayer(slot);
        mWorld->mMaxPlayers = maxPlayers;
        mEditor = std::make_unique<VHUIFScenarioEditor>(nullptr);
        mPage = VHSEGetPlayerScreen(mEditor.get());
        ASSERT_NE(mPage, nullptr);
    }
    void AddPlayer(unsigned long slot)
    {
        auto* const player =
            new VHPlayer(UWideString(("Player " + std::to_string(slot)).c_str()), slot);
        player->ResetTechTree();
        player->GetTechTree()->ResetEpochRange(0, 13);
        player->GetTechTree()->ApplySavedState(false, false);
        mWorld->SetPlayer(static_cast<long>(slot), player);
    }
    VHPlayer* Player(long slot) const { return mWorld->GetPlayer(slot); }
    VHSEPlayerRow& Row(unsigned long row) const { return mPage->GetRow(row); }

    RecordingServices mServices;
    MasterTree mMaster;
    std::unique_ptr<VHWorld> mWorld = std::make_unique<VHWorld>();
    std::unique_ptr<VHUIFScenarioEditor> mEditor;
    VHSEPlayerScreen* mPage = nullptr;
};

// The entries of a combo box.
inline std::vector<std::string> Entries(const UIComboBox* box)
{
    std::vector<std::string> entries;
    for (const UWideString& line : box->GetListBox()->GetDataArray())
        entries.push_back(line.GetText() != nullptr ? line.GetText() : "");
    return entries;
}

inline std::string Shown(const UIComboBox* box)
{
    const UWideString text = box->GetShownText();
    return text.GetText() != nullptr ? text.GetText() : "";
}

} // namespace VHSETest
