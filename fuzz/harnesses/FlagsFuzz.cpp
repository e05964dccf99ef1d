// Command-line flags: the input is the argument list, NUL-separated. Either the flags are refused with
// a message or they give options whose frame budget can be worked out.
#include <vector>

#include "engine/app/RunOptions.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(false);
    std::vector<std::string> args;
    std::string_view rest = fuzzsupport::AsText(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    engine::RunOptions options;
    std::string error;
    if (engine::ParseRunOptions(args, options, error)) {
        if (options.FrameBudget() < 0) fuzzsupport::Fail("a negative frame budget");
    } else if (error.empty()) {
        fuzzsupport::Fail("refused without a message");
    }
    return 0;
}
