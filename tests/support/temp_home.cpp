/*
 * Points HOME, the XDG folders and TMPDIR into a new temporary folder, and on destruction restores
 * them and deletes the folder. The environment belongs to the whole process, so objects that
 * overlap must end in reverse order.
 */
#include "support/temp_home.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvan::testing {

TempHome::TempHome() {
  // The system's temporary folder is looked up before TMPDIR is changed below. mkdtemp writes the
  // final name over the X's, so root_ is taken from pattern afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "korvan-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  const std::map<std::string, std::filesystem::path> variables{
      {"HOME", root_},
      {"XDG_CONFIG_HOME", root_ / ".config"},
      {"XDG_DATA_HOME", root_ / ".local/share"},
      {"XDG_CACHE_HOME", root_ / ".cache"},
      {"XDG_RUNTIME_DIR", root_ / "run"},
      {"TMPDIR", root_ / "tmp"},
  };
  for (const auto& [name, value] : variables) {
    const char* old = std::getenv(name.c_str());
    // nullopt means the variable was not set, which the destructor must tell apart from set but
    // empty.
    saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::filesystem::create_directories(root_ / "run");
  std::filesystem::create_directories(root_ / "tmp");
  // The XDG rules want the runtime folder open to its owner alone.
  chmod((root_ / "run").c_str(), 0700);
}

TempHome::~TempHome() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::error_code ignored;
  // The error_code overload is used because an exception leaving a destructor would end the
  // program.
  std::filesystem::remove_all(root_, ignored);
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace korvan::testing
