/*
 * Finds the current basement room and its head, sequencer and background through the game
 * instance. Nothing is cached, and a missing link in the chain gives null, so callers test each
 * result.
 */
#include "core/game/game.h"
#include "rooms/basement/basement_background.h"
#include "rooms/basement/basement_head_link.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"

namespace zanthe {

Basement* CurrentBasement() {
  Game* game = Game::Instance();
  return game != nullptr ? game->basement() : nullptr;
}

// A monster that does not implement IBasementHead gives null, just like a missing one.
IBasementHead* CurrentBasementHead() {
  const Basement* room = CurrentBasement();
  return room != nullptr ? dynamic_cast<IBasementHead*>(room->basementMonster.Get()) : nullptr;
}

BasementSongSequencer* CurrentSongSequencer() {
  const Basement* room = CurrentBasement();
  return room != nullptr ? room->songSequencer.Get() : nullptr;
}

BasementBackground* CurrentBasementBackground() {
  const Basement* room = CurrentBasement();
  return room != nullptr ? room->backgroundManager.Get() : nullptr;
}

void Basement::OnRoomLeave() {
  Room::OnRoomLeave();
  // The head comes from the game's current basement, while the sequencer halted below is this
  // room's own.
  if (IBasementHead* head = CurrentBasementHead()) head->SetSkinTintTarget(1.0f, 0.5f);
  if (BasementSongSequencer* sequencer = songSequencer.Get()) sequencer->HaltTrack();
}

}  // namespace zanthe
