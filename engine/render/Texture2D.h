#pragma once
// Textures are plain data shared by the interface and the renderer.
#include "engine/material/Texture2D.h"
