target_sources(game PRIVATE
  enemies/AcidBlob.cpp
  enemies/AcidProjectile.cpp
  enemies/BigCrystal.cpp
  enemies/BlueKnight.cpp
  enemies/Crow.cpp
  enemies/GroundProbe.cpp
  enemies/Projectile.cpp
  enemies/ShotRules.cpp
  enemies/SoulProjectile.cpp
)
