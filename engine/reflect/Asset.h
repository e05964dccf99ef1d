#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// Shared handle to a loaded asset, named by its content path ("templates/units/unit1", "meshes/coin").
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<T> object, std::string path) : ptr(std::move(object)), assetPath(std::move(path)) {}

    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    const std::string& path() const { return assetPath; }
    const std::shared_ptr<T>& shared() const { return ptr; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.ptr == b.ptr; }

private:
    std::shared_ptr<T> ptr;
    std::string assetPath;
};

// The content folder of the tree `executable` lies in: <tree>/share/lane-battle/content for an install
// (<tree>/bin/lane-battle), else <tree>/content, which a build tree links to the sources' content.
// Empty when neither exists. Never looks at the working directory.
std::string ContentDirBeside(const std::filesystem::path& executable);

// Asset loading by content path, cached per type and path. Modules register a loader per asset type.
class Assets {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, std::string& error)>;

    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        SetLoader(typeid(T), [loader = std::move(loader)](const std::string& path, std::string& error) {
            return std::static_pointer_cast<void>(loader(path, error));
        });
    }

    // Loads (or returns the cached) asset; on failure logs the error (and returns it through `error`).
    template <class T>
    static Asset<T> Load(const std::string& path, std::string* error = nullptr) {
        return Asset<T>(std::static_pointer_cast<T>(LoadErased(typeid(T), path, error)), path);
    }
    template <class T>
    static void Put(const std::string& path, std::shared_ptr<T> object) {
        PutErased(typeid(T), path, std::static_pointer_cast<void>(std::move(object)));
    }
    template <class T>
    static bool HasLoader() {
        return HasLoaderErased(typeid(T));
    }

    // The content folder: $LB_CONTENT_DIR when set, else the one beside the executable's own tree.
    static const std::string& ContentDir();
    static void SetContentDir(std::string directory);
    // The file of a content path: ContentDir() + "/" + path (+ extension).
    static std::string ContentPath(const std::string& path, const std::string& extension = "");
    // The whole file. False with a message naming it when it is missing, a directory or unreadable.
    static bool ReadText(const std::string& file, std::string& out, std::string& error);
    static bool ReadBytes(const std::string& file, std::vector<uint8_t>& out, std::string& error);
    // Forgets cached assets (loaders stay).
    static void ClearCache();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static void SetLoader(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path,
                                            std::string* error);
    static void PutErased(std::type_index type, const std::string& path, std::shared_ptr<void> object);
    static bool HasLoaderErased(std::type_index type);
};

} // namespace engine
