/*
 * Reference release for device objects, and the choice of device library. load_device_module asks
 * the test loader when one is set; otherwise it serves the OpenGL module under "d3d9.dll" only.
 */
#include "platform/device/device.h"

#include <cstring>

#include "platform/device/opengl/gl_device.h"

uint32_t DeviceObject::release() {
    // The count is copied before the object may delete itself, so the return value never touches
    // the freed object.
    uint32_t left = --references;
    if (left == 0) delete this;
    return left;
}

namespace {

DeviceModuleLoader module_loader;

const DeviceModule* load_builtin_module(const char* name) {
    // A null name, like any other name, gives no module.
    if (name && std::strcmp(name, "d3d9.dll") == 0) return &opengl_device_module();
    return nullptr;
}

}  // namespace

const DeviceModule* load_device_module(const char* name) {
    return module_loader ? module_loader(name) : load_builtin_module(name);
}

void set_device_module_loader(DeviceModuleLoader loader) { module_loader = loader; }
