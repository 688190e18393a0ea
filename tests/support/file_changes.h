#pragma once
// The changes the file layer reports to the caches above it, recorded for a test.
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

// Each as (path, deleted), from the last record_file_changes() on.
inline std::vector<std::pair<std::string, bool>> reported_file_changes;

// Starts recording the reported changes afresh (the watcher is added once: watchers stay).
inline void record_file_changes() {
    static const bool watching = (watch_file_changes([](const RuntimeString& path, bool deleted) {
                                      reported_file_changes.emplace_back(path.str(), deleted);
                                  }),
                                  true);
    (void)watching;
    reported_file_changes.clear();
}
