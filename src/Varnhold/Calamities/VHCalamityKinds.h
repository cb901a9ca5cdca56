// The built-in calamity kinds by class selector, as the class registry's own entries.
#pragma once

#include <cstdint>

class VHCalamityClass;

// The class of a built-in kind, or null for an unknown selector.
VHCalamityClass* VHCreateBuiltInCalamityClass(int64_t classEnum);
// Registers every built-in kind with gCalamityClasses (as the game's own; idempotent).
void VHRegisterCalamityKinds();
