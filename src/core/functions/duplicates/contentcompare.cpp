#include "functions/duplicates/contentcompare.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <numeric>

#include "functions/duplicates/crc32.h"

namespace kb {

namespace {

// First and last block compared before any full read: most files of equal size that differ
// do so there already, random data at once, edited copies mostly at the end. One page each:
// more made the probe of many smaller files read a third of them.
constexpr std::size_t probeblock = 4 * 1024;
// Side by side: a small first block for the files that differ early (most small files of equal
// size), then blocks that keep the reads of a few files in the processor's caches while they
// are checksummed and compared.
constexpr std::size_t firstblock = 16 * 1024;
constexpr std::size_t laterblock = 256 * 1024;
// Files up to this size are read side by side without a probe: their last block comes soon.
constexpr std::int64_t probefrom = 64 * 1024;
// More files than this are first sorted by their checksum, so that few are open at a time.
constexpr std::size_t maxopen = 64;
// Up to this many files of a probe stay open for the full read (opening by path costs its
// lookup again): no more than side by side would open anyway.
constexpr std::size_t keepopen = maxopen;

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

int openread(const RCompareFile& file, int advice) {
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && advice != POSIX_FADV_NORMAL) ::posix_fadvise(fd, file.start, file.length, advice);
  return fd;
}

std::uint32_t wholecrc(const RCompareFile& file, std::vector<std::uint8_t>& buffer, bool& ok) {
  ok = false;
  TUniqueFd fd(openread(file, POSIX_FADV_SEQUENTIAL));
  if (!fd.valid()) return 0;
  std::uint32_t running = 0xFFFFFFFFu;
  if (buffer.size() < 4 * laterblock) buffer.resize(4 * laterblock);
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

bool TContentComparer::probe(const std::vector<RCompareFile>& files,
                             const std::function<bool()>& stop, std::vector<RSet>& sets) {
  const std::int64_t length = files.front().length;
  const auto head = static_cast<std::size_t>(
      std::min<std::int64_t>(length, static_cast<std::int64_t>(probeblock)));
  const auto tail = static_cast<std::size_t>(
      std::min<std::int64_t>(length - static_cast<std::int64_t>(head), probeblock));
  probebuffer_.resize(probeblock);
  keys_.clear();
  kept_.clear();
  const bool keep = files.size() <= keepopen;
  if (keep) kept_.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (stop && stop()) return false;
    // The kernel's usual read-ahead: for the smaller files it fetches in one go what a full read
    // needs next (measured on a cold cache faster than reading only the probed bytes).
    TUniqueFd fd(openread(files[i], POSIX_FADV_NORMAL));
    if (!fd.valid() || !readfully(fd.get(), probebuffer_.data(), head, files[i].start)) continue;
    std::uint64_t key = static_cast<std::uint64_t>(crc32of(probebuffer_.data(), head)) << 32;
    if (tail > 0) {
      if (!readfully(fd.get(), probebuffer_.data(), tail,
                     files[i].start + length - static_cast<std::int64_t>(tail)))
        continue;
      key |= crc32of(probebuffer_.data(), tail);
    }
    keys_.emplace_back(key, i);
    if (keep) kept_[i] = std::move(fd);
  }
  std::sort(keys_.begin(), keys_.end());
  for (std::size_t b = 0; b < keys_.size();) {
    std::size_t e = b + 1;
    while (e < keys_.size() && keys_[e].first == keys_[b].first) ++e;
    if (e - b >= 2) {
      RSet set;
      set.reserve(e - b);
      for (std::size_t k = b; k < e; ++k) set.push_back(keys_[k].second);
      sets.push_back(std::move(set));
    } else if (keep) {
      kept_[keys_[b].second].reset();
    }
    b = e;
  }
  return true;
}

bool TContentComparer::sidebyside(const std::vector<RCompareFile>& files, const RSet& set,
                                  const std::function<bool()>& stop, RCompareResult& result) {
  const std::int64_t length = files.front().length;
  const std::size_t count = set.size();
  constexpr std::size_t stride = std::max(firstblock, laterblock);
  if (arenasize_ < count * stride) {
    // Its bytes are overwritten before they are read: neither cleared nor kept on growing.
    arenasize_ = std::max(count * stride, std::min(2 * arenasize_, maxopen * stride));
    arena_.reset(new std::uint8_t[arenasize_]);
  }
  fds_.clear();
  current_.clear();
  for (std::size_t slot = 0; slot < count; ++slot) {
    const std::size_t i = set[slot];
    if (i < kept_.size() && kept_[i].valid()) {
      fds_.push_back(std::move(kept_[i]));
      ::posix_fadvise(fds_.back().get(), files[i].start, files[i].length, POSIX_FADV_SEQUENTIAL);
    } else {
      fds_.emplace_back(openread(files[i], POSIX_FADV_SEQUENTIAL));
    }
    if (fds_.back().valid()) current_.push_back(slot);
  }
  // current_ holds the slots of the files still equal to another, set after set; set g is
  // current_[bounds_[g] .. bounds_[g + 1]). Its files are equal so far: one running checksum.
  bounds_.assign({0, current_.size()});
  running_.assign({0xFFFFFFFFu});
  if (current_.size() < 2) current_.clear();

  std::int64_t offset = 0;
  std::size_t block = firstblock;
  while (offset < length && !current_.empty()) {
    if (stop && stop()) return false;
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(length - offset, static_cast<std::int64_t>(block)));
    next_.clear();
    nextbounds_.assign({0});
    nextrunning_.clear();
    for (std::size_t g = 0; g + 1 < bounds_.size(); ++g) {
      read_.clear();
      for (std::size_t k = bounds_[g]; k < bounds_[g + 1]; ++k) {
        const std::size_t slot = current_[k];
        std::uint8_t* buffer = arena_.get() + slot * stride;
        if (readfully(fds_[slot].get(), buffer, n, files[set[slot]].start + offset)) {
          read_.push_back(slot);
        } else {
          fds_[slot].reset();
        }
      }
      // Split by the bytes of this block: the first file left takes all files equal to it.
      while (read_.size() >= 2) {
        const std::size_t first = read_.front();
        const std::uint8_t* bytes = arena_.get() + first * stride;
        const std::size_t begin = next_.size();
        next_.push_back(first);
        std::size_t kept = 0;
        for (std::size_t k = 1; k < read_.size(); ++k) {
          const std::size_t slot = read_[k];
          if (std::memcmp(bytes, arena_.get() + slot * stride, n) == 0)
            next_.push_back(slot);
          else
            read_[kept++] = slot;
        }
        read_.resize(kept);
        if (next_.size() - begin >= 2) {
          nextbounds_.push_back(next_.size());
          nextrunning_.push_back(crc32update(running_[g], bytes, n));
        } else {
          next_.resize(begin);
          fds_[first].reset();
        }
      }
      if (read_.size() == 1) fds_[read_.front()].reset();
    }
    std::swap(current_, next_);
    std::swap(bounds_, nextbounds_);
    std::swap(running_, nextrunning_);
    offset += static_cast<std::int64_t>(n);
    block = laterblock;
  }
  for (std::size_t g = 0; g + 1 < bounds_.size() && !current_.empty(); ++g) {
    RSet group;
    group.reserve(bounds_[g + 1] - bounds_[g]);
    for (std::size_t k = bounds_[g]; k < bounds_[g + 1]; ++k) {
      const std::size_t slot = current_[k];
      result.crc[set[slot]] = ~running_[g];
      group.push_back(set[slot]);
    }
    result.groups.push_back(std::move(group));
  }
  fds_.clear();
  return true;
}

bool TContentComparer::bychecksum(const std::vector<RCompareFile>& files, const RSet& set,
                                  const std::function<bool()>& stop, RCompareResult& result) {
  std::map<std::uint32_t, RSet> bycrc;
  for (const std::size_t i : set) {
    if (stop && stop()) return false;
    bool ok = false;
    const std::uint32_t crc = wholecrc(files[i], probebuffer_, ok);
    if (ok) bycrc[crc].push_back(i);
  }
  for (auto& [crc, left] : bycrc) {
    while (left.size() > maxopen) {
      // Too many to open at once: compare each with the first, pair by pair.
      RSet same{left.front()};
      RSet other;
      for (std::size_t k = 1; k < left.size(); ++k) {
        const std::size_t before = result.groups.size();
        if (!sidebyside(files, {left.front(), left[k]}, stop, result)) return false;
        const bool equal = result.groups.size() > before;
        result.groups.resize(before);
        (equal ? same : other).push_back(left[k]);
      }
      if (same.size() >= 2) {
        for (const std::size_t k : same) result.crc[k] = crc;
        result.groups.push_back(std::move(same));
      }
      left = std::move(other);
    }
    if (left.size() >= 2 && !sidebyside(files, left, stop, result)) return false;
  }
  return true;
}

RCompareResult TContentComparer::compare(const std::vector<RCompareFile>& files,
                                         const std::function<bool()>& stop) {
  RCompareResult result;
  result.crc.assign(files.size(), 0);
  if (files.size() < 2) return result;
  const std::int64_t length = files.front().length;
  if (length <= 0) return result;

  std::vector<RSet> sets;
  kept_.clear();
  if (files.size() <= maxopen && length <= probefrom) {
    // Small files: the first block side by side does what the probe would.
    sets.emplace_back(files.size());
    std::iota(sets.front().begin(), sets.front().end(), std::size_t{0});
  } else if (!probe(files, stop, sets)) {
    kept_.clear();
    result.stopped = true;
    return result;
  }
  for (const RSet& set : sets) {
    const bool done = set.size() <= maxopen ? sidebyside(files, set, stop, result)
                                            : bychecksum(files, set, stop, result);
    if (!done) {
      result.groups.clear();
      kept_.clear();
      result.stopped = true;
      return result;
    }
  }
  kept_.clear();
  for (auto& group : result.groups) std::sort(group.begin(), group.end());
  std::sort(result.groups.begin(), result.groups.end());
  return result;
}

}  // namespace kb
