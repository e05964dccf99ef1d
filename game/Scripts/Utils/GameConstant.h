#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/text/Enum.h"

// Scene build indices.
enum class GameScene : int32_t { Splash = 0, Home = 1, Game = 2, GameEdit = 3 };
ENGINE_ENUM_NAMES(GameScene, {GameScene::Splash, "Splash"}, {GameScene::Home, "Home"},
                  {GameScene::Game, "Game"}, {GameScene::GameEdit, "GameEdit"})

class GameConstant {
public:
    // Unit-card slots.
    static constexpr int maxEquippedUnitCount = 6;
    // The card list every level map is set up with, in slot order. The data check requires each of these
    // to have a record and a template.
    static constexpr std::array<std::string_view, maxEquippedUnitCount> defaultEquippedUnits{
        "unit1", "unit2", "unit5", "unit4", "unit6", "unit_worker"};
};
