// ConnectTypes: the file names of the connect puzzle's components and of their fields.
#include "game/connect/ConnectTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/gui/Text.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/connect/BaseGrid.h"
#include "game/connect/DCLevelData.h"
#include "game/connect/DogConnectManager.h"
#include "game/connect/DogSource.h"
#include "game/connect/DogTarget.h"
#include "game/connect/UIDogConnect.h"

namespace {

// Ties the connect puzzle's component classes and data members to the strings that scene and
// template files use, so a renamed member keeps its file name as long as the string stays. The
// tile kinds go through one helper, since their file-readable data lives in BaseGrid and differs
// only by registered type. State that is rebuilt while playing, such as a tile's correctRotation
// or the manager's listGrid, is left out of the field lists.
template <class G>
void RegisterGrid(std::string name) {
  engine::RegisterComponent<G>(std::move(name))
      .Field("isPlaced", &BaseGrid::isPlaced)
      .Field("lines", &BaseGrid::lines)
      .Field("target", &BaseGrid::target)
      .Field("start", &BaseGrid::start)
      .Field("lineType", &BaseGrid::lineType)
      .Field("gridType", &BaseGrid::gridType)
      .Field("isFinish", &BaseGrid::isFinish);
}

}  // namespace

void RegisterConnectComponents() {
  // DCLevelHardData::Read keeps its own tables of these role and piece names, so a new value has
  // to be added in both places to be usable in files and in level records.
  engine::RegisterEnum<BaseGrid::GridType>({{"Line", BaseGrid::GridType::Line},
                                            {"Start", BaseGrid::GridType::Start},
                                            {"Target", BaseGrid::GridType::Target}});
  engine::RegisterEnum<BaseGrid::LineType>({{"Empty", BaseGrid::LineType::Empty},
                                            {"Source", BaseGrid::LineType::Source},
                                            {"Straigh", BaseGrid::LineType::Straigh},
                                            {"Cross", BaseGrid::LineType::Cross},
                                            {"Curve", BaseGrid::LineType::Curve}});
  RegisterGrid<BaseGrid>("BaseGrid");
  RegisterGrid<CrossGrid>("CrossGrid");
  RegisterGrid<CurvedGrid>("CurvedGrid");
  RegisterGrid<StraighGrid>("StraighGrid");
  RegisterGrid<SourceGrid>("SourceGrid");
  RegisterGrid<TargetGrid>("TargetGrid");
  engine::RegisterComponent<TileCreate>("TileCreate");
  // DCLevelData::OnGridRotate tests just the tiles in this list, so a tile left out of it has no
  // say in the win.
  engine::RegisterComponent<DCLevelData>("DCLevelData").Field("listGrid", &DCLevelData::listGrid);

  // These are the templates and scene objects the manager works with. The loaded record and the
  // tiles are made by SpawnLevel and have no file name here.
  engine::RegisterComponent<DogConnectManager>("DogConnectManager")
      .Field("gridTemplate", &DogConnectManager::gridTemplate)
      .Field("emptyTemplate", &DogConnectManager::emptyTemplate)
      .Field("effect", &DogConnectManager::effect)
      .Field("contentDC", &DogConnectManager::contentDC)
      .Field("cam", &DogConnectManager::cam)
      .Field("transGrid", &DogConnectManager::transGrid)
      .Field("dogSource", &DogConnectManager::dogSource)
      .Field("dogTarget", &DogConnectManager::dogTarget);

  engine::RegisterComponent<DogSource>("DogSource").Field("anim", &DogSource::anim);
  engine::RegisterComponent<DogTarget>("DogTarget")
      .Field("anim", &DogTarget::anim)
      .Field("speed", &DogTarget::speed);

  // The first two fields belong to the base class Panel and are listed again here beside the
  // panel's own. Names match by exact spelling, hence the capital in NotifyPanel.
  engine::RegisterComponent<UIDogConnect>("UIDogConnect")
      .Field("tapToHide", &Panel::tapToHide)
      .Field("physicBackEnable", &Panel::physicBackEnable)
      .Field("winPanel", &UIDogConnect::winPanel)
      .Field("ingamePanel", &UIDogConnect::ingamePanel)
      .Field("NotifyPanel", &UIDogConnect::NotifyPanel)
      .Field("contentNoti", &UIDogConnect::contentNoti)
      .Field("buttonBack", &UIDogConnect::buttonBack)
      .Field("buttonSkipLevel", &UIDogConnect::buttonSkipLevel)
      .Field("buttonX5Reward", &UIDogConnect::buttonX5Reward)
      .Field("buttonNextLevel", &UIDogConnect::buttonNextLevel)
      .Field("buttonOkNoti", &UIDogConnect::buttonOkNoti);
}
