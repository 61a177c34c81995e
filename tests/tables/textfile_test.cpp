/*
 * Checks the text-file writer and reader against each other. A new file starts with one byte-order
 * mark and each line ends in CR LF, and an append adds lines without a second mark. The reader
 * drops the mark and the line ends again, also takes bare LF and an unterminated last line, and
 * throws ETextFileError for a missing mark, a missing file or a writer whose folder does not
 * exist.
 */
#include "tables/textfile.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace kb {
namespace {

TEST(TextFile, WriterAndReaderAgree) {
  test::TTempDir dir;
  const std::string file = dir.file("log.txt");
  {
    TTextFileWriter writer(file, false);
    writer.WriteLine("first");
    writer.WriteLine("");
    writer.close();
  }
  {
    TTextFileWriter writer(file, true);  // appending writes no second mark
    writer.WriteLine("\xC3\xA4");
  }
  // The file holds one mark at its start; every line, the empty one included, ends in CR LF, and
  // the appended line's bytes are written unchanged.
  EXPECT_EQ(test::readfile(file),
            "\xEF\xBB\xBF"
            "first\r\n\r\n\xC3\xA4\r\n");

  TTextFileReader reader(file);
  std::vector<std::string> lines;
  while (!reader.EndOfFile()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "\xC3\xA4"}));
}

TEST(TextFile, ReaderTakesLfAndAnUnterminatedLastLine) {
  test::TTempDir dir;
  const std::string file = dir.file("x.txt");
  test::writefile(file,
                  "\xEF\xBB\xBF"
                  "a\nb\r\nc\r");
  TTextFileReader reader(file);
  EXPECT_EQ(reader.ReadLine(), "a");
  EXPECT_EQ(reader.ReadLine(), "b");
  // After "b", only "c" and its lone CR are left, so the reader is not yet at its end; reading "c"
  // consumes that CR as well.
  EXPECT_FALSE(reader.EndOfFile());
  EXPECT_EQ(reader.ReadLine(), "c");
  EXPECT_TRUE(reader.EndOfFile());
}

TEST(TextFile, LinesAcrossTheReadBuffer) {
  test::TTempDir dir;
  const std::string file = dir.file("big.txt");
  {
    TTextFileWriter writer(file, false);
    for (int i = 0; i < 200000; ++i) writer.WriteLine("line number " + std::to_string(i));
    writer.close();
  }
  TTextFileReader reader(file);
  std::string_view line;
  int count = 0;
  // Each line is checked against its index, so a line split, lost or doubled anywhere in the file
  // shows up as a mismatch or a wrong count.
  while (reader.readline(line)) {
    ASSERT_EQ(line, "line number " + std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 200000);
}

TEST(TextFile, ReaderRefusesFilesWithoutByteOrderMark) {
  test::TTempDir dir;
  test::writefile(dir.file("plain.txt"), "abc\r\n");
  try {
    TTextFileReader reader(dir.file("plain.txt"));
    FAIL() << "accepted a file without byte-order mark";
  } catch (const ETextFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Datei " + dir.file("plain.txt") +
                                         " hat eine falsche Zeichenkodierung und kann daher "
                                         "nicht geladen werden!");
  }
  EXPECT_THROW(TTextFileReader(dir.file("missing")), ETextFileError);
  EXPECT_THROW(TTextFileWriter(dir.file("no/folder"), false), ETextFileError);
}

}  // namespace
}  // namespace kb
