#include "engine/core/core.h"

#include <algorithm>

#include "engine/core/component_index.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine::detail {

namespace {
void Call(Component& c, void (Component::*callback)()) {
    GuardLazy(c, [&] { (c.*callback)(); });
}
}  // namespace

// The kind the constructors set, in place of casts: a failing dynamic_cast compares type names.
Component* Core::AsComponent(Object& o) {
    return o.kind_ >= ObjectKind::Component ? static_cast<Component*>(&o) : nullptr;
}

Behaviour* Core::AsBehaviour(Component& c) {
    return c.kind_ == ObjectKind::Behaviour ? static_cast<Behaviour*>(&c) : nullptr;
}

Core& Core::Get() {
    Application* app = Application::Current();
    if (!app) throw Exception("no Application: create one before using objects, scenes or routines");
    return app->core();
}

// --- objects ---------------------------------------------------------------------------------

GameObject* Core::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    GameObject* raw = go.get();
    ComponentIndex::Add(*raw->transform_);
    raw->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : true;
    int sceneHandle = buildScene ? buildScene : activeScene;
    AttachTo(std::move(go), parent, sceneHandle);
    if (buildDepth > 0)
        builtObjects.push_back(raw);
    else if (raw->activeInHierarchy_)
        WakeTree(*raw);
    return raw;
}

void Core::AttachTo(std::unique_ptr<GameObject> go, Transform* parent, int sceneHandle) {
    ++attached;
    go->transform_->parent_ = parent;
    // Its world pose now comes from another parent.
    go->transform_->Moved();
    GameObject* raw = go.get();
    if (parent) {
        parent->children_.push_back(std::move(go));
        // Moved after its removal in a batch: it leaves this list when the batch ends instead.
        if (raw->detachPending_) pendingDetach.push_back({&parent->children_, raw});
        return;
    }
    SceneData* scene = FindScene(sceneHandle);
    if (!scene) scene = FindScene(activeScene);
    if (!scene) {
        // Only between the last unload of a single load and the new scene; nothing runs there.
        Log::Error("'" + go->name() + "' was made with no scene loaded; it joins the kept scene");
        scene = FindScene(keptScene);
    }
    go->sceneHandle_ = scene->handle;
    scene->roots.push_back(std::move(go));
    if (raw->detachPending_) pendingDetach.push_back({&scene->roots, raw});
}

std::unique_ptr<GameObject> Core::Detach(GameObject& go) {
    // From the back: what was made last is detached most often (templates, reparenting).
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->get() == &go) {
                auto owned = std::move(*it);
                list.erase(std::next(it).base());
                return owned;
            }
        return nullptr;
    };
    if (Transform* p = go.transform_->parent_) return take(p->children_);
    if (SceneData* s = FindScene(go.sceneHandle_)) return take(s->roots);
    return nullptr;
}

void Core::DetachLater(GameObject& go) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (Transform* p = go.transform_->parent_)
        list = &p->children_;
    else if (SceneData* s = FindScene(go.sceneHandle_))
        list = &s->roots;
    if (!list) return;
    go.detachPending_ = true;
    pendingDetach.push_back({list, &go});
}

void Core::FlushDetached() {
    if (pendingDetach.empty()) return;
    // Grouped by list, each group kept in removal order.
    auto byList = [](const PendingDetach& a, const PendingDetach& b) {
        return std::less<>()(a.list, b.list);
    };
    if (!std::is_sorted(pendingDetach.begin(), pendingDetach.end(), byList))
        std::stable_sort(pendingDetach.begin(), pendingDetach.end(), byList);
    // Lists of objects removed in this batch are still alive here: the graveyard holds them.
    for (size_t group = 0; group < pendingDetach.size();) {
        auto* list = pendingDetach[group].list;
        size_t end = group;
        while (end < pendingDetach.size() && pendingDetach[end].list == list) ++end;
        // Objects removed in their list's order (a scene unload, a sweep over siblings) are told
        // by their address alone, and once all are found the rest of the list only moves up:
        // the objects that stay are not read.
        const size_t count = end - group;
        size_t expected = group, found = 0, out = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            auto& entry = (*list)[i];
            bool leaves = false;
            if (found < count) {
                if (expected < end && entry.get() == pendingDetach[expected].object) {
                    leaves = true;
                    ++expected;
                } else {
                    leaves = entry->detachPending_;
                }
            }
            if (leaves) {
                ++found;
                graveyard.push_back(std::move(entry));
            } else {
                if (out != i) (*list)[out] = std::move(entry);
                ++out;
            }
        }
        list->resize(out);
        group = end;
    }
    pendingDetach.clear();
}

void Core::AttachComponent(GameObject& go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    go.components_.push_back(std::move(c));
    ComponentIndex::Add(*raw);
    if (!go.woken_ || !go.activeInHierarchy_ || go.removing_) return;
    raw->awoken_ = true;
    JoinWalks(*raw);
    Call(*raw, &Component::Awake);
    if (raw->IsAlive()) UpdateEnabled(*raw);
}

void Core::WakeTree(GameObject& go) {
    if (!go.activeInHierarchy_ || go.removing_ || !go.IsAlive()) return;
    go.woken_ = true;
    // Components added by an Awake are woken inside AddComponent; walk only the ones here now.
    const size_t count = go.components_.size();
    for (size_t i = 0; i < count && i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.awoken_ || c.destroying_) continue;
        c.awoken_ = true;
        JoinWalks(c);
        Call(c, &Component::Awake);
        if (!go.activeInHierarchy_) return;
    }
    for (size_t i = 0; i < count && i < go.components_.size(); ++i) UpdateEnabled(*go.components_[i]);
    for (size_t i = 0; i < go.transform_->children_.size(); ++i) WakeTree(*go.transform_->children_[i]);
}

void Core::UpdateEnabled(Component& c) {
    GameObject& go = *c.gameObject_;
    const bool desired =
        c.awoken_ && !c.destroying_ && !go.removing_ && go.activeInHierarchy_ && c.BehaviourEnabled();
    if (desired == c.enabledState_) return;
    c.enabledState_ = desired;
    if (desired) {
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue.push_back(Ref<Component>(&c));
        }
        Call(c, &Component::OnEnable);
    } else {
        Call(c, &Component::OnDisable);
    }
}

void Core::RecomputeActive(GameObject& go, bool parentActive) {
    go.activeInHierarchy_ = parentActive && go.activeSelf_;
    for (auto& child : go.transform_->children_) RecomputeActive(*child, go.activeInHierarchy_);
}

void Core::OnActiveChanged(GameObject& go) {
    Transform* parent = go.transform_->parent_;
    const bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
    const bool now = parentActive && go.activeSelf_;
    if (now == go.activeInHierarchy_) return;
    if (now) {
        RecomputeActive(go, parentActive);
        if (buildDepth == 0 || go.woken_)
            WakeTree(go);
        else
            builtObjects.emplace_back(&go);  // made outside the build: it wakes with the build
        return;
    }
    std::vector<Ref<GameObject>> affected;
    go.VisitTree(false, [&](const GameObject& g) {
        affected.emplace_back(const_cast<GameObject*>(&g));
        return true;
    });
    RecomputeActive(go, parentActive);
    for (auto& ref : affected) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            UpdateEnabled(c);
            if (auto* b = AsBehaviour(c)) StopOwner(*b);
        }
    }
}

void Core::RunPendingStarts() {
    // The two buffers trade places so neither is grown again each frame.
    auto queue = std::move(startSpare);
    queue.clear();
    queue.swap(startQueue);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledState_) continue;
        c->started_ = true;
        Call(*c, &Component::Start);
    }
    queue.clear();
    startSpare = std::move(queue);
}

void Core::RequestRemoval(Object* object, float delay) {
    if (delay > 0)
        delayedRemovals.push_back({Ref<Object>(object), time.time + delay});
    else
        removalQueue.push_back(Ref<Object>(object));
}

namespace {
// Callbacks that keep adding to what is being removed get this many rounds; the rest goes quietly.
constexpr int kRemovalRounds = 64;
}  // namespace

void Core::RemoveNow(Object* object) {
    if (auto* c = AsComponent(*object)) {
        if (c->kind_ == ObjectKind::Transform) {
            Log::Error(
                "Destroying the transform component is not permitted. Destroy the game object instead.");
            return;
        }
        // Marked before any callback: a callback that removes it again, or its object, calls it no more.
        if (c->destroying_) return;
        c->destroying_ = true;
        GameObject& go = *c->gameObject_;
        auto* b = AsBehaviour(*c);
        if (c->enabledState_) {
            c->enabledState_ = false;
            Call(*c, &Component::OnDisable);
        }
        if (b) StopOwner(*b);
        if (c->awoken_) Call(*c, &Component::OnDestroy);
        if (b) StopOwner(*b);  // started in OnDestroy
        c->removing_ = true;
        LeaveWalks(*c);
        c->ReleaseSlot();
        for (auto it = go.components_.begin(); it != go.components_.end(); ++it)
            if (it->get() == c) {
                graveyard.push_back(std::move(*it));
                go.components_.erase(it);
                break;
            }
        return;
    }
    if (object->kind_ != ObjectKind::GameObject) {
        object->ReleaseSlot();  // a data asset: its owner frees the memory
        return;
    }
    auto* go = static_cast<GameObject*>(object);
    if (go->removing_) return;
    // Each round takes what is in the tree and not yet removing: first the tree itself, then what
    // its callbacks made or moved under it. Everything is marked before its callbacks run. The
    // components to call sit in one buffer for every removal: a removal from a callback adds its
    // own after ours and takes them off again before it returns.
    const size_t first = removalCalls.size();
    for (int round = 0;; ++round) {
        bool fresh = false;
        go->VisitTree(true, [&](const GameObject& visited) {
            auto& g = const_cast<GameObject&>(visited);
            if (g.removing_) return true;
            g.removing_ = fresh = true;
            for (auto& c : g.components_)
                if (!c->destroying_) {
                    c->destroying_ = true;
                    removalCalls.push_back(c.get());
                }
            return true;
        });
        if (!fresh) break;
        if (round == kRemovalRounds)
            Log::Error("'" + go->name() +
                       "': its OnDestroy callbacks keep adding objects under it; the rest " +
                       "is removed without callbacks");
        if (round >= kRemovalRounds) {
            removalCalls.resize(first);
            continue;
        }
        // Objects join a tree only through AttachTo: when the callbacks attached none, nothing
        // new can be under this one and the next round would find nothing.
        const uint64_t attachedBefore = attached;
        // A component removed on its own while this runs stays in its object until the end, so
        // these pointers hold. Read by index: the buffer may grow meanwhile.
        const size_t last = removalCalls.size();
        for (size_t i = first; i < last; ++i) {
            Component* c = removalCalls[i];
            if (c->enabledState_) {
                c->enabledState_ = false;
                Call(*c, &Component::OnDisable);
            }
            if (auto* b = AsBehaviour(*c)) StopOwner(*b);
        }
        for (size_t i = first; i < last; ++i) {
            Component* c = removalCalls[i];
            if (c->awoken_) Call(*c, &Component::OnDestroy);
        }
        removalCalls.resize(first);
        if (attached == attachedBefore) break;
    }
    go->VisitTree(true, [&](const GameObject& visited) {
        auto& g = const_cast<GameObject&>(visited);
        for (auto& c : g.components_) {
            if (auto* b = AsBehaviour(*c)) StopOwner(*b);  // started in OnDestroy
            c->removing_ = true;
            LeaveWalks(*c);
            c->ReleaseSlot();
        }
        g.ReleaseSlot();
        return true;
    });
    if (removalBatch > 0)
        DetachLater(*go);
    else if (auto owned = Detach(*go))
        graveyard.push_back(std::move(owned));
}

void Core::RemoveRoots(SceneData& scene) {
    // A root's callbacks may destroy other roots or, with no other scene to take them, make new
    // ones here: walk by reference, and again until none is left.
    for (int round = 0; !scene.roots.empty(); ++round) {
        if (round == kRemovalRounds) {
            Log::Error("scene '" + scene.name + "': its OnDestroy callbacks keep making objects in it; the " +
                       "rest is dropped without callbacks");
            for (auto& root : scene.roots) {
                // Nothing calls back from here on: no scene takes new roots while this runs.
                root->VisitTree(true, [&](const GameObject& visited) {
                    auto& g = const_cast<GameObject&>(visited);
                    g.removing_ = true;
                    for (auto& c : g.components_) {
                        if (auto* b = AsBehaviour(*c)) StopOwner(*b);
                        c->destroying_ = c->removing_ = true;
                        LeaveWalks(*c);
                        c->ReleaseSlot();
                    }
                    g.ReleaseSlot();
                    return true;
                });
                graveyard.push_back(std::move(root));
            }
            scene.roots.clear();
            return;
        }
        std::vector<Ref<GameObject>> roots;
        for (auto& go : scene.roots) roots.emplace_back(go.get());
        ++removalBatch;
        for (auto& ref : roots)
            if (GameObject* go = ref.get()) RemoveNow(go);
        --removalBatch;
        FlushDetached();
    }
}

void Core::ProcessRemovals() {
    std::erase_if(delayedRemovals, [&](const DelayedRemoval& d) {
        if (!d.object) return true;
        if (time.time < d.at - 1e-6) return false;
        removalQueue.push_back(d.object);
        return true;
    });
    // OnDestroy may destroy more; those go in the same frame. The two buffers trade places so
    // neither is grown again each frame.
    for (int round = 0; round < 64 && !removalQueue.empty(); ++round) {
        auto queue = std::move(removalSpare);
        queue.clear();
        queue.swap(removalQueue);
        ++removalBatch;
        for (auto& ref : queue)
            if (Object* o = ref.get()) RemoveNow(o);
        --removalBatch;
        FlushDetached();
        queue.clear();
        removalSpare = std::move(queue);
    }
    CompactFrameList();
    graveyard.clear();
}

void Core::JoinWalks(Component& c) {
    if (!c.receivesFrameCallbacks_) return;
    for (int w = 0; w < kWalkCount; ++w) {
        if (c.bareCallbacks_ & (1u << w)) continue;
        c.frameIndex_[w] = static_cast<int>(walks[w].size());
        walks[w].push_back(&c);
    }
}

void Core::LeaveWalks(Component& c) {
    for (int w = 0; w < kWalkCount; ++w) {
        if (c.frameIndex_[w] < 0) continue;
        walks[w][c.frameIndex_[w]] = nullptr;
        c.frameIndex_[w] = -1;
        walksChanged = true;
    }
}

void Core::RunWalk(Walk walk) {
    if (walk == kFixedWalk) RunWalkOf<kFixedWalk>();
    if (walk == kUpdateWalk) RunWalkOf<kUpdateWalk>();
    if (walk == kLateWalk) RunWalkOf<kLateWalk>();
}

template <int W>
void Core::RunWalkOf() {
    auto& list = walks[W];
    constexpr unsigned bare = 1u << W;
    // What joins during the walk waits for the next pass.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->enabledState_ || !c->started_) continue;
        GuardLazy(*c, [&] {
            if constexpr (W == kFixedWalk) c->FixedUpdate();
            if constexpr (W == kUpdateWalk) c->Update();
            if constexpr (W == kLateWalk) c->LateUpdate();
        });
        // The bare callback marked it: it has nothing to do here, now or later.
        if (list[i] == c && (c->bareCallbacks_ & bare)) {
            list[i] = nullptr;
            c->frameIndex_[W] = -1;
            walksChanged = true;
        }
    }
}

void Core::CompactFrameList() {
    if (!walksChanged) return;
    walksChanged = false;
    for (int w = 0; w < kWalkCount; ++w) {
        auto& list = walks[w];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->frameIndex_[w] = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
    }
}

BuildScope::BuildScope() {
    ++Core::Get().buildDepth;
}

BuildScope::~BuildScope() {
    Core& core = Core::Get();
    if (--core.buildDepth > 0) return;
    auto built = std::move(core.builtObjects);
    core.builtObjects.clear();
    for (auto& ref : built)
        if (GameObject* go = ref.get()) core.WakeTree(*go);
}

}  // namespace engine::detail
