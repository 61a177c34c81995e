#pragma once

#include <map>
#include <string>

#include "foundation/programvalues.h"
#include "processing/statusmodel.h"
#include "support/testsupport.h"

// What the organising tests share: a data folder of their own for the journals, and a picture
// of a folder tree to compare before and after.
namespace kb::test {

// Sets APPDATA to a fresh folder and lets the journal find its data folder there, for the
// lifetime of the object.
class TJournalUmgebung {
 public:
  TJournalUmgebung() : appdata_("APPDATA", daten_.path().c_str()) {
    alt_ = programvalues().datafolder;
    programvalues().datafolder.clear();
  }
  ~TJournalUmgebung() { programvalues().datafolder = alt_; }
  TJournalUmgebung(const TJournalUmgebung&) = delete;
  TJournalUmgebung& operator=(const TJournalUmgebung&) = delete;

  const std::string& daten() const { return daten_.path(); }

 private:
  TTempDir daten_;
  TEnvVar appdata_;
  std::string alt_;
};

// A status window whose user presses "Abbrechen" as soon as the progress reaches `bei`.
class TAbbruchBei final : public iStatusView {
 public:
  TAbbruchBei(TStatusModel& status, std::int32_t bei) : status_(status), bei_(bei) {
    status_.setview(this);
  }
  ~TAbbruchBei() override { status_.setview(nullptr); }
  TAbbruchBei(const TAbbruchBei&) = delete;
  TAbbruchBei& operator=(const TAbbruchBei&) = delete;

  bool visible() const override { return true; }
  void processmessages() override {}
  void refresh(const RStatusTexts& texts) override {
    if (!gedrueckt_ && texts.progresspos >= bei_) {
      gedrueckt_ = true;
      status_.closequery();
    }
  }
  void finish(bool) override {}

 private:
  TStatusModel& status_;
  std::int32_t bei_;
  bool gedrueckt_ = false;
};

// Every entry below `wurzel` by its relative path: a file as its content and mode, a folder as
// "<dir>".
std::map<std::string, std::string> baum(const std::string& wurzel);

}  // namespace kb::test
