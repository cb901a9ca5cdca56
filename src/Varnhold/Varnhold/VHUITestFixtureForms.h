// The user-interface test fixture's view of the game's form manager.
#pragma once

// Makes the view of `gUIManager` the fixture's forms (after the form manager is made).
void VHInstallUITestForms();
