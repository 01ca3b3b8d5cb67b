target_sources(game PRIVATE
  player/PlayerObject.cpp
  player/PlayerObjectDamage.cpp
  player/PlayerObjectScripted.cpp
  player/PlayerObjectDoors.cpp
  player/PlayerObjectStates.cpp
  player/PlayerObjectSword.cpp
  player/PlayerObjectTimers.cpp
  player/Plimbo.cpp
  player/PlimboDarkness.cpp
  player/RuneWheelState.cpp
)
