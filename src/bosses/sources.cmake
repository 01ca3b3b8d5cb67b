target_sources(game PRIVATE
  bosses/AbyBall.cpp
  bosses/Abyssiar.cpp
  bosses/AbyssiarDeath.cpp
  bosses/AbyssiarPatterns.cpp
  bosses/AbyBolt.cpp
  bosses/AbyWater.cpp
  bosses/BoltLine.cpp
  bosses/BossDeathShow.cpp
  bosses/BossRoomEvent.cpp
  bosses/EnergyBall.cpp
  bosses/LazerBall.cpp
  bosses/Lighting.cpp
  bosses/SmoothFollow.cpp
  bosses/WaterBlast.cpp
  bosses/WaterColumn.cpp
)
