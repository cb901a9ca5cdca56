/*
 * Starts the effects linked to a graphic effect and leaves them to the effect manager. The whole
 * work is done in the constructors: each passes its point, line or unit through CreateLinked,
 * which collects the linked effects with Linked and asks the manager for one after the other. The
 * three registered makers differ only in which of these places they take.
 */
#include "VHE3DMultiEffect.h"

#include "GE3DLine.h"
#include "VHEffectManager.h"
#include "VHGraphicEffect.h"

namespace {

// The makers: a multi-effect is never written to a saved game.
VHEffect* Unsaved(VHEffect* const effect)
{
    // Only makers for new effects are registered below and none for saved ones, so a saved
    // multi-effect could not be made again from here.
    effect->mSaved = false;
    return effect;
}
VHEffect* MakeUnitMulti(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return Unsaved(new VHE3DMultiEffect(unit, effect, VHE3DMultiEffect::kEffectType));
}
VHEffect* MakePlacedMulti(GE3DPoint& point, VHGraphicEffect* effect)
{
    return Unsaved(new VHE3DMultiEffect(point, effect, VHE3DMultiEffect::kEffectType));
}
VHEffect* MakeLineMulti(GE3DLine& line, VHGraphicEffect* effect)
{
    return Unsaved(new VHE3DMultiEffect(line, effect, VHE3DMultiEffect::kEffectType));
}

// Asks the manager for each linked effect that is set, in order.
template <class Create>
void CreateLinked(const VHGraphicEffect* const graphicEffect, Create&& create)
{
    VHEffectManager* const manager = VHGetEffectManager();
    VHGraphicEffect* linked[3] = {};
    const unsigned long count = VHE3DMultiEffect::Linked(graphicEffect, linked);
    // Without a manager the loop does not run and the multi-effect simply makes nothing.
    for (unsigned long i = 0; i < count && manager != nullptr; ++i)
        create(*manager, linked[i]);
}

} // namespace

void VHRegisterMultiEffectClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DMultiEffect::kEffectType, &MakeUnitMulti);
    gPlacedEffectClasses.RegisterOwn(VHE3DMultiEffect::kEffectType, &MakePlacedMulti);
    gLineEffectClasses.RegisterOwn(VHE3DMultiEffect::kEffectType, &MakeLineMulti);
}

// Packs the set entries to the front: slots A, null, C give out[0] = A, out[1] = C and a count of
// 2. Entries of out from the count on are not written, so callers must go by the count. A null
// graphic effect gives 0.
unsigned long VHE3DMultiEffect::Linked(const VHGraphicEffect* const graphicEffect,
                                       VHGraphicEffect* out[3])
{
    unsigned long count = 0;
    if (graphicEffect == nullptr)
        return 0;
    for (unsigned long i = 0; i < 3 && i < kVHLinkedEffectCount; ++i)
        if (graphicEffect->mLinkedEffects[i] != nullptr)
            out[count++] = graphicEffect->mLinkedEffects[i];
    return count;
}

VHE3DMultiEffect::VHE3DMultiEffect(GE3DPoint& point, VHGraphicEffect* const graphicEffect,
                                   const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    CreateLinked(graphicEffect, [&](VHEffectManager& manager, VHGraphicEffect* const linked) {
        manager.CreatePlacedEffect(point, linked, nullptr);
    });
}

VHE3DMultiEffect::VHE3DMultiEffect(GE3DLine& line, VHGraphicEffect* const graphicEffect,
                                   const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    CreateLinked(graphicEffect, [&](VHEffectManager& manager, VHGraphicEffect* const linked) {
        manager.CreateLineEffect(line, linked, nullptr);
    });
}

// The unit goes only to the linked effects; the base gets null, so the multi-effect itself is tied
// to no unit.
VHE3DMultiEffect::VHE3DMultiEffect(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                                   const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    CreateLinked(graphicEffect, [&](VHEffectManager& manager, VHGraphicEffect* const linked) {
        manager.CreateUnitEffect(unit, linked, nullptr, false, 0, 0);
    });
}
