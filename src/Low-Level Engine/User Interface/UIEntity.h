// What a form routes input to and keeps in its entity groups: a control (kind 1) or a hot key
// (kind 0).
#pragma once

#include <cstdint>

class ISEntity;

constexpr uint64_t kUIEntityHotKey = 0;
constexpr uint64_t kUIEntityControl = 1;

class UIEntity
{
public:
    explicit UIEntity(uint64_t kind) : mEntityKind(kind) {}
    virtual ~UIEntity() = default;

    uint64_t mEntityKind;
};

// The system keyboard's entity of a key code; null without a keyboard or for a code without a key.
ISEntity* UIKeyboardEntity(unsigned long code);
