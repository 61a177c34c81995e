#include <cstdlib>
#include <string>

#include "foundation/languagecode.h"

namespace kb {
namespace {

// The CLI speaks the language of the locale, and these tests expect its German texts: a
// developer's English locale must not reach the programs they start. Tests of the language itself
// set the variables they need.
const bool germanlocale = [] {
  const std::string code = localesprachcode();
  if (!code.empty() && code != "DE") ::setenv("LC_ALL", "C.UTF-8", 1);
  return true;
}();

}  // namespace
}  // namespace kb
