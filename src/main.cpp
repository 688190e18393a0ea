// The program's entry: turn the log on when asked, set up crash reports and the platform
// services, run the game.
#include <cstdlib>

#include "online/crash_reporter.h"
#include "online/backend_picker.h"
#include "platform/log.h"
#include "app/main_loop.h"

int main(int argc, char** argv) {
    // The standard streams already belong to the terminal that started us: no console to open.
    if (std::getenv("BRINDLE_SHOW_DEBUGGER")) log_enabled = true;
    init_crash_reporter();
    init_platform_services(argc, argv);
    int result = run_game();
    log_flush();
    return result;
}
