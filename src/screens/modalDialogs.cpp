/*
 * Counts the open dialogs and switches the runtime touches at the count's edges.
 */
#include "screens/modalDialogs.hpp"

#include "core/tools.hpp"

namespace game {

void ModalDialogs::opened() {
  ++count;
  tools.setRuntimeTouchActive(false);
}

void ModalDialogs::closed() {
  if (count > 0) --count;
  if (count == 0) tools.setRuntimeTouchActive(true);
}

}  // namespace game
