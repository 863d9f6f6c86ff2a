#include "engine/ui/ui_types.h"

#include "engine/assets/types.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void RegisterUITypes() {
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasScaler>("CanvasScaler");
    Types::Register<CanvasGroup>("CanvasGroup");
    Types::Register<GraphicRaycaster>("GraphicRaycaster");
    Types::Register<Graphic>("Graphic");
    Types::Register<Image>("Image");
    Types::Register<RawImage>("RawImage");
    Types::Register<Text>("Text");
    Types::Register<Selectable>("Selectable");
    Types::Register<Button>("Button");
    Types::Register<Toggle>("Toggle");
    Types::Register<ToggleGroup>("ToggleGroup");
    Types::Register<Slider>("Slider");
    Types::Register<ScrollRect>("ScrollRect");
    Types::Register<Mask>("Mask");
    Types::Register<RectMask2D>("RectMask2D");
    Types::Register<LayoutElement>("LayoutElement");
    Types::Register<LayoutGroup>("LayoutGroup");
    Types::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Types::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    Types::Register<GridLayoutGroup>("GridLayoutGroup");
    Types::Register<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace engine
