/*
 * Joins each tab button to the editor's pages: the row sets the control id and checks row 0 at the
 * start, and row and tab id together are what a click reports.
 */
#include "VHUIFSEMainButton.h"

#include "UWideString.h"
#include "VHUIFScenarioEditor.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"

VHUIFSEMainButton::VHUIFSEMainButton(VHUIFScenarioEditor* editor, const unsigned long row,
                                     const unsigned char tabID, const GERectangle& rectangle,
                                     const unsigned long formIndex)
    : UIRadioButton(kVHSETabButtonID + row, UWideString(""), nullptr, rectangle, editor, formIndex,
                    1, true, row == 0, true),
      mEditor(editor), mRow(row), mTabID(tabID)
{}

void VHUIFSEMainButton::Check()
{
    UIRadioButton::Check();
    // Without a user interface, or when Post returns false, the page is selected right here.
    if (gUserInterface != nullptr &&
        gUserInterface->Post(kVHUIMSelectEditorTab, mTabID, static_cast<uintptr_t>(mRow)))
        return;
    mEditor->SelectTab(mTabID, static_cast<long>(mRow));
}

void VHUIFSEMainButton::CheckDirect()
{
    UIRadioButton::Check();
    mEditor->SelectTab(mTabID, static_cast<long>(mRow));
}
