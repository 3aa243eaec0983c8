// The first check on every path the page hands the native side. The kernel reads a path up to
// its first NUL byte while every comparison sees the whole text, so "x\0/y" would be checked as
// one path and used as another; and a path that is not UTF-8 reaches the page (and comes back)
// changed, naming another file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Why `path` cannot be used as a path (it is empty, holds a NUL byte or is not valid UTF-8), as
// a "forbidden path: …" text; nullopt when it can.
std::optional<std::string> unusable_path_text(std::string_view path);

}  // namespace shell
