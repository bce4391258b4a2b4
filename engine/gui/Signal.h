// Signal: a list of listeners that a widget notifies (a button's clicks, a scroll bar's value).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners run in the order they were added. A listener may add or remove listeners while the
// signal is being raised: removals take effect at once, additions from the next raise. An
// exception from a listener ends the raise and travels to the code that raised it.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    entries_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
    if (raising_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.fn = nullptr;
    if (raising_ == 0) entries_.clear();
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(x) { ++d; }
      ~Depth() { --d; }
    };
    {
      Depth depth(raising_);
      const size_t n = entries_.size();
      for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].fn) continue;
        Listener fn = entries_[i].fn;  // a copy: the listener may remove itself
        fn(args...);
      }
    }
    if (raising_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
