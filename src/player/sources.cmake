target_sources(game PRIVATE
  player/PlayerObject.cpp
  player/RuneWheelState.cpp
)
