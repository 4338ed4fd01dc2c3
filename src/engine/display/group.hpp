// A group: an origin for its children, drawn in order (the last child on top). Groups have no
// anchor: their children's coordinates are relative to the group's (x, y).
#pragma once

#include "engine/display/displayObject.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Group : public DisplayObject {
 public:
  template <class T>
  T& add(std::unique_ptr<T> child) {
    T& ref = *child;
    insertChild(children.size(), std::move(child));
    return ref;
  }
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    return add(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Inserts at an index (clamped); index 0 is the bottom.
  template <class T>
  T& insert(std::size_t index, std::unique_ptr<T> child) {
    T& ref = *child;
    insertChild(index, std::move(child));
    return ref;
  }
  // Moves an object from wherever it is into this group (the display engine's insert).
  void reparent(DisplayObject& object, std::optional<std::size_t> index = std::nullopt);

  std::size_t numChildren() const { return children.size(); }
  DisplayObject& child(std::size_t index) const { return *children[index]; }
  std::optional<std::size_t> indexOf(const DisplayObject& object) const;
  void removeAll();

  // Clips the children to a rectangle in the group's coordinates.
  void setMask(Bounds rectangle);
  // Masks the children with a picture (maskPicture.hpp); touches and bounds end at its edges.
  void setMaskPicture(std::string picture);
  void clearMask();
  const std::optional<Bounds>& maskBounds() const { return mask; }

  float width() const override { return localBounds().width(); }
  float height() const override { return localBounds().height(); }
  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;
  void retireSubtree() override;

 private:
  friend class DisplayObject;
  void insertChild(std::size_t index, std::unique_ptr<DisplayObject> child);
  std::unique_ptr<DisplayObject> detach(DisplayObject& child);
  void moveChild(DisplayObject& child, std::size_t index);

  std::vector<std::unique_ptr<DisplayObject>> children;
  std::optional<Bounds> mask;
  std::string maskPicture;  // empty for a rectangle or no mask
};

}  // namespace engine
