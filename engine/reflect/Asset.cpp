#include "engine/reflect/Asset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/log/Debug.h"

namespace engine {
namespace {
struct AssetStore {
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, std::string&)>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::string contentDir;
};
AssetStore& Store() {
    static AssetStore store;
    return store;
}

std::string FindContentDir() {
    if (const char* env = std::getenv("LB_CONTENT_DIR"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Next to the working directory, or up from build/<preset>/bin.
    for (fs::path dir = fs::current_path(ec); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "gamedata.json", ec) ||
            fs::is_directory(dir / "content" / "scenes", ec))
            return (dir / "content").string();
        if (dir == dir.parent_path()) break;
    }
    std::error_code ec2;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec2);
    if (!ec2)
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "content", ec)) return (dir / "content").string();
            if (dir == dir.parent_path()) break;
        }
    return "content";
}
} // namespace

const std::string& Assets::ContentDir() {
    auto& store = Store();
    if (store.contentDir.empty()) store.contentDir = FindContentDir();
    return store.contentDir;
}

void Assets::SetContentDir(std::string directory) {
    Store().contentDir = std::move(directory);
    ClearCache();
}

std::string Assets::ContentPath(const std::string& path, const std::string& extension) {
    return ContentDir() + "/" + path + extension;
}

bool Assets::ReadText(const std::string& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open file";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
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
    Store().cache[std::make_pair(type, path)] = std::move(object);
}

} // namespace engine
