target_sources(game PRIVATE
  events/StartingGame.cpp
  events/ChooseBook.cpp
  events/ChooseBookLauncher.cpp
)
