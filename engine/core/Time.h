#pragma once
// Frame time. The world writes it each frame; everything else only reads it.
#include <cstdint>

namespace engine {

struct Time {
    // Scaled delta of this frame (0 while timeScale is 0).
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    // Game time and real time since the world started.
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;
    // Fixed steps are fed by scaled time, so a time scale of 0 runs none.
    static inline float fixedDeltaTime = 0.02f;
    static inline double fixedTime = 0;
    // True while the world is inside a fixed step.
    static inline bool inFixedTimeStep = false;
    static inline float maximumDeltaTime = 0.3333333f;

    static void Reset() {
        deltaTime = 0;
        unscaledDeltaTime = 0;
        timeScale = 1;
        time = 0;
        unscaledTime = 0;
        realtimeSinceStartup = 0;
        frameCount = 0;
        fixedDeltaTime = 0.02f;
        fixedTime = 0;
        inFixedTimeStep = false;
        maximumDeltaTime = 0.3333333f;
    }
};

}  // namespace engine
