#include <cstdio>

#include "cli.h"
#include "clicatalogue.h"

int main(int argc, char** argv) {
  kb::cli::loadclitranslation();
  return kb::cli::runcli(argc, argv, stdout, stderr);
}
