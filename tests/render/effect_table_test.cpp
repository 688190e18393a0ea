/*
 * Checks the effect table and the key that effect parameter names hash to: known keys and case
 * folding, the counts of rows, defined effects and shader programs, that rows sharing a shader
 * entry agree, that every parameter feed points at a real uniform or sampler under the right key,
 * that all parameter keys are distinct, and several rows with unusual settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "render/draw_state.h"
#include "render/effect_table.h"

namespace {

// Hashes the name with its byte length, so the name need not end in a null byte.
int32_t key(std::string_view name) { return hash_effect_parameter_name(name.data(), uint32_t(name.size())); }

std::string folded(std::string_view name) {
    std::string s(name);
    // tolower gets each byte as an unsigned char because a negative char value is undefined for
    // it.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(EffectParameterKey, KnownKeysAndCaseFolding) {
    const std::pair<const char*, int32_t> cases[] = {
        {"fHue", 184}, {"b", 261}, {"height", 376}, {"Mode", 4 + 285 + 15 + 10 + 10}, {"_", 1 + 350 + 350},
    };
    for (auto [name, expected] : cases) EXPECT_EQ(key(name), expected) << name;
    EXPECT_EQ(key("Mode"), key("mode"));
    EXPECT_EQ(key("R"), key("r"));
    // Past the seventh, only the last byte counts.
    EXPECT_EQ(key("abcdefgXz"), key("abcdefgYz"));
    EXPECT_NE(key("abcdefgzX"), key("abcdefgzY"));
    // An empty name hashes to 0, below the smallest key any parameter has.
    EXPECT_EQ(key(""), 0);
}

TEST(EffectTable, Totals) {
    EXPECT_EQ(effect_row_count, 116u);
    int defined = 0;
    // Scanning one id past each end of the range shows no effect is defined outside it.
    for (int32_t id = -1; id <= max_effect_id + 1; ++id)
        if (find_effect(id)) ++defined;
    EXPECT_EQ(defined, 116);
    // Ids inside the range can still be undefined, as 0, 28, 83 and 119 are.
    for (int32_t id : {0, 28, 83, 119, -5}) EXPECT_EQ(find_effect(id), nullptr) << id;
    // 110 shader programs back the 116 rows.
    EXPECT_EQ(shader_program_count(), 110u);

    std::vector<uint32_t> without_uniforms;
    for (uint32_t entry = 0; entry < shader_entry_count; ++entry)
        if (ShaderProgram* p = shader_program_for_entry(entry); p && p->uniform_names.empty()) without_uniforms.push_back(entry);
    EXPECT_EQ(without_uniforms,
              (std::vector<uint32_t>{2, 9, 14, 26, 31, 41, 49, 56, 61, 72, 82, 91, 109, 110, 114, 117, 118}));

    std::vector<int32_t> background;
    for (int32_t id = 1; id <= max_effect_id; ++id)
        if (const EffectDefinition* e = find_effect(id); e && (e->program->flags & shader_samples_background))
            background.push_back(id);
    EXPECT_EQ(background, (std::vector<int32_t>{5,  9,  14, 15, 17, 19, 24, 29,  31,  33,  36,  37,  38,  39,
                                                40, 44, 45, 46, 47, 49, 50, 51,  57,  61,  63,  64,  68,  76,
                                                77, 78, 79, 93, 97, 101, 102, 103, 106, 108, 109, 110}));
    // The default shader is the program of entry 14 and has no flags set, so it does not sample
    // the background.
    EXPECT_EQ(&default_shader(), shader_program_for_entry(14));
    EXPECT_EQ(default_shader().flags, 0u);
}

TEST(EffectTable, SharedProgramsAgreeAndParameterKeysAreDistinct) {
    std::map<uint32_t, std::string> uniforms_by_entry;
    std::map<std::string, int32_t> keys;  // folded parameter name -> key
    for (uint32_t i = 0; i < effect_row_count; ++i) {
        const EffectRow& row = effect_rows[i];
        // The first row seen for an entry records its uniform list; each later row with that entry
        // must carry the same list.
        auto [it, added] = uniforms_by_entry.emplace(row.entry, row.uniforms);
        EXPECT_EQ(it->second, row.uniforms) << "entry " << row.entry << " id " << row.id;
        const EffectDefinition& e = *find_effect(row.id);
        EXPECT_EQ(e.program, shader_program_for_entry(row.entry));
        EXPECT_EQ(e.program->uniform_registers.size(), e.program->uniform_names.size());
        for (const UniformFeed& feed : e.feeds) {
            // Setters from point_clamp upward feed samplers, so their index is bounded by the
            // sampler count; the rest index the uniform names.
            if (feed.setter >= UniformSetter::point_clamp)
                EXPECT_LT(feed.index, e.program->sampler_count);
            else
                EXPECT_LT(feed.index, e.program->uniform_names.size());
        }
    }
    for (int32_t id = 1; id <= max_effect_id; ++id) {
        const EffectDefinition* e = find_effect(id);
        if (!e) continue;
        for (const UniformFeed& feed : e->feeds) {
            std::string name;
            if (feed.setter >= UniformSetter::point_clamp)
                name = std::string(e->program->sampler_names[feed.index]);
            else
                name = std::string(e->program->uniform_names[feed.index]);
            // The uniform "_output" is fed from the parameter "output", so its key is the hash of
            // "output".
            if (name == "_output") name = "output";
            EXPECT_EQ(feed.key, key(name)) << id << " " << name;
            keys.emplace(folded(name), feed.key);
        }
    }
    // 302 distinct folded names give 302 distinct keys between 1 and 1084, so no two parameter
    // names share a key.
    EXPECT_EQ(keys.size(), 302u);
    std::set<int32_t> distinct;
    for (auto& [name, k] : keys) {
        EXPECT_GE(k, 1) << name;
        EXPECT_LE(k, 1084) << name;
        distinct.insert(k);
    }
    EXPECT_EQ(distinct.size(), keys.size());
}

TEST(EffectTable, RowsThatStandOut) {
    // Bound with no object and fed nothing.
    for (int32_t id : {20, 32, 111, 112, 113, 115, 116, 117}) {
        const EffectDefinition* e = find_effect(id);
        EXPECT_TRUE(e->no_object) << id;
        EXPECT_TRUE(e->feeds.empty()) << id;
    }
    // 115 looks up four uniforms nothing feeds.
    EXPECT_EQ(find_effect(115)->program->uniform_names,
              (std::vector<std::string_view>{"x_scale", "x_size", "y_scale", "y_size"}));
    // 82: two texture parameters, overlay on extra sampler 0 and tex on 1, both linear wrap.
    const EffectDefinition& e82 = *find_effect(82);
    ASSERT_EQ(e82.program->sampler_count, 2u);
    EXPECT_EQ(e82.program->sampler_names[0], "overlay");
    EXPECT_EQ(e82.program->sampler_names[1], "tex");
    int textures = 0;
    for (const UniformFeed& f : e82.feeds)
        if (f.setter == UniformSetter::linear_wrap) {
            // The overlay texture feeds sampler 0 and the other texture sampler 1, matching the
            // sampler names above.
            EXPECT_EQ(f.index, f.key == key("overlay") ? 0u : 1u);
            ++textures;
        }
    EXPECT_EQ(textures, 2);
    // 95: thirty colours. 92: x and y through the integer setter.
    EXPECT_EQ(std::count_if(find_effect(95)->feeds.begin(), find_effect(95)->feeds.end(),
                            [](const UniformFeed& f) { return f.setter == UniformSetter::colour; }),
              30);
    for (const UniformFeed& f : find_effect(92)->feeds) EXPECT_EQ(f.setter, UniformSetter::int_value);
    // 51 and 78 feed the uniform _output from the parameter "output".
    for (int32_t id : {51, 78}) {
        const EffectDefinition& e = *find_effect(id);
        auto it = std::find(e.program->uniform_names.begin(), e.program->uniform_names.end(), "_output");
        ASSERT_NE(it, e.program->uniform_names.end()) << id;
        const uint32_t index = uint32_t(it - e.program->uniform_names.begin());
        EXPECT_TRUE(std::any_of(e.feeds.begin(), e.feeds.end(), [&](const UniformFeed& f) {
            return f.index == index && f.key == key("output") && f.setter == UniformSetter::int_value;
        })) << id;
    }
    // Blend modes.
    const std::pair<int32_t, char> blends[] = {{7, 'A'}, {10, 'A'}, {32, 'A'}, {87, 'B'}, {111, 'C'},
                                               {112, 'D'}, {20, 'E'}, {113, 'F'}, {117, 'G'}, {6, 0}};
    for (auto [id, mode] : blends) EXPECT_EQ(find_effect(id)->blend, mode) << id;
}
