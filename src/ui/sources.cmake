target_sources(game PRIVATE
  ui/Inventory.cpp
  ui/LevelSelection.cpp
  ui/Interface.cpp
  ui/RunStandIns.cpp
  ui/RuneLanguage.cpp
  ui/Rune.cpp
  ui/ShineRune.cpp
  ui/Musicom.cpp
  ui/MusicomEnigmas.cpp
  ui/MusicomSpeech.cpp
  ui/Lexicom.cpp
)
