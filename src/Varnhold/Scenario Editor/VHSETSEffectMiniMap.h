// The editor form's minimap, hidden while an effect kind whose controls would lie under it is
// shown, and given back the state it had when the kind is left.
#pragma once

class VHSETSEffect;

class VHSETSEffectMiniMap
{
public:
    explicit VHSETSEffectMiniMap(VHSETSEffect& editor) : mEditor(editor) {}

    void Hide();
    void Restore();

private:
    VHSETSEffect& mEditor;
    bool mHid = false;
};
