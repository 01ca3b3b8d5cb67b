// Where each layer of a game run's scene is drawn, bottom to top: one order that every layer takes its
// place by. The map holds the room's whole band (its background, the weather behind and in front of
// it, the room's objects and their lighting), and the map lies under the HUD in the run's layer, so
// no depth inside the room, however large, reaches over the HUD, its prompts or the menus.
#pragma once

namespace SceneOrder {

// The children of the game run's layer.
// The world layer and the map, with the room's band inside it.
constexpr int kWorld = 0;
// The loading screen, over the world being built.
constexpr int kLoading = 1;
// The HUD: panels, hearts, item boxes, the rune board, its prompts and notices.
constexpr int kHud = 99;
// The black of a fade, over the room and the HUD alike.
constexpr int kFade = 1000;
// The death menu, shown through the fade that follows a death.
constexpr int kDeathMenu = 99999;

// The room's band: the children of the map.
constexpr int kBackground = -99;
constexpr int kWeatherBehind = -50;
constexpr int kRooms = 0;
constexpr int kWeatherInFront = 50;

// The children of the HUD.
// The rows of action prompts along the bottom.
constexpr int kHudPrompts = 0;
// Hearts, orbs, skills and item boxes.
constexpr int kHudPanels = 3;
// The rune board and its word book.
constexpr int kHudRuneBoard = 5;
// Notices shown for a while or until taken away: the map's title, the "Hold Up" prompts.
constexpr int kHudNotices = 10;

static_assert(kWorld < kLoading && kLoading < kHud && kHud < kFade && kFade < kDeathMenu,
              "the run's layers stack from the world up to the death menu");
static_assert(kBackground < kWeatherBehind && kWeatherBehind < kRooms && kRooms < kWeatherInFront,
              "the room's band stacks from its background up to the weather in front");
static_assert(kHudPrompts < kHudPanels && kHudPanels < kHudRuneBoard && kHudRuneBoard < kHudNotices,
              "the HUD stacks from its prompt row up to its notices");

} // namespace SceneOrder
