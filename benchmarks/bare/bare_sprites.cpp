// The limit for sprite frames on this machine's OpenGL: a bare program, none of the game's code,
// that draws what the sprite frames of bench_render draw (SPRITES quads of one 32 x 32 image at
// the same places, texture times vertex colour, the game's blend states) at 854 x 480, the whole
// frame from one vertex buffer in one draw, and presents it, for FRAMES frames. It prints
// "quads_per_s=<rate> draws_per_frame=1" for benchmarks/sprites_side_by_side.py.
//
// The vertices are built on the processor each frame, as any batching program builds them, in
// the game's 28-byte layout: clip-space position, colour bytes B, G, R, A, texture coordinates
// and the unit square. The frame is drawn into an 854 x 480 texture and copied to the window:
// with the software rasteriser of an offscreen window that is faster, copy included, than
// drawing into the window itself (WINDOW_TARGET=1 does that, for comparison).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 854, height = 480, side = 32;

struct Vertex {
    float x, y;
    uint32_t colour;
    float u, v, u2, v2;
};
static_assert(sizeof(Vertex) == 28);

const char* const vertex_source = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    v_colour = colour;
    v_texcoord = texcoord;
}
)";

const char* const pixel_source = R"(#version 330 core
uniform sampler2D image;
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 pixel;
void main() { pixel = texture(image, v_texcoord) * v_colour; }
)";

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

GLuint build_program() {
    GLuint program = glCreateProgram();
    GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source), pixel = compile(GL_FRAGMENT_SHADER, pixel_source);
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "program does not link\n");
        std::exit(1);
    }
    return program;
}

GLuint make_texture(int w, int h, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The benchmark's image: 32 x 32 of varied bytes.
GLuint sprite_image() {
    std::vector<uint8_t> pixels(side * side * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13);
    return make_texture(side, side, pixels.data());
}

// The quads of one frame in clip space, on the pixels the game's quads cover.
void build_quads(Vertex* out, int sprites) {
    const float to_x = 2.0f / width, to_y = 2.0f / height;
    const float offset_x = float(-1.1 / width) + 1.0f / width, offset_y = float(-1.1 / height) + 1.0f / height;
    for (int i = 1; i <= sprites; ++i, out += 6) {
        const float x = float((i * 37) % 822), y = float((i * 17) % 448);
        const float left = x * to_x - 1 + offset_x, right = (x + side) * to_x - 1 + offset_x;
        const float top = -(y * to_y - 1 + offset_y), bottom = -((y + side) * to_y - 1 + offset_y);
        const Vertex quad[6] = {{left, top, 0xFFFFFFFF, 0, 0, 0, 0},     {right, top, 0xFFFFFFFF, 1, 0, 1, 0},
                                {right, bottom, 0xFFFFFFFF, 1, 1, 1, 1}, {right, bottom, 0xFFFFFFFF, 1, 1, 1, 1},
                                {left, bottom, 0xFFFFFFFF, 0, 1, 0, 1},  {left, top, 0xFFFFFFFF, 0, 0, 0, 0}};
        std::memcpy(out, quad, sizeof quad);
    }
}

}  // namespace

int main(int, char**) {
    const int sprites = setting("SPRITES", 2000), frames = setting("FRAMES", 300);
    const bool into_texture = std::getenv("WINDOW_TARGET") == nullptr;
    // The driver allocates and frees large blocks every frame: keep them in the heap rather
    // than mapping and faulting them in afresh each time (the game's device does the same).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("bare sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    GLuint program = build_program();
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    GLuint target_texture = 0, framebuffer = 0;
    if (into_texture) {
        target_texture = make_texture(width, height, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_texture, 0);
    }
    GLuint texture = sprite_image();
    GLuint vertex_array = 0, buffer = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizeiptr bytes = GLsizeiptr(sprites) * 6 * sizeof(Vertex);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);

    std::vector<Vertex> vertices(size_t(sprites) * 6);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        build_quads(vertices.data(), sprites);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh store: no wait on the last frame
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, sprites * 6);
        if (into_texture) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "OpenGL error 0x%x\n", error);
        return 1;
    }
    std::printf("quads_per_s=%.1f draws_per_frame=1\n", double(sprites) * frames / seconds);

    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertex_array);
    glDeleteTextures(1, &texture);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (target_texture) glDeleteTextures(1, &target_texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
