#include <cstdio>
#include <string_view>

#include "platform/sysinfo.h"
#include "tageditor/tageditorprogram.h"

int main(int argc, char** argv) {
  // Answered before any window, data folder or display is needed.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("kestrelbox-tageditor %s\n", kb::GetAppVersionStr(true).c_str());
    return 0;
  }
  return kb::gui::runtageditorprogram(argc, argv);
}
