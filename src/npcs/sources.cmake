target_sources(game PRIVATE
  npcs/TalkingCharacter.cpp
  npcs/SimpleNPC.cpp
  npcs/TokenNPC.cpp
  npcs/LizyBlacksmith.cpp
  # the musician frogs, the explorer, the sad fir tree, the gem quest and its statue
  npcs/MusicianFrog.cpp
  npcs/Explorer.cpp
  npcs/SapinSad.cpp
  npcs/NutyGemQuest.cpp
  npcs/BoutiqueItem.cpp
  npcs/BoutiqueVendor.cpp
  npcs/GuardianBase.cpp
  npcs/Guardian.cpp
  npcs/SwampGuardian.cpp
  npcs/SnowGuardian.cpp
)
