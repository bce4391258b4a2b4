// NavModule: the navigation components' names and file fields.
#include "engine/nav/NavModule.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {
// A build setting read from a surface's file entry.
template <float NavBuildSettings::*Member>
void ReadSetting(NavMeshSurface& surface, const json& j, LoadContext& ctx) {
  // Settings() gives read access only, so the whole struct is copied, one member is changed and
  // the copy is put back. Settings read from earlier keys survive, and a key that is absent from
  // the entry leaves its member as it was.
  NavBuildSettings s = surface.Settings();
  ReadField(j, s.*Member, ctx);
  surface.SetSettings(s);
}
}  // namespace

// The components declare this function a friend, which is what lets it take pointers to their
// private fields. A field that is renamed or moved has to be followed here, while the quoted name
// is what files use and should stay.
void RegisterNavComponents() {
  RegisterEnum<NavArea>({{"Walkable", NavArea::Walkable}, {"Obstacle", NavArea::Obstacle}});

  RegisterComponent<NavMeshModifier>("NavMeshModifier")
      .Field("area", &NavMeshModifier::area_)
      .Field("center", &NavMeshModifier::center_)
      .Field("size", &NavMeshModifier::size_);

  // These go through ReadSetting because the values sit inside settings_, and a member pointer of
  // NavMeshSurface can't reach a member of a nested struct.
  RegisterComponent<NavMeshSurface>("NavMeshSurface")
      .Custom("agentRadius", ReadSetting<&NavBuildSettings::agentRadius>)
      .Custom("agentHeight", ReadSetting<&NavBuildSettings::agentHeight>)
      .Custom("agentClimb", ReadSetting<&NavBuildSettings::agentClimb>)
      .Custom("agentSlope", ReadSetting<&NavBuildSettings::agentSlope>)
      .Custom("cellSize", ReadSetting<&NavBuildSettings::cellSize>)
      .Custom("cellHeight", ReadSetting<&NavBuildSettings::cellHeight>)
      .Custom("minIslandArea", ReadSetting<&NavBuildSettings::minIslandArea>);

  RegisterComponent<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed_)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
      .Field("acceleration", &NavMeshAgent::acceleration_)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
      .Field("autoBraking", &NavMeshAgent::autoBraking_)
      .Field("updateRotation", &NavMeshAgent::updateRotation_)
      .Field("isStopped", &NavMeshAgent::isStopped_);
}

}  // namespace engine
