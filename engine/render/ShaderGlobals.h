/*
 * Holds named values for the renderers in five maps, one per kind, inside a single shared object.
 * Setters overwrite, and getters search without inserting, so reading an unknown name gives a
 * default and leaves the maps unchanged. Nothing here locks, so a write must not overlap a read on
 * another thread.
 */
#pragma once
// Global shader values by name ("_LightMap", "_RoomSize"...), read by the
// renderers. Textures are shared, so a publisher can keep writing into one.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ShaderGlobals {
public:
    static void SetFloat(const std::string& key, float v) { State().floats[key] = v; }
    static void SetVector(const std::string& key, Vector4 v) { State().vectors[key] = v; }
    static void SetColor(const std::string& key, Color c) { State().colors[key] = c; }
    static void SetTexture(const std::string& key, std::shared_ptr<Texture2D> t) { State().textures[key] = std::move(t); }
    static void EnableKeyword(const std::string& key) { State().keywords[key] = true; }
    // Stores false instead of erasing the name; IsKeywordEnabled treats both alike.
    static void DisableKeyword(const std::string& key) { State().keywords[key] = false; }

    static float GetFloat(const std::string& key) { auto& m = State().floats; auto it = m.find(key); return it == m.end() ? 0.0f : it->second; }
    static Vector4 GetVector(const std::string& key) { auto& m = State().vectors; auto it = m.find(key); return it == m.end() ? Vector4{} : it->second; }
    static Color GetColor(const std::string& key) { auto& m = State().colors; auto it = m.find(key); return it == m.end() ? Color{} : it->second; }
    // The caller gets a share in the texture, so it outlives a later SetTexture or Reset.
    static std::shared_ptr<Texture2D> GetTexture(const std::string& key) { auto& m = State().textures; auto it = m.find(key); return it == m.end() ? nullptr : it->second; }
    static bool IsKeywordEnabled(const std::string& key) { auto& m = State().keywords; auto it = m.find(key); return it != m.end() && it->second; }
    // Also true for a name stored with a null texture, for which GetTexture returns null.
    static bool HasTexture(const std::string& key) { return State().textures.count(key) > 0; }

    static void Reset() { State() = {}; }

private:
    struct Values {
        std::map<std::string, float> floats;
        std::map<std::string, Vector4> vectors;
        std::map<std::string, Color> colors;
        std::map<std::string, std::shared_ptr<Texture2D>> textures;
        std::map<std::string, bool> keywords;
    };
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Values& State() {
        static Values v;
        return v;
    }
};

}  // namespace engine
