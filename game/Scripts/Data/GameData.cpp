/*
 * Turns the game data JSON into a GameData object and refuses data that fails its checks. Load
 * reads the file's text and passes it to FromJsonText, which parses it and then calls Validate; a
 * failure at any step gives a null pointer and a message. Validate runs one DataCheck over the
 * tables, and its checks share a single error text. Checking goes on after a problem but only the
 * first is kept, so later checks must cope with values that earlier ones have already refused.
 */
#include "Scripts/Data/GameData.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Manager/GameManager.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "engine/text/NumberText.h"

namespace {

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}
// Nests to build a full path: Index(Index("stageData", 1) + ".waves", 0) gives
// stageData[1].waves[0].
std::string Index(const std::string& table, size_t i) {
    return table + "[" + std::to_string(i) + "]";
}

// Looks at the template's own JSON, so nothing is instantiated. The type name must match exactly;
// an unset template or a root without a components array counts as not having it.
bool HasRootComponent(const engine::Asset<engine::Template>& description, const char* type) {
    if (!description) return false;
    const engine::Json& root = description->root;
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const auto& component : *components) {
        auto name = component.find("type");
        if (name != component.end() && name->is_string() && name->get<std::string>() == type) return true;
    }
    return false;
}

// Collects the first problem as "<source>: <where>: <problem>".
class DataCheck {
public:
    DataCheck(const GameData& gameData, const std::string& sourceName) : data(gameData), source(sourceName) {}

    // An empty text stands for success. Fail can't store an empty one, since it always adds the
    // separators.
    bool failed() const { return !error.empty(); }
    void Fail(const std::string& where, const std::string& problem) {
        if (error.empty()) error = source + ": " + where + ": " + problem;
    }

    // T comes from the prefab and is not compared with type, so the caller must pass the component
    // name that belongs to T.
    template <class T>
    void RequireTemplate(const std::string& where, const engine::Prefab<T>& prefab, const char* type) {
        if (!prefab)
            Fail(where, "missing template");
        else if (!HasRootComponent(prefab.templateAsset(), type))
            Fail(where, "template " + Quote(prefab.path()) + " has no " + type + " on its root object");
    }

    // Numbers the game cannot run with. The reader has already refused values beyond the float range.
    void RequireAtLeastZero(const std::string& where, float value) {
        // Written as a negated comparison so that NaN is refused too; value < 0 would be false for
        // NaN and let it through.
        if (!(value >= 0.0f)) Fail(where, "must be 0 or more, is " + engine::FloatToString(value));
    }
    void RequireMoreThanZero(const std::string& where, float value) {
        if (!(value > 0.0f)) Fail(where, "must be more than 0, is " + engine::FloatToString(value));
    }
    // Counts spawn one object each through a pool: beyond the limit a match would stall.
    void RequireCount(const std::string& where, double value) {
        // Takes a double so that both the float spawnCount and the int wave amount arrive
        // unrounded. Returning here keeps NaN and negative values out of the limit test.
        if (!(value >= 0.0)) return Fail(where, "must be 0 or more, is " + engine::DoubleToString(value));
        if (std::ceil(value) > GameManager::maxSpawnCount)
            Fail(where, "must be at most " + std::to_string(GameManager::maxSpawnCount) + ", is " +
                            engine::DoubleToString(value));
    }

    // A unit the game spawns by id needs a record and a template.
    void RequireSpawnable(const std::string& where, const std::string& id) {
        // Only asks whether the template is set; its root component is checked once per table
        // entry in CheckUnits. Find gives null for an absent key, and an entry may also hold an
        // unset prefab, so both are tested.
        if (!data.unitInfoData.Contains(id)) return Fail(where, "unknown unit " + Quote(id));
        const auto* prefab = data.unitControllerData.Find(id);
        if (!prefab || !*prefab) Fail(where, "unit " + Quote(id) + " has no template in unitControllerData");
    }

    // Goes through the records first, then the templates. A record without a template passes here,
    // because it only matters for units that a wave or a card spawns, and RequireSpawnable covers
    // those.
    void CheckUnits() {
        for (const auto& [key, info] : data.unitInfoData) {
            const std::string where = "unitInfoData." + key;
            if (info.id != key) Fail(where + ".id", Quote(info.id) + " differs from its key " + Quote(key));
            CheckUnitNumbers(where, info);
            for (size_t j = 0; j < info.abilities.size(); ++j) {
                const std::string& abilityId = info.abilities[j];
                const std::string at = Index(where + ".abilities", j);
                const AbilityInfo* ability = data.abilityInfoData.Find(abilityId);
                if (!ability) {
                    Fail(at, "unknown ability " + Quote(abilityId));
                    // The instanceCount test below dereferences ability, so an unknown one must be
                    // skipped.
                    continue;
                }
                // An ability that releases instances needs their template.
                const auto* instance = data.abilityBehaviourData.Find(abilityId);
                // With an instanceCount of 0 the ability releases nothing and may go without a
                // template; any fraction above 0 already requires one.
                if (ability->instanceCount > 0.0f && (!instance || !*instance))
                    Fail(at, "ability " + Quote(abilityId) + " has no template in abilityBehaviourData");
            }
        }
        for (const auto& [key, prefab] : data.unitControllerData) {
            const std::string where = "unitControllerData." + key;
            if (!data.unitInfoData.Contains(key)) Fail(where, "unknown unit " + Quote(key));
            RequireTemplate(where, prefab, "EntityController");
        }
    }

    // Armor and resistance may be negative (a weakness); a 0 cap or capacity means none.
    void CheckUnitNumbers(const std::string& where, const UnitInfo& info) {
        RequireAtLeastZero(where + ".cost", info.cost);
        RequireAtLeastZero(where + ".spawnCap", info.spawnCap);
        RequireCount(where + ".spawnCount", info.spawnCount);
        RequireAtLeastZero(where + ".spawnCooldown", info.spawnCooldown);
        RequireAtLeastZero(where + ".capacity", info.capacity);
        RequireMoreThanZero(where + ".hp", info.hp);
        RequireMoreThanZero(where + ".maxHp", info.maxHp);
        RequireAtLeastZero(where + ".moveSpeed", info.moveSpeed);
        RequireAtLeastZero(where + ".detectRange", info.detectRange);
        RequireAtLeastZero(where + ".sizeMulti", info.sizeMulti);
        RequireAtLeastZero(where + ".abilityEffectMulti", info.abilityEffectMulti);
        RequireAtLeastZero(where + ".drop", info.drop);
    }

    // Checks the abilities whether or not a unit lists them. The opposite gap, an ability that
    // releases instances but has no template, is looked for in CheckUnits, and so only for
    // abilities that some unit lists.
    void CheckAbilities() {
        for (const auto& [key, info] : data.abilityInfoData) {
            const std::string where = "abilityInfoData." + key;
            if (info.id != key) Fail(where + ".id", Quote(info.id) + " differs from its key " + Quote(key));
            RequireAtLeastZero(where + ".useRate", info.useRate);
            RequireCount(where + ".instanceCount", info.instanceCount);
            RequireAtLeastZero(where + ".speed", info.speed);
            RequireAtLeastZero(where + ".range", info.range);
            RequireAtLeastZero(where + ".sizeMulti", info.sizeMulti);
        }
        for (const auto& [key, prefab] : data.abilityBehaviourData) {
            const std::string where = "abilityBehaviourData." + key;
            if (!data.abilityInfoData.Contains(key)) Fail(where, "unknown ability " + Quote(key));
            RequireTemplate(where, prefab, "AbilityBehaviour");
        }
        // A row is found through its ability; one whose id names none is never read, so it is only reported.
        for (size_t i = 0; i < data.effects.size(); ++i)
            if (!data.abilityInfoData.Contains(data.effects[i].id))
                engine::Debug::LogError(source + ": " + Index("effects", i) + ".id: unknown ability " +
                                        Quote(data.effects[i].id) +
                                        "; the row belongs to no ability and is "
                                        "not used");
    }

    void CheckBuffs() {
        for (const auto& [key, buff] : data.buffData) {
            const std::string where = "buffData." + key;
            if (buff.id != key) Fail(where + ".id", Quote(buff.id) + " differs from its key " + Quote(key));
            RequireAtLeastZero(where + ".upgradeCost", buff.upgradeCost);
            for (size_t j = 0; j < buff.additionalTargets.size(); ++j)
                if (!data.unitInfoData.Contains(buff.additionalTargets[j]))
                    Fail(Index(where + ".additionalTargets", j),
                         "unknown unit " + Quote(buff.additionalTargets[j]));
            // The order matters: entry 0 may only be looked into once the list is known to have
            // one. Later entries are not checked because only entry 0 is used.
            if (buff.effectsOfLevel.empty())
                Fail(where + ".effectsOfLevel", "needs an entry 0");
            else if (buff.effectsOfLevel[0].effects.empty())
                Fail(where + ".effectsOfLevel[0].effects", "needs at least one effect");
        }
        // Must agree with the constant of the same name in UserData::NewStage, which fills a fresh
        // stage's slots from the first entries of stageBuffs.
        constexpr size_t slotsPerStage = 3;
        if (data.stageBuffs.size() < slotsPerStage)
            Fail("stageBuffs", "needs an entry for each of the " + std::to_string(slotsPerStage) +
                                   " boost slots, has " + std::to_string(data.stageBuffs.size()));
        // Covers entries past the third as well, since a saved stage may keep as many slots as
        // stageBuffs has entries, and an unknown saved boost is replaced by the id of its slot's
        // entry.
        for (size_t k = 0; k < data.stageBuffs.size(); ++k) {
            if (!data.buffData.Contains(data.stageBuffs[k].id))
                Fail(Index("stageBuffs", k) + ".id", "unknown boost " + Quote(data.stageBuffs[k].id));
            // SavedValues::HighestBoostLevel searches by halving and relies on prices that don't
            // fall as the level rises, so neither this nor upgradeCost may be negative.
            RequireAtLeastZero(Index("stageBuffs", k) + ".costMultiPerLevel",
                               data.stageBuffs[k].costMultiPerLevel);
        }
    }

    void CheckStages() {
        // Saved stage indices are clamped to at least 0, so stage 0 has to exist. A stage without
        // waves is accepted.
        if (data.stageData.empty()) Fail("stageData", "needs at least one stage");
        for (size_t i = 0; i < data.stageData.size(); ++i) {
            const StageInfo& stage = data.stageData[i];
            const std::string where = Index("stageData", i);
            RequireTemplate(where + ".levelMapPrefab", stage.levelMapPrefab, "LevelMap");
            for (size_t j = 0; j < stage.waves.size(); ++j) {
                const std::string wave = Index(where + ".waves", j);
                RequireSpawnable(wave + ".unitId", stage.waves[j].unitId);
                RequireAtLeastZero(wave + ".time", stage.waves[j].time);
                RequireCount(wave + ".amount", stage.waves[j].amount);
            }
        }
        if (data.pvpMaps.empty()) Fail("pvpMaps", "needs at least one versus map");
        for (size_t i = 0; i < data.pvpMaps.size(); ++i)
            RequireTemplate(Index("pvpMaps", i), data.pvpMaps[i], "LevelMap");
    }

    // The card ids come from a constant in the code, so data that leaves out one of these units is
    // refused even if no table mentions it.
    void CheckCards() {
        for (std::string_view card : GameConstant::defaultEquippedUnits)
            RequireSpawnable("unit cards", std::string(card));
    }

    // The worker card's price is read at every count its button can reach.
    void CheckWorkerPrices() {
        const auto& prices = data.desiredWorkerWaitTimes;
        // Leaves early so that an empty list gives this message and not the one about too few
        // entries.
        if (prices.empty()) return Fail("desiredWorkerWaitTimes", "needs at least one entry");
        for (size_t i = 0; i < prices.size(); ++i)
            RequireAtLeastZero(Index("desiredWorkerWaitTimes", i), prices[i]);
        for (std::string_view card : GameConstant::defaultEquippedUnits) {
            const UnitInfo* info = data.unitInfoData.Find(std::string(card));
            // A missing card was already reported by CheckCards and must not be dereferenced here.
            // A cap of 0 means no cap, so there is no highest count to check against.
            if (!info || info->type != UnitType::Worker || !(info->spawnCap > 0.0f)) continue;
            // A press adds whole units, so a spawnCount of 2.9 adds 2. The max guards against a
            // negative count that an earlier check refused without stopping the run.
            const double perPress = std::max(0.0, std::trunc(static_cast<double>(info->spawnCount)));
            // The last press happens at the highest whole count below the cap. With a spawnCap of
            // 10 and a spawnCount of 2 that is 9, and the press leads to 11. A cap of 2.5 gives
            // ceil 3 - 1 = 2 before the press.
            const double highestCount = std::ceil(static_cast<double>(info->spawnCap)) - 1.0 + perPress;
            // The count is used as an index, so reaching 11 takes 12 entries, 0 to 11.
            if (static_cast<double>(prices.size()) <= highestCount)
                Fail("desiredWorkerWaitTimes",
                     "has " + std::to_string(prices.size()) + " entries, but the worker card " +
                         Quote(info->id) + " can reach a count of " + engine::DoubleToString(highestCount));
        }
    }

    std::string error;

private:
    // Both members are references: the checked data and the source name must outlive the
    // DataCheck, which Validate ensures by keeping it local.
    const GameData& data;
    const std::string& source;
};

} // namespace

// The order of the calls decides which problem is reported when there are several.
bool GameData::Validate(const std::string& source, std::string& error) const {
    DataCheck check(*this, source);
    check.CheckUnits();
    check.CheckAbilities();
    check.CheckBuffs();
    check.CheckStages();
    check.CheckCards();
    check.CheckWorkerPrices();
    // Also clears whatever the caller had in error when the checks pass.
    error = check.error;
    return !check.failed();
}

std::shared_ptr<GameData> GameData::FromJsonText(const std::string& text, const std::string& source,
                                                 std::string& error) {
    auto data = std::make_shared<GameData>();
    // Validation needs a fully read object, so a parse error returns first. On either failure the
    // partly filled object is released with its shared pointer.
    if (!engine::FromJsonText(text, *data, source, error)) return nullptr;
    if (!data->Validate(source, error)) return nullptr;
    return data;
}

std::shared_ptr<GameData> GameData::Load(const std::string& path, std::string& error) {
    const std::string file = engine::Assets::ContentPath(path, ".json");
    std::string text;
    if (!engine::Assets::ReadText(file, text, error)) return nullptr;
    // The resolved file name doubles as the source, so messages point to the file itself.
    return FromJsonText(text, file, error);
}

void GameData::RegisterLoader() {
    // The lambda captures nothing, so the registered loader depends on no object that could go
    // away.
    engine::Assets::RegisterLoader<GameData>(
        [](const std::string& path, std::string& error) { return GameData::Load(path, error); });
}
