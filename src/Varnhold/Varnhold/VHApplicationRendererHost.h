// The renderer's host of the program: the game view rectangle of the start-up's graphics step and
// the display back end's pointer overlay. The game user interface and the lobby have no host of
// their own in this program yet, so their calls answer as the null host does.
#pragma once

void VHInstallApplicationRendererHost();
void VHRemoveApplicationRendererHost();
