#pragma once
// Data assets: definitions and shared state authored in content/ and alive for
// the process. One Describe() declaration serves loading and validation.
#include <string>

namespace engine {

class FieldVisitor;
class ContentErrors;

class DataAsset {
public:
    virtual ~DataAsset() = default;

    // Unique across the registry; references name it.
    std::string name;
    // Resource folder, e.g. "Scriptable Objects/Loot".
    std::string folder;

    // The registered type name ("IntVariable").
    virtual const char* TypeName() const = 0;
    // Declares every configured field, in order.
    virtual void Describe(FieldVisitor& /*v*/) {}
    // Checks beyond single fields, once every reference is resolved.
    virtual void Validate(ContentErrors& /*errors*/) const {}
    // Load and unload hooks. Fresh throwaway copies never run them.
    virtual void OnLoad() {}
    virtual void OnUnload() {}
};

}  // namespace engine

// Declares TypeName() and registers the type with the asset registry, so
// content can create it by name:
//   class IntVariable : public engine::DataAsset { QUELMIRE_ASSET(IntVariable) ... };
// and in the .cpp:  QUELMIRE_REGISTER_ASSET(IntVariable)
#define QUELMIRE_ASSET(Type) \
public:                      \
    static constexpr const char* kTypeName = #Type; \
    const char* TypeName() const override { return kTypeName; }

#define QUELMIRE_REGISTER_ASSET(Type) \
    static const bool quelmire_asset_registered_##Type = ::engine::AssetRegistry::RegisterType<Type>();
