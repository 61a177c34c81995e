#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"

// Running a peer program (mutagen through python3, ffprobe, metaflac ...) on a file a test wrote.
namespace kb::test {

// Its standard output; a failure of a run expected to succeed fails the test.
inline std::string runpeer(const std::vector<std::string>& args, bool expectok = true) {
  std::string out;
  std::string err;
  const bool ok = runprocesscaptured(args, out, err, 120000, 1 << 24);
  if (expectok && !ok) ADD_FAILURE() << args[0] << " failed: " << err;
  return out;
}

// A python3 script given the file as its first argument.
inline std::string python(const std::string& script, const std::string& file) {
  return runpeer({"/usr/bin/python3", "-c", script, file});
}

}  // namespace kb::test
