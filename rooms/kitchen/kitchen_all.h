#pragma once
// Every kitchen class, for sources that reach across them.
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_drag.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_shape_changer.h"
#include "rooms/kitchen/kitchen_tentacles_manager.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toy_magnet.h"
#include "rooms/kitchen/kitchen_toys_manager.h"
