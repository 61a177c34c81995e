// The bitmap the image decoder program writes is outside input: header checks and the grids.
#include <stdexcept>

#include "fingerprint/afpimage.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::RAFP afp;
  std::string error;
  try {
    (void)kb::TAFPImageAnalysis::CreateAfp(data, size, afp, error);
  } catch (const std::domain_error&) {
    // a dark image: reported as a failed decoding
  }
  return 0;
}
