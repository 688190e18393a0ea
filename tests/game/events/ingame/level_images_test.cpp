// A level's own pictures: one Background_image per name, frames from the world's "Images" folder.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "game/objects/object_types.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "render/image.h"

namespace {

uint32_t opaque(int, int) { return 0xFF0080FFu; }

class LevelImagesTest : public LevelTest {
protected:
    void picture(const std::string& name, int w) { write_png(world_path("Images\\" + name, ".png"), w, w, opaque); }
    static int width(int direction, int frame) {
        Image* image = object_type(234).animations->animations[0]->directions[direction]->frames[frame];
        return image ? image->width : -1;
    }
};

TEST_F(LevelImagesTest, EachNamedPictureGetsAnInstanceAndADirection) {
    picture("imgA_1", 2);
    picture("imgA_2", 3);
    picture("imgA_3", 4);
    picture("imgB_1", 5);
    write_data(world_path("pictures", ".ld"), {{"images", "total", "2"}, {"images", "0", "imgA"}, {"images", "1", "imgB"}});
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("pictures", ".ld")));
    set_num(f.instances_Data_sprite, 2, 1.5);
    set_str(f.instances_Data_general, 8, RuntimeString("keki"));
    h.run_script("MF_loop('loadimages', 2)");

    std::vector<FrameObject*> pictures = all(f.instances_Background_image);
    ASSERT_EQ(pictures.size(), 2u);
    FrameObject* corner = newest(f.instances_Game_topleft);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(position_x(pictures[i]), position_x(corner) + 24);
        EXPECT_EQ(position_y(pictures[i]), position_y(corner) + 24);
        EXPECT_EQ(pictures[i]->direction, i);
        EXPECT_EQ(num(pictures[i], 14), i - 8);
        EXPECT_FLOAT_EQ(static_cast<Active*>(pictures[i])->x_scale, 1.5f);  // another world than the main one
    }
    EXPECT_EQ(str(f.instances_Data_general_5, 0), "imgA,imgB,");
    EXPECT_EQ((std::vector<int>{width(0, 0), width(0, 1), width(0, 2)}), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ((std::vector<int>{width(1, 0), width(1, 1), width(1, 2)}), (std::vector<int>{5, 5, 5}));

    // The script's list: names from the comma parser; the level's list of names is left alone.
    auto* parser = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
    parser->set_source(RuntimeString("imgB"));
    set_str(f.instances_Data_general, 1, RuntimeString("keki"));  // the main world keeps its scale
    for (auto [name, w] : {std::pair{"imgB_1", 6}, {"imgA_1", 7}, {"imgA_2", 8}, {"imgA_3", 9}})
        write_png("./Data\\Worlds\\keki\\Images\\" + std::string(name) + ".png", w, w, opaque);
    h.run_script("MF_loop('loadcustomimages', 1)");
    ASSERT_EQ(all(f.instances_Background_image).size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<Active*>(all(f.instances_Background_image).back())->x_scale, 1.0f);
    EXPECT_EQ(str(f.instances_Data_general_5, 0), "imgA,imgB,");
    EXPECT_EQ((std::vector<int>{width(0, 0), width(0, 1), width(0, 2)}), (std::vector<int>{6, 6, 6}));
    parser->set_source(RuntimeString("imgA"));
    set_str(f.instances_Data_general, 5, str_m);
    set_num(f.instances_Data_sprite, 1, 0.5);
    h.run_script("MF_loop('loadcustomimages', 1)");
    EXPECT_FLOAT_EQ(static_cast<Active*>(all(f.instances_Background_image).back())->x_scale, 0.5f);
    EXPECT_EQ((std::vector<int>{width(0, 0), width(0, 1), width(0, 2)}), (std::vector<int>{7, 8, 9}));
}

TEST_F(LevelImagesTest, PicturesPastTheTypesDirectionsLoadNothing) {
    picture("imgC_1", 7);
    std::vector<LevelItem> items{{"images", "total", "34"}};
    for (int i = 0; i < 34; ++i) items.push_back({"images", std::to_string(i), "imgC"});
    write_data(world_path("many", ".ld"), items);
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("many", ".ld")));
    std::string log = logged([&] { h.run_script("MF_loop('loadimages', 34)"); });
    // Direction 18 has no record of its own; 32 and 33 are no directions.
    EXPECT_NE(log.find("Cannot replace frame 0 of animation 0 direction 18"), std::string::npos);
    EXPECT_NE(log.find("Cannot replace frame 0 of animation 0 direction 33"), std::string::npos);
    std::vector<FrameObject*> pictures = all(f.instances_Background_image);
    ASSERT_EQ(pictures.size(), 34u);
    EXPECT_EQ(pictures[33]->direction, 1);
    EXPECT_EQ(width(4, 0), 7);
    EXPECT_TRUE(h.errors.empty()) << (h.errors.empty() ? "" : h.errors[0]);
}

}  // namespace
