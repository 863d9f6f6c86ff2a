/*
 * Loads one large character template, writes the live object back out and expects the very same
 * text. kBrawler is both the input and the expected output, so key order, number format and the
 * choice of written keys are all under test. The material and the controller it refers to are
 * stored first, because the template names them by path. A few getters then check that values and
 * references reached the live components, which a text comparison alone could not show.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/assets/object_template.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/assets/asset_fixture.h"

namespace {

using engine::Assets;
using engine::GameObject;

// The physics, animation and render components with values other than their defaults, in the
// writer's canonical form.
const char* kBrawler =
    R"({"type":"GameObject","name":"Brawler","layer":9,"components":[{"type":"Rigidbody","mass":70,)"
    R"("drag":0.5,"angularDrag":0.25,"useGravity":false,"isKinematic":true,"constraints":112,)"
    R"("maxAngularVelocity":20})"
    R"(,{"type":"CapsuleCollider","isTrigger":true,"center":[0,1,0],"radius":0.4,"height":1.8,)"
    R"("direction":1})"
    R"(,{"type":"Animator","runtimeAnimatorController":"@animators/brawler","speed":1.5,)"
    R"("updateMode":2,"keepAnimatorStateOnDisable":true})"
    R"(,{"type":"Animation","clip":"wave","playAutomatically":false,"wrapMode":2,)"
    R"("clips":[{"name":"wave","clip":{"name":"wave","length":2,"isLooping":true,"frameRate":30,)"
    R"("events":[{"time":0.5,"functionName":"Step","parameter":1,"stringParameter":"left",)"
    R"("floatParameter":0,"intParameter":0}],"pose":"wave","transforms":[]},"speed":2,"wrapMode":4}]})"
    R"(,{"type":"Light","lightType":0,"color":[1,0.5,0,1],"intensity":2,"range":12,"spotAngle":45,)"
    R"("shadows":2,"cullingMask":5}],"children":[{"name":"Eye","components":[{"type":"Camera",)"
    R"("fieldOfView":40,"nearClipPlane":0.1,"farClipPlane":200,"orthographic":true,)"
    R"("orthographicSize":6,"depth":2,"cullingMask":7,"backgroundColor":[0,0,0,1],)"
    R"("useOcclusionCulling":false}]})"
    R"(,{"name":"Body","components":[{"type":"BoxCollider","enabled":false,"isTrigger":false,)"
    R"("center":[0,0.5,0],"size":[1,2,1]})"
    R"(,{"type":"SphereCollider","isTrigger":false,"center":[0,1.5,0],"radius":0.3})"
    R"(,{"type":"MeshFilter","mesh":"Capsule"})"
    R"(,{"type":"SkinnedMeshRenderer","sortingOrder":2,"sortingLayerName":"Characters",)"
    R"("shadowCastingMode":2,"receiveShadows":false,"sharedMaterials":["@materials/skin"],)"
    R"("bones":["#Body","#Body/Hip"],"rootBone":"#Body/Hip","blendShapeWeights":[0,50]})"
    R"(,{"type":"HingeJoint","connectedBody":"#:Rigidbody","anchor":[0,1,0],"axis":[1,0,0],)"
    R"("enableCollision":true,"useLimits":true,"minLimit":-30,"maxLimit":60}],)"
    R"("children":[{"name":"Hip","components":[{"type":"MeshRenderer","sortingOrder":1,)"
    R"("sortingLayerName":"Default","shadowCastingMode":1,"receiveShadows":true,)"
    R"("sharedMaterials":["@materials/skin",null]})"
    R"(,{"type":"CharacterJoint","connectedBody":"#:Rigidbody","anchor":[0,0,0],"axis":[1,0,0],)"
    R"("enableCollision":false,"swingAxis":[0,0,1],"lowTwistLimit":-20,"highTwistLimit":70,)"
    R"("swing1Limit":40,"swing2Limit":10})"
    R"(,{"type":"FixedJoint","connectedBody":null,"anchor":[0,0,0],"axis":[1,0,0],)"
    R"("enableCollision":false}]}]})"
    R"(,{"name":"Fx","components":[{"type":"SpriteRenderer","sortingOrder":0,)"
    R"("sortingLayerName":"Default","shadowCastingMode":1,"receiveShadows":true,)"
    R"("sharedMaterials":[],"sprite":"spark","color":[1,1,0,0.5],"flipX":true,"flipY":false,)"
    R"("size":[2,1]},{"type":"TrailRenderer","sortingOrder":0,"sortingLayerName":"Default",)"
    R"("shadowCastingMode":1,"receiveShadows":true,"sharedMaterials":[],"time":0.3,)"
    R"("minVertexDistance":0.05,"emitting":false,"autodestruct":true,"widthMultiplier":2,)"
    R"("startWidth":0.5,"endWidth":0,"colorGradient":{"mode":0,"colorKeys":[],"alphaKeys":[]}})"
    R"(,{"type":"ParticleSystem","main":{"duration":1.5,"loop":false,"playOnAwake":true,)"
    R"("startDelay":{"mode":0,"constantMin":0,"constantMax":0},"startLifetime":{"mode":3,)"
    R"("constantMin":0.2,"constantMax":0.6},"startSpeed":{"mode":0,"constantMin":5,)"
    R"("constantMax":5},"startSize":{"mode":0,"constantMin":1,"constantMax":1},)"
    R"("startColor":{"mode":0,"colorMin":[1,1,1,1],"colorMax":[1,1,1,1],"gradientMin":{"mode":0,)"
    R"("colorKeys":[],"alphaKeys":[]},"gradientMax":{"mode":0,"colorKeys":[],"alphaKeys":[]}},)"
    R"("simulationSpeed":1,"simulationSpace":1,"customSimulationSpace":null,"maxParticles":1000,)"
    R"("stopAction":1,"useUnscaledTime":false,"gravityModifier":0},"emission":{"enabled":true,)"
    R"("rateOverTime":{"mode":0,"constantMin":10,"constantMax":30}},)"
    R"("colorOverLifetime":{"enabled":false,"color":{"mode":1,"colorMin":[1,1,1,1],"colorMax":[1,1,)"
    R"(1,1],"gradientMin":{"mode":0,"colorKeys":[],"alphaKeys":[]},"gradientMax":{"mode":0,)"
    R"("colorKeys":[],"alphaKeys":[]}}},"randomSeed":7}]}]})";

class ComponentRoundTripTest : public assets_test::AssetFixture {};

// A component that gains a written field needs that field in kBrawler too, at the place where the
// writer puts it, or the comparison fails. Enums stand there as numbers, and a component's own
// enabled key shows up just on the BoxCollider, the one that is switched off. A template in a
// looser form, with names for enums or keys left out, could load well and still not match.
TEST_F(ComponentRoundTripTest, PhysicsAnimationAndRenderComponentsWriteBackTheTextTheyLoadedFrom) {
    // Two renderers in the template point to this file as @materials/skin: the path has no
    // extension, and the @ marks an asset. One of them also has a null slot behind it, which must
    // come back as null and not be dropped.
    Write("materials/skin.json", R"({"type":"Material","shader":"Skin"})");
    // The state's motion has to name a clip from animationClips. A controller that breaks this
    // rule is reported as an error when its animator wakes.
    Write("animators/brawler.json",
          R"({"type":"AnimatorController","animationClips":[{"name":"idle","length":1}],
      "layers":[{"defaultState":"Idle","states":[{"name":"Idle","motion":"idle"}]}]})");
    Write("templates/brawler.json", kBrawler);
    GameObject* brawler = Assets::Load<GameObject>("templates/brawler");
    // The text is made from the live components, so a value lost on the way in is missing here.
    // Numbers such as 0.4 and 0.05 have no exact binary form, so the writer must print them in
    // their short form and not with the digits of the nearest stored value.
    EXPECT_EQ(engine::ObjectTemplate::Write(*brawler), kBrawler);

    // Number 0 in the template's lightType stands for Spot. The text would also match if the value
    // were merely carried along, so the getter is asked as well.
    EXPECT_EQ(brawler->GetComponent<engine::Light>()->type(), engine::LightType::Spot);
    GameObject* body = brawler->transform()->Find("Body")->gameObject();
    // In "#:Rigidbody" the path before the colon is empty and means the root object; the name
    // after the colon picks the component there. The joint on Hip uses the same form from one
    // level further down.
    EXPECT_EQ(body->GetComponent<engine::HingeJoint>()->connectedBody(),
              brawler->GetComponent<engine::Rigidbody>());
    // "#Body/Hip" is a path from the root, not from the object that holds the reference. Hip is a
    // child of Body and comes later in the text than the renderer that names it, so the reference
    // can be resolved only once the child exists.
    EXPECT_EQ(body->GetComponent<engine::SkinnedMeshRenderer>()->rootBone(),
              brawler->transform()->Find("Body/Hip"));
    // The template gives wave twice, as the default clip's name and as an entry of the clips list.
    // A count of 1 shows that the name adds no second entry.
    EXPECT_EQ(brawler->GetComponent<engine::Animation>()->GetClipCount(), 1);
    const auto* fx = brawler->transform()->Find("Fx")->gameObject()->GetComponent<engine::ParticleSystem>();
    // Written as simulationSpace 1 in the template.
    EXPECT_EQ(fx->main().simulationSpace, engine::ParticleSystemSimulationSpace::World);
}

}  // namespace
