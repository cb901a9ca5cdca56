// The hosts through which the game model calls up into the program: the application installs
// every one it has an implementation of here, once, before the start-up's first phase, and takes
// them back after the shut-down. The simulation's host comes with the simulation object, which the
// start-up of the engine threads makes (VHInstallPhysics); the scenario manager and the mod system
// have none in this program yet, so their null hosts answer.
#pragma once

// Installs the application's game layer, the headless screens as the presentation, the movie
// maker, the computer players, the map analysis (gContinentManager) and the path service
// (gPathManager).
void VHInstallApplicationHosts();
// Puts the null hosts back (once the game is cleared, before the shut-down functions run).
void VHRemoveApplicationHosts();
