target_sources(game PRIVATE
  ui/Interface.cpp
)
