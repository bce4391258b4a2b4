// ListenerId: who a listener is (receiver and operation, a free function, or a caller's token).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Vantrel::Observer {

namespace detail {
template <class Op>
struct MemberClass;
template <class M, class C>
struct MemberClass<M C::*> {
  using type = C;
};
}  // namespace detail

// A pointer to a member function: the operation of a receiver.
template <class Op>
concept MemberOperation = std::is_member_function_pointer_v<Op>;

// A function type; free functions and static member functions are named by a pointer to one.
template <class F>
concept FunctionType = std::is_function_v<F>;

// Two callbacks made from the same receiver and the same member function are the same listener,
// however often the caller rebuilds them; that is what lets a component remove on destruction
// exactly what it registered on creation.
class ListenerId {
 public:
  enum class Kind : uint8_t { Member, Function, Token };

  // The receiver is taken as the class that declares the operation, so handing in `this` as a
  // derived or a base pointer names the same listener.
  template <class R, MemberOperation Op>
  static ListenerId Member(const R* receiver, Op operation) {
    using Declaring = typename detail::MemberClass<Op>::type;
    static_assert(sizeof(Op) <= kOperationBytes, "member function pointer larger than expected");
    ListenerId id(Kind::Member, static_cast<const void*>(static_cast<const Declaring*>(receiver)));
    std::memcpy(id.operation_.data(), &operation, sizeof(Op));
    return id;
  }

  template <FunctionType F>
  static ListenerId Function(F* function) {
    static_assert(sizeof(F*) <= kOperationBytes);
    ListenerId id(Kind::Function, nullptr);
    std::memcpy(id.operation_.data(), &function, sizeof(F*));
    return id;
  }

  // A caller-kept token names a callable that has no identity of its own (a lambda).
  static ListenerId Token(const void* token) { return ListenerId(Kind::Token, token); }

  Kind IdKind() const { return kind_; }
  const void* Receiver() const { return receiver_; }

  friend bool operator==(const ListenerId&, const ListenerId&) = default;

  std::size_t Hash() const {
    std::size_t h = reinterpret_cast<std::uintptr_t>(receiver_) * 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < kOperationBytes; i += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, operation_.data() + i, sizeof word);
      h = (h ^ word) * 0x100000001B3ull + static_cast<std::size_t>(kind_);
    }
    return h ^ (h >> 29);
  }

 private:
  // Itanium ABI member function pointers (GCC and Clang, desktop and Android) are two words.
  static constexpr std::size_t kOperationBytes = 2 * sizeof(std::uint64_t);

  ListenerId(Kind kind, const void* receiver) : receiver_(receiver), kind_(kind) {}

  const void* receiver_;
  std::array<unsigned char, kOperationBytes> operation_{};
  Kind kind_;
};

struct ListenerIdHash {
  std::size_t operator()(const ListenerId& id) const { return id.Hash(); }
};

}  // namespace Vantrel::Observer
