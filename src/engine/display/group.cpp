/*
 * Owns a list of child objects and draws them in list order under one combined transform, opacity
 * and optional clip. Children enter the list through insertChild() and leave it through detach(),
 * which keep each child's parent pointer in step with the list; moving and reparenting are built
 * from these two. Bounds and drawing both go down the tree recursively and both stop at the mask.
 */
#include "engine/display/group.hpp"

#include "engine/display/maskPicture.hpp"
#include "engine/display/renderContext.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

void Group::insertChild(std::size_t index, std::unique_ptr<DisplayObject> child) {
  assert(child && !child->parentGroup);
  child->parentGroup = this;
  index = std::min(index, children.size());
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::unique_ptr<DisplayObject> Group::detach(DisplayObject& child) {
  auto it = std::find_if(children.begin(), children.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children.end()) return nullptr;
  auto owned = std::move(*it);
  children.erase(it);
  owned->parentGroup = nullptr;
  return owned;
}

// The index counts in the list as it is once the child has been taken out: moving A to 1 in A, B,
// C gives B, A, C. An object that is not a child here is left alone.
void Group::moveChild(DisplayObject& child, std::size_t index) {
  auto owned = detach(child);
  if (owned) insertChild(index, std::move(owned));
}

void Group::reparent(DisplayObject& object, std::optional<std::size_t> index) {
  std::unique_ptr<DisplayObject> owned;
  if (object.parentGroup) owned = object.parentGroup->detach(object);
  if (!owned) return;
  // The default index is read after the detach, so an object already in this group goes to the end
  // of the shortened list.
  insertChild(index.value_or(children.size()), std::move(owned));
}

std::optional<std::size_t> Group::indexOf(const DisplayObject& object) const {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i].get() == &object) return i;
  }
  return std::nullopt;
}

void Group::removeAll() {
  while (!children.empty()) children.back()->removeFromParent();
}

void Group::setMask(Bounds rectangle) {
  mask = rectangle;
  maskPicture.clear();
}

void Group::setMaskPicture(std::string picture) {
  // The bounds have to be worked out before the name is moved away on the next line.
  mask = maskPictureBounds(picture);
  maskPicture = std::move(picture);
}

void Group::clearMask() {
  mask.reset();
  maskPicture.clear();
}

Bounds Group::localBounds() const {
  Bounds bounds;
  // Each child's box is mapped into this group's coordinates before it is joined; visibility and
  // opacity are not consulted.
  for (const auto& c : children) bounds.add(c->localTransform().mapBounds(c->localBounds()));
  if (mask) bounds = bounds.intersect(*mask);
  return bounds;
}

void Group::draw(RenderContext& context, const Transform& parentTransform,
                 float parentAlpha) const {
  if (!isVisible()) return;
  const Transform t = parentTransform * localTransform();
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  // The scope keeps the clip in force until draw() returns, so it covers the masked path too;
  // without a mask an ownerless scope stands in and undoes nothing.
  const auto clip = mask ? context.pushClip(t.mapBounds(*mask)) : RenderContext::ClipScope{};
  if (context.isClippedAway()) return;
  const auto drawChildren = [&] {
    for (const auto& c : children) c->draw(context, t, a);
  };
  if (maskPicture.empty()) drawChildren();
  else drawMasked(context, maskPicture, t, drawChildren);
}

void Group::retireSubtree() {
  for (auto& c : children) c->retireSubtree();
  DisplayObject::retireSubtree();
}

}  // namespace engine
