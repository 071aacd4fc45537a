// Unsaved work in the real window: the question before new, open, a recent
// file, a dropped file and the recovery replace a changed form; the import
// as one step of the output's history; control characters through a save
// and an open.
#include <windows.h>

#include <functional>

#include "tests/win32/files/item_file_fixture.h"
#include "tests/win32/modal_watch.h"
#include "ui/files/item_file_session.h"
#include "ui/files/item_files.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"

using namespace ui;

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// What the real question box showed, and the button pressed.
struct QuestionSeen {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // 是, 否, 取消 renamed
    HWND owner = nullptr;
    bool hasIcon = false;
};

// Builds the ModalWatch callback for the real question box. It copies the caption, the owner, the
// first static text and whether an icon is shown, and reads the captions of the IDYES, IDNO and
// IDCANCEL buttons. It then posts a click of the chosen button so the modal loop ends. seen is
// captured by reference, so it must outlive the watch.
std::function<void(HWND)> answerWith(QuestionSeen& seen, int button) {
    return [&seen, button](HWND box) {
        seen.caption = windowText(box);
        seen.owner = GetWindow(box, GW_OWNER);
        const MessageBoxSeen statics = readTexts(box);
        seen.hasIcon = statics.hasIcon;
        if (!statics.texts.empty()) seen.text = statics.texts.front();
        for (int id : {IDYES, IDNO, IDCANCEL}) seen.buttons.push_back(windowText(GetDlgItem(box, id)));
        // Posted rather than sent, so the callback returns before the box handles the click and
        // closes.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    };
}

}  // namespace

class SaveQuestionTest : public ItemFileTest {
protected:
    // Each case starts from a saved other.ini and a new, unchanged item. The private user folder
    // gets a recovery file with id recovered, and the test folder a command file that creates
    // dropped, so every route has something to load.
    void SetUp() override {
        ItemFileTest::SetUp();
        other_ = files_.file(L"other.ini");
        type("编辑框2", "other");
        ASSERT_TRUE(saveItemFile(*window_, other_));
        newItem(*window_);
        writeFileBytes(recoveryFile(), "\xEF\xBB\xBF[item]\r\nid=recovered\r\n");
        writeFileBytes(files_.file(L"commands.txt"), "/rpgitem dropped create\r\n");
    }
    std::wstring recoveryFile() const { return userFolder_.file(L"recovery.ini"); }

    // One route that replaces the form. idAfter is what the id box reads once the route goes
    // through with 不保存: empty for 新建, recovered for the recovery, dropped for the command file,
    // and other for the three routes that load other.ini.
    struct Way {
        const char* name;
        std::function<void()> run;
        std::string idAfter;  // the id box once the way went through
    };
    // Built fresh on each call, with lambdas that capture this, so they act on the fixture's
    // current window. The two drops post WM_DROPFILES with a hand-built HDROP and pump briefly,
    // because the drop is handled in the message loop.
    std::vector<Way> ways() {
        return {
            {"新建",
             [this] {
                 pressChord({VK_CONTROL, 'N'});
             },
             ""},
            {"打开…",
             [this] {
                 answerDialogWith(other_);
                 pressChord({VK_CONTROL, 'O'});
             },
             "other"},
            {"最近的文件", [this] { openRecentFile(*window_, 0); }, "other"},
            {"拖入的物品文件",
             [this] {
                 PostMessageW(window_->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(other_)), 0);
                 pumpMessages(20);
             },
             "other"},
            {"拖入的指令文件",
             [this] {
                 PostMessageW(window_->hwnd(), WM_DROPFILES,
                              reinterpret_cast<WPARAM>(dropOf(files_.file(L"commands.txt"))), 0);
                 pumpMessages(20);
             },
             "dropped"},
            {"恢复上次关闭时的物品", [this] { recoverLastClosedItem(*window_); }, "recovered"},
        };
    }

    std::wstring other_;
};

// For each route the form is reset and changed, and then the route runs twice. Answered 取消, it
// must ask exactly once, leave formState as it was and open no file dialog. Answered 不保存, it must
// finish the route and have asked a second time.
TEST_F(SaveQuestionTest, EachWayAsksFirstAndCancelLeavesTheFormAsItWas) {
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        newItem(*window_);
        forgetMessages();
        // Counts are taken here because the record grows across the loop's iterations.
        const size_t asked = saveQuestions().size();
        type("编辑框3", "unsaved");
        const FormState changed = formState();
        const size_t dialogsBefore = dialogs().size();
        // Set before the route runs, because the recorder answers at the moment it is asked.
        answerSaveQuestionWith(SaveAnswer::Cancel);
        way.run();
        ASSERT_EQ(saveQuestions().size(), asked + 1);
        EXPECT_TRUE(contains(saveQuestions().back(), "有改动，要先保存吗")) << saveQuestions().back();
        EXPECT_EQ(formState(), changed);
        EXPECT_EQ(dialogs().size(), dialogsBefore) << "no file dialog after 取消";
        answerSaveQuestionWith(SaveAnswer::Discard);
        // The form is still changed from the cancelled run, so this run is asked again.
        way.run();
        EXPECT_EQ(text("编辑框2"), way.idAfter);
        EXPECT_EQ(saveQuestions().size(), asked + 2);
    }
}

// Discard answers any question the newItem call raises, so each route starts from a new form. The
// question count is taken after that call, and an unchanged form must add no question.
TEST_F(SaveQuestionTest, AnUnchangedFormIsNotAskedAbout) {
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        answerSaveQuestionWith(SaveAnswer::Discard);
        newItem(*window_);
        const size_t asked = saveQuestions().size();
        way.run();
        EXPECT_EQ(saveQuestions().size(), asked);
    }
}

// With Save as the answer, the open file receives the edit before 新建 empties the form. For a form
// without a file, the save first needs a name from the dialog. A cancelled dialog cancels the
// whole replacement, while an answered one saves to that path before the recovery loads.
TEST_F(SaveQuestionTest, SaveWritesTheChangesFirst) {
    ASSERT_TRUE(openItemFile(*window_, other_));
    type("编辑框3", "saved first");
    answerSaveQuestionWith(SaveAnswer::Save);
    pressChord({VK_CONTROL, 'N'});
    EXPECT_EQ(text("编辑框2"), "");
    EXPECT_TRUE(contains(readFileBytes(other_), "display=saved first\r\n"));
    // A new item without a file: 保存 asks for a name; cancelling that keeps the form.
    type("编辑框2", "fresh");
    answerDialogWith(std::nullopt);
    pressChord({VK_CONTROL, 'N'});
    EXPECT_EQ(text("编辑框2"), "fresh") << "nothing was saved, so nothing is thrown away";
    // The Save answer set earlier still stands, so the recovery asks, saves to fresh.ini through
    // this dialog answer and then loads recovery.ini.
    answerDialogWith(files_.file(L"fresh.ini"));
    recoverLastClosedItem(*window_);
    EXPECT_EQ(text("编辑框2"), "recovered");
    EXPECT_TRUE(contains(readFileBytes(files_.file(L"fresh.ini")), "id=fresh\r\n"));
}

// With the recorder removed, the window shows its real question box; ModalWatch catches the
// standard dialog class #32770 and answerWith presses a button. 取消 must keep other.ini open and
// 不保存 must empty the id, and neither may write the edit. 保存, run last, must write it.
TEST_F(SaveQuestionTest, TheRealBoxIsAnInformationBoxOwnedByTheWindowWithItsThreeButtons) {
    replaceSaveQuestion(nullptr);
    ASSERT_TRUE(openItemFile(*window_, other_));
    struct Case {
        int button;
        std::string idAfter;
        bool saved;
    };
    // The expected captions show that IDYES, IDNO and IDCANCEL carry 保存, 不保存 and 取消, so these two
    // cases press 取消 and 不保存.
    for (const Case& c : {Case{IDCANCEL, "other", false}, Case{IDNO, "", false}}) {
        ASSERT_TRUE(openItemFile(*window_, other_));
        type("编辑框3", "changed");
        QuestionSeen seen;
        ModalWatch watch(L"#32770", answerWith(seen, c.button));
        pressChord({VK_CONTROL, 'N'});
        ASSERT_TRUE(watch.finish());
        EXPECT_EQ(seen.caption, "信息：");
        EXPECT_TRUE(seen.hasIcon);
        EXPECT_EQ(seen.buttons, (std::vector<std::string>{"保存", "不保存", "取消"}));
        EXPECT_EQ(seen.owner, window_->hwnd());
        EXPECT_TRUE(contains(seen.text, "other.ini")) << seen.text;
        EXPECT_EQ(text("编辑框2"), c.idAfter);
        // Neither of these answers may write the edit into the file.
        EXPECT_FALSE(contains(readFileBytes(other_), "changed"));
    }
    ASSERT_TRUE(openItemFile(*window_, other_));
    type("编辑框3", "changed");
    QuestionSeen seen;
    ModalWatch watch(L"#32770", answerWith(seen, IDYES));
    pressChord({VK_CONTROL, 'N'});
    ASSERT_TRUE(watch.finish());
    EXPECT_EQ(text("编辑框2"), "");
    EXPECT_TRUE(contains(readFileBytes(other_), "display=changed\r\n"));
}

// Keeping the recovery file for a changed form must ask nothing and must write the id to
// recovery.ini in the private user folder.
TEST_F(ItemFileTest, ClosingStillAsksNothingAndKeepsTheRecoveryFile) {
    type("编辑框2", "kept");
    keepRecoveryFile(*window_);
    EXPECT_TRUE(saveQuestions().empty());
    EXPECT_TRUE(contains(readFileBytes(userFolder_.file(L"recovery.ini")), "id=kept\r\n"));
}

TEST_F(ItemFileTest, OneCtrlXUndoesAWholeImport) {
    type("编辑框2", "old");
    type("编辑框9", "3");
    const std::string beforeImport =
        "/rpgitem my gem remove\r\n/rpgitem my gem create\r\n/rpgitem my gem display 宝石\r\n"
        "/rpgitem my gem lore 光\r\n/rpgitem my gem damage 5\r\n/rpgitem my gem give\r\nnot a command\r\n";
    setText("编辑框1", beforeImport);
    SetFocus(control("编辑框3"));
    pressChord({VK_CONTROL, 'I'});
    EXPECT_EQ(text("编辑框2"), "my gem");
    EXPECT_EQ(text("编辑框6"), "光");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(contains(messages()[0], "按一次 Ctrl+X")) << messages()[0];
    const std::string imported = output();
    EXPECT_NE(imported, beforeImport);
    SetFocus(control("编辑框1"));
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), beforeImport) << "one Ctrl+X";
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), imported) << "one Ctrl+Y";
}

// Control characters (ESC, BEL, a lone CR, a tab) in several kinds of field must be written
// escaped and must come back identical through open and through the recovery file. A typed
// backslash-x sequence in 编辑框6 must also come back as typed text and not as an ESC.
TEST_F(ItemFileTest, ControlCharactersComeBackThroughSaveAndOpenAndTheRecoveryFile) {
    type("编辑框2", "ctl");
    setText("编辑框3", "\x1B[1mbold\x07");
    setText("编辑框6", "lone\rCR and \\x1B");
    setText("编辑框13", "line\r\n\x1B escape\r\n");
    SendMessageW(control("列表框_技能"), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"aoe\ttick\x1B 5\r"));
    showFileState(*window_);
    const FormState filled = formState();
    const std::string composed = output();
    const std::wstring path = files_.file(L"control.ini");
    ASSERT_TRUE(saveItemFile(*window_, path));
    const std::string bytes = readFileBytes(path);
    // No raw ESC byte may reach the file; the next check finds it written as the text \x1B.
    EXPECT_EQ(bytes.find('\x1B'), std::string::npos) << "written escaped";
    EXPECT_TRUE(contains(bytes, "\\x1B[1mbold\\x07")) << bytes;
    newItem(*window_);
    ASSERT_TRUE(openItemFile(*window_, path));
    // No message since SetUp means neither the save nor the open reported a problem.
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(formState(), filled);
    EXPECT_EQ(output(), composed);
    keepRecoveryFile(*window_);
    // Discard answers the question newItem may ask, so the recovery loads the file that was just
    // kept.
    answerSaveQuestionWith(SaveAnswer::Discard);
    newItem(*window_);
    recoverLastClosedItem(*window_);
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(formState(), filled);
}

TEST_F(ItemFileTest, SavesWhereverAFileOpensEvenInAFolderNearThePathLimit) {
    for (size_t folderLength : {247u, 250u, 253u}) {
        std::wstring folder = files_.path() + L"\\";
        // Pads with d's up to the target length, counted from the drive; e.g. a 60-character
        // temporary folder plus its backslash gets 186 d's for 247.
        folder += std::wstring(folderLength - folder.size(), L'd');
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << folderLength;
        const std::wstring path = folder + L"\\a.ini";
        ASSERT_LT(path.size(), static_cast<size_t>(MAX_PATH));
        type("编辑框2", "long" + std::to_string(folderLength));
        forgetMessages();
        ASSERT_TRUE(saveItemFile(*window_, path)) << (messages().empty() ? "" : messages().front());
        // Saving again replaces the file, which keeps its attributes.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
        type("编辑框3", "again");
        ASSERT_TRUE(saveItemFile(*window_, path)) << (messages().empty() ? "" : messages().front());
        // A new file renamed over the old one would lose the hidden attribute, so keeping it shows
        // the existing file was rewritten in place.
        EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "replaced, not renamed over";
        newItem(*window_);
        ASSERT_TRUE(openItemFile(*window_, path));
        EXPECT_EQ(text("编辑框2"), "long" + std::to_string(folderLength));
        EXPECT_EQ(text("编辑框3"), "again");
        // The file goes so the folder is empty for RemoveDirectoryW.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
        newItem(*window_);
    }
}
