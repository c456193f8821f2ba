/*
 * Joins the channel's list on enable and leaves it on disable or destruction.
 */
#include "game/Events/GameEventListener.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace {
void ReportMissingEvent(const engine::Behaviour& b, const char* type) {
    std::string where = b.gameObject() ? b.gameObject()->name.str() : std::string("?");
    engine::Log::Error(std::string("Missing reference: the ") + type + " on '" + where + "' has no Event to register with.");
}
}  // namespace

GameEventListener::~GameEventListener() { links.LeaveAll(this); }

// Calling an empty std::function would throw, so an unset Response is skipped.
void GameEventListener::OnEventRaised() {
    if (Response) Response();
}

void GameEventListener::OnEnable() {
    if (!Event) {
        ReportMissingEvent(*this, "GameEventListener");
        return;
    }
    Event->RegisterListener(this);
    enabledIn = Event->eventListeners;
}

void GameEventListener::OnDisable() {
    if (!Event) ReportMissingEvent(*this, "GameEventListener");
    // The lock fails when the channel is already gone or enabling never joined one, and there is
    // then nothing to leave.
    if (auto list = enabledIn.lock()) {
        // Remove returns false if the listener was already unregistered.
        if (list->Remove(this)) links.Unlink(list.get());
    }
    enabledIn.reset();
}

}  // namespace game
