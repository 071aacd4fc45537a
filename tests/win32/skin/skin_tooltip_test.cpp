// The tooltip wrapper's operations, read back from the tooltip window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "skin/tooltip.h"
#include "tests/win32/test_window.h"
#include "tests/win32/window_fixture.h"

namespace {

// Hands every message to the default procedure, so whatever the tests read back comes from the
// tooltip control and the wrapper, not from the owner's own handling.
LRESULT CALLBACK ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Each test gets its own owner popup from SetUp; every test that makes a tooltip destroys that
// window itself before TearDown destroys the owner.
class TooltipTest : public testing::Test {
protected:
    void SetUp() override {
        owner_ = createTopLevelTestWindow(L"RPGitemTooltipOwner", ownerProc, L"提示", WS_POPUP, 40, 40, 300, 200);
        ASSERT_TRUE(owner_);
    }
    void TearDown() override {
        DestroyWindow(owner_);
        // Pumps after destroying so the destruction messages are handled before the next test
        // creates a window of the same class.
        pumpMessages();
    }
    // The tool as the tooltip window keeps it; false when it has none of that id.
    bool tool(HWND tip, UINT_PTR id, RECT* rect = nullptr, std::wstring* text = nullptr) const {
        wchar_t buffer[80] = {};
        TOOLINFOW info{};
        // Tools are looked up by the pair of owner window and id, so this succeeds only for a tool
        // the wrapper registered under owner_ with this id; the version 1 size asks for no newer
        // fields.
        info.cbSize = TTTOOLINFOW_V1_SIZE;
        info.hwnd = owner_;
        info.uId = id;
        info.lpszText = buffer;
        // TTM_GETTOOLINFOW returns zero when the pair is unknown, which is how a deleted tool
        // shows.
        if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) return false;
        if (rect) *rect = info.rect;
        if (text) {
            // Points lpszText at the buffer again before asking for the text; the 80 passed is the
            // buffer's length in characters, so longer text would come back cut.
            info.lpszText = buffer;
            SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
            *text = buffer;
        }
        return true;
    }
    HWND owner_ = nullptr;
};

}  // namespace

TEST_F(TooltipTest, CreatedOwnedByTheWindowAsATipOrABalloon) {
    // Both styles go through the same checks; SCOPED_TRACE names the one that failed.
    for (const bool balloon : {false, true}) {
        SCOPED_TRACE(balloon ? "balloon" : "tip");
        const skin::Tooltip tips = skin::Tooltip::create(owner_, balloon);
        ASSERT_TRUE(tips);
        wchar_t className[64] = {};
        GetClassNameW(tips.window(), className, 64);
        EXPECT_EQ(std::wstring(className), std::wstring(TOOLTIPS_CLASSW));
        // The tooltip is owned by the window it was created for, not a child of it.
        EXPECT_EQ(GetWindow(tips.window(), GW_OWNER), owner_);
        const LONG style = GetWindowLongW(tips.window(), GWL_STYLE);
        // TTS_ALWAYSTIP lets tips show while the owner is inactive, and this owner is never
        // activated here.
        EXPECT_TRUE(style & TTS_ALWAYSTIP);
        EXPECT_EQ((style & TTS_BALLOON) != 0, balloon);
        // Destroyed by hand in each round, before the next round creates the other kind.
        DestroyWindow(tips.window());
    }
}

TEST_F(TooltipTest, ToolsAreAddedMovedRelabelledAndDeletedByTheirIds) {
    skin::Tooltip tips = skin::Tooltip::create(owner_);
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips.addTool({0, 0, 20, 10}, L"最小化", 1));
    EXPECT_TRUE(tips.addTool({30, 0, 50, 10}, L"关闭", 2));
    EXPECT_EQ(SendMessageW(tips.window(), TTM_GETTOOLCOUNT, 0, 0), 2);
    RECT rect{};
    std::wstring text;
    ASSERT_TRUE(tool(tips.window(), 2, &rect, &text));
    EXPECT_EQ(text, L"关闭");
    // Moving and relabelling tool 2 must change its stored rectangle and text and nothing of tool
    // 1.
    tips.moveTool(2, {60, 4, 98, 22});
    tips.changeText(2, L"关闭窗口");
    ASSERT_TRUE(tool(tips.window(), 2, &rect, &text));
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.top, 4);
    EXPECT_EQ(rect.right, 98);
    EXPECT_EQ(rect.bottom, 22);
    EXPECT_EQ(text, L"关闭窗口");
    ASSERT_TRUE(tool(tips.window(), 1, nullptr, &text));
    EXPECT_EQ(text, L"最小化") << "the other tool is untouched";
    // Deleting by id removes only that tool: the count drops to one and only id 2 is still found.
    tips.deleteTool(1);
    EXPECT_EQ(SendMessageW(tips.window(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_FALSE(tool(tips.window(), 1));
    EXPECT_TRUE(tool(tips.window(), 2));
    DestroyWindow(tips.window());
}

TEST_F(TooltipTest, ColoursAndMaximumWidthReachTheTooltipWindow) {
    skin::Tooltip tips = skin::Tooltip::create(owner_, true);
    ASSERT_TRUE(tips);
    tips.setBackgroundColour(RGB(255, 255, 225));
    tips.setTextColour(RGB(10, 20, 30));
    // Each setter is read back below with its matching get message.
    tips.setMaximumWidth(150);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(tips.window(), TTM_GETTIPBKCOLOR, 0, 0)), RGB(255, 255, 225));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(tips.window(), TTM_GETTIPTEXTCOLOR, 0, 0)), RGB(10, 20, 30));
    EXPECT_EQ(SendMessageW(tips.window(), TTM_GETMAXTIPWIDTH, 0, 0), 150);
    DestroyWindow(tips.window());
}

TEST_F(TooltipTest, AnEmptyTooltipDoesNothing) {
    // A default-constructed Tooltip has no window: it tests false, addTool fails, every other call
    // must return without effect, and window() stays null.
    skin::Tooltip none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.addTool({0, 0, 1, 1}, L"x", 1));
    none.setBackgroundColour(0);
    none.setTextColour(0);
    none.setMaximumWidth(10);
    none.moveTool(1, {});
    none.changeText(1, L"y");
    none.deleteTool(1);
    EXPECT_EQ(none.window(), nullptr);
}
