/*
 * Splits what a file descriptor delivers into lines, keeping unread bytes in one buffer where
 * start_ <= looked_ <= size. next hands out a buffered line if it can, and otherwise reads a chunk
 * and looks again. read_script_file drains such a reader into a list.
 */
#include "host/core/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

line_reader::line_reader(int fd, std::function<bool()> idle) : fd_(fd), idle_(std::move(idle)) {}

std::optional<std::string> line_reader::next() {
  for (;;) {
    if (cut_ || error_) return std::nullopt;
    if (auto nl = buffer_.find('\n', looked_); nl != std::string::npos) {
      std::string line = buffer_.substr(start_, nl - start_);
      start_ = looked_ = nl + 1;
      return line;
    }
    looked_ = buffer_.size();
    if (buffer_.size() - start_ > longest_line) {
      cut_ = true;
      // One byte over the limit, so the caller can tell by the length that the line is too long.
      return buffer_.substr(start_, longest_line + 1);
    }
    if (eof_) {
      // Input ending in a line break gives no extra empty line; a last line without one is still
      // handed on.
      if (start_ == buffer_.size()) return std::nullopt;
      std::string line = buffer_.substr(start_);
      start_ = looked_ = buffer_.size();
      return line;
    }
    if (idle_) {
      pollfd p{fd_, POLLIN, 0};
      // A signal (a quit, in the window) cuts the wait short; the read after it
      // would block.
      const int ready = ::poll(&p, 1, 16);
      if (ready == 0 || (ready < 0 && errno == EINTR)) {
        if (!idle_()) return std::nullopt;
        continue;
      }
    }
    // The lines handed on go before more is read, once per read.
    buffer_.erase(0, start_);
    // Offsets move with the erased bytes, or the search would skip unread text.
    looked_ -= start_;
    start_ = 0;
    char chunk[65536];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      eof_ = true;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
}

bool read_script_file(const std::filesystem::path& file, std::vector<std::string>& lines,
                      std::string& why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  line_reader in(fd);
  while (auto line = in.next()) lines.push_back(std::move(*line));
  ::close(fd);
  // Lines read before the failure stay in the list.
  if (in.error()) {
    why = std::strerror(in.error());
    return false;
  }
  return true;
}

}  // namespace host
