/*
 * Builds the body of a level upload: make_level_zip packs the level's two files into an in-memory
 * ZIP through libzip, and build_upload_body wraps the three text fields and that archive in a
 * multipart form. The boundary is chosen only after the archive exists, so it can be checked
 * against every part, archive included.
 */
#include "online/level_upload.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include <zip.h>

#include "online/string_sink.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

constexpr int upload_compression_level = 6;

// Adds the whole file at path under the member name. The file's bytes must stay alive until
// the archive is closed: they go into kept.
void zip_add_file(zip_t* archive, const char* member, std::string_view path,
                  std::vector<std::unique_ptr<unsigned char[]>>& kept) {
    std::unique_ptr<unsigned char[]> bytes;
    uint64_t size = 0;
    // On a read failure this member is left out and the archive still gets the other file.
    if (!read_whole_file_buffer(path, bytes, size, true)) {
        log_line(path);  // the reader has logged "Could not load file"
        return;
    }
    // With freep 0 libzip does not free these bytes and reads them only when the archive is
    // closed, so they move into kept once the member is added.
    zip_source_t* source = zip_source_buffer(archive, bytes.get(), size, 0);
    if (source == nullptr) return;
    zip_int64_t index = zip_file_add(archive, member, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        log_line("ZIP: could not add ", member, ": ", zip_strerror(archive));
        // The archive did not take the source, so it is freed here, and bytes are released on
        // return.
        zip_source_free(source);
        return;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, upload_compression_level);
    kept.push_back(std::move(bytes));
}

// The bytes an in-memory source holds.
std::string source_bytes(zip_source_t* source) {
    std::string bytes;
    // Any failure to open, seek, tell or read in full gives an empty string.
    if (zip_source_open(source) < 0) return bytes;
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        zip_int64_t size = zip_source_tell(source);
        if (size > 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            bytes.resize(size_t(size));
            if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
        }
    }
    zip_source_close(source);
    return bytes;
}

void append(StringSink& sink, std::string_view text) { string_sink_write(&sink, text.data(), text.size()); }

bool has_line_break(std::string_view value) { return value.find_first_of("\r\n") != std::string_view::npos; }

bool held_by_any(std::string_view boundary, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        if (part.find(boundary) != std::string_view::npos) return true;
    return false;
}

// The usual boundary, or when a part holds it the usual one with a random tail that no part
// holds. A tail of 16 letters and digits cannot be guessed ahead by whoever made the files.
std::string choose_boundary(std::initializer_list<std::string_view> parts) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string boundary(upload_boundary);
    // Example: when no field and no run of archive bytes holds upload_boundary it is used as is;
    // otherwise 16 random characters are appended and redrawn until no part holds the result.
    if (!held_by_any(boundary, parts)) return boundary;
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    do {
        // Each try restarts from the usual boundary rather than lengthening the tail.
        boundary.resize(upload_boundary.size());
        for (int i = 0; i < 16; ++i) boundary += alphabet[pick(random)];
    } while (held_by_any(boundary, parts));
    return boundary;
}

}  // namespace

std::string make_level_zip(std::string_view level_data_path, std::string_view map_path) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer that the archive is written into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        log_line("ZIP: no buffer: ", zip_error_strerror(&error));
        zip_error_fini(&error);
        return {};
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        log_line("ZIP: could not start the archive: ", zip_error_strerror(&error));
        zip_error_fini(&error);
        zip_source_free(buffer);
        return {};
    }
    zip_error_fini(&error);
    // The extra reference keeps buffer alive past zip_close so source_bytes can read the finished
    // archive; zip_source_free below drops it.
    zip_source_keep(buffer);  // closing the archive would free it otherwise

    // Declared before zip_close so the member bytes outlive the close that reads them.
    std::vector<std::unique_ptr<unsigned char[]>> kept;
    zip_add_file(archive, "level.ld", level_data_path, kept);
    zip_add_file(archive, "level.l", map_path, kept);
    std::string bytes;
    if (zip_close(archive) < 0) {
        log_line("ZIP: could not finish the archive: ", zip_strerror(archive));
        zip_discard(archive);
    } else {
        bytes = source_bytes(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

bool build_upload_body(const UploadLevelRequest& request, DownloadParams& params) {
    const std::pair<const char*, const RuntimeString*> fields[] = {
        {"name", &request.name}, {"author", &request.author}, {"difficulty", &request.difficulty}};
    for (const auto& [name, value] : fields) {
        // A CR or LF in a value could end the part's text early and start lines of the form's own,
        // so such a request is refused before any archive is built.
        if (has_line_break(value->view())) {
            log_line("Level upload refused: the field ", name, " holds a line break");
            return false;
        }
    }

    // An empty archive is still sent as the file part.
    const std::string archive = make_level_zip(request.level_data_path.view(), request.map_path.view());
    const std::string boundary =
        choose_boundary({request.name.view(), request.author.view(), request.difficulty.view(), archive});
    params.content_type = "multipart/form-data; boundary=";
    string_append(params.content_type, boundary);
    params.body = "";
    StringSink sink{&params.body};
    for (const auto& [name, value] : fields) {
        append(sink, "--");
        append(sink, boundary);
        append(sink, "\r\nContent-Disposition: form-data; name=\"");
        append(sink, name);
        append(sink, "\"\r\n\r\n");
        append(sink, value->view());
        append(sink, "\r\n");
    }
    // After the field parts come the file part and then the closing delimiter, the boundary
    // followed by "--".
    append(sink, "--");
    append(sink, boundary);
    append(sink, "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n\r\n");
    append(sink, archive);
    append(sink, "\r\n--");
    append(sink, boundary);
    append(sink, "--\r\n");
    return true;
}
