/*
 * Returns a pooled object by handing it to the shared pool.
 */
#include "game/core/simple_pool_object.h"

#include "game/core/pool.h"

void SimplePoolObject::ReturnToPool() {
    Pool::Instance()->Return(this);
}
