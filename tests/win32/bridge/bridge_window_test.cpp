// The client bridge's Win32 side inside one process: the code page 936
// bytes, the pumping wait, the lookup over windows of our own, a run typed
// into a window of our own, and the deliver button of the real main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bridge/delivery.h"
#include "bridge/game_window.h"
#include "bridge/win32_game_platform.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/servers/delivery_handler.h"

using namespace ui;

namespace {

// A private message in the WM_APP range, so no system message shares its number; record counts it,
// which lets the pumping tests see whether a posted message was dispatched.
constexpr UINT kProbeMessage = WM_APP + 77;

// What one of our own test windows received.
struct Received {
    // Each WM_CHAR's wParam and lParam in arrival order; record swallows these, so they never
    // reach the default procedure.
    std::vector<std::pair<WPARAM, LPARAM>> chars;
    std::vector<std::string> titles;  // WM_SETTEXT as the window got it (ANSI: bytes)
    // Counts kProbeMessage only; timers counts WM_TIMER of any timer id.
    int probes = 0;
    int timers = 0;
};

// Chosen at compile time by character size: an ANSI window's lParam is copied as the bytes it got,
// a Unicode window's UTF-16 is turned into UTF-8, so both kinds compare as std::string.
template <typename Char>
std::string asBytes(LPARAM text) {
    if constexpr (sizeof(Char) == 1) {
        return reinterpret_cast<const char*>(text);
    } else {
        return utf8(reinterpret_cast<const wchar_t*>(text));
    }
}

// The one body behind both window procedures; `ansi` picks the A or W call matching the window's
// class so the user-data pointer and the default handling agree with how the text was sent.
LRESULT record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool ansi) {
    auto* seen = reinterpret_cast<Received*>(ansi ? GetWindowLongPtrA(hwnd, GWLP_USERDATA)
                                                  : GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pointer is zero until the constructor stores it after CreateWindowEx returns, so
    // messages sent during creation pass to the default procedure unrecorded.
    if (seen) {
        switch (msg) {
        case WM_CHAR:
            seen->chars.emplace_back(wParam, lParam);
            return 0;
        case WM_SETTEXT:
            seen->titles.push_back(ansi ? asBytes<char>(lParam) : asBytes<wchar_t>(lParam));
            // Falls through to the default procedure rather than returning, so the text is still
            // set and windowText can read it back.
            break;
        case kProbeMessage:
            ++seen->probes;
            return 0;
        case WM_TIMER:
            ++seen->timers;
            return 0;
        }
    }
    return ansi ? DefWindowProcA(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ansiProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return record(hwnd, msg, wParam, lParam, true);
}

LRESULT CALLBACK unicodeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return record(hwnd, msg, wParam, lParam, false);
}

// A top-level window of this process that records what it receives.
class TestWindow {
public:
    // Picks the class, and so whether WM_CHAR and WM_SETTEXT arrive as code-page bytes or as
    // UTF-16.
    enum Kind { Ansi, Unicode };
    TestWindow(Kind kind, std::string_view title, bool visible) {
        // A function-local static runs the registration once per process; a second RegisterClass
        // of the same name would fail. The result is true only if both classes registered.
        static const bool registered = [] {
            WNDCLASSA a{};
            a.lpfnWndProc = ansiProc;
            a.hInstance = GetModuleHandleW(nullptr);
            a.lpszClassName = "BridgeTestAnsi";
            WNDCLASSW w{};
            w.lpfnWndProc = unicodeProc;
            w.hInstance = GetModuleHandleW(nullptr);
            w.lpszClassName = L"BridgeTestUnicode";
            return RegisterClassA(&a) && RegisterClassW(&w);
        }();
        EXPECT_TRUE(registered);
        // Hidden windows matter: the lookup must skip any window without WS_VISIBLE.
        const DWORD style = WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0);
        if (kind == Ansi) {
            // The title's bytes are handed over unconverted, so only its ASCII part reads back the
            // same on every code page; the lookup test compares just its last five characters.
            hwnd_ = CreateWindowExA(0, "BridgeTestAnsi", std::string(title).c_str(), style, 10, 10, 200, 100, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
            // Stored after creation; from here on every message reaches record with this object's
            // Received.
            SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
        } else {
            hwnd_ = CreateWindowExW(0, L"BridgeTestUnicode", wide(title).c_str(), style, 10, 10, 200, 100, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
        }
        EXPECT_TRUE(hwnd_);
    }
    // Destroys only if the handle still names a window.
    ~TestWindow() {
        if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }
    // The window keeps a pointer to seen_ inside this object, so copies are forbidden; declaring
    // them deleted also leaves no implicit move.
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // The HWND's bits as the bridge's id, the form WindowInfo::handle and the platforms use.
    bridge::WindowId id() const { return reinterpret_cast<bridge::WindowId>(hwnd_); }
    const Received& seen() const { return seen_; }
    // Puts this window at the top of the Z order without moving or resizing it; the lookup test
    // uses it to change which window is highest.
    void raise() const { SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

private:
    Received seen_;
    HWND hwnd_ = nullptr;
};

// The text after the last backslash or slash, as UTF-8; with no separator find_last_of gives npos,
// and npos + 1 wraps to 0, giving the whole path.
std::string ownExecutableName() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    return utf8(name.substr(name.find_last_of(L"\\/") + 1));
}

TEST(CodePage936, EachCharacterBecomesItsGbkBytesOrOneQuestionMark) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"/rpgitem sword give", "/rpgitem sword give"},
        {"中", "\xD6\xD0"},
        {"『Qelvo』",
         "\xA1\xBA"
         "Qelvo"
         "\xA1\xBB"},
        {"你好 é", "\xC4\xE3\xBA\xC3 \xA8\xA6"},
        {"a😀b", "a?b"},     // beyond the Basic Multilingual Plane: one "?"
        {"x\xFFy", "x?y"},  // malformed UTF-8 is one unrepresentable character
        {"ก", "?"},         // Thai has no GBK form
        {"a\tb\r\nc", "a\tb\r\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge::toCodePage936(c.utf8), c.bytes) << c.utf8;

    // 100000 characters of three UTF-8 bytes each (300000 bytes) must come out as exactly 200000
    // bytes; the size check fixes the count and the search checks every byte is 0xD6 or 0xD0.
    std::string longLine;
    for (int i = 0; i < 100000; ++i) longLine += "中";
    const std::string bytes = bridge::toCodePage936(longLine);
    ASSERT_EQ(bytes.size(), 200000u);
    EXPECT_EQ(bytes.find_first_not_of("\xD6\xD0"), std::string::npos);
}

// A posted message waits in the queue even for a hidden window; it stays undispatched through the
// zero and negative waits and is counted once a 1 ms wait pumps.
TEST(PumpingDelay, ZeroOrLessReturnsAtOnceWithoutProcessing) {
    TestWindow window(TestWindow::Unicode, "probe", false);
    PostMessageW(window.hwnd(), kProbeMessage, 0, 0);
    EXPECT_TRUE(bridge::pumpingDelay(0));
    EXPECT_TRUE(bridge::pumpingDelay(-5));
    EXPECT_EQ(window.seen().probes, 0);
    EXPECT_TRUE(bridge::pumpingDelay(1));
    EXPECT_EQ(window.seen().probes, 1);
}

TEST(PumpingDelay, KeepsProcessingMessagesWhileItWaits) {
    TestWindow window(TestWindow::Unicode, "probe", false);
    // A 10 ms timer over a 150 ms wait must fire at least twice, which shows the wait dispatches
    // throughout rather than once.
    SetTimer(window.hwnd(), 1, 10, nullptr);
    PostMessageW(window.hwnd(), kProbeMessage, 0, 0);
    EXPECT_TRUE(bridge::pumpingDelay(150));
    KillTimer(window.hwnd(), 1);
    EXPECT_EQ(window.seen().probes, 1);
    EXPECT_GE(window.seen().timers, 2) << "a timer of 10 ms fired fewer than twice in 150 ms";
}

TEST(PumpingDelay, StopsAtTheQuitMessageAndLeavesItForTheMainLoop) {
    // PostQuitMessage only flags the queue; both waits must see WM_QUIT and report false.
    PostQuitMessage(7);
    EXPECT_FALSE(bridge::pumpingDelay(5000));
    EXPECT_FALSE(bridge::pumpingDelay(300)) << "every later wait of the run stops as well";
    MSG msg;
    // The quit message must still be retrievable with its exit code 7, so pumpingDelay left it in
    // place; removing it here keeps it from stopping later tests.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(GameWindowLookup, FindsAProcessByItsExecutableNameIgnoringAsciiCase) {
    const std::string own = ownExecutableName();
    std::string upper = own;
    // Raises ASCII letters only; other bytes, including UTF-8 ones, stay as they are.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_EQ(bridge::findProcessId(own, false), GetCurrentProcessId());
    EXPECT_EQ(bridge::findProcessId(upper, false), GetCurrentProcessId());
    // With true the name must match exactly, so the upper-case form finds nothing, and a miss
    // returns 0.
    EXPECT_EQ(bridge::findProcessId(own, true), GetCurrentProcessId());
    EXPECT_EQ(bridge::findProcessId(upper, true), 0u);
    // A longer name, or one with its last four characters dropped, is no match: the whole name
    // must agree, not a prefix.
    EXPECT_EQ(bridge::findProcessId(own + "2", false), 0u);
    EXPECT_EQ(bridge::findProcessId(own.substr(0, own.size() - 4), false), 0u);
}

TEST(GameWindowLookup, ChoosesTheVisibleWindowHighestInTheZOrder) {
    const DWORD self = GetCurrentProcessId();
    TestWindow hidden(TestWindow::Unicode, "hidden one", false);
    // The process has only a hidden window here, so no window qualifies.
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "", false), nullptr) << "only a hidden window: none";

    TestWindow first(TestWindow::Ansi, "窗口甲 First", true);
    TestWindow second(TestWindow::Unicode, "Second", true);
    second.raise();
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "", false), second.hwnd());
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "", false), second.hwnd()) << "a second lookup agrees";
    first.raise();
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "", false), first.hwnd());
    // A non-empty filter with true matches part of a title or class regardless of case: "SECOND"
    // finds "Second" and "testunicode" finds "BridgeTestUnicode"; the hidden window stays out even
    // when its title matches.
    EXPECT_EQ(bridge::findProcessWindow(self, "SECOND", true, "", false), second.hwnd());
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "testunicode", true), second.hwnd());
    EXPECT_EQ(bridge::findProcessWindow(self, "hidden", true, "", false), nullptr);
    // Minimising keeps WS_VISIBLE set, so the window still qualifies.
    ShowWindow(first.hwnd(), SW_MINIMIZE);
    EXPECT_EQ(bridge::findProcessWindow(self, "", false, "", false), first.hwnd()) << "minimised is still visible";

    // The enumeration reads each window's owner, title and class.
    const std::vector<bridge::WindowInfo> all = bridge::enumerateTopLevelWindows();
    auto found =
        std::find_if(all.begin(), all.end(), [&](const bridge::WindowInfo& w) { return w.handle == first.id(); });
    ASSERT_NE(found, all.end());
    EXPECT_EQ(found->processId, self);
    EXPECT_EQ(found->threadId, GetCurrentThreadId());
    EXPECT_EQ(found->className, "BridgeTestAnsi");
    EXPECT_EQ(found->title.substr(found->title.size() - 5), "First");
}

// The real platform, aimed at a window of our own and without synthesised
// keys or real pauses: what the game window receives from a whole run.
class OwnWindowPlatform : public bridge::Win32GamePlatform {
public:
    // Only the lookup, the foreground calls, the keys and the waits are replaced; characters and
    // titles still go through Win32GamePlatform to the real window.
    explicit OwnWindowPlatform(bridge::WindowId window) : window_(window) {}
    bridge::GameLookup findGame() override { return {bridge::GameStatus::Found, window_}; }
    void forceForeground(bridge::WindowId) override {}
    bool isForeground(bridge::WindowId) override { return true; }
    void synthesiseKey(unsigned virtualKey) override { keys.push_back(virtualKey); }
    // Ignores the requested pause and pumps for 1 ms, so posted characters are dispatched as the
    // run goes on; returns false if WM_QUIT is seen.
    bool wait(int) override { return bridge::pumpingDelay(1); }
    // Virtual-key codes in the order the run asked for them.
    std::vector<unsigned> keys;

private:
    bridge::WindowId window_;
};

TEST(Win32Delivery, AWholeRunReachesTheWindowAsGbkBytesOneMessageEach) {
    TestWindow game(TestWindow::Ansi, "Minecraft", true);
    std::string longLine;
    for (int i = 0; i < 50000; ++i) longLine += "中";
    OwnWindowPlatform platform(game.id());
    const std::string output = "/rpgitem 剑 give\r\n\r\na😀b\r\n" + longLine + "\r\n";
    EXPECT_EQ(bridge::deliverCommands(platform, output), bridge::RunResult::Completed);
    // Dispatches what is still posted after the last wait, before the window's record is read.
    bridge::pumpingDelay(1);

    std::vector<std::pair<WPARAM, LPARAM>> expected;
    // The empty line contributes no characters, and the emoji line comes through as "a?b".
    for (const char* line : {"/rpgitem 剑 give", "", "a😀b"}) {
        for (char byte : bridge::toCodePage936(line)) expected.emplace_back(static_cast<unsigned char>(byte), 0);
    }
    for (int i = 0; i < 50000; ++i) {
        expected.emplace_back(0xD6, 0);
        expected.emplace_back(0xD0, 0);
    }
    EXPECT_EQ(game.seen().chars.size(), expected.size());
    EXPECT_TRUE(game.seen().chars == expected) << "the characters differ from the lines' bytes";
    // 27 and 13 are VK_ESCAPE and VK_RETURN: one Escape first, then eight Returns over the run.
    EXPECT_EQ(platform.keys, (std::vector<unsigned>{27, 13, 13, 13, 13, 13, 13, 13, 13}));
    // The titles, as an ANSI window gets them on this system's code page.
    const std::vector<std::string> titles = game.seen().titles;
    ASSERT_EQ(titles.size(), 7u);
    // An ANSI window receives titles converted to the system code page, so the bytes can be
    // compared only where that page is 936; the last title, back to "Minecraft", holds everywhere.
    if (GetACP() == 936) {
        EXPECT_EQ(titles[0], bridge::toCodePage936(bridge::kAcquiredTitle));
        EXPECT_EQ(titles[4], bridge::toCodePage936(bridge::progressTitle(4)));
        EXPECT_EQ(titles[5], bridge::toCodePage936(bridge::kFinishedTitle));
    }
    EXPECT_EQ(titles[6], "Minecraft");
}

TEST(Win32Delivery, TitlesArriveWholeAtAUnicodeWindowOnAnySystem) {
    TestWindow game(TestWindow::Unicode, "Minecraft", true);
    bridge::Win32GamePlatform platform;
    platform.setTitle(game.id(), bridge::kFinishedTitle);
    // Readable back because record passes WM_SETTEXT on to the default procedure.
    EXPECT_EQ(windowText(game.hwnd()), bridge::kFinishedTitle);
    EXPECT_EQ(game.seen().titles, (std::vector<std::string>{std::string(bridge::kFinishedTitle)}));
}

TEST(Win32Delivery, AClosedWindowIsNoLongerAWindowAndTakesNoCharacters) {
    bridge::Win32GamePlatform platform;
    bridge::WindowId gone;
    {
        TestWindow game(TestWindow::Ansi, "Minecraft", true);
        gone = game.id();
        EXPECT_TRUE(platform.isWindow(gone));
        EXPECT_FALSE(platform.isMinimised(gone));
    }
    // The id outlives its window; every call on it must fail rather than act.
    EXPECT_FALSE(platform.isWindow(gone));
    EXPECT_FALSE(platform.postChar(gone, 'a', 0));
    EXPECT_FALSE(platform.isForeground(gone));
}

// Answers as a game window that takes everything; counts lookups and
// records the characters; runs `during` inside the first wait.
class ScriptedPlatform : public bridge::GamePlatform {
public:
    bridge::GameLookup findGame() override {
        ++lookups;
        // A fixed id with no window behind it; every other call here succeeds, so only the
        // button's own logic decides what happens.
        return {bridge::GameStatus::Found, 0x1234};
    }
    bool isWindow(bridge::WindowId) override { return true; }
    bool isMinimised(bridge::WindowId) override { return false; }
    void setTitle(bridge::WindowId, std::string_view) override {}
    void activate(bridge::WindowId) override {}
    void forceForeground(bridge::WindowId) override {}
    bool isForeground(bridge::WindowId) override { return true; }
    void synthesiseKey(unsigned) override {}
    // Passes UTF-8 through unchanged, so the recorded characters compare directly with the
    // composed text.
    std::string encodeLine(std::string_view utf8Text) override { return std::string(utf8Text); }
    bool postChar(bridge::WindowId, std::uintptr_t wParam, std::intptr_t) override {
        // Keeps the low byte of each wParam.
        chars += static_cast<char>(wParam);
        return true;
    }
    bool wait(int) override {
        // Post-increment compares the old count, so `during` runs in the first wait only, even if
        // it starts waits of its own.
        if (waits++ == 0 && during) during();
        return true;
    }
    void showMessage(std::string_view) override {}

    int lookups = 0;
    int waits = 0;
    std::string chars;
    std::function<void()> during;
};

class DeliverButtonTest : public EditorWindowTest {
protected:
    // Clears the test platform before the base teardown so the editor holds no pointer to a
    // platform that went out of scope with its test.
    void TearDown() override {
        useGamePlatformForTesting(nullptr);
        EditorWindowTest::TearDown();
    }
};

TEST_F(DeliverButtonTest, ARunRefusesASecondOneAndTheWindowStaysResponsive) {
    type("编辑框2", "ab");
    // The three commands joined without line breaks, because ScriptedPlatform records characters
    // but not the Return keys between lines.
    const std::string lines = "/rpgitem ab remove/rpgitem ab create/rpgitem ab give";
    ScriptedPlatform platform;
    useGamePlatformForTesting(&platform);
    bool buttonEnabledDuringRun = true;
    bool inProgressDuringRun = false;
    std::string outputAfterEdit;
    // Runs inside the first wait, while the click's run is still in progress.
    platform.during = [&] {
        buttonEnabledDuringRun = IsWindowEnabled(control("按钮1")) != FALSE;
        inProgressDuringRun = deliveryInProgress();
        click("按钮1");        // refused: one run at a time
        type("编辑框2", "c");  // the form still recomposes meanwhile
        outputAfterEdit = output();
    };
    click("按钮1");
    EXPECT_EQ(platform.lookups, 1) << "a second run started inside the first";
    EXPECT_FALSE(buttonEnabledDuringRun);
    EXPECT_TRUE(inProgressDuringRun);
    // "/rpgitem abc remove" is 19 characters, plus "\r\n" makes the 21 compared.
    EXPECT_EQ(outputAfterEdit.substr(0, 21), "/rpgitem abc remove\r\n");
    // Still "ab": the run keeps the text it read at the click, and the edit made during it goes to
    // the next run.
    EXPECT_EQ(platform.chars, lines) << "the run types the text it read at the click";
    EXPECT_TRUE(IsWindowEnabled(control("按钮1")));
    EXPECT_FALSE(deliveryInProgress());

    click("按钮1");  // the next run is a run of its own, of the text as it is now
    EXPECT_EQ(platform.lookups, 2);
    EXPECT_EQ(platform.chars, lines + "/rpgitem abc remove/rpgitem abc create/rpgitem abc give");
}

// Shared with recordQuestion, a free function without captures, which collects each question and
// replies with `answer`.
std::vector<std::string> questions;
bool answer = false;
bool recordQuestion(std::string_view text) {
    questions.emplace_back(text);
    return answer;
}

TEST_F(DeliverButtonTest, ValuesThePluginRefusesAreNamedAndAskedAboutBeforeAnythingIsTyped) {
    type("编辑框2", "霜 之刃");
    type("编辑框11", "abc十");
    ScriptedPlatform platform;
    useGamePlatformForTesting(&platform);
    const ConfirmBox previous = replaceConfirmBox(recordQuestion);
    // Cleared because these globals keep what an earlier test left.
    questions.clear();
    answer = false;
    click("按钮1");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("ID"), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("护甲：「abc十」"), std::string::npos) << questions[0];
    // Declining stops the run before findGame is ever called.
    EXPECT_EQ(platform.lookups, 0) << "refused: the game was not even looked for";
    answer = true;
    click("按钮1");
    EXPECT_EQ(platform.lookups, 1);
    EXPECT_NE(platform.chars.find("/rpgitem 霜 之刃 create"), std::string::npos) << "the output as composed";
    replaceConfirmBox(previous);
}

// The real button and the real platform, aimed at a window of our own: a
// line the chat would cut stops the run before the game is touched.
TEST_F(DeliverButtonTest, ALineOverTheChatLimitGetsItsMessageAndNothingIsTyped) {
    TestWindow game(TestWindow::Ansi, "Minecraft", true);
    OwnWindowPlatform platform(game.id());
    useGamePlatformForTesting(&platform);
    std::string hundred = "/rpgitem a lore ";  // 16 units, then 84 Chinese characters
    for (int i = 0; i < 84; ++i) hundred += "中";
    const std::string first = "/rpgitem a remove";
    // Lines of 17, 100, 101 and 102 units; the message names the third, the first over 100.
    setText("编辑框1", first + "\r\n" + hundred + "\r\n" + hundred + "中\r\n" + hundred + "中中\r\n");

    MessageBoxSeen seen;
    // #32770 is the dialog class of a message box; the watch reads and confirms it so the click
    // can return.
    ModalWatch watch(L"#32770", [&seen](HWND box) { seen = readAndConfirm(box); });
    click("按钮1");
    ASSERT_TRUE(watch.finish()) << "no message box appeared";
    EXPECT_EQ(seen.caption, "信息：");
    EXPECT_TRUE(seen.hasIcon);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_EQ(seen.texts[0], bridge::overlongLineMessage({3, 101}));
    EXPECT_NE(seen.texts[0].find("第3条指令长101个字符"), std::string::npos);
    // Lets any posted character arrive before checking that none did.
    pumpMessages(50);
    EXPECT_TRUE(game.seen().chars.empty()) << "characters reached the game";
    EXPECT_TRUE(game.seen().titles.empty()) << "the game's title was changed";
    EXPECT_TRUE(platform.keys.empty()) << "a key was pressed";
    EXPECT_TRUE(IsWindowEnabled(control("按钮1")));

    // Exactly 100 units go through, as their GBK bytes.
    setText("编辑框1", first + "\r\n" + hundred + "\r\n");
    click("按钮1");
    pumpMessages(50);
    std::vector<std::pair<WPARAM, LPARAM>> expected;
    for (const std::string& line : {first, hundred}) {
        for (char byte : bridge::toCodePage936(line)) expected.emplace_back(static_cast<unsigned char>(byte), 0);
    }
    EXPECT_TRUE(game.seen().chars == expected) << game.seen().chars.size() << " characters arrived";
    // One Escape, then four Returns for the two lines.
    EXPECT_EQ(platform.keys, (std::vector<unsigned>{27, 13, 13, 13, 13}));
}

}  // namespace
