/*
 * Gathers the full picture list by passing one vector through each group's adder in turn.
 */
#include "pictures.hpp"

namespace artgen {

std::vector<Picture> allPictures() {
  std::vector<Picture> pictures;
  addPlayPictures(pictures);
  addFontPictures(pictures);
  addScreenPictures(pictures);
  addSlidePictures(pictures);
  addWorldPagePictures(pictures);
  return pictures;
}

}  // namespace artgen
