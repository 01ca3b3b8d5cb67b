target_sources(game PRIVATE
  actors/GameObject.cpp
)
