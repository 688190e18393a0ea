#pragma once
#include <span>
#include <string>
#include <string_view>

// One file of a replacement: its path (runtime form, normalised) and its new contents.
struct FileReplacement {
    std::string_view path;
    std::string_view bytes;
};

// Replaces files' contents so that a failure never loses what was there: each file's bytes go to
// "<path>.tmp" in the same folder (for a name too long to take ".tmp", its start, a hash of the
// whole name and ".tmp") and are flushed to disk, and only when all are complete are
// the temporary files renamed over the paths, one after the other in the order given. A symbolic
// link at a path is replaced by the file, never written through. False when any step fails: the
// old files stay untouched unless the renames had begun (then see below).
//
// Several files must share one folder. Before their renames a journal naming them is put in that
// folder, and it is removed after the last one; a kill between the renames leaves the journal,
// and the next read or replacement in the folder finishes the renames first. So a reader sees
// either every old file or every new one.
bool replace_files(std::span<const FileReplacement> files);
inline bool replace_file(std::string_view path, std::string_view bytes) {
    const FileReplacement file{path, bytes};
    return replace_files({&file, 1});
}

// One file of a copy: the file read and the one written over (runtime form).
struct FileCopy {
    std::string_view source;
    std::string_view target;
};

// Copies the sources over their targets as one replacement (replace_files above: the targets
// share a folder, and a reader sees all of them new or all as they were). False when a source
// cannot be read (nothing is written) or the replacement fails. Afterwards reports the change of
// each target.
bool copy_files(std::span<const FileCopy> files);

// Finishes the replacement that a kill interrupted between its renames in the folder of a file
// (an OS path), when there is one; the file layer calls it before it opens a file for reading.
void finish_interrupted_replacement(const std::string& os_file_path);
