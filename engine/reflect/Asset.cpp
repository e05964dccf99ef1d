/*
 * Finds the content folder, reads whole files, and hands out cached assets through type-erased
 * loaders. One function-local store holds the loaders, the cache and the folder. A load looks in
 * the cache first, then runs the loader registered for the type and keeps the object it returns.
 * Failures are not cached, so the next load of that path tries again.
 */
#include "engine/reflect/Asset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/log/Debug.h"

namespace engine {
namespace {
struct AssetStore {
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, std::string&)>> loaders;
    // Keyed by type and path together, so one path can hold assets of two types. The templates in
    // Asset.h cast the void pointers back, using the same type for the key and the cast.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::string contentDir;
};
AssetStore& Store() {
    // Built on first use, so a loader registered during the static initialisation of another
    // source file finds it ready.
    static AssetStore store;
    return store;
}

std::string FindContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("LB_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string found = ContentDirBeside(ec ? std::filesystem::path() : exe);
    if (!found.empty()) return found;
    Debug::LogError("no content folder beside " + (ec ? std::string("the executable") : exe.string()) +
                    " (looked in ../share/lane-battle/content and ../content): set LB_CONTENT_DIR");
    return ec ? std::string("/usr/share/lane-battle/content")
              : (exe.parent_path().parent_path() / "content").string();
}
} // namespace

std::string ContentDirBeside(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    // /usr/bin/lane-battle gives /usr: the first parent drops the program's name, the second its
    // folder.
    const std::filesystem::path tree = executable.parent_path().parent_path();
    for (const auto& candidate : {tree / "share" / "lane-battle" / "content", tree / "content"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    }
    return {};
}

const std::string& Assets::ContentDir() {
    auto& store = Store();
    // An empty folder means "not looked up yet". FindContentDir returns a path even when it found
    // nothing, so its error is not logged again at the next call.
    if (store.contentDir.empty()) store.contentDir = FindContentDir();
    return store.contentDir;
}

void Assets::SetContentDir(std::string directory) {
    Store().contentDir = std::move(directory);
    // Cache keys hold the content path without the folder, so an entry from the old folder would
    // otherwise answer for the new one.
    ClearCache();
}

std::string Assets::ContentPath(const std::string& path, const std::string& extension) {
    return ContentDir() + "/" + path + extension;
}

namespace {
// The whole file into `out` (a string or a byte vector), refusing directories and read errors.
template <class Bytes>
bool ReadWhole(const std::string& file, Bytes& out, std::string& error) {
    std::error_code ec;
    // Tested before opening, because on Linux a directory can be opened as a stream and fails only
    // when it is read.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a directory, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open file";
        return false;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = file + ": cannot read file";
        return false;
    }
    // Moved only after a complete read, so a failure leaves `out` as it was.
    out = std::move(bytes);
    return true;
}
} // namespace

bool Assets::ReadText(const std::string& file, std::string& out, std::string& error) {
    return ReadWhole(file, out, error);
}

bool Assets::ReadBytes(const std::string& file, std::vector<uint8_t>& out, std::string& error) {
    return ReadWhole(file, out, error);
}

void Assets::ClearCache() {
    Store().cache.clear();
}

void Assets::SetLoader(std::type_index type, ErasedLoader loader) {
    Store().loaders[type] = std::move(loader);
}

bool Assets::HasLoaderErased(std::type_index type) {
    return Store().loaders.count(type) > 0;
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path,
                                         std::string* errorOut) {
    auto& store = Store();
    const auto key = std::make_pair(type, path);
    if (auto it = store.cache.find(key); it != store.cache.end()) return it->second;
    std::string error;
    std::shared_ptr<void> object;
    auto loader = store.loaders.find(type);
    if (loader == store.loaders.end()) {
        error = "no loader for asset \"" + path + "\" of type " + type.name();
    } else {
        object = loader->second(path, error);
        // A loader may return null without a message; this one makes sure the log and the caller
        // get some text.
        if (!object && error.empty()) error = "asset \"" + path + "\" could not be loaded";
    }
    if (!object) {
        Debug::LogError(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    store.cache[key] = object;
    return object;
}

void Assets::PutErased(std::type_index type, const std::string& path, std::shared_ptr<void> object) {
    // Replaces an earlier entry; handles already given out keep the old object alive through their
    // shared pointers.
    Store().cache[std::make_pair(type, path)] = std::move(object);
}

} // namespace engine
