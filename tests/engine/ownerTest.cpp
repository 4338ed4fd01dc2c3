/*
 * Checks that a Ref stops resolving once its owner is retired or destroyed, even when a new object
 * may have taken the old one's slot.
 */
#include "engine/core/owner.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Thing : public engine::Owner {
 public:
  // Lets the test retire an object that still exists, which separates retirement from destruction.
  void retireNow() { retire(); }
};

TEST(owner, refResolvesUntilTheOwnerIsDestroyedOrRetired) {
  auto thing = std::make_unique<Thing>();
  engine::Ref<Thing> ref(*thing);
  EXPECT_EQ(ref.get(), thing.get());
  thing->retireNow();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(engine::Owner::isAlive(thing->ownerId()));

  auto other = std::make_unique<Thing>();
  engine::Ref<Thing> otherRef(*other);
  other.reset();
  auto reused = std::make_unique<Thing>();  // may take the freed slot
  EXPECT_EQ(otherRef.get(), nullptr);
  // A default id belongs to no object, yet counts as alive.
  EXPECT_TRUE(engine::Owner::isAlive(engine::OwnerId{}));
}

}  // namespace
