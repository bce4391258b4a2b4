// ConnectTypes: registers the connect puzzle's components and their file-readable fields.
#pragma once

void RegisterConnectComponents();
