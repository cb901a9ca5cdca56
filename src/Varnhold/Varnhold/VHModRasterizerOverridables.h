// The display back end's overridable function in the game's table of overridable functions: the
// rasterizer draws a terrain material's polygons through a slot of its own (it sits below the
// game, DX7RasterizerSlots), which the table writes every body it stores into, so that a mod's
// body reaches the rasterizer and restoring the table's defaults restores the rasterizer's own.
#pragma once

// Whether the rasterizer's row is registered (its file is linked in when the program calls this).
bool VHModInstallRasterizerOverridables();
