/*
 * Starts OLE and then the skin engine, which starts GDI+, creates the main editor window, installs
 * the server commands, opens a file named on the command line and pumps messages through
 * processMessage until GetMessageW returns 0 or less. The window is reset explicitly so that it is
 * destroyed while GDI+ and OLE are still running. The skin engine and the OLE session then end in
 * reverse order of declaration.
 */
#include "ui/shell/application.h"

#include <objidl.h>
#include <gdiplus.h>
#include <ole2.h>

#include "skin/skin_engine.h"
#include "ui/files/item_files.h"
#include "ui/form/keyboard_navigation.h"
#include "ui/servers/server_commands.h"
#include "ui/shell/editor_window.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/startup_trace.h"
#include "ui/shell/tool_window.h"

namespace ui {

// ok_ records whether initialisation succeeded, so only a successful OleInitialize is balanced by
// OleUninitialize.
OleSession::OleSession() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}

OleSession::~OleSession() {
    if (ok_) OleUninitialize();
}

void processMessage(MSG& msg) {
    // The handlers short-circuit, so the first one that claims a message consumes it and it is
    // neither translated nor dispatched.
    if (translateMainMenuKeys(msg) || moveFocusOnTab(msg) || selectAllOnCtrlA(msg) || translateToolWindowKeys(msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int runApplication(HINSTANCE instance) {
    startupMark("entered");
    OleSession ole;
    startupMark("OLE started");
    // The skin engine starts GDI+; it exists before the window and goes after it.
    skin::SkinEngine skin;
    startupMark("GDI+ started");
    auto window = EditorWindow::create(instance, {});
    if (!window) {
        MessageBoxW(nullptr, L"主窗口创建失败。", L"信息：", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return 1;
    }
    installServerCommands(*window);
    openCommandLineFile(*window, GetCommandLineW());
    startupMark("message loop");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) processMessage(msg);
    // This runs before the skin and OLE destructors, which still have to be live while the window
    // and its controls are torn down.
    window.reset();
    // After a WM_QUIT, wParam holds the code given to PostQuitMessage, which is 0 when the editor
    // window quits.
    return static_cast<int>(msg.wParam);
}

}  // namespace ui
