// The localization files: the first byte picks the locales file (JSON) or a string table (CSV); a
// table that loads is then read in every locale.
#include "engine/i18n/Localization.h"
#include "support/FuzzSetup.h"

namespace {
// Fixed locales for the string table branch, which switches through both codes.
const char* const kLocales =
    R"({"locales":[{"code":"en","name":"English"},{"code":"vi","name":"Tiếng Việt"}]})";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(false);
    // Without a first byte there is no selector, and size - 1 below would wrap around to a huge
    // length.
    if (size == 0) return 0;
    using engine::Localization;
    const std::string text(fuzzsupport::AsText(data + 1, size - 1));
    std::string error;
    // Localization state is static and outlives a single input, so it is cleared on entry to keep
    // one input's result from depending on the one before.
    Localization::Reset();
    // The low bit decides: a first byte of 0x31 picks the locales file, 0x30 the string table.
    if ((data[0] & 1) != 0) {
        if (Localization::LoadLocales(text, "localization/locales.json", error)) {
            Localization::SelectDefaultLocale();
            for (const auto& locale : Localization::Locales()) Localization::SetLocale(locale.code);
        } else if (error.find("localization/locales.json") == std::string::npos) {
            fuzzsupport::Fail("error without the file");
        }
    } else {
        // A failure here comes from the harness's own constant, never from the input.
        if (!Localization::LoadLocales(kLocales, "locales", error))
            fuzzsupport::Fail("fixed locales do not load");
        if (Localization::LoadTable("LocalizationTable", text, "localization/LocalizationTable.csv", error)) {
            if (const auto* table = Localization::Table("LocalizationTable"))
                for (const char* code : {"en", "vi"}) {
                    Localization::SetLocale(code);
                    for (const auto& [key, texts] : table->entries)
                        (void)Localization::GetString("LocalizationTable", key);
                }
        } else if (error.find("LocalizationTable.csv") == std::string::npos) {
            fuzzsupport::Fail("error without the file");
        }
    }
    Localization::Reset();
    return 0;
}
