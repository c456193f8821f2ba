/*
 * Plays queued notifications one after another on a shared popup. NewNotification adds to the
 * queue and tries to start a sequence; each sequence takes one entry, shows it, hides it and waits
 * out the gap. Its completion starts the next one until the queue is empty.
 */
#include "game/UI/NotificationManager.h"

#include "game/Audio/AudioEventSO.h"

namespace game {

void NotificationManager::NewNotification(const NotificationData& data) {
    notificationsQueue.push_back(data);
    DisplayNotification();
}

void NotificationManager::DisplayNotification() {
    // While a sequence runs, a new entry just waits in the queue; the completion callback picks it
    // up.
    if (notificationSequence.IsActive()) return;
    float out = popup ? popup->OutTime() : 0.0f;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.AppendCallback([this] {
        if (notificationsQueue.empty()) return;
        // Copied before pop_front, which would destroy the entry a reference points to.
        NotificationData next = notificationsQueue.front();
        notificationsQueue.pop_front();
        DisplayStart(next);
    });
    s.AppendInterval(notificationDisplayTime);
    s.AppendCallback([this] { DisplayStop(); });
    // The gap starts after the popup has closed: with the default times and a closing time of 0.5,
    // entries follow each other every 3 + 0.25 + 0.5 = 3.75 seconds.
    s.AppendInterval(notificationInterval + out);
    s.SetEase(engine::Ease::Linear).SetLink(this).OnComplete([this] {
        // Reset first, so the check in DisplayNotification can't mistake the finished sequence for
        // a running one.
        notificationSequence = {};
        if (!notificationsQueue.empty()) DisplayNotification();
    });
    notificationSequence = s;
}

void NotificationManager::DisplayStart(const NotificationData& data) {
    if (popup) popup->Display();
    if (icon) icon->sprite = data.icon;
    if (text) text->text = data.description.empty() ? data.title : data.title + "\n" + data.description;
    if (specialOutline) specialOutline->gameObject()->SetActive(data.isSpecial);
    if (data.sound) data.sound->PlayOneShot();
}

void NotificationManager::DisplayStop() {
    if (popup) popup->Hide();
}

void NotificationManager::DebugDisplayNotification() { NewNotification(NotificationData("Test Notification", "", "", true, nullptr)); }

}  // namespace game
