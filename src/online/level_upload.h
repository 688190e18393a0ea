#pragma once
// The body of a level upload: a multipart form of the fields name, author and difficulty and
// the file part "file", an in-memory ZIP holding "level.ld" then "level.l".
#include <string>
#include <string_view>

#include "online/download.h"
#include "online/level_requests.h"

// The form's usual boundary. A body whose fields or files hold it gets another one that no
// part holds, so that nothing inside a part can close it or open a forged one.
inline constexpr std::string_view upload_boundary = "KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr";

// The ZIP of the level's two files, deflated at level 6. A file that cannot be read is left
// out (logged); empty when the archive cannot be made or holds nothing.
std::string make_level_zip(std::string_view level_data_path, std::string_view map_path);

// Fills the content type (with the boundary chosen) and the body of the upload. False, with
// nothing sent, when a field's value holds CR or LF.
bool build_upload_body(const UploadLevelRequest& request, DownloadParams& params);
