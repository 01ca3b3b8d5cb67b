target_sources(game PRIVATE
  shell/GameRandom.cpp
)
target_sources(game PRIVATE
  shell/ResourceArchives.cpp
  shell/AnimationBuilder.cpp
  shell/OneShotEffects.cpp
)
