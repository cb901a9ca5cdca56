/*
 * Builds key combinations, tests them against the keyboard and runs the handler that fits the main
 * key's state. Table rows become templates in sHotKey, and the copying constructor makes a form's
 * hot key from one, with its own handler bindings. The key and modifier setters refresh the key
 * count, and SetModifier extends the mask. FireEvents compares that mask with the keyboard, while
 * UIHotKeySorter orders by the count.
 */
#include "UIHotKey.h"

#include <cstring>
#include <string>

#include "ISEntity.h"
#include "ISKeyboard.h"
#include "UIDbTables.h"
#include "UIEvent.h"

namespace {

// The key's name up to its first " key" (the whole name without one).
UWideString ShortName(const ISEntity* key)
{
    // The local copy keeps the bytes that `cut` points into alive until the head is built. "Shift
    // key" gives "Shift"; the leading blank in the search text keeps a word such as "Monkey"
    // whole.
    const UWideString name = key->GetName();
    const char* const cut = std::strstr(name.GetText(), " key");
    if (cut == nullptr)
        return name;
    const std::string head(name.GetText(), static_cast<size_t>(cut - name.GetText()));
    return UWideString(head.c_str());
}

} // namespace

// The results are separate bits, so SetModifier can OR them into one mask: shift and control give
// 1 | 2 = 3, and two shift keys still give 1.
unsigned long UIModifierClass(const unsigned long code)
{
    switch (code) {
    case 42:
    case 54:
    case 225: return 1;
    case 29:
    case 157:
    case 224: return 2;
    case 56:
    case 184:
    case 226: return 4;
    default: return 0;
    }
}

UIHotKey::UIHotKey() : UIEntity(kUIEntityHotKey) {}

// Key entities are shared with `other`, but handlers go through the setters, so that this object
// holds bindings of its own for the destructor to release. The slots are null beforehand, so
// nothing is unbound here.
UIHotKey::UIHotKey(UIForm* const form, const UIHotKey& other)
    : UIEntity(kUIEntityHotKey), mKey(other.mKey), mKeyCode(other.mKeyCode), mForm(form),
      mModifierMask(other.mModifierMask), mKeyCount(other.mKeyCount), mEnabled(other.mEnabled),
      mPassThrough(other.mPassThrough)
{
    for (int place = 0; place < 3; ++place)
        mModifierKeys[place] = other.mModifierKeys[place];
    SetDoublePressedEvent(other.mDoublePressedEvent);
    SetJustPressedEvent(other.mJustPressedEvent);
    SetJustUnpressedEvent(other.mJustUnpressedEvent);
    SetPressedEvent(other.mPressedEvent);
}

UIHotKey::~UIHotKey()
{
    SetDoublePressedEvent(nullptr);
    SetJustPressedEvent(nullptr);
    SetJustUnpressedEvent(nullptr);
    SetPressedEvent(nullptr);
}

// The slot is emptied before the old handler is unbound, so it does not point to a released
// handler meanwhile. If binding fails, the old handler is already gone and the slot stays null.
ESResult UIHotKey::SetEvent(UIEvent*& slot, UIEvent* const event)
{
    if (slot != nullptr) {
        UIEvent* const old = slot;
        slot = nullptr;
        UIEvent::Unbind(old);
    }
    if (event == nullptr)
        return keseOK;
    const ESResult result = UIEvent::Bind(event);
    if (result == keseOK)
        slot = event;
    return result;
}

ESResult UIHotKey::SetDoublePressedEvent(UIEvent* const event)
{
    return SetEvent(mDoublePressedEvent, event);
}
ESResult UIHotKey::SetJustPressedEvent(UIEvent* const event)
{
    return SetEvent(mJustPressedEvent, event);
}
ESResult UIHotKey::SetJustUnpressedEvent(UIEvent* const event)
{
    return SetEvent(mJustUnpressedEvent, event);
}
ESResult UIHotKey::SetPressedEvent(UIEvent* const event)
{
    return SetEvent(mPressedEvent, event);
}

// An unknown code leaves a null key and code 0, whose modifier class is 0; FireEvents then returns
// false at its first test.
void UIHotKey::SetKey(const unsigned long code)
{
    mKey = UIKeyboardEntity(code);
    mKeyCode = mKey != nullptr ? code : 0;
    CalculateKeyCount();
}

void UIHotKey::SetModifier(const unsigned long code, const unsigned char place)
{
    // A place above 2 would write past the array. The no-modifier code leaves the place as it is,
    // which is empty in a new hot key.
    if (place > 2 || code == kUIHotKeyNoModifier)
        return;
    mModifierMask |= UIModifierClass(code);
    mModifierKeys[place] = UIKeyboardEntity(code);
    CalculateKeyCount();
}

bool UIHotKey::AddModifier(const unsigned long code)
{
    for (unsigned char place = 0; place < 3; ++place)
        if (mModifierKeys[place] == nullptr) {
            SetModifier(code, place);
            return true;
        }
    return false;
}

// Counts afresh from the entities, so setting a key twice does not count it twice. The result runs
// from 0 to 4.
void UIHotKey::CalculateKeyCount()
{
    mKeyCount = mKey != nullptr ? 1 : 0;
    for (const ISEntity* const modifier : mModifierKeys)
        if (modifier != nullptr)
            ++mKeyCount;
}

void UIHotKey::GetHotKeyName(UWideString& name) const
{
    name = "";
    for (const ISEntity* const modifier : mModifierKeys)
        if (modifier != nullptr) {
            name += ShortName(modifier);
            name += " + ";
        }
    if (mKey != nullptr)
        name += ShortName(mKey);
}

bool UIHotKey::FireEvents()
{
    if (!mEnabled || mKey == nullptr)
        return false;
    // The mask knows only classes, so the chosen keys are tested one by one: a hot key with code
    // 42 stays silent while only 54 is held, although both are class 1.
    for (const ISEntity* const modifier : mModifierKeys)
        if (modifier != nullptr && modifier->GetValue() == 0)
            return false;
    const unsigned long modifiers = gISKeyboard != nullptr ? gISKeyboard->GetModifiers() : 0;
    // For example, a hot key on code 42 without modifiers has mask 0. Holding the key makes the
    // keyboard's mask 1, which equals its class and passes; with control held too the mask is 3
    // and it fails.
    if (modifiers != mModifierMask) {
        // A hot key on a modifier key itself fires while only that key's class is held.
        if (UIModifierClass(mKeyCode) == 0 || UIModifierClass(mKeyCode) != modifiers)
            return false;
    }
    // The first slot with both a handler and a matching key state wins. An empty slot is passed
    // over, so a double press without its own handler can still run the just-pressed or pressed
    // one.
    UIEvent* chosen = nullptr;
    if (mDoublePressedEvent != nullptr && mKey->JustDoublePressed())
        chosen = mDoublePressedEvent;
    else if (mJustPressedEvent != nullptr && mKey->JustPressed())
        chosen = mJustPressedEvent;
    else if (mPressedEvent != nullptr && mKey->GetValue() > 0)
        chosen = mPressedEvent;
    else if (mJustUnpressedEvent != nullptr && mKey->JustUnpressed())
        chosen = mJustUnpressedEvent;
    if (chosen == nullptr)
        return false;
    chosen->ProcessEvent(mForm, this);
    return true;
}

// Each row adds one entry, null or not, so that an entry's index equals its row number, as
// GetTemplate needs. Rows delivered by a failed read are still turned into templates.
ESResult UIHotKey::CreateHotKeys(FSFileSpec& file, UString* const error)
{
    DeleteHotKeys();
    std::vector<UIDbDataHotKeys> rows;
    const ESResult result = UIReadRecords(file, kUIHotKeysFile, rows, error);
    for (const UIDbDataHotKeys& row : rows) {
        if (row.mID < 0) {
            sHotKey.push_back(nullptr);
            continue;
        }
        UIHotKey* const hotKey = new UIHotKey();
        for (unsigned char place = 0; place < 3; ++place)
            hotKey->SetModifier(row.mModifiers[place], place);
        hotKey->SetKey(row.mKey);
        sHotKey.push_back(hotKey);
    }
    return result;
}

// Pointers obtained from GetTemplate dangle after this call. Null entries need no test, since
// deleting null does nothing.
void UIHotKey::DeleteHotKeys()
{
    for (UIHotKey* const hotKey : sHotKey)
        delete hotKey;
    sHotKey.clear();
}

// Can also return null within the range, for a row with a negative id.
UIHotKey* UIHotKey::GetTemplate(const unsigned long row)
{
    return row > 0 && row < sHotKey.size() ? sHotKey[row] : nullptr;
}

// Example: plain hot keys of 1 and 3 keys and a pass-through one of 2 sort as 1, 3, 2. Equal ones
// compare false both ways, as a sort requires.
bool UIHotKeySorter::operator()(const UIHotKey* const a, const UIHotKey* const b) const
{
    if (a->GetPassThrough() != b->GetPassThrough())
        return !a->GetPassThrough();
    return a->GetKeyCount() < b->GetKeyCount();
}
