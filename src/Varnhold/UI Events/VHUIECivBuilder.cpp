/*
 * Connects numeric control event ids to the builder's actions. The factory picks the action type
 * for an id, Make wraps a new action in a VHUIECBControlEvent, and the wrapper runs it when the
 * event is processed. Form and entity are not passed on, so an action has to find its data by
 * itself.
 */
#include "VHUIECivBuilder.h"

#include <utility>

namespace {

// Action must derive from VHUIECBEvent and be constructible without arguments.
template <typename Action>
UIEvent* Make(const char* className)
{
    return new VHUIECBControlEvent(className, std::make_unique<Action>());
}

} // namespace

// The name's pointer is stored, not its text, so the string must outlive the event; the literals
// used below do.
VHUIECBControlEvent::VHUIECBControlEvent(const char* const className,
                                         std::unique_ptr<VHUIECBEvent> action)
    : mClassName(className), mAction(std::move(action))
{}

ESResult VHUIECBControlEvent::ProcessEvent(UIForm*, UIEntity*)
{
    // An event without an action counts as handled.
    return mAction != nullptr ? mAction->ProcessEvent() : keseOK;
}

UIEvent* VHCreateCivBuilderControlEvent(const unsigned long id)
{
    // Some actions answer to two ids, such as 51 and 119. Ids in the gaps, such as 67 or 122,
    // reach the default and give null.
    switch (id) {
    case 51:
    case 119: return Make<VHUIECBAcceptChangeName>("VHUIECBAcceptChangeName");
    case 52: return Make<VHUIECBSaveNameSelected>("VHUIECBSaveNameSelected");
    case 53:
    case 120: return Make<VHUIECBAcceptLoadCivilization>("VHUIECBAcceptLoadCivilization");
    case 54:
    case 121: return Make<VHUIECBAcceptSaveCivilization>("VHUIECBAcceptSaveCivilization");
    case 55: return Make<VHUIECBPurchasedUpgradeSelected>("VHUIECBPurchasedUpgradeSelected");
    case 56: return Make<VHUIECBPotentialUpgradeSelected>("VHUIECBPotentialUpgradeSelected");
    case 57: return Make<VHUIECBUpgradePurchaseAttempt>("VHUIECBUpgradePurchaseAttempt");
    case 58: return Make<VHUIECBUpgradeReturned>("VHUIECBUpgradeReturned");
    case 59: return Make<VHUIECBUpdateControls>("VHUIECBUpdateControls");
    case 60: return Make<VHUIECBAcceptChanges>("VHUIECBAcceptChanges");
    case 61: return Make<VHUIECBCancelChanges>("VHUIECBCancelChanges");
    case 62: return Make<VHUIECBCancelChangeName>("VHUIECBCancelChangeName");
    case 63: return Make<VHUIECBShowSaveCivDialog>("VHUIECBShowSaveCivDialog");
    case 64: return Make<VHUIECBCancelSaveCivDialog>("VHUIECBCancelSaveCivDialog");
    case 65: return Make<VHUIECBShowLoadCivDialog>("VHUIECBShowLoadCivDialog");
    case 66: return Make<VHUIECBCancelLoadCivDialog>("VHUIECBCancelLoadCivDialog");
    case 105:
    case 118: return Make<VHUIECBDisplayDeleteCivDialog>("VHUIECBDisplayDeleteCivDialog");
    case 123: return Make<VHUIECBShowChangeNameDialog>("VHUIECBShowChangeNameDialog");
    default: return nullptr;
    }
}
