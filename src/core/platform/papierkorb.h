#pragma once

#include <string>

// The desktop trash as file managers share it: a trash folder holds "files" (the trashed
// entries) and "info" (one NAME.trashinfo per entry with its original path and the time of
// deletion). A file goes to the home trash ($XDG_DATA_HOME/Trash) when it lies on the same file
// system, else to the trash at the top of its own file system ($topdir/.Trash/$uid when an
// administrator prepared $topdir/.Trash, else $topdir/.Trash-$uid). A file is only ever renamed
// into a trash, never copied: a file system without a usable trash makes the deletion fail.
namespace kb {

struct RPapierkorbEintrag {
  std::string papierkorb;  // the trash folder holding "files" and "info"
  std::string name;        // the entry's name in "files"
  std::string original;    // the absolute path the file had
  std::string loeschzeit;  // "2026-12-14T18:30:00", local time, as in the info file

  std::string dateipfad() const;  // papierkorb/files/name
  std::string infopfad() const;   // papierkorb/info/name.trashinfo
};

// The trash folder that takes `datei` (created with its two folders when missing); empty with the
// reason in `fehler` when there is none that may be used.
std::string papierkorbfuer(const std::string& datei, std::string& fehler);

// Moves `datei` (a file or a link; a link is trashed itself) into its trash: the info file is
// written and flushed first, then the file renamed beside it. False with the reason when it was
// not moved; no info file is left behind then.
bool inpapierkorb(const std::string& datei, RPapierkorbEintrag& eintrag, std::string& fehler);
// The same in two steps, for a caller that records where the file will go before it goes:
// `papierkorbreservieren` writes the info file under a name free in the trash; then either
// `papierkorbeinlegen` renames the file there (and on failure removes the info file), or
// `papierkorbfreigeben` removes the info file again.
bool papierkorbreservieren(const std::string& datei, RPapierkorbEintrag& eintrag,
                           std::string& fehler);
bool papierkorbeinlegen(const std::string& datei, const RPapierkorbEintrag& eintrag,
                        std::string& fehler);
void papierkorbfreigeben(const RPapierkorbEintrag& eintrag);
// The entry of a file in "files" of a trash, with the original path it is to go back to.
RPapierkorbEintrag papierkorbeintrag(const std::string& dateipfad, const std::string& original);

// Moves an entry back to its original path (missing folders are made again) and removes its
// info file. Never replaces anything at the original path.
bool auspapierkorb(const RPapierkorbEintrag& eintrag, std::string& fehler);

// Reads an info file: the original path (made absolute against `topdir` when the file holds a
// relative one, as trashes at the top of a file system may) and the deletion time.
bool trashinfolesen(const std::string& infodatei, const std::string& topdir, std::string& original,
                    std::string& loeschzeit);

// The path coding of the info files: every byte but letters, digits, "-_.~" and "/" as %XX.
std::string trashpfadkodieren(const std::string& pfad);
// Back again; false for a malformed escape.
bool trashpfaddekodieren(const std::string& text, std::string& pfad);

}  // namespace kb
