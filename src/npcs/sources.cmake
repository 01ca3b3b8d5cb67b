target_sources(game PRIVATE
  npcs/TalkingCharacter.cpp
  npcs/SimpleNPC.cpp
  npcs/TokenNPC.cpp
  npcs/LizyBlacksmith.cpp
  npcs/BoutiqueItem.cpp
  npcs/BoutiqueVendor.cpp
  npcs/GuardianBase.cpp
  npcs/Guardian.cpp
  npcs/SwampGuardian.cpp
  npcs/SnowGuardian.cpp
)
