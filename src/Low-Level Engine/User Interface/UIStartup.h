// Start-up and shut-down of the UI toolkit: the platform's built-in font faces become available,
// and the toolkit's tables in memory (hot keys, backgrounds, controls, fonts) and its fonts are
// given back at the end.
#pragma once

#include "ESResult.h"
#include "UIAnchor.h"
#include "UIBackgroundTable.h"
#include "UIControlsTable.h"
#include "UIFontTable.h"
#include "UIHotKey.h"
#include "UShutdown.h"

inline void UIShutdown(bool)
{
    UIAnchor::ReleaseScaledFonts();
    UIHotKey::DeleteHotKeys();
    UIBackgroundTable::DeleteAll();
    UIControlsTable::DeleteAll();
    UIFontTable::DeleteAll();
}

// Registers the built-in faces (once a process) and UIShutdown: keseOK.
inline ESResult UIInitialize()
{
    UIFontTable::RegisterFaces();
    return URegisterShutdown(UIShutdown);
}
