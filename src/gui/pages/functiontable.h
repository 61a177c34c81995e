#pragma once

#include <QString>
#include <string>
#include <vector>

// The functions of the assistant as the function selection page offers them: main button,
// sub-menu button (empty for a direct function), page class, page caption and describing texts.
namespace kb::gui {

struct RFunktion {
  int hauptmenue;  // index into hauptmenues()
  QString knopf;   // sub-menu button, or the main button itself for a direct function
  const char* seite;
  QString titel;
  QString beschreibung;
  bool naechsteseiteselbst = false;  // the function page follows at once (no file selection)
};

struct RHauptmenue {
  QString knopf;
  QString beschreibung;
  bool direkt;  // no sub-menu: the button chooses the function itself
};

const std::vector<RHauptmenue>& hauptmenues();
const std::vector<RFunktion>& funktionen();
// The caption of a function page.
QString funktionstitel(const char* seite);

// The names under which the organising pages record their runs in the journal (the command line
// uses the same names).
inline constexpr const char* lauf_sorttags = "sort tags";
inline constexpr const char* lauf_sortnamen = "sort names";
inline constexpr const char* lauf_namenaustags = "rename from-tags";
inline constexpr const char* lauf_tagsausnamen = "tag from-names";
inline constexpr const char* lauf_schema = "rename scheme";
inline constexpr const char* lauf_tagsbatch = "tag batch";
// The caption of the function that made a recorded run, or the journal's name of it.
QString lauftitel(const std::string& funktion);

}  // namespace kb::gui
