/*
 * Hands the object back by passing this component to the shared pool.
 */
#include "game/core/utility/simple_pool_object.h"

#include "game/core/utility/pool.h"

void SimplePoolObject::ReturnToPool() {
    Pool::Instance()->Return(this);
}
