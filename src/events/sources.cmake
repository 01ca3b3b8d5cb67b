target_sources(game PRIVATE
  events/StartingGame.cpp
  # crystal eggs and teleporters
  events/CristalEgg.cpp
  events/Teleporter.cpp
  events/LightColumn.cpp
  events/ChooseBook.cpp
  events/ChooseBookLauncher.cpp
)
