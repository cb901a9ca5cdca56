#include "VHModToolkitOverridables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GERectangle.h"
#include "GETerrainMesh.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHApplicationGameLayer.h"
#include "VHModOverridables.h"

namespace {

// What the mod's bodies were called for, in order: the slot's letter and the label.
std::vector<std::pair<char, const UITextLabel*>> sModCalls;

void ModComputeTextLabelRect(UITextLabel* const label)
{
    sModCalls.emplace_back('r', label);
}

void ModCheckScrollBar(UITextLabel* const label)
{
    sModCalls.emplace_back('s', label);
}

typedef void (*TextLabelFunction)(UITextLabel*);

TEST(VHModToolkitOverridablesTest, TheTextLabelSlotsAreListedAsPresentationFunctions)
{
    struct Case
    {
        const char* mName;
        TextLabelFunction mDefault;
    };
    const Case cases[] = {
        {"UITextLabel::ComputeTextLabelRect", &UITextLabel::ComputeTextLabelRectBody},
        {"UITextLabel::CheckScrollBar", &UITextLabel::CheckScrollBarBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const VHModOverridable* const slot = gVHModOverridables.Find(c.mName);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->mKind, kVHOverridablePresentation);
        EXPECT_EQ(reinterpret_cast<TextLabelFunction>(slot->mDefault), c.mDefault);
    }
}

// Through the game layer the program installs: a mod's bodies stored in the table are the ones a
// label calls, and the label is back on its own bodies once the table's defaults are restored.
TEST(VHModToolkitOverridablesTest, AModsBodiesReachTheLabelUntilTheDefaultsAreRestored)
{
    VHInstallApplicationGameLayer();
    UIForm form(1);
    UITextLabel label(1, GERectangle::FromEdges(0.0f, 0.0f, 99.0f, 19.0f), &form, 0, 0);
    sModCalls.clear();

    ASSERT_TRUE(
        gVHModOverridables.Replace("UITextLabel::ComputeTextLabelRect",
                                   reinterpret_cast<VHModFunction>(&ModComputeTextLabelRect)));
    ASSERT_TRUE(gVHModOverridables.Replace("UITextLabel::CheckScrollBar",
                                           reinterpret_cast<VHModFunction>(&ModCheckScrollBar)));
    label.CheckScrollBar();
    label.SetFitRectToText(true);
    const std::vector<std::pair<char, const UITextLabel*>> expected = {{'s', &label},
                                                                       {'r', &label}};
    EXPECT_EQ(sModCalls, expected);

    gVHModOverridables.RestoreDefaults();
    sModCalls.clear();
    label.CheckScrollBar();
    label.SetFitRectToText(false);
    EXPECT_TRUE(sModCalls.empty());
}

// What the mod's music bodies were asked: the manager, the name and the volume.
struct MusicCall
{
    const UIManager* mManager;
    std::string mName;
    float mVolume;
    bool operator==(const MusicCall& other) const
    {
        return mManager == other.mManager && mName == other.mName && mVolume == other.mVolume;
    }
};
std::vector<MusicCall> sMusicCalls;

void ModStartMusic(UIManager* const manager, const UWideString& name)
{
    sMusicCalls.push_back({manager, name.GetText(), -1.0f});
}

void ModSetMusicVolume(UIManager* const manager, const float volume)
{
    sMusicCalls.push_back({manager, "", volume});
}

// The interface manager's music rows: a mod's bodies are called for the manager's music; once the
// defaults are restored the manager's own keep the volume again (no sound manager: no sample).
TEST(VHModToolkitOverridablesTest, TheMusicRowsReachTheInterfaceManager)
{
    VHInstallApplicationGameLayer();
    UIManager manager;
    const float before = manager.GetMusicVolume();
    sMusicCalls.clear();
    ASSERT_TRUE(gVHModOverridables.Replace("UIManager::StartMusic",
                                           reinterpret_cast<VHModFunction>(&ModStartMusic)));
    ASSERT_TRUE(gVHModOverridables.Replace("UIManager::SetMusicVolume",
                                           reinterpret_cast<VHModFunction>(&ModSetMusicVolume)));
    EXPECT_EQ(gVHModOverridables.Find("UIManager::StartMusic")->mKind, kVHOverridablePresentation);
    manager.StartMusic(UWideString("Theme.wav"));
    manager.SetMusicVolume(0.25f);
    const std::vector<MusicCall> expected = {{&manager, "Theme.wav", -1.0f}, {&manager, "", 0.25f}};
    EXPECT_EQ(sMusicCalls, expected);
    EXPECT_EQ(manager.GetMusicVolume(), before) << "only the mod's body ran";

    gVHModOverridables.RestoreDefaults();
    sMusicCalls.clear();
    manager.SetMusicVolume(0.5f);
    manager.StartMusic(UWideString("Theme.wav"));
    EXPECT_TRUE(sMusicCalls.empty());
    EXPECT_EQ(manager.GetMusicVolume(), 0.5f);
    EXPECT_EQ(manager.GetMusicSample(), -1);
}

unsigned long ModGetTileFaces(const GETerrainMesh&, long, long, GETMTileFace (&)[kGETMMaxTileFaces])
{
    return 0;
}

// The terrain mesh's seven rows: registered with the mesh's own bodies; a body stored in the table
// is the one in the mesh's slot, and restoring the defaults puts the mesh's own back, the one its
// fast path compares with.
TEST(VHModToolkitOverridablesTest, TheTerrainMeshRowsWriteTheMeshsOwnSlots)
{
    const char* const names[] = {
        "GETerrainMesh::GetWaterMaterialCount", "GETerrainMesh::GetWaterMaterialList",
        "GETerrainMesh::UpdateWaterAnimation",  "GETerrainMesh::AddWaterPolys",
        "GETerrainMesh::GetTileFaces",          "GETerrainMesh::GetTilePasses",
        "GETerrainMesh::UpdateVisibleTerrain"};
    const auto body = [](auto function) { return reinterpret_cast<VHModFunction>(function); };
    const GETerrainMeshSlots& own = kGETerrainMeshBuiltInSlots;
    const VHModFunction bodies[] = {
        body(own.mGetWaterMaterialCount), body(own.mGetWaterMaterialList),
        body(own.mUpdateWaterAnimation),  body(own.mAddWaterPolys),
        body(own.mGetTileFaces),          body(own.mGetTilePasses),
        body(own.mUpdateVisibleTerrain)};
    for (unsigned long i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        const VHModOverridable* const slot = gVHModOverridables.Find(names[i]);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot, &gVHModOverridables.GetEntry(i)) << "the row of the fixed order";
        EXPECT_EQ(slot->mKind, kVHOverridablePresentation);
        EXPECT_EQ(slot->mDefault, bodies[i]);
        EXPECT_NE(slot->mMangled, nullptr);
    }
    ASSERT_TRUE(gVHModOverridables.Replace("GETerrainMesh::GetTileFaces",
                                           reinterpret_cast<VHModFunction>(&ModGetTileFaces)));
    EXPECT_EQ(gGETerrainMeshSlots.mGetTileFaces, &ModGetTileFaces);
    EXPECT_EQ(gGETerrainMeshSlots.mGetTilePasses, kGETerrainMeshBuiltInSlots.mGetTilePasses);
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(gGETerrainMeshSlots.mGetTileFaces, kGETerrainMeshBuiltInSlots.mGetTileFaces);
}

} // namespace
