/*
 * Loads each program's vertex and pixel shader from the asset package the first time the program
 * is bound. It then looks up the registers of the constants it feeds in the pixel shader's
 * constant table. On every bind it sets the shaders on the device and feeds the texture size and
 * the background copy. All programs share one package reader, current_shader and the global
 * shader_constants, which each creation overwrites, so create must read every register it needs
 * before it returns. forget_shader_programs undoes all of this, so the next bind creates the
 * program again.
 */
#include "render/shader_program.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/window_state.h"
#include "render/asset_package.h"
#include "render/effect_table.h"
#include "render/render_target.h"
#include "render/textures.h"

ShaderProgram* current_shader;

namespace {

// The package file the shader entries are read through; opened by the first creation.
File shader_reader;

// One part of a shader entry: u32 length, then that many bytes. A length past the end of the
// file takes what the file has.
std::vector<uint8_t> read_shader_part(File& file) {
    uint8_t word[4] = {};
    uint32_t length = 0;
    if (file.read(word, 4) > 0) length = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
    // left cannot underflow when the position is past the size, and the vector is cut to what the
    // read returns. A failed read of the length word gives an empty part.
    const uint64_t left = file.is_open() ? file.size() - std::min(file.size(), file.tell()) : 0;
    std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(length, left)));
    if (!bytes.empty()) bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

int32_t register_or(int32_t found, int32_t fallback) { return found < 0 ? fallback : found; }

}  // namespace

void ShaderProgram::create() {
    // Set first, so a failed creation is not tried again on every bind.
    created = true;
    if (!shader_reader.is_open()) open_assets_file(shader_reader);
    // The entry holds the vertex part and then the pixel part, so they are read in that order.
    seek_asset(shader_reader, entry, asset_shaders);
    const std::vector<uint8_t> vertex_bytes = read_shader_part(shader_reader);
    const std::vector<uint8_t> pixel_bytes = read_shader_part(shader_reader);

    // Without a device both shaders stay null and both message boxes are shown.
    if (!device || device_failed(device->create_vertex_shader(vertex_bytes.data(), uint32_t(vertex_bytes.size()),
                                                              &vertex_shader))) {
        vertex_shader = nullptr;
        message_box("Vertex shader error", "Could not create vertex shader", 0);
    }
    if (!device || device_failed(device->create_pixel_shader(pixel_bytes.data(), uint32_t(pixel_bytes.size()),
                                                             &pixel_shader))) {
        pixel_shader = nullptr;
        message_box("Pixel shader error", "Could not create pixel shader", 0);
    }

    // Only the pixel shader's table is read, so every register found below is a pixel shader
    // register.
    parse_constant_table(pixel_bytes.data(), pixel_bytes.size());  // no table: every lookup misses
    texture_register = register_or(find_shader_constant("texture"), 0);
    if (flags & shader_samples_background) {
        background_texture_register = find_shader_constant("background_texture");
        backtex_offset_register = find_shader_constant("backtex_offset");
    }
    if (flags & shader_takes_texture_size) texture_size_register = find_shader_constant("texture_size");
    for (uint32_t i = 0; i < sampler_count; ++i) sampler_registers[i] = find_shader_constant(sampler_names[i]);
    // Forces the bind that follows to set this program's new shaders on the device.
    current_shader = nullptr;
    find_uniforms();
}

void ShaderProgram::find_uniforms() {
    // uniform_registers must already be at least as long as uniform_names. This reads
    // shader_constants, so it gives this program's registers only right after its own create.
    for (size_t i = 0; i < uniform_names.size(); ++i) uniform_registers[i] = find_shader_constant(uniform_names[i]);
}

void ShaderProgram::bind(const EffectBox& box, int32_t width, int32_t height) {
    bind_area(box.left, box.top, box.right, box.bottom, width, height);
}

void ShaderProgram::bind_area(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                              int32_t height) {
    if (!created) create();
    if (current_shader != this) {
        if (device) {
            device->set_pixel_shader(pixel_shader);
            device->set_vertex_shader(vertex_shader);
        }
        current_shader = this;
    }
    if (!device) return;
    if ((flags & shader_takes_texture_size) && texture_size_register != -1) {
        // The texture size is sent as reciprocals: 640 x 480 gives {0.0015625, 0.00208333, 0, 0}.
        const float size[4] = {1.0f / float(width), 1.0f / float(height), 0, 0};
        device->set_pixel_shader_constant_f(uint32_t(texture_size_register), size, 1);
    }
    if (flags & shader_samples_background) {
        float offset[4];
        // On a target 200 wide with left 50 and right 150, offset[0] is 50 / 200 = 0.25 and
        // offset[2] is 100 / 200 = 0.5.
        const uint32_t slot = copy_background_region(left, top, right, bottom, offset);
        // A shader without these constants gets them on registers that do not exist: the
        // device refuses such calls.
        device->set_texture(uint32_t(background_texture_register), texture_slot(slot).texture);
        device->set_pixel_shader_constant_f(uint32_t(backtex_offset_register), offset, 1);
    }
}

// Puts every program back to its initial registers and marks it not created, keeping the length of
// uniform_registers. Closing the reader makes the next creation open the package again.
void forget_shader_programs() {
    for (uint32_t entry = 0; entry < shader_entry_count; ++entry) {
        ShaderProgram* program = shader_program_for_entry(entry);
        if (!program) continue;
        if (program->vertex_shader) program->vertex_shader->release();
        if (program->pixel_shader) program->pixel_shader->release();
        program->vertex_shader = nullptr;
        program->pixel_shader = nullptr;
        program->created = false;
        program->texture_register = 0;
        program->background_texture_register = program->texture_size_register = program->backtex_offset_register = -1;
        program->sampler_registers[0] = program->sampler_registers[1] = -1;
        std::fill(program->uniform_registers.begin(), program->uniform_registers.end(), -1);
    }
    current_shader = nullptr;
    shader_reader.close();
}
