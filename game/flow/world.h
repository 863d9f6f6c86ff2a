#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "game/combat/character.h"
#include "game/combat/interactive_group.h"
#include "game/flow/street_environment.h"

class TallObject;

namespace Orvik::RuntimeFlow {
class Location;
}

// The street of one level: an endless row of scenery chunks along x, kept filled around the camera,
// and the street's ground profile, a sorted list of spans (street level or raised platforms) each
// holding the hero's side queues for that span. Chunks come from the pool and go back to it one at
// a time as the camera moves on.
class World : public engine::Behaviour {
public:
    // One span of the ground profile. It begins at leftBound and ends where the next span begins;
    // the last one is open to the right.
    class VerticalDomain {
    public:
        void Reflect(engine::Fields& f);

        // A copy moved right by x, with queues of its own (empty); the platform is shared.
        std::shared_ptr<VerticalDomain> Clone(float x) const;

        bool IsGround = true;  // false: a raised span
        float leftBound = 0.0f;
        float height = 0.0f;
        engine::Ref<TallObject> tallObject;
        std::vector<std::shared_ptr<Orvik::RuntimeFlow::Character::Layer>> _layers;
    };

    // The lowest float: the default span covers the whole street.
    static constexpr float kLowestBound = -3.4028235e38f;
    // Street level at height 0 from kLowestBound on: the profile while no chunk defines one.
    static std::shared_ptr<VerticalDomain> DefaultDomain();

    void Reflect(engine::Fields& f) {
        f("_enviromentTemplates", _enviromentTemplates);
        f("_width", _width);
        f("increaseChunkIndexByLevel", increaseChunkIndexByLevel);
        f("groups", groups);
        f("zPos", zPos);
        f("_camera", _camera);
    }

    // Refuses a street without chunk templates, with a width of 0 or less, or with a chunk
    // template that lacks an EnvironmentPiece: the error names the street, which then stays empty.
    void Start() override;
    // Builds when the camera has entered another chunk.
    void Update() override;

    // The first span whose leftBound is below x and whose successor's is above it (or that is the
    // last). None for x exactly on a leftBound or left of the first span: callers cope.
    std::shared_ptr<VerticalDomain> GetVerticalDomain(float x) const;
    // One chunk from the pool under the world at that local position, with its platforms stripped
    // unless this level may have them.
    EnvironmentPiece* CreateEnvitoment(engine::GameObject* objectTemplate, engine::Vector3 position,
                                       int index);
    // A group index no chunk of `chunks` uses, drawn at random; when every index is used, the
    // last one drawn.
    int GenerateInteractiveIndex(const std::vector<engine::Ref<EnvironmentPiece>>& chunks) const;
    // Places a prop group on every live chunk that has none; with `removal` every chunk's group is
    // destroyed first and a new one placed. Nothing happens with fewer than three groups.
    void SpawnTossable(bool removal);
    // Whether a prop at x stands within r of a raised span, where props are taken away.
    bool IsInTossRemoveArea(float x, float r) const;
    // Every 3 s of game time, tells the street's shaders where the raised span nearest the hero
    // begins and ends; with none left, both values become 0 and the routine ends.
    engine::Routine VerticalCutoffScync();

    // Editor-set: chunk i uses the template at Repeat(i, count).
    std::vector<engine::Ref<engine::GameObject>> _enviromentTemplates;
    float _width = 0.0f;  // length of one chunk along x
    // The chunk indices are offset by the level, so each level starts the row elsewhere.
    bool increaseChunkIndexByLevel = false;
    // The prop-group templates (editor-set); props are placed only with three or more.
    std::vector<engine::Ref<InteractiveGroup>> groups;
    float zPos = -1.9f;
    // The saved completion level, read on start.
    int currentLevel = 0;
    // Editor-set, else the scene's main camera, taken on the first step.
    engine::Ref<engine::Camera> _camera;
    // The ground profile, sorted by leftBound. Spans that survive a rebuild keep their objects.
    std::vector<std::shared_ptr<VerticalDomain>> _verticalDomains;
    // The live chunks, by world x after each change.
    std::vector<engine::Ref<EnvironmentPiece>> _enviroments;
    engine::Ref<Orvik::RuntimeFlow::Location> location;
    std::function<bool(const EnvironmentPiece*, const EnvironmentPiece*)> envComparsion =
        [](const EnvironmentPiece* a, const EnvironmentPiece* b) {
            return a->transform()->position().x < b->transform()->position().x;
        };
    std::function<bool(const VerticalDomain&, const VerticalDomain&)> domenComparsion =
        [](const VerticalDomain& a, const VerticalDomain& b) { return a.leftBound < b.leftBound; };
    // Raised platforms may exist in this level.
    bool spawnVerticalization = false;
    // The camera's chunk index at the last change; the first step always builds.
    int _positionIndex = -100;

private:
    // What is wrong with the street's data, or empty.
    std::string DataProblem() const;
    // The chunks' profiles, merged into _verticalDomains so surviving spans stay the same objects.
    void RebuildDomains();
    // Whether this level keeps the chunks' raised platforms.
    bool AllowsPlatforms() const;
    // The running level's hero, or null.
    engine::Transform* Hero() const;

    bool _refused = false;
};
