// The family layer of the effect editor: a family editor holds one kind editor per kind of its
// family and the kind box (2455) that chooses among them, with the family's heading (2410) and
// the "Action" caption (2411), and for a family with a player the player caption (2412) and box
// (2450). The object and player families add their own controls and names through the hooks.
//
// The kinds and the families that the effect editor offers are registered in
// VHSETSMakeEffectFamily: a later family is one more line there with its kind editors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "UWideString.h"
#include "VHSETSEffectType.h"

class UIEvent;
class VHSETSEffect;
class VHSMEffect;

// What tells one family of the layer from another.
struct VHSETSEffectFamilyLayout
{
    long mHeadingText = 0;
    float mHeadingWidth = 206.0f;
    // The kind box's lines are the texts mFirstKindText on, one per kind.
    long mFirstKindText = 0;
    // The record's kind field of the family.
    uint64_t VHSMEffect::*mKindField = nullptr;
    // A family with a player shows the player caption and box with the mask.
    bool mHasPlayer = false;
    uint64_t mPlayerMask = 0;
};

class VHSETSEffectFamily : public VHSETSEffectType
{
public:
    VHSETSEffectFamily(VHSETSEffect& editor, const VHSETSEffectFamilyLayout& layout,
                       std::vector<std::unique_ptr<VHSETSEffectType>> kinds);
    ~VHSETSEffectFamily() override;

    void ChangeAction(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;
    // The automatic name of a record whose name begins with "<" (typed names stay).
    void UpdateName(VHSMEffect* effect, VHSETSEffectControls* controls) override;

    uint64_t GetCurrentKind() const { return mCurrentKind; }
    uint64_t GetKindCount() const { return mKinds.size(); }
    VHSETSEffectType* GetKind(uint64_t kind) const
    {
        return kind < mKinds.size() ? mKinds[kind].get() : nullptr;
    }
    UIEvent* GetChangeEvent() const { return mChangeEvent; }

protected:
    // The family's own controls beside the kind box, shown after it, loaded before the kind
    // editor's Load, stored before the kind editor's Store and hidden before the kind editor.
    virtual void ShowOwn(VHSETSEffectControls* controls);
    virtual void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* controls);
    virtual void StoreOwn(VHSMEffect* effect, VHSETSEffectControls* controls);
    virtual void HideOwn(VHSETSEffectControls* controls);
    // The automatic name: "<" + the kind text's first word + ">".
    virtual UWideString AutomaticName(VHSMEffect* effect, VHSETSEffectControls* controls);
    // The kind text's first word: the characters before its first blank (the whole text when
    // it has no blank or begins with one).
    UWideString KindWord() const;

    VHSETSEffect& mEditor;
    const VHSETSEffectFamilyLayout mLayout;

private:
    std::vector<std::unique_ptr<VHSETSEffectType>> mKinds;
    UIEvent* mChangeEvent = nullptr;
    uint64_t mCurrentKind = 0;
};

// Family 0, no effect: hides the type label and box and the screen's name box, name label,
// Duplicate and Delete buttons while shown, and shows them again when left.
class VHSETSETNoEffect : public VHSETSEffectType
{
public:
    explicit VHSETSETNoEffect(VHSETSEffect& editor) : mEditor(editor) {}
    void Store(VHSMEffect*, VHSETSEffectControls*) override {}
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect*, VHSETSEffectControls*) override {}
    void Show(VHSETSEffectControls* controls) override;

private:
    void ShowAll(bool shown);

    VHSETSEffect& mEditor;
};

// Whether the effect's name is an automatic one (it begins with "<"); names the designer typed
// stay as typed.
bool VHSETSHasAutomaticName(const VHSMEffect* effect);

// The family editor of a family (0 to 6), or null for a family that has none yet.
std::unique_ptr<VHSETSEffectType> VHSETSMakeEffectFamily(uint64_t family, VHSETSEffect& editor);
