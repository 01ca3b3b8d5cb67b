target_sources(game PRIVATE
  enemies/AcidBlob.cpp
  enemies/AcidFrogus.cpp
  enemies/Bat.cpp
  enemies/BigFish.cpp
  enemies/DarkBlob.cpp
  enemies/ExtraColliders.cpp
  enemies/FlyStand.cpp
  enemies/FlyTo.cpp
  enemies/AcidProjectile.cpp
  enemies/GroundProbe.cpp
  enemies/Projectile.cpp
  enemies/ShotRules.cpp
  enemies/SoulProjectile.cpp
)
