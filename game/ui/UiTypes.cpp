// UiTypes: the file names of the screens' components and of their fields.
#include "game/ui/UiTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/HackField.h"
#include "game/ui/UiActions.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "game/ui/daily/ItemDailyLogin.h"
#include "game/ui/dev/DevLevelPanel.h"
#include "game/ui/dev/HackInput.h"
#include "game/ui/dev/HackToggle.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/ingame/StartHint.h"
#include "game/ui/popups/AdNotReady.h"
#include "game/ui/popups/ComingSoon.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/popups/NotEligible.h"
#include "game/ui/popups/NotEligibleMode.h"
#include "game/ui/popups/RateUI.h"
#include "game/ui/result/LossReplay.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/rewards/ItemReward.h"
#include "game/ui/rewards/NewPetPopup.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/shop/ItemShop.h"
#include "game/ui/shop/ShopPanel.h"
#include "game/ui/shop/ShopSkin.h"
#include "game/ui/shop/ShopSkinPreview.h"
#include "game/ui/shop/ShopTrails.h"
#include "game/ui/widgets/ButtonBase.h"
#include "game/ui/widgets/CurencyInfo.h"
#include "game/ui/widgets/HandTut.h"
#include "game/ui/widgets/PageSwipeArea.h"
#include "game/ui/widgets/PageSwiper.h"
#include "game/ui/widgets/RippleButton.h"
#include "game/ui/widgets/Swipe.h"

namespace {

// Adds the layout fields that every PressButton shares to the builder of a concrete button type. B
// must derive from PressButton, because the member pointers belong to that class. The builder is
// taken by lvalue reference, so callers keep it in a named variable and can add fields of their
// own afterwards.
template <class B>
void PressFields(engine::TypeBuilder<B>& b) {
  // The strings are the keys that layouts use and the member pointers say where the values land. A
  // member can be renamed in C++ without touching any layout as long as its string stays the same.
  b.Field("invokeOnce", &PressButton::invokeOnce)
      .Field("activeScale", &PressButton::activeScale)
      .Field("interactable", &PressButton::interactable)
      .Field("playSoundClick", &PressButton::playSoundClick)
      .Custom("onClick", [](B& button, const engine::json& j, engine::LoadContext& ctx) {
        // onClick needs a custom reader because its JSON is a list of actions to look up, not a
        // value to store. ReadOnClick adds listeners to the button, so actions from the layout and
        // listeners wired in code run from the same onClick.
        UiActions::ReadOnClick(button, j, ctx);
      });
}

// Registers a screen together with the two settings it inherits from Panel, then hands back the
// builder so the caller can chain the screen's own fields. P must derive from Panel. A screen
// registered through plain RegisterComponent would not get the tapToHide and physicBackEnable
// keys.
template <class P>
engine::TypeBuilder<P> RegisterPanel(std::string name) {
  auto b = engine::RegisterComponent<P>(std::move(name));
  // The result of this chain is dropped and b is returned instead, so this relies on Field
  // changing the builder in place.
  b.Field("tapToHide", &Panel::tapToHide).Field("physicBackEnable", &Panel::physicBackEnable);
  return b;
}

// Registers a popup whose button lives in NoticePanel::button. P must derive from NoticePanel. The
// key is a parameter because the popups do not agree on its spelling: some layouts say buttonOk
// and others buttonOK, yet both fill the same member.
template <class P>
engine::TypeBuilder<P> RegisterNotice(std::string name, std::string buttonField) {
  auto b = RegisterPanel<P>(std::move(name));
  b.Field(std::move(buttonField), &NoticePanel::button);
  return b;
}

// Registers the shop screen and the components used inside it. ShopPanel goes through
// RegisterPanel and gets the shared panel keys; the others are plain components and take just the
// keys listed for them.
void RegisterShop() {
  RegisterPanel<ShopPanel>("ShopPanel")
      .Field("buttonHome", &ShopPanel::buttonHome)
      .Field("buttonShop", &ShopPanel::buttonShop)
      .Field("frameShop", &ShopPanel::frameShop)
      .Field("shopSkin", &ShopPanel::shopSkin)
      .Field("shopTrails", &ShopPanel::shopTrails)
      .Field("handTut", &ShopPanel::handTut);
  engine::RegisterComponent<ShopSkin>("ShopSkin")
      .Field("cardTemplate", &ShopSkin::cardTemplate)
      .Field("content", &ShopSkin::content)
      .Field("pet", &ShopSkin::pet)
      .Field("petParent", &ShopSkin::petParent)
      .Field("pageSwiper", &ShopSkin::pageSwiper)
      .Field("pageDots", &ShopSkin::pageDots)
      .Field("trailSlot", &ShopSkin::trailSlot)
      .Field("trailTemplates", &ShopSkin::trailTemplates)
      .Field("columns", &ShopSkin::columns)
      .Field("rows", &ShopSkin::rows)
      .Field("cardSpacing", &ShopSkin::cardSpacing);
  engine::RegisterComponent<ShopTrails>("ShopTrails")
      .Field("cardTemplate", &ShopTrails::cardTemplate)
      .Field("content", &ShopTrails::content)
      .Field("viewport", &ShopTrails::viewport)
      .Field("spacing", &ShopTrails::spacing);
  // One shop card. Its groups for cost, equip and ads are separate references, so a layout has to
  // fill each one that the card is meant to use.
  engine::RegisterComponent<ItemShop>("ItemShop")
      .Field("content", &ItemShop::content)
      .Field("btnView", &ItemShop::btnView)
      .Field("selected", &ItemShop::selected)
      .Field("buttonBuy", &ItemShop::buttonBuy)
      .Field("textCostBuy", &ItemShop::textCostBuy)
      .Field("textEquip", &ItemShop::textEquip)
      .Field("costGroup", &ItemShop::costGroup)
      .Field("equipGroup", &ItemShop::equipGroup)
      .Field("adsGroup", &ItemShop::adsGroup)
      .Field("handTut", &ItemShop::handTut);
  engine::RegisterComponent<ShopSkinPreview>("ShopSkinPreview")
      .Field("window", &ShopSkinPreview::window)
      .Field("stage", &ShopSkinPreview::stage)
      .Field("distance", &ShopSkinPreview::distance)
      .Field("fill", &ShopSkinPreview::fill)
      .Field("subjectHeight", &ShopSkinPreview::subjectHeight)
      .Field("tilt", &ShopSkinPreview::tilt);
  engine::RegisterComponent<PageSwiper>("PageSwiper")
      .Field("percentThreshold", &PageSwiper::percentThreshold)
      .Field("easing", &PageSwiper::easing)
      .Field("totalPages", &PageSwiper::totalPages);
  // Holds just a link to its swiper, so the area can sit on a different object from the one it
  // drives.
  engine::RegisterComponent<PageSwipeArea>("PageSwipeArea").Field("swiper", &PageSwipeArea::swiper);
  engine::RegisterComponent<Swipe>("Swipe")
      .Field("colors", &Swipe::colors)
      .Field("scrollbar", &Swipe::scrollbar)
      .Field("imageContent", &Swipe::imageContent)
      .Field("focusScale", &Swipe::focusScale)
      .Field("restScale", &Swipe::restScale);
}

// Fills the table that ReadOnClick searches. It has to run before a layout with an onClick list is
// loaded, because the names are looked up while the layout is read and an unknown one fails the
// load. The part before the dot is plain text of the key; the component searched for on the target
// comes from the class in the member pointer.
void RegisterActions() {
  // The member pointer makes the action look for a Panel on the target, so the name is not tied to
  // one particular screen. A target without that component gets a warning in the log and nothing
  // else.
  UiActions::Add("Panel.Hide", &Panel::HideSelf);
  // The template overload is picked by the method's signature: a method taking a bool receives the
  // action's arg, and one without parameters ignores it. A layout that leaves arg out passes
  // false.
  UiActions::Add("IngamePanel.SetupShowMenu", &IngamePanel::SetupShowMenu);
  UiActions::Add("RateUI.ButtonStarClicked", &RateUI::ButtonStarClicked);
  UiActions::Add("RateUI.MaybeLater", &RateUI::MaybeLater);
  UiActions::Add("DevLevelPanel.Toggle", &DevLevelPanel::Toggle);
  // Open is called without an object, so both the target and the argument are ignored here. The
  // layout must still name a target, since ReadOnClick rejects an action without one and the
  // listener runs the operation when that target resolves.
  UiActions::Add("SettingsPanel.Open", [](engine::SceneObject&, bool) { SettingsPanel::Open(); });
}

}  // namespace

// Call this once the engine can register components and before any scene or template that uses
// these types is loaded. The strings below are part of the layout format, odd spellings such as
// buttonSeting and CurencyInfo included, so changing one means changing every layout that uses it.
void RegisterUiComponents() {
  engine::RegisterComponent<HUDSystem>("HUDSystem");
  // The base class is registered under its own name too, so a layout can use a simple panel that
  // has no class of its own, with just the two shared settings.
  RegisterPanel<Panel>("Panel");

  // The builder is kept in a variable because PressFields needs an lvalue and isComingSoon is
  // added after it.
  auto buttonBase = engine::RegisterComponent<ButtonBase>("ButtonBase");
  PressFields(buttonBase);
  // This key belongs to ButtonBase alone; RippleButton below gets the shared press fields and
  // nothing more.
  buttonBase.Field("isComingSoon", &ButtonBase::isComingSoon);
  auto ripple = engine::RegisterComponent<RippleButton>("RippleButton");
  // Includes the onClick reader, so layout actions work here as well. RippleButton::Tap invokes
  // onClick first and marks the button invoked afterwards, so a listener runs before that mark is
  // set.
  PressFields(ripple);

  // currentTab is read from the layout like the references around it, so a layout can choose its
  // starting value.
  RegisterPanel<HomePanel>("HomePanel")
      .Field("tabAreas", &HomePanel::tabAreas)
      .Field("tabHome", &HomePanel::tabHome)
      .Field("tabSkin", &HomePanel::tabSkin)
      .Field("contentHome", &HomePanel::contentHome)
      .Field("sizePanel", &HomePanel::sizePanel)
      .Field("currentTab", &HomePanel::currentTab)
      .Field("spriteCurrent", &HomePanel::spriteCurrent)
      .Field("textBtnPlay", &HomePanel::textBtnPlay)
      .Field("textStar", &HomePanel::textStar)
      .Field("buttonPlay", &HomePanel::buttonPlay)
      .Field("buttonBuild", &HomePanel::buttonBuild)
      .Field("buttonShop", &HomePanel::buttonShop);

  // isShowMenu and isOpenSetting are flags among the references: a layout may preset them, and
  // they should agree with what the layout shows at the start.
  RegisterPanel<IngamePanel>("IngamePanel")
      .Field("levelText", &IngamePanel::levelText)
      .Field("buttonSeting", &IngamePanel::buttonSeting)
      .Field("buttonHome", &IngamePanel::buttonHome)
      .Field("buttonMode", &IngamePanel::buttonMode)
      .Field("buttonReplay", &IngamePanel::buttonReplay)
      .Field("buttonSoundOn", &IngamePanel::buttonSoundOn)
      .Field("buttonSoundOff", &IngamePanel::buttonSoundOff)
      .Field("buttonQuit", &IngamePanel::buttonQuit)
      .Field("settingContent", &IngamePanel::settingContent)
      .Field("petProcessParent", &IngamePanel::petProcessParent)
      .Field("petProcess", &IngamePanel::petProcess)
      .Field("petProcessSprite", &IngamePanel::petProcessSprite)
      .Field("menu", &IngamePanel::menu)
      .Field("menuDieuhuong", &IngamePanel::menuDieuhuong)
      .Field("target", &IngamePanel::target)
      .Field("transUI", &IngamePanel::transUI)
      .Field("buttonArea", &IngamePanel::buttonArea)
      .Field("buttonShop", &IngamePanel::buttonShop)
      .Field("isShowMenu", &IngamePanel::isShowMenu)
      .Field("hand", &IngamePanel::hand)
      .Field("handMode", &IngamePanel::handMode)
      .Field("isOpenSetting", &IngamePanel::isOpenSetting);

  // No keys beyond the two shared ones. Layout buttons reach this screen through the
  // SettingsPanel.Open action.
  RegisterPanel<SettingsPanel>("SettingsPanel");

  engine::RegisterComponent<StartHint>("StartHint").Field("heights", &StartHint::heights);
  // A plain component and not a panel, so tapToHide and physicBackEnable are not among its keys.
  engine::RegisterComponent<LossReplay>("LossReplay")
      .Field("buttonHow", &LossReplay::buttonHow)
      .Field("replayView", &LossReplay::replayView)
      .Field("buttonEnd", &LossReplay::buttonEnd)
      .Field("hidden", &LossReplay::hidden);
  // The win and lose views are two references inside one screen, so a single ResultPanel template
  // has to contain both.
  RegisterPanel<ResultPanel>("ResultPanel")
      .Field("winPanel", &ResultPanel::winPanel)
      .Field("losePanel", &ResultPanel::losePanel)
      .Field("loseText", &ResultPanel::loseText)
      .Field("loseTitle", &ResultPanel::loseTitle)
      .Field("buttonNextLV", &ResultPanel::buttonNextLV)
      .Field("buttonReplay", &ResultPanel::buttonReplay)
      .Field("buttonX5", &ResultPanel::buttonX5)
      .Field("buttonRewardFail", &ResultPanel::buttonRewardFail)
      .Field("stars", &ResultPanel::stars)
      .Field("keys", &ResultPanel::keys)
      .Field("chest", &ResultPanel::chest)
      .Field("lockUI", &ResultPanel::lockUI)
      .Field("posKeyTmp", &ResultPanel::posKeyTmp)
      .Field("sliderChest", &ResultPanel::sliderChest)
      .Field("valueKey", &ResultPanel::valueKey)
      .Field("effect", &ResultPanel::effect);

  RegisterPanel<GiftPetReward>("GiftPetReward")
      .Field("buttonX", &GiftPetReward::buttonX)
      .Field("buttonWatchAds", &GiftPetReward::buttonWatchAds)
      .Field("buttonEquip", &GiftPetReward::buttonEquip)
      .Field("pet", &GiftPetReward::pet)
      .Field("phaohoa", &GiftPetReward::phaohoa)
      .Field("notNow", &GiftPetReward::notNow)
      .Field("contentText", &GiftPetReward::contentText)
      .Field("handTut", &GiftPetReward::handTut);

  // RegisterNotice returns a builder of the popup's own type, which is what lets iconPet, a member
  // of NewPetPopup, be chained after the shared button.
  RegisterNotice<NewPetPopup>("NewPetPopup", "buttonOk").Field("iconPet", &NewPetPopup::iconPet);
  RegisterNotice<NotEligible>("NotEligible", "buttonOk").Field("iconPet", &NotEligible::iconPet);
  RegisterNotice<NotEligibleMode>("NotEligibleMode", "buttonOk");
  // The key ends in a capital K here and for ComingSoon, unlike the other notices. Copying a
  // button entry from one popup's layout to another's needs this checked.
  RegisterNotice<EnoughGoldPopup>("EnoughGoldPopup", "buttonOK");
  RegisterNotice<AdNotReady>("AdNotReady", "buttonOk");
  RegisterNotice<ComingSoon>("ComingSoon", "buttonOK");

  // The star and later buttons are not fields of this screen. Layouts bind them through the RateUI
  // actions in RegisterActions, so those names and this registration have to be kept together.
  RegisterPanel<RateUI>("RateUI")
      .Field("rate1", &RateUI::rate1)
      .Field("stars", &RateUI::stars)
      .Field("rate2", &RateUI::rate2)
      .Field("starsFrame2", &RateUI::starsFrame2)
      .Field("maybe", &RateUI::maybe)
      .Field("handTut", &RateUI::handTut)
      .Field("starCount", &RateUI::starCount);

  // The grid is set by columns and spacing in the layout, so it can be changed there without
  // touching code.
  RegisterPanel<BoxRewardPanel>("BoxRewardPanel")
      .Field("rewards", &BoxRewardPanel::rewards)
      .Field("chestTemplate", &BoxRewardPanel::chestTemplate)
      .Field("listKeys", &BoxRewardPanel::listKeys)
      .Field("buttonGet", &BoxRewardPanel::buttonGet)
      .Field("buttonLoseIt", &BoxRewardPanel::buttonLoseIt)
      .Field("content", &BoxRewardPanel::content)
      .Field("coinsTrans", &BoxRewardPanel::coinsTrans)
      .Field("moneyTarget", &BoxRewardPanel::moneyTarget)
      .Field("columns", &BoxRewardPanel::columns)
      .Field("spacing", &BoxRewardPanel::spacing);
  // Registered as a plain component since it is one item inside a screen, not a screen that the
  // panel manager shows.
  engine::RegisterComponent<ItemReward>("ItemReward")
      .Field("btn", &ItemReward::btn)
      .Field("skin", &ItemReward::skin)
      .Field("coin", &ItemReward::coin)
      .Field("coinValue", &ItemReward::coinValue)
      .Field("chest", &ItemReward::chest)
      .Field("effect", &ItemReward::effect);
  RegisterShop();
  // The order of listItems in the layout is the order in which the highlight walks. currentItem
  // and isStop are left out on purpose of the keys, so a new panel starts from -1 and false as the
  // class declares.
  RegisterPanel<DailyLoginPanel>("DailyLoginPanel")
      .Field("listItems", &DailyLoginPanel::listItems)
      .Field("btnClaim", &DailyLoginPanel::btnClaim)
      .Field("btnClaimX2", &DailyLoginPanel::btnClaimX2);
  // content may be omitted, because Awake then takes the Image on the card's own object. colors
  // needs at least two entries for a won card to be tinted, as entry 1 is the one used.
  engine::RegisterComponent<ItemDailyLogin>("ItemDailyLogin")
      .Field("highlight", &ItemDailyLogin::highlight)
      .Field("value", &ItemDailyLogin::value)
      .Field("valueText", &ItemDailyLogin::valueText)
      .Field("colors", &ItemDailyLogin::colors)
      .Field("effect", &ItemDailyLogin::effect)
      .Field("content", &ItemDailyLogin::content);

  engine::RegisterComponent<HandTut>("HandTut").Field("flip", &HandTut::flip);
  engine::RegisterComponent<CurencyInfo>("CurencyInfo").Field("valueText", &CurencyInfo::valueText);

  // The two input references also decide what Return does: the focused field is compared with
  // inputLevel and inputSpeed, so a field linked to neither can be typed into but starts nothing.
  engine::RegisterComponent<DevLevelPanel>("DevLevelPanel")
      .Field("window", &DevLevelPanel::window)
      .Field("buttonLoad", &DevLevelPanel::buttonLoad)
      .Field("buttonNext", &DevLevelPanel::buttonNext)
      .Field("buttonPrev", &DevLevelPanel::buttonPrev)
      .Field("buttonSpeed", &DevLevelPanel::buttonSpeed)
      .Field("inputLevel", &DevLevelPanel::inputLevel)
      .Field("inputSpeed", &DevLevelPanel::inputSpeed)
      .Field("toggleRescue", &DevLevelPanel::toggleRescue);
  engine::RegisterComponent<HackInput>("HackInput")
      .Field("field", &HackInput::field)
      .Field("label", &HackInput::label)
      .Field("placeholder", &HackInput::placeholder);
  engine::RegisterComponent<HackToggle>("HackToggle")
      .Field("field", &HackToggle::field)
      .Field("tick", &HackToggle::tick);

  // Actions live in their own table, apart from the component types, so their place in this
  // function does not matter as long as both are done before layouts load.
  RegisterActions();
}
