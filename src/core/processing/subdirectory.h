#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileops.h"
#include "tables/dyngrid.h"

// The directory scanner: reads a folder tree breadth-first into a list of folders (its queue) and
// a list of files, filtered by extension, skipping excluded folder names, optionally deleting
// empty folders. A view (the GUI's scanner window, or none) shows progress and can cancel.
namespace kb {

class iScannerView {
 public:
  virtual ~iScannerView() = default;
  virtual void show() = 0;
  virtual void close() = 0;
  // Closing the window cancels a scan.
  virtual bool visible() const = 0;
  virtual void setcaption(std::string_view text) = 0;
  virtual void setcurrentfolder(std::string_view text) = 0;
  virtual void setstatus(std::string_view text) = 0;
  virtual void setactivity(std::string_view text) = 0;
  virtual void setbuttoncaption(std::string_view text) = 0;
  virtual void clearlog() = 0;
  virtual void addlog(std::string_view line) = 0;
  virtual void processmessages() = 0;
};

// A scanner without window (command line, tests): keeps the log, can be cancelled from any thread.
class THeadlessScannerView : public iScannerView {
 public:
  void show() override { shown_.store(true); }
  void close() override { shown_.store(false); }
  bool visible() const override { return shown_.load() && !cancelled_.load(); }
  void setcaption(std::string_view) override {}
  void setcurrentfolder(std::string_view) override {}
  void setstatus(std::string_view) override {}
  void setactivity(std::string_view) override {}
  void setbuttoncaption(std::string_view) override {}
  void clearlog() override { log_.clear(); }
  void addlog(std::string_view line) override { log_.emplace_back(line); }
  void processmessages() override {}

  void cancel() { cancelled_.store(true); }
  const std::vector<std::string>& log() const { return log_; }

 private:
  std::atomic<bool> shown_{false};
  std::atomic<bool> cancelled_{false};
  std::vector<std::string> log_;
};

class Tsubdirectory {
 public:
  Tsubdirectory();

  // None: the scanner works without a window again.
  void setview(iScannerView* view) { view_ = view != nullptr ? view : &headless_; }
  iScannerView* view() const { return view_; }

  // Reads the tree below `verz` into `sd_verzeichnisse` and `sd_dateien`. `scanext`: extension
  // list (empty: every file); `unterverz`: descend into subfolders.
  void Leseverzeichnis(std::string_view verz, std::string_view scanext, bool unterverz,
                       bool leereverzentfernen, bool debugaktiv);
  void clear();

  TdynGrid& sd_verzeichnisse() { return verzeichnisse_; }
  TdynGrid& sd_dateien() { return dateien_; }
  // The identity of the file of each row of `sd_dateien`, taken while reading its folder (none
  // when it could not be examined).
  const std::vector<std::optional<RDateiId>>& sd_ids() const { return ids_; }
  // True while `Leseverzeichnis` runs (it lets the user interface work meanwhile).
  bool busy() const { return busy_; }
  // The folder names left out, after the expansion of %NAME% entries.
  const std::vector<std::string>& exclusions() const { return exclusions_; }
  bool logged() const { return loglines_ > 0; }

 private:
  void readfolder(const std::string& f, const std::string& scanext, bool unterverz,
                  bool leereverzentfernen, bool debugaktiv);
  bool excluded(std::string_view name) const;
  void log(const std::string& line);
  void status(std::string_view text);

  TdynGrid verzeichnisse_;
  TdynGrid dateien_;
  std::vector<std::optional<RDateiId>> ids_;
  bool busy_ = false;
  std::vector<std::string> exclusions_;
  THeadlessScannerView headless_;
  iScannerView* view_;
  std::string shownstatus_;
  int loglines_ = 0;
};

// The program's scanner; its lists are emptied by `speicherfreigabe` with `alles`.
Tsubdirectory& subdirectory();

// The exclusion table with "%NAME%" entries replaced by their environment values.
std::vector<std::string> ausschlussliste();

}  // namespace kb
