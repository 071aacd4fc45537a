// Keystroke to complete output in the real window under Wine: one typed
// character in a field recomposes an item of N lines into the output box,
// and the window repaints what changed. The cost should follow the change,
// not the item: the 200-line figure is printed against the 3-line one.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "editor/compose.h"
#include "skin/gdiplus_owners.h"
#include "ui/form/item_editor.h"
#include "ui/kit/win_text.h"
#include "ui/preview/item_preview.h"
#include "ui/shell/application.h"
#include "ui/shell/editor_window.h"

using namespace ui;

namespace {

double workingSetKb() {
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize) / 1024.0;
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Fills the form so that it composes to `lines` output lines.
void fillItem(EditorWindow& window, int lines) {
    std::string description;
    for (int i = 0; i < lines - 4; ++i) description += "第" + std::to_string(i) + "行描述 &6金色文字\r\n";
    HWND box = window.control("编辑框13");
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(description).c_str()));
    SetWindowTextW(window.control("编辑框2"), L"legendary_sword");
    pump();
}

struct Medians {
    double repainted, written;
};

// The median keystroke-to-output times. With the item preview showing, the
// time runs on until the form check has updated it and it is repainted.
Medians measure(EditorWindow& window, int lines, int rounds) {
    const bool preview = window.preview().visible();
    fillItem(window, lines);
    HWND field = window.control("编辑框3");
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<double> samples, written;  // to the repainted window; to the written box
    for (int i = 0; i < rounds; ++i) {
        const double start = nowMs();
        SendMessageW(field, WM_CHAR, i % 2 ? L'\b' : L'a', 1);  // type, then erase
        written.push_back(nowMs() - start);
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        if (preview) {
            pump();
            RedrawWindow(window.preview().hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        samples.push_back(nowMs() - start);
        pump();
    }
    // Where the time goes: reading the form, composing, writing the box.
    double read = 0, compose = 0;
    for (int i = 0; i < rounds; ++i) {
        const double t0 = nowMs();
        const editor::ItemForm form = readItemForm(window);
        const double t1 = nowMs();
        const editor::CommandList commands = editor::composeCommands(form);
        read += t1 - t0;
        compose += nowMs() - t1;
    }
    std::printf("  read_form_ms=%.3f compose_ms=%.3f\n", read / rounds, compose / rounds);
    const size_t produced = window.output().text().size();
    std::sort(samples.begin(), samples.end());
    std::sort(written.begin(), written.end());
    std::printf(
        "keystroke_to_output%s lines=%d rounds=%d median_ms=%.2f p90_ms=%.2f max_ms=%.2f output_bytes=%zu "
        "(box written, before the repaint: median_ms=%.2f)\n",
        preview ? "_with_preview" : "", lines, rounds, samples[samples.size() / 2], samples[samples.size() * 9 / 10],
        samples.back(), produced, written[written.size() / 2]);
    return {samples[samples.size() / 2], written[written.size() / 2]};
}

// When the id box last finished a paint: the typed character on the screen.
double idPaintedAt = 0;

LRESULT CALLBACK notePaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    if (msg == WM_PAINT) idPaintedAt = nowMs();
    return result;
}

// A keystroke in the id of a big item: every output line changes. The
// median time until the typed character shows in the id box, and until the
// whole output is written and the window repainted with nothing left to do.
void measureIdKeystroke(EditorWindow& window, int lines, int rounds) {
    fillItem(window, lines);
    HWND id = window.control("编辑框2");
    SetWindowSubclass(id, notePaint, 1, 0);
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    std::vector<double> shown, complete, handled;
    for (int i = 0; i < rounds; ++i) {
        idPaintedAt = 0;
        const double start = nowMs();
        SendMessageW(id, WM_CHAR, i % 2 ? L'\b' : L'a', 1);  // type, then erase
        handled.push_back(nowMs() - start);
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump();  // the form check that follows each change
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        complete.push_back(nowMs() - start);
        shown.push_back(idPaintedAt - start);
    }
    RemoveWindowSubclass(id, notePaint, 1);
    // What the edit control alone charges for taking the whole text.
    HWND box = window.output().hwnd();
    const std::wstring text = wide(window.output().text());
    const double before = nowMs();
    SetWindowTextW(box, text.c_str());
    const double controlOnly = nowMs() - before;
    std::sort(shown.begin(), shown.end());
    std::sort(complete.begin(), complete.end());
    std::sort(handled.begin(), handled.end());
    std::printf("id_keystroke lines=%d rounds=%d output_bytes=%zu character_shown_median_ms=%.1f "
                "complete_output_median_ms=%.1f complete_max_ms=%.1f (keystroke handled: %.1f; the edit control "
                "taking the text alone: %.1f)\n",
                lines, rounds, window.output().text().size(), shown[shown.size() / 2], complete[complete.size() / 2],
                complete.back(), handled[handled.size() / 2], controlOnly);
}

}  // namespace

int main() {
    skin::GdiplusSession gdiplus;
    auto window = EditorWindow::create(GetModuleHandleW(nullptr), {.show = true, .quitOnClose = false});
    if (!window) return 1;
    pump();
    const double startUpSet = workingSetKb();
    std::printf("working_set_after_start_kb=%.0f\n", startUpSet);
    // A keystroke in the id of a big item (goal: the character at once, the
    // whole output within 1 s at 20,000 lines).
    measureIdKeystroke(*window, 200, 6);
    measureIdKeystroke(*window, 20000, 4);
    if (GetEnvironmentVariableW(L"RPGITEM_BENCH_ID_ONLY", nullptr, 0)) return 0;
    const Medians small = measure(*window, 3, 40);
    measure(*window, 100, 40);
    const Medians large = measure(*window, 200, 40);
    std::printf("ratio_200_to_3_lines=%.2f (goal <= 1.5); box written only: %.2f\n", large.repainted / small.repainted,
                large.written / small.written);
    // The same with the item preview beside the window.
    window->preview().show(true);
    pump();
    const Medians smallShown = measure(*window, 3, 40);
    const Medians largeShown = measure(*window, 200, 40);
    std::printf("ratio_200_to_3_lines_with_preview=%.2f (goal <= 1.5)\n", largeShown.repainted / smallShown.repainted);
    window->preview().show(false);
    pump();

    // A long session: 1,000 recompositions of a 100-line item, then the
    // keystroke again, and what the history holds against plain copies.
    fillItem(*window, 100);
    HWND field = window->control("编辑框3");
    for (int i = 0; i < 1000; ++i) SendMessageW(field, WM_CHAR, i % 2 ? L'\b' : L'a', 1);
    pump();
    const output::OutputHistory& history = window->history();
    std::size_t plain = 0;
    for (int i = 0; i < static_cast<int>(history.size()); ++i) plain += history.entryLength(i) + sizeof(std::string);
    std::printf("history entries=%zu history_bytes=%zu plain_copies_bytes=%zu ratio=%.1f\n", history.size(),
                history.memoryBytes(), plain, static_cast<double>(plain) / static_cast<double>(history.memoryBytes()));
    measure(*window, 100, 40);

    // The working set over 1,000 keystrokes on a 200-line item: it may grow
    // by what the history holds, not more.
    fillItem(*window, 200);
    for (int i = 0; i < 50; ++i) SendMessageW(field, WM_CHAR, i % 2 ? L'\b' : L'a', 1);  // settle the heap
    pump();
    const double setBefore = workingSetKb();
    const std::size_t historyBefore = history.memoryBytes();
    for (int i = 0; i < 1000; ++i) {
        SendMessageW(field, WM_CHAR, i % 2 ? L'\b' : L'a', 1);
        if (i % 50 == 0) pump();
    }
    pump();
    const double setAfter = workingSetKb();
    const double historyGrowth = static_cast<double>(history.memoryBytes() - historyBefore) / 1024.0;
    std::printf(
        "working_set_kb before=%.0f after_1000_keystrokes_200_lines=%.0f growth=%.0f history_growth=%.0f "
        "growth_beyond_history=%.0f\n",
        setBefore, setAfter, setAfter - setBefore, historyGrowth, setAfter - setBefore - historyGrowth);
    return 0;
}
