target_sources(game PRIVATE
  actors/Boss.cpp
  actors/EnemyCommon.cpp
  actors/LootMakers.cpp
  actors/Ennemi.cpp
  actors/GameObject.cpp
  actors/Hittable.cpp
  actors/HitZonePowered.cpp
  actors/NeoEnnemi.cpp
  actors/NonPlayable.cpp
)
