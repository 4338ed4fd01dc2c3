/*
 * Builds a group that holds a main block and its children, gives the group a single body, and
 * sorts ball contacts by the body element they touched. The constructor turns and places the
 * group, lays the children around the main block, then adds the body and the contact listener.
 * Contacts are queued in onContact and handed out by deliverPending, where derived kinds react
 * through the two virtual handlers. The order of the body elements in the configuration must
 * therefore match the order of the children.
 */
#include "blocks/compositeBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/bodyElementsJson.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

CompositeBlock::CompositeBlock(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BlockObject(context) {
  auto& shown = (parent ? *parent : context.app.stage().scenes()).emplace<engine::Group>();
  attach(shown);
  // Only the address is kept, and initializePhysics reads it again on each later call, so the
  // configuration must outlive the block.
  configuration = &conf;
  // The main block gets no body or position of its own, since the group carries both for all the
  // pieces.
  composite = std::make_unique<Block>(context, conf, &shown, ConstructionFlags{.noBody = true, .noPosition = true});
  // The start angle turns the whole block, its children and body with it; the main block built
  // from the same configuration would otherwise turn alone inside the group.
  if (const auto* angle = json::find(conf, "angle"); angle && angle->is_number()) {
    if (auto* mainView = composite->view()) mainView->setRotation(0);
    shown.setRotation(angle->get<float>());
  }
  if (const auto* x = json::find(conf, "x"); x && x->is_number()) shown.setX(x->get<float>());
  if (const auto* y = json::find(conf, "y"); y && y->is_number()) shown.setY(y->get<float>());
  if (const auto* list = json::find(conf, "childs"); list && list->is_array()) {
    const auto* mainView = composite->view();
    // The configured size wins; without one the picture's own size is used, or 0 when there is no
    // view.
    const float mainWidth = static_cast<float>(json::getNumber(conf, "width", mainView ? mainView->width() : 0));
    const float mainHeight = static_cast<float>(json::getNumber(conf, "height", mainView ? mainView->height() : 0));
    for (const auto& childConf : *list) {
      auto& child = context.tools.loadConfiguration(childConf, &shown);
      placeChild(child, childConf, mainWidth, mainHeight);
      childs.emplace_back(child);
    }
  }
  initializePhysics(false);
  // The listener sits on the group because the shared body belongs to it.
  shown.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onContact(e);
    return false;
  });
  // The children were added to the group after the main block and would otherwise be drawn over
  // it.
  if (auto* mainView = composite->view()) mainView->toFront();
}

engine::DisplayObject* CompositeBlock::child(std::size_t index) const {
  return index < childs.size() ? childs[index].get() : nullptr;
}

void CompositeBlock::placeChild(engine::DisplayObject& child, const nlohmann::json& childConf, float mainWidth,
                                float mainHeight) {
  const engine::Bounds bounds = child.contentBounds();
  const float w = bounds.width();
  const float h = bounds.height();
  const std::string position = json::getString(childConf, "position", "");
  // Puts the child's edge against the main block's edge. With a main height of 40 and a child 10
  // high, "top" gives y = -20 - 5 = -25, and a margin of y 3 then moves it to -22. Any other
  // position text leaves the child where it was loaded.
  if (position == "top") child.setY(-mainHeight / 2 - h / 2);
  if (position == "bottom") child.setY(mainHeight / 2 + h / 2);
  if (position == "right") child.setX(w / 2 + mainWidth / 2);
  if (position == "left") child.setX(-w / 2 - mainWidth / 2);
  if (const auto* margin = json::find(childConf, "margin")) {
    child.translate(static_cast<float>(json::getNumber(*margin, "x", 0)),
                    static_cast<float>(json::getNumber(*margin, "y", 0)));
  }
}

void CompositeBlock::initializePhysics(bool firstOnly) {
  auto* shown = view();
  if (!shown || !configuration) return;
  const auto* options = json::find(*configuration, "physicsOptions");
  if (!options) return;
  auto elements = engine::parseBodyElements(*options);
  // Bad options leave the current body as it is: the old one is dropped further down, once the new
  // definition is complete.
  if (!elements) {
    engine::log::warn("composite block: physicsOptions: {}", elements.error());
    return;
  }
  engine::BodyDef def;
  def.type = engine::parseBodyType(json::getString(*configuration, "bodyType", "static"))
                 .value_or(engine::BodyType::STATIC);
  def.elements = std::move(*elements);
  // Cutting the list to its first element keeps the main block solid and takes the children out of
  // the collisions.
  if (firstOnly && def.elements.size() > 1) def.elements.resize(1);
  def.name = json::getString(*configuration, "spriteSheetName", "composite block");
  shown->setBody(nullptr);
  context.physics.addBody(*shown, def);
  copyRadii(*configuration, true);
}

std::optional<std::size_t> CompositeBlock::isChildCollision(int selfElement) const {
  // With two children, element 1 is the main block, 2 and 3 give indexes 0 and 1, and 4 is out of
  // range, so it counts as a contact with the main block.
  if (selfElement < 2) return std::nullopt;
  const auto index = static_cast<std::size_t>(selfElement - 2);
  if (index >= childs.size()) return std::nullopt;
  return index;
}

void CompositeBlock::onContact(const engine::Event& collision) {
  if (collision.getText("phase") != "began") return;
  BlockObject* ball = ballOf(context, collision);
  if (!ball) return;
  // One deferred call delivers the frame's contacts in the order they arrived.
  if (pending.empty()) context.postponnedEvent.addEvent(ownerId(), [this] { deliverPending(); }, 1);
  pending.push_back({isChildCollision(static_cast<int>(collision.getNumber("selfElement", 1))), ball});
}

void CompositeBlock::deliverPending() {
  // The queue is emptied before the handlers run, so a contact that arrives meanwhile starts a new
  // batch with its own deferred call.
  const auto contacts = std::move(pending);
  pending.clear();
  for (const auto& contact : contacts) {
    auto* player = dynamic_cast<BlockObject*>(contact.ball.get());
    auto* shown = view();
    // Checked for each contact, because an earlier handler in the batch may have removed the ball
    // or this block.
    if (!player || !shown) continue;
    engine::Event event(contact.child ? "onChildCollision" : "onSelfCollision");
    event.set("target", contact.child ? static_cast<engine::Owner*>(child(*contact.child)) : shown).set("player", player);
    shown->dispatchEvent(event);
    if (contact.child) {
      onChildCollision(*contact.child, *player);
    } else {
      onSelfCollision(*player);
    }
  }
}

void CompositeBlock::showBlock() {
  if (composite) composite->showBlock();
}

void CompositeBlock::hideBlock() {
  if (composite) composite->hideBlock();
}

void CompositeBlock::destroy() {
  if (isDestroyed()) return;
  for (auto& childRef : childs) {
    if (auto* shown = childRef.get()) context.tools.destroyObject(*shown);
  }
  childs.clear();
  if (composite) composite->destroy();
  composite.reset();
  BlockObject::destroy();
}

}  // namespace game
