// Questions about queued research that production and the interface share.
#pragma once

// Whether two tech-tree ids name the same research: equal ids, and the pair 1074 and 1451 in
// either order.
bool VHIsSameResearch(long a, long b);
