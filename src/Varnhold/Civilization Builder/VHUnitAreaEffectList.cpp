#include "VHUnitAreaEffectList.h"

#include <iterator>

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
    // The result of adding every entry again with AddAreaEffect, computed in place: the first
    // `kept` entries are the survivors so far (at most one per kind group, in their order), and the
    // visited entries behind them are the dropped and displaced ones.
    size_t kept = 0;
    for (size_t next = 0; next < mEffects.size(); ++next) {
        VHAreaEffect* const effect = mEffects[next];
        const int64_t kind = effect->GetKind();
        size_t holder = kept;
        for (size_t i = 0; i < kept; ++i) {
            if (VHAreaEffectSameGroup(mEffects[i]->GetKind(), kind)) {
                holder = i;
                break;
            }
        }
        if (holder == kept) {
            // The first of its group joins the survivors.
            mEffects[next] = mEffects[kept];
            mEffects[kept] = effect;
            ++kept;
            continue;
        }
        VHAreaEffect* const held = mEffects[holder];
        if (effect->GetStrength() <= held->GetStrength())
            continue; // dropped: it stays among the visited entries
        // Stronger: the holder leaves the survivors, the effect joins at their end.
        for (size_t j = holder + 1; j < kept; ++j)
            mEffects[j - 1] = mEffects[j];
        mEffects[kept - 1] = effect;
        mEffects[next] = held;
    }
    if (kept == mEffects.size())
        return;
    // This list's references on the dropped and displaced entries go once they are out of it
    // (held on the stack in small batches, as a unit meets only a few effects of one group).
    while (mEffects.size() > kept) {
        VHAreaEffect* removed[16];
        size_t count = 0;
        while (mEffects.size() > kept && count < std::size(removed)) {
            removed[count++] = mEffects.back();
            mEffects.pop_back();
        }
        for (size_t i = count; i > 0; --i)
            removed[i - 1]->Dereference();
    }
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
    // The entries leave the list before their references go, since the last reference may end
    // objects that look at this list; the storage comes back afterwards for the next fill.
    std::vector<VHAreaEffect*> effects;
    effects.swap(mEffects);
    for (VHAreaEffect* const effect : effects)
        effect->Dereference();
    effects.clear();
    if (mEffects.empty())
        mEffects.swap(effects);
}

bool VHUnitAreaEffectList::Contains(const VHAreaEffect* effect) const
{
    for (const VHAreaEffect* const held : mEffects) {
        if (held == effect)
            return true;
    }
    return false;
}
