/*
 * Implements the same platform calls on Windows. Reading and writing named files goes to the ui
 * file functions, with paths converted to UTF-16. Standard input is read with ReadFile up to a
 * limit. Arguments and environment variables are read in UTF-16 and returned as UTF-8. Output goes
 * to a console as UTF-16 and to a pipe or file as raw bytes. Servers get the Win32 GBK converter
 * and password protector, and no permission warning is given.
 */
#include <windows.h>

#include <shellapi.h>

#include "bridge/win32_rcon_platform.h"
#include "cli/platform.h"
#include "editor/text.h"
#include "editor/unicode.h"
#include "ui/files/file_access.h"

namespace rpgitem {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// A console shows UTF-16 whatever its code page; a pipe or file gets the UTF-8 bytes.
void writeTo(DWORD which, std::string_view text) {
    const HANDLE handle = GetStdHandle(which);
    // Empty text and a missing handle are skipped, so nothing is written for them.
    if (text.empty() || handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
    if (isConsole(handle)) {
        const std::wstring wide = editor::toWide(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    while (!text.empty()) {
        DWORD written = 0;
        // The loop carries on after partial writes, and it stops on failure or when zero bytes are
        // written.
        if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

FileBytes fromUi(ui::FileBytes file) { return {std::move(file.bytes), std::move(file.problem), file.tooLarge}; }

}  // namespace

FileBytes readFileBytes(const std::string& path, std::size_t maxBytes) {
    return fromUi(ui::readWholeFile(editor::toWide(path), maxBytes));
}

FileBytes readStandardInput(std::size_t maxBytes) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = GetLastError();
            // A closed pipe or end of file ends the input normally; any other error fails the
            // read.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;
            return {std::nullopt, "读取失败（错误代码 " + std::to_string(error) + "）。"};
        }
        if (got == 0) break;
        bytes.append(buffer, got);
        if (bytes.size() > maxBytes) {
            return {std::nullopt, editor::fileAboveLimitProblem(maxBytes), true};
        }
    }
    return {std::move(bytes), {}};
}

std::string writeFileBytes(const std::string& path, std::string_view bytes) {
    return ui::writeFileInOneStep(editor::toWide(path), bytes);
}

std::optional<std::string> cp936ToUtf8(std::string_view bytes) { return ui::cp936ToUtf8(bytes); }

bridge::GbkConverter gbkConverter() { return bridge::win32GbkConverter(); }


bridge::PasswordProtector passwordProtector() { return bridge::win32PasswordProtector(); }

std::optional<std::string> environmentVariable(std::string_view name) {
    const std::wstring wideName = editor::toWide(name);
    // This first call asks only for the size, which includes the terminator; 0 means the variable
    // is not set.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    // The second call returns the length without the terminator, so the resize drops it.
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return editor::fromWide(value);
}

std::string defaultServersFile() { return editor::fromWide(bridge::serversFilePath()); }

// %APPDATA% belongs to its user: no warning to give.
std::string serversFileWarning(const std::string&) { return {}; }

// argc and argv are ignored. The arguments are parsed again from the UTF-16 command line so that
// non-ANSI characters survive, and index 1 skips the program name.
std::vector<std::string> arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) args.push_back(editor::fromWide(wide[i]));
    if (wide) LocalFree(wide);
    return args;
}

void writeOut(std::string_view text) { writeTo(STD_OUTPUT_HANDLE, text); }

void writeError(std::string_view text) { writeTo(STD_ERROR_HANDLE, text); }

bool errorIsTerminal() { return isConsole(GetStdHandle(STD_ERROR_HANDLE)); }

}  // namespace rpgitem
