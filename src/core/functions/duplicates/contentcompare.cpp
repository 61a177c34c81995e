#include "functions/duplicates/contentcompare.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "foundation/uniquefd.h"
#include "functions/duplicates/crc32.h"

namespace kb {

namespace {

constexpr std::size_t firstblock = 64 * 1024;
constexpr std::size_t laterblock = 1024 * 1024;
// More files than this are first sorted by their checksum, so that few are open at a time.
constexpr std::size_t maxopen = 64;

bool readfully(int fd, std::uint8_t* buffer, std::size_t count, std::int64_t offset) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(fd, buffer + done, count - done, offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::uint32_t wholecrc(const RCompareFile& file, std::vector<std::uint8_t>& buffer, bool& ok) {
  ok = false;
  TUniqueFd fd(::open(file.path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return 0;
  std::uint32_t running = 0xFFFFFFFFu;
  buffer.resize(laterblock * 4);
  for (std::int64_t at = 0; at < file.length;) {
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(file.length - at, static_cast<std::int64_t>(buffer.size())));
    if (!readfully(fd.get(), buffer.data(), n, file.start + at)) return 0;
    running = crc32update(running, buffer.data(), n);
    at += static_cast<std::int64_t>(n);
  }
  ok = true;
  return ~running;
}

}  // namespace

RCompareResult TContentComparer::compare(const std::vector<RCompareFile>& files,
                                         const std::function<bool()>& stop) {
  RCompareResult result;
  result.crc.assign(files.size(), 0);
  if (files.size() < 2) return result;
  const std::int64_t length = files.front().length;
  if (length <= 0) return result;

  if (files.size() > maxopen) {
    // Many files of one size: their checksums split them into small sets first.
    std::map<std::uint32_t, std::vector<std::size_t>> bycrc;
    if (buffers_.empty()) buffers_.emplace_back();
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (stop && stop()) {
        result.stopped = true;
        return result;
      }
      bool ok = false;
      const std::uint32_t crc = wholecrc(files[i], buffers_.front(), ok);
      if (ok) bycrc[crc].push_back(i);
    }
    for (const auto& [crc, members] : bycrc) {
      if (members.size() < 2) continue;
      std::vector<std::size_t> left = members;
      while (left.size() >= 2) {
        std::vector<std::vector<std::size_t>> groups;
        if (left.size() <= maxopen) {
          std::vector<RCompareFile> part;
          for (const std::size_t k : left) part.push_back(files[k]);
          RCompareResult sub = compare(part, stop);
          if (sub.stopped) {
            result.stopped = true;
            result.groups.clear();
            return result;
          }
          for (const auto& group : sub.groups) {
            std::vector<std::size_t> mapped;
            for (const std::size_t k : group) mapped.push_back(left[k]);
            groups.push_back(std::move(mapped));
          }
          left.clear();
        } else {
          // Too many to open at once: compare each with the first, pair by pair.
          std::vector<std::size_t> same{left.front()};
          std::vector<std::size_t> other;
          for (std::size_t k = 1; k < left.size(); ++k) {
            RCompareResult pair = compare({files[left.front()], files[left[k]]}, stop);
            if (pair.stopped) {
              result.stopped = true;
              result.groups.clear();
              return result;
            }
            (pair.groups.empty() ? other : same).push_back(left[k]);
          }
          if (same.size() >= 2) groups.push_back(std::move(same));
          left = std::move(other);
        }
        for (auto& group : groups) {
          for (const std::size_t k : group) result.crc[k] = crc;
          result.groups.push_back(std::move(group));
        }
      }
    }
    for (auto& group : result.groups) std::sort(group.begin(), group.end());
    std::sort(result.groups.begin(), result.groups.end());
    return result;
  }

  std::vector<TUniqueFd> fds;
  std::vector<std::uint32_t> running(files.size(), 0xFFFFFFFFu);
  std::vector<std::size_t> readable;
  for (std::size_t i = 0; i < files.size(); ++i) {
    fds.emplace_back(::open(files[i].path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fds.back().valid()) readable.push_back(i);
  }
  std::vector<std::vector<std::size_t>> active;
  if (readable.size() >= 2) active.push_back(readable);
  if (buffers_.size() < files.size()) buffers_.resize(files.size());

  std::int64_t offset = 0;
  std::size_t block = firstblock;
  while (offset < length && !active.empty()) {
    if (stop && stop()) {
      result.stopped = true;
      return result;
    }
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(length - offset, static_cast<std::int64_t>(block)));
    std::vector<std::vector<std::size_t>> next;
    for (const auto& group : active) {
      std::vector<std::size_t> ok;
      for (const std::size_t i : group) {
        auto& buffer = buffers_[i];
        if (buffer.size() < count) buffer.resize(std::max(count, laterblock));
        if (readfully(fds[i].get(), buffer.data(), count, files[i].start + offset)) {
          running[i] = crc32update(running[i], buffer.data(), count);
          ok.push_back(i);
        }
      }
      // Split by the bytes of this block: each file joins the first set whose first member
      // has the same bytes.
      std::vector<std::vector<std::size_t>> split;
      for (const std::size_t i : ok) {
        auto same = std::find_if(split.begin(), split.end(), [&](const auto& candidate) {
          return std::memcmp(buffers_[candidate.front()].data(), buffers_[i].data(), count) == 0;
        });
        if (same == split.end())
          split.push_back({i});
        else
          same->push_back(i);
      }
      for (auto& part : split)
        if (part.size() >= 2) next.push_back(std::move(part));
    }
    active = std::move(next);
    offset += static_cast<std::int64_t>(count);
    block = laterblock;
  }
  for (auto& group : active) {
    for (const std::size_t i : group) result.crc[i] = ~running[i];
    result.groups.push_back(std::move(group));
  }
  std::sort(result.groups.begin(), result.groups.end());
  return result;
}

}  // namespace kb
