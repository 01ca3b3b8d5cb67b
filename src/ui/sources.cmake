target_sources(game PRIVATE
  ui/Inventory.cpp
  ui/LevelSelection.cpp
  ui/Interface.cpp
  ui/GameHUD.cpp
  ui/RunStandIns.cpp
)
