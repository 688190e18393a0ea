#pragma once
// The graphics device layer: the small set of device operations the window and the renderer
// use, shaped like the Direct3D 9 interfaces the game was written against (a library object
// with adapters, a device with a back buffer, scenes, clears, presentation and reset) so the
// game's own device algorithms run unchanged. All types here are our own; the one
// implementation is OpenGL (device/opengl/).
//
// Conventions every implementation keeps:
// - Colours are D3DCOLOR words (A << 24 | R << 16 | G << 8 | B), so 32-bit pixels are B, G, R, A
//   in memory, in surfaces, textures and read-backs alike.
// - Coordinates (viewports, rectangles, read-backs) count from the top-left corner of a surface.
// - Every surface other than the back buffer stores its rows top row first, like an uploaded
//   image, so a render target's texture is sampled the same way as any image: drawing into a
//   target turns clip-space Y over (see Device::clip_y_sign), and only the window's back buffer
//   is bottom-up, which the layer alone deals with (viewports, clears and reads of it).
// - A layer may hold draws back to send several as one: clears, copies, read-backs and
//   presentation still see every draw made before them, and a draw made before a texture's
//   pixels are replaced still samples the old ones.
#include <cstdint>

struct SDL_Window;

using DeviceResult = uint32_t;
inline constexpr DeviceResult DEVICE_OK = 0;
inline constexpr DeviceResult DEVICEERR_NOINTERFACE = 0x80004002;
inline constexpr DeviceResult DEVICEERR_DEVICELOST = 0x88760868;
inline constexpr DeviceResult DEVICEERR_DEVICENOTRESET = 0x88760869;
inline constexpr DeviceResult DEVICEERR_NOTAVAILABLE = 0x8876086A;
inline constexpr DeviceResult DEVICEERR_INVALIDCALL = 0x8876086C;
inline bool device_failed(DeviceResult r) { return (r & 0x80000000u) != 0; }

// Version word the game passes when it creates the library.
inline constexpr uint32_t DEVICE_SDK_VERSION = 32;

enum class DeviceType : uint32_t { hal = 1 };

// Behaviour flags of device creation.
inline constexpr uint32_t CREATE_FPU_PRESERVE = 0x2;
inline constexpr uint32_t CREATE_PUREDEVICE = 0x10;
inline constexpr uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr uint32_t CREATE_MIXED_VERTEXPROCESSING = 0x80;

inline constexpr uint32_t PRESENT_INTERVAL_ONE = 1;
inline constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000;
inline constexpr uint32_t SWAPEFFECT_DISCARD = 1;
inline constexpr uint32_t FORMAT_UNKNOWN = 0;
inline constexpr uint32_t FORMAT_A8R8G8B8 = 21;

inline constexpr uint32_t CLEAR_TARGET = 0x1;

// Texture creation.
inline constexpr uint32_t USAGE_RENDERTARGET = 0x1;
inline constexpr uint32_t POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2;

// Render states the renderer sets, with their values.
enum class RenderState : uint32_t {
    zenable = 7,
    srcblend = 19,
    destblend = 20,
    cullmode = 22,
    alphablendenable = 27,
    lighting = 137,
    scissortestenable = 174,
    blendop = 171,
    separatealphablendenable = 206,
    srcblendalpha = 207,
    destblendalpha = 208,
    blendopalpha = 209,
};
inline constexpr uint32_t CULL_NONE = 1;
inline constexpr uint32_t BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCCOLOR = 3, BLEND_INVSRCCOLOR = 4,
                          BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6, BLEND_DESTALPHA = 7, BLEND_INVDESTALPHA = 8,
                          BLEND_DESTCOLOR = 9, BLEND_INVDESTCOLOR = 10;
inline constexpr uint32_t BLENDOP_ADD = 1, BLENDOP_SUBTRACT = 2, BLENDOP_REVSUBTRACT = 3, BLENDOP_MIN = 4,
                          BLENDOP_MAX = 5;

enum class SamplerState : uint32_t { addressu = 1, addressv = 2, magfilter = 5, minfilter = 6 };
inline constexpr uint32_t TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2;
inline constexpr uint32_t TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3;
// The drawn image, the background copy and up to two extra textures of an effect.
inline constexpr uint32_t sampler_count = 4;

inline constexpr uint32_t PRIMITIVE_TRIANGLELIST = 4;

// One element of a vertex declaration; a declaration ends with VERTEX_ELEMENT_END.
struct VertexElement {
    uint16_t stream, offset;
    uint8_t type, method, usage, usage_index;
};
inline constexpr uint8_t DECLTYPE_FLOAT2 = 1, DECLTYPE_D3DCOLOR = 4, DECLTYPE_UNUSED = 17;
inline constexpr uint8_t DECLUSAGE_POSITION = 0, DECLUSAGE_TEXCOORD = 5, DECLUSAGE_COLOR = 10;
inline constexpr VertexElement VERTEX_ELEMENT_END = {0xFF, 0, DECLTYPE_UNUSED, 0, 0, 0};

struct Rect {
    int32_t left, top, right, bottom;
};

inline constexpr uint32_t TEXTURECAPS_POW2 = 0x2;
inline constexpr uint32_t TEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

struct PresentParameters {
    uint32_t back_buffer_width = 0;
    uint32_t back_buffer_height = 0;
    uint32_t back_buffer_format = FORMAT_UNKNOWN;
    uint32_t back_buffer_count = 0;
    uint32_t swap_effect = 0;
    SDL_Window* device_window = nullptr;
    bool windowed = false;
    uint32_t fullscreen_refresh_rate = 0;
    uint32_t presentation_interval = 0;
};

struct AdapterIdentifier {
    char driver[512];
    char description[512];
    char device_name[32];  // the display this adapter drives, as the windowing system names it
};

struct DisplayMode {
    uint32_t width, height, refresh_rate, format;
};

struct DeviceCaps {
    uint32_t texture_caps;
    uint32_t max_texture_width, max_texture_height;
};

struct Viewport {
    uint32_t x, y, width, height;
    float min_z, max_z;
};

// Reference-counted like the interfaces it stands for: whoever receives an object from
// the layer holds one reference and gives it back with release().
class DeviceObject {
public:
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;
    uint32_t add_ref() { return ++references; }
    uint32_t release();
    uint32_t reference_count() const { return references; }

protected:
    DeviceObject() = default;
    virtual ~DeviceObject() = default;

private:
    uint32_t references = 1;
};

// A 32-bit colour surface: the back buffer or a render target.
class DeviceSurface : public DeviceObject {
public:
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
};

// A 32-bit texture of one level (B, G, R, A bytes, top row first).
class DeviceTexture : public DeviceObject {
public:
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
    // The whole of level 0 for writing; the pixels reach the texture at unlock.
    virtual DeviceResult lock_rect(void** bits, uint32_t* pitch) = 0;
    virtual DeviceResult unlock_rect() = 0;
    // Level 0 as a surface, with a reference for the caller (render-target textures only).
    virtual DeviceResult get_surface_level(uint32_t level, DeviceSurface** surface) = 0;
};

class DeviceVertexDeclaration : public DeviceObject {};

// Shaders made from Direct3D 9 shader bytecode (vs_1_1 to vs_3_0, ps_1_1 to ps_3_0).
class DeviceVertexShader : public DeviceObject {};
class DevicePixelShader : public DeviceObject {};

// Constant registers of each stage (c0 ... c255), four floats each.
inline constexpr uint32_t shader_constant_registers = 256;

class Device : public DeviceObject {
public:
    // Created through the extended library interface.
    virtual bool is_extended() const = 0;
    virtual DeviceResult test_cooperative_level() = 0;
    virtual DeviceResult reset(PresentParameters& params) = 0;
    virtual DeviceResult get_device_caps(DeviceCaps& caps) = 0;
    // Render target `index` (only 0 exists), with a reference for the caller.
    virtual DeviceResult get_render_target(uint32_t index, DeviceSurface** surface) = 0;
    // Binds a surface as render target 0; the viewport becomes the whole surface.
    virtual DeviceResult set_render_target(uint32_t index, DeviceSurface* surface) = 0;
    // A render-target surface of its own (top row first, as above).
    virtual DeviceResult create_render_target(uint32_t width, uint32_t height, DeviceSurface** surface) = 0;
    virtual DeviceResult set_viewport(const Viewport& viewport) = 0;
    virtual DeviceResult get_viewport(Viewport& viewport) = 0;
    virtual DeviceResult begin_scene() = 0;
    virtual DeviceResult end_scene() = 0;
    // Clears the viewport of the bound render target (flags: CLEAR_TARGET).
    virtual DeviceResult clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
    virtual DeviceResult present() = 0;
    // Presentation really waits for the display's refresh (the driver may refuse an interval).
    virtual bool waits_for_vertical_sync() const = 0;
    // Copies a render target's pixels (B, G, R, A bytes, top row first, `pitch` bytes a row).
    virtual DeviceResult read_render_target(DeviceSurface* surface, void* pixels, uint32_t pitch) = 0;
    // +1 while the back buffer is bound, -1 while any other target is: what clip-space Y
    // is multiplied by so that targets store their top row first.
    virtual float clip_y_sign() const = 0;

    // Shader programs. Creation refuses bytecode the layer cannot translate (DEVICEERR_INVALIDCALL).
    // Draws run the set shaders while both stages are set; with either unset they run the
    // layer's own program. Positions written by a vertex shader get the same pixel-centre move
    // and render-target turn as vertices drawn without one, after the shader. A D3DCOLOR
    // input reaches the shader as red, green, blue, alpha, as in Direct3D; sampler register n
    // samples the texture of stage n.
    virtual DeviceResult create_vertex_shader(const void* bytecode, uint32_t length, DeviceVertexShader** shader) = 0;
    virtual DeviceResult create_pixel_shader(const void* bytecode, uint32_t length, DevicePixelShader** shader) = 0;
    virtual DeviceResult set_vertex_shader(DeviceVertexShader* shader) = 0;
    virtual DeviceResult set_pixel_shader(DevicePixelShader* shader) = 0;
    // `count` registers of four floats from `start`; registers past c255 are refused.
    virtual DeviceResult set_vertex_shader_constant_f(uint32_t start, const float* data, uint32_t count) = 0;
    virtual DeviceResult set_pixel_shader_constant_f(uint32_t start, const float* data, uint32_t count) = 0;

    // Textures: usage 0 or USAGE_RENDERTARGET, format FORMAT_A8R8G8B8, one level.
    virtual DeviceResult create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        uint32_t format, uint32_t pool, DeviceTexture** texture) = 0;
    // Copies a system-memory texture into a texture of the same size.
    virtual DeviceResult update_texture(DeviceTexture* source, DeviceTexture* destination) = 0;
    virtual DeviceResult set_texture(uint32_t sampler, DeviceTexture* texture) = 0;
    virtual DeviceResult set_sampler_state(uint32_t sampler, SamplerState state, uint32_t value) = 0;
    virtual DeviceResult set_render_state(RenderState state, uint32_t value) = 0;
    virtual DeviceResult create_vertex_declaration(const VertexElement* elements,
                                                   DeviceVertexDeclaration** declaration) = 0;
    virtual DeviceResult set_vertex_declaration(DeviceVertexDeclaration* declaration) = 0;
    // Draws `count` primitives from vertices in caller memory laid out by the bound
    // declaration. Positions are clip space as the game computes them (pixel centres on whole
    // coordinates); the layer moves them onto OpenGL's pixel centres and turns them over for
    // render targets. While no shader program is bound the pixel colour is the texture of
    // sampler 0 (opaque white without one) times the vertex colour.
    virtual DeviceResult draw_primitive_up(uint32_t primitive_type, uint32_t count, const void* vertices,
                                           uint32_t stride) = 0;
    // Copies a rectangle of one surface to a rectangle of another (filter TEXF_NONE or
    // TEXF_POINT: nearest, TEXF_LINEAR: linear); null rectangles are whole surfaces.
    virtual DeviceResult stretch_rect(DeviceSurface* source, const Rect* source_rect, DeviceSurface* destination,
                                      const Rect* destination_rect, uint32_t filter) = 0;
};

class DeviceLibrary : public DeviceObject {
public:
    virtual uint32_t get_adapter_count() = 0;
    virtual DeviceResult get_adapter_identifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& identifier) = 0;
    virtual DeviceResult get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) = 0;
    // Which adapter drives the SDL display (the layer's own answer to the platform's lookup).
    virtual int adapter_for_display(int display_index) = 0;
    virtual DeviceResult create_device(uint32_t adapter, DeviceType type, SDL_Window* focus_window,
                                       uint32_t behaviour_flags, PresentParameters& params, Device** device) = 0;
};

class DeviceLibraryEx : public DeviceLibrary {
public:
    // The plain library interface of this object, with a reference for the caller.
    virtual DeviceResult query_library(DeviceLibrary** library) = 0;
    virtual DeviceResult create_device_ex(uint32_t adapter, DeviceType type, SDL_Window* focus_window,
                                          uint32_t behaviour_flags, PresentParameters& params,
                                          const DisplayMode* fullscreen_mode, Device** device) = 0;
};

// What a loaded device library exports; either entry may be missing (null).
struct DeviceModule {
    DeviceLibraryEx* (*create_library_ex)(uint32_t sdk_version, DeviceResult& result);
    DeviceLibrary* (*create_library)(uint32_t sdk_version);
};

// Loads a device library by its file name; null when there is no such library.
// "d3d9.dll" is the OpenGL implementation; no other name is present.
const DeviceModule* load_device_module(const char* name);

// Tests replace the loader to stand in libraries that fail or report other drivers;
// null restores the built-in one.
using DeviceModuleLoader = const DeviceModule* (*)(const char* name);
void set_device_module_loader(DeviceModuleLoader loader);
