/*
 * Lets the main window run server commands from a message as well as by direct call:
 * installServerCommands subclasses the window so kServerCommandMessage reaches runServerCommand,
 * with the EditorWindow's address as subclass data, so that object must outlive the window's
 * messages.
 */
#include "ui/servers/server_commands.h"

#include "ui/kit/subclass.h"
#include "ui/servers/server_delivery.h"
#include "ui/servers/servers_dialog.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

LRESULT serverCommands(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous, std::uintptr_t data) {
    if (msg == kServerCommandMessage) {
        runServerCommand(*reinterpret_cast<EditorWindow*>(data), static_cast<ServerCommand>(wParam));
        return 0;
    }
    // Every other message goes on to the previous procedure.
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

}  // namespace

void installServerCommands(EditorWindow& window) {
    subclassWindow<serverCommands>(window.hwnd(), reinterpret_cast<std::uintptr_t>(&window));
}

void runServerCommand(EditorWindow& window, ServerCommand command) {
    // A wParam matching no ServerCommand runs nothing.
    switch (command) {
    case ServerCommand::SendToServers:
        sendToServers(window);
        break;
    case ServerCommand::SendItemFiles:
        sendItemFilesToServers(window);
        break;
    case ServerCommand::ServerSettings:
        openServersDialog(window.hwnd());
        break;
    }
}

}  // namespace ui
