#include "game/Debug/DeveloperOverlayToggle.h"
