/*
 * Converts the files of the list with an external encoder. `pruefekonvertierung` checks the
 * settings and options, `konvertiervorlage` joins the command template, and `konvertierplan` fixes
 * each row's output and the reason, if any, to skip it. `TKonvertierung::start` builds the
 * template and plan before any worker starts; the workers then only read them, call `konvertiere`
 * per plan entry and count outcomes in atomics. Each conversion writes into a temporary folder
 * beside its output and is renamed into place. The end callback clears `running_`, runs the hooks
 * and reports the counts.
 */
#include "functions/organise/konvertierung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "functions/organise/opsupport.h"
#include "platform/fileops.h"
#include "platform/process.h"
#include "processing/executer.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

// The largest int32, passed as the maximum of the progress bar's first position.
constexpr std::int32_t unbounded = 2147483647;

// Text of only whitespace counts as empty, so a blank setting fails the checks below.
bool leer(std::string_view text) {
  return trim(text).empty();
}

std::string selbsttext() {
  return tr("Ausgabedatei ist gleich der Eingabedatei, Datei wird übersprungen.");
}

std::string fehlschlag(std::string_view grund) {
  return tr("Dateikonvertierung fehlgeschlagen:") + " " + std::string(grund);
}

// Where an output lands, whatever path names its folder: the folder's identity and the name, or
// the plain path when the folder cannot be examined (the encoder will fail there anyway). The
// outputs of a list come folder by folder, so the last folder's identity is kept.
class TAusgabeschluessel {
 public:
  // `dateiid` is called only when the folder differs from the previous call's. The prefix "i" or
  // "p" keeps identity keys and plain-path keys apart. Example: "/m/a.flac" in a folder with dev 2
  // and ino 77 gives "i2:77/a.flac", the same key as any other path reaching that folder.
  std::string operator()(const std::string& ausgabe) {
    std::string ordner = organise::elternordner(ausgabe);
    if (ordner != ordner_) {
      id_ = dateiid(ordner);
      ordner_ = std::move(ordner);
    }
    if (!id_) return "p" + ausgabe;
    return "i" + std::to_string(id_->dev) + ":" + std::to_string(id_->ino) + "/" +
           organise::eintragname(ausgabe);
  }

 private:
  std::string ordner_;
  std::optional<RDateiId> id_;
};

// Flushes a finished file before it takes the place of an earlier one, so that a crash cannot
// leave the earlier file replaced by an empty one.
bool flush(const std::string& datei) {
  // False when the file cannot be opened or `fsync` fails; `konvertiere` then treats the
  // conversion as failed.
  TUniqueFd fd(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

}  // namespace

// A ';' is appended so the last entry is collected too. Entries are not trimmed, and ";;" yields
// an empty entry. `gewaehlt` ends at the last entry containing `vorwahl`, ignoring ASCII case.
// Example: "128;192;320" with "192" gives three entries and `gewaehlt` 1. Blank text gives a
// default `RAuswahl`.
RAuswahl auswahlliste(std::string_view text, std::string_view vorwahl) {
  RAuswahl auswahl;
  std::string liste = trim(text);
  if (liste.empty()) return auswahl;
  if (liste.back() != ';') liste += ';';
  const std::string gesucht = lowercaseascii(vorwahl);
  std::size_t anfang = 0;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (liste[i] != ';') continue;
    auswahl.eintraege.push_back(liste.substr(anfang, i - anfang));
    anfang = i + 1;
    if (!gesucht.empty() &&
        lowercaseascii(auswahl.eintraege.back()).find(gesucht) != std::string::npos)
      auswahl.gewaehlt = static_cast<int>(auswahl.eintraege.size()) - 1;
  }
  return auswahl;
}

// True when any of the five encoder settings is blank.
bool encoderunvollstaendig(const RSettings& s) {
  return leer(s.extencodercmd) || leer(s.extencoderformats) || leer(s.extencoderauswahlbitrate) ||
         leer(s.extencoderauswahlsamplingrate) || leer(s.extencoderauswahlchannels);
}

// The first failed check wins; the list check's result is returned unchanged, and every check here
// sets the warning flag.
std::optional<RStartfehler> pruefekonvertierung(const TdynGrid& dateien, const RSettings& s,
                                                const RKonvertierOptionen& o) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  if (leer(s.extencodercmd))
    return RStartfehler{tr("Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!"), true};
  if (leer(o.format)) return RStartfehler{tr("Es muss ein Ausgabeformat gewählt werden!"), true};
  if (o.format.find('/') != std::string::npos)
    return RStartfehler{tr("Das Ausgabeformat darf kein \"/\" enthalten!"), true};
  if (o.ausgabeordner && leer(*o.ausgabeordner))
    return RStartfehler{
        tr("Es muss ein Ausgabeverzeichnis gewählt werden oder die Option deaktiviert werden!"),
        true};
  // Only options that are set are checked: an option set to blank text fails, an unset one is
  // fine.
  for (const auto* wert : {&o.bitrate, &o.samplingrate, &o.kanaele, &o.startpunkt})
    if (*wert && leer(**wert)) return RStartfehler{tr("Bitte gewählte Paramter ausfüllen!"), true};
  return std::nullopt;
}

// The fragments are joined by single spaces, so an empty fragment leaves a double space. Each set
// option adds its parameter name and value before the output parameter. `buildcommand` later fills
// in source and output.
std::string konvertiervorlage(const RSettings& s, const RKonvertierOptionen& o) {
  std::string vorlage =
      s.extencodercmd + " " + s.extencoderparamfrei + " " + s.extencoderparamin + " ";
  const std::pair<const std::string*, const std::optional<std::string>*> parameter[] = {
      {&s.extencoderparambitrate, &o.bitrate},
      {&s.extencoderparamsamplingrate, &o.samplingrate},
      {&s.extencoderparamchannels, &o.kanaele},
      {&s.extencoderparamoffset, &o.startpunkt}};
  for (const auto& [name, wert] : parameter)
    if (*wert) vorlage += *name + " " + **wert + " ";
  return vorlage + s.extencoderparamout;
}

// Example: "/m/a.mp3" with "ogg" and no folder gives "/m/a.ogg"; with folder "/out" it gives
// "/out/a.ogg".
std::string ausgabedatei(std::string_view quelle, std::string_view format,
                         std::string_view ordner) {
  // ".ogg" typed for "ogg" must not give "name..ogg".
  std::string ohne = trim(format);
  if (!ohne.empty() && ohne[0] == '.') ohne.erase(0, 1);
  const std::string endung = "." + ohne;
  const std::string ziel = trim(ordner);
  std::string basis;
  if (ziel.empty()) {
    basis = std::string(quelle);
  } else {
    basis = ziel;
    if (basis.back() != '/') basis += '/';
    basis += organise::eintragname(quelle);
  }
  // Only a dot after the last '/' ends a file name, so "/m.d/song" becomes "/m.d/song.ogg" and is
  // not cut at "m".
  const std::size_t name = basis.rfind('/') == std::string::npos ? 0 : basis.rfind('/') + 1;
  const std::size_t punkt = basis.rfind('.');
  if (punkt != std::string::npos && punkt >= name) basis.resize(punkt);
  return basis + endung;
}

// Rows with a blank path are skipped in both passes, so plan index and row index can differ. A
// skip reason is chosen in this order: the output is the source itself, the output is another
// source of the run, or an earlier row already produces the same output.
std::vector<RKonvertierPosten> konvertierplan(const TdynGrid& dateien, const std::string& vorlage,
                                              const RKonvertierOptionen& o) {
  std::vector<RKonvertierPosten> plan;
  const std::int32_t rows = dateien.rowcount();
  // Every source of the run by its identity: no output may take the place of one, be it the
  // source's own output or another's (a.mp3 and a.flac converted to flac).
  std::unordered_map<RDateiId, std::string, RDateiIdHash> quellen;
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::string quelle(dateien.getcellRaw(dateien::pfad, i));
    if (leer(quelle)) continue;
    // A source whose identity cannot be read is not recorded; for sources sharing one identity the
    // first path is kept.
    if (const auto id = dateiid(quelle)) quellen.emplace(*id, quelle);
  }
  // The source whose output a key already is.
  std::unordered_map<std::string, std::string> ausgaben;
  TAusgabeschluessel ausgabeschluessel;
  const std::string ordner = o.ausgabeordner.value_or(std::string());
  for (std::int32_t i = 0; i < rows; ++i) {
    std::string quelle(dateien.getcellRaw(dateien::pfad, i));
    if (leer(quelle)) continue;
    RKonvertierPosten posten;
    posten.ausgabe = ausgabedatei(quelle, o.format, ordner);
    posten.argumente = buildcommand(vorlage, quelle, posten.ausgabe);
    // An output that does not exist yet has no identity and so cannot match a source.
    const auto ausgabeid = dateiid(posten.ausgabe);
    const auto andere = ausgabeid ? quellen.find(*ausgabeid) : quellen.end();
    if (posten.ausgabe == quelle || gleichedatei(posten.ausgabe, quelle)) {
      posten.grund = selbsttext();
    } else if (andere != quellen.end()) {
      posten.grund = formattext(
          tr("Die Ausgabedatei ist die Quelldatei %s dieses Laufs, Datei wird übersprungen."),
          {andere->second});
    } else {
      // Only the first row producing a key inserts it; later rows get a reason naming that first
      // source.
      const auto [wo, neu] = ausgaben.emplace(ausgabeschluessel(posten.ausgabe), quelle);
      if (!neu)
        posten.grund =
            formattext(tr("Die Ausgabedatei wird schon aus %s erzeugt, Datei wird übersprungen."),
                       {wo->second});
    }
    posten.quelle = std::move(quelle);
    plan.push_back(std::move(posten));
  }
  return plan;
}

// A planned reason skips the entry without running the encoder. Otherwise the encoder writes into
// a fresh folder next to the output, and only a regular file it left there is renamed over the
// output. The temporary folder is removed on every path.
RKonvertierErgebnis konvertiere(const RKonvertierPosten& posten, const std::string& vorlage,
                                std::int32_t zeitlimitms, std::string& meldung) {
  meldung.clear();
  if (!posten.grund.empty()) {
    meldung = posten.grund;
    return RKonvertierErgebnis::uebersprungen;
  }
  std::string ordner = organise::elternordner(posten.ausgabe) + "/.kb-umwandlung-XXXXXX";
  // A path beginning with "//" loses one slash.
  if (ordner.compare(0, 2, "//") == 0) ordner.erase(0, 1);
  // `mkdtemp` replaces the X's in `ordner` itself, so `aufraeumen` removes the folder actually
  // made.
  if (::mkdtemp(ordner.data()) == nullptr) {
    meldung = fehlschlag(errortext(errno));
    return RKonvertierErgebnis::fehlgeschlagen;
  }
  const std::string zwischen = ordner + "/" + organise::eintragname(posten.ausgabe);
  const auto aufraeumen = [&ordner] {
    std::error_code ec;
    std::filesystem::remove_all(ordner, ec);
  };
  std::string fehlertext;
  if (!runprocess(buildcommand(vorlage, posten.quelle, zwischen), fehlertext, zeitlimitms)) {
    aufraeumen();
    meldung = fehlschlag(fehlertext);
    return RKonvertierErgebnis::fehlgeschlagen;
  }
  struct stat st {};
  // `lstat` keeps a link left by the encoder from being accepted as its output.
  if (::lstat(zwischen.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    aufraeumen();
    meldung = fehlschlag(tr("Der Encoder hat keine Ausgabedatei geschrieben."));
    return RKonvertierErgebnis::fehlgeschlagen;
  }
  // The plan looked before the run; a link made since must not let the output replace its source.
  if (gleichedatei(posten.ausgabe, posten.quelle)) {
    aufraeumen();
    meldung = selbsttext();
    return RKonvertierErgebnis::uebersprungen;
  }
  struct stat alt {};
  // Only when something already exists at the output is the new file flushed first. `errno` is
  // taken before `aufraeumen`, whose removal could change it.
  const bool ersetzt = ::lstat(posten.ausgabe.c_str(), &alt) == 0;
  if ((ersetzt && !flush(zwischen)) || ::rename(zwischen.c_str(), posten.ausgabe.c_str()) != 0) {
    const int fehler = errno;
    aufraeumen();
    meldung = fehlschlag(errortext(fehler));
    return RKonvertierErgebnis::fehlgeschlagen;
  }
  aufraeumen();
  return RKonvertierErgebnis::umgewandelt;
}

std::string standtext(const RKonvertierStand& stand) {
  return formattext(tr("%d umgewandelt, %d übersprungen, %d fehlgeschlagen"),
                    {std::to_string(stand.umgewandelt), std::to_string(stand.uebersprungen),
                     std::to_string(stand.fehlgeschlagen)});
}

// Each counter is loaded on its own, so during a run the three values need not come from one
// instant.
RKonvertierStand TKonvertierung::stand() const {
  return {umgewandelt_.load(), uebersprungen_.load(), fehlgeschlagen_.load()};
}

// Returns false without any hook when a run is already active or the list check fails. After
// `functionstarted`, every false return also calls `functionended`; on true the end callback calls
// it. Declining the confirmation returns false.
bool TKonvertierung::start(const RSettings& s, const RKonvertierOptionen& o,
                           const RKonvertierHooks& hooks, bool fragen) {
  if (running_.load() || multicoreactive()) return false;
  if (const auto fehler = pruefedateiliste(ar_Dateien())) {
    messages().information(fehler->text);
    return false;
  }
  hooks_ = hooks;
  if (hooks_.functionstarted) hooks_.functionstarted();
  speicherfreigabe(false, "Funktionsstart");
  try {
    if (const auto fehler = pruefekonvertierung(ar_Dateien(), s, o)) {
      if (fehler->warnung)
        messages().warning(fehler->text);
      else
        messages().information(fehler->text);
    } else if (!fragen ||
               messages().confirmation(tr("Wollen die gewählte Funktion jetzt starten?"))) {
      debuglog("Crosscoding");
      vorlage_ = konvertiervorlage(s, o);
      zeitlimitms_ = o.zeitlimitms;
      plan_ = konvertierplan(ar_Dateien(), vorlage_, o);
      // The counters are reset before the workers start, so `stand` reads only this run's counts.
      umgewandelt_ = 0;
      uebersprungen_ = 0;
      fehlgeschlagen_ = 0;
      TStatusModel& frame = statusframe();
      frame.setcaption(tr("Formatumwandlung"));
      frame.show();
      frame.setaktion(tr("Formatumwandlung"));
      frame.pos(0, unbounded, "-", false, false);
      running_ = true;
      // Items are numbered 1 to the plan's size, hence `i - 1` below.
      const bool started = startmulticore(
          o.threads, Rthreadinitdata{}, 1, static_cast<std::int32_t>(plan_.size()),
          [this](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
            // When `abgebrochenoderwarten` reports true, the item returns false without
            // converting.
            if (abgebrochenoderwarten(statusframe())) return false;
            const RKonvertierPosten& posten = plan_[static_cast<std::size_t>(i - 1)];
            std::string meldung;
            RKonvertierErgebnis ergebnis;
            try {
              ergebnis = konvertiere(posten, vorlage_, zeitlimitms_, meldung);
            } catch (const std::exception& e) {
              ergebnis = RKonvertierErgebnis::fehlgeschlagen;
              meldung = e.what();
            }
            switch (ergebnis) {
              // A conversion returns without `dosynexec`; only skipped and failed items pass
              // source and message on in `strpar` 7 and 8.
              case RKonvertierErgebnis::umgewandelt:
                ++umgewandelt_;
                return true;
              case RKonvertierErgebnis::uebersprungen:
                ++uebersprungen_;
                break;
              case RKonvertierErgebnis::fehlgeschlagen:
                ++fehlgeschlagen_;
                break;
            }
            data.strpar[7] = posten.quelle;
            data.strpar[8] = meldung;
            dosynexec = true;
            return true;
          },
          laufmeldung,
          [this](std::int32_t pos, std::int32_t max, const std::string&, bool finished, bool failed,
                 const std::string&) {
            TStatusModel& frame = statusframe();
            frame.fortschritt(pos, max, "-", false, false);
            // Until the run finishes or fails, only the progress is updated.
            if (!finished && !failed) return;
            // `running_` is cleared before the hooks, so `start` may be called again from them.
            running_ = false;
            if (finished) {
              frame.setaktion(tr("Abgeschlossen"));
              frame.closeframe();
            } else {
              frame.setaktion(tr("Abgebrochen"));
            }
            speicherfreigabe(false, "Funktionsende");
            if (hooks_.functionended) hooks_.functionended();
            if (hooks_.ende) hooks_.ende(finished);
            // An abort closes the frame with its log: the counts are told either way.
            messages().information((finished ? tr("Fertig!") : tr("Abgebrochen")) + "\n" +
                                   standtext(stand()));
          },
          "");
      if (started) return true;
      // The workers did not start, so the run is marked not running and falls through to the end
      // handling.
      running_ = false;
    }
  } catch (const std::exception& e) {
    running_ = false;
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  // Reached on every path that did not start workers.
  speicherfreigabe(false, "Funktionsende");
  if (hooks_.functionended) hooks_.functionended();
  return false;
}

// One instance for the program, constructed on the first call.
TKonvertierung& konvertierung() {
  static TKonvertierung instance;
  return instance;
}

}  // namespace kb
