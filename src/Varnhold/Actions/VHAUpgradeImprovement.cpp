/*
 * Carries one click on an upgrade button to the unit type's improvement level. In a game it only
 * sends a message naming the unit by its id, so nothing is changed here; in the editor it changes
 * the owner's data at once and refreshes the selection.
 */
#include "VHAUpgradeImprovement.h"

#include "VHALocalInput.h"
#include "NESynchronousCommunications.h"
#include "SESoundManager.h"
#include "VHMResearchOrders.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUserInterface.h"

VHAUpgradeImprovement::VHAUpgradeImprovement(VHUnit* unit, long category, bool raise, bool inGame)
    : mUnit(unit), mImprovementCategory(category), mRaise(raise ? 1 : 0), mInGame(inGame ? 1 : 0)
{
    // The run comes later from the queue, so the unit must be held until the destructor releases
    // it.
    if (mUnit != nullptr)
        mUnit->Reference();
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(this);
}

VHAUpgradeImprovement::~VHAUpgradeImprovement()
{
    if (mUnit != nullptr)
        mUnit->Dereference();
}

void VHAUpgradeImprovement::Virtual4()
{
    if (mUnit != nullptr && mUnit->GetUnitClass() != nullptr) {
        const uint32_t id = static_cast<uint32_t>(mUnit->mUnitID);
        const int32_t category = static_cast<int32_t>(mImprovementCategory);
        const long unitType = static_cast<long>(mUnit->GetUnitClass()->mUnitType);
        VHPlayer* const owner = mUnit->mPlayer;
        if (mInGame != 0) {
            VHMessage* message = nullptr;
            if (mRaise != 0)
                message = new VHMImproveUnit(id, category);
            else
                message = new VHMRemoveImprovement(id, category);
            VHSendLocalInput(VHLocalInput(message));
        } else if (owner != nullptr && mRaise != 0) {
            owner->ApplyImprovement(unitType, category, false);
            VHPresentation().RefreshSelection();
        } else if (owner != nullptr) {
            // The last level cannot be removed: level 2 drops to 1 with the accepted sound, while
            // level 1 stays and plays the refusal.
            const bool removable =
                owner->GetImprovementLevel(static_cast<unsigned long>(unitType), category) >= 2;
            if (removable) {
                owner->ApplyImprovement(unitType, category, true);
                VHPresentation().RefreshSelection();
            }
            if (gSoundManager != nullptr)
                gSoundManager->Play(removable ? kVHSoundAccepted : kVHSoundRefusal, 1.0f, 0.0f,
                                    1.0f, false, nullptr);
        }
    }
    // Reached even when the unit or its class is missing and nothing was changed.
    VHPresentation().UpdateJITManufacturing();
}
