// The effect families the effect editor offers, by family number. A family added later is one
// more case here; its kinds are registered in its own family editor.
#include <memory>

#include "VHSETSEffectFamily.h"
#include "VHSETSETObject.h"
#include "VHSETSETPlayer.h"

std::unique_ptr<VHSETSEffectType> VHSETSMakeEffectFamily(const uint64_t family,
                                                         VHSETSEffect& editor)
{
    switch (family) {
    case 0: return std::make_unique<VHSETSETNoEffect>(editor);
    case 1: return std::make_unique<VHSETSETObject>(editor);
    case 2: return std::make_unique<VHSETSETPlayer>(editor);
    // The trigger, media, game and computer-player families have no editor yet: their effects
    // show the name and the family, and keep their operands as loaded.
    default: return nullptr;
    }
}
