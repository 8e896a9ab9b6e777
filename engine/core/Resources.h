#pragma once
// One registry of everything loaded by path ("UI/MainPanel", "Sounds/Button"), and templates.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Math.h"

namespace tl {

class GameObject;
class Transform;

// A template: a named builder that fills a fresh root object (what a prefab asset would hold).
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class ResourceRegistry {
public:
    template <class T>
    void Add(const std::string& path, std::shared_ptr<T> resource) {
        entries_[Key{path, typeid(T)}] = std::move(resource);
    }
    // Loaders make a resource on first request for any path of their type (e.g. clips from assets/).
    template <class T>
    void SetLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        loaders_[typeid(T)] = [loader = std::move(loader)](const std::string& p) -> std::shared_ptr<void> {
            return loader(p);
        };
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }
    template <class T>
    bool Has(const std::string& path) const {
        return entries_.count(Key{path, typeid(T)}) > 0;
    }
    void Clear() {
        entries_.clear();
        loaders_.clear();
    }

private:
    struct Key {
        std::string path;
        std::type_index type;
        bool operator==(const Key& o) const { return path == o.path && type == o.type; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>()(k.path) ^ k.type.hash_code(); }
    };
    std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
    std::unordered_map<Key, std::shared_ptr<void>, KeyHash> entries_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
};

// Static facade over the current engine's registry. A missing resource logs an error and gives null.
struct Resources {
    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> resource);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
    static void AddPrefab(const std::string& path, Prefab prefab);
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path) { return Load<Prefab>(path); }
};

// Builds a template's object tree; its components wake together once the whole tree exists.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);

ResourceRegistry& CurrentResources();

template <class T>
void Resources::Add(const std::string& path, std::shared_ptr<T> resource) {
    CurrentResources().Add<T>(path, std::move(resource));
}
template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    return CurrentResources().Load<T>(path);
}

}  // namespace tl
