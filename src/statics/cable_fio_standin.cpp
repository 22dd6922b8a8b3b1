// Stand-in for the record I/O layer until it lands: weak definitions of the
// two calls the cable solver makes, so that the real ones replace them at
// link time.  Lines go to standard output, records are dropped.
#include <cstdio>
#include <string_view>

#include "platform/fio/fio.hpp"

namespace fio {

__attribute__((weak)) int write_line(int, std::string_view record) {
  std::fwrite(record.data(), 1, record.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

__attribute__((weak)) int write_record(int, const void*, std::size_t) { return 0; }

}  // namespace fio
