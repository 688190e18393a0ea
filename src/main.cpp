// The program's entry: turn the log on when asked, run the game.
#include <cstdlib>

#include "platform/log.h"
#include "runtime/main_loop.h"

int main(int, char**) {
    // The standard streams already belong to the terminal that started us: no console to open.
    if (std::getenv("BRINDLE_SHOW_DEBUGGER")) log_enabled = true;
    int result = run_game();
    log_flush();
    return result;
}
