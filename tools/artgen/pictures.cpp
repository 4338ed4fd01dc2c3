#include "pictures.hpp"

namespace artgen {

std::vector<Picture> allPictures() {
  std::vector<Picture> pictures;
  return pictures;
}

}  // namespace artgen
