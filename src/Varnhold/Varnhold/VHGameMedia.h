// The global media of a game: the status box's icon atlas, the mini-map's pictures, the plane
// models of the effects and the scene media of the units, terrain and ground-shadow layers. They
// are loaded once at start-up and again by the pre-loading thread before a game when a transition
// unloaded them; the interface loop's transitions unload them when a game or the editor is left,
// with the graphics thread paused.
#pragma once

// Loads the status-box icons, the mini-map's pictures, the plane models, then the units layer's
// media, the sky and the shadow square, in that order. Does nothing while they are loaded.
void VHLoadGameMedia();
// Releases them in the same order. Does nothing while they are unloaded.
void VHUnloadGameMedia();
bool VHGameMediaLoaded();

// The game's pre-loading host with the game media load behind the pre-loading thread's first
// loading step (installed once at start-up).
void VHInstallApplicationLoadingHost();
