// FileRemoteConfig: the file read at fetch time, as the fetched service's answer.
#include "game/platform/FileRemoteConfig.h"

#include "game/platform/RemoteConfigFile.h"

FileRemoteConfig::FileRemoteConfig(std::string path, double latencySeconds)
    : FetchedRemoteConfig(
          path,
          [path](std::function<void(RemoteConfigResponse)> answer) {
            // A regular file of at most 1 MiB reads in well under a frame; anything else is refused unread.
            RemoteConfigFileRead read = ReadRemoteConfigFile(path);
            answer(read.missing ? RemoteConfigResponse::Missing()
                                : RemoteConfigResponse{RemoteConfigResponse::Kind::Content,
                                                       std::move(read.content), ""});
          },
          latencySeconds) {}
