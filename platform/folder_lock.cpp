#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <utility>

namespace platform {

folder_lock::~folder_lock() { release(); }

folder_lock::folder_lock(folder_lock&& other) noexcept { *this = std::move(other); }

folder_lock& folder_lock::operator=(folder_lock&& other) noexcept {
  if (this == &other) return *this;
  release();
  folder_ = std::move(other.folder_);
  fd_ = std::exchange(other.fd_, -1);
  taken_ = std::exchange(other.taken_, false);
  known_ = std::exchange(other.known_, false);
  dev_ = other.dev_;
  ino_ = other.ino_;
  error_ = other.error_;
  return *this;
}

void folder_lock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor gives the lock up
  fd_ = -1;
  taken_ = known_ = false;
}

folder_lock::outcome folder_lock::take(const std::filesystem::path& folder) {
  release();
  folder_ = folder;
  error_.clear();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && !std::filesystem::is_directory(folder, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    error_ = ec;
    return outcome::failed;
  }
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  outcome result = outcome::held;
  if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    if (fd_ >= 0 && e == EWOULDBLOCK) {
      release();
      return outcome::in_use;
    }
    // A file system without locks: the folder is used all the same.
    error_ = std::error_code(e, std::generic_category());
    result = outcome::unlocked;
  }
  struct stat st {};
  known_ = fd_ >= 0 ? ::fstat(fd_, &st) == 0 : ::stat(folder.c_str(), &st) == 0;
  taken_ = true;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return result;
}

bool folder_lock::holds() const {
  if (!taken_) return false;
  if (!known_) return true;  // nothing to tell it by: as good as it gets
  struct stat st {};
  return ::stat(folder_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

std::string why_no_folder(const std::filesystem::path& folder, std::error_code error) {
  namespace fs = std::filesystem;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    // Not found is no error here; a loop of links or a folder that cannot be searched
    // is said in the system's words.
    std::error_code ec;
    const fs::file_type entry = fs::symlink_status(p, ec).type();
    const fs::file_type target = fs::status(p, ec).type();
    if (entry == fs::file_type::none || target == fs::file_type::none) break;
    const bool link = entry == fs::file_type::symlink;
    if (link && target == fs::file_type::not_found) {
      std::ostringstream said;
      if (p == folder) {
        said << "it";
      } else {
        said << p;
      }
      said << " is a symbolic link that points nowhere (to " << fs::read_symlink(p, ec) << ")";
      return said.str();
    }
    // Above a folder that is there, no link can be in the way.
    if (target != fs::file_type::not_found) break;
    if (p == p.parent_path()) break;
  }
  return error.message();
}

}  // namespace platform
