// The graphic object's overridable function in the game's table of overridable functions: a
// graphic object collects a model's tag points through a slot of its own (it is loaded below the
// game, VHGraphicObject::sCollectTagPoints), which the table writes every body it stores into, so
// that a mod's body reaches the object and restoring the table's defaults restores the object's own.
#pragma once

// Whether the graphic object's row is registered (its file is linked in when the program calls
// this).
bool VHModInstallGraphicObjectOverridables();
