#include <cstdio>

#include "cli.h"

int main(int argc, char** argv) {
  return kb::cli::runcli(argc, argv, stdout, stderr);
}
