#pragma once
// Where the app hands the lower folders the concrete objects behind the faces
// they own: the game flow gets the five stages and the offer generator as
// StageController / OfferSource, the ad facade gets the game's level tags, and
// the debug options get the game through DebugGameControls. The tuning-key
// fetcher learns which game manager to tell when its step ends.
class FirebaseController;
class GameManager;

// Once per game scene, after the game manager's fields are set and before the
// objects wake (the game manager subscribes to the stages when it wakes).
void WireGame(GameManager& game, FirebaseController& fetcher);
