// What every network thread does with the floating-point unit: precision mode 0x10000 at its
// start, and again with rounding to nearest before each wait, in case a callee changed them.
#pragma once

void NEKeepThreadFloatingPointModes();
