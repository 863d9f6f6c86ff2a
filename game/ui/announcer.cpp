/*
 * Shows announcer texts by scaling them up from nothing, holding them and scaling them away, on
 * one timeline that two components share. Awake sets the zero scale from which the first fly
 * grows, Init sets the look, and Fly or Show then plays it. The completion handlers hold a Ref to
 * their announcer and leave if it is gone.
 */
#include "game/ui/announcer.h"

#include <cctype>
#include <string>

#include "engine/core/transform.h"
#include "engine/i18n/localisation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace Orvik::UI {

namespace {

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// In at once to full size, a stay, then out: the shared timeline of both announcers.
engine::Sequence FlyOf(engine::Transform* t, float moveTime, float showTime, engine::Ease scaleEase) {
    // With the default times a fly lasts 0.5 + 0.8 + 0.5 = 1.8 seconds.
    engine::Sequence seq = engine::Tweens::Sequence(t);
    seq.Append(engine::TransformTweens::Scale(t, 1.0f, moveTime).SetEase(scaleEase));
    seq.AppendInterval(showTime);
    seq.Append(engine::TransformTweens::Scale(t, 0.0f, moveTime).SetEase(engine::Ease::Linear));
    seq.SetUpdate(true);
    return seq;
}

}  // namespace

void Announcer::Awake() {
    if (engine::RectTransform* rect = rectTransform.get()) startPos = rect->anchoredPosition();
    transform()->SetLocalScale({0, 0, 0});
    _canvas = GetComponentInParent<engine::Canvas>();
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(false);
}

void Announcer::Init(const AnnouncerInfo& info) {
    engine::Text* word = text.get();
    if (!word) return;
    word->SetText(Upper(engine::Localisation::GetTranslation(info.text)));
    word->SetEnableVertexGradient(true);
    word->SetColorGradient(info.gradient);
}

void Announcer::Fly() {
    // Killed before the canvas goes on: the old fly's handler turns the canvas off, so the other
    // order could hide the new word.
    if (flySeq.IsActive()) flySeq.Kill(true);
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(true);
    const engine::Ref<Announcer> self(this);
    flySeq = FlyOf(transform(), moveTime, showTime, scaleEase);
    flySeq.OnComplete([self] {
        Announcer* announcer = self.get();
        if (!announcer) return;
        if (engine::RectTransform* rect = announcer->rectTransform.get())
            rect->SetAnchoredPosition(announcer->startPos);
        announcer->transform()->SetLocalScale({0, 0, 0});
        if (engine::Canvas* canvas = announcer->_canvas.get()) canvas->SetEnabled(false);
    });
}

void AnnouncerMoreDamage::Awake() {
    transform()->SetLocalScale({0, 0, 0});
    // Only the first text's colours are remembered, and Show's handler gives them to all the texts
    // at the end.
    if (!texts.empty())
        if (engine::Text* first = texts.front().get()) startGradient = first->colorGradient();
}

void AnnouncerMoreDamage::Init(const engine::VertexGradient& gradient) {
    for (const auto& ref : texts)
        if (engine::Text* text = ref.get()) text->SetColorGradient(gradient);
}

void AnnouncerMoreDamage::Show() {
    if (flySeq.IsActive()) flySeq.Kill(true);
    const engine::Ref<AnnouncerMoreDamage> self(this);
    flySeq = FlyOf(transform(), moveTime, showTime, scaleEase);
    flySeq.OnComplete([self] {
        AnnouncerMoreDamage* announcer = self.get();
        if (!announcer) return;
        for (const auto& ref : announcer->texts)
            if (engine::Text* text = ref.get()) text->SetColorGradient(announcer->startGradient);
    });
}

}  // namespace Orvik::UI
