target_sources(game PRIVATE
  events/StartingGame.cpp
  # crystal eggs and teleporters
  events/CristalEgg.cpp
  events/Teleporter.cpp
  events/LightColumn.cpp
  events/ChooseBook.cpp
  events/ChooseBookLauncher.cpp
  # story events
  events/FirstBookCS.cpp
  events/KillEnnemiesEvent.cpp
  events/KillPlimboEvent.cpp
  events/SharedSheets.cpp
  events/PlimboEden.cpp
  events/PopEvent.cpp
  events/RoomContinue.cpp
  events/StoryRun.cpp
)
