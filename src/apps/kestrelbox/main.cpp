#include "app/mainprogram.h"

int main(int argc, char** argv) {
  return kb::gui::runmainprogram(argc, argv);
}
