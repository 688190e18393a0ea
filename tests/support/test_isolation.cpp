#include "support/test_isolation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "frame/frame.h"
#include "objects/ini.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "render/asset_package.h"
#include "render/image_files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const TempFolder& save_root() {
    static const TempFolder root;
    return root;
}

// What the program keeps by a relative path ("./Assets.dat", "./Data/x.png") was read in the
// folder of an earlier test; and a sprite class keeps the frames replaced at run time (pictures
// from such a folder) until the game restarts: a test starts with the bank's.
void forget_files_of_earlier_folders() {
    forget_mapped_files();
    set_assets_file_path(asset_package_path);
    for (bool& loaded : images_loaded) loaded = false;
    forget_image_files();
}

class TestIsolation final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        folder_.emplace();
        inside_.emplace(folder_->path());
        forget_saved_state();
        forget_files_of_earlier_folders();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        inside_.reset();
        folder_.reset();
    }

    std::optional<TempFolder> folder_;
    std::optional<InFolder> inside_;
};

}  // namespace

void sandbox_save_folder() {
    static const bool done = setenv("XDG_DATA_HOME", save_root().path().c_str(), 1) == 0;
    (void)done;
}

void forget_saved_state() {
    sandbox_save_folder();
    const fs::path saves = os_path_as_written(get_save_folder().view());
    std::error_code ignored;
    // Whatever else a test left beside the save folder goes too.
    for (const auto& entry : fs::directory_iterator(save_root().path(), ignored))
        if (!fs::equivalent(entry.path(), saves, ignored)) fs::remove_all(entry.path(), ignored);
    for (const auto& entry : fs::directory_iterator(saves, ignored)) fs::remove_all(entry.path(), ignored);
    fs::create_directories(saves, ignored);  // the program made it once and counts on it
    reset_ini_state();
}

void install_test_isolation() {
    sandbox_save_folder();
    // Work done outside a test (a suite's set-up) stays out of the build folder too.
    static const TempFolder outside_tests;
    fs::current_path(outside_tests.path());
    testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation);
}
