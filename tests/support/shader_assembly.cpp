/*
 * Assembles Direct3D 9 shader text into bytecode with MojoShader, first building one
 * constant-table symbol for each spec given. The table's names point into the caller's specs, so
 * those specs must stay alive until the assembly call returns. The file also supplies a fixed
 * pass-through vertex shader as assembly text.
 */
#include "support/shader_assembly.h"

#include <gtest/gtest.h>
#include <mojoshader/mojoshader.h>

#include <cstring>

std::vector<uint8_t> assemble_shader(std::string_view source, const std::vector<ShaderSymbolSpec>& symbols) {
    std::vector<MOJOSHADER_symbol> table(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
        MOJOSHADER_symbol& s = table[i];
        // Zeroing first leaves every field that is not set below at zero or null.
        std::memset(&s, 0, sizeof s);
        s.name = symbols[i].name.c_str();
        s.register_index = symbols[i].register_index;
        s.register_count = 1;
        s.info.rows = 1;
        s.info.elements = 1;
        // A float4 takes one vector register of four float columns; any other kind is entered as a
        // 2D sampler object.
        if (symbols[i].kind == ShaderSymbolSpec::float4) {
            s.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
            s.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
            s.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
            s.info.columns = 4;
        } else {
            s.register_set = MOJOSHADER_SYMREGSET_SAMPLER;
            s.info.parameter_class = MOJOSHADER_SYMCLASS_OBJECT;
            s.info.parameter_type = MOJOSHADER_SYMTYPE_SAMPLER2D;
            s.info.columns = 1;
        }
    }
    const MOJOSHADER_parseData* data =
        MOJOSHADER_assemble("fixture", source.data(), unsigned(source.size()), nullptr, 0, table.data(),
                            unsigned(table.size()), nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<uint8_t> bytes;
    // Only the first error's text is reported, and the result stays empty.
    if (data->error_count > 0) {
        ADD_FAILURE() << "shader assembly failed: " << data->errors[0].error;
    } else {
        const auto* out = reinterpret_cast<const uint8_t*>(data->output);
        bytes.assign(out, out + data->output_len);
    }
    // Freed on both paths, after the bytes were copied out, because the output buffer belongs to
    // the parse data.
    MOJOSHADER_freeParseData(data);
    return bytes;
}

std::string_view passthrough_vertex_shader() {
    return "vs_2_0\n"
           "dcl_position v0\n"
           "dcl_color v1\n"
           "dcl_texcoord0 v2\n"
           "dcl_texcoord1 v3\n"
           "mov oPos, v0\n"
           "mov oD0, v1\n"
           "mov oT0, v2\n"
           "mov oT1, v3\n";
}
