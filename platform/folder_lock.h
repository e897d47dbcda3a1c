// The data folder's lock: one copy of the game at a time writes a data folder.
//
// The lock is an advisory flock on the folder itself, through a descriptor kept open
// until the process ends however it ends, so a crash never leaves a stale lock. A lock
// follows the folder, not its path: a folder renamed or deleted during play keeps its
// lock while the path may come to name another folder. So a writer asks holds() before
// each write (the path names the same device and inode as the locked folder) and,
// where it does not, takes the lock anew on what the path names now.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

class folder_lock {
 public:
  enum class outcome {
    held,      // made when missing, and locked
    in_use,    // another process holds its lock
    unlocked,  // there, but it cannot be locked (error()): a second copy would not be stopped
    failed,    // it cannot be made (error())
  };

  folder_lock() = default;
  ~folder_lock();
  folder_lock(folder_lock&& other) noexcept;
  folder_lock& operator=(folder_lock&& other) noexcept;
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;

  // Makes the folder and its missing parents, and locks it; a lock held before is
  // given up, whatever the outcome.
  outcome take(const std::filesystem::path& folder);
  // The last take succeeded and its path still names the folder it took.
  bool holds() const;
  const std::filesystem::path& folder() const { return folder_; }
  // Why the last take failed or could not lock.
  std::error_code error() const { return error_; }

 private:
  void release();
  std::filesystem::path folder_;
  int fd_ = -1;
  bool taken_ = false;  // the last take made or found the folder (held or unlocked)
  bool known_ = false;  // dev_ and ino_ name the folder taken
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::error_code error_;
};

// Why a folder could not be made, for a message: a link on its way (the folder
// itself or a parent) that points nowhere is named as one, since the system says
// only "File exists"; else the system's words for error.
std::string why_no_folder(const std::filesystem::path& folder, std::error_code error);

}  // namespace platform
