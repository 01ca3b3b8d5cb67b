target_sources(game PRIVATE
  events/StartingGame.cpp
  # crystal eggs and teleporters
  events/CristalEgg.cpp
  events/Teleporter.cpp
  events/HoldUpPrompt.cpp
  events/LightColumn.cpp
  events/ChooseBook.cpp
  events/ChooseBookLauncher.cpp
  # the house opening, the story on the television, the fall into darkness, the way home
  events/RoomKept.cpp
  events/CRTSprite.cpp
  events/IntroCS.cpp
  events/IntroHouseCS.cpp
  events/FallInDarkness.cpp
  events/BackToRoom.cpp
  # story events
  events/FirstBookCS.cpp
  events/KillEnnemiesEvent.cpp
  events/KillPlimboEvent.cpp
  events/PlimboEden.cpp
  events/PopEvent.cpp
  events/RoomContinue.cpp
  events/StoryRun.cpp
)
