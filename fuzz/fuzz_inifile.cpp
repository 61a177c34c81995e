// The settings file is edited by hand now and then; any content must read without harm.
#include "foundation/inifile.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  kb::TIniFile ini(kb::fuzz::asfile(data, size));
  for (const auto& section : ini.sections()) {
    (void)ini.readstring(section, "verz1", "");
    (void)ini.readinteger(section, "UCOUNT", 0);
    (void)ini.readbool(section, "DebugStart", false);
  }
  ini.writestring("KONFIG", "userid", "ABC");
  ini.erasesection("FORM_Mainform");
  return 0;
}
