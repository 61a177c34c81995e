#pragma once

#include <string>

#include "interop/peerrun.h"
#include "tags/simpletag.h"

// Reading back what an organising run wrote into a file's tags.
namespace kb::test::tagreadback {

// The tags of a file as mutagen reads them: one sorted line per frame or comment; "none" for
// a file without such a tag.
inline std::string mutagen(const std::string& datei) {
  return test::python(
      "import sys\n"
      "from mutagen.id3 import ID3, ID3NoHeaderError\n"
      "from mutagen.flac import FLAC\n"
      "lines = []\n"
      "if sys.argv[1].endswith('.flac'):\n"
      "    f = FLAC(sys.argv[1])\n"
      "    for k in (f.tags.keys() if f.tags is not None else []):\n"
      "        lines += [k.upper() + '=' + v for v in f.tags[k]]\n"
      "    for p in f.pictures:\n"
      "        lines.append('PICTURE %d %s %d' % (p.type, p.mime, len(p.data)))\n"
      "else:\n"
      "    try:\n"
      "        t = ID3(sys.argv[1], translate=False, load_v1=False)\n"
      "    except ID3NoHeaderError:\n"
      "        print('none', end='')\n"
      "        sys.exit(0)\n"
      "    for fr in t.values():\n"
      "        if fr.FrameID == 'APIC':\n"
      "            lines.append('APIC %d %s %d' % (fr.type, fr.mime, len(fr.data)))\n"
      "        elif fr.FrameID == 'PRIV':\n"
      "            lines.append('PRIV ' + fr.owner)\n"
      "        elif fr.FrameID == 'POPM':\n"
      "            lines.append('POPM %d' % fr.rating)\n"
      "        elif hasattr(fr, 'text'):\n"
      "            lines.append(fr.FrameID + '=' + '/'.join(str(x) for x in fr.text))\n"
      "        else:\n"
      "            lines.append(fr.FrameID)\n"
      "print(' | '.join(sorted(lines)), end='')\n",
      datei);
}

// A file's ID3v1 fields (by our reader, tested against the format elsewhere).
inline std::string einfach(const std::string& datei) {
  TSimpleTag tag;
  if (!tag.loadfromfile(datei)) return "(unreadable)";
  if (!tag.tagPresent()) return "none";
  const RSimpleTags& t = tag.supportedtags();
  return t.Title + "|" + t.Artist + "|" + t.Album + "|" + t.Year + "|" + t.genre;
}

// All seven ID3v1 fields: track|title|artist|album|year|genre|comment.
inline std::string einfachganz(const std::string& datei) {
  TSimpleTag tag;
  if (!tag.loadfromfile(datei)) return "(unreadable)";
  if (!tag.tagPresent()) return "none";
  const RSimpleTags& t = tag.supportedtags();
  return t.Track + "|" + t.Title + "|" + t.Artist + "|" + t.Album + "|" + t.Year + "|" + t.genre +
         "|" + t.comment;
}

}  // namespace kb::test::tagreadback
