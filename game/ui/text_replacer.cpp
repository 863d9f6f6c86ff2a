/*
 * Rewrites a label's own text in place, so a label whose markers are already gone comes out
 * unchanged.
 */
#include "game/ui/text_replacer.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/utility/waiters.h"

void TextReplacer::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
}

void TextReplacer::OnEnable() {
    if (!delay) {
        Process();
        return;
    }
    // The wait can outlast this component, so the callback holds a Ref and does nothing once it is
    // gone.
    const engine::Ref<TextReplacer> self(this);
    Waiters::Wait(*this, duration, [self] {
        if (TextReplacer* replacer = self.get()) replacer->Process();
    });
}

void TextReplacer::Process() {
    engine::Text* label = text.get();
    if (!label) return;
    static const std::string marker = "%NEWLINE%";
    std::string value = label->text();
    for (size_t at = value.find(marker); at != std::string::npos; at = value.find(marker, at + 1))
        value.replace(at, marker.size(), "\n");
    label->SetText(std::move(value));
}
