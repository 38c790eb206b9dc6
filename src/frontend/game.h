// The game program's long-lived objects: one record, made fresh when the
// program starts (runZorblatt) and handed by reference to what uses it.
#pragma once
#include <memory>

#include "ai/computer_player.h"
#include "assets/game_config.h"
#include "base/round_state.h"
#include "frontend/hidden_options.h"
#include "frontend/match.h"
#include "frontend/match_options.h"
#include "frontend/menu_parts.h"
#include "frontend/music.h"
#include "levels/level_list.h"

struct OnlineSession;

struct Game {
  GameConfig config; // "ZORBLATT.CFG" as read; the match options go back into it at the end
  MatchOptions options;
  HiddenOptions hidden;
  LevelList levels;
  MusicList music;
  MenuState menu;
  MatchState match;
  RoundState round;
  // The computer players and their plan of the level: large, so made when a
  // match first has a computer player, and kept.
  std::unique_ptr<ComputerPlayers> computers;
  // The online session the menu and match take part in; null when offline.
  OnlineSession* online = nullptr;
};

// Everything as before start-up.
void resetGame(Game& game);
