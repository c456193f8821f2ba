#pragma once
// Static state (the cave grid, run tallies, singletons' Instance...) lives in
// one object per owner with a Reset(). Owners register their reset here so a
// test world can start every case clean.
//
//   QUELMIRE_STATIC_RESET(LevelManagerStatics) { LevelManager::ResetStatics(); }
#include <functional>

namespace engine {

bool RegisterStaticReset(const char* owner, std::function<void()> reset);
// Runs every registered reset, in registration order.
void ResetAllStatics();

}  // namespace engine

#define QUELMIRE_STATIC_RESET(Owner)                                                                    \
    static void quelmire_static_reset_##Owner();                                                        \
    static const bool quelmire_static_reset_registered_##Owner =                                        \
        ::engine::RegisterStaticReset(#Owner, &quelmire_static_reset_##Owner);                         \
    static void quelmire_static_reset_##Owner()
