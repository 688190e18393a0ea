/*
 * Builds, on first use, one shader program per shader entry and one definition per effect id from
 * the static effect rows, and answers lookups by id or entry. Rows are added in table order, so
 * the first row naming an entry sets that program's flags, uniform names and sampler names. Every
 * row gets its own definition: its blend letter, its no-object flag and a list of feeds parsed
 * from its uniform string. Each feed pairs a setter with the hashed parameter name and an index
 * into the program's uniform or sampler list, which the effect code reads when it applies the
 * effect.
 */
#include "render/effect_table.h"

#include <string_view>

#include "render/draw_state.h"

namespace {

struct EffectTable {
    ShaderProgram programs[shader_entry_count];
    bool defined[shader_entry_count] = {};
    // Counts distinct entries that some row defines, not rows.
    uint32_t program_count = 0;
    // Indexed directly by effect id; slot 0 stays empty because find_effect rejects ids below 1.
    EffectDefinition effects[max_effect_id + 1];

    EffectTable() {
        for (uint32_t i = 0; i < effect_row_count; ++i) add(effect_rows[i]);
    }

    void add(const EffectRow& row) {
        ShaderProgram& program = programs[row.entry];
        // A program shared by several ids takes its definition from the first row naming it;
        // the rows agree (a test checks that).
        const bool first = !defined[row.entry];
        if (first) {
            defined[row.entry] = true;
            ++program_count;
            program.entry = row.entry;
            // 'B' and 'S' are program flags, so only the first row for an entry sets them; 'N' is
            // read per effect below, and other letters are ignored.
            for (std::string_view flags = row.flags; char f : flags) {
                if (f == 'B') program.flags |= shader_samples_background;
                if (f == 'S') program.flags |= shader_takes_texture_size;
            }
        }
        EffectDefinition& effect = effects[row.id];
        effect.program = &program;
        effect.blend = row.blend;
        effect.no_object = std::string_view(row.flags).find('N') != std::string_view::npos;

        // Groups are separated by ';' and read as "kind uniform[=parameter] ..."; for example
        // "float amount=strength" feeds the float uniform amount from the parameter strength.
        std::string_view rest = row.uniforms;
        while (!rest.empty()) {
            size_t end = rest.find(';');
            std::string_view group = rest.substr(0, end);
            // With no ';' left the rest becomes empty, which ends the loop; a trailing ';' adds no
            // empty group.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            add_group(program, effect, group, first);
        }
    }

    // Skips leading spaces and returns the word up to the next space, leaving that space in the
    // text for the next call to skip; empty once only spaces remain.
    static std::string_view next_word(std::string_view& text) {
        size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) return text = {}, std::string_view();
        text.remove_prefix(start);
        size_t end = text.find(' ');
        std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
        return word;
    }

    static void add_group(ShaderProgram& program, EffectDefinition& effect, std::string_view group, bool first) {
        std::string_view kind = next_word(group);
        struct Kind {
            std::string_view name;
            UniformSetter setter;
            bool texture;
        };
        static constexpr Kind kinds[] = {
            {"float", UniformSetter::float_value, false},       {"int", UniformSetter::int_value, false},
            {"colour", UniformSetter::colour, false},           {"point_clamp", UniformSetter::point_clamp, true},
            {"linear_clamp", UniformSetter::linear_clamp, true}, {"linear_wrap", UniformSetter::linear_wrap, true},
            {"point_wrap", UniformSetter::point_wrap, true},
        };
        const Kind* found = nullptr;
        for (const Kind& k : kinds)
            if (k.name == kind) found = &k;
        for (std::string_view word = next_word(group); !word.empty(); word = next_word(group)) {
            size_t equals = word.find('=');
            std::string_view uniform = word.substr(0, equals);
            std::string_view parameter = equals == std::string_view::npos ? word : word.substr(equals + 1);
            // An unknown kind still records the name on the first row, so it gets a register slot,
            // but it adds no feed.
            if (!found) {  // lookup: the program knows the name, nothing feeds it
                if (first) program.uniform_names.push_back(uniform);
                continue;
            }
            uint32_t index;
            if (found->texture) {
                // On the first row samplers are numbered in order of appearance; later rows can
                // only map a name back to 0 or 1.
                index = first ? program.sampler_count++ : sampler_index(program, uniform);
                if (first) program.sampler_names[index] = uniform;
            } else {
                if (first) program.uniform_names.push_back(uniform);
                // On later rows the name is looked up, and a name the program does not know gets
                // index 0.
                index = uniform_index(program, uniform);
            }
            effect.feeds.push_back(
                {found->setter, hash_effect_parameter_name(parameter.data(), uint32_t(parameter.size())), index});
        }
        // Sized to match the name list after each group; -1 is the value every uniform setter
        // skips.
        if (first) program.uniform_registers.assign(program.uniform_names.size(), -1);
    }

    static uint32_t uniform_index(const ShaderProgram& program, std::string_view name) {
        for (uint32_t i = 0; i < program.uniform_names.size(); ++i)
            if (program.uniform_names[i] == name) return i;
        return 0;
    }

    static uint32_t sampler_index(const ShaderProgram& program, std::string_view name) {
        // Only the second sampler is told apart by name; any other name gives 0.
        return program.sampler_count > 1 && program.sampler_names[1] == name ? 1 : 0;
    }
};

// A function-local static, so the rows are parsed once, on the first lookup of any kind.
EffectTable& effect_table() {
    static EffectTable instance;
    return instance;
}

}  // namespace

const EffectDefinition* find_effect(int32_t id) {
    // Ids outside 1 to 118 have no slot.
    if (id <= 0 || id > max_effect_id) return nullptr;
    const EffectDefinition& effect = effect_table().effects[id];
    // An id that no row names keeps a null program and counts as undefined.
    return effect.program ? &effect : nullptr;
}

ShaderProgram* shader_program_for_entry(uint32_t entry) {
    EffectTable& t = effect_table();
    return entry < shader_entry_count && t.defined[entry] ? &t.programs[entry] : nullptr;
}

uint32_t shader_program_count() { return effect_table().program_count; }

ShaderProgram& default_shader() { return effect_table().programs[14]; }
