#pragma once
// One achievement: its id (the key of its saved state), texts, icons and the
// condition that earns it. Achieve() hands it to whoever listens (the
// manager's unlock).
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"

namespace game {

class AchievementTrigger;

class AchievementSO : public engine::DataAsset {
    QUELMIRE_ASSET(AchievementSO)
public:
    std::string id;
    std::string icon, iconGray;
    bool isSecret = false;
    // Identifiers of other storefronts' services; the game does not read them.
    std::string steamworksID, appleID;
    std::string androidID;
    AchievementTrigger* trigger = nullptr;
    // Run-time: the manager's unlock.
    engine::Event<AchievementSO*> OnAchieved;

    std::string Title() const;
    std::string Description() const;
    const std::string& TitleKey() const { return title; }
    const std::string& DescriptionKey() const { return description; }
    void Achieve() { OnAchieved.Invoke(this); }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    std::string title, description;  // locale keys
};

}  // namespace game
