// The scenario's presentation in the program: dialog messages and their hiding through the user
// interface's posts, fades and letterbox bars through the graphics thread's messages, the mixer's
// latency and the one-shot sounds, the main game form's cinematic state and the game camera.
#pragma once

void VHInstallApplicationScenarioPresentation();
void VHRemoveApplicationScenarioPresentation();
