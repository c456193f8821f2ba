#pragma once
// One notification for the banner: title, optional description, icon,
// special outline and an optional sound.
#include <string>

namespace game {

class AudioEventSO;

struct NotificationData {
    std::string title;
    std::string description;
    std::string icon;  // sprite name
    bool isSpecial = false;
    const AudioEventSO* sound = nullptr;

    NotificationData() = default;
    NotificationData(std::string title_, std::string description_, std::string icon_, bool isSpecial_, const AudioEventSO* sound_)
        : title(std::move(title_)), description(std::move(description_)), icon(std::move(icon_)), isSpecial(isSpecial_), sound(sound_) {}
};

}  // namespace game
