#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

// The parallel executer: runs a function's per-item routine over a range of items on up to 128
// reused worker threads (worker i takes items first + i, first + i + n, ...), while a status
// thread reports progress to the user-interface thread ten times a second and once more at the
// end of the run.
namespace kb {

inline constexpr int maxthreads = 128;

// What the caller hands to every worker; each function defines the meaning of the slots.
struct Rthreadinitdata {
  std::array<std::int64_t, 12> intpar{};
  std::array<std::string, 12> strpar;
};

// Objects a routine creates once per worker and run (tag readers, checksum engines, decoders),
// looked up by their type and freed when the worker goes idle.
class TThreadObjects {
 public:
  template <class T, class... Args>
  T& get(Args&&... args) {
    auto& slot = objects_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(std::forward<Args>(args)...);
    return *static_cast<T*>(slot.get());
  }
  bool empty() const { return objects_.empty(); }
  void clear() { objects_.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
};

// The per-worker copy the routine receives. By convention a routine reports an item's failure
// in strpar[7] (the file) and strpar[8] (the message) and asks for a synchronised call.
struct Rthreadrundata {
  TThreadObjects Objects;
  std::array<std::int32_t, 12> intpar{};
  std::array<std::string, 12> strpar;
};

// Processes item `iexec` on a worker; false aborts the run; `dosynexec` asks for the
// synchronised routine for this item.
using PcbExec = std::function<bool(std::int32_t iexec, std::mutex& fcs,
                                   Rthreadrundata& threadrundata, bool& dosynexec)>;
// Runs on the user-interface thread while the worker waits (result ignored).
using PcbSynExec = std::function<bool(std::int32_t iexec, Rthreadrundata& threadrundata)>;
// Status report on the user-interface thread.
using PcbSynstat =
    std::function<void(std::int32_t pos, std::int32_t max, const std::string& posdetails,
                       bool finished, bool failed, const std::string& inftext)>;

// States of workers and the status thread.
namespace exstate {
inline constexpr std::uint8_t idle = 0;
inline constexpr std::uint8_t running = 10;
inline constexpr std::uint8_t stoprequested = 50;
inline constexpr std::uint8_t finished = 100;
inline constexpr std::uint8_t aborted = 101;
}  // namespace exstate

// Starts a run over the items first..last. False, without doing anything, while a run is active.
// `threads` below 1 means one per processor.
bool startmulticore(int threads, const Rthreadinitdata& threadinitdata, std::int32_t first,
                    std::int32_t last, PcbExec cbexec, PcbSynExec cbsynexec, PcbSynstat cbsynstat,
                    const std::string& inftext);
// True while a worker of the last run is still running or stopping.
bool multicoreactive();
// Asks every worker of the current run to stop after its current item.
void requeststopmulticore();
// At program end: ends and joins every thread.
void stopmulticore();
// Number of workers that took part in the last run.
int multicorethreadcount();

// Shown while the end of a run waits for workers that are still busy ("Bitte warten"); the GUI
// installs its window here, called with true to show and false to close it.
void setmulticorewaitwindow(std::function<void(bool)> waitwindow);

}  // namespace kb
