// Lifetime tokens. Every timer, transition, listener and deferred call is registered with an
// Owner; once the owner is retired (destroyed, or taken out of the display tree) none of them
// runs again. Ref<T> is the weak, generation-checked handle to keep an owner across frames.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

struct OwnerId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 = no owner: registrations that live as long as the App

  friend bool operator==(OwnerId, OwnerId) = default;
  bool isNone() const { return generation == 0; }
};

class Owner {
 public:
  Owner();
  virtual ~Owner();
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  OwnerId ownerId() const { return id; }
  bool isRetired() const { return retired; }

  // Alive means neither destroyed nor retired. The "no owner" id is always alive.
  static bool isAlive(OwnerId id);
  static Owner* resolve(OwnerId id);

 protected:
  // Ends every registration made with this owner now, while the object itself lives on
  // until its memory is released.
  void retire();

 private:
  OwnerId id;
  bool retired = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : id(object ? object->ownerId() : OwnerId{}) {}  // NOLINT: implicit by design
  Ref(T& object) : id(object.ownerId()) {}                        // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : id(other.ownerId()) {  // NOLINT: derived to base
    static_assert(std::is_base_of_v<T, U>);
  }

  T* get() const { return static_cast<T*>(Owner::resolve(id)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  OwnerId ownerId() const { return id; }
  void reset() { id = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id == b.id; }

 private:
  OwnerId id;
};

}  // namespace engine
