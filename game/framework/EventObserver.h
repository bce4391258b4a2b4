// EventObserver: listener tables by key, kept in slot order, and the raise that walks them.
//
// Sections: key text forms; the observer (operations, inner steps, raise scope, state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/framework/Listener.h"

namespace Vantrel::Observer {

// Text form of a key for the diagnostic of a key removal. Other key types provide their own
// KeyText next to their declaration (found by argument-dependent lookup).
inline std::string KeyText(int key) { return std::to_string(key); }
inline std::string KeyText(const std::string& key) { return key; }

// The engine of both channels. Listeners of one key form a table whose slots keep insertion order:
// removal frees a slot, the next addition takes the most recently freed one, and registering an
// identity again replaces its callback in place. Tables are not changed while they are being
// raised: a change asked for from inside a raise of the same key is held and carried out, in the
// order asked, when that key's outermost raise returns. The game never does this; holding is the
// choice that keeps the walk valid without copying the table on every raise.
template <class K, class V, class KeyHash = std::hash<K>>
class EventObserver {
 public:
  using Callback = std::function<void(const V&)>;

  EventObserver() = default;
  EventObserver(const EventObserver&) = delete;
  EventObserver& operator=(const EventObserver&) = delete;
  virtual ~EventObserver() = default;

  // Adds or replaces the listener named by the form (see Listener.h) under `key`.
  template <class... Form>
  void RegisterListener(const K& key, Form&&... form) requires(sizeof...(Form) > 0) {
    AddByHashCode(key, MakeListener<V, PassValue<V>>(std::forward<Form>(form)...));
  }

  // Removes the listener with the identity of the form; a missing key or listener is ignored.
  template <class... Form>
  void RemoveListener(const K& key, Form&&... form) requires(sizeof...(Form) > 0) {
    RemoveByHashCode(key, ListenerIdOf(std::forward<Form>(form)...));
  }

  // Removes the key with its whole table.
  void RemoveListener(const K& key) { RemoveByKey(key); }

  // Removes every key.
  void RemoveAllListener() {
    for (auto it = observerDictionary.begin(); it != observerDictionary.end();) {
      if (it->second.raising > 0) {
        it->second.pending.push_back({Change::RemoveKey, {ListenerId::Token(nullptr), {}}});
        ++it;
      } else {
        it = observerDictionary.erase(it);
      }
    }
  }

  // Calls every listener of `key` in slot order. A listener's exception ends the raise (later
  // slots are not called) and passes to the caller.
  void Dispatch(const K& key, const V& value) {
    auto found = observerDictionary.find(key);
    if (found == observerDictionary.end()) return;
    Table& table = found->second;
    RaiseScope scope(*this, key, table);
    for (const Callback& callback : table.callbacks) {
      if (callback) callback(value);
    }
  }

  // Inner step of registering: finds or creates the key's table and puts the listener in it.
  void AddByHashCode(const K& key, Listener<V> listener) {
    Table& table = observerDictionary[key];
    if (table.raising > 0) {
      table.pending.push_back({Change::Add, std::move(listener)});
      return;
    }
    if (!listener.callback) return;
    auto known = table.index.find(listener.id);
    if (known != table.index.end()) {
      table.callbacks[known->second] = std::move(listener.callback);
      return;
    }
    uint32_t slot;
    if (!table.freeSlots.empty()) {
      slot = table.freeSlots.back();
      table.freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(table.callbacks.size());
      table.callbacks.emplace_back();
    }
    table.callbacks[slot] = std::move(listener.callback);
    table.index.emplace(listener.id, slot);
  }

  // Inner step of removing one listener.
  void RemoveByHashCode(const K& key, const ListenerId& id) {
    auto found = observerDictionary.find(key);
    if (found == observerDictionary.end()) return;
    Table& table = found->second;
    if (table.raising > 0) {
      table.pending.push_back({Change::Remove, {id, {}}});
      return;
    }
    auto known = table.index.find(id);
    if (known == table.index.end()) return;
    table.callbacks[known->second] = nullptr;
    table.freeSlots.push_back(known->second);
    table.index.erase(known);
  }

  // Inner step of removing a key. Only an existing key composes the diagnostic.
  void RemoveByKey(const K& key) {
    auto found = observerDictionary.find(key);
    if (found == observerDictionary.end()) return;
    if (found->second.raising > 0) {
      found->second.pending.push_back({Change::RemoveKey, {ListenerId::Token(nullptr), {}}});
    } else {
      observerDictionary.erase(found);
    }
    std::string text = "UnRegister All of Key: ";
    text += KeyText(key);
    DebugLog(text);
  }

  // Diagnostic hook: writes nothing (the text is of no use to a player) and resets LogPrefix.
  void DebugLog(std::string_view text) {
    (void)text;
    logPrefixText_.clear();
    logPrefix_ = {};
  }

  // Text form of the key of the latest operation; never shown.
  std::string_view LogPrefix() const { return logPrefix_; }

  // Read-only views for diagnostics and tests.
  bool HasKey(const K& key) const { return observerDictionary.contains(key); }
  std::size_t ListenerCount(const K& key) const {
    auto found = observerDictionary.find(key);
    return found == observerDictionary.end() ? 0 : found->second.index.size();
  }

 protected:
  // Stores a text that lives as long as the program (a type's name): no copy, so a raise of a
  // kind without listeners allocates nothing.
  void SetLogPrefixStatic(std::string_view staticText) { logPrefix_ = staticText; }
  // Stores a copy of a passing text (a key's decimal form fits the string's inline buffer).
  void SetLogPrefixCopy(std::string_view text) {
    logPrefixText_.assign(text);
    logPrefix_ = logPrefixText_;
  }

 private:
  enum class Change : uint8_t { Add, Remove, RemoveKey };
  struct PendingChange {
    Change what;
    Listener<V> listener;
  };
  struct Table {
    // Slots in order; a free slot holds an empty callback. Identities live in `index` only, so
    // the walk touches nothing but the callbacks.
    std::vector<Callback> callbacks;
    std::vector<uint32_t> freeSlots;  // the most recently freed slot is at the back
    std::unordered_map<ListenerId, uint32_t, ListenerIdHash> index;
    int raising = 0;
    std::vector<PendingChange> pending;
  };

  // Marks a table as being raised; when its outermost raise ends, normally or by an exception,
  // carries out the changes that were held meanwhile.
  class RaiseScope {
   public:
    RaiseScope(EventObserver& owner, const K& key, Table& table) : owner_(owner), key_(key), table_(table) {
      ++table_.raising;
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    ~RaiseScope() {
      if (--table_.raising > 0 || table_.pending.empty()) return;
      std::vector<PendingChange> changes = std::move(table_.pending);
      table_.pending.clear();
      // The table may be gone after a held key removal: only the key is used from here on.
      for (PendingChange& change : changes) {
        switch (change.what) {
          case Change::Add:
            owner_.AddByHashCode(key_, std::move(change.listener));
            break;
          case Change::Remove:
            owner_.RemoveByHashCode(key_, change.listener.id);
            break;
          case Change::RemoveKey:
            owner_.EraseKey(key_);
            break;
        }
      }
    }

   private:
    EventObserver& owner_;
    const K& key_;
    Table& table_;
  };

  void EraseKey(const K& key) { observerDictionary.erase(key); }

  // Node-based on purpose: a table keeps its address while other keys are added during a nested
  // raise, so the walk in progress stays valid.
  std::unordered_map<K, Table, KeyHash> observerDictionary;
  std::string_view logPrefix_;
  std::string logPrefixText_;
};

}  // namespace Vantrel::Observer
