/*
 * Declares the single static entry point that builds the office intro.
 */
#pragma once

namespace game {

class IntroOfficeScene {
public:
    static void Build();
};

}  // namespace game
