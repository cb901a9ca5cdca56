/*
 * Reads the interface's tables in a fixed order and folds their results into one.
 */
#include "UIDbTables.h"

ESResult UIDbTables::Load(FSPath* const path)
{
    // A braced list is evaluated left to right, which keeps the loading order.
    const ESResult results[] = {
        mFonts.Load(path, kUIFontsFile),
        mForms.Load(path, kUIFormsFile),
        mBackgrounds.Load(path, kUIBackgroundsFile),
        mControls.Load(path, kUIControlsFile),
        mControlEvents.Load(path, kUIControlEventsFile),
        mFormEvents.Load(path, kUIFormEventsFile),
        mHotKeys.Load(path, kUIHotKeysFile),
    };
    for (const ESResult result : results)
        if (result != keseOK)
            return result;
    return keseOK;
}
