target_sources(game PRIVATE
  ui/Inventory.cpp
  ui/LevelSelection.cpp
  ui/Interface.cpp
  ui/GameHUD.cpp
  ui/RunStandIns.cpp
  ui/DeathMenu.cpp
  ui/DialBox.cpp
  ui/MenuInput.cpp
  ui/MenuPause.cpp
  ui/MenuStandIns.cpp
  ui/SliderValue.cpp
  ui/SoundSettings.cpp
)
