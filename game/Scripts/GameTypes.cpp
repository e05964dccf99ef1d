/*
 * Tells the engine at start-up which names the content may use: names for object layers, a string
 * name for each component class, and the loader of the data asset. Nothing here creates a
 * component or loads content; later loading relies on these registrations, so they have to be in
 * place before the first template, scene or data asset is read. A new component class needs its
 * header included above, because the template argument must be a complete type, and a line of its
 * own below.
 */
#include "Scripts/GameTypes.h"

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Ability/AbilityLifetime.h"
#include "Scripts/Data/GameData.h"
#include "Scripts/Debug/DeveloperCorner.h"
#include "Scripts/Debug/IngameEditor/ListPager.h"
#include "Scripts/Debug/IngameEditor/UnitEditor.h"
#include "Scripts/Debug/IngameEditor/UnitViewerEditor.h"
#include "Scripts/Debug/btnCheatGold.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Localization/LocalizedFonts.h"
#include "Scripts/Manager/GameLoading.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/ButtonClickEffect.h"
#include "Scripts/UI/ButtonSoundEffect.h"
#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IGManagerUI.h"
#include "Scripts/UI/Ingame/IGSkillUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/Menu/GameModeUI.h"
#include "Scripts/UI/Menu/HomeUI.h"
#include "Scripts/UI/SettingUI.h"
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/ToggleTransistion.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/AnimatorEventReceiver.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityDrop.h"
#include "Scripts/Unit/EntityPart.h"
#include "Scripts/Utils/RotateOvertime.h"
#include "engine/reflect/LayerNames.h"
#include "engine/reflect/Registry.h"

void RegisterGameTypes() {
    // The object layers the content uses; templates may name them instead of giving the number.
    engine::SetLayerName(0, "Default");
    // A template may write "Unit" for a layer field where it would otherwise write 8. Content may
    // hold either form, so changing a number or a name here affects what existing content means.
    engine::SetLayerName(8, "Unit");
    engine::SetLayerName(9, "Environment");
    engine::SetLayerName(10, "Ability");
    // The class and its string are two separate arguments: the compiler checks the class but not
    // the spelling of the string. A mistyped name still compiles and shows up only when content
    // asks for the right one.
    engine::RegisterComponent<EntityController>("EntityController");
    engine::RegisterComponent<AbilityBehaviour>("AbilityBehaviour");
    engine::RegisterComponent<LevelMap>("LevelMap");
    engine::RegisterComponent<GameManager>("GameManager");
    engine::RegisterComponent<EntityDrop>("EntityDrop");
    engine::RegisterComponent<RotateOvertime>("RotateOvertime");
    engine::RegisterComponent<StageUI>("StageUI");
    engine::RegisterComponent<WinUI>("WinUI");
    engine::RegisterComponent<LoseUI>("LoseUI");
    engine::RegisterComponent<IGCardUI>("IGCardUI");
    engine::RegisterComponent<EntityPart>("EntityPart");
    engine::RegisterComponent<AbilityLifetime>("AbilityLifetime");
    engine::RegisterComponent<AnimatorEventReceiver>("AnimatorEventReceiver");
    engine::RegisterComponent<IngameUI>("IngameUI");
    engine::RegisterComponent<HealthBarUI>("HealthBarUI");
    engine::RegisterComponent<IGSkillUI>("IGSkillUI");
    engine::RegisterComponent<StageBoostCardUI>("StageBoostCardUI");
    engine::RegisterComponent<SoundManager>("SoundManager");
    // BootInProgress in the match script actions recognises a running boot loader by the type name
    // "GameLoading", so a rename has to be made there too.
    engine::RegisterComponent<GameLoading>("GameLoading");
    engine::RegisterComponent<GameModeUI>("GameModeUI");
    engine::RegisterComponent<HomeUI>("HomeUI");
    engine::RegisterComponent<SettingUI>("SettingUI");
    engine::RegisterComponent<IGManagerUI>("IGManagerUI");
    engine::RegisterComponent<ButtonClickEffect>("ButtonClickEffect");
    engine::RegisterComponent<ButtonSoundEffect>("ButtonSoundEffect");
    // The spelling is part of the name: content has to write "ToggleTransistion" exactly like
    // this.
    engine::RegisterComponent<ToggleTransistion>("ToggleTransistion");
    // This is the string a template gives as "type" to place the component, as in the example in
    // LocalizedFonts.h.
    engine::RegisterComponent<LocalizeGlyrFontEvent>("LocalizeGlyrFontEvent");
    engine::RegisterComponent<LocalizeFontMaterialEvent>("LocalizeFontMaterialEvent");
    engine::RegisterComponent<UnitEditor>("UnitEditor");
    engine::RegisterComponent<ListPager>("ListPager");
    engine::RegisterComponent<UnitViewerEditor>("UnitViewerEditor");
    engine::RegisterComponent<btnCheatGold>("btnCheatGold");
    engine::RegisterComponent<DeveloperCorner>("DeveloperCorner");
    // The data asset is no component, so it registers its own loader.
    GameData::RegisterLoader();
}
