/*
 * Opens an in-memory archive through libzip with consistency checks and reads each entry whole
 * into members. It stops at the first entry that cannot be stat'ed, opened or read in full.
 */
#include "support/unzip.h"

#include <zip.h>

bool unzip_members(const std::string& archive, std::vector<UnzippedMember>& members) {
    members.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    // The error details are discarded, because only whether the open succeeded decides the result.
    zip_error_fini(&error);
    if (!zip) {
        // After a failed open the source still has to be freed here; once the archive is open,
        // zip_close releases it.
        if (source) zip_source_free(source);
        return false;
    }
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        ok = zip_stat_index(zip, zip_uint64_t(i), 0, &stat) == 0 && (file = zip_fopen_index(zip, zip_uint64_t(i), 0));
        if (!ok) break;
        UnzippedMember member{stat.name, std::string(size_t(stat.size), '\0'), int(stat.comp_method)};
        ok = zip_fread(file, member.contents.data(), stat.size) == zip_int64_t(stat.size);
        zip_fclose(file);
        // A member whose read fell short is still added, so when false is returned the last member
        // may be partial.
        members.push_back(std::move(member));
    }
    zip_close(zip);
    return ok;
}
