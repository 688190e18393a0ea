#pragma once
// The level-sharing screens' operations on the extension object: actions queue requests,
// conditions and expressions look at the request reported in this frame update. They use no
// field of the instance, only the process-wide client. Game thread only.
#include <cstdint>

#include "runtime/runtime_string.h"

// Actions. A get or report request whose code is not a level code (is_level_code) fails at
// once with "invalid" and is reported in its turn without reaching the worker.
void request_level(const RuntimeString& code, const RuntimeString& map_path, const RuntimeString& level_data_path,
                   const RuntimeString& thumbnail_path);
// One trailing '/' or '\' is removed from a non-empty folder.
void request_level_list(const RuntimeString& category, int32_t page, const RuntimeString& folder);
// An upload without a map or level data path (one the caller refused) fails at once with "invalid".
void request_level_upload(const RuntimeString& map_path, const RuntimeString& level_data_path,
                          const RuntimeString& name, const RuntimeString& author, const RuntimeString& difficulty);
void request_level_report(const RuntimeString& code);
// cancel_level_requests (level_requests.h) is the fifth action.

// Conditions: true only while a request of that kind is current and has that outcome.
bool level_get_succeeded();
bool level_get_failed();
bool level_list_succeeded();
bool level_list_failed();
bool level_upload_succeeded();
bool level_upload_failed();
bool level_report_succeeded();
bool level_report_failed();

// Expressions. Strings stay valid until the next poll; without a current request of the right
// kind (or with an entry index outside the list) they are empty.
const RuntimeString& get_level_request_error();  // "(no error)" without a current request
const RuntimeString& get_level_name();
const RuntimeString& get_level_author();
const RuntimeString& get_level_difficulty();
const RuntimeString& get_uploaded_level_code();
int32_t get_list_level_count();
int32_t get_list_page_count();
const RuntimeString& get_list_level_id(int32_t index);
const RuntimeString& get_list_level_name(int32_t index);
const RuntimeString& get_list_level_author(int32_t index);
const RuntimeString& get_list_level_difficulty(int32_t index);
const RuntimeString& get_list_level_desc(int32_t index);
const RuntimeString& get_list_level_thumbnail(int32_t index);
