// Start-up and shut-down of the UI toolkit: the platform's built-in font faces become available,
// and the toolkit's fonts are given back at the end.
#pragma once

#include "ESResult.h"
#include "UIAnchor.h"
#include "UIFontTable.h"
#include "UShutdown.h"

inline void UIShutdown(bool)
{
    UIAnchor::ReleaseScaledFonts();
    UIFontTable::DeleteAll();
}

// Registers the built-in faces (once a process) and UIShutdown: keseOK.
inline ESResult UIInitialize()
{
    UIFontTable::RegisterFaces();
    return URegisterShutdown(UIShutdown);
}
