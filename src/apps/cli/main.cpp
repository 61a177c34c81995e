#include <csignal>
#include <cstdio>

#include "cli.h"
#include "clicatalogue.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with "File too large" and is reported, instead of the
  // signal ending the program in the middle of its work.
  std::signal(SIGXFSZ, SIG_IGN);
  kb::cli::loadclitranslation();
  return kb::cli::runcli(argc, argv, stdout, stderr);
}
