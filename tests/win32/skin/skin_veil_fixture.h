// A plain test window whose controls are created before it is attached to
// the skin, with the veil on, a flat grey surface and a red theme colour so
// that border pixels can be told apart; the engine's settings come back
// after each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "skin/skin_engine.h"
#include "tests/win32/test_window.h"
#include "tests/win32/window_fixture.h"

namespace skin_test {

// Window class the fixture's top-level windows are registered with, their procedure being
// controlTestProc.
inline constexpr wchar_t kControlTestClass[] = L"RPGitemSkinVeilTestWindow";
// COLORREF keeps red in its low byte; a red theme sets border pixels apart from the grey surface,
// which is what themed() tests.
inline constexpr COLORREF kTheme = 0x000000FF;  // red
// 80 in every channel; veiled at alpha 100 it becomes 148 (80 + 175 * 100 / 255 in integer
// arithmetic).
inline constexpr COLORREF kBase = 0x00505050;

// What the test window's own procedure saw of owner-drawn items.
struct DrawItemLog {
    // WM_DRAWITEM messages that reached controlTestProc since SetUp.
    int count = 0;
    // GetObjectType of the DC in the last one, which tells a memory DC (OBJ_MEMDC) from a window
    // DC (OBJ_DC).
    DWORD lastDcType = 0;
};
// One log for the whole process; SetUp clears it so each test starts from zero.
inline DrawItemLog& drawItemLog() {
    static DrawItemLog log;
    return log;
}

// Answers owner-draw requests itself: draws nothing but records them, and gives every measured
// item a height of 16.
inline LRESULT CALLBACK controlTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        ++drawItemLog().count;
        drawItemLog().lastDcType = GetObjectType(item->hDC);
        return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class SkinControlTest : public testing::Test {
public:
    // Every control is a visible child with no id; style and exStyle add to that.
    static HWND addControl(HWND parent, const wchar_t* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h,
                           const wchar_t* text = L"") {
        return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }

protected:
    void SetUp() override {
        // Records the engine's theme and veil settings before replacing them with a flat theme and
        // a veil at alpha 100, so TearDown can put them back.
        engine_ = skin::SkinEngine::current();
        ASSERT_TRUE(engine_);
        const skin::SkinSettings& s = engine_->settings();
        saved_.pictureBytes = s.themePicture.bytes;
        saved_.baseColour = s.baseColour;
        saved_.themeColour = s.themeColour;
        saved_.pictureMode = s.pictureMode;
        savedVeil_ = s.veilEnabled;
        savedAlpha_ = s.veilAlpha;
        skin::ThemeArgs flat;
        flat.baseColour = kBase;
        flat.themeColour = kTheme;
        engine_->SetTheme(flat);
        engine_->SetOptions(true, 100);
        drawItemLog() = {};
    }
    void TearDown() override {
        // Skips windows a test has already destroyed.
        for (HWND hwnd : windows_) {
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        }
        pumpMessages();
        engine_->SetTheme(saved_);
        // A saved veil that was off is restored by passing no alpha; children stay skinned either
        // way.
        engine_->SetOptions(true, savedVeil_ ? std::optional<int>(savedAlpha_) : std::nullopt);
    }

    HWND createWindow(int width = 420, int height = 320) {
        HWND hwnd = createTopLevelTestWindow(kControlTestClass, controlTestProc, L"控件测试",
                                             WS_POPUP | WS_CLIPCHILDREN, 60, 60, width, height);
        windows_.push_back(hwnd);
        return hwnd;
    }
    // Attaches and shows the window; its index.
    int attach(HWND hwnd) {
        // Attaches before showing, then forces every child to erase and repaint its frame now, so
        // pixels are final once the pumping returns.
        EXPECT_TRUE(engine_->AttachWindow(hwnd, 25));
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pumpMessages();
        // Index 0 means the registry does not know the window.
        return engine_->registry().indexOf(hwnd);
    }
    // Dereferences without a check, so the index must name a live record.
    skin::WindowRecord& rec(int i) { return *engine_->record(i); }

    static COLORREF windowPixel(HWND hwnd, int x, int y) {
        // The window DC includes the non-client area, so (0, 0) is the window's top-left corner.
        HDC dc = GetWindowDC(hwnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }
    static SIZE windowSize(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    // The top-level window's surface pixel under the control's window
    // coordinates (x, y).
    COLORREF surfaceUnder(HWND control, int x, int y) {
        // The surface belongs to the top-level window in its client coordinates: the control's
        // window origin minus the top's client origin, plus (x, y); CLR_INVALID when that window
        // is not attached or has no surface DC.
        HWND top = GetAncestor(control, GA_ROOT);
        const skin::WindowRecord* r = engine_->record(engine_->registry().indexOf(top));
        if (!r || !r->surface.dc()) return CLR_INVALID;
        RECT window;
        GetWindowRect(control, &window);
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        return GetPixel(r->surface.dc(), window.left - origin.x + x, window.top - origin.y + y);
    }
    // Blends each channel toward white by alpha / 255 with integer division: at 100, 80 becomes
    // 148 and 255 stays 255.
    static COLORREF veiled(COLORREF c, int alpha = 100) {
        auto mix = [alpha](int v) { return v + (255 - v) * alpha / 255; };
        return RGB(mix(GetRValue(c)), mix(GetGValue(c)), mix(GetBValue(c)));
    }
    // Per channel, within the tolerance, to absorb rounding in blends.
    static bool similar(COLORREF a, COLORREF b, int tolerance = 4) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
               std::abs(GetGValue(a) - GetGValue(b)) <= tolerance && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
    }
    // Red (the theme colour) dominates.
    static bool themed(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110; }
    static int brightness(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

    skin::SkinEngine* engine_ = nullptr;
    skin::ThemeArgs saved_;
    bool savedVeil_ = false;
    // Same as the engine's default alpha, as SetOptionsCases expects after a one-argument
    // SetOptions.
    int savedAlpha_ = 160;
    std::vector<HWND> windows_;
};

}  // namespace skin_test
