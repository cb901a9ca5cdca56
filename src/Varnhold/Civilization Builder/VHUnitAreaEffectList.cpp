#include "VHUnitAreaEffectList.h"

#include "VHAreaEffect.h"
#include "VHComplexUnit.h"

void VHUnitAreaEffectList::Add(VHAreaEffect* effect)
{
    if (effect == nullptr)
        return;
    effect->Reference();
    mEffects.push_back(effect);
}

void VHUnitAreaEffectList::AddAreaEffect(VHAreaEffect* effect)
{
    if (effect == nullptr)
        return;
    const int64_t kind = effect->GetKind();
    for (size_t i = 0; i < mEffects.size(); ++i) {
        VHAreaEffect* const held = mEffects[i];
        if (!VHAreaEffectSameGroup(held->GetKind(), kind))
            continue;
        // Strengths compare signed: a negative level, which changes nothing, never displaces a
        // real effect of its group.
        if (effect->GetStrength() <= held->GetStrength())
            return;
        mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(i));
        held->Dereference();
        break;
    }
    Add(effect);
}

void VHUnitAreaEffectList::KeepStrongest()
{
    if (mEffects.size() < 2)
        return;
    VHUnitAreaEffectList strongest;
    strongest.mEffects.reserve(mEffects.size());
    for (VHAreaEffect* const effect : mEffects)
        strongest.AddAreaEffect(effect);
    mEffects.swap(strongest.mEffects);
}

void VHUnitAreaEffectList::ApplyModifiers(long attribute, const long& value, long& out,
                                          VHComplexUnit* unit) const
{
    for (VHAreaEffect* const effect : mEffects) {
        if (effect->Modify(attribute, value, out))
            effect->ShowOn(unit);
    }
}

void VHUnitAreaEffectList::MarkDirty()
{
    for (VHAreaEffect* const effect : mEffects)
        effect->MarkDirty();
}

void VHUnitAreaEffectList::MoveAndUpdate(const GE2DPoint& position, float milliseconds)
{
    for (VHAreaEffect* const effect : mEffects) {
        effect->mPosition = position;
        effect->Recount(static_cast<long>(milliseconds));
    }
}

void VHUnitAreaEffectList::Tick(VHComplexUnit* unit, float milliseconds)
{
    for (VHAreaEffect* const effect : mEffects)
        effect->Tick(unit, milliseconds);
}

void VHUnitAreaEffectList::Release()
{
    std::vector<VHAreaEffect*> effects;
    effects.swap(mEffects);
    for (VHAreaEffect* const effect : effects)
        effect->Dereference();
}

bool VHUnitAreaEffectList::Contains(const VHAreaEffect* effect) const
{
    for (const VHAreaEffect* const held : mEffects) {
        if (held == effect)
            return true;
    }
    return false;
}
