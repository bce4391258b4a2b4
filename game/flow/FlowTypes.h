// FlowTypes: registers the level flow's component types so scene files can name them.
#pragma once

void RegisterFlowComponents();
