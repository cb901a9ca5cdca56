// The renderer's side of the visual effects: every frame the effects in the map cells under the
// visible terrain are asked to queue themselves under their texture for one of five draw passes,
// and the layers run the passes at fixed points of the frame (4 with the terrain, 2 with the
// ground shadows, 5 with the units, 6 with the water, 3 after the scene). Each queue entry holds
// one reference until the next queuing, so an effect the simulation removes in between stays
// valid until the frame that draws it is over.
#pragma once

#include "VHEffect.h"

// Queue i serves DrawPass(i + 2).
extern VHEffectQueue gEffectQueues[kVHEffectQueueCount];

// Releases every queued entry and empties the queues (also at scene release).
void VHReleaseEffectQueues();
// Runs draw pass 2 to 6 over its queue, texture by texture in key order; every pass but 3 opens
// the sprite batches around each texture's effects.
void VHRunEffectPass(unsigned long pass);
