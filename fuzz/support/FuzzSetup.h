#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Shared by every harness: what one input means and how the engine is prepared for it.
namespace fuzzsupport {

// The input as text (any bytes, NUL included).
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: log lines go nowhere (a fuzzer feeds millions of bad inputs), the content folder is
// the repository's, and, when `withTypes`, every engine and game component type is registered.
void PrepareOnce(bool withTypes);

// A harness found a wrong result (not a crash): stop so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

} // namespace fuzzsupport
