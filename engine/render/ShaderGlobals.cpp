/*
 * Has the static reset clear the values held in ShaderGlobals.
 */
#include "engine/render/ShaderGlobals.h"

#include "engine/core/StaticReset.h"

QUELMIRE_STATIC_RESET(ShaderGlobals) { engine::ShaderGlobals::Reset(); }
