#pragma once
// Shows queued notifications one at a time on a Popup banner (game time):
// each for notificationDisplayTime, then the banner's close and a gap.
#include <deque>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/UI/NotificationData.h"
#include "game/UI/Popup.h"

namespace game {

class NotificationManager : public engine::Behaviour {
public:
    engine::Handle<Popup> popup;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Image> specialOutline;
    float notificationDisplayTime = 3;
    float notificationInterval = 0.25f;
    std::deque<NotificationData> notificationsQueue;
    engine::Sequence notificationSequence;

    void NewNotification(const NotificationData& data);
    void DisplayStart(const NotificationData& data);
    void DisplayStop();
    void DebugDisplayNotification();

private:
    void DisplayNotification();
};

}  // namespace game
