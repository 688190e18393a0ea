// Uploading and copying the edited level: the chain of questions, the clipboard, and a copy made
// only on "yes".
#include "button_fixture.h"
#include "platform/clipboard.h"

namespace {

using UploadAndCopy = EditorButtonTest;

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
    set_str(f.instances_Data_general, 3, RuntimeString("my level"));
    h.answer("getlevelcopyname", {"'my level 2'"});
    press_fresh("editormenu", "copy");
    EXPECT_EQ(times_called("submenu(string copyconfirm, string my level 2)"), 1);
    set_num(f.instances_Data_editor_3, 15, 1);
    press_fresh("copyconfirm", "no");
    EXPECT_EQ(times_called("findfreelevelslot()"), 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);  // no full save
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_copy);
    press_fresh("copyconfirm", "yes");
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0);
    EXPECT_EQ(times_called("findfreelevelslot()"), 1);  // the copy looks for its slot
    EXPECT_EQ(times_called("changemenu(string copydone)"), 1);
}

}  // namespace
