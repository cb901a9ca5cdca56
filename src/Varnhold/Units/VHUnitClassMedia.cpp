// A unit class's part in the counted media: its own media loaded as a whole for the scenario
// editor, and, for one player, the companions that a unit of the class needs besides its own model
// and sounds, and the buttons and calamity media of its research and commands. Every load here is
// matched by one unload in the mirror operation.
#include "RTSTechTree.h"
#include "VHButtonObject.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"

namespace {

constexpr int64_t kAirportType = 66;
constexpr int64_t kRunwayType = 240;
constexpr int64_t kFarmType = 42;
constexpr unsigned long kAirportEffects[] = {212, 213, 214};
constexpr long kCalamityKind = 5;
constexpr int64_t kFirstCommandButton = 2;
constexpr int64_t kLastCommandButton = 49;
constexpr unsigned long kAllMedia = 127;

// Buildings whose completion replants the farms around them.
bool ReplantsFarms(int64_t type)
{
    return type == 698 || type == 52;
}

void LoadEffect(VHGraphicEffect* effect, bool load)
{
    if (effect == nullptr)
        return;
    if (load)
        effect->Load(false);
    else
        effect->Unload();
}

void ClassMedia(VHPlayer* player, int64_t type, bool load)
{
    if (player == nullptr)
        return;
    if (load)
        player->SetUnitClassMedia(static_cast<long>(type), static_cast<long>(kAllMedia));
    else
        player->UnloadUnitClassMedia(static_cast<long>(type));
}

void CountButton(VHButtonObject* button, bool acquire)
{
    if (button == nullptr)
        return;
    if (acquire)
        button->Acquire();
    else
        button->Release();
}

// The per-player companions, loaded or freed in the same order.
void Companions(VHUnitClass& unitClass, VHPlayer* player, bool load)
{
    if (unitClass.mUnitType == kAirportType) {
        ClassMedia(player, kRunwayType, load);
        for (const unsigned long id : kAirportEffects)
            LoadEffect(VHGraphicEffect::Get(id), load);
    }
    if (ReplantsFarms(unitClass.mUnitType))
        ClassMedia(player, kFarmType, load);
    const VHUnitClass* const linked[] = {unitClass.mProjectileClass, unitClass.mScaffoldingClass,
                                         unitClass.mDeathClass, unitClass.mDeathSpawnClass};
    for (const VHUnitClass* const other : linked) {
        if (other != nullptr)
            ClassMedia(player, other->mUnitType, load);
    }
    VHGraphicEffect* effects[26];
    unitClass.GetGraphicEffects(effects);
    for (VHGraphicEffect* const effect : effects)
        LoadEffect(effect, load);
}

} // namespace

void VHUnitClass::GetGraphicEffects(VHGraphicEffect* (&effects)[26]) const
{
    VHGraphicEffect* const fields[26] = {
        mAttachedEffect, mDeathEffect,        mDamageEffect,        mHealEffect,
        mEffect616,      mTrailEffect,        mMuzzleFlashEffect,   mRippleEffect,
        mSplashEffect,   mImpactSparksEffect, mImpactBloodEffect,   mEffect632,
        mCreationEffect, mEffect640,          mEffect644,           mEffect648,
        mEffect652,      mEffect656,          mSpecialAttackEffect, mEffect664,
        mShotEffect,     mLeprosyEffect,      mPlagueEffect,        mPulseCannonEffect,
        mMoraleEffect,   mBattleCryEffect};
    for (long i = 0; i < 26; ++i)
        effects[i] = fields[i];
}

void VHUnitClass::ChangeClassMedia(bool load)
{
    VHMedia* const media[] = {
        mAcknowledgeSound1, mAcknowledgeSound2, mSelectionSound1, mSelectionSound2,
        mDeathSound,        mCreationSound,     mGraphic};
    for (VHMedia* const object : media) {
        if (object != nullptr && load)
            object->LoadMedia();
        else if (object != nullptr)
            object->UnloadMedia();
    }
}

void VHUnitClass::LoadClassMedia()
{
    ChangeClassMedia(true);
    if (mButton != nullptr && mButton->Acquire() == 0)
        ++mClassButtonUses;
}

void VHUnitClass::UnloadClassMedia()
{
    ChangeClassMedia(false);
    // Only a use that was counted is given back, so that a button whose art failed to load does
    // not take another user's use.
    if (mButton != nullptr && mClassButtonUses > 0) {
        --mClassButtonUses;
        mButton->Release();
    }
}

void VHUnitClass::LoadMediaBody(VHUnitClass& unitClass, VHPlayer* player)
{
    Companions(unitClass, player, true);
}

void VHUnitClass::UnloadMediaBody(VHUnitClass& unitClass, VHPlayer* player)
{
    Companions(unitClass, player, false);
}

void VHUnitClass::ButtonsBody(VHUnitClass& unitClass, VHPlayer* player, bool load)
{
    if (player == nullptr)
        return;
    const bool human = player->IsHuman();
    VHTechTree* const tree = player->GetTechTree();
    for (size_t i = 0; tree != nullptr && i < unitClass.mAttributes.size(); ++i) {
        VHTechTreeNode* const node = tree->Get(static_cast<long>(unitClass.mAttributes[i]));
        if (node == nullptr)
            continue;
        if (human)
            CountButton(node->mButton, load);
        // A calamity's media are loaded for computer players too: they cast it.
        if (node->mData != nullptr && node->mData->mKind == kCalamityKind) {
            const long calamity = static_cast<long>(node->mData->mCalamity);
            if (load)
                VHSimulation().LoadCalamityMedia(player, calamity);
            else
                VHSimulation().UnloadCalamityMedia(player, calamity);
        }
    }
    if (!human)
        return;
    for (const int64_t id : unitClass.mCommand) {
        if (id >= kFirstCommandButton && id <= kLastCommandButton)
            CountButton(VHButtonObject::Get(static_cast<unsigned long>(id)), load);
    }
}
