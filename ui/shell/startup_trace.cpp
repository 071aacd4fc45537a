/*
 * Appends a timing line to the trace file at each start-up mark, and does nothing when the
 * environment variable is unset or its value does not fit in MAX_PATH characters.
 */
#include "ui/shell/startup_trace.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace ui {
namespace {

unsigned long long ticksOf(FILETIME time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The trace file, read once; empty when tracing is off.
const std::wstring& traceFile() {
    static const std::wstring file = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetEnvironmentVariableW(L"RPGITEM_STARTUP_TRACE", path, MAX_PATH);
        // GetEnvironmentVariableW returns 0 for a missing variable and MAX_PATH or more when the
        // buffer is too small; either leaves tracing off.
        return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
    }();
    return file;
}

}  // namespace

void startupMark(const char* what) {
    if (traceFile().empty()) return;
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
    GetSystemTimePreciseAsFileTime(&now);
    // FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds: 12,345,678 units
    // print as "   1234.6".
    const double ms = static_cast<double>(ticksOf(now) - ticksOf(created)) / 10000.0;
    if (FILE* out = _wfopen(traceFile().c_str(), L"a")) {
        std::fprintf(out, "%9.1f %s\n", ms, what);
        std::fclose(out);
    }
}

}  // namespace ui
