// An event: a name and a few typed fields looked up by field name. Missing fields read as
// absent, and a getter answers its default then.
#pragma once

#include "engine/core/owner.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<std::monostate, bool, double, std::string, Ref<Owner>,
                                std::shared_ptr<const nlohmann::json>, std::function<void()>>;

// Each typed set() wraps its argument in a variant alternative and passes it to the EventValue
// overload; the Event& result lets calls be chained.
class Event {
 public:
  Event() = default;
  explicit Event(std::string eventName) : name(std::move(eventName)) {}

  std::string name;

  Event& set(std::string_view field, EventValue value);
  // Without this overload a string literal would become a bool, because pointer to bool is a
  // built-in conversion and ranks above the one to std::string. The text must not be null.
  Event& set(std::string_view field, const char* text) { return set(field, EventValue(std::string(text))); }
  Event& set(std::string_view field, bool flag) { return set(field, EventValue(flag)); }
  Event& set(std::string_view field, int number) { return set(field, EventValue(double(number))); }
  Event& set(std::string_view field, float number) { return set(field, EventValue(double(number))); }
  Event& set(std::string_view field, double number) { return set(field, EventValue(number)); }
  Event& set(std::string_view field, std::string text) { return set(field, EventValue(std::move(text))); }
  // A pointer to a class derived from Owner lands here and not in the bool overload, since a
  // conversion to a base pointer ranks above one to bool.
  Event& set(std::string_view field, Owner* object) { return set(field, EventValue(Ref<Owner>(object))); }
  Event& set(std::string_view field, Owner& object) { return set(field, EventValue(Ref<Owner>(object))); }

  bool has(std::string_view field) const;
  const EventValue* find(std::string_view field) const;

  bool getBool(std::string_view field, bool fallback = false) const;
  double getNumber(std::string_view field, double fallback = 0) const;
  std::string getText(std::string_view field, std::string_view fallback = {}) const;
  Owner* getObject(std::string_view field) const;
  template <class T>
  T* getObjectAs(std::string_view field) const {
    // The result is null both when getObject() gives null and when the object is not a T, so a
    // caller cannot tell the two apart.
    return dynamic_cast<T*>(getObject(field));
  }
  const nlohmann::json* getJson(std::string_view field) const;
  std::function<void()> getCallback(std::string_view field) const;

 private:
  // The vector itself does not keep names unique; one value per field depends on the code that
  // adds the pairs.
  std::vector<std::pair<std::string, EventValue>> fields;
};

}  // namespace engine
