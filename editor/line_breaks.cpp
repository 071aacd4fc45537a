#include "editor/line_breaks.h"

namespace editor {

namespace {

constexpr std::wstring_view kClosing = L"，。！？、；：）」』】》〉〕”’…—～,.!?;:)]}%";
constexpr std::wstring_view kOpening = L"（「『【《〈〔“‘([{";

// A character of a Latin word or number: kept together where it can be.
bool inLatinWord(wchar_t c) { return c < 0x80 && c != L' ' && !closesPhrase(c) && !opensPhrase(c); }

}  // namespace

bool closesPhrase(wchar_t c) { return kClosing.find(c) != std::wstring_view::npos; }

bool opensPhrase(wchar_t c) { return kOpening.find(c) != std::wstring_view::npos; }

std::size_t rowBreak(std::wstring_view row, std::size_t fit) {
    std::size_t cut = fit < 1 ? 1 : fit;
    if (cut >= row.size()) return row.size();
    std::size_t kept = cut;
    while (kept > 0 && (closesPhrase(row[kept]) || opensPhrase(row[kept - 1]))) --kept;
    // A row of nothing but marks breaks where it must.
    if (kept == 0) return cut;
    cut = kept;
    if (inLatinWord(row[cut]) && inLatinWord(row[cut - 1])) {
        std::size_t word = cut;
        while (word > 0 && inLatinWord(row[word - 1])) --word;
        if (word > 0) cut = word;
    }
    return cut;
}

}  // namespace editor
