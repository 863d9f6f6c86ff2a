/*
 * Switches the spinner object on and off together with an endless rotation, whose handle in
 * rotateTween tells whether one is already running.
 */
#include "game/ui/loader_node.h"

#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_options.h"

namespace Orvik::UI {

void LoaderNode::InitializeScreen() {
    screenType = ScreenType::LOADER_NODE;
}

void LoaderNode::ShowInstant() {
    gameObject()->SetActive(true);
    engine::GameObject* image = loaderImage.get();
    // A second call while it turns keeps the running tween and does not stack another.
    if (rotateTween.IsActive() || !image) return;
    // FastBeyond360 is needed for a full turn, as -360 degrees is the same orientation as 0 and
    // the shortest way there is no movement.
    rotateTween = engine::TransformTweens::LocalRotate(image->transform(), {0, 0, -360}, rotationTime,
                                                       engine::RotateMode::FastBeyond360)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
}

void LoaderNode::HideInstant() {
    gameObject()->SetActive(false);
    rotateTween.Kill();
    rotateTween = {};
}

}  // namespace Orvik::UI
