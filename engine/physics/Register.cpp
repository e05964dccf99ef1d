/*
 * Registers the three collider types and Rigidbody under fixed name strings, so renaming a class
 * leaves its registered name unchanged until the string here is edited too.
 */
#include "engine/physics/Register.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
}

} // namespace engine
