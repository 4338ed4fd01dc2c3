/*
 * Stores an event's fields as a list of name and value pairs, searched from the front by find(),
 * on which the typed getters rest. The getters convert nothing: a field that is absent or holds
 * another type gives the fallback, a null pointer or an empty function.
 */
#include "engine/events/event.hpp"

#include <nlohmann/json.hpp>

namespace engine {

Event& Event::set(std::string_view field, EventValue value) {
  for (auto& [key, existing] : fields) {
    if (key == field) {
      // Replacing in place keeps one entry per name, so find() can stop at the first match.
      existing = std::move(value);
      return *this;
    }
  }
  fields.emplace_back(std::string(field), std::move(value));
  return *this;
}

const EventValue* Event::find(std::string_view field) const {
  for (const auto& [key, value] : fields) {
    // A field set to the empty alternative counts as absent, though its entry stays in the list.
    if (key == field) return std::holds_alternative<std::monostate>(value) ? nullptr : &value;
  }
  return nullptr;
}

bool Event::has(std::string_view field) const { return find(field) != nullptr; }

bool Event::getBool(std::string_view field, bool fallback) const {
  const auto* value = find(field);
  if (!value) return fallback;
  if (const auto* b = std::get_if<bool>(value)) return *b;
  return fallback;
}

double Event::getNumber(std::string_view field, double fallback) const {
  const auto* value = find(field);
  if (!value) return fallback;
  if (const auto* n = std::get_if<double>(value)) return *n;
  return fallback;
}

std::string Event::getText(std::string_view field, std::string_view fallback) const {
  const auto* value = find(field);
  if (value) {
    if (const auto* s = std::get_if<std::string>(value)) return *s;
  }
  return std::string(fallback);
}

Owner* Event::getObject(std::string_view field) const {
  const auto* value = find(field);
  if (!value) return nullptr;
  if (const auto* ref = std::get_if<Ref<Owner>>(value)) return ref->get();
  return nullptr;
}

const nlohmann::json* Event::getJson(std::string_view field) const {
  const auto* value = find(field);
  if (!value) return nullptr;
  // The pointer is borrowed: it lasts only while some shared owner keeps the JSON alive.
  if (const auto* json = std::get_if<std::shared_ptr<const nlohmann::json>>(value)) return json->get();
  return nullptr;
}

std::function<void()> Event::getCallback(std::string_view field) const {
  const auto* value = find(field);
  if (!value) return {};
  // Returned as a copy, which does not depend on the event's own lifetime.
  if (const auto* fn = std::get_if<std::function<void()>>(value)) return *fn;
  return {};
}

}  // namespace engine
