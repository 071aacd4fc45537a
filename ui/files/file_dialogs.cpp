/*
 * Shows the item files' open, save-as and multiple-open common dialogs, with the filter and
 * default extension taken from the layout's text for the item file dialog. chooseFile and
 * chooseFilesToOpen call through two function pointers that start at the real dialogs. The replace
 * functions swap in another chooser and return the previous one. dialogFilter and defaultExtension
 * turn the layout's "description|pattern" text into what the dialogs take.
 */
#include "ui/files/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "layout/control_names.h"
#include "layout/layout.h"
#include "ui/kit/win_text.h"

namespace ui {

namespace {

std::string_view layoutFilter() { return editor::controlNamed(editor::kItemFileDialog).text; }

// What the open, save and multiple-open dialogs share: the item files'
// filter, the name buffer and the folder to start in. The strings and the
// buffer must outlive the dialog.
OPENFILENAMEW itemFileDialog(HWND owner, const std::wstring& filter, std::vector<wchar_t>& buffer,
                             const std::wstring& folder) {
    OPENFILENAMEW dialog{sizeof(dialog)};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    return dialog;
}

std::optional<std::wstring> showDialog(HWND owner, const FileChoice& choice) {
    const std::wstring filter = dialogFilter(layoutFilter());
    const std::wstring extension = defaultExtension(layoutFilter());
    // 32768 characters leaves room for a long path. Copying at most size-1 characters into the
    // zeroed buffer keeps the offered name NUL-terminated.
    std::vector<wchar_t> file(32768, L'\0');
    choice.name.copy(file.data(), std::min(choice.name.size(), file.size() - 1));
    OPENFILENAMEW dialog = itemFileDialog(owner, filter, file, choice.folder);
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (choice.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = choice.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Both a cancel and a failing dialog give nullopt.
    if (!chosen) return std::nullopt;
    return std::wstring(file.data());
}

FileChooser current = showDialog;

// With OFN_ALLOWMULTISELECT the buffer holds one full path, or the folder
// and then each name, NUL after each and two at the end.
std::vector<std::wstring> showMultipleDialog(HWND owner, const std::wstring& folder) {
    const std::wstring filter = dialogFilter(layoutFilter());
    // 65536 characters, so that many names chosen at once fit in the one buffer.
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    OPENFILENAMEW dialog = itemFileDialog(owner, filter, buffer, folder);
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST |
                   OFN_ALLOWMULTISELECT;
    if (!GetOpenFileNameW(&dialog)) return {};
    std::vector<std::wstring> parts;
    // The loop stops at the empty string that the closing pair of NULs makes. A single part is one
    // full path and is returned as it is.
    for (const wchar_t* part = buffer.data(); *part; part += wcslen(part) + 1) parts.emplace_back(part);
    if (parts.size() <= 1) return parts;
    std::vector<std::wstring> paths;
    // The folder ends in a backslash only at a drive root. For example, "C:\items" and "a.ini"
    // give "C:\items\a.ini", while "C:\" and "a.ini" give "C:\a.ini".
    const std::wstring base = parts[0].ends_with(L'\\') ? parts[0] : parts[0] + L"\\";
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(base + parts[i]);
    return paths;
}

FilesChooser currentMultiple = showMultipleDialog;

}  // namespace

std::optional<std::wstring> chooseFile(HWND owner, const FileChoice& choice) { return current(owner, choice); }

FileChooser replaceFileChooser(FileChooser chooser) {
    const FileChooser previous = current;
    // A null chooser brings back the real dialog.
    current = chooser ? chooser : showDialog;
    return previous;
}

std::vector<std::wstring> chooseFilesToOpen(HWND owner, const std::wstring& folder) {
    return currentMultiple(owner, folder);
}

FilesChooser replaceFilesChooser(FilesChooser chooser) {
    const FilesChooser previous = currentMultiple;
    currentMultiple = chooser ? chooser : showMultipleDialog;
    return previous;
}

std::wstring dialogFilter(std::string_view layoutFilter) {
    std::wstring filter = wide(layoutFilter);
    for (wchar_t& ch : filter) {
        if (ch == L'|') ch = L'\0';
    }
    // The first NUL ends the last pattern and the second ends the list. "配置文件（*.ini）|*.ini"
    // becomes "配置文件（*.ini）\0*.ini\0\0".
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

std::wstring defaultExtension(std::string_view layoutFilter) {
    // For "…|*.ini;*.txt" the text after "|*." is cut at ';' or '|', giving "ini". With no "|*."
    // in the filter there is no default extension.
    const std::size_t pattern = layoutFilter.find("|*.");
    if (pattern == std::string_view::npos) return {};
    const std::string_view rest = layoutFilter.substr(pattern + 3);
    return wide(rest.substr(0, rest.find_first_of(";|")));
}

}  // namespace ui
