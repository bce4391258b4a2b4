// Reachability: whether the device has a network connection, as the analytics gate asks it.
#pragma once

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The desktop build has no way to ask cheaply and reports a local network; tests set what they need.
class Reachability {
 public:
  static NetworkReachability Current() { return current_; }
  static void Set(NetworkReachability value) { current_ = value; }

 private:
  static inline NetworkReachability current_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};
