#pragma once

namespace engine {

// Registers the UI components with engine::Types under their own names ("Canvas", "Image",
// "Button", ...; "Graphic", "Selectable", "LayoutGroup" and "HorizontalOrVerticalLayoutGroup" for
// references by base), and gives TweenAnimation its UI kinds: Fade (a canvas group or a graphic),
// Color (a graphic), FillAmount (an image), AnchoredPosition and SizeDelta (a rect transform).
// Idempotent; RegisterEngineTypes calls it.
void RegisterUITypes();

}  // namespace engine
