target_sources(game PRIVATE
  physics/Collider.cpp
  physics/ContactGrid.cpp
  physics/RigidBody.cpp
  physics/PhysicEngine.cpp
)
