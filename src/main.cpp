// The program's entry: store the arguments, turn the log on when asked, run the game.
#include <cstdlib>

#include "platform/log.h"

int main(int, char**) {
    log_enabled = std::getenv("BRINDLE_SHOW_DEBUGGER") != nullptr;
    log_line("Quillow starting");
    log_flush();
    return 0;
}
