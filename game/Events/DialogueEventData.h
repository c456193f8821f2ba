#pragma once
// The payload of the dialogue channel. Raisers make a new one for every raise.
#include <functional>
#include <utility>

namespace game {

class DialogueSO;

class DialogueEventData {
public:
    DialogueEventData(DialogueSO* dialogue, std::function<void()> callback)
        : dialogue(dialogue), callback(std::move(callback)) {}

    // The dialogue to show.
    DialogueSO* dialogue = nullptr;
    // Runs when the dialogue has ended; may be empty.
    std::function<void()> callback;
};

}  // namespace game
