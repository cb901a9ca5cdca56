// The user-interface toolkit's overridable functions in the game's table of overridable functions.
// The toolkit calls through slots of its own (it sits below the game); installing points those
// slots at forwarders that call through the table, so a body a mod stores in the table reaches
// the toolkit, and restoring the table's defaults restores the toolkit's own bodies. The terrain
// mesh's seven rows are registered here too: the table writes their bodies into the mesh's own
// slots (GETerrainMeshSlots.h).
#pragma once

// Points the toolkit's slots at the table; repeating it changes nothing.
void VHModInstallToolkitOverridables();
