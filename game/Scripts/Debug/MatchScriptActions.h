#pragma once

// Script actions of the headless runner that a match needs until the screens exist:
//   {"t":0,"do":"start_campaign","stage":0}  load the game scene if needed, GameManager::Init(true), then
//                                             StartBattle(true) once the stage's map has arrived
//   {"t":0,"do":"start_versus"}              GameManager::Init(false)
//   {"t":5,"do":"select_card","slot":0}      the card of that slot becomes currentSelected
//   {"t":0,"do":"quit_at_match_end"}          ends the run in the frame after the next match is decided
// and the dump sections "gameManager", "units" and "userData". Call once before the script is loaded.
void RegisterMatchScriptActions();
