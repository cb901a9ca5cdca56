// The renderer's host of the program: the game view rectangle of the start-up's graphics step, the
// display back end's pointer overlay, the user interface's movie end and redraw, and the frame's
// scrolling at the screen edges. The lobby has no host of its own in this program yet, so its
// calls answer as the null host does.
#pragma once

void VHInstallApplicationRendererHost();
void VHRemoveApplicationRendererHost();
