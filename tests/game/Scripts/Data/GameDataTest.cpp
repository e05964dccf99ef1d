/*
 * Checks the game's data file from both sides: the shipped content must load and make sense as a
 * campaign, and edited copies must be refused or accepted as intended. The fixture supplies the
 * shipped content either as a loaded GameData or as a JSON tree. Tests that need a variation
 * change the tree, dump it to text and pass it to GameData::FromJsonText under an invented file
 * name, which then opens the error message. Since these edits address records by id and index,
 * renaming or removing content such as "arrow", "unit4" or the fourth stage also means changing
 * the cases here.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Boot.h"

#include "Scripts/Data/GameData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Utils/GameConstant.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "support/EngineFixture.h"

using engine::Json;

namespace {

// Prepares each test with the engine's and the game's types registered and the asset cache
// cleared, so nothing loaded by an earlier test carries over. The base SetUp runs first.
class GameDataTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Templates hold engine components (colliders, agents, renderers) as well as the game's.
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Assets::ClearCache();
    }
    // Reads and parses the shipped file anew on each call and returns the tree by value, so a
    // caller may edit its copy without affecting another case. The check inside is an EXPECT
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    static Json ContentJson() {
        std::string text, error;
        EXPECT_TRUE(engine::Assets::ReadText(engine::Assets::ContentPath("gamedata", ".json"), text, error))
            << error;
        return Json::parse(text);
    }
};

// A record holding the data asset the way components do.
struct AssetHolder {
    engine::Asset<GameData> gameData;
    template <class V>
    void Reflect(V& v) {
        v("gameData", gameData);
    }
};

// Collects the ids in the table's own iteration order, without sorting, so that comparing two
// results compares order as well as content.
std::vector<std::string> Keys(const auto& table) {
    std::vector<std::string> keys;
    for (const auto& [id, value] : table) keys.push_back(id);
    return keys;
}

TEST_F(GameDataTest, ContentLoadsValidatesAndKeepsAuthoredOrder) {
    std::string error;
    auto data = GameData::Load("gamedata", error);
    ASSERT_NE(data, nullptr) << error;
    // "unit5" stands before "unit4" and "base" comes near the end, so a table that sorted its ids
    // would fail here. Adding or moving a unit in the content means updating this list.
    EXPECT_EQ(Keys(data->unitInfoData), (std::vector<std::string>{"unit1", "unit2", "unit5", "unit4", "unit6",
                                                                  "unit_worker", "base", "crystal"}));
    // Both tables must hold the same ability ids in the same order, not merely the same set.
    EXPECT_EQ(Keys(data->abilityInfoData), Keys(data->abilityBehaviourData));
    // The cases for broken data index up to stageData[3] and stageBuffs[2], so they depend on
    // these sizes too.
    ASSERT_GE(data->stageData.size(), 4u);
    ASSERT_EQ(data->stageBuffs.size(), 3u);
    ASSERT_FALSE(data->pvpMaps.empty());
    EXPECT_NE(data->pvpMaps[0].Instantiate(), nullptr) << "the versus template builds";

    // Through the asset loader, as components hold it: {"asset": "gamedata"}.
    AssetHolder holder;
    ASSERT_TRUE(engine::FromJsonText(R"({"gameData":{"asset":"gamedata"}})", holder, "holder", error))
        << error;
    ASSERT_TRUE(holder.gameData);
    EXPECT_EQ(holder.gameData->unitInfoData.size(), data->unitInfoData.size());
    // Compares addresses, not content: a second load by the same name must return the very object
    // the holder already has.
    EXPECT_EQ(engine::Assets::Load<GameData>("gamedata").get(), holder.gameData.get())
        << "shared, loaded once";
}

TEST_F(GameDataTest, ContentNamesOnlySoundsOfTheClipTable) {
    std::string error;
    auto data = GameData::Load("gamedata", error);
    ASSERT_NE(data, nullptr) << error;
    // These three names are not gathered from any record below, so they are listed by hand. The
    // loops add the sounds that units and abilities name, leaving out empty strings, which name no
    // clip.
    std::vector<std::string> named = {"bgm_lobby", "bgm_ingame", "start_game"};
    for (const auto& [id, unit] : data->unitInfoData)
        if (!unit.spawnSFX.empty()) named.push_back(unit.spawnSFX);
    for (const auto& [id, ability] : data->abilityInfoData)
        if (!ability.sfx.empty()) named.push_back(ability.sfx);
    for (const auto& name : named) EXPECT_TRUE(data->audioClipData.Contains(name)) << name;
}

// What a designer expects of the roster: every ability does something, the mage has a manual ability,
// boosts reach someone, and the campaign grows harder from stage to stage.
TEST_F(GameDataTest, ContentIsAPlayableCampaign) {
    std::string error;
    auto data = GameData::Load("gamedata", error);
    ASSERT_NE(data, nullptr) << error;
    bool manual = false;
    for (const auto& [id, ability] : data->abilityInfoData) {
        int rows = 0;
        // The comparison yields 0 or 1, so the sum is the number of effect rows whose id matches
        // this ability.
        for (const auto& effect : data->effects) rows += effect.id == id;
        EXPECT_GT(rows, 0) << id << " has no effect rows";
        // Stricter than the loader, whose message for useRate demands only 0 or more. A rate of 0
        // would therefore load, but fails here.
        EXPECT_GT(ability.useRate, 0.0f) << id << " would never be ready again";
        manual = manual || !ability.isAuto;
    }
    EXPECT_TRUE(manual);
    for (const auto& stageBuff : data->stageBuffs) {
        const BuffInfo* buff = data->buffData.Find(stageBuff.id);
        ASSERT_NE(buff, nullptr);
        // One overlapping card is enough: once true, the flag stays true for the remaining cards.
        // The result of Find is dereferenced at once, so each default card must have a unit
        // record.
        bool reaches = false;
        for (std::string_view card : GameConstant::defaultEquippedUnits)
            reaches =
                reaches || Utils::Overlap(buff->targetTag, data->unitInfoData.Find(std::string(card))->tag);
        EXPECT_TRUE(reaches) << stageBuff.id << " boosts no card unit";
    }
    const UnitInfo* worker = data->unitInfoData.Find("unit_worker");
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->type, UnitType::Worker);
    // The entry at n is a price per worker, and what must rise is the entry times n. Entries of 10
    // and then 6 would pass, as 6 * 2 = 12 is more than 10 * 1, while 10 and then 5 would fail
    // with 10 against 10. Starting at 2 leaves entry 0 out of the comparison.
    for (size_t n = 2; n < data->desiredWorkerWaitTimes.size(); ++n)
        EXPECT_GT(data->desiredWorkerWaitTimes[n] * n, data->desiredWorkerWaitTimes[n - 1] * (n - 1))
            << "worker prices rise";

    // Enemy hit points per stage, and how early the first wave comes.
    float previousHp = 0;
    // The starting values let stage 0 go through the same checks as the rest: its hit points need
    // only exceed 0, and its first wave need only come by 1e9.
    float previousFirstWave = 1e9f;
    for (size_t i = 0; i < data->stageData.size(); ++i) {
        const StageInfo& stage = data->stageData[i];
        float hp = 0;
        float firstWave = 1e9f;
        for (const auto& wave : stage.waves) {
            // Safe to dereference only because a wave with an unknown unit makes the load fail, as
            // the broken copies below confirm.
            const UnitInfo& unit = *data->unitInfoData.Find(wave.unitId);
            // A batch wave brings a whole group each time, with the fraction of spawnCount cut
            // off. A unit with 90 maxHp and a spawnCount of 2.5 in a batch wave of amount 3 adds
            // 90 * 2 * 3 = 540; without batch it adds 90 * 1 * 3 = 270.
            const float perGroup = wave.batch ? std::trunc(unit.spawnCount) : 1.0f;
            hp += unit.maxHp * perGroup * static_cast<float>(wave.amount);
            firstWave = std::min(firstWave, wave.time);
        }
        // Hit points must strictly rise, while the first wave may come at the same time as in the
        // stage before. A stage without waves has a total of 0 and fails here.
        EXPECT_GT(hp, previousHp) << "stage " << i << " is not harder than the one before";
        EXPECT_LE(firstWave, previousFirstWave) << "stage " << i;
        previousHp = hp;
        previousFirstWave = firstWave;
    }
}

// Each case spoils valid content in one respect and expects a message made of the file name, the
// path to the value and the reason. The numeric cases tell two stages apart: an amount of
// 4294967296 doesn't fit the integer field and is "out of range", while 2147483647 fits and is
// then stopped by the limit of 1000. Likewise an unknown enum name is an "unknown value", whereas
// an unknown enum number is answered with the list of members.
TEST_F(GameDataTest, BrokenCopiesFailWithAMessageNamingThePlace) {
    // The expected text is only the beginning of the message, so a case holds even if more follows
    // it.
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* expected;
    } cases[] = {
        {"unknown ability of a unit", [](Json& j) { j["abilityInfoData"].erase("arrow"); },
         "broken.json: unitInfoData.unit2.abilities[0]: unknown ability \"arrow\""},
        {"unknown wave unit", [](Json& j) { j["stageData"][2]["waves"][0]["unitId"] = "unit9"; },
         "broken.json: stageData[2].waves[0].unitId: unknown unit \"unit9\""},
        {"wave unit without a template",
         [](Json& j) {
             // Both edits are needed. Losing the template of "base" alone is tolerated, as a later
             // test shows; it becomes an error once a wave spawns that unit. Its record stays, so
             // the complaint is about the template and not about an unknown unit.
             j["unitControllerData"].erase("base");
             j["stageData"][0]["waves"][1]["unitId"] = "base";
         },
         "broken.json: stageData[0].waves[1].unitId: unit \"base\" has no template in unitControllerData"},
        {"bad enum name", [](Json& j) { j["unitInfoData"]["unit1"]["type"] = "Flying"; },
         "broken.json: unitInfoData.unit1.type: unknown value \"Flying\""},
        {"wrong type", [](Json& j) { j["unitInfoData"]["unit4"]["cost"] = "cheap"; },
         "broken.json: unitInfoData.unit4.cost: expected a number"},
        {"integer expected", [](Json& j) { j["stageData"][1]["waves"][2]["amount"] = 1.5; },
         "broken.json: stageData[1].waves[2].amount: expected an integer"},
        {"unknown field", [](Json& j) { j["abilityInfoData"]["gather"]["cooldown"] = 3; },
         "broken.json: abilityInfoData.gather.cooldown: unknown field"},
        {"id differs from its key", [](Json& j) { j["unitInfoData"]["unit2"]["id"] = "unit3"; },
         "broken.json: unitInfoData.unit2.id: \"unit3\" differs from its key \"unit2\""},
        {"missing template file",
         [](Json& j) { j["unitControllerData"]["unit2"]["asset"] = "templates/units/nope"; },
         "broken.json: unitControllerData.unit2: cannot load asset \"templates/units/nope\""},
        {"template of the wrong kind",
         [](Json& j) { j["unitControllerData"]["unit1"]["asset"] = "templates/abilities/arrow"; },
         "broken.json: unitControllerData.unit1: template \"templates/abilities/arrow\" has no "
         "EntityController"},
        {"card unit without a template", [](Json& j) { j["unitControllerData"].erase("unit_worker"); },
         "broken.json: unit cards: unit \"unit_worker\" has no template in unitControllerData"},
        {"card unit without a record",
         [](Json& j) {
             // The record, its template and the waves that spawn the unit all go, leaving the unit
             // cards as the place that still needs "unit4". A leftover wave would be a second
             // error, and its message could come first.
             j["unitInfoData"].erase("unit4");
             j["unitControllerData"].erase("unit4");
             for (auto& stage : j["stageData"]) {
                 // Builds a new array and swaps it in afterwards, because erasing elements inside
                 // the loop would disturb the iteration over them.
                 Json kept = Json::array();
                 for (auto& wave : stage["waves"])
                     if (wave["unitId"] != "unit4") kept.push_back(wave);
                 stage["waves"] = kept;
             }
         },
         "broken.json: unit cards: unknown unit \"unit4\""},
        {"released ability without a template", [](Json& j) { j["abilityBehaviourData"].erase("meteor"); },
         "broken.json: unitInfoData.unit5.abilities[1]: ability \"meteor\" has no template in "
         "abilityBehaviourData"},
        {"negative hp", [](Json& j) { j["unitInfoData"]["unit1"]["hp"] = -1; },
         "broken.json: unitInfoData.unit1.hp: must be more than 0, is -1"},
        {"no max hp", [](Json& j) { j["unitInfoData"]["unit2"]["maxHp"] = 0; },
         "broken.json: unitInfoData.unit2.maxHp: must be more than 0, is 0"},
        {"negative cost", [](Json& j) { j["unitInfoData"]["unit4"]["cost"] = -1e9; },
         "broken.json: unitInfoData.unit4.cost: must be 0 or more, is -1e+09"},
        {"speed beyond a float", [](Json& j) { j["unitInfoData"]["unit1"]["moveSpeed"] = 1e300; },
         "broken.json: unitInfoData.unit1.moveSpeed: number out of range for a float"},
        {"negative cooldown", [](Json& j) { j["unitInfoData"]["unit5"]["spawnCooldown"] = -1; },
         "broken.json: unitInfoData.unit5.spawnCooldown: must be 0 or more, is -1"},
        {"negative drop", [](Json& j) { j["unitInfoData"]["unit1"]["drop"] = -5; },
         "broken.json: unitInfoData.unit1.drop: must be 0 or more, is -5"},
        {"spawn count beyond the limit", [](Json& j) { j["unitInfoData"]["unit1"]["spawnCount"] = 1e9; },
         "broken.json: unitInfoData.unit1.spawnCount: must be at most 1000, is 1000000000"},
        {"negative range", [](Json& j) { j["abilityInfoData"]["arrow"]["range"] = -1; },
         "broken.json: abilityInfoData.arrow.range: must be 0 or more, is -1"},
        {"negative use rate", [](Json& j) { j["abilityInfoData"]["arrow"]["useRate"] = -0.5; },
         "broken.json: abilityInfoData.arrow.useRate: must be 0 or more, is -0.5"},
        {"instance count beyond the limit",
         [](Json& j) { j["abilityInfoData"]["arrow"]["instanceCount"] = 2147483648.0; },
         "broken.json: abilityInfoData.arrow.instanceCount: must be at most 1000, is 2147483648"},
        {"wave amount beyond the limit",
         [](Json& j) { j["stageData"][0]["waves"][0]["amount"] = 2147483647; },
         "broken.json: stageData[0].waves[0].amount: must be at most 1000, is 2147483647"},
        {"wave amount beyond an int", [](Json& j) { j["stageData"][0]["waves"][0]["amount"] = 4294967296.0; },
         "broken.json: stageData[0].waves[0].amount: integer out of range"},
        {"negative wave time", [](Json& j) { j["stageData"][0]["waves"][0]["time"] = -3; },
         "broken.json: stageData[0].waves[0].time: must be 0 or more, is -3"},
        {"negative boost price", [](Json& j) { j["buffData"]["boost_blades"]["upgradeCost"] = -80; },
         "broken.json: buffData.boost_blades.upgradeCost: must be 0 or more, is -80"},
        {"negative worker price", [](Json& j) { j["desiredWorkerWaitTimes"][1] = -10; },
         "broken.json: desiredWorkerWaitTimes[1]: must be 0 or more, is -10"},
        {"unit type number of no member", [](Json& j) { j["unitInfoData"]["unit1"]["type"] = 99; },
         "broken.json: unitInfoData.unit1.type: 99 is not one of Passive, Aggressive, Worker, Base"},
        {"rarity number of no member", [](Json& j) { j["unitInfoData"]["unit1"]["rarity"] = -1; },
         "broken.json: unitInfoData.unit1.rarity: -1 is not one of Common, Rare, Epic, Legendary"},
        {"modifier type number of no member", [](Json& j) { j["effects"][0]["mod"]["type"] = 7; },
         "broken.json: effects[0].mod.type: 7 is not one of Flat, Percentage, Override"},
        {"boost slot without a boost", [](Json& j) { j["buffData"].erase("boost_haul"); },
         "broken.json: stageBuffs[2].id: unknown boost \"boost_haul\""},
        {"too few boost slots", [](Json& j) { j["stageBuffs"].erase(2); },
         "broken.json: stageBuffs: needs an entry for each of the 3 boost slots, has 2"},
        {"boost without level 0",
         [](Json& j) { j["buffData"]["boost_blades"]["effectsOfLevel"] = Json::array(); },
         "broken.json: buffData.boost_blades.effectsOfLevel: needs an entry 0"},
        {"boost without effects",
         [](Json& j) { j["buffData"]["boost_arcane"]["effectsOfLevel"][0]["effects"] = Json::array(); },
         "broken.json: buffData.boost_arcane.effectsOfLevel[0].effects: needs at least one effect"},
        {"boost of an unknown unit",
         [](Json& j) { j["buffData"]["boost_haul"]["additionalTargets"] = {"unit7"}; },
         "broken.json: buffData.boost_haul.additionalTargets[0]: unknown unit \"unit7\""},
        {"no stages", [](Json& j) { j["stageData"] = Json::array(); },
         "broken.json: stageData: needs at least one stage"},
        {"stage without a map", [](Json& j) { j["stageData"][1]["levelMapPrefab"] = nullptr; },
         "broken.json: stageData[1].levelMapPrefab: missing template"},
        {"stage map of the wrong kind",
         [](Json& j) { j["stageData"][3]["levelMapPrefab"]["asset"] = "templates/units/unit1"; },
         "broken.json: stageData[3].levelMapPrefab: template \"templates/units/unit1\" has no LevelMap"},
        {"no versus map", [](Json& j) { j["pvpMaps"] = Json::array(); },
         "broken.json: pvpMaps: needs at least one versus map"},
        {"no worker prices", [](Json& j) { j["desiredWorkerWaitTimes"] = Json::array(); },
         "broken.json: desiredWorkerWaitTimes: needs at least one entry"},
        {"worker prices short of the cap",
         [](Json& j) {
             // The braced numbers become a JSON array with entries 0 to 2, too short for a worker
             // count of 8.
             j["desiredWorkerWaitTimes"] = {0, 10, 12};
         },
         "broken.json: desiredWorkerWaitTimes: has 3 entries, but the worker card \"unit_worker\" can reach "
         "a count "
         "of 8"},
        {"a table that is not an object", [](Json& j) { j["buffData"] = Json::array(); },
         "broken.json: buffData: expected an object keyed by id"},
    };
    // The tree is read again for each case, so edits never add up and the order of the cases
    // doesn't matter.
    for (const auto& c : cases) {
        Json json = ContentJson();
        c.breakIt(json);
        std::string error;
        engine::LogCapture log;
        EXPECT_EQ(GameData::FromJsonText(json.dump(), "broken.json", error), nullptr) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << "\n  got: " << error;
    }
    std::string error;
    // The text breaks off inside an object and fails in parsing, before any record is looked at.
    // The expected prefix ends at the bracket, leaving the parser's own wording open.
    EXPECT_EQ(GameData::FromJsonText("{\"unitInfoData\": {", "broken.json", error), nullptr);
    EXPECT_EQ(error.rfind("broken.json: not valid JSON (", 0), 0u) << error;
    EXPECT_EQ(GameData::Load("no_such_data", error), nullptr);
    // Load is given the bare name, yet the message shows it with ".json" added. The search accepts
    // a match anywhere, so a directory may precede the name.
    EXPECT_NE(error.find("no_such_data.json: cannot open file"), std::string::npos) << error;
}

// Unlike the broken copies, an effect row with an unknown ability id doesn't stop the load: the
// problem goes to the log and the data is still returned.
TEST_F(GameDataTest, AnEffectRowOfNoAbilityIsReportedAndTheDataLoads) {
    Json json = ContentJson();
    json["effects"][3]["id"] = "fireball";
    std::string error;
    // Must exist before the load, since the error it counts is logged during that call.
    engine::LogCapture log;
    auto data = GameData::FromJsonText(json.dump(), "changed.json", error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("changed.json: effects[3].id: unknown ability \"fireball\""));
    EXPECT_EQ(data->effects.size(), json["effects"].size()) << "the row is kept and simply never read";
}

// Marks the lenient side of validation, so that tightening a check by accident shows up here. Only
// a non-null result is required; what a case may write to the log is not examined.
TEST_F(GameDataTest, GapsTheGameToleratesStillLoad) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    } cases[] = {
        {"a sound missing from the clip table", [](Json& j) { j["audioClipData"].erase("sfx_bow"); }},
        {"a record nobody spawns has no template", [](Json& j) { j["unitControllerData"].erase("base"); }},
        {"an ability without effect rows",
         [](Json& j) {
             // Keeps every effect row except those of "gather", so the ability's record remains
             // with no effects.
             Json kept = Json::array();
             for (auto& row : j["effects"])
                 if (row["id"] != "gather") kept.push_back(row);
             j["effects"] = kept;
         }},
        {"members left out keep their defaults", [](Json& j) { j["unitInfoData"]["unit1"].erase("armor"); }},
        {"a weakness instead of armor", [](Json& j) { j["unitInfoData"]["unit1"]["armor"] = -5; }},
        {"no cap and no capacity",
         [](Json& j) {
             // Zero is accepted for spawnCap and capacity, whereas maxHp must be more than 0.
             j["unitInfoData"]["unit2"]["spawnCap"] = 0;
             j["unitInfoData"]["base"]["capacity"] = 0;
         }},
        {"tag bits no member names", [](Json& j) { j["unitInfoData"]["unit1"]["tag"] = 48; }},
        {"a whole float in an integer field", [](Json& j) { j["stageData"][0]["waves"][0]["amount"] = 3.0; }},
        {"the largest float as written",
         [](Json& j) { j["unitInfoData"]["unit1"]["detectRange"] = 3.4028235e38; }},
    };
    for (const auto& c : cases) {
        Json json = ContentJson();
        c.change(json);
        std::string error;
        EXPECT_NE(GameData::FromJsonText(json.dump(), "changed.json", error), nullptr)
            << c.name << ": " << error;
    }
}

} // namespace
