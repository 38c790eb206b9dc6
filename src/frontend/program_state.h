// Program-wide objects of the game that live from start-up to shutdown.
#pragma once

#include "levels/level_list.h"

LevelList& levelList();
