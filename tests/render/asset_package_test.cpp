/*
 * Checks reading of the asset package, whose header holds an offset table for each section: a
 * package built by the writer must give each entry's offset, each section's size and a seek to an
 * entry's bytes, while a missing or cut file must read as empty. The fixture points the asset path
 * into a temporary folder and restores the normal path afterwards.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "render/asset_package.h"
#include "support/asset_package_writer.h"
#include "support/temp_folder.h"

namespace {

class AssetPackageTest : public InTempFolder {
protected:
    void SetUp() override { set_assets_file_path(dir.path() + "/Assets.dat"); }
    void TearDown() override { set_assets_file_path(asset_package_path); }
};

TEST_F(AssetPackageTest, HeaderTablesLocateEveryEntryAndSectionSizesCoverTheirData) {
    EXPECT_EQ(asset_table_offset(asset_sounds), 25616u);
    EXPECT_EQ(asset_table_offset(asset_shaders), 27576u);
    AssetPackageWriter writer;
    writer.set_entry(asset_images, 3, {1, 2, 3});
    writer.set_sound(244, 1, {9, 9});
    writer.set_entry(asset_shaders, 0, {7, 7, 7, 7});
    ASSERT_TRUE(writer.write("Assets.dat"));

    // Sections follow the header in order: 3 image bytes, then a sound section of 244 * 8 + 10 =
    // 1962 bytes, then the 4 shader bytes.
    EXPECT_EQ(asset_entry_offset(3, asset_images), asset_header_size);
    EXPECT_EQ(asset_section_size(asset_images), 3u);
    EXPECT_EQ(asset_entry_offset(0, asset_sounds), asset_header_size + 3);
    EXPECT_EQ(asset_section_size(asset_sounds), 244 * 8u + 10);
    EXPECT_EQ(asset_entry_offset(0, asset_shaders), asset_header_size + 3 + 244 * 8 + 10);
    EXPECT_EQ(asset_section_size(asset_shaders), 4u);
    EXPECT_EQ(asset_section_size(asset_fonts), 0u);
    // An index past the end of the sound table gives offset 0, the same as an empty entry.
    EXPECT_EQ(asset_entry_offset(245, asset_sounds), 0u);  // past the table

    File file;
    ASSERT_TRUE(open_assets_file(file));
    ASSERT_TRUE(seek_asset(file, 244, asset_sounds));
    uint8_t entry[10] = {};
    ASSERT_EQ(file.read(entry, 10), 10u);
    EXPECT_EQ(entry[0], 1);  // kind
    EXPECT_EQ(entry[4], 2);  // size
    EXPECT_EQ(entry[9], 9);
}

TEST_F(AssetPackageTest, AMissingOrCutPackageReadsAsEmpty) {
    EXPECT_EQ(open_assets_file().data, nullptr);
    EXPECT_EQ(asset_entry_offset(0, asset_sounds), 0u);

    std::vector<uint8_t> bytes = AssetPackageWriter().bytes();
    // Cutting the file 4 bytes past the start of the sound table leaves just the first sound
    // offset whole, so every later sound lookup and the section size read as 0.
    bytes.resize(asset_table_offset(asset_sounds) + 4);  // only the first sound offset is whole
    dir.write("Assets.dat", std::string(bytes.begin(), bytes.end()));
    // Setting the path again makes the cut file be read in place of the missing one.
    set_assets_file_path(dir.path() + "/Assets.dat");
    EXPECT_EQ(asset_entry_offset(0, asset_sounds), asset_header_size);
    EXPECT_EQ(asset_entry_offset(1, asset_sounds), 0u);
    EXPECT_EQ(asset_section_size(asset_sounds), 0u);
}

}  // namespace
