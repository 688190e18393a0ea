// A won single level counted once among the prizes of its world: the level's save value goes to
// 3 (won), and the world's "_prize" group counts one more under the key of string 4 of
// Data_general and in its total. A level already at 3 or more is not counted again.
#include "game/frame/state.h"
#include "objects/data_objects.h"

void Frames::win_single_prize_count() {
    if (!group_ingame || num(instances_Data_general, 2) != 0) return;
    const RuntimeString& level = str(instances_Data_general, 2);
    if (world_save_value(level) >= 3 || num(instances_Data_general_4, 25) != 0) return;
    set_world_save_value(level, 3);
    RuntimeString prizes = world_name() + str__prize;
    const RuntimeString& key = str(instances_Data_general, 4);
    ini_set_value(instances_Ini_save, prizes, key, ini_value(instances_Ini_save, prizes, key) + 1);
    ini_set_value(instances_Ini_save, prizes, str_total, ini_value(instances_Ini_save, prizes, str_total) + 1);
}
