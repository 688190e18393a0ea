/*
 * Checks the INI objects against files in a temporary folder. Objects loaded on the same file,
 * matched without regard to case, share one cached copy of its contents. Changes are queued and
 * written later by save_pending_ini_files or flush_pending_ini_files, or at once by save, by
 * loading another file or by disposing. Every object is made through make so that TearDown can
 * dispose of those still alive and then reset the shared INI state, so no cache or queue entry
 * carries into the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "objects/ini.h"
#include "objects/keki_object.h"
#include "objects/test_folder.h"

namespace {

// Passed by address to every create_ini call, so it sits at namespace scope where the pointer
// stays valid for every object in every test.
const RuntimeString object_name("Ini_settings");

struct IniTest : testing::Test {
    TestFolder folder;
    // Objects still alive, disposed in TearDown; destroy takes an object out before disposing it
    // so it is never disposed twice.
    std::vector<INI*> objects;

    INI* make() {
        objects.push_back(create_ini(0, 0, 2, &object_name));
        return objects.back();
    }
    void destroy(INI* ini) {
        std::erase(objects, ini);
        ini->dispose();
    }
    RuntimeString file(const char* name) { return RuntimeString(folder.at(name)); }
    void TearDown() override {
        for (INI* ini : objects) ini->dispose();
        // Comes after the disposals, because disposing an object can still save it through the
        // shared state.
        reset_ini_state();
    }
};

TEST_F(IniTest, ObjectsOnOneFileShareContentsIgnoringCase) {
    folder.put("Save.txt", "[g]\nk=1\n");
    INI* a = make();
    INI* b = make();
    a->load(file("Save.txt"), false);
    // The same file named in capitals, so the two objects share one cached copy.
    b->load(RuntimeString(folder.path() + "/SAVE.TXT"), false);
    EXPECT_EQ(b->get_value("g", "k", -1), 1);
    a->set_value("g", "k", 7);
    EXPECT_EQ(b->get_value("g", "k", -1), 7);
    // get_string finds the entry despite a leading space in the group or key name, while get_value
    // with " g" falls back to its default.
    EXPECT_EQ(b->get_string(" g", " k"), "7");
    EXPECT_EQ(b->get_string("g", " k"), "7");
    EXPECT_EQ(b->get_value(" g", "k", -1), -1);

    // A later object on the file takes the cached contents, not the file's older ones.
    a->delete_item("g", "k");
    INI* c = make();
    c->load(file("Save.txt"), false);
    EXPECT_EQ(c->get_value("g", "k", -1), -1);
}

TEST_F(IniTest, ValuesReadWithDefaultsAndNumbers) {
    folder.put("v.txt", "[g]\nempty=\nlead=12ab\nf=2.5\n");
    INI* ini = make();
    ini->load(file("v.txt"), false);
    // An empty value reads as 0 rather than the default, and "12ab" reads its leading digits as
    // 12; the default 9 comes back only for a missing key.
    EXPECT_EQ(ini->get_value("g", "empty", 9), 0);
    EXPECT_EQ(ini->get_value("g", "lead", 9), 12);
    EXPECT_EQ(ini->get_value("g", "missing", 9), 9);
    EXPECT_DOUBLE_EQ(ini->get_number("g", "f", 0), 2.5);
    // A missing group also gives the default to get_number.
    EXPECT_DOUBLE_EQ(ini->get_number("x", "f", -1), -1);
}

TEST_F(IniTest, DeferredSaveWritesOnThe45thUpdate) {
    INI* ini = make();
    // The folder d does not exist yet; loading a missing file starts with empty contents.
    ini->load(file("d/s.txt"), false);
    EXPECT_FALSE(folder.has("d")) << "reading makes no folder; the save makes it";
    ini->set_string("g", "k", "v");
    // Each call counts one update: after 44 calls nothing is written, and the 45th writes the
    // group header, its lines and a closing blank line.
    for (int i = 0; i < 44; ++i) save_pending_ini_files();
    EXPECT_FALSE(folder.has("d/s.txt"));
    save_pending_ini_files();
    EXPECT_EQ(folder.get("d/s.txt"), "[g]\nk=v\n\n");
    EXPECT_FALSE(ini->dirty);
}

TEST_F(IniTest, LoadingAnotherFileFirstSavesTheChangesToTheOld) {
    INI* ini = make();
    ini->load(file("a.txt"), false);
    ini->set_value("g", "k", 1);
    // Loading b writes a.txt at once; b.txt is never written because nothing changed after it was
    // loaded.
    ini->load(file("b.txt"), false);
    EXPECT_EQ(folder.get("a.txt"), "[g]\nk=1\n\n");
    flush_pending_ini_files();
    EXPECT_FALSE(folder.has("b.txt"));
}

TEST_F(IniTest, ReadOnlyObjectWritesOnlyWhenForced) {
    INI* ini = make();
    // Loaded read-only, so the queued save skips it.
    ini->load(file("r.txt"), true);
    ini->set_value("g", "k", 1);
    flush_pending_ini_files();
    EXPECT_FALSE(folder.has("r.txt"));
    // Passing true as the second argument writes the file despite read_only.
    EXPECT_TRUE(ini->save(ini->path, true));
    EXPECT_EQ(folder.get("r.txt"), "[g]\nk=1\n\n");
}

TEST_F(IniTest, FailedSaveKeepsOldFileAndStaysDirty) {
    folder.put("keep.txt", "[g]\nk=old\n");
    INI* ini = make();
    ini->load(file("keep.txt"), false);
    ini->set_string("g", "k", "new");
    // The save goes through keep.txt.tmp; a folder at that path makes it fail before keep.txt is
    // touched.
    std::filesystem::create_directory(folder.at("keep.txt.tmp"));  // the temporary cannot be written
    flush_pending_ini_files();
    EXPECT_EQ(folder.get("keep.txt"), "[g]\nk=old\n");
    EXPECT_TRUE(ini->dirty);

    std::filesystem::remove(folder.at("keep.txt.tmp"));
    flush_pending_ini_files();  // still queued: written on the next round
    EXPECT_EQ(folder.get("keep.txt"), "[g]\nk=new\n\n");
}

// A file named as long as the system takes, counted in bytes, is saved: the save says so only
// when the file is on disk with its contents.
TEST_F(IniTest, ANameAsLongAsTheSystemTakesIsSaved) {
    // Two pieces times six byte lengths, 250 to 255, gives the 12 files counted at the end, which
    // also shows no temporary file is left behind.
    for (const char* piece : {"n", "a\u00e9\u6f22\U0001F600"})
        for (size_t bytes = 250; bytes <= 255; ++bytes) {
            const std::string name = name_of_bytes(bytes, piece);
            INI* ini = make();
            ini->load(file(name.c_str()), false);
            ini->set_value("g", "k", int32_t(bytes));
            EXPECT_TRUE(ini->save(ini->path, false)) << bytes;
            EXPECT_FALSE(ini->dirty) << bytes;
            EXPECT_EQ(folder.get(name), "[g]\nk=" + std::to_string(bytes) + "\n\n") << bytes;
            // Disposed each round so the next name starts with a fresh object.
            destroy(ini);
        }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 12);
}

TEST_F(IniTest, SavingOneFileNowLeavesTheOthersQueued) {
    INI* one = make();
    one->load(file("One.txt"), false);
    one->set_value("g", "k", 1);
    INI* two = make();
    two->load(file("two.txt"), false);
    two->set_value("g", "k", 2);
    // A differently cased path still picks out One.txt, and only that file is written.
    save_pending_ini_file(file("ONE.TXT"));
    EXPECT_EQ(folder.get("One.txt"), "[g]\nk=1\n\n");
    EXPECT_FALSE(folder.has("two.txt"));

    // Bytes taken for a write by other means leave nothing for the deferred save to write.
    EXPECT_EQ(two->take_file_bytes().view(), "[g]\nk=2\n\n");
    flush_pending_ini_files();
    EXPECT_FALSE(folder.has("two.txt"));
    two->set_value("g", "k", 3);  // a later change is queued again
    flush_pending_ini_files();
    EXPECT_EQ(folder.get("two.txt"), "[g]\nk=3\n\n");
}

TEST_F(IniTest, DestroyedObjectLeavesTheQueue) {
    INI* ini = make();
    ini->load(file("gone.txt"), false);
    ini->set_value("g", "k", 1);
    destroy(ini);  // saves itself
    EXPECT_EQ(folder.get("gone.txt"), "[g]\nk=1\n\n");
    // Removed so that any later write by the flush would show.
    std::filesystem::remove(folder.at("gone.txt"));
    flush_pending_ini_files();  // must not touch the destroyed object
    EXPECT_FALSE(folder.has("gone.txt"));
}

TEST_F(IniTest, ReloadAndClearCache) {
    folder.put("c.txt", "[g]\nk=1\n");
    INI* ini = make();
    ini->load(file("c.txt"), false);
    folder.put("c.txt", "[g]\nk=2\n");
    // Loading the cached file again keeps the cached k=1 rather than the 2 now on disk, and does
    // not make the object read-only.
    ini->load(file("c.txt"), true);
    EXPECT_EQ(ini->get_value("g", "k", 0), 1);
    EXPECT_FALSE(ini->read_only);
    // Dropping the cache empties what the object reads until it loads again, and that load reads
    // the disk's k=2.
    INI::clear_cache(file("c.txt"));
    EXPECT_EQ(ini->get_value("g", "k", 0), 0);
    ini->load(file("c.txt"), false);
    EXPECT_EQ(ini->get_value("g", "k", 0), 2);
}

TEST_F(IniTest, ValuesSetBeforeFirstLoadAreDropped) {
    INI* ini = make();
    // Set with no file loaded; the load replaces the contents, so the value is gone.
    ini->set_value("g", "k", 5);
    ini->load(file("fresh.txt"), false);
    EXPECT_EQ(ini->get_value("g", "k", -1), -1);
}

TEST_F(IniTest, DeleteItemOfMissingGroupLeavesEmptyGroup) {
    INI* ini = make();
    ini->load(file("e.txt"), false);
    // Deleting a key of a missing group still creates that group empty, which is saved as
    // "[nothing]" and a blank line; delete_group of a missing group returns false.
    ini->delete_item("nothing", "k");
    EXPECT_FALSE(ini->delete_group("absent"));
    flush_pending_ini_files();
    EXPECT_EQ(folder.get("e.txt"), "[nothing]\n\n");
}

TEST_F(IniTest, TheGameObjectDeletesAGroupOfTheGivenIni) {
    folder.put("w.txt", "[w1]\na=1\n[w1_prize]\nb=2\n");
    INI* ini = make();
    ini->load(file("w.txt"), false);
    // Only w1_prize is removed and the object is marked dirty, so w1 is written back alone.
    KekiObject::delete_ini_group(ini, "w1_prize");
    KekiObject::delete_ini_group(nullptr, "w1");  // no object: nothing happens
    EXPECT_EQ(ini->get_value("w1_prize", "b", -1), -1);
    EXPECT_TRUE(ini->dirty);
    flush_pending_ini_files();
    EXPECT_EQ(folder.get("w.txt"), "[w1]\na=1\n\n");
}

}  // namespace
