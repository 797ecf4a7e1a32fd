/*
 * Sets QT_QPA_PLATFORM before Qt starts, unless the user already named a platform or the session
 * is not Wayland. Only then does compositorDecorations open a short connection of its own to learn
 * whether the compositor offers to draw title bars. Server-side decorations keep Wayland with X as
 * fallback, client-side ones send the window to X when DISPLAY is set, and no reachable compositor
 * leaves Qt's default.
 */
#include "platform_choice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <wayland-client.h>

#include <cstring>
#include <string_view>

namespace ui {
namespace {

bool userChosePlatform(int argc, char* argv[])
{
    // A set but empty QT_QPA_PLATFORM counts as no choice.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

bool isWaylandSession()
{
    // Either sign is enough; X sessions usually set neither.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

enum class Decorations { noCompositor, clientSide, serverSide };

// The xdg-decoration protocol is how a compositor offers to draw the title
// bars, and the one Qt asks for them by.
Decorations compositorDecorations()
{
    // A null name connects by WAYLAND_DISPLAY or the default socket; a failure means there is no
    // compositor to ask.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Decorations::noCompositor;
    bool offered = false;
    static constexpr wl_registry_listener listener{
        .global =
            [](void* offeredFlag, wl_registry*, uint32_t, const char* interface, uint32_t) {
                if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                    *static_cast<bool*>(offeredFlag) = true;
            },
        .global_remove = [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    // One roundtrip delivers every global the compositor has advertised, so offered is settled
    // before the connection closes.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered ? Decorations::serverSide : Decorations::clientSide;
}

} // namespace

void choosePlatform(int argc, char* argv[])
{
    if (userChosePlatform(argc, argv) || !isWaylandSession())
        return;
    switch (compositorDecorations()) {
    case Decorations::serverSide:
        // X stays the way out where Qt's Wayland plugin is not installed.
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland;xcb"));
        break;
    case Decorations::clientSide:
        // Without DISPLAY there is no X to go to, so the variable stays unset and Qt keeps
        // Wayland.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
        break;
    case Decorations::noCompositor:
        break;
    }
}

} // namespace ui
