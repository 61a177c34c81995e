// ImgDecoder FILE SIZE pipe:1
// Writes the image FILE, scaled to SIZE x SIZE pixels, as an uncompressed 24-bit bitmap with a
// 54-byte header to standard output. Any failure: a message on standard error, exit code 1.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k)
    out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Rows bottom-up, pixels blue-green-red, each row padded to a multiple of four bytes.
std::vector<std::uint8_t> bitmap(const QImage& image) {
  const auto w = static_cast<std::uint32_t>(image.width());
  const auto h = static_cast<std::uint32_t>(image.height());
  const std::uint32_t stride = (3 * w + 3) / 4 * 4;
  std::vector<std::uint8_t> out(54 + static_cast<std::size_t>(stride) * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, 54);
  put32(out, 14, 40);
  put32(out, 18, w);
  put32(out, 22, h);
  put16(out, 26, 1);
  put16(out, 28, 24);
  put32(out, 34, stride * h);
  for (std::uint32_t i = 0; i < h; ++i) {
    const std::uint8_t* source = image.constScanLine(static_cast<int>(h - 1 - i));
    std::uint8_t* target = out.data() + 54 + static_cast<std::size_t>(i) * stride;
    for (std::uint32_t j = 0; j < w; ++j) {
      target[3 * j] = source[3 * j + 2];
      target[3 * j + 1] = source[3 * j + 1];
      target[3 * j + 2] = source[3 * j];
    }
  }
  return out;
}

int fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[3]) != "pipe:1")
    return fail("usage: ImgDecoder FILE SIZE pipe:1");
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 256) return fail("invalid size");
  // Image plugins need an application object; no display is used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // The name is opened by its bytes: a name that is not valid in the locale's encoding would not
  // survive the way through a QString.
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::string(argv[1]) + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(std::string(argv[1]) + ": not a regular file");
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return fail(file.errorString().toStdString());
  }
  // The extension helps formats that cannot be told by their content.
  const QByteArray name(argv[1]);
  const qsizetype dot = name.lastIndexOf('.');
  const QByteArray suffix =
      dot >= 0 && name.indexOf('/', dot) < 0 ? name.mid(dot + 1).toLower() : QByteArray();
  QImageReader reader(&file, suffix);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) {
    // A wrong extension: the content decides.
    file.seek(0);
    QImageReader bycontent(&file);
    bycontent.setAutoTransform(true);
    image = bycontent.read();
    if (image.isNull()) return fail(reader.errorString().toStdString());
  }
  image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB888);
  const std::vector<std::uint8_t> out = bitmap(image);
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
    return fail("write error");
  return 0;
}
