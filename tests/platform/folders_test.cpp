/*
 * Tests where saves go. find_appdata_folder takes XDG_DATA_HOME when it is absolute, then HOME
 * plus "/.local/share", and then the home folder from the user database. make_save_folder appends
 * "\\Quillow" to that folder, creates it with any missing parents, and refreshes the modification
 * times of the files inside it. ScopedEnv sets or unsets one variable for a scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

TEST(Folders, SaveFolderUnderXdgDataHome) {
    TempFolder dir;
    ScopedEnv data_home("XDG_DATA_HOME", dir.path().c_str());
    RuntimeString appdata = find_appdata_folder();
    EXPECT_EQ(appdata.view(), dir.path());

    dir.write("Quillow/SettingsC.txt", "[settings]\n");
    // Both files are dated 1000 seconds after the epoch, so a recent time afterwards shows the
    // file was touched.
    timespec old_times[2] = {{1000, 0}, {1000, 0}};
    std::string settings = dir.path() + "/Quillow/SettingsC.txt";
    utimensat(AT_FDCWD, settings.c_str(), old_times, 0);
    dir.write("elsewhere.txt", "not a save");
    std::string elsewhere = dir.path() + "/elsewhere.txt";
    utimensat(AT_FDCWD, elsewhere.c_str(), old_times, 0);
    // A link inside the save folder points at elsewhere.txt outside it, and that outside file must
    // keep its old time.
    ASSERT_EQ(symlink(elsewhere.c_str(), (dir.path() + "/Quillow/link.txt").c_str()), 0);

    RuntimeString save = make_save_folder(appdata);
    EXPECT_EQ(save.view(), dir.path() + "\\Quillow");
    struct stat st;
    ASSERT_EQ(stat(settings.c_str(), &st), 0);
    EXPECT_GT(st.st_mtime, std::time(nullptr) - 60) << "files in the save folder are marked as used";
    ASSERT_EQ(stat(elsewhere.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000) << "a link's target outside the save folder is left alone";
}

TEST(Folders, SaveFolderIsCreatedWhenMissing) {
    TempFolder dir;
    // Neither deeper nor share exists, so all three folders must be created.
    RuntimeString appdata((dir.path() + "/deeper/share").c_str());
    RuntimeString save = make_save_folder(appdata);
    struct stat st;
    EXPECT_EQ(stat((dir.path() + "/deeper/share/Quillow").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(save.view(), dir.path() + "/deeper/share\\Quillow");
}

TEST(Folders, AppdataFallsBackToHome) {
    ScopedEnv relative("XDG_DATA_HOME", "relative/share");  // only absolute paths count
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(find_appdata_folder().view(), "/home/someone/.local/share");
    ScopedEnv unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(find_appdata_folder().view(), "/home/someone/.local/share");
    // Without a usable HOME, the user's home folder from the user database.
    const passwd* user = getpwuid(getuid());
    ASSERT_TRUE(user && user->pw_dir[0] == '/');
    // When pw_dir is the root no slash is added, so "/" gives "/.local/share".
    const std::string from_database = std::string(user->pw_dir) + (std::string(user->pw_dir) == "/" ? "" : "/");
    for (const char* value : {static_cast<const char*>(nullptr), "relative"}) {
        ScopedEnv no_home("HOME", value);
        EXPECT_EQ(find_appdata_folder().view(), from_database + ".local/share") << (value ? value : "unset");
    }
}

TEST(Folders, WithoutAppdataTheSavesStayBesideTheGame) {
    TempFolder dir;
    InFolder inside(dir.path());
    // With an empty appdata the save folder is relative to the current folder, here the temporary
    // one.
    EXPECT_EQ(make_save_folder(RuntimeString()).view(), ".\\Quillow");
    struct stat st;
    EXPECT_EQ(stat("Quillow", &st), 0);
}
