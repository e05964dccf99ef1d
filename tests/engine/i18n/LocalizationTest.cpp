/*
 * Covers text lookup by locale: loading the locale list and string tables, choosing a locale from
 * LANG or a stored choice, and what is shown when a text is missing. The fixture loads two small
 * in-memory sources, locales first, and LocalizedString objects and subscriptions then react when
 * SetLocale changes the selection. That selection is global state, so the tests reset it around
 * themselves. The last two tests skip the fixture and let Localization read its content on demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedString.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"

using namespace engine;

namespace {

// French has no fontMaterial, which must load as an empty string and not as an error. The order
// matters, since the first locale is both the default and the fallback.
const char* kLocales = R"({"locales": [
  {"code": "en", "name": "English", "font": "fonts/DejaVuSans", "fontMaterial": "SansMat"},
  {"code": "vi", "name": "Tiếng Việt", "font": "fonts/DejaVuSerif", "fontMaterial": "SerifMat"},
  {"code": "fr", "name": "Français", "font": "fonts/DejaVuSans"}
]})";

// The quoted row packs three cases into one: doubled quotes, a line break inside a cell, and an
// empty French cell.
const char* kTable = "key,en,vi,fr\n"
                     "unit1,Swordsman,Kiếm sĩ,Épéiste\n"
                     "Stage {stage},Stage {stage},Màn {stage},Niveau {stage}\n"
                     "quoted,\"Hello, \"\"friend\"\"\",\"Xin chào,\nbạn\",\n";

// Restores LANG and the localization state around each test.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a std::string because the pointer from getenv may not survive the unsetenv
        // that follows.
        if (const char* lang = std::getenv("LANG")) savedLang = lang, hadLang = true;
        // With LANG gone the tests start from the first locale, whatever the machine is set to.
        unsetenv("LANG");
        Localization::Reset();
        Load();
    }
    void TearDown() override {
        if (hadLang)
            setenv("LANG", savedLang.c_str(), 1);
        else
            unsetenv("LANG");
        Localization::Reset();
    }
    // Must return void, as gtest's ASSERT macros require; a failure leaves Load but not the code
    // that called it. Locales go in before the table.
    static void Load() {
        std::string error;
        ASSERT_TRUE(Localization::LoadLocales(kLocales, "locales.json", error)) << error;
        ASSERT_TRUE(Localization::LoadTable("LocalizationTable", kTable, "LocalizationTable.csv", error))
            << error;
    }
    std::string savedLang;
    // Tells an unset LANG from an empty one, so TearDown can put back exactly what was there.
    bool hadLang = false;
};

} // namespace

TEST_F(LocalizationTest, LocalesKeepFileOrderAndFirstIsDefault) {
    const auto& locales = Localization::Locales();
    ASSERT_EQ(locales.size(), 3u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_EQ(locales[1].code, "vi");
    EXPECT_EQ(locales[1].name, "Tiếng Việt");
    EXPECT_EQ(locales[1].font, "fonts/DejaVuSerif");
    EXPECT_EQ(locales[2].code, "fr");
    EXPECT_EQ(locales[2].fontMaterial, "");
    EXPECT_EQ(Localization::SelectedLocale(), "en");
}

TEST_F(LocalizationTest, DefaultLocaleFollowsLang) {
    struct Case {
        const char* lang;
        const char* locale;
    };
    // The language ahead of the region or modifier decides, so "vi_VN.UTF-8" selects vi and
    // "fr@euro" selects fr. A value that matches no loaded locale, such as "de_DE.UTF-8" or "C",
    // ends at the first one, en.
    const Case cases[] = {{"vi_VN.UTF-8", "vi"}, {"fr_FR", "fr"}, {"vi", "vi"},     {"de_DE.UTF-8", "en"},
                          {"C", "en"},           {"", "en"},      {"fr@euro", "fr"}};
    for (const Case& c : cases) {
        setenv("LANG", c.lang, 1);
        Localization::SelectDefaultLocale();
        EXPECT_EQ(Localization::SelectedLocale(), c.locale) << c.lang;
    }
}

TEST_F(LocalizationTest, EntriesInSelectedLocaleWithQuotesAndVariables) {
    LocalizedString stage("LocalizationTable", "Stage {stage}");
    stage.SetVariable("stage", "3");
    EXPECT_EQ(stage.GetLocalizedString(), "Stage 3");
    LocalizedString quoted("LocalizationTable", "quoted");
    EXPECT_EQ(quoted.GetLocalizedString(), "Hello, \"friend\"");
    // The same objects are asked again after the switch: the text follows the current locale, and
    // the variable set once stays in place.
    ASSERT_TRUE(Localization::SetLocale("vi"));
    EXPECT_EQ(stage.GetLocalizedString(), "Màn 3");
    EXPECT_EQ(quoted.GetLocalizedString(), "Xin chào,\nbạn");
    ASSERT_TRUE(Localization::SetLocale("fr"));
    // An empty cell falls back to the first locale's text.
    EXPECT_EQ(quoted.GetLocalizedString(), "Hello, \"friend\"");
}

TEST_F(LocalizationTest, LocaleSwitchRerendersBoundStringsAndPushesFonts) {
    LocalizedString name("LocalizationTable", "unit1");
    std::vector<std::string> texts;
    name.onChanged = [&](const std::string& text) { texts.push_back(text); };
    name.RefreshString();
    std::vector<std::string> fonts;
    {
        // Subscribing calls back at once with the current locale, which is why fonts begins with
        // the English entry. The subscription ends with this scope, so the last switch to vi
        // reaches texts but not fonts.
        LocalizationSubscription font = Localization::SubscribeFont(
            [&](const LocaleInfo& info) { fonts.push_back(info.font + "|" + info.fontMaterial); });
        ASSERT_TRUE(Localization::SetLocale("vi"));
        ASSERT_TRUE(Localization::SetLocale("vi")); // no change, no notification
        ASSERT_TRUE(Localization::SetLocale("en"));
    }
    ASSERT_TRUE(Localization::SetLocale("vi")); // the font subscription is gone
    EXPECT_EQ(texts, (std::vector<std::string>{"Swordsman", "Kiếm sĩ", "Swordsman", "Kiếm sĩ"}));
    EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/DejaVuSans|SansMat", "fonts/DejaVuSerif|SerifMat",
                                               "fonts/DejaVuSans|SansMat"}));
}

TEST_F(LocalizationTest, DestroyedBindingIsNotCalled) {
    int calls = 0;
    {
        // Nothing calls RefreshString here, so zero calls means both that assigning onChanged is
        // silent and that the destructor drops the binding before the switch.
        LocalizedString name("LocalizationTable", "unit1");
        name.onChanged = [&](const std::string&) { ++calls; };
    }
    Localization::SetLocale("vi");
    EXPECT_EQ(calls, 0);
}

TEST_F(LocalizationTest, TheSelectionStoreKeepsTheChoiceAcrossStarts) {
    std::string stored = "vi";
    std::vector<std::string> saved;
    std::vector<std::string> notified;
    LocalizationSubscription sub =
        Localization::SubscribeLocale([&](const std::string& c) { notified.push_back(c); });
    // Both callbacks capture locals by reference, so changing stored below changes what the next
    // start reads.
    Localization::SetSelectionStore([&] { return stored; },
                                    [&](const std::string& code) { saved.push_back(code); });
    EXPECT_EQ(Localization::SelectedLocale(), "vi") << "locales in use switch to the stored choice";
    EXPECT_EQ(notified, std::vector<std::string>{"vi"});
    ASSERT_TRUE(Localization::SetLocale("fr"));
    EXPECT_EQ(saved.back(), "fr");
    // The next start (locales read again) picks the stored choice; an unknown code is ignored.
    for (const auto& [code, expected] : {std::pair{"fr", "fr"}, std::pair{"xx", "en"}, std::pair{"", "en"}}) {
        stored = code;
        Localization::SelectDefaultLocale();
        EXPECT_EQ(Localization::SelectedLocale(), expected) << code;
    }
    // After Reset the count must stand still even though SetLocale succeeds, which shows that the
    // save callback is gone.
    const size_t saves = saved.size();
    Localization::Reset(); // forgets the store
    Load();
    ASSERT_TRUE(Localization::SetLocale("vi"));
    EXPECT_EQ(saved.size(), saves);
}

TEST_F(LocalizationTest, UnknownLocaleIsRefused) {
    LogCapture log;
    EXPECT_FALSE(Localization::SetLocale("xx"));
    EXPECT_EQ(Localization::SelectedLocale(), "en");
    EXPECT_TRUE(log.Contains("no locale \"xx\""));
}

TEST_F(LocalizationTest, MissingEntryShowsKeyAndLogsOnce) {
    LogCapture log;
    LocalizedString missing("LocalizationTable", "unit9");
    std::string shown;
    missing.onChanged = [&](const std::string& text) { shown = text; };
    // From here unit9 is looked up four times, through two objects and under two locales, yet logs
    // one error; the later unit8 is a different key and adds the second.
    missing.RefreshString();
    EXPECT_EQ(shown, "unit9");
    missing.RefreshString();
    Localization::SetLocale("vi");
    EXPECT_EQ(shown, "unit9");
    LocalizedString again("LocalizationTable", "unit9");
    EXPECT_EQ(again.GetLocalizedString(), "unit9");
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("no entry \"unit9\" in table \"LocalizationTable\""));
    LocalizedString other("LocalizationTable", "unit8");
    EXPECT_EQ(other.GetLocalizedString(), "unit8");
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(LocalizationTest, BadTableTextNamesFileAndEntry) {
    struct Case {
        const char* csv;
        const char* error;
    };
    // Each message starts with the file name passed in. The second case has two texts under a
    // header with one locale; the last one carries the CSV parser's wording behind the same
    // prefix.
    const Case cases[] = {
        {"name,en\nunit1,A\n", "T.csv: line 1: expected a header \"key,<locale>,...\""},
        {"key,en\nunit1,A,B\n", "T.csv: entry \"unit1\": 2 texts for 1 locales"},
        {"key,en\nunit1,A\nunit1,B\n", "T.csv: entry \"unit1\" appears twice"},
        {"key,en\nunit1,\"A\n", "T.csv: line 2: quoted field is not closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Localization::LoadTable("T", c.csv, "T.csv", error)) << c.csv;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(LocalizationTest, ShortRowsGetEmptyCellsThatFallBackToTheFirstLocale) {
    std::string error;
    ASSERT_TRUE(Localization::LoadTable("T", "key,en,vi,fr\nshort_row_key,Only English\n", "T.csv", error))
        << error;
    const StringTable* table = Localization::Table("T");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.count("short_row_key"), 1u);
    // One text under three locale columns is padded to three cells, so a cell can be indexed by
    // the position of its locale's column.
    EXPECT_EQ(table->entries.at("short_row_key"), (std::vector<std::string>{"Only English", "", ""}));
    ASSERT_TRUE(Localization::SetLocale("fr"));
    EXPECT_EQ(Localization::GetString("T", "short_row_key"), "Only English");
}

TEST_F(LocalizationTest, BadLocalesTextNamesField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Messages give the zero-based index of the locale and the field, so the repeated en is
    // reported at locales[1], the second one.
    const Case cases[] = {
        {"[]", "L.json: expected {\"locales\": [ ... ]} with at least one locale"},
        {R"({"locales": [{"name": "English"}]})", "L.json: locales[0].code: missing or not a string"},
        {R"({"locales": [{"code": "en", "font": 3}]})", "L.json: locales[0].font: not a string"},
        {R"({"locales": [{"code": "en"}, {"code": "en"}]})", "L.json: locales[1].code: \"en\" listed twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Localization::LoadLocales(c.json, "L.json", error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

// The shipped table: every unit and boost id of the game data and the common texts, in every locale.
TEST(LocalizationContent, ShippedTableCoversGameIds) {
    // Nothing is loaded by hand here: after Reset, Locales and Table have to fetch the shipped
    // content themselves.
    Localization::Reset();
    std::vector<std::string> keys = {"Play",  "Campaign", "Versus",   "Victory",       "Defeat",  "Settings",
                                     "Music", "Sound",    "Language", "Stage {stage}", "resource"};
    std::string text, error;
    if (Assets::ReadText(Assets::ContentPath("gamedata.json"), text, error)) {
        const Json data = Json::parse(text);
        for (const auto& [id, unit] : data["unitInfoData"].items()) keys.push_back(id);
        for (const auto& [id, boost] : data["buffData"].items()) keys.push_back(id);
    }
    const auto& locales = Localization::Locales();
    ASSERT_GE(locales.size(), 2u);
    EXPECT_EQ(locales[0].code, "en");
    EXPECT_NE(locales[0].font, locales[1].font);
    const StringTable* table = Localization::Table("LocalizationTable");
    ASSERT_NE(table, nullptr);
    for (const LocaleInfo& locale : locales) {
        for (const std::string& key : keys) {
            auto it = table->entries.find(key);
            ASSERT_NE(it, table->entries.end()) << key;
            const std::string* found = table->Find(key, locale.code);
            ASSERT_NE(found, nullptr) << key;
            // A locale missing from the columns makes std::find return end, so column equals the
            // size; the assert below stops the test before the cell is indexed.
            const size_t column =
                std::find(table->columns.begin(), table->columns.end(), locale.code) - table->columns.begin();
            ASSERT_LT(column, table->columns.size()) << locale.code;
            // Reads the raw cell, since an empty one would otherwise be covered up by the fallback
            // to the first locale.
            EXPECT_FALSE(it->second[column].empty()) << key << " in " << locale.code;
        }
    }
    Localization::Reset();
}

TEST(LocalizationContent, MissingTableFileIsLoggedOnceByName) {
    Localization::Reset();
    LogCapture log;
    EXPECT_EQ(Localization::Table("NoSuchTable"), nullptr);
    // The table is asked for three times in all, twice here and once through the LocalizedString,
    // but its failure may be logged just once.
    EXPECT_EQ(Localization::Table("NoSuchTable"), nullptr);
    LocalizedString text("NoSuchTable", "Play");
    EXPECT_EQ(text.GetLocalizedString(), "Play");
    EXPECT_TRUE(log.Contains("NoSuchTable.csv"));
    int tableErrors = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("NoSuchTable.csv") != std::string::npos) ++tableErrors;
    EXPECT_EQ(tableErrors, 1);
    Localization::Reset();
}
