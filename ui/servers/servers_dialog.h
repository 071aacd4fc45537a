// 服务器设置…: the servers file as a list the user edits. Fields of the chosen
// server on the right; 添加 adds the fields as a new server, 修改 stores them
// into the chosen one, 删除 removes it, 测试连接 logs in with the fields and
// reports; 保存 writes the file (passwords protected, never plain) and
// closes, 取消 or Esc closes without writing. Fields typed and not stored
// with 添加 or 修改 are never dropped unasked: switching servers, 保存 and
// closing ask first (保存 and closing: 添加并保存 or 修改并保存 / 不保存 / 取消).
#pragma once

#include <windows.h>

namespace ui {

// Modal: the owner is disabled until the dialog closes.
void openServersDialog(HWND owner);

// The dialog without its modal loop (tests drive it with messages).
HWND createServersDialog(HWND owner);

inline constexpr wchar_t kServersDialogClass[] = L"RPGitemServersDialog";
enum ServersDialogId : int {
    kServerListId = 301,
    kServerNameId,
    kServerHostId,
    kServerPortId,
    kServerPasswordId,
    kServerEncodingId,
    kServerTimeoutId,
    kServerEnabledId,
    kServerAddId,
    kServerUpdateId,
    kServerRemoveId,
    kServerTestId,
};

}  // namespace ui
