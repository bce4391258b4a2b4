// GuiModule: makes the screen widget components known to scene and template files.
#pragma once

namespace engine {

// Registers RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask, Image, Text, Button,
// EventTrigger, DragTrigger, Slider, Scrollbar and ScrollRect with their file fields.
void RegisterGuiComponents();

}  // namespace engine
