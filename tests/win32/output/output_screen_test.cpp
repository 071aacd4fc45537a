// What the screen shows of the output box after each step of real key
// presses, against the same box painted afresh. The keys go where the focus
// already is (nothing moves the focus or activates a window between them),
// so nothing but the box's own painting can bring its pixels up to date.
#include <algorithm>
#include <sstream>
#include <variant>

#include "tests/win32/window_fixture.h"
#include "ui/kit/win_text.h"
#include "ui/output/output_box.h"

using namespace ui;

namespace {

// The pixels the screen shows in a window's client area.
struct Capture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
};

Capture captureClient(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Capture capture{client.right, client.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), capture.width, -capture.height, 1, 32, BI_RGB};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    capture.pixels.assign(first, first + static_cast<std::size_t>(capture.width) * capture.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return capture;
}

// The caret blinks on its own clock: its column is left out of the comparison.
RECT caretArea(HWND box) {
    if (GetFocus() != box) return {};
    POINT at{};
    GetCaretPos(&at);
    return {at.x - 2, at.y, at.x + 4, at.y + editLineHeight(box)};
}

// The rows in which two captures differ, outside `ignored`; empty when alike.
std::string differingRows(const Capture& shown, const Capture& fresh, const RECT& ignored) {
    std::ostringstream rows;
    int count = 0;
    for (int y = 0; y < std::min(shown.height, fresh.height); ++y) {
        for (int x = 0; x < std::min(shown.width, fresh.width); ++x) {
            const POINT p{x, y};
            if (PtInRect(&ignored, p)) continue;
            const std::size_t i = static_cast<std::size_t>(y) * shown.width + x;
            if ((shown.pixels[i] & 0xFFFFFF) == (fresh.pixels[i] & 0xFFFFFF)) continue;
            if (count++ < 8) rows << " row " << y << " (x " << x << ")";
            break;
        }
    }
    if (count) rows << " — " << count << " rows differ";
    return rows.str();
}

void pressAndRelease(BYTE key, DWORD flags = 0) {
    keybd_event(key, 0, flags, 0);
    keybd_event(key, 0, flags | KEYEVENTF_KEYUP, 0);
}

// Keys as the keyboard sends them, to the window that has the focus.
void typeKeys(std::string_view text) {
    for (char ch : text) {
        if (ch == '\n') {
            pressAndRelease(VK_RETURN);
            continue;
        }
        const SHORT scan = VkKeyScanW(static_cast<wchar_t>(ch));
        const bool shift = (scan >> 8) & 1;
        if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
        pressAndRelease(static_cast<BYTE>(scan & 0xFF));
        if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    }
}

void chord(BYTE modifier, BYTE key) {
    keybd_event(modifier, 0, 0, 0);
    pressAndRelease(key);
    keybd_event(modifier, 0, KEYEVENTF_KEYUP, 0);
}

// One step of a sequence.
struct Type {
    std::string text;  // '\n' is Enter
};
struct Ctrl {
    char key;  // 'X', 'Y', VK_HOME, VK_END, ...
};
struct Key {
    BYTE key;  // VK_BACK, VK_PRIOR, ...
};
// A composition while the keys stay where they are: another field gets a
// character as a program would hand it over (no focus moves).
struct ComposeIn {
    const char* field;
    wchar_t ch;
};
using Step = std::variant<Type, Ctrl, Key, ComposeIn>;

std::string describe(const Step& step) {
    if (const auto* t = std::get_if<Type>(&step)) return "type \"" + t->text + "\"";
    if (const auto* c = std::get_if<Ctrl>(&step)) {
        return c->key == VK_HOME ? "Ctrl+Home" : c->key == VK_END ? "Ctrl+End" : std::string("Ctrl+") + c->key;
    }
    if (const auto* k = std::get_if<Key>(&step)) return "key " + std::to_string(k->key);
    const auto& c = std::get<ComposeIn>(step);
    return std::string("composition from ") + c.field;
}

struct Sequence {
    const char* name;
    const char* focus;     // where the keys go: the output box (编辑框1) or a field
    int descriptionLines;  // a long item scrolls the output box
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Sequence& s) { return out << s.name; }

const Sequence kSequences[] = {
    {"TypedLetterBackAndForth",
     "编辑框1",
     0,
     {Type{"Q"}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{'Y'}, Ctrl{'Y'}, Ctrl{'X'}, Type{"R"}, Ctrl{'X'}}},
    {"TwoLettersOneStepBack", "编辑框1", 0, {Type{"QW"}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{'Y'}, Ctrl{'Y'}, Ctrl{'Y'}}},
    {"AcrossLineEnds",
     "编辑框1",
     0,
     {Type{"\nnew\nlines"}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{'Y'}, Ctrl{'Y'}, Key{VK_BACK}, Key{VK_BACK},
      Key{VK_BACK}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{VK_HOME}, Type{"z"}, Ctrl{'X'}, Ctrl{'Y'}}},
    {"CompositionInBetween",
     "编辑框1",
     0,
     {Type{"Q"}, ComposeIn{"编辑框3", L'n'}, Ctrl{'X'}, Ctrl{'X'}, Ctrl{'Y'}, ComposeIn{"编辑框2", L'd'}, Ctrl{'X'},
      Type{"R"}, Ctrl{'X'}, Ctrl{'Y'}}},
    {"LongOutputScrolled",
     "编辑框1",
     60,
     {Type{"Q"}, Ctrl{'X'}, Ctrl{VK_HOME}, Ctrl{'Y'}, Ctrl{'X'}, ComposeIn{"编辑框13", L'w'}, Ctrl{'X'}, Ctrl{'X'},
      Ctrl{'Y'}, Key{VK_PRIOR}, Ctrl{'Y'}, Ctrl{'Y'}}},
    {"TypingInTheId", "编辑框2", 0, {Type{"d"}, Type{"e"}, Key{VK_BACK}, Type{"f g"}, Key{VK_BACK}}},
    {"TypingInTheIdOfALongItem", "编辑框2", 60, {Type{"d"}, Key{VK_BACK}, Key{VK_BACK}, Type{"x"}}},
    {"TypingTheLastDescriptionLine", "编辑框13", 3, {Type{"w"}, Type{"\n"}, Type{"v"}, Key{VK_BACK}, Key{VK_BACK}}},
};

class OutputScreenTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // The whole box on the display.
        RECT box;
        GetWindowRect(control("编辑框1"), &box);
        RECT frame;
        GetWindowRect(window_->hwnd(), &frame);
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        if (box.right > screenWidth) {
            SetWindowPos(window_->hwnd(), nullptr, frame.left - (box.right - screenWidth) - 8, frame.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SetForegroundWindow(window_->hwnd());
        pumpMessages(50);
    }

    // Compares the box on the screen with the box painted afresh.
    void expectScreenShowsTheBox(const std::string& step) {
        HWND box = control("编辑框1");
        const Capture shown = captureClient(box);
        const RECT caret = caretArea(box);
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        pumpMessages(30);
        const Capture fresh = captureClient(box);
        const std::string rows = differingRows(shown, fresh, caret);
        EXPECT_TRUE(rows.empty()) << "after " << step << ", the screen shows another box than painted afresh:" << rows
                                  << "\nthe box holds: " << output();
    }
};

class OutputSequenceTest : public OutputScreenTest, public testing::WithParamInterface<Sequence> {};

TEST_P(OutputSequenceTest, ScreenShowsWhatTheBoxHoldsAfterEachStep) {
    const Sequence& sequence = GetParam();
    std::string description;
    for (int i = 0; i < sequence.descriptionLines; ++i) description += "描述第" + std::to_string(i) + "行\r\n";
    if (!description.empty()) setText("编辑框13", description);
    type("编辑框2", "abc");
    HWND focus = control(sequence.focus);
    SetFocus(focus);
    const int end = GetWindowTextLengthW(focus);
    SendMessageW(focus, EM_SETSEL, end, end);
    SendMessageW(focus, EM_SCROLLCARET, 0, 0);
    pumpMessages(50);
    ASSERT_EQ(GetFocus(), focus);
    std::string steps;
    for (const Step& step : sequence.steps) {
        if (const auto* t = std::get_if<Type>(&step)) typeKeys(t->text);
        if (const auto* c = std::get_if<Ctrl>(&step)) chord(VK_CONTROL, static_cast<BYTE>(c->key));
        if (const auto* k = std::get_if<Key>(&step)) pressAndRelease(k->key);
        if (const auto* c = std::get_if<ComposeIn>(&step)) {
            HWND field = control(c->field);
            const int length = GetWindowTextLengthW(field);
            SendMessageW(field, EM_SETSEL, length, length);
            SendMessageW(field, WM_CHAR, c->ch, 1);
        }
        pumpMessages(80);
        ASSERT_EQ(GetFocus(), focus) << "the keys stay where they were";
        steps += (steps.empty() ? "" : ", ") + describe(step);
        expectScreenShowsTheBox(steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, OutputSequenceTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& sequence) { return sequence.param.name; });

// Line numbers past 65,535 and rows past 32,767 pixels, which the box's own
// 16-bit answers (the line at a point, a character's place) cannot hold.
TEST_F(OutputScreenTest, StepsInABoxOfMoreThan65535LinesFindTheirPlaceAndShowIt) {
    HWND box = control("编辑框1");
    constexpr int kLines = 66000, kChanged = 65900;
    std::string before;
    before.reserve(kLines * 20);
    for (int i = 0; i < kLines; ++i) before += "/rpgitem x " + std::to_string(i) + "\r\n";
    std::string after = before;
    const std::string line = "/rpgitem x " + std::to_string(kChanged) + "\r\n";
    after.replace(after.find(line), line.size(), "/rpgitem x changed\r\n");
    setText("编辑框1", before);
    setText("编辑框1", after);
    SetFocus(box);
    RECT client;
    GetClientRect(box, &client);
    struct Case {
        const char* step;
        BYTE key;
        int caretLine;  // where the caret is before the step
    };
    const Case cases[] = {{"Ctrl+X from the top", 'X', 0},
                          {"Ctrl+Y from the top", 'Y', 0},
                          {"Ctrl+X from the changed line", 'X', kChanged},
                          {"Ctrl+Y from the end", 'Y', kLines}};
    for (const Case& c : cases) {
        const auto from = SendMessageW(box, EM_LINEINDEX, c.caretLine, 0);
        SendMessageW(box, EM_SETSEL, from, from);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        chord(VK_CONTROL, c.key);
        pumpMessages(80);
        ASSERT_EQ(output(), c.key == 'X' ? before : after) << c.step;
        DWORD start = 0, end = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(SendMessageW(box, EM_LINEFROMCHAR, start, 0), kChanged) << c.step << ": the caret on the changed line";
        const auto first = static_cast<int>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
        EXPECT_LE(first, kChanged) << c.step;
        EXPECT_GT(first, kChanged - 40) << c.step << ": scrolled to it";
        expectScreenShowsTheBox(c.step);
    }
}

}  // namespace
