#include <cstdio>
#include <string_view>

#include "app/mainprogram.h"
#include "platform/sysinfo.h"

int main(int argc, char** argv) {
  // Answered before any window, data folder or display is needed.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("kestrelbox %s\n", kb::GetAppVersionStr(true).c_str());
    return 0;
  }
  return kb::gui::runmainprogram(argc, argv);
}
