#include "platform/at_exit.h"

#include <cstddef>
#include <vector>

namespace {
std::vector<void (*)()> at_exit_list;
}

void register_at_exit(void (*fn)()) { at_exit_list.push_back(fn); }

void run_at_exit_list() {
    // The length is read again after every call: a function registered meanwhile runs too.
    for (size_t i = 0; i < at_exit_list.size(); ++i) at_exit_list[i]();
}
