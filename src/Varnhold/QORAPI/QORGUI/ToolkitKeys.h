// The toolkit's key numbers of KeyDown and KeyUp and the characters KeyChar gets for Ctrl with a
// letter (the modifier bits are WindowEvent.h's KeyMod).
#pragma once

namespace QORAPI {

enum ToolkitKey : int
{
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
};

enum ToolkitChar : int
{
    kCharCopy = 3,
    kCharPaste = 22,
    kCharCut = 24,
};

} // namespace QORAPI
