// GuiModule: the file names of the widget components and of their fields.
#include "engine/gui/GuiModule.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/DragTrigger.h"
#include "engine/gui/EventTrigger.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/SpriteLibrary.h"
#include "engine/gui/Text.h"

namespace engine {

namespace {
// Ties names in JSON data to component types, their members and their enum values.
// RegisterGuiComponents goes through the widgets one after another, naming a component's enums
// before the component itself. Plain values are bound by member pointer, and Custom takes a
// function where more than a store is needed. GraphicFields adds the keys that images and texts
// have in common to the builder it is given. The strings are the data format: changing one changes
// what existing data must say.
template <class G>
void GraphicFields(TypeBuilder<G>& b) {
  // Goes through the public setters, since color_ and raycastTarget_ are protected in Graphic and
  // this helper is not its friend.
  b.Custom("color", [](G& g, const json& j, LoadContext& ctx) {
    Color c;
    ReadField(j, c, ctx);
    g.SetColor(c);
  });
  b.Custom("raycastTarget", [](G& g, const json& j, LoadContext& ctx) {
    bool v = true;
    ReadField(j, v, ctx);
    g.SetRaycastTarget(v);
  });
}
}  // namespace

void RegisterGuiComponents() {
  // The anchors, pivot and size are plain stores. The position needs a function because storing it
  // must be followed by MarkSynced, which a member pointer alone would not call.
  RegisterComponent<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Custom("anchoredPosition", [](RectTransform& r, const json& j, LoadContext& ctx) {
        ReadField(j, r.anchoredPosition_, ctx);
        // The position read belongs to the transform as it now stands (see RectTransform).
        r.MarkSynced();
      });

  RegisterComponent<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder_);

  // The pairs are written by hand, so a new enumerator needs one here before data can name it.
  RegisterEnum<CanvasScaler::ScaleMode>(
      {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
       {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  RegisterEnum<CanvasScaler::MatchMode>({{"MatchWidthOrHeight", CanvasScaler::MatchMode::MatchWidthOrHeight},
                                         {"Expand", CanvasScaler::MatchMode::Expand},
                                         {"Shrink", CanvasScaler::MatchMode::Shrink}});
  // Some keys differ from their members: uiScaleMode fills scaleMode_ and matchWidthOrHeight fills
  // match_. The latter is a key of its own, apart from the value MatchWidthOrHeight that
  // screenMatchMode accepts.
  RegisterComponent<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::scaleMode_)
      .Field("screenMatchMode", &CanvasScaler::matchMode_)
      .Field("referenceResolution", &CanvasScaler::referenceResolution_)
      .Field("matchWidthOrHeight", &CanvasScaler::match_)
      .Field("scaleFactor", &CanvasScaler::scaleFactor_);

  RegisterComponent<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);

  RegisterComponent<RectMask>("RectMask");

  RegisterEnum<Image::Type>(
      {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
  RegisterEnum<Image::FillMethod>({{"Horizontal", Image::FillMethod::Horizontal},
                                   {"Vertical", Image::FillMethod::Vertical},
                                   {"Radial360", Image::FillMethod::Radial360}});
  // The builder is held in a variable because GraphicFields takes it by non-const reference; the
  // keys of Image itself are then added to the same builder.
  auto image = RegisterComponent<Image>("Image");
  GraphicFields(image);
  image
      .Custom("sprite",
              [](Image& img, const json& j, LoadContext& ctx) {
                // Null and an empty path both mean an image without a sprite, and both return
                // before the library is asked.
                if (j.is_null()) {
                  img.SetSprite(Sprite());
                  return;
                }
                // Tested before get, which throws the JSON library's own type error for a number
                // or an object; this message shows the expected form instead.
                if (!j.is_string()) ctx.Fail("expected a sprite path \"Sprites/atlas#name\"");
                const auto path = j.get<std::string>();
                if (path.empty()) {
                  img.SetSprite(Sprite());
                  return;
                }
                img.sprite_ = ctx.GetRuntime().GetService<SpriteLibrary>().Get(path);
                // Tells a path that named nothing apart from no path at all: an unresolved
                // "Sprites/atlas#name" leaves sprite_ empty and the flag true, a found one makes
                // it false.
                img.spriteMissing_ = !img.sprite_;
              })
      .Field("imageType", &Image::type_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_);

  RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                            {"UpperCenter", TextAnchor::UpperCenter},
                            {"UpperRight", TextAnchor::UpperRight},
                            {"MiddleLeft", TextAnchor::MiddleLeft},
                            {"MiddleCenter", TextAnchor::MiddleCenter},
                            {"MiddleRight", TextAnchor::MiddleRight},
                            {"LowerLeft", TextAnchor::LowerLeft},
                            {"LowerCenter", TextAnchor::LowerCenter},
                            {"LowerRight", TextAnchor::LowerRight}});
  // Both wrap enums have an Overflow. Names are registered per enum type, so the type of the
  // member being read decides which value the word gives.
  RegisterEnum<HorizontalWrapMode>(
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  RegisterEnum<VerticalWrapMode>(
      {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
  RegisterEnum<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  auto text = RegisterComponent<Text>("Text");
  GraphicFields(text);
  text.Field("text", &Text::text_)
      .Field("font", &Text::fontName_)
      .Field("fontStyle", &Text::fontStyle_)
      .Field("fontSize", &Text::fontSize_)
      .Field("lineSpacing", &Text::lineSpacing_)
      .Field("alignment", &Text::alignment_)
      .Field("horizontalOverflow", &Text::horizontalOverflow_)
      .Field("verticalOverflow", &Text::verticalOverflow_)
      .Field("bestFit", &Text::bestFit_)
      .Field("minSize", &Text::minSize_)
      .Field("maxSize", &Text::maxSize_);

  RegisterComponent<Button>("Button").Field("interactable", &Button::interactable_);
  // The two triggers have no keys, as their listeners are attached in code through the signals.
  RegisterComponent<EventTrigger>("EventTrigger");
  RegisterComponent<DragTrigger>("DragTrigger");

  RegisterEnum<Slider::Direction>({{"LeftToRight", Slider::Direction::LeftToRight},
                                   {"RightToLeft", Slider::Direction::RightToLeft},
                                   {"BottomToTop", Slider::Direction::BottomToTop},
                                   {"TopToBottom", Slider::Direction::TopToBottom}});
  // Values go straight into the members with no setter in between, so the order of keys does not
  // matter here: a value of 30 meant for a range of 10 to 50 is not measured against limits that
  // are still to be read.
  RegisterComponent<Slider>("Slider")
      .Field("fillRect", &Slider::fillRect_)
      .Field("handleRect", &Slider::handleRect_)
      .Field("direction", &Slider::direction_)
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("interactable", &Slider::interactable_);

  // A type of its own with the same four names as Slider::Direction, so it needs its own
  // registration.
  RegisterEnum<Scrollbar::Direction>({{"LeftToRight", Scrollbar::Direction::LeftToRight},
                                      {"RightToLeft", Scrollbar::Direction::RightToLeft},
                                      {"BottomToTop", Scrollbar::Direction::BottomToTop},
                                      {"TopToBottom", Scrollbar::Direction::TopToBottom}});
  RegisterComponent<Scrollbar>("Scrollbar")
      .Field("handleRect", &Scrollbar::handleRect_)
      .Field("direction", &Scrollbar::direction_)
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps_)
      .Field("interactable", &Scrollbar::interactable_);

  RegisterEnum<ScrollRect::MovementType>({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                          {"Elastic", ScrollRect::MovementType::Elastic},
                                          {"Clamped", ScrollRect::MovementType::Clamped}});
  // Renaming a member leaves these keys, and the data that uses them, as they are.
  RegisterComponent<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content_)
      .Field("viewport", &ScrollRect::viewport_)
      .Field("horizontal", &ScrollRect::horizontal_)
      .Field("vertical", &ScrollRect::vertical_)
      .Field("movementType", &ScrollRect::movementType_)
      .Field("elasticity", &ScrollRect::elasticity_)
      .Field("inertia", &ScrollRect::inertia_)
      .Field("decelerationRate", &ScrollRect::decelerationRate_)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity_)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar_)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar_);
}

}  // namespace engine
