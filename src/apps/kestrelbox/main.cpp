#include "app/application.h"

int main(int argc, char** argv) {
  return kb::gui::runmainprogram(argc, argv);
}
