#pragma once
// Materials are plain data shared by the interface and the renderer.
#include "engine/material/Material.h"
