#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Keeps members in authored order: tables of the data and template fields stay as written.
using Json = nlohmann::ordered_json;
} // namespace engine
