// The language file named by the platform's language ("lang_" + code), loaded unless the player
// has chosen a language in the settings or the file is missing. One pass per word of the code.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/files.h"

namespace {

constexpr uint32_t prefix_length = 5;  // "lang_"

}  // namespace

void Frames::cmdline_language_file() {
    auto* words = static_cast<StringParser*>(instances_String_Parser_space_quote.newest);
    if (!words) return;
    const RuntimeString word = words->get_element(loop(Loop::cmdline).index + 1);
    if (string_substr(&word, 0, prefix_length) != str_lang_) return;
    // The word comes from outside the game (the platform or a script).
    const RuntimeString path = game_path((str_DOT_SLASH_Data_BS_Languages_BS + word + str_DOT_txt).view());
    if (path.empty() || !file_readable(path.view())) return;
    if (!ini_string(instances_Ini_settings, str_settings, str_lang).empty()) return;
    ini_load(instances_Ini_lang, path);
    set_str(instances_Data_general, 7, string_substr(&word, prefix_length, word.size() - prefix_length));
}
