#pragma once

// Loads the game scene (build index 2) in single mode and, once it is loaded, starts the chosen mode on
// its GameManager: campaign opens the stage select, versus starts a battle at once.
void LoadGameScene(bool isCampaign);
