target_sources(game PRIVATE
  enemies/AcidBlob.cpp
  enemies/AcidProjectile.cpp
  enemies/BigCrystal.cpp
  enemies/BigEarth.cpp
  enemies/BlueKnight.cpp
  enemies/Crobz.cpp
  enemies/Crow.cpp
  enemies/DarkHead.cpp
  enemies/DeathFlower.cpp
  enemies/ForwardProbe.cpp
  enemies/GroundProbe.cpp
  enemies/Projectile.cpp
  enemies/ShotRules.cpp
  enemies/SoulProjectile.cpp
)
