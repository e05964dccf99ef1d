// Read by the address sanitizer at start-up (only in sanitizer builds); see tests/CMakeLists.txt.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
