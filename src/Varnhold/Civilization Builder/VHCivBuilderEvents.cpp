/*
 * Turns the builder's user-interface events into calls of the CivBuilder functions, with each
 * handler returning a result code. Most handlers only forward; the name, load, save and accept
 * handlers also decide which dialog closes and whether the builder ends. They share the editable
 * civilization, the shown-only flag gB565566 and the first-change flag, which a save sets and the
 * next accepted name clears.
 */
#include "VHCivBuilderEvents.h"

#include "UWideString.h"
#include "VHCBEditableCivilization.h"
#include "VHCBView.h"
#include "VHGameLayerHost.h"

ESResult VHUIECBShowChangeNameDialog::ProcessEvent()
{
    return CivBuilderShowNameDialog();
}

ESResult VHUIECBAcceptChangeName::ProcessEvent()
{
    // An empty name is refused and the dialog stays: nothing is named, closed or applied.
    UWideString name;
    // Read here as well as in CivBuilderAcceptName, which closes the dialog and with it the edit
    // box.
    if (!CivBuilderGetTypedName(name) || name.IsEmpty())
        return keseNotFound;
    CivBuilderSetCivilizationName(name);
    const ESResult result = CivBuilderAcceptName();
    // After a save under a new name, the accepted name leads to another save and the builder stays
    // open; otherwise the changes are applied and it closes.
    if (VHCBFirstChange()) {
        CivBuilderSaveAs();
        VHCBSetFirstChange(false);
    } else {
        CivBuilderClose(true);
    }
    return result;
}

ESResult VHUIECBCancelChangeName::ProcessEvent()
{
    CivBuilderCloseForm();
    return keseOK;
}

ESResult VHUIECBShowLoadCivDialog::ProcessEvent()
{
    return CivBuilderShowLoad();
}

ESResult VHUIECBAcceptLoadCivilization::ProcessEvent()
{
    VHCBView* const view = VHCBGetView();
    UWideString file;
    if (view == nullptr ||
        !view->GetSelectedFileName(kVHCBLoadForm, CivBuilderGetLoadFileList(), file))
        return keseNotFound;
    const ESResult result = CivBuilderLoadCivilization(VHCBFileNameWithoutExtension(file));
    if (result == keseOK && gEditableCivilization != nullptr)
        CivBuilderSetName(gEditableCivilization->GetName());
    // The dialog closes even when the load failed; only a missing selection keeps it open.
    CivBuilderCloseForm();
    return result;
}

ESResult VHUIECBCancelLoadCivDialog::ProcessEvent()
{
    CivBuilderCloseForm();
    return keseOK;
}

ESResult VHUIECBShowSaveCivDialog::ProcessEvent()
{
    return CivBuilderShowSave();
}

ESResult VHUIECBAcceptSaveCivilization::ProcessEvent()
{
    // An unchanged civilization takes the typed file name as its own name, so the file is written
    // with it.
    if (gEditableCivilization != nullptr && gEditableCivilization->GetIsUnchanged()) {
        UWideString name;
        if (CivBuilderGetTypedFileName(name)) {
            CivBuilderSetCivilizationName(name);
            CivBuilderSetName(name);
        }
        VHCBSetFirstChange(true);
    }
    return CivBuilderSaveAs();
}

ESResult VHUIECBCancelSaveCivDialog::ProcessEvent()
{
    CivBuilderCloseForm();
    return keseOK;
}

ESResult VHUIECBSaveNameSelected::ProcessEvent()
{
    return CivBuilderSaveNameSelected();
}

ESResult VHUIECBDisplayDeleteCivDialog::ProcessEvent()
{
    VHCBView* const view = VHCBGetView();
    if (view == nullptr)
        return keseNotFound;
    const long form = view->GetTopForm() == kVHCBLoadForm ? kVHCBLoadForm : kVHCBSaveForm;
    const long list = CivBuilderGetFileList(form);
    UWideString file;
    // Without a selected file no question appears, and the event still counts as handled.
    if (view->GetSelectedFileName(form, list, file))
        CivBuilderAskDelete(form, list);
    return keseOK;
}

ESResult VHUIECBPurchasedUpgradeSelected::ProcessEvent()
{
    if (CivBuilderCanChange())
        CivBuilderResetAvailableSelection();
    return keseOK;
}

ESResult VHUIECBPotentialUpgradeSelected::ProcessEvent()
{
    // Keeps a selection in one list at a time.
    CivBuilderResetBoughtSelection();
    return keseOK;
}

ESResult VHUIECBUpgradePurchaseAttempt::ProcessEvent()
{
    // The id 0 stands for the selected line. A civilization that is only shown ignores the attempt
    // quietly.
    return gB565566 ? keseOK : CivBuilderBuyUpgrade(0);
}

ESResult VHUIECBUpgradeReturned::ProcessEvent()
{
    return gB565566 ? keseOK : CivBuilderReturnUpgrade();
}

ESResult VHUIECBUpdateControls::ProcessEvent()
{
    return keseOK;
}

ESResult VHUIECBCancelChanges::ProcessEvent()
{
    CivBuilderClose(false);
    return keseOK;
}

ESResult VHUIECBAcceptChanges::ProcessEvent()
{
    // Asks first only in game modes from 2 up with points unspent: 3 points left in mode 2 brings
    // the question, 0 points accepts at once.
    if (VHGameLayer().GetGameMode() >= 2 && CivBuilderCanChange() &&
        gEditableCivilization->GetPointsLeft() > 0)
        CivBuilderAskAccept();
    else
        CivBuilderAcceptChanges();
    return keseOK;
}

ESResult VHUIECBShowOrHideButtons::ProcessEvent()
{
    CivBuilderShowOrHideButtons(mFlags);
    return keseOK;
}

ESResult VHUIECBCleanUp::ProcessEvent()
{
    CivBuilderCleanUp();
    return keseOK;
}
