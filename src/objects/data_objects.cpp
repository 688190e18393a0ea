/*
 * Implements three data objects: a 3-D string array that grows when it is written, a list of lines
 * that loads from files and directories, and a delimiter splitter that splits only when first
 * read. Each object's dispose runs its destructor in place and hands the memory back to its pool,
 * so the object must not be touched afterwards. The array and the splitter ask the optional memory
 * check before they make large allocations.
 */
#include "objects/data_objects.h"

#include "platform/files.h"
#include "platform/log.h"

ObjectPool array_object_pool(sizeof(ArrayObject));
ObjectPool list_object_pool(sizeof(ListObject));
ObjectPool string_parser_pool(sizeof(StringParser));

namespace {

// Set through set_script_memory_check; every caller tests it for null before calling it.
bool (*memory_check)(size_t bytes) = nullptr;

// An array's cells, at most: a count past this is not a game array.
constexpr double max_array_cells = double(1 << 24);

}  // namespace

void set_script_memory_check(bool (*fits)(size_t bytes)) { memory_check = fits; }

// ---- ArrayObject ----

ArrayObject::ArrayObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}

void ArrayObject::dispose() {
    this->~ArrayObject();
    array_object_pool.give(this);
}

// The first argument is not used. Sizes below 1 become 1, so there is always at least one cell:
// base 1 with sizes 3, 0, 2 makes 3 x 1 x 2 = 6 empty cells, with the current position at (1, 1,
// 1).
void ArrayObject::init(bool, int32_t base, int32_t xs, int32_t ys, int32_t zs) {
    index_base = base;
    x_size = std::max(xs, 1);
    y_size = std::max(ys, 1);
    z_size = std::max(zs, 1);
    current_x = current_y = current_z = base;
    cells.assign(size_t(x_size) * size_t(y_size) * size_t(z_size), RuntimeString());
}

// An index of -1 stands for the current position on that axis. Indices are shifted down by
// index_base before the bounds test: with base 1 and x_size 3, y_size 2, the call get(3, 2, 1)
// reaches i=2, j=1, k=0, which is cell 2 + 3 * 1 = 5.
const RuntimeString& ArrayObject::get(int32_t x, int32_t y, int32_t z) {
    int64_t i = int64_t(x == -1 ? current_x : x) - index_base;
    int64_t j = int64_t(y == -1 ? current_y : y) - index_base;
    int64_t k = int64_t(z == -1 ? current_z : z) - index_base;
    if (i < 0 || j < 0 || k < 0 || i >= x_size || j >= y_size || k >= z_size) return empty_string;
    return cells[size_t(i + int64_t(x_size) * (j + k * y_size))];
}

void ArrayObject::set(const RuntimeString& value, int32_t x, int32_t y, int32_t z) {
    // Unlike get, set moves the current position to every index it is given, even when the write
    // is refused later.
    if (x != -1) current_x = x;
    if (y != -1) current_y = y;
    if (z != -1) current_z = z;
    int64_t i = int64_t(current_x) - index_base, j = int64_t(current_y) - index_base,
            k = int64_t(current_z) - index_base;
    // A negative offset after the base shift writes nothing, but the current position has already
    // moved.
    if (i < 0 || j < 0 || k < 0) return;
    // Grows to fit any index that is not negative, as far as the cells fit.
    int64_t nx = std::max<int64_t>(x_size, i + 1), ny = std::max<int64_t>(y_size, j + 1),
            nz = std::max<int64_t>(z_size, k + 1);
    if (nx != x_size || ny != y_size || nz != z_size) {
        // The count is worked out in double, so the product cannot overflow before the limit test.
        // Indices reaching 300 on all three axes give 27,000,000 cells, which is past 1 << 24
        // (16,777,216), so the array does not grow.
        const double count = double(nx) * double(ny) * double(nz);
        if (count > max_array_cells ||
            (memory_check && !memory_check(size_t(count) * sizeof(RuntimeString)))) {
            log_line("ArrayObject::set: no room for ", nx, " x ", ny, " x ", nz, " cells; the cell is not written");
            return;
        }
        // The strides change with the sizes, so each old cell is moved to the same (a, b, c) in
        // the new layout, and new cells stay empty. Going from 2x2x1 to 3x2x1, cell (0,1,0) moves
        // from 0 + 2 * 1 = 2 to 0 + 3 * 1 = 3.
        std::vector<RuntimeString> grown(size_t(nx * ny * nz));
        for (int64_t c = 0; c < z_size; ++c)
            for (int64_t b = 0; b < y_size; ++b)
                for (int64_t a = 0; a < x_size; ++a)
                    grown[size_t(a + nx * (b + c * ny))] = std::move(cells[size_t(a + x_size * (b + c * y_size))]);
        cells = std::move(grown);
        x_size = int32_t(nx);
        y_size = int32_t(ny);
        z_size = int32_t(nz);
    }
    // After any growth, i, j and k all lie inside the sizes, so this index is in range.
    cells[size_t(i + int64_t(x_size) * (j + k * y_size))] = value;
}

// ---- ListObject ----

ListObject::ListObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}

void ListObject::dispose() {
    this->~ListObject();
    list_object_pool.give(this);
}

void ListObject::add_line(const RuntimeString& line) { lines.push_back(line); }
void ListObject::clear() { lines.clear(); }

// The list adds index_base to the index, where the array subtracts it. With index_base 1, index 2
// reaches lines[3]. An index that falls outside the list changes nothing.
void ListObject::delete_line(int32_t index) {
    int64_t i = int64_t(index) + index_base;
    if (i >= 0 && i < int64_t(lines.size())) lines.erase(lines.begin() + i);
}

void ListObject::set_line(int32_t index, const RuntimeString& line) {
    int64_t i = int64_t(index) + index_base;
    if (i >= 0 && i < int64_t(lines.size())) lines[size_t(i)] = line;
}

const RuntimeString& ListObject::get_line(int32_t index) const {
    int64_t i = int64_t(index) + index_base;
    return i >= 0 && i < int64_t(lines.size()) ? lines[size_t(i)] : empty_string;
}

// Splits on LF, cuts a trailing CR from each piece and skips empty pieces, so blank lines in the
// file are lost. The lines are added after those already there, and a file that cannot be read
// leaves the list as it was.
void ListObject::load_file(const RuntimeString& path) {
    RuntimeString text;
    if (!read_whole_file(path.view(), text, true)) return;
    std::string_view rest = text.view();
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (piece.ends_with('\r')) piece.remove_suffix(1);
        if (!piece.empty()) lines.emplace_back(piece);
    }
}

// Once the file has opened, an empty list writes no bytes and still returns true.
bool ListObject::save_file(const RuntimeString& path) {
    File file(path.view(), "w");
    if (!file.is_open()) return false;
    RuntimeString buffer;
    for (const RuntimeString& line : lines) {
        string_append(buffer, line.view());
        string_append(buffer, "\r\n");
    }
    bool written = buffer.empty() || file.write(buffer.data(), buffer.size()) == buffer.size();
    file.close();
    return written;
}

// "[.]" and "[..]" are added even when the pattern is empty or refused. The pattern must end in
// '*'; cutting it off gives the folder, and only entries that are not files are added, each one in
// brackets.
void ListObject::load_dir_list(const RuntimeString& pattern) {
    lines.emplace_back("[.]");
    lines.emplace_back("[..]");
    std::string_view p = pattern.view();
    if (p.empty()) return;
    if (p.back() != '*') {
        log_line("Invalid value for load_dir_list: ", pattern);
        return;
    }
    list_directory(p.substr(0, p.size() - 1), [&](std::string_view name, bool is_file) {
        if (is_file) return;
        RuntimeString entry("[");
        string_append(entry, name);
        string_append(entry, "]");
        lines.push_back(std::move(entry));
    });
}

void ListObject::load_file_list(const RuntimeString& pattern) {
    std::string_view p = pattern.view();
    if (p.empty()) return;
    size_t star = p.find_last_of("*/\\");
    if (star == std::string_view::npos || p[star] != '*') {
        log_line("Invalid value for load_file_list: ", pattern);
        return;
    }
    std::string_view folder = p.substr(0, star), suffix = p.substr(star + 1);
    log_line("arg: ", folder, " ", suffix, " ", pattern);
    list_directory(folder, [&](std::string_view name, bool is_file) {
        if (is_file && name.ends_with(suffix)) lines.emplace_back(name);
    });
}

void ListObject::highlight() { log_line("ListObject::highlight"); }
void ListObject::dehighlight() { log_line("ListObject::dehighlight"); }

// ---- StringParser ----

StringParser::StringParser(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}

void StringParser::dispose() {
    this->~StringParser();
    string_parser_pool.give(this);
}

// Because a match of an empty delimiter would end the search at a place with nothing matched,
// keeping one would hide the delimiters added after it.
void StringParser::add_delimiter(const RuntimeString& delimiter) {
    if (!delimiter.empty()) delimiters.push_back(delimiter);
}

// Clearing parsed makes the next count or element read split the new text.
void StringParser::set_source(const RuntimeString& text) {
    source = text;
    parsed = 0;
}

namespace {

// Calls piece for each element of the text, in order: the pieces between the delimiters, the
// delimiters tried in the order they were added at each place; runs of delimiters make no empty
// piece.
template <class Piece>
void each_element(std::string_view s, const std::vector<RuntimeString>& delimiters, Piece piece) {
    // At each place the first delimiter that matches wins, even when a longer one added later also
    // matches there. Tracing "a,,b" with ",": the piece "a" ends at 1; the second comma matches
    // with no text before it; "b" runs to the end.
    size_t n = 0;
    while (n < s.size()) {
        size_t d = n, matched = 0;
        for (; d < s.size(); ++d) {
            for (const RuntimeString& delimiter : delimiters) {
                if (s.compare(d, delimiter.size(), delimiter.view()) == 0) {
                    matched = delimiter.size();
                    break;
                }
            }
            if (matched) break;
        }
        if (d > n) piece(s.substr(n, d - n));
        n = d + matched;
    }
}

}  // namespace

// parsed is set before the check, so a refused split is not tried again: the object reports no
// elements until set_source. Delimiters added after a split also wait for set_source.
void StringParser::split() {
    elements = {};
    parsed = 1;
    // Every element holds a byte of the text at least, so a record and two bytes a byte bound what
    // the split makes: only a text whose bound may not fit is counted before it is split.
    if (memory_check && !memory_check(source.size() * (sizeof(RuntimeString) + 2))) {
        size_t count = 0, bytes = 0;
        each_element(source.view(), delimiters, [&](std::string_view piece) {
            ++count;
            // A piece no longer than short_capacity is counted as the record alone; a longer one
            // adds its bytes plus a terminator.
            bytes += sizeof(RuntimeString) + (piece.size() > RuntimeString::short_capacity ? piece.size() + 1 : 0);
        });
        if (!memory_check(bytes)) {
            log_line("StringParser: ", uint64_t(count), " elements of a ", source.size(),
                     "-byte text would pass the scripts' memory limit; it is not split");
            return;
        }
        // Reserving exactly the counted elements keeps the vector from growing past what was
        // checked.
        elements.reserve(count);
    }
    each_element(source.view(), delimiters, [&](std::string_view piece) { elements.emplace_back(piece); });
}

int32_t StringParser::get_element_count() {
    if (!parsed) split();
    return int32_t(elements.size());
}

// The split runs on demand. Element 0, negative numbers and numbers past the count all give
// empty_string.
const RuntimeString& StringParser::get_element(int32_t i) {
    if (!parsed) split();
    int64_t at = int64_t(i) - 1;
    return at >= 0 && at < int64_t(elements.size()) ? elements[size_t(at)] : empty_string;
}
