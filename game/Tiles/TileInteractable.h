#pragma once
// Base of the tiles the player can use: the hover outline in the tile's
// rarity colour and a channel raised on use.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Tiles/ITileInteractable.h"

namespace game {

class GameEvent;

class TileInteractable : public engine::Behaviour, public ITileInteractable {
public:
    // The hover outline (on, colour): a plain function of the tile's object,
    // two words where a general call took four (a cave pools hundreds of
    // tiles); its flag `made` is kept by the tile. Unset: no outline.
    class OutlineCall {
    public:
        using Fn = void (*)(engine::GameObject& go, bool& made, bool on, engine::Color colour);
        OutlineCall() = default;
        OutlineCall(std::nullptr_t) {}
        OutlineCall(Fn call, engine::GameObject* of) : fn(call), go(of) {}
        explicit operator bool() const { return fn != nullptr; }

    private:
        friend class TileInteractable;
        Fn fn = nullptr;
        engine::GameObject* go = nullptr;
    };
    OutlineCall outline;
    // A new call starts unmade.
    void SetOutline(OutlineCall call) {
        outline = call;
        outlineMade = false;
    }
    void ShowOutline(bool on, engine::Color colour) {
        if (outline) outline.fn(*outline.go, outlineMade, on, colour);
    }
    GameEvent* onInteraction = nullptr;
    // The template's own response to a use (buttons), after the channel.
    // Made only where one is set: a cave's hundreds of rocks have none.
    class Response {
    public:
        Response& operator=(std::function<void()> call) {
            response = call ? std::make_unique<std::function<void()>>(std::move(call)) : nullptr;
            return *this;
        }
        explicit operator bool() const { return response != nullptr; }
        void operator()() const {
            if (response) (*response)();
        }

    private:
        std::unique_ptr<std::function<void()>> response;
    };
    Response onInteract;
    // Small fields last, to leave no holes (a cave pools hundreds of tiles).
    ItemScriptableObject::ItemRarities tileRarity = ItemScriptableObject::ItemRarities::Junk;
    bool disableOutline = false;
    // False: the player cannot target the tile.
    bool Interactable = true;

private:
    bool outlineMade = false;

public:
    void OnHover() override;
    void OnStopHover() override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
};

}  // namespace game
