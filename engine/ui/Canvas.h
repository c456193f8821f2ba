#pragma once
// Canvas, scaler and canvas group; the screen the interface is laid out on.
#include <functional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The window's drawable size in pixels and its safe area (y up, pixels). The
// renderer writes it when the window changes; headless it stays 1920 x 1080.
struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline Rect safeArea{0, 0, 1920, 1080};
    static inline bool cursorVisible = true;
    static void Reset() {
        width = 1920;
        height = 1080;
        safeArea = Rect{0, 0, 1920, 1080};
        cursorVisible = true;
    }
    // Sets the size and, unless given, a safe area covering the whole screen.
    static void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

// The root of a widget tree. Disabling it hides and deactivates its subtree
// for drawing and pointer input (the objects stay active).
class Canvas : public Behaviour {
public:
    // Overlay: the canvas is the screen. WorldSpace: a rectangle of its own
    // size whose pivot sits on the screen point of the canvas's world
    // position (floating text over the cave).
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // Pixels per canvas unit; the scaler writes it.
    float scaleFactor = 1;
    float ScaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Every enabled canvas, in the order they were enabled (cheaper than a
    // scene search every frame).
    static const std::vector<Canvas*>& EnabledCanvases();
    bool IsWorldSpaceRoot() const { return renderMode == RenderMode::WorldSpace && isRootCanvas(); }
    // The camera a world-space canvas is seen through; unset (or gone): the
    // main camera.
    Handle<Behaviour> worldCamera;
    // Screen pixels (y up) of a world point seen through `camera` (none: the
    // main camera), for world-space canvases. The render module installs it
    // with its cameras; unset, the world's x and z are taken as pixels.
    static inline std::function<Vector3(const Behaviour* camera, Vector3 world)> worldToScreen;
    static Vector2 WorldToScreen(Vector3 world, const Behaviour* camera = nullptr);
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0: match width, 1: match height (logarithmic blend in between).
    float matchWidthOrHeight = 0;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

// Alpha and input flags over a subtree. Nested groups multiply their alpha;
// interactable and blocksRaycasts are and-ed unless ignoreParentGroups.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over this object and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
};

}  // namespace engine
