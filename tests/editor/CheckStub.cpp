// A stand-in for the simulator in the check and debugger tests. Driven by its environment:
//   KW_STUB_RECORD   file that receives every byte of standard input as it arrives
//   KW_STUB_DELAY_MS pause before the first output
//   KW_STUB_OUT      printed at the start
//   KW_STUB_HANG     set: after the start's output, sleeps without reading (a hung simulator)
//   KW_STUB_AFTER    printed once standard input has ended; then the stub exits with 0
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= size_t(n);
  }
}

void print(const char* name) {
  if (const char* text = std::getenv(name)) writeAll(1, text, std::string(text).size());
}

}  // namespace

int main() {
  if (const char* delay = std::getenv("KW_STUB_DELAY_MS")) ::usleep(useconds_t(std::atoi(delay)) * 1000);
  print("KW_STUB_OUT");
  if (std::getenv("KW_STUB_HANG"))
    for (;;) ::pause();
  int record = -1;
  if (const char* path = std::getenv("KW_STUB_RECORD")) record = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(0, buf, sizeof buf);
    if (n <= 0) break;
    if (record >= 0) writeAll(record, buf, size_t(n));
  }
  if (record >= 0) ::close(record);
  print("KW_STUB_AFTER");
  return 0;
}
