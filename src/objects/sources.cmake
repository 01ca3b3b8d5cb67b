target_sources(game PRIVATE
  objects/ColorLight.cpp
  objects/DiagoObject.cpp
  objects/EdenFloor.cpp
  objects/LightObject.cpp
  objects/LucioleDeco.cpp
  objects/OnewayBloc.cpp
  objects/OnewayDownbloc.cpp
  objects/OnewayUpbloc.cpp
  objects/PushableObject.cpp
  objects/Rope.cpp
  objects/SquareObject.cpp
  objects/TiledBlock.cpp
  objects/TwowayUpdownBloc.cpp
  objects/DropImpact.cpp
  objects/Water.cpp
  objects/WaterDepth.cpp
  objects/WaterPiece.cpp
  # contained objects and item giving
  objects/CollectibleFunctions.cpp
  # doors and locks
  objects/DoorBoss.cpp
  objects/DoorEggs.cpp
  objects/DoorIced.cpp
  objects/DoorKeyLocked.cpp
  objects/DoorLavaKey.cpp
  objects/DoorLockBase.cpp
  objects/DoorLucioleLocked.cpp
  objects/DoorObject.cpp
  objects/DoorOpened.cpp
  objects/DoorOrbLocked.cpp
  objects/DoorSpiked.cpp
  objects/DoorTokenLocked.cpp
  objects/DoorTrigger.cpp
  objects/MagicalDoor.cpp
  # pick-ups, flowers and fireflies
  objects/Bille.cpp
  objects/Collectible.cpp
  objects/CollectiblePickups.cpp
  objects/Flower.cpp
  objects/LifeOrb.cpp
  objects/Luciole.cpp
  # blocks that break, crumble or switch, fire holes, spiked platforms, grass and hazards
  objects/BigDestructibleBloc.cpp
  objects/Cratere.cpp
  objects/DeadZone.cpp
  objects/DestructibleBloc.cpp
  objects/DestructibleFX.cpp
  objects/FallBloc.cpp
  objects/Grass.cpp
  objects/OrbBloc.cpp
  objects/SpikedPF.cpp
  objects/Spikes.cpp
  objects/Urchin.cpp
  # chests, ice blocks, pushable blocks and jars
  objects/Coffre.cpp
  objects/Container.cpp
  objects/ContainerIcon.cpp
  objects/IcedObject.cpp
  objects/Jarre.cpp
  objects/MusicomCoffre.cpp
)
