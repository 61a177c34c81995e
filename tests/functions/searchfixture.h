#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "platform/fileops.h"
#include "processing/executer.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb::test {

using Partition = std::set<std::set<std::string>>;

// A data folder, a media folder whose files make up the file list, and a dispatcher loop that
// runs a search to its end.
class TSearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = setuidispatcher(loop);
    programvalues().datafolder = data.path();
    ar_Dateien_init();
    ar_doppelt_init();
  }
  void TearDown() override {
    stopmulticore();
    setuidispatcher(previous);
  }

  std::string file(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    writefile(path, content);
    appendopenlastrow(ar_Dateien(), path);
    return path;
  }

  // Starts a search through `start` (which receives the hooks) and runs it to its end; the
  // groups of the saved result.
  Partition run(const std::function<bool(RSuchHooks)>& start) {
    bool done = false;
    finished = false;
    RSuchHooks hooks{nullptr, nullptr, [&](bool ok) {
                       done = true;
                       finished = ok;
                     }};
    if (!start(std::move(hooks))) return {};
    loop->rununtil([&] { return done; });
    return saved();
  }

  // The saved result: its groups, and the detail texts by path.
  Partition saved(std::map<std::string, std::string>* details = nullptr) {
    Partition groups;
    const RErgebnis result = leseergebnis();
    if (result.status == RLadestatus::keinedaten) return groups;
    EXPECT_EQ(result.status, RLadestatus::ok);
    for (const RErgebnisgruppe& group : result.gruppen) {
      std::set<std::string> files;
      for (const RErgebnisdatei& file : group.dateien) {
        EXPECT_EQ(file.markierung, "9999");
        files.insert(file.pfad);
        if (details) (*details)[file.pfad] = file.detail;
      }
      groups.insert(files);
    }
    return groups;
  }

  TTempDir data;
  TTempDir media;
  TRecorder recorder;
  std::shared_ptr<TLoopDispatcher> loop = std::make_shared<TLoopDispatcher>();
  std::shared_ptr<iUiDispatcher> previous;
  bool finished = false;
};

}  // namespace kb::test
