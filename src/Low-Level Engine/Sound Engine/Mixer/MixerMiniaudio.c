/* The implementation of the miniaudio library (a header of scripts/setup's dependencies), built
   once here; the target's compile definitions leave out the parts the mixer does not use. */
#define MINIAUDIO_IMPLEMENTATION
#include "miniaudio.h"
