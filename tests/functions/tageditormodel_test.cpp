/*
 * Tests the tag editor's model functions that work without a window. These are the texts for each
 * audio header format, the genre list and the mapping of its spellings to ID3v1 genre numbers, and
 * the group list with its origin markers. It also covers names built from tags and file names,
 * stepping through a list of files, and the texts of the file box. The last case stores
 * fingerprints of two recordings in a folder and checks that the title search finds a copy under
 * the stored name.
 */
#include "functions/tageditor/tageditormodel.h"

#include <gtest/gtest.h>

#include "fingerprint/afpdecoder.h"
#include "fingerprint/afpmemory.h"
#include "foundation/texts.h"
#include "functions/tageditor/titelsuche.h"
#include "mediainfo/filetypes.h"
#include "support/testsupport.h"

namespace kb {
namespace {

TEST(TagEditorModel, FormatTextsOfEachFormat) {
  RHeaderinf mpeg;
  mpeg.Format = RHeaderInfFormat::HIF_MPEG;
  mpeg.FormatReadOk = true;
  mpeg.TimeSec = 125.4;
  mpeg.Mpeg.framegr = 417;
  mpeg.Mpeg.headerreadcount = 4800;
  mpeg.Mpeg.vers = "1";
  mpeg.Mpeg.layer = 3;
  mpeg.Mpeg.bitrate = 128;
  mpeg.Mpeg.samplingrate = 44100;
  mpeg.Mpeg.channelmode = "Joint Stereo";
  mpeg.Mpeg.original = true;
  // 125.4 seconds is shown as 02:05, so the fraction is dropped.
  RFormatTexte t = formattexte(mpeg);
  EXPECT_EQ(t.spieldauer, "02:05");
  EXPECT_EQ(t.frames, "417 Bytes/Frame");
  EXPECT_EQ(t.version, "Version 1");
  EXPECT_EQ(t.layer, "Layer 3");
  EXPECT_EQ(t.bitrate, "128 kBit");
  EXPECT_EQ(t.samplingrate, "44100 Hz");
  // The checksum flag was never set, so it reads "Nein".
  EXPECT_EQ(t.pruefsumme, "Nein");
  EXPECT_EQ(t.original, "Ja");
  EXPECT_EQ(t.modus, "Joint Stereo");
  mpeg.isVBR = true;
  t = formattexte(mpeg);
  // With VBR the frame text switches from the frame size to the number of headers read, and the
  // bitrate gets a marker.
  EXPECT_EQ(t.frames, "4800 Frames gelesen");
  EXPECT_EQ(t.bitrate, "128 kBit (VBR)");

  RHeaderinf wav;
  wav.Format = RHeaderInfFormat::HIF_WAV;
  wav.FormatReadOk = true;
  wav.TimeSec = 3;
  // The fields follow WAVEFORMATEX: PCM tag 1, 2 channels, 44100 samples per second, 176400 bytes
  // per second, block align 4, 16 bits, no extra bytes.
  wav.Wave.WaveFormatEx = {1, 2, 44100, 176400, 4, 16, 0};
  t = formattexte(wav);
  // 176400 / 1024 = 172.27, shown as 172 kByte/sec.
  EXPECT_EQ(t.bitrate, "172 kByte/sec");
  EXPECT_EQ(t.modus, "2 Channels");
  EXPECT_EQ(t.samplingrate, "44100 Hz");
  // Fields that WAV does not have stay empty instead of carrying MPEG texts.
  EXPECT_TRUE(t.frames.empty() && t.version.empty() && t.pruefsumme.empty());

  RHeaderinf flac;
  flac.Format = RHeaderInfFormat::HIF_FLAC;
  flac.FormatReadOk = true;
  flac.Flac.totalNumberOfSamples = 441000;
  flac.Flac.samlingRate = 44100;
  flac.Flac.channels = 1;
  t = formattexte(flac);
  EXPECT_EQ(t.frames, "441000 Samples");
  // For FLAC the sampling rate has no "Hz" unit.
  EXPECT_EQ(t.samplingrate, "44100");
  EXPECT_EQ(t.modus, "1 Channels");
  // A header that was never read gives no playing time text.
  EXPECT_TRUE(formattexte(RHeaderinf{}).spieldauer.empty());
}

TEST(TagEditorModel, GenreListSpellingAndLookup) {
  const auto& list = genreliste();
  // 149 items, with the empty item at 0 standing for no genre.
  ASSERT_EQ(list.size(), 149u);
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[1], "A Cappella");
  for (const char* name : {"Alt. Rock", "Drum & Base", "Fast-Fusion", "Folk/Rock", "Gangsta Rap",
                           "Psychedelic", "Rhythmic Soul", "Christian Gangsta", "JPop"})
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
  EXPECT_EQ(std::find(list.begin(), list.end(), "AlternRock"), list.end());
  // The table spelling is not an item, but it still finds the shown item.
  EXPECT_EQ(list[genreposition("AlternRock")], "Alt. Rock");  // the table's spelling finds it
  // An unknown name falls back to the empty item at 0.
  EXPECT_EQ(genreposition("No Such Genre"), 0u);
  // Leading and trailing blanks and letter case do not matter in the lookup.
  EXPECT_EQ(list[genreposition("  alt. rock ")], "Alt. Rock");
  EXPECT_EQ(list[genreposition("Blues")], "Blues");
  // Written back in the table's spelling, so that the ID3v1 writer finds the genre.
  EXPECT_EQ(genretabellenname(genreposition("Alt. Rock")), "AlternRock");
  // Rhythmic Soul goes back as the table's own spelling "Rhytmic Soul".
  EXPECT_EQ(genreindex(genretabellenname(genreposition("Rhythmic Soul"))),
            genreindex("Rhytmic Soul"));
  EXPECT_EQ(genretabellenname(0), "");
}

// Every ID3v1 genre, however the list spells it, shows as its item and is written back as the
// same genre number.
TEST(TagEditorModel, EveryTableGenreShowsAndGoesBackUnchanged) {
  const auto& list = genreliste();
  const std::pair<const char*, const char*> spelledotherwise[] = {
      {"A capella", "A Cappella"},
      {"AlternRock", "Alt. Rock"},
      {"Christian Gangsta Rap", "Christian Gangsta"},
      {"Drum & Bass", "Drum & Base"},
      {"Fast Fusion", "Fast-Fusion"},
      {"Folk-Rock", "Folk/Rock"},
      {"Gangsta", "Gangsta Rap"},
      {"Psychadelic", "Psychedelic"},
      {"Rhytmic Soul", "Rhythmic Soul"}};
  for (const auto& [table, shown] : spelledotherwise) {
    SCOPED_TRACE(table);
    // A result of 255 would mean that the genre table does not know this spelling at all.
    ASSERT_NE(genreindex(table), 255);
    EXPECT_EQ(list[genreposition(table)], shown);
    EXPECT_EQ(genretabellenname(genreposition(table)), table);
  }
  // Every genre number from 0 to genrecount - 1 must have an item other than the empty one and
  // come back as the same number.
  for (int index = 0; index < static_cast<int>(genrecount); ++index) {
    const std::string name = genrename(index);
    SCOPED_TRACE(name);
    const std::size_t position = genreposition(name);
    EXPECT_NE(position, 0u);
    EXPECT_EQ(genreindex(genretabellenname(position)), index);
  }
}

TEST(TagEditorModel, GroupsWithTheirOrigin) {
  TGruppenliste groups;
  // The text is split at "/" and each name trimmed. Car and car count as one row, which then
  // carries both origin letters.
  groups.uebernehmen("Party/ Car /", 'D');
  groups.uebernehmen("car/Work", 'I');
  ASSERT_EQ(groups.zeilen().size(), 3u);
  EXPECT_EQ(groups.zeilen()[0].marker, "[D]");
  EXPECT_EQ(groups.zeilen()[1].name, "Car");
  EXPECT_EQ(groups.zeilen()[1].marker, "[DI]");
  EXPECT_EQ(groups.zeilen()[2].marker, "[I]");
  // Comparison ignores case, so PARTY is a duplicate of Party.
  EXPECT_FALSE(groups.hinzufuegen("PARTY"));  // already there
  groups.leeren(0);
  // After leeren empties row 0, adding reuses that row, and its marker starts empty.
  EXPECT_TRUE(groups.hinzufuegen("Sport"));  // fills the emptied row
  EXPECT_EQ(groups.zeilen()[0].name, "Sport");
  EXPECT_EQ(groups.zeilen()[0].marker, "");
  // text joins the names with "/" in row order.
  EXPECT_EQ(groups.text(), "Sport/Car/Work");
}

TEST(TagEditorModel, NamesFromTagsAndFileNames) {
  RSimpleTags simple;
  RAdvancedTags advanced;
  // Without tags the name is the file name without folder and extension.
  EXPECT_EQ(anzeigename("/m/01 Song.mp3", simple, advanced), "01 Song");
  simple.Title = "Old";
  simple.Artist = "Band";
  EXPECT_EQ(anzeigename("/m/x.mp3", simple, advanced), "Band - Old");
  advanced.Title = "New";
  // The advanced title wins over the simple one.
  EXPECT_EQ(anzeigename("/m/x.mp3", simple, advanced), "Band - New");
  simple.Artist.clear();
  EXPECT_EQ(anzeigename("/m/x.mp3", simple, advanced), "New");

  EXPECT_EQ(ausdateiname("/m/The Band - Song - Live.mp3"),
            (std::pair<std::string, std::string>{"The Band", "Song  Live"}));
  EXPECT_EQ(ausdateiname("/m/Just a title.mp3"),
            (std::pair<std::string, std::string>{"", "Just a title"}));

  // "/" becomes a blank, "?" is dropped, and the extension of the old path is kept.
  EXPECT_EQ(umbenennenvorschlag("/m/x.mp3", "AC/DC", "T.N.T?"), "AC DC - T.N.T.mp3");
  EXPECT_EQ(umbenennenvorschlag("/m/x.mp3", "", "Only"), "Only.mp3");
  // A blank artist and an empty title leave the old file name.
  EXPECT_EQ(umbenennenvorschlag("/m/x.mp3", " ", ""), "x.mp3");
  EXPECT_EQ(ersteszeile("first\r\nsecond"), "first");

  RAdvancedRawTag frame;
  frame.framename = "TXXX";
  frame.framewertString = "a\tb\xC3\xA4z";
  // The tab and the non-ASCII bytes of the UTF-8 "ä" are dropped from the shown value.
  EXPECT_EQ(framezeile(frame), "TXXX abz");
  frame.frameiscompressedorencryped = true;
  // A compressed or encrypted frame shows a fixed text instead of its value.
  EXPECT_EQ(framezeile(frame), "TXXX compressed/encrypted");
}

TEST(TagEditorModel, WalkThroughTheFiles) {
  using A = Rtageditextoutaktion;
  struct Case {
    A aktion;
    std::size_t from;
    bool goeson;
    std::size_t to;
  };
  // With 3 files, Next on the last and Prev on the first stay where they are. Ok moves on and ends
  // after the last file. Cancel always ends.
  const Case cases[] = {{A::oa_Next, 0, true, 1},   {A::oa_Next, 2, true, 2},
                        {A::oa_Prev, 0, true, 0},   {A::oa_Prev, 2, true, 1},
                        {A::oa_Ok, 1, true, 2},     {A::oa_Ok, 2, false, 2},
                        {A::oa_Cancel, 0, false, 0}};
  for (const Case& c : cases) {
    std::size_t index = c.from;
    EXPECT_EQ(naechsterindex(c.aktion, 3, index), c.goeson);
    EXPECT_EQ(index, c.to);
  }
}

TEST(TagEditorModel, FileBoxTexts) {
  initfiletypes("", "", "");
  EXPECT_EQ(dateitypttext("/m/a.mp3"), "MP3 (Audio)");
  EXPECT_EQ(dateitypttext("/m/a.jpg"), "JPG (Image)");
  EXPECT_EQ(dateitypttext("/m/readme"), "");
  setdecimalseparator(',');
  // 1572864 bytes is 1.5 × 1048576, shown with two decimals and the chosen separator.
  EXPECT_EQ(groessetext(1572864), "1,50 MB");
  setdecimalseparator('.');
  // A file that cannot be read gives a placeholder date.
  EXPECT_EQ(datumtext("/does/not/exist"), "--.--.----");
}

// A copy of a stored recording is found under the stored name; the file itself is not listed.
TEST(TagEditorModel, IdentificationFindsTheStoredRecording) {
  test::TTempDir dir;
  const std::string samples = test::swellingnoise(100);
  const std::string original = dir.file("original.wav");
  const std::string copy = dir.file("copy.wav");
  const std::string other = dir.file("other.wav");
  test::writefile(original, test::pcmwav(1, 16, 8000, samples));
  // The copy has the same samples plus two bytes, so it is not byte-equal to the stored original.
  test::writefile(copy, test::pcmwav(1, 16, 8000, samples + "\1\1"));
  std::string reversed(samples.rbegin(), samples.rend());
  // The reversed samples give a second stored recording that must not be reported.
  test::writefile(other, test::pcmwav(1, 16, 8000, reversed));
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(dir.path()));
    TAFPDecoder decoder;
    for (const std::string& file : {original, other}) {
      RAFP afp;
      ASSERT_TRUE(decoder.AFPDecode(file, afp));
      store.Add(file, afp);
    }
  }
  TTitelsuche search;
  std::string meldung;
  ASSERT_TRUE(search.analysiere(copy, RDecoderEinstellungen{}, "", meldung)) << meldung;
  ASSERT_TRUE(search.ladedaten(dir.path()));
  // The copy finds only the original, not the other stored recording.
  EXPECT_EQ(search.durchsuche(copy), std::vector<std::string>{original});
  ASSERT_TRUE(search.analysiere(original, RDecoderEinstellungen{}, "", meldung));
  // A stored file is not reported as a match for itself.
  EXPECT_TRUE(search.durchsuche(original).empty());  // only itself

  test::writefile(dir.file("empty.wav"), test::pcmwav(1, 16, 8000, std::string(100, '\0')));
  // All-zero samples cannot be analysed, and the user is asked to check the decoder settings.
  EXPECT_FALSE(search.analysiere(dir.file("empty.wav"), RDecoderEinstellungen{}, "", meldung));
  EXPECT_EQ(meldung,
            "Datei konnte nicht gelesen werden, bitte prüfen Sie die Decodereinstellungen");
}

}  // namespace
}  // namespace kb
