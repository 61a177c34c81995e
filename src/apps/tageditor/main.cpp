#include "tageditor/tageditorprogram.h"

int main(int argc, char** argv) {
  return kb::gui::runtageditorprogram(argc, argv);
}
