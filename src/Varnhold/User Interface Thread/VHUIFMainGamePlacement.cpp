// The main game form's entries into its placement states.
#include "TSCriticalSection.h"
#include "UIControl.h"
#include "UResourceFile.h"
#include "VHABuild.h"
#include "VHACalamity.h"
#include "VHALocalInput.h"
#include "VHCCVolcano.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGhostUnit.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHInterfaceHelpers.h"
#include "VHUIFMainGame.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUserInterfaceServices.h"

namespace {

// The game screen's start of a building's placement is overridable: the member forwards through
// its slot.
VHModOverridable* const sBuildUnitSlot = VHModMemberSlot<&VHUIFMainGame::BuildUnitBase>::Add(
    "VHUIFMainGame::BuildUnit", kVHOverridablePresentation);

constexpr unsigned long kPlacementSound = 519;
constexpr unsigned long kRefusedSound = 520;
constexpr long kNotEnoughResourcesText = 10042;
constexpr unsigned long kCancelModeControl = 244;
constexpr long kVolcanoTechnology = 1017;

// Gives null when the player, its technology tree or the entry is missing, so callers check one
// pointer instead of three.
VHTechTreeNode* Node(VHPlayer* player, long technology)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree != nullptr ? tree->Get(technology) : nullptr;
}

} // namespace

void VHUIFMainGame::BuildUnit(const unsigned long unitID, const long technology)
{
    VHModMemberSlot<&VHUIFMainGame::BuildUnitBase>::Call(sBuildUnitSlot, this, unitID, technology);
}

// Every check comes before the first change, so a rejected request leaves the form in the state it
// was in. A missing technology, producer, complex unit or unit class ends the call silently; only
// a refusal by the player's production check is reported, with a sound and a chat log line.
void VHUIFMainGame::BuildUnitBase(const unsigned long unitID, const long technology)
{
    VHPlayer* const local = VHLocalPlayer();
    VHTechTreeNode* const node = Node(local, technology);
    VHUnit* const producer =
        local != nullptr ? static_cast<VHUnit*>(local->GetUnit(unitID)) : nullptr;
    if (node == nullptr || node->mData == nullptr || producer == nullptr ||
        producer->GetComplexUnit() == nullptr || producer->GetUnitClass() == nullptr)
        return;
    const long producerType = static_cast<long>(producer->GetUnitClass()->mUnitType);
    // The refusal returns before the technology is stored, so a placement action set up earlier
    // keeps its own.
    if (!local->CanProduce(technology, producerType, 1, true, 3, nullptr)) {
        VHPlayInterfaceSound(kRefusedSound);
        UWideString text;
        UResourceFile().GetString(kNotEnoughResourcesText, text);
        VHUIServices().AddChatLogEntry(text);
        return;
    }
    VHPlayInterfaceSound(kPlacementSound);
    // Stored before the state changes, so the build action already names its technology when state
    // 1 begins.
    mBuildAction->mTechnology = technology;
    SetUIState(1);
    VHGhostUnit::Create(VHMapViewServices().GetPointer(),
                        static_cast<long>(node->mData->mUnitClass), local, 0.0f, false);
}

// Both ways of casting go through the one calamity action: a global calamity is cast at once, the
// others wait in state 5 for a target.
void VHUIFMainGame::StartCalamity(const long technology)
{
    // The result of the selection query is not looked at here, so the caster starts as null and
    // the check below covers an empty selection.
    VHPlayer* const local = VHLocalPlayer();
    VHComplexUnit* caster = nullptr;
    VHGetFirstSelectedUnit(caster);
    VHTechTreeNode* const node = Node(local, technology);
    // A calamity value of 0 marks a technology that casts nothing.
    if (caster == nullptr || node == nullptr || node->mData == nullptr ||
        node->mData->mCalamity == 0)
        return;
    VHCalamityClass* const calamity = VHCalamityManager::Get().GetCalamityClass(
        static_cast<VHCalamityEnum>(node->mData->mCalamity));
    if (calamity == nullptr)
        return;
    // The class, technology and caster are filled in before the branch, because the immediate cast
    // and the later targeting both work from this action.
    mCalamityAction->mCalamityClass = calamity;
    mCalamityAction->mTechnology = technology;
    mCalamityAction->SetCasterID(static_cast<long>(caster->mUnitID));
    const GE2DPoint pointer = VHMapViewServices().GetPointer();
    // With no target to pick, the cast takes the present pointer position and returns before state
    // 5 is entered or the cancel control is shown.
    if (calamity->GetTargetKind() == kVHCalamityTargetGlobal) {
        mCalamityAction->Cast(pointer);
        return;
    }
    SetUIState(5);
    // The control is looked up each time and may be absent from the form; the mode then starts
    // without it.
    if (UIControl* const cancel = GetControl(kCancelModeControl))
        cancel->SetDisplayMode(1);
    // The volcano shows where it will rise.
    if (technology == kVolcanoTechnology)
        if (const auto* const volcano = dynamic_cast<const VHCCVolcano*>(calamity))
            VHGhostUnit::Create(pointer, static_cast<long>(volcano->mUnitClassIndex), local, 0.0f,
                                false);
}

// The selected unit serves only as proof that something is selected; with an empty selection
// neither the state nor the sound changes.
void VHUIFMainGame::StartPatrol()
{
    VHComplexUnit* first = nullptr;
    if (!VHGetFirstSelectedUnit(first))
        return;
    SetUIState(16);
    VHPlayInterfaceSound(kPlacementSound);
    if (UIControl* const cancel = GetControl(kCancelModeControl))
        cancel->SetDisplayMode(1);
}
