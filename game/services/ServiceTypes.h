// ServiceTypes: registers the service managers' component types so scene files can name them.
#pragma once

void RegisterServiceComponents();
