// Hot keys: a key of the system keyboard with up to three modifier keys that runs a handler while
// its form is active, when the key is double-pressed, just pressed, held or just released. The
// hot-keys table loads into templates by row (sHotKey); forms copy them with the handlers they
// want. A hot key fires only while the keyboard's modifier mask equals its own (or, for a hot key
// on a modifier key itself, that key's class), so Ctrl+S stays silent under Ctrl+Shift.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UIEntity.h"
#include "UString.h"
#include "UWideString.h"

class FSFileSpec;
class ISEntity;
class UIEvent;
class UIForm;

// A table row's or argument's code for "no modifier key in this place".
constexpr unsigned long kUIHotKeyNoModifier = 32767;

// The modifier class of a key code: 1 shift (42, 54, 225), 2 control (29, 157, 224), 4 alt
// (56, 184, 226), 0 otherwise.
unsigned long UIModifierClass(unsigned long code);

class UIHotKey : public UIEntity
{
public:
    // A template: no form, no keys, no events, enabled, not pass-through.
    UIHotKey();
    // A copy for `form` with every handler bound again.
    UIHotKey(UIForm* form, const UIHotKey& other);
    ~UIHotKey() override;
    UIHotKey(const UIHotKey&) = delete;
    UIHotKey& operator=(const UIHotKey&) = delete;

    // Tests the keys and runs at most one handler: true when one ran.
    virtual bool FireEvents();

    // Each setter unbinds the slot's handler and binds the new one; null empties the slot. A
    // handler whose initialisation fails is not bound (its failure is returned).
    ESResult SetDoublePressedEvent(UIEvent* event);
    ESResult SetJustPressedEvent(UIEvent* event);
    ESResult SetJustUnpressedEvent(UIEvent* event);
    ESResult SetPressedEvent(UIEvent* event);
    // The main key: the system keyboard's entity of `code` (none for an unknown code).
    void SetKey(unsigned long code);
    // Puts the keyboard entity of `code` in modifier place `place` (0 to 2) and adds its class.
    void SetModifier(unsigned long code, unsigned char place);
    void CalculateKeyCount();
    // Puts the keyboard entity of `code` in the first free modifier place: false when all three
    // are taken.
    bool AddModifier(unsigned long code);
    // The name for help texts: "modifier + ... + key", each name cut before its first " key".
    void GetHotKeyName(UWideString& name) const;

    bool GetEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool GetPassThrough() const { return mPassThrough; }
    void SetPassThrough(bool passThrough) { mPassThrough = passThrough; }
    uint64_t GetKeyCount() const { return mKeyCount; }
    uint64_t GetModifierMask() const { return mModifierMask; }
    UIForm* GetForm() const { return mForm; }
    ISEntity* GetKey() const { return mKey; }

    // Reads the hot-keys table into sHotKey (a null entry for each row with a negative id): the
    // result of the table's read, with `error` naming the fault of a damaged table.
    static ESResult CreateHotKeys(FSFileSpec& file, UString* error = nullptr);
    static void DeleteHotKeys();
    // The template of a row index above 0 and below the table's size, else null.
    static UIHotKey* GetTemplate(unsigned long row);

    static inline std::vector<UIHotKey*> sHotKey;

private:
    static ESResult SetEvent(UIEvent*& slot, UIEvent* event);

    ISEntity* mKey = nullptr;
    // The code of the main key (its modifier class decides the modifier-key rule).
    unsigned long mKeyCode = 0;
    ISEntity* mModifierKeys[3] = {nullptr, nullptr, nullptr};
    UIEvent* mDoublePressedEvent = nullptr;
    UIEvent* mJustPressedEvent = nullptr;
    UIEvent* mJustUnpressedEvent = nullptr;
    UIEvent* mPressedEvent = nullptr;
    UIForm* mForm = nullptr;
    uint64_t mModifierMask = 0;
    uint64_t mKeyCount = 0;
    bool mEnabled = true;
    bool mPassThrough = false;
};

// The order of hot keys in a form's groups: not pass-through before pass-through, then fewer keys
// first (the form tries them from the end).
struct UIHotKeySorter
{
    bool operator()(const UIHotKey* a, const UIHotKey* b) const;
};
