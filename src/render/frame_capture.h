#pragma once
// What surface objects ask of the frame capture: the path the captured picture is saved under
// (normalised; empty when none is set) and the image that shows the captured picture.
#include "runtime/runtime_string.h"

struct Image;

const RuntimeString& get_capture_path();
Image* get_capture_image();
