#pragma once
// A scene behaviour that takes its part of the record from the saving manager
// after each scene load and hands it back before the record is written.
#include "game/Saving/SaveRecord.h"

namespace game {

class ISave {
public:
    virtual ~ISave() = default;
    virtual void LoadData(save::SaveRecord& gameData) = 0;
    virtual void SaveData(save::SaveRecord& gameData) = 0;
};

}  // namespace game
