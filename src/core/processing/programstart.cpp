/*
 * Runs the start steps in a fixed order and returns false early when startupfolderchecks fails.
 * The settings are loaded after the working lists are created, and the debug log starts last, only
 * when the loaded settings enable it.
 */
#include "processing/programstart.h"

#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/debuglog.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "mediainfo/filetypes.h"
#include "platform/sysinfo.h"
#include "tables/workinglists.h"

namespace kb {

std::string debugstarttext() {
  const RProgramValues& values = programvalues();
  return std::string(konst::produktname) + " " + values.versiontext +
         " RP: " + values.programfolder + " WP: " + values.datafolder;
}

bool programstart() {
  speicherverwaltungeinstellen();
  initprogramfolders();
  RProgramValues& values = programvalues();
  values.versiontext = programversiontext(values.storepackage);
  // Everything after this needs the folders the check accepted.
  if (!startupfolderchecks()) return false;
  initfiletypes("", "", "");
  ar_Dateien_init();
  ar_doppelt_init();
  ar_sortlist_init();
  ar_Dateien2_init();
  loadsettings();
  // Must follow loadsettings, since the flag comes from the loaded settings.
  if (settings().debugstart) debugstart(debugstarttext(), values.datafolder);
  return true;
}

}  // namespace kb
