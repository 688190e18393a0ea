// Uploading and copying the edited level: the chain of questions, the clipboard, and a copy made
// only on "yes", from the files its save has just written, and shown as done only when made.
#include "button_fixture.h"
#include "platform/clipboard.h"

namespace {

namespace fs = std::filesystem;

class UploadAndCopy : public EditorButtonTest {
protected:
    // Level "1level" of the world "mine" open in the editor, named "my level"; its files are what
    // the saves write.
    void edit_level() {
        fs::create_directories("Data/Worlds/mine");
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
        set_str(f.instances_Data_general, 2, RuntimeString("1level"));
        set_str(f.instances_Data_editor, 3, RuntimeString("1level"));
        set_str(f.instances_Data_general, 3, RuntimeString("my level"));
        h.answer("getlevelcopyname", {"'my level 2'"});
    }
    // A save that writes the level's files at once (no picture to wait for).
    void save_level() {
        set_num(f.instances_Data_general_5, 23, 1);
        f.run_loop<Loop::handlefullsave>(1);
    }
    // The files of the world's folder, sorted.
    static std::vector<std::string> world_files() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator("Data/Worlds/mine"))
            if (e.is_regular_file()) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(UploadAndCopy, UploadYesSavesAndStartsTheCheckPlay) {
    press_fresh("editormenu", "upload");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string uploadlevel)"});
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);
    set_num(f.instances_Data_editor_3, 15, 1);
    press_fresh("uploadlevel", "yes");
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0);  // the full save leaves nothing unsaved
    EXPECT_EQ(num(f.instances_Data_general, 19), 20);
    EXPECT_EQ(num(f.instances_Data_editor, 14), 2);
    std::vector<std::string> calls = menu_calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"closemenu()", "closemenu()", "changemenu(string uploadlevel_wait)",
                                        "resetundo_editor()"}));
}

TEST_F(UploadAndCopy, TheCodeGoesToTheClipboardAndAskYesOpensTheUpload) {
    set_str(f.instances_Data_editor_3, 1, RuntimeString("ABCD-1234"));
    press_fresh("upload_done", "copy");
    EXPECT_EQ(std::string(get_clipboard_text().view()), "ABCD-1234");
    press_fresh("upload_do_ask", "yes");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string upload_do)"});
}

TEST_F(UploadAndCopy, CopyShowsTheNameAndCopiesOnlyOnYes) {
    edit_level();
    press_fresh("editormenu", "copy");
    EXPECT_EQ(times_called("submenu(string copyconfirm, string my level 2)"), 1);
    set_num(f.instances_Data_editor_3, 15, 1);
    press_fresh("copyconfirm", "no");
    EXPECT_EQ(times_called("findfreelevelslot()"), 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);  // no full save
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_copy);
    // The level as saved before, then a change that only the save of "yes" writes.
    set_str(f.instances_Data_editor_2, 4, RuntimeString("before"));
    save_level();
    set_str(f.instances_Data_editor_2, 4, RuntimeString("after"));
    set_num(f.instances_Data_editor_3, 15, 1);
    h.answer("findfreelevelslot", {"7"});
    press_fresh("copyconfirm", "yes");
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0);
    EXPECT_EQ(times_called("findfreelevelslot()"), 1);  // the copy looks for its slot
    EXPECT_EQ(times_called("changemenu(string copydone)"), 1);
    flush_pending_ini_files();
    // The copy is made from the files that the save has just written.
    EXPECT_EQ(ini_on_disk("Data/Worlds/mine/7level.ld", "general", "author"), "after");
    EXPECT_EQ(ini_on_disk("Data/Worlds/mine/7level.ld", "general", "name"), "my level 2");
    EXPECT_EQ(world_files(), (std::vector<std::string>{"1level.l", "1level.ld", "7level.l", "7level.ld"}));
}

// A copy refused (its slot taken) or not made (a file of it not written, or the save before it not
// written) never shows "copydone": the question closes as "no" closes it, a notice says the copy
// failed, and the copy's slot holds no file of it.
TEST_F(UploadAndCopy, ACopyNotMadeClosesTheQuestionAndLeavesNoFileInItsSlot) {
    edit_level();
    save_level();
    h.answer("findfreelevelslot", {"7"});
    const struct {
        const char* why;
        const char* blocker;  // a folder in the way of a file that must be written
        std::vector<std::string> files;
    } cases[] = {
        {"slot taken", nullptr, {"1level.l", "1level.ld", "7level.ld"}},
        {"a copied file not written", "7level.ld.tmp", {"1level.l", "1level.ld"}},
        {"the save not written", "1level.l.tmp", {"1level.l", "1level.ld"}},
    };
    for (const auto& c : cases) {
        if (c.blocker)
            fs::create_directories("Data/Worlds/mine/" + std::string(c.blocker) + "/x");
        else
            std::ofstream("Data/Worlds/mine/7level.ld") << "[general]\nname=taken\n";
        press_fresh("copyconfirm", "yes");
        EXPECT_EQ(times_called("changemenu(string copydone)"), 0) << c.why;
        // The question closes, and the player is told the copy failed.
        ASSERT_GE(menu_calls().size(), 2u) << c.why;
        EXPECT_EQ(menu_calls().end()[-2], "closemenu()") << c.why;
        EXPECT_EQ(menu_calls().back(), "timedmessage(string error: the level could not be copied.)") << c.why;
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_copy) << c.why;
        flush_pending_ini_files();
        EXPECT_EQ(world_files(), c.files) << c.why;
        if (!c.blocker) {
            EXPECT_EQ(ini_on_disk("Data/Worlds/mine/7level.ld", "general", "name"), "taken");
        }
        fs::remove_all("Data/Worlds/mine/" + std::string(c.blocker ? c.blocker : "7level.ld"));
    }
}

}  // namespace
