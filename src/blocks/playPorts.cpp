/*
 * Forwards both level questions to the loader it holds by reference, which must outlive this
 * object.
 */
#include "blocks/playPorts.hpp"

#include "core/levelLoader.hpp"

namespace game {

int LoaderQueries::getNbPickable() const { return loader.getNbPickable(); }

engine::DisplayObject* LoaderQueries::getDrawableById(std::string_view id) const { return loader.getDrawableById(id); }

}  // namespace game
