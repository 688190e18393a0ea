#include "online/level_upload.h"

#include <cstdio>
#include <memory>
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
    if (!read_whole_file_buffer(path, bytes, size, true)) {
        log_line(path);  // the reader has logged "Could not load file"
        return;
    }
    zip_source_t* source = zip_source_buffer(archive, bytes.get(), size, 0);
    if (source == nullptr) return;
    zip_int64_t index = zip_file_add(archive, member, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        log_line("ZIP: could not add ", member, ": ", zip_strerror(archive));
        zip_source_free(source);
        return;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, upload_compression_level);
    kept.push_back(std::move(bytes));
}

// The bytes an in-memory source holds.
std::string source_bytes(zip_source_t* source) {
    std::string bytes;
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

bool forges_parts(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos || value.find(upload_boundary) != std::string_view::npos;
}

}  // namespace

std::string make_level_zip(std::string_view level_data_path, std::string_view map_path) {
    zip_error_t error;
    zip_error_init(&error);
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
    zip_source_keep(buffer);  // closing the archive would free it otherwise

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
        if (forges_parts(value->view())) {
            log_line("Level upload refused: the field ", name, " holds a line break or the boundary");
            return false;
        }
    }

    params.content_type = upload_content_type;
    params.body = "";
    StringSink sink{&params.body};
    for (const auto& [name, value] : fields) {
        append(sink, "--");
        append(sink, upload_boundary);
        append(sink, "\r\nContent-Disposition: form-data; name=\"");
        append(sink, name);
        append(sink, "\"\r\n\r\n");
        append(sink, value->view());
        append(sink, "\r\n");
    }
    append(sink, "--");
    append(sink, upload_boundary);
    append(sink, "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n\r\n");
    append(sink, make_level_zip(request.level_data_path.view(), request.map_path.view()));
    append(sink, "\r\n--");
    append(sink, upload_boundary);
    append(sink, "--\r\n");
    return true;
}
