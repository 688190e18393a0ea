// Image entries of the asset package, their LZ4 chunks, the bank and its preload.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "render/asset_package.h"
#include "render/image_bank.h"
#include "support/asset_package_writer.h"
#include "support/render_fixture.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

// With i * 7 alone the bytes would repeat every 256 bytes; adding i / 251 shifts the pattern every
// 251 bytes, so successive chunks hold different data.
std::vector<uint8_t> counting_bytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

TEST(ImageChunksTest, ChunksAreAppendedInOrderAndDamageIsRefusedWithinTheBuffer) {
    // 65536, 65536 and 100 bytes: the third chunk's output starts at 2 x 65536.
    const std::vector<uint8_t> source = counting_bytes(2 * 65536 + 100);
    // The data is split into chunks of at most 65536 bytes each, and decoding appends them into
    // one buffer in order.
    const std::vector<uint8_t> chunks = image_chunks(source);
    std::vector<uint8_t> out(source.size());
    ASSERT_TRUE(decode_image_chunks(chunks.data(), uint32_t(chunks.size()), out.data(), out.size()));
    EXPECT_EQ(out, source);

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        size_t capacity;
    };
    // Dropping the last 10 bytes leaves the final chunk incomplete.
    std::vector<uint8_t> cut = chunks;
    cut.resize(cut.size() - 10);
    std::vector<uint8_t> garbage = {8, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Valid chunks for 40 bytes followed by one extra byte; decoding must reject anything left
    // over after the last chunk.
    std::vector<uint8_t> stray = image_chunks(counting_bytes(40));
    stray.push_back(1);
    const Case bad[] = {
        {"a chunk cut short", cut, source.size()},
        {"more output than the buffer holds", chunks, source.size() - 1},
        {"a block that is not LZ4", garbage, 64},
        {"stray bytes after the last chunk", stray, 40},
    };
    for (const Case& c : bad) {
        // Exactly the capacity, so that the address checker sees any write past it.
        auto* buffer = static_cast<unsigned char*>(std::malloc(c.capacity));
        EXPECT_FALSE(decode_image_chunks(c.data.data(), uint32_t(c.data.size()), buffer, c.capacity)) << c.what;
        std::free(buffer);
    }
    // Zero bytes of input decode to nothing and still succeed, even with a null data pointer.
    EXPECT_TRUE(decode_image_chunks(nullptr, 0, out.data(), out.size())) << "no chunks, no pixels";
}

// Each id in 0 to image_bank_size - 1 has one fixed record: repeated lookups return the same
// pointer, destroy keeps it, and image_bank_size itself is out of range and gives null.
TEST(ImageBankTest, RecordsAreMadeOnceAndSurviveDestroy) {
    Image* image = get_image(3000);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->id, 3000);
    EXPECT_EQ(image->flags & image_bank, image_bank);
    EXPECT_EQ(get_image(3000), image);
    image->destroy();
    EXPECT_EQ(get_image(3000), image);
    EXPECT_EQ(get_image(image_bank_size), nullptr);
}

class PackageImageTest : public RenderTest {
protected:
    // The bank's records outlive a test: each test reads its images from its own package, and the
    // tests after it from the usual one.
    void SetUp() override {
        RenderTest::SetUp();
        set_assets_file_path(folder.path() + "/Assets.dat");
        unload_image_bank();
    }
    void TearDown() override {
        unload_image_bank();
        RenderTest::TearDown();
        // The package path is restored only after the bank is unloaded, so no record still holds
        // pixels from this test's temporary package.
        set_assets_file_path(asset_package_path);
    }
    // An ASSERT inside a helper only leaves the helper, so a failed write does not stop the
    // calling test.
    void write(const AssetPackageWriter& writer) { ASSERT_TRUE(writer.write(folder.path() + "/Assets.dat")); }
    // Runs the preload with the log on; the lines it wrote.
    static std::string preload_logged() {
        StdoutCapture capture;
        LogEnabledScope log;
        preload_image_bank();
        log_flush();
        return capture.text();
    }

    TempFolder folder;
};

TEST_F(PackageImageTest, PreloadDecodesUploadsAndMasksEveryImage) {
    AssetPackageWriter writer;
    // 3 x 2, hot spot (1, 1); the top-right pixel is transparent.
    writer.set_image(0, {3, 2, 1, 1, 2, 0, 0, rgba({opaque_red, opaque_green, 0x00000000, opaque_blue, opaque_white, opaque_red})});
    writer.set_image(1, {4, 4, 0, 0, 0, 0, 1, rgba({opaque_blue})});  // one colour: one pixel stored
    writer.set_image(2, {5, 5, 0, 0, 0, 0, 2, {}});                   // unused
    // All 33 pixels are opaque, so the image is flagged opaque. Its collision mask needs a second
    // 32-bit word to hold pixel 32.
    writer.set_image(3, {33, 1, 0, 0, 0, 0, 0, rgba(std::vector<uint32_t>(33, opaque_white))});
    ImageEntry damaged{2, 2, 0, 0, 0, 0, 0, {}};
    // The chunk bytes are not valid image data, so the preload must mark image 4 as damaged.
    writer.set_entry(asset_images, 4, image_entry_bytes(damaged, {6, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Whole chunks with a stray byte after them: damaged as well, nothing of it shows.
    std::vector<uint8_t> stray = image_chunks(rgba(std::vector<uint32_t>(4, opaque_white)));
    stray.push_back(0);
    writer.set_entry(asset_images, 5, image_entry_bytes({2, 2, 0, 0, 0, 0, 0, {}}, stray));
    // Image 104 is the one whose pixels stay in memory after upload; pixels[1] is its green byte.
    writer.set_image(104, {1, 1, 0, 0, 0, 0, 0, rgba({opaque_green})});  // its pixels are kept
    write(writer);

    StdoutCapture capture;
    {
        LogEnabledScope log;
        preload_image_bank();
        log_flush();
    }
    const std::string text = capture.text();
    EXPECT_NE(text.find("Image read took "), std::string::npos) << text;
    // The decoded total is logged in whole megabytes, and these few small images round down to 0.
    EXPECT_NE(text.find("Full decompressed image bank: 0MB\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Image preload took "), std::string::npos) << text;
    EXPECT_NE(text.find("Image 4 has damaged pixel data\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unused image used!"), std::string::npos) << "not during the preload";

    Image* first = get_image(0);
    // The image counts as used and preloaded but not opaque, because its top-right pixel is
    // transparent.
    EXPECT_EQ(first->flags & (image_used | image_preloaded | image_opaque), image_used | image_preloaded);
    EXPECT_EQ(first->width, 3);
    EXPECT_EQ(first->action_x, 2);
    EXPECT_EQ(first->pixels, nullptr) << "freed after upload";
    ASSERT_NE(first->collision_mask, nullptr);
    // The mask has one bit per pixel, row-major from bit 0. Red, green, transparent gives bits 1,
    // 1, 0, and blue, white, red gives bits 1, 1, 1. Together that is 0b111011.
    EXPECT_EQ(first->collision_mask[0], 0b111011u);

    Image* one_colour = get_image(1);
    EXPECT_TRUE(one_colour->flags & image_one_colour);
    EXPECT_EQ(one_colour->width, 4);
    ASSERT_NE(one_colour->texture, 0);
    // A one-colour image uploads a single pixel even though its reported width stays 4.
    EXPECT_EQ(texture_slot(uint32_t(one_colour->texture)).texture->width(), 1u);

    Image* unused = get_image(2);
    EXPECT_TRUE(unused->flags & image_unused);
    EXPECT_EQ(unused->texture, 0);

    Image* wide = get_image(3);
    EXPECT_TRUE(wide->flags & image_opaque);
    EXPECT_EQ(wide->collision_mask[1], 1u) << "33 pixels: a second word with bit 0 only";

    Image* broken = get_image(4);
    EXPECT_EQ(broken->width, 2);
    ASSERT_NE(broken->collision_mask, nullptr);
    // A damaged image keeps its size from the entry but gets an all-zero mask, so it collides with
    // nothing.
    EXPECT_EQ(broken->collision_mask[0], 0u) << "a damaged image is empty";
    EXPECT_NE(text.find("Image 5 has damaged pixel data\n"), std::string::npos) << text;
    ASSERT_NE(get_image(5)->collision_mask, nullptr);
    EXPECT_EQ(get_image(5)->collision_mask[0], 0u);

    ASSERT_NE(get_image(104)->pixels, nullptr);
    EXPECT_EQ(get_image(104)->pixels[1], 255);

    // Drawn: the hot spot lands on the position; the one-colour texture fills the whole box.
    FBO target;
    draw_into(target, 16, 16);
    // With hot spot (1, 1), drawing at (5, 5) puts the image's top-left pixel at (4, 4). Its 3 x 2
    // pixels therefore cover x 4 to 6 and y 4 to 5.
    first->draw(5, 5, 0xFFFFFFFF, 0, 1, 1);
    // The 4 x 4 one-colour image has hot spot (0, 0), so it covers (8, 8) to (11, 11). (12, 11)
    // stays empty.
    one_colour->draw(8, 8, 0xFFFFFFFF, 0, 1, 1);
    broken->draw(0, 0, 0xFFFFFFFF, 0, 1, 1);
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(4, 4), opaque_red);
    EXPECT_EQ(p.at(5, 4), opaque_green);
    EXPECT_EQ(p.at(6, 4), 0u);
    EXPECT_EQ(p.at(4, 5), opaque_blue);
    EXPECT_EQ(p.at(6, 5), opaque_red);
    EXPECT_EQ(p.at(3, 4), 0u);
    EXPECT_EQ(p.at(8, 8), opaque_blue);
    EXPECT_EQ(p.at(11, 11), opaque_blue);
    EXPECT_EQ(p.at(12, 11), 0u);
    EXPECT_EQ(p.at(0, 0), 0u);

    // Outside the preload an unused image says so.
    capture.text();
    {
        StdoutCapture later;
        LogEnabledScope log;
        // Unloading first makes load run again, now outside the preload, which logs the unused
        // image being used.
        unused->unload();
        unused->load();
        log_flush();
        EXPECT_NE(later.text().find("Unused image used!\n"), std::string::npos);
    }
}

TEST_F(PackageImageTest, ASingleLoadReadsItsEntryFromThePackage) {
    AssetPackageWriter writer;
    // 51 * 643 * 4 is 131172 bytes, which is 2 * 65536 + 100, so the entry has two full chunks and
    // a short third one.
    const std::vector<uint8_t> pixels = counting_bytes(51 * 643 * 4);  // chunks of 65536, 65536 and 100
    writer.set_image(0, {1, 1, 0, 0, 0, 0, 0, rgba({opaque_red})});
    writer.set_image(9, {51, 643, 0, 0, 0, 0, 0, pixels});
    write(writer);
    Image* image = get_image(9);
    image->load();
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(std::memcmp(image->pixels, pixels.data(), pixels.size()), 0);
    EXPECT_TRUE(image->flags & image_used);
    const unsigned char* loaded = image->pixels;
    // A second load with pixels already present keeps the same buffer rather than reading the
    // package again.
    image->load();
    EXPECT_EQ(image->pixels, loaded) << "pixels already there are not read again";
}

TEST_F(PackageImageTest, AMissingOrCutPackageGivesEmptyImagesAndALogLine) {
    Image* image = get_image(7);
    std::string text;
    {
        StdoutCapture capture;
        LogEnabledScope log;
        // With no package file, the preload logs one failure for the whole image section. The
        // later single load logs its own failure for image 7.
        preload_image_bank();  // no package at all
        EXPECT_EQ(image->texture, 0);
        image->unload();
        image->load();
        log_flush();
        text = capture.text();
    }
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_NE(text.find("Could not read the image section of ./Assets.dat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Could not read image 7 from ./Assets.dat\n"), std::string::npos) << text;

    // A package cut inside an entry's chunks: that image is empty (transparent), the others load.
    AssetPackageWriter writer;
    writer.set_image(0, {4, 4, 0, 0, 0, 0, 0, rgba(std::vector<uint32_t>(16, opaque_green))});
    writer.set_image(1, {64, 64, 0, 0, 0, 0, 0, counting_bytes(64 * 64 * 4)});
    std::vector<uint8_t> bytes = writer.bytes();
    // The sound table, count * 8 bytes, is cut off first, and then 200 more bytes. Those 200 bytes
    // end the file inside image 1's chunks.
    bytes.resize(bytes.size() - asset_entry_counts[asset_sounds] * 8 - 200);  // the sounds, then 200 bytes of pixels
    // Another name: the file layer maps each path once, a missing one included.
    folder.write("Cut.dat", std::string(bytes.begin(), bytes.end()));
    set_assets_file_path(folder.path() + "/Cut.dat");
    get_image(0)->unload();
    get_image(1)->unload();
    preload_image_bank();
    EXPECT_NE(get_image(0)->texture, 0);
    EXPECT_EQ(get_image(1)->width, 64);
    // Image 1 keeps its entry size of 64 but decodes to nothing, so its mask is all zero.
    EXPECT_EQ(get_image(1)->collision_mask[0], 0u);
}

TEST_F(PackageImageTest, ImagesOfAbsurdSizeAreRefused) {
    AssetPackageWriter writer;
    writer.set_image(0, {1, 1, 0, 0, 0, 0, 0, rgba({opaque_red})});
    writer.set_image(5, {60000, 60000, 0, 0, 0, 0, 0, rgba({opaque_red})});
    writer.set_image(6, {1, 8193, 0, 0, 0, 0, 0, rgba({opaque_red})});
    writer.set_image(7, {8192, 1, 0, 0, 0, 0, 0, counting_bytes(8192 * 4)});  // the largest side taken
    write(writer);
    std::string text;
    {
        StdoutCapture capture;  // takes the checks' own output too while it lasts
        LogEnabledScope log;
        // Images 5 and 6 each exceed the side limit in at least one direction. Image 7, with a
        // width of exactly 8192, shows that this largest side is still accepted.
        for (int32_t id : {5, 6, 7}) get_image(id)->load();
        log_flush();
        text = capture.text();
    }
    for (int32_t id : {5, 6}) {
        EXPECT_EQ(get_image(id)->pixels, nullptr) << id;
        // A refused image is reset to width 0 as well as having no pixels.
        EXPECT_EQ(get_image(id)->width, 0) << id;
    }
    EXPECT_NE(text.find("Image 5 is too large: 60000x60000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Image 6 is too large: 1x8193\n"), std::string::npos) << text;
    EXPECT_NE(get_image(7)->pixels, nullptr);
    EXPECT_EQ(get_image(7)->width, 8192);
}

TEST_F(PackageImageTest, AnEntryLargerThanItsDataCanHoldIsRefusedAndOneColourKeepsItsPixel) {
    AssetPackageWriter writer;
    // 256 x 256 transparent pixels: 64 KB chunks that LZ4 packs about 250 times.
    writer.set_image(0, {256, 256, 0, 0, 0, 0, 0, std::vector<uint8_t>(256 * 256 * 4, 0)});
    // 4000 * 4000 * 4 is 64,000,000 bytes claimed from the chunks of a single pixel, so the entry
    // is refused before decoding.
    writer.set_image(1, {4000, 4000, 0, 0, 0, 0, 0, rgba({opaque_red})});  // 64 MB from one pixel
    // Being one-colour, this image needs only its one stored pixel, so the large size is not
    // checked against its data.
    writer.set_image(2, {1000, 1000, 0, 0, 0, 0, 1, rgba({opaque_red})});  // one colour: one pixel
    writer.set_image(3, {0, 0, 0, 0, 0, 0, 1, {}});                        // one colour of no pixels
    write(writer);
    const std::string text = preload_logged();
    EXPECT_NE(get_image(0)->texture, 0) << "data that fills its image is taken, however well it packs";
    EXPECT_NE(text.find("Image 1 is larger than its data: 4000x4000 from "), std::string::npos) << text;
    EXPECT_EQ(get_image(1)->texture, 0);
    EXPECT_EQ(get_image(1)->collision_mask, nullptr);
    ASSERT_NE(get_image(2)->texture, 0);
    EXPECT_EQ(texture_slot(uint32_t(get_image(2)->texture)).texture->width(), 1u);
    // A one-colour image with no pixels has no colour to upload, so it gets no texture.
    EXPECT_EQ(get_image(3)->texture, 0) << "no first pixel to show";

    FBO target;
    draw_into(target, 8, 8);
    get_image(1)->draw(0, 0, 0xFFFFFFFF, 0, 1, 1);
    get_image(3)->draw(0, 0, 0xFFFFFFFF, 0, 1, 1);
    EXPECT_EQ(read(target.surface).at(0, 0), 0u) << "refused images draw nothing";
}

TEST_F(PackageImageTest, TheWholeBankDecodesToNoMoreThanThePackageCanHold) {
    // A damaged package whose image table points every entry at the same 256 KB image.
    AssetPackageWriter writer;
    writer.set_image(0, {256, 256, 0, 0, 0, 0, 0, std::vector<uint8_t>(256 * 256 * 4, 0)});
    std::vector<uint8_t> bytes = writer.bytes();
    for (uint32_t e = 1; e < asset_entry_counts[asset_images]; ++e)
        std::memcpy(&bytes[asset_table_offset(asset_images) + e * asset_table_entry_size], &bytes[0], 4);
    folder.write("Assets.dat", std::string(bytes.begin(), bytes.end()));

    const std::string text = preload_logged();
    uint64_t decoded = 0;
    for (int32_t n = 0; n < image_bank_size; ++n)
        if (get_image(n)->texture != 0) decoded += 256 * 256 * 4;
    EXPECT_GT(decoded, 0u) << "the first images still load";
    // The whole bank's decoded size stays within 255 times the package file's size. Images past
    // that budget are refused.
    EXPECT_LE(decoded, 255 * bytes.size());
    EXPECT_NE(text.find("Image 3201 is past what the package can hold: 256x256\n"), std::string::npos);
    // Unloaded, the bank may decode that much again.
    unload_image_bank();
    get_image(3201)->load();
    EXPECT_NE(get_image(3201)->pixels, nullptr);
}

}  // namespace
