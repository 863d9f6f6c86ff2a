#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/statics.h"
#include "game/core/utility/full_type_name.h"
#include "game/core/utility/service_resource.h"

namespace Orvik {

// The one instance of a service whose configured object is packaged as a resource at
// ResourcePath(): copied into the running game on first use, its object named ObjectName(), then
// set up. It has no waking step of its own.
template <class T>
class ResourcesSingleton : public engine::Behaviour {
public:
    // The live copy, made on first use. Throws "service {full name} not found in resources" when
    // nothing of type T is packaged at ResourcePath(); nothing is kept, so the next call tries again.
    static T* Instance();
    // "[DB]" for Orvik::Data::DB: only the last segment of the name.
    static std::string ObjectName() { return "[" + ShortTypeName(typeid(T)) + "]"; }
    // "Services/[DB]", relative to the resources folder.
    static std::string ResourcePath() { return "Services/[" + ShortTypeName(typeid(T)) + "]"; }

    // One-time initialiser of the copy.
    virtual void Setup() = 0;

private:
    inline static engine::Ref<T> _instance;
};

template <class T>
T* ResourcesSingleton<T>::Instance() {
    if (T* live = _instance.get()) return live;
    T* copy = detail::InstantiateServiceResource<T>(ResourcePath());
    if (!copy)
        throw engine::Exception(engine::Format("service {0} not found in resources", FullTypeName<T>()));
    static engine::StaticReset reset{[] { _instance.Reset(); }};
    _instance = copy;
    copy->gameObject()->SetName(ObjectName());
    copy->Setup();
    return copy;
}

}  // namespace Orvik
