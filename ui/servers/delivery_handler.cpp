/*
 * Runs the deliver button through one file-wide DeliveryGate, with a test hook that swaps in
 * another game platform.
 */
#include "ui/servers/delivery_handler.h"

#include <windows.h>

#include <string>

#include "bridge/delivery.h"
#include "bridge/win32_game_platform.h"
#include "layout/control_names.h"
#include "ui/form/field_warnings.h"
#include "ui/kit/information_box.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

bridge::DeliveryGate gate;
bridge::GamePlatform* platformForTesting = nullptr;

// The run's messages are the program's: owned by the window, as every other.
class EditorGamePlatform : public bridge::Win32GamePlatform {
public:
    // Sends the platform's messages to the program's information box.
    void showMessage(std::string_view utf8) override { showInformation(utf8); }
};

}  // namespace

void startKeyboardDelivery(EditorWindow& window) {
    if (gate.busy()) return;
    HWND button = window.control(editor::kDeliverButton);
    const std::string commands = window.text(editor::kOutputBox);
    // An empty output box is sent without asking; otherwise the user may cancel over field
    // problems.
    if (!commands.empty() && !confirmSendingDespiteFieldProblems(window)) return;
    EditorGamePlatform platform;
    // The callback disables the button while busy and can run later, so it first checks that the
    // button still exists.
    gate.deliver(platformForTesting ? *platformForTesting : platform, commands, [button](bool busy) {
        if (button && IsWindow(button)) EnableWindow(button, busy ? FALSE : TRUE);
    });
}

bool deliveryInProgress() { return gate.busy(); }

void useGamePlatformForTesting(bridge::GamePlatform* platform) { platformForTesting = platform; }

}  // namespace ui
