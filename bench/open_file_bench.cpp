// Opening a 15 MB item file in the real window under Wine: from the click's
// handler to the repainted window, with the controls filled and the output
// recomposed. Each shape runs in a process of its own, so that its peak
// working set is its own; the table is printed against the file's size.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/bench_clock.h"
#include "bench/hard_item_files.h"
#include "skin/gdiplus_owners.h"
#include "ui/files/item_files.h"
#include "ui/kit/information_box.h"
#include "ui/shell/editor_window.h"

using namespace ui;

namespace {

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS memory() {
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

// One shape, in this process: prints one row.
int openOne(int shape, std::size_t size) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"rpgitem-open-bench-" + std::to_wstring(shape) + L".ini";
    std::size_t fileSize = 0;
    {
        const std::string bytes = bench::hardFile(shape, size);
        fileSize = bytes.size();
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    skin::GdiplusSession gdiplus;
    // A message (a refused file) is printed, not shown: nobody is there to close it.
    replaceInformationBox(
        [](std::string_view text) { std::printf("  message: %.*s\n", static_cast<int>(text.size()), text.data()); });
    auto window = EditorWindow::create(GetModuleHandleW(nullptr), {.show = true, .quitOnClose = false});
    if (!window) return 1;
    pump();
    const std::size_t before = memory().WorkingSetSize;
    const double start = nowMs();
    const bool opened = openItemFile(*window, path);
    std::fflush(stdout);
    RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double took = nowMs() - start;
    pump();
    const std::size_t peak = memory().PeakWorkingSetSize;
    DeleteFileW(path.c_str());
    std::printf("%-24s %s %6.2f s   peak working set %6.1f MB, %5.1f x the file beyond the window's %.1f MB\n",
                bench::kHardShapeNames[shape], opened ? "opened" : "REFUSED", took / 1000.0, megabytes(peak),
                static_cast<double>(peak - std::min(peak, before)) / static_cast<double>(fileSize), megabytes(before));
    return opened ? 0 : 1;
}

}  // namespace

// [KB]: files of that size (15 MB by default); SHAPE KB: that shape alone.
int wmain(int argc, wchar_t** argv) {
    const std::size_t kilobytes = argc > 1 ? static_cast<std::size_t>(_wtoi(argv[argc > 2 ? 2 : 1])) : 15 * 1024;
    if (argc > 2) return openOne(_wtoi(argv[1]), kilobytes << 10);
    std::printf("item files of %zu KB opened in the window: seconds, and peak working set\n", kilobytes);
    std::fflush(stdout);
    int status = 0;
    for (int shape = 0; shape < bench::kHardShapeCount; ++shape) {
        std::wstring command =
            L"\"" + std::wstring(argv[0]) + L"\" " + std::to_wstring(shape) + L" " + std::to_wstring(kilobytes);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            return 1;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        status |= static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return status;
}
