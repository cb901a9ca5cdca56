// The effect families the effect editor offers, by family number. A family added later is one
// more case here; its kinds are registered in its own family editor.
#include <memory>

#include "VHSETSEffectFamily.h"
#include "VHSETSETAI.h"
#include "VHSETSETGame.h"
#include "VHSETSETMedia.h"
#include "VHSETSETObject.h"
#include "VHSETSETPlayer.h"
#include "VHSETSETTrigger.h"

std::unique_ptr<VHSETSEffectType> VHSETSMakeEffectFamily(const uint64_t family,
                                                         VHSETSEffect& editor)
{
    switch (family) {
    case 0: return std::make_unique<VHSETSETNoEffect>(editor);
    case 1: return std::make_unique<VHSETSETObject>(editor);
    case 2: return std::make_unique<VHSETSETPlayer>(editor);
    case 3: return std::make_unique<VHSETSETTrigger>(editor);
    case 4: return std::make_unique<VHSETSETMedia>(editor);
    case 5: return std::make_unique<VHSETSETGame>(editor);
    case 6: return std::make_unique<VHSETSETAI>(editor);
    default: return nullptr;
    }
}
