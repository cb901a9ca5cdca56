// What every lobby screen, pane, control and dialog shares: the strict binding of the children
// its layout gave it (SafeGetComponent, in InitComponent after a layout read), and the ping gauge
// that the game lists draw in their rows. The binding error is a ConfigObjectException with the
// error flag whose text names the child and the calling place; it stops the layout read, and the
// lobby shows the text instead of starting.
#pragma once

#include "ComponentConfig.h"
#include "ConfigObject.h"
#include "RefCount.h"

#include <string>

namespace QORAPI {

class Component;
class Graphics;

// The longest binding error text; a longer one is cut there.
constexpr size_t kLobbyBindingErrorMax = 511;

// The text "InitComponent error: <name> (<file>:<line>)", cut at kLobbyBindingErrorMax.
std::string LobbyBindingErrorText(const char* name, const char* file, int line);
[[noreturn]] void LobbyThrowBindingError(const char* name, const char* file, int line);

// Binds the child name of config (its child blocks and the components mapped in with
// MAPCOMPONENT, one level, without regard to case) into out when it is a T (any class for
// Component). Otherwise throws the binding error and leaves out as it was.
template <class T>
void SafeGetComponent(const ComponentConfig* const config, SmartPtr<T>& out, const char* const name,
                      const char* const file, const int line)
{
    Component* const found =
        config != nullptr && name != nullptr ? ComponentConfigGet(config, name) : nullptr;
    T* const typed = dynamic_cast<T*>(found);
    if (typed == nullptr)
        LobbyThrowBindingError(name, file, line);
    if (out.get() != typed)
        out = typed;
}

// The program-wide ping ceiling in milliseconds: 5000 until the lobby settings were consulted.
extern int sLobbyPingCeiling;
constexpr int kLobbyPingCeilingUnread = 5000;

// The special pings of the game lists.
constexpr unsigned short kLobbyPingSearching = 65532;
constexpr unsigned short kLobbyPingQuerying = 65533;
constexpr unsigned short kLobbyPingNone = 65534;
constexpr unsigned short kLobbyPingFailed = 65535;

// The number of gauge bars (1 to 10) a ping shows under a ceiling.
int LobbyPingBars(unsigned short ping, int ceiling);
// Draws a game's ping in a cell height pixels high at the graphics' origin: nothing for 65534,
// the searching picture for 65532 and 65533, the failed picture for 65535, otherwise a gauge of
// green bars. align 0 keeps it at the left edge, 1 centres it in width, any other value puts it
// at the right end of width.
void DrawLobbyPing(Graphics* graphics, unsigned short ping, int height, int align, int width);

} // namespace QORAPI
