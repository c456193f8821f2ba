#pragma once
// A settings control's "reset to default": copies one field from the default
// settings and sets the control, whose binder then writes and applies it.
#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

class ResetSettingToDefault : public engine::Behaviour {
public:
    std::string settingFieldName;  // configured
    void Trigger();
};

}  // namespace game
