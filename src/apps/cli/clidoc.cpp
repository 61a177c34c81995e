/*
 * A build-time tool that writes the manual page and the bash completion, both generated from the
 * CLI's command table, to the two given paths.
 */
#include <cstdio>
#include <string>

#include "cli.h"
#include "clidoc.h"
#include "platform/sysinfo.h"

namespace {

bool writefile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose is checked as well, because buffered data can fail to reach the file only when it is
  // closed.
  if (std::fclose(file) != 0 || !written) {
    std::perror(path);
    return false;
  }
  return true;
}

}  // namespace

// Writes the manual page and the bash completion of kestrelbox-cli from its command table.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kb_clidoc MANPAGE COMPLETION\n", stderr);
    return 2;
  }
  const std::string version = kb::GetAppVersionStr(true);
  // && stops after a failed man page, so the completion is then not written.
  const bool ok = writefile(argv[1], kb::cli::climanpage(kb::cli::clicommands(), version)) &&
                  writefile(argv[2], kb::cli::clicompletion(kb::cli::clicommands(), version));
  return ok ? 0 : 1;
}
