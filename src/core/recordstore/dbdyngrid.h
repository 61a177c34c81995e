#pragma once

#include <string>
#include <vector>

#include "recordstore/dbfilehandler.h"

// The record table: rows of text cells bound to one or more record files, every change written
// through to the row's file at once.
namespace kb {

enum class mergesubfieldrule {
  mergesubfields_default,
  mergesubfields_use1,
  mergesubfields_use2,
  mergesubfields_pref1,
  mergesubfields_pref2
};

class TDbDynGrid : public TDbDynGridFileHandler {
 public:
  explicit TDbDynGrid(std::string setdebugname);
  ~TDbDynGrid() override;

  bool db_createfile(const std::string& datei, std::int64_t cc,
                     const Rindexeinstellungen& indexeinst, const std::string& ctype,
                     const std::vector<std::string>& cparameter);
  bool db_init(const std::string& dpfad, const std::vector<std::string>& dnamen,
               std::uint8_t memorymode);
  bool db_initexport(const std::string& dpfad, const std::vector<std::string>& dnamen,
                     TExportEvent dsCallback);
  bool db_done();
  std::int64_t db_getmode() const { return fdbmode; }

  std::int64_t db_addrow(const dbrowdata& newdata);
  bool db_updaterow(std::int64_t r, const dbrowdata& updateddata);
  bool db_delrow(std::int64_t r);
  bool db_getrow(std::int64_t r, dbrowdata& dbdata);
  bool db_checkrow(std::int64_t r);
  bool db_getrecinf(std::int64_t r, std::string& dname, std::int64_t& rec) const;
  std::string db_getdbfilesinf() const;

  std::string getcell(std::int64_t c, std::int64_t r);
  std::string getcellRaw(std::int64_t c, std::int64_t r);
  // Whether the cell holds exactly this text (an unloaded cell never does); no copy is made.
  bool cellequals(std::int64_t c, std::int64_t r, std::string_view text);
  void setcell(std::int64_t c, std::int64_t r, std::string_view strdaten);
  std::int64_t indexofCIS(std::string_view ssearchkey, std::int64_t col, std::int64_t optrowoffset);
  std::int64_t indexof(std::string_view ssearchkey, std::int64_t col, std::int64_t optrowoffset);

  std::int64_t colcount() const { return static_cast<std::int64_t>(fdaten.size()); }
  std::int64_t rowcount() const { return fdaten.empty() ? 0 : ferc; }
  std::int64_t intenalmrc() const { return fmrc; }
  void setupdateonsetcell(bool value) { fdbfileupdateonsetcell = value; }
  std::string rowinformation(std::int64_t r) const;
  TExtCriticalSection& basesection() { return fcs_Base; }

  static std::string getsubfield(std::string_view field, std::size_t subindex);
  static bool setsubfield(std::string& field, std::size_t subindex, std::string_view wert);
  static std::string createsubfieldstring(std::size_t subfields);
  static bool mergesubfields(std::string_view subfields1, std::string_view subfields2,
                             const std::vector<mergesubfieldrule>& rules, std::string& subfields);

 protected:
  void setcolcount_i(std::int64_t columns) override;
  void setrowcount_i(std::int64_t rows) override;

 private:
  void clearlocked();
  bool checkrowlocked(std::int64_t r) const;
  std::string_view cellview(std::int64_t c, std::int64_t r) const;
  bool fdbfileupdateaktiv = true;
  bool fdbfileupdateonsetcell = false;
};

// Conversion of record files of the revisions A and B to revision C.
class TDBdyngridimport {
 public:
  static bool checkheaderrevision(const std::string& datei, bool& istkonvertierbaredatei);
  // Moves the old file aside (name + ".oldrevision" + time stamp) and writes it anew as
  // revision C. False when the conversion failed (the old file stays aside as backup).
  static bool convert(const std::string& datei, const std::function<void(int)>& progress = nullptr);
};

}  // namespace kb
