// The renderer's host of the program: the game view rectangle of the start-up's graphics step, the
// display back end's pointer overlay, the user interface's movie end and redraw, the frame's
// scrolling at the screen edges, the main game form's armed rubber band, inside which the local
// player's units show their bars, its interface state (the panels the scene keeps off) and the
// unit labels drawn through the form that owns the game view. The lobby has no host of its own in
// this program yet, so its calls answer as the null host does.
#pragma once

void VHInstallApplicationRendererHost();
// Removing the host also releases the labels' drawing fonts.
void VHRemoveApplicationRendererHost();
