// The least forms of the start-up steps whose own subsystems are not built yet: each takes its
// place in the order and does what later steps need of it.
#include "VHStartup.h"

void VHTestFixtureStart() {}
