/*
 * Queues level-sharing requests and reads back the request that the last poll made current. Each
 * action builds one request kind and copies the caller's strings into it. It may fail the request
 * at once, then passes ownership to enqueue_level_request. Conditions and expressions read only
 * current_level_request(): they check its kind, and on a mismatch they return empty_string, zero
 * or false. The references they return point into the current request, so they stay valid only
 * until the next poll deletes it.
 */
#include "online/level_operations.h"

#include "online/level_requests.h"
#include "online/level_service.h"
#include "platform/log.h"

namespace {

// The static_cast depends on the kind tag matching the class, which each subclass constructor
// fixes. A current request of a different kind gives null rather than a wrong cast.
template <typename Request>
Request* current_of_kind(int32_t kind) {
    LevelRequest* current = current_level_request();
    return current && current->kind == kind ? static_cast<Request*>(current) : nullptr;
}

// The poll only makes a finished request current, so "not failed" here means succeeded; a pending
// request never reaches this check.
bool current_has_outcome(int32_t kind, bool failed) {
    LevelRequest* current = current_level_request();
    return current && current->kind == kind && (current->state.load() == request_failed) == failed;
}

// Out-of-range indexes give null; for example, index 3 in a list of 3 entries, or -1.
const LevelEntry* list_entry(int32_t index) {
    auto* list = current_of_kind<LevelListRequest>(level_list_kind);
    if (!list || index < 0 || size_t(index) >= list->entries.size()) return nullptr;
    return &list->entries[size_t(index)];
}

// The pointer-to-member picks which LevelEntry field to return, so the three level getters share
// one lookup.
const RuntimeString& level_field(RuntimeString LevelEntry::*field) {
    auto* get = current_of_kind<GetLevelRequest>(get_level_kind);
    return get ? get->level.*field : empty_string;
}

const RuntimeString& list_field(int32_t index, RuntimeString LevelEntry::*field) {
    const LevelEntry* entry = list_entry(index);
    return entry ? entry->*field : empty_string;
}

// A code typed or pasted by the player reaches the worker only in the form the service issues
// (level_service.h, is_level_code); any other fails at once with "invalid", and the screens show
// that failure as for any other.
void refuse_unless_level_code(LevelRequest& request, const RuntimeString& code) {
    if (is_level_code(code.view())) return;
    log_line("Level code refused: \"", code, "\"");
    request.fail("invalid");
}

}  // namespace

void request_level(const RuntimeString& code, const RuntimeString& map_path, const RuntimeString& level_data_path,
                   const RuntimeString& thumbnail_path) {
    auto* request = new GetLevelRequest;
    request->code = code;
    request->map_path = map_path;
    request->level_data_path = level_data_path;
    request->thumbnail_path = thumbnail_path;
    // A refused request is still enqueued: its failure is reported in queue order, not skipped.
    refuse_unless_level_code(*request, code);
    enqueue_level_request(request);
}

void request_level_list(const RuntimeString& category, int32_t page, const RuntimeString& folder) {
    auto* request = new LevelListRequest;
    request->category = category;
    // Only one separator is removed, so "levels//" becomes "levels/" and "/" becomes empty.
    std::string_view kept = folder.view();
    if (!kept.empty() && (kept.back() == '/' || kept.back() == '\\')) kept.remove_suffix(1);
    request->folder = kept;
    request->page = page;
    enqueue_level_request(request);
}

void request_level_upload(const RuntimeString& map_path, const RuntimeString& level_data_path,
                          const RuntimeString& name, const RuntimeString& author, const RuntimeString& difficulty) {
    auto* request = new UploadLevelRequest;
    request->map_path = map_path;
    request->level_data_path = level_data_path;
    request->name = name;
    request->author = author;
    request->difficulty = difficulty;
    // The game's door refused a path (empty): nothing from elsewhere is packed and sent.
    if (map_path.empty() || level_data_path.empty()) request->fail("invalid");
    // Even a request that failed above takes its place in the open list and is reported in its
    // turn.
    enqueue_level_request(request);
}

void request_level_report(const RuntimeString& code) {
    auto* request = new ReportLevelRequest;
    request->code = code;
    refuse_unless_level_code(*request, code);
    enqueue_level_request(request);
}

bool level_get_succeeded() { return current_has_outcome(get_level_kind, false); }
bool level_get_failed() { return current_has_outcome(get_level_kind, true); }
bool level_list_succeeded() { return current_has_outcome(level_list_kind, false); }
bool level_list_failed() { return current_has_outcome(level_list_kind, true); }
bool level_upload_succeeded() { return current_has_outcome(upload_level_kind, false); }
bool level_upload_failed() { return current_has_outcome(upload_level_kind, true); }
bool level_report_succeeded() { return current_has_outcome(report_level_kind, false); }
bool level_report_failed() { return current_has_outcome(report_level_kind, true); }

const RuntimeString& get_level_request_error() {
    // Made once on first call and kept, so the returned reference never dangles.
    static const RuntimeString* no_error = new RuntimeString("(no error)");
    LevelRequest* current = current_level_request();
    // Only fail writes status, so for a succeeded request this returns whatever status holds, not
    // "(no error)".
    return current ? current->status : *no_error;
}

const RuntimeString& get_level_name() { return level_field(&LevelEntry::name); }
const RuntimeString& get_level_author() { return level_field(&LevelEntry::author); }
const RuntimeString& get_level_difficulty() { return level_field(&LevelEntry::difficulty); }

const RuntimeString& get_uploaded_level_code() {
    auto* upload = current_of_kind<UploadLevelRequest>(upload_level_kind);
    return upload ? upload->result : empty_string;
}

int32_t get_list_level_count() {
    auto* list = current_of_kind<LevelListRequest>(level_list_kind);
    // The entry count is narrowed to int32_t for the expression's return type.
    return list ? int32_t(list->entries.size()) : 0;
}

int32_t get_list_page_count() {
    auto* list = current_of_kind<LevelListRequest>(level_list_kind);
    return list ? list->page_count : 0;
}

// Each list getter gives empty for an index outside the list or when no list request is current.
const RuntimeString& get_list_level_id(int32_t i) { return list_field(i, &LevelEntry::id); }
const RuntimeString& get_list_level_name(int32_t i) { return list_field(i, &LevelEntry::name); }
const RuntimeString& get_list_level_author(int32_t i) { return list_field(i, &LevelEntry::author); }
const RuntimeString& get_list_level_difficulty(int32_t i) { return list_field(i, &LevelEntry::difficulty); }
const RuntimeString& get_list_level_desc(int32_t i) { return list_field(i, &LevelEntry::desc); }
const RuntimeString& get_list_level_thumbnail(int32_t i) { return list_field(i, &LevelEntry::thumbnail); }
