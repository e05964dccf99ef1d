#pragma once

// Developer script actions for reaching screens quickly (screenshots, layout checks):
//   {"t":1,"do":"open_scene","index":1}   loads a scene by build index (0 boot, 1 home, 2 game), as the
//                                          game's own loads do (replacing the open scenes)
//   {"t":9,"do":"end_match","winner":0}   the losing team's base dies now, as if its hp had run out; the
//                                          match then ends through the usual 5 s death (campaign: the win
//                                          or lose screen; versus: the home scene)
// Registered by RegisterMatchScriptActions.
void RegisterFrontEndScriptActions();
