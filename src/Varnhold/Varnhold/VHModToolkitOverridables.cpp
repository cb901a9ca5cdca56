/*
 * Connects the toolkit and the terrain mesh to the table of overridable functions in two ways. The
 * mesh's rows are mirrored: a body is copied into the mesh's slot, and a call does not pass
 * through the table. The text label's and the interface manager's rows are reached through
 * forwarders, which look the body up at each call. The rows are registered while the statics are
 * initialised; the forwarders take effect only once VHModInstallToolkitOverridables has run.
 */
#include "VHModToolkitOverridables.h"

#include <type_traits>

#include "GETerrainMesh.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHModOverridables.h"

namespace {

// The terrain mesh's rows: the mesh calls through its own slots, which the table's bodies are
// written into, so that with no mod the slots hold the mesh's own bodies and its fast paths (which
// compare a slot with the own body) stay taken.
template <auto kSlot>
void MirrorTerrainMeshSlot(const VHModFunction body)
{
    using Function = std::remove_reference_t<decltype(gGETerrainMeshSlots.*kSlot)>;
    // The member access has a reference type, so the reference is removed first to get the plain
    // function pointer type for the cast.
    gGETerrainMeshSlots.*kSlot = reinterpret_cast<Function>(body);
}

// The row's own body is whatever the mesh's slot holds at this moment, so registration has to come
// before anything else is written into the slot.
template <auto kSlot>
VHModOverridable* AddTerrainMeshSlot(const char* const name)
{
    return gVHModOverridables.AddMirrored(name, kVHOverridablePresentation,
                                          gGETerrainMeshSlots.*kSlot,
                                          &MirrorTerrainMeshSlot<kSlot>);
}

// Nothing reads this array; it exists so that its initialisers register the rows.
[[maybe_unused]] VHModOverridable* const sTerrainMeshSlots[] = {
    AddTerrainMeshSlot<&GETerrainMeshSlots::mGetWaterMaterialCount>(
        "GETerrainMesh::GetWaterMaterialCount"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mGetWaterMaterialList>(
        "GETerrainMesh::GetWaterMaterialList"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mUpdateWaterAnimation>(
        "GETerrainMesh::UpdateWaterAnimation"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mAddWaterPolys>("GETerrainMesh::AddWaterPolys"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mGetTileFaces>("GETerrainMesh::GetTileFaces"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mGetTilePasses>("GETerrainMesh::GetTilePasses"),
    AddTerrainMeshSlot<&GETerrainMeshSlots::mUpdateVisibleTerrain>(
        "GETerrainMesh::UpdateVisibleTerrain"),
};

// A stored body is cast to this type before the call, so a body meant for either text label row
// must have exactly this signature, with the label as a plain first argument.
typedef void (*TextLabelFunction)(UITextLabel*);

VHModOverridable* const sComputeTextLabelRectSlot =
    gVHModOverridables.Add("UITextLabel::ComputeTextLabelRect", kVHOverridablePresentation,
                           &UITextLabel::ComputeTextLabelRectBody);
VHModOverridable* const sCheckScrollBarSlot = gVHModOverridables.Add(
    "UITextLabel::CheckScrollBar", kVHOverridablePresentation, &UITextLabel::CheckScrollBarBody);

// The slot is used without a null test, which holds because the forwarder is installed only when
// its slot was registered.
void ComputeTextLabelRectThroughTable(UITextLabel* const label)
{
    sComputeTextLabelRectSlot->Get<TextLabelFunction>()(label);
}

void CheckScrollBarThroughTable(UITextLabel* const label)
{
    sCheckScrollBarSlot->Get<TextLabelFunction>()(label);
}

// The form music of the interface's manager.
typedef void (*StartMusicFunction)(UIManager*, const UWideString&);
typedef void (*SetMusicVolumeFunction)(UIManager*, float);

VHModOverridable* const sStartMusicSlot = gVHModOverridables.Add(
    "UIManager::StartMusic", kVHOverridablePresentation, &UIManager::StartMusicBody);
VHModOverridable* const sSetMusicVolumeSlot = gVHModOverridables.Add(
    "UIManager::SetMusicVolume", kVHOverridablePresentation, &UIManager::SetMusicVolumeBody);

void StartMusicThroughTable(UIManager* const manager, const UWideString& name)
{
    sStartMusicSlot->Get<StartMusicFunction>()(manager, name);
}

void SetMusicVolumeThroughTable(UIManager* const manager, const float volume)
{
    sSetMusicVolumeSlot->Get<SetMusicVolumeFunction>()(manager, volume);
}

} // namespace

void VHModInstallToolkitOverridables()
{
    // A full table (a verification failure already) leaves the toolkit on its own bodies.
    if (sComputeTextLabelRectSlot != nullptr)
        UITextLabel::sComputeTextLabelRect = &ComputeTextLabelRectThroughTable;
    // Each slot is tested by itself, so a row that could not be registered leaves only its own
    // function on the toolkit's body.
    if (sCheckScrollBarSlot != nullptr)
        UITextLabel::sCheckScrollBar = &CheckScrollBarThroughTable;
    if (sStartMusicSlot != nullptr)
        UIManager::sStartMusic = &StartMusicThroughTable;
    if (sSetMusicVolumeSlot != nullptr)
        UIManager::sSetMusicVolume = &SetMusicVolumeThroughTable;
}
