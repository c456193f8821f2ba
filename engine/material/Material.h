#pragma once
// A material: a shader name and named float, colour, vector and texture
// properties plus keywords. Renderers share one by default; Renderer::material()
// gives a renderer its own copy on first use (tweening one sprite's flash must
// not flash every sprite).
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Vector.h"
#include "engine/material/Texture2D.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    static std::shared_ptr<Material> Create(const std::string& shaderName = "Sprite", const std::string& materialName = {}) {
        auto m = std::make_shared<Material>(shaderName);
        m->name = materialName;
        return m;
    }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    std::string shader = "Sprite";
    // Drawing order among equals; higher draws later.
    int renderQueue = 0;

    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    void SetInt(const std::string& key, int v) { floats[key] = static_cast<float>(v); }
    void SetColor(const std::string& key, Color c) { colors[key] = c; }
    void SetVector(const std::string& key, Vector4 v) { vectors[key] = v; }
    void SetTexture(const std::string& key, std::shared_ptr<Texture2D> t) { textures[key] = std::move(t); }
    void EnableKeyword(const std::string& key) { keywords.insert(key); }
    void DisableKeyword(const std::string& key) { keywords.erase(key); }

    // Missing properties read as 0 / clear / none, like an unset shader value.
    float GetFloat(const std::string& key) const { auto it = floats.find(key); return it == floats.end() ? 0.0f : it->second; }
    int GetInt(const std::string& key) const { return static_cast<int>(GetFloat(key)); }
    Color GetColor(const std::string& key) const { auto it = colors.find(key); return it == colors.end() ? Color::clear() : it->second; }
    Vector4 GetVector(const std::string& key) const { auto it = vectors.find(key); return it == vectors.end() ? Vector4{} : it->second; }
    std::shared_ptr<Texture2D> GetTexture(const std::string& key) const { auto it = textures.find(key); return it == textures.end() ? nullptr : it->second; }
    bool IsKeywordEnabled(const std::string& key) const { return keywords.count(key) > 0; }
    bool HasFloat(const std::string& key) const { return floats.count(key) > 0; }
    bool HasColor(const std::string& key) const { return colors.count(key) > 0; }
    bool HasTexture(const std::string& key) const { return textures.count(key) > 0; }
    bool HasProperty(const std::string& key) const {
        return floats.count(key) || colors.count(key) || vectors.count(key) || textures.count(key);
    }

    // "_Color", white when unset: the tint the backends multiply with.
    Color color() const { auto it = colors.find("_Color"); return it == colors.end() ? Color::white() : it->second; }
    void SetMainColor(Color c) { colors["_Color"] = c; }

private:
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::set<std::string> keywords;
};

}  // namespace engine
